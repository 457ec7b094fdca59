// The baseline loops of vml_mvec_bench.cpp, compiled -O3 -ffast-math -mavx2
// so that the compiler calls the C library's vector math functions.
#include <cmath>
#include <cstdint>

void mvec_exp(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::exp(a[i]);
}
void mvec_sin(int64_t n, const float* a, float* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = sinf(a[i]);
}
void mvec_add(int64_t n, const double* a, const double* b, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = a[i] + b[i];
}
void mvec_log(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::log(a[i]);
}
void mvec_pow(int64_t n, const double* a, const double* b, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::pow(a[i], b[i]);
}
void mvec_powf(int64_t n, const float* a, const float* b, float* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = powf(a[i], b[i]);
}

// The loops a user would write for the functions the C library has no
// vector entry of its own for.
void mvec_invsqrt(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = 1.0 / std::sqrt(a[i]);
}
void mvec_invsqrtf(int64_t n, const float* a, float* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = 1.0f / std::sqrt(a[i]);
}
void mvec_invcbrt(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = 1.0 / std::cbrt(a[i]);
}
void mvec_pow2o3(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::cbrt(a[i] * a[i]);
}
void mvec_pow3o2(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = a[i] * std::sqrt(a[i]);
}
void mvec_cdfnorm(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = 0.5 * std::erfc(a[i] * -0.70710678118654752440);
}
void mvec_asinpi(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::asin(a[i]) * 0.31830988618379067154;
}
void mvec_atanpi(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::atan(a[i]) * 0.31830988618379067154;
}
void mvec_atan2pi(int64_t n, const double* a, const double* b, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::atan2(a[i], b[i]) * 0.31830988618379067154;
}
void mvec_rint(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::rint(a[i]);
}
void mvec_frac(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = a[i] - std::trunc(a[i]);
}
void mvec_logb(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::logb(a[i]);
}
void mvec_maxmag(int64_t n, const double* a, const double* b, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::fabs(a[i]) > std::fabs(b[i]) ? a[i] : b[i];
}
void mvec_sincos(int64_t n, const double* a, double* s, double* c) {
  for (int64_t i = 0; i < n; ++i) s[i] = std::sin(a[i]), c[i] = std::cos(a[i]);
}
void mvec_modf(int64_t n, const double* a, double* w, double* f) {
  for (int64_t i = 0; i < n; ++i) w[i] = std::trunc(a[i]), f[i] = a[i] - w[i];
}
void mvec_linearfrac(int64_t n, const double* a, const double* b, double k1, double k2, double k3, double k4,
                     double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = (k1 * a[i] + k2) / (k3 * b[i] + k4);
}
void mvec_sind(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::sin(a[i] * 0.017453292519943295769);
}
