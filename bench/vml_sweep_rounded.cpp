// The floors of the correctly rounded functions SLEEF has nothing for: the
// plain loop built -O3 -mavx2 -mfma without -ffast-math, whose quotients
// the compiler must round once each (the user loops' -ffast-math lets it
// take a reciprocal estimate and a Newton step instead, which the library
// may not).
#include "bench/vml_sweep_loops.hpp"

namespace {

template <class T> void inv(int64_t n, const T* a, T* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = T(1) / a[i];
}
template <class T> void div(int64_t n, const T* a, const T* b, T* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = a[i] / b[i];
}

}  // namespace

const SweepFloor kSweepRoundedFloors[] = {
    {"Inv", {inv<double>}, {inv<float>}},
    {"Div", {nullptr, div<double>}, {nullptr, div<float>}},
};
const int kSweepRoundedFloorCount = static_cast<int>(sizeof kSweepRoundedFloors / sizeof kSweepRoundedFloors[0]);
