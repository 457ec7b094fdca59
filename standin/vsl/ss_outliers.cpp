// Outlier detection (BACON).

#include "ss_linear.hpp"

using namespace rvn::standin::ss;

namespace {

// BACON (Billor, Hadi and Velleman, 2000): from a basic subset of 4 q
// observations, nearest by Mahalanobis distance from the mean (the
// parameters' first entry VSL_SS_METHOD_BACON_MAHALANOBIS_INIT) or by
// Euclidean distance from the coordinate-wise median
// (VSL_SS_METHOD_BACON_MEDIAN_INIT), enlarged until its covariance is
// regular, the subset becomes the observations whose distance from it is
// below c_npr times the square root of the chi-square point of q degrees
// of freedom and tail alpha / n (alpha the second entry), until it stays
// the same. The weights are 1 for the final subset, 0 for the outliers.
template <class T>
int32_t outliers(const Task& t) {
  const View<T> v(t);
  T* w = v.out(fOutWeights);
  if (w == nullptr) return VSL_SS_ERROR_BAD_OUTPUT_ADDR;
  const rvn_int np = int_at(t, t.field[fOutN], 0);
  const T* params = static_cast<const T*>(t.field[fOutParams]);
  if (np < 0 || (np > 0 && params == nullptr)) return VSL_SS_ERROR_BAD_PARAMETER;
  const double init = np > 0 ? params[0] : VSL_SS_METHOD_BACON_MAHALANOBIS_INIT;
  const double alpha = np > 1 ? params[1] : 0.05;
  if ((init != VSL_SS_METHOD_BACON_MAHALANOBIS_INIT && init != VSL_SS_METHOD_BACON_MEDIAN_INIT) ||
      !(alpha > 0 && alpha < 1) || (np > 2 && !(params[2] >= 0)))
    return VSL_SS_ERROR_BAD_PARAMETER;
  rvn_int q = 0;
  const std::vector<double> x = used_rows(v, q);
  std::vector<char> in;
  std::vector<double> mean, chol;
  if (const int32_t st = bacon(x, v.n, q, init, alpha, in, mean, chol); st != 0) return st;
  for (rvn_int j = 0; j < v.n; ++j) w[j] = static_cast<T>(in[static_cast<size_t>(j)] ? 1 : 0);
  return VSL_STATUS_OK;
}

}  // namespace

// The entries in double.
RVN_RNG_EXPORT int32_t _vsldSSOutliersDetection(void* task, uint64_t, rvn_int method, const void*) {
  if (method != VSL_SS_METHOD_BACON) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return outliers<double>(t); });
}

// The entries in float.
RVN_RNG_EXPORT int32_t _vslsSSOutliersDetection(void* task, uint64_t, rvn_int method, const void*) {
  if (method != VSL_SS_METHOD_BACON) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return outliers<float>(t); });
}
