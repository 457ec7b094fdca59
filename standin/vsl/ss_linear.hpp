// The linear algebra, the chi-square points and the BACON subset that
// outlier detection, robust covariance and missing values share.
#pragma once

#include "ss_task.hpp"

namespace rvn::standin::ss {

// The lower Cholesky factor of the symmetric q by q matrix a (full); false
// when it is not positive definite.
inline bool cholesky(std::vector<double>& a, size_t q) {
  for (size_t i = 0; i < q; ++i)
    for (size_t j = 0; j <= i; ++j) {
      double s = a[i * q + j];
      for (size_t k = 0; k < j; ++k) s -= a[i * q + k] * a[j * q + k];
      if (i == j) {
        if (!(s > 0)) return false;
        a[i * q + i] = std::sqrt(s);
      } else {
        a[i * q + j] = s / a[j * q + j];
      }
    }
  for (size_t i = 0; i < q; ++i)
    for (size_t j = i + 1; j < q; ++j) a[i * q + j] = 0;
  return true;
}


// The regularized lower incomplete gamma function P(a, x): its series
// below a + 1, its continued fraction (Lentz's evaluation) above.
inline double gamma_p(double a, double x) {
  if (x <= 0) return 0;
  const double lead = std::exp(a * std::log(x) - x - std::lgamma(a));
  if (x < a + 1) {
    double term = 1 / a, sum = term;
    for (int k = 1; k < 1000 && std::fabs(term) > 1e-17 * std::fabs(sum); ++k) sum += term *= x / (a + k);
    return sum * lead;
  }
  constexpr double tiny = 1e-300;
  double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
  for (int k = 1; k < 1000; ++k) {
    const double an = -k * (k - a);
    b += 2;
    d = an * d + b;
    d = std::fabs(d) < tiny ? tiny : d;
    c = b + an / c;
    c = std::fabs(c) < tiny ? tiny : c;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < 1e-16) break;
  }
  return 1 - lead * h;
}

// The point below which the chi-square distribution of k degrees of
// freedom puts probability 1 - tail (bisection on P(k/2, x/2)).
inline double chi2_upper_quantile(double k, double tail) {
  double lo = 0, hi = k + 10;
  while (1 - gamma_p(k / 2, hi / 2) > tail) hi *= 2;
  for (int it = 0; it < 200 && hi - lo > 1e-12 * hi; ++it) {
    const double mid = 0.5 * (lo + hi);
    (1 - gamma_p(k / 2, mid / 2) > tail ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// Observations as rows of q used variables.
template <class T>
std::vector<double> used_rows(const View<T>& v, rvn_int& q) {
  std::vector<rvn_int> vars;
  for (rvn_int i = 0; i < v.p; ++i)
    if (v.used(i)) vars.push_back(i);
  q = static_cast<rvn_int>(vars.size());
  std::vector<double> x(cells(v.n, q));
  for (rvn_int j = 0; j < v.n; ++j)
    for (rvn_int k = 0; k < q; ++k) x[static_cast<size_t>(j * q + k)] = v.at(vars[static_cast<size_t>(k)], j);
  return x;
}

// Mean and the lower Cholesky factor of the unbiased covariance of the
// marked rows; false when the covariance is singular.
inline bool subset_moments(const std::vector<double>& x, rvn_int n, rvn_int q, const std::vector<char>& in,
                           std::vector<double>& mean, std::vector<double>& chol) {
  const auto Q = static_cast<size_t>(q);
  mean.assign(Q, 0.0);
  chol.assign(cells(Q, Q), 0.0);
  double r = 0;
  for (rvn_int j = 0; j < n; ++j)
    if (in[static_cast<size_t>(j)]) {
      r += 1;
      for (size_t k = 0; k < Q; ++k) mean[k] += x[static_cast<size_t>(j) * Q + k];
    }
  if (r < static_cast<double>(q) + 1) return false;
  for (auto& m : mean) m /= r;
  for (rvn_int j = 0; j < n; ++j)
    if (in[static_cast<size_t>(j)])
      for (size_t a = 0; a < Q; ++a)
        for (size_t b = 0; b <= a; ++b)
          chol[a * Q + b] += (x[static_cast<size_t>(j) * Q + a] - mean[a]) * (x[static_cast<size_t>(j) * Q + b] - mean[b]);
  for (auto& c : chol) c /= r - 1;
  for (size_t a = 0; a < Q; ++a) {
    for (size_t b = 0; b <= a; ++b) {
      double s = chol[a * Q + b];
      for (size_t k = 0; k < b; ++k) s -= chol[a * Q + k] * chol[b * Q + k];
      if (a == b) {
        if (!(s > 1e-12 * (1 + std::fabs(chol[a * Q + a])))) return false;
        chol[a * Q + a] = std::sqrt(s);
      } else {
        chol[a * Q + b] = s / chol[b * Q + b];
      }
    }
  }
  return true;
}

// Mahalanobis distances of all rows from a mean and a Cholesky factor.
inline std::vector<double> distances(const std::vector<double>& x, rvn_int n, rvn_int q, const std::vector<double>& mean,
                              const std::vector<double>& chol) {
  const auto Q = static_cast<size_t>(q);
  std::vector<double> d(cells(n)), z(cells(Q));
  for (size_t j = 0; j < static_cast<size_t>(n); ++j) {
    double s = 0;
    for (size_t a = 0; a < Q; ++a) {
      double t = x[j * Q + a] - mean[a];
      for (size_t k = 0; k < a; ++k) t -= chol[a * Q + k] * z[k];
      z[a] = t / chol[a * Q + a];
      s += z[a] * z[a];
    }
    d[j] = std::sqrt(s);
  }
  return d;
}

// The m rows of smallest distance.
inline std::vector<char> nearest(const std::vector<double>& d, rvn_int m) {
  std::vector<size_t> order(d.size());
  for (size_t j = 0; j < order.size(); ++j) order[j] = j;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return d[a] < d[b]; });
  std::vector<char> in(d.size(), 0);
  for (rvn_int k = 0; k < m && k < static_cast<rvn_int>(order.size()); ++k) in[order[static_cast<size_t>(k)]] = 1;
  return in;
}

// The BACON subset of n rows of q variables (see outliers, ss_outliers.cpp), with its
// mean and the Cholesky factor of its covariance; a status.
inline int32_t bacon(const std::vector<double>& x, rvn_int n, rvn_int q, double init, double alpha, std::vector<char>& in,
                     std::vector<double>& mean, std::vector<double>& chol) {
  if (q < 1 || n < 2 * q + 2) return VSL_SS_ERROR_BAD_OBSERV_N;
  const auto Q = static_cast<size_t>(q);
  std::vector<double> d(cells(n));
  if (init == VSL_SS_METHOD_BACON_MAHALANOBIS_INIT) {
    if (!subset_moments(x, n, q, std::vector<char>(static_cast<size_t>(n), 1), mean, chol))
      return VSL_SS_ERROR_BAD_OBSERV_N;
    d = distances(x, n, q, mean, chol);
  } else {
    std::vector<double> med(cells(Q)), col(cells(n));
    for (size_t k = 0; k < Q; ++k) {
      for (size_t j = 0; j < col.size(); ++j) col[j] = x[j * Q + k];
      std::sort(col.begin(), col.end());
      med[k] = quantile(col, 0.5);
    }
    for (size_t j = 0; j < d.size(); ++j) {
      double s = 0;
      for (size_t k = 0; k < Q; ++k) s += (x[j * Q + k] - med[k]) * (x[j * Q + k] - med[k]);
      d[j] = std::sqrt(s);
    }
  }
  rvn_int m = std::min<rvn_int>(4 * q, n);
  in = nearest(d, m);
  while (!subset_moments(x, n, q, in, mean, chol)) {
    if (++m > n) return VSL_SS_ERROR_BAD_OBSERV_N;
    in = nearest(d, m);
  }
  const double chi = std::sqrt(chi2_upper_quantile(static_cast<double>(q), alpha / static_cast<double>(n)));
  const double h = std::floor((static_cast<double>(n + q) + 1) / 2);
  double c_np = 1 + (static_cast<double>(q) + 1) / static_cast<double>(n - q);
  if (n - 1 - 3 * q > 0) c_np += 2.0 / static_cast<double>(n - 1 - 3 * q);
  for (int it = 0; it < 1000; ++it) {
    d = distances(x, n, q, mean, chol);
    double r = 0;
    for (char c : in) r += c;
    const double limit = (c_np + std::max(0.0, (h - r) / (h + r))) * chi;
    std::vector<char> next(in.size());
    for (size_t j = 0; j < next.size(); ++j) next[j] = d[j] < limit;
    if (next == in) break;
    // A subset too small for a regular covariance keeps the last one.
    std::vector<double> m2, c2;
    if (!subset_moments(x, n, q, next, m2, c2)) break;
    in.swap(next);
    mean.swap(m2);
    chol.swap(c2);
  }
  return VSL_STATUS_OK;
}

}  // namespace rvn::standin::ss
