// The plain loops of vsl_stats_bench.cpp, built for the processor running
// the benchmark: each reads the matrix in its own storage's order.
#include "bench/vsl_stats_loops.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

// Computes means, variances, covariances and quantiles of p variables over n observations, reading
// observation j of variable i at x[i * n + j] when rows is set and at x[j * p + i] otherwise. The
// variance and covariance loops take the means as input, so plain_means has to run first. The
// columns branches keep one running sum per result and pass over x once, in memory order.
void plain_means(bool rows, std::ptrdiff_t p, std::ptrdiff_t n, const double* x, double* mean) {
  if (rows) {
    for (std::ptrdiff_t i = 0; i < p; ++i) {
      double s = 0;
      for (std::ptrdiff_t j = 0; j < n; ++j) s += x[i * n + j];
      mean[i] = s / static_cast<double>(n);
    }
    return;
  }
  std::vector<double> s(static_cast<size_t>(p), 0.0);
  for (std::ptrdiff_t j = 0; j < n; ++j)
    for (std::ptrdiff_t i = 0; i < p; ++i) s[static_cast<size_t>(i)] += x[j * p + i];
  for (std::ptrdiff_t i = 0; i < p; ++i) mean[i] = s[static_cast<size_t>(i)] / static_cast<double>(n);
}

// Divides the squared deviations by n - 1, so a single observation gives 0 / 0, a NaN.
void plain_variances(bool rows, std::ptrdiff_t p, std::ptrdiff_t n, const double* x, const double* mean, double* var) {
  if (rows) {
    for (std::ptrdiff_t i = 0; i < p; ++i) {
      double s = 0;
      for (std::ptrdiff_t j = 0; j < n; ++j) {
        const double d = x[i * n + j] - mean[i];
        s += d * d;
      }
      var[i] = s / static_cast<double>(n - 1);
    }
    return;
  }
  std::vector<double> s(static_cast<size_t>(p), 0.0);
  for (std::ptrdiff_t j = 0; j < n; ++j)
    for (std::ptrdiff_t i = 0; i < p; ++i) {
      const double d = x[j * p + i] - mean[i];
      s[static_cast<size_t>(i)] += d * d;
    }
  for (std::ptrdiff_t i = 0; i < p; ++i) var[i] = s[static_cast<size_t>(i)] / static_cast<double>(n - 1);
}

// Sums just the pairs with b <= a and mirrors each into the other triangle, so cov must hold p * p
// values.
void plain_covariance(bool rows, std::ptrdiff_t p, std::ptrdiff_t n, const double* x, const double* mean, double* cov) {
  if (rows) {
    for (std::ptrdiff_t a = 0; a < p; ++a)
      for (std::ptrdiff_t b = 0; b <= a; ++b) {
        double s = 0;
        for (std::ptrdiff_t j = 0; j < n; ++j) s += (x[a * n + j] - mean[a]) * (x[b * n + j] - mean[b]);
        cov[a * p + b] = cov[b * p + a] = s / static_cast<double>(n - 1);
      }
    return;
  }
  std::vector<double> s(static_cast<size_t>(p * p), 0.0), d(static_cast<size_t>(p));
  for (std::ptrdiff_t j = 0; j < n; ++j) {
    // Centre the whole observation first, so each deviation is computed once and reused by its
    // pairs.
    for (std::ptrdiff_t i = 0; i < p; ++i) d[static_cast<size_t>(i)] = x[j * p + i] - mean[i];
    for (std::ptrdiff_t a = 0; a < p; ++a)
      for (std::ptrdiff_t b = 0; b <= a; ++b)
        s[static_cast<size_t>(a * p + b)] += d[static_cast<size_t>(a)] * d[static_cast<size_t>(b)];
  }
  for (std::ptrdiff_t a = 0; a < p; ++a)
    for (std::ptrdiff_t b = 0; b <= a; ++b)
      cov[a * p + b] = cov[b * p + a] = s[static_cast<size_t>(a * p + b)] / static_cast<double>(n - 1);
}

// Interpolates between the two order statistics around (n - 1) * order[k], working on a copy
// because the selection reorders it.
void selection_quantiles(bool rows, std::ptrdiff_t p, std::ptrdiff_t n, const double* x, std::ptrdiff_t nq,
                         const double* order, double* q) {
  std::vector<double> s(static_cast<size_t>(n));
  for (std::ptrdiff_t i = 0; i < p; ++i) {
    for (std::ptrdiff_t j = 0; j < n; ++j) s[static_cast<size_t>(j)] = rows ? x[i * n + j] : x[j * p + i];
    // The orders are ascending: each selection works above the one before.
    auto placed = s.begin();
    for (std::ptrdiff_t k = 0; k < nq; ++k) {
      // With n = 5 and order 0.3, h is 1.2: lo is 1 and v becomes s[1] + 0.2 * (s[2] - s[1]).
      const double h = static_cast<double>(n - 1) * order[k];
      const auto lo = static_cast<std::ptrdiff_t>(std::floor(h));
      const auto at = s.begin() + lo;
      // An index below placed was settled by the previous order: with n = 5, order 0.4 after 0.3
      // gives lo = 1 again.
      if (at >= placed) std::nth_element(placed, at, s.end());
      double v = *at;
      // Order 1 lands on the last element, which has no upper neighbour.
      if (lo + 1 < n) {
        const auto next = std::min_element(at + 1, s.end());
        std::iter_swap(at + 1, next);
        v += (h - static_cast<double>(lo)) * (*(at + 1) - v);
        placed = at + 2;
      } else {
        placed = at + 1;
      }
      q[i * nq + k] = v;
    }
  }
}
