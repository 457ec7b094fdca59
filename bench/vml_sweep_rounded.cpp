// The floors of the correctly rounded functions whose user loop does not
// compute the library's result: the plain loop built -O3 -mavx2 -mfma
// -fno-math-errno -fno-trapping-math without -ffast-math, whose quotients
// and roots the compiler must round once each (the user loops' -ffast-math
// lets it take a reciprocal or root estimate and a Newton step instead,
// which the library may not), and the round to nearest written out as the
// integral part and a step from it, exact in every rounding direction (the
// compiler's expansion of std::round adds a half less an ulp, which rounds
// in the directed ones; without -ffast-math it calls the C library).
#include "bench/vml_sweep_loops.hpp"

#include <cmath>

namespace {

template <class T> void inv(int64_t n, const T* a, T* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = T(1) / a[i];
}
template <class T> void div(int64_t n, const T* a, const T* b, T* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = a[i] / b[i];
}
template <class T> void root(int64_t n, const T* a, T* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::sqrt(a[i]);
}
template <class T> void inverse_root(int64_t n, const T* a, T* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = T(1) / std::sqrt(a[i]);
}
template <class T> void round(int64_t n, const T* a, T* y) {
  for (int64_t i = 0; i < n; ++i) {
    const T x = a[i], t = std::trunc(x);
    y[i] = std::fabs(x - t) >= T(0.5) ? t + std::copysign(T(1), x) : t;
  }
}

}  // namespace

const SweepFloor kSweepRoundedFloors[] = {
    {"Inv", {inv<double>}, {inv<float>}},
    {"Div", {nullptr, div<double>}, {nullptr, div<float>}},
    {"Sqrt", {root<double>}, {root<float>}},
    {"InvSqrt", {inverse_root<double>}, {inverse_root<float>}},
    {"Round", {round<double>}, {round<float>}},
};
const int kSweepRoundedFloorCount = static_cast<int>(sizeof kSweepRoundedFloors / sizeof kSweepRoundedFloors[0]);
