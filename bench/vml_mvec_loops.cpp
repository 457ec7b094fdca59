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
