// Robust covariance (a translated-biweight S-estimator).

#include "ss_linear.hpp"

using namespace rvn::standin::ss;

namespace {

// Rocke's translated biweight with its constants M and c: weight 1 below
// M, (1 - ((d - M) / c)^2)^2 up to M + c, 0 beyond; rho its integral of
// d w(d), rho_inf its bound.
struct Biweight {
  double M, c;
  double weight(double d) const {
    if (d < M) return 1;
    if (d > M + c) return 0;
    const double t = (d - M) / c;
    return (1 - t * t) * (1 - t * t);
  }
  double rho(double d) const {
    if (d < M) return d * d / 2;
    const double e = std::min(d, M + c) - M, c2 = c * c, c4 = c2 * c2;
    return M * M / 2 + M * e - 2 * M * e * e * e / (3 * c2) + M * std::pow(e, 5) / (5 * c4) + e * e / 2 -
           std::pow(e, 4) / (2 * c2) + std::pow(e, 6) / (6 * c4);
  }
  double rho_inf() const { return M * M / 2 + 8 * M * c / 15 + c * c / 6; }
};

// E rho(d) for d the length of a standard normal vector of q coordinates
// (Simpson's rule on its density up to M + c, rho_inf beyond).
double expected_rho(const Biweight& b, double q) {
  const double top = b.M + b.c;
  constexpr int kSteps = 2000;
  const double h = top / kSteps, lnorm = (q / 2 - 1) * std::log(2.0) + std::lgamma(q / 2);
  const auto f = [&](double d) { return d > 0 ? b.rho(d) * std::exp((q - 1) * std::log(d) - d * d / 2 - lnorm) : 0.0; };
  double sum = f(0) + f(top);
  for (int k = 1; k < kSteps; ++k) sum += (k % 2 ? 4 : 2) * f(k * h);
  return sum * h / 3 + b.rho_inf() * (1 - gamma_p(q / 2, top * top / 2));
}

// The constants for q variables: M + c the chi point of tail arp (the
// asymptotic rejection probability), M such that the breakdown point
// E rho / rho_inf is the one asked for, or the largest this rejection
// probability allows.
Biweight biweight_for(double q, double breakdown, double arp) {
  const double top = std::sqrt(chi2_upper_quantile(q, arp));
  const auto ratio = [&](double M) {
    const Biweight b{M, top - M};
    return expected_rho(b, q) / b.rho_inf();
  };
  double lo = 0, hi = top * (1 - 1e-9);
  if (ratio(lo) <= breakdown) return Biweight{0, top};
  for (int it = 0; it < 100; ++it) {
    const double mid = 0.5 * (lo + hi);
    (ratio(mid) > breakdown ? lo : hi) = mid;
  }
  return Biweight{lo, top - lo};
}

// The robust mean and covariance by Rocke's translated-biweight
// S-estimator: from the BACON subset's mean and covariance, reweighted
// means and covariances, the scale set each time by
// (1/n) sum rho(d_i) = E rho under the normal, until the estimates move
// by less than the accuracy asked for. Parameters (VSL_SS_TBS_PARAMS_N):
// breakdown point, asymptotic rejection probability, accuracy, largest
// number of iterations.
template <class T>
int32_t robust_cov(const Task& t) {
  const View<T> v(t);
  T* rmean = v.out(fRMean);
  if (rmean == nullptr || v.out(fRCov) == nullptr) return VSL_SS_ERROR_BAD_OUTPUT_ADDR;
  const rvn_int np = int_at(t, t.field[fRN], 0);
  const T* params = static_cast<const T*>(t.field[fRParams]);
  if (np < 0 || (np > 0 && params == nullptr)) return VSL_SS_ERROR_BAD_PARAMETER;
  const double breakdown = np > 0 ? params[0] : 0.5, arp = np > 1 ? params[1] : 0.001;
  const double accuracy = np > 2 ? params[2] : 0.001, max_iter = np > 3 ? params[3] : 50;
  if (!(breakdown > 0 && breakdown <= 0.5) || !(arp > 0 && arp < 1) || !(accuracy > 0) || !(max_iter >= 1))
    return VSL_SS_ERROR_BAD_PARAMETER;
  rvn_int q = 0;
  const std::vector<double> x = used_rows(v, q);
  const rvn_int n = v.n;
  std::vector<char> in;
  std::vector<double> mean, chol;
  if (const int32_t st = bacon(x, n, q, VSL_SS_METHOD_BACON_MAHALANOBIS_INIT, 0.05, in, mean, chol); st != 0)
    return st;
  const auto Q = static_cast<size_t>(q);
  const Biweight bw = biweight_for(static_cast<double>(q), breakdown, arp);
  const double b0 = expected_rho(bw, static_cast<double>(q));
  // The covariance from its factor, and back.
  std::vector<double> cov(cells(Q, Q), 0.0);
  const auto from_chol = [&] {
    for (size_t a = 0; a < Q; ++a)
      for (size_t b = 0; b < Q; ++b) {
        double s = 0;
        for (size_t k = 0; k <= std::min(a, b); ++k) s += chol[a * Q + k] * chol[b * Q + k];
        cov[a * Q + b] = s;
      }
  };
  // Scales the covariance so that the mean rho of the distances is b0.
  const auto rescale = [&](std::vector<double>& d) {
    const auto mean_rho = [&](double k) {
      double s = 0;
      for (double di : d) s += bw.rho(di / k);
      return s / static_cast<double>(d.size());
    };
    double lo = 1e-8, hi = 1;
    while (mean_rho(hi) > b0 && hi < 1e300) hi *= 2;
    while (mean_rho(lo) < b0 && lo > 1e-300) lo /= 2;
    for (int it = 0; it < 200 && hi - lo > 1e-14 * hi; ++it) {
      const double mid = 0.5 * (lo + hi);
      (mean_rho(mid) > b0 ? lo : hi) = mid;
    }
    const double k = 0.5 * (lo + hi);
    for (double& di : d) di /= k;
    for (double& c : chol) c *= k;
  };
  std::vector<double> d = distances(x, n, q, mean, chol);
  rescale(d);
  from_chol();
  for (int it = 0; it < static_cast<int>(max_iter); ++it) {
    std::vector<double> m2(Q, 0.0), c2(cells(Q, Q), 0.0);
    double wsum = 0, wd2 = 0;
    for (size_t j = 0; j < static_cast<size_t>(n); ++j) {
      const double w = bw.weight(d[j]);
      wsum += w;
      wd2 += w * d[j] * d[j];
      for (size_t a = 0; a < Q; ++a) m2[a] += w * x[j * Q + a];
    }
    if (!(wsum > 0) || !(wd2 > 0)) return VSL_SS_ERROR_BAD_OBSERV_N;
    for (double& m : m2) m /= wsum;
    for (size_t j = 0; j < static_cast<size_t>(n); ++j) {
      const double w = bw.weight(d[j]);
      for (size_t a = 0; a < Q; ++a)
        for (size_t b = 0; b <= a; ++b) c2[a * Q + b] += w * (x[j * Q + a] - m2[a]) * (x[j * Q + b] - m2[b]);
    }
    for (double& c : c2) c *= static_cast<double>(q) / wd2;
    // Its Cholesky factor, then the scale.
    if (!cholesky(c2, Q)) return VSL_SS_ERROR_BAD_OBSERV_N;
    const std::vector<double> old_mean = mean, old_cov = cov;
    mean.swap(m2);
    chol.swap(c2);
    d = distances(x, n, q, mean, chol);
    rescale(d);
    from_chol();
    double change = 0, size = 0;
    for (size_t a = 0; a < Q; ++a) {
      change = std::max(change, std::fabs(mean[a] - old_mean[a]));
      size = std::max(size, std::fabs(mean[a]));
      for (size_t b = 0; b < Q; ++b) {
        change = std::max(change, std::fabs(cov[a * Q + b] - old_cov[a * Q + b]));
        size = std::max(size, std::fabs(cov[a * Q + b]));
      }
    }
    if (change <= accuracy * (1 + size)) break;
  }
  // Results by variable, the unused ones left as they are.
  size_t a = 0;
  std::vector<rvn_int> vars;
  for (rvn_int i = 0; i < v.p; ++i)
    if (v.used(i)) vars.push_back(i);
  for (a = 0; a < Q; ++a) {
    rmean[vars[a]] = static_cast<T>(mean[a]);
    for (size_t b = 0; b <= a; ++b) v.store_sym(fRCov, fRCovStorage, vars[a], vars[b], cov[a * Q + b]);
  }
  return VSL_STATUS_OK;
}

}  // namespace

// The entries in double.
RVN_RNG_EXPORT int32_t _vsldSSRobustCovariance(void* task, uint64_t, rvn_int method, const void*) {
  if (method != VSL_SS_METHOD_TBS) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return robust_cov<double>(t); });
}

// The entries in float.
RVN_RNG_EXPORT int32_t _vslsSSRobustCovariance(void* task, uint64_t, rvn_int method, const void*) {
  if (method != VSL_SS_METHOD_TBS) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return robust_cov<float>(t); });
}
