// A program's own DftiComputeForward and DftiComputeBackward take over
// the library's: the FFTW3 executions, plain and on new arrays, call them
// with the plan's descriptor and arrays, and the transforms they compute
// (by the descriptor's compute functions) are the library's.
#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdarg>
#include <vector>

#include "rvn/core/dft.h"

namespace {

struct Seen {
  int forward = 0, backward = 0;
  int addresses = 0;  // of the last call
};
Seen g_seen;

// The entry's steps (the addresses the buffer count asks for, then the
// descriptor's compute function), counted.
rvn_int computed(rvn_dfti_node* d, bool forward, void* first, va_list ap) {
  (forward ? g_seen.forward : g_seen.backward)++;
  void* data[4] = {first, nullptr, nullptr, nullptr};
  for (int i = 1; i < 4 && i < d->buffers; ++i) data[i] = va_arg(ap, void*);
  g_seen.addresses = d->buffers;
  rvn_dfti_compute_fn fn = forward ? d->forward : d->backward;
  return fn(d, data[0], data[1], data[2], data[3]);
}

// A variable argument list ended with its scope.
struct Arguments {
  va_list ap;
  ~Arguments() { va_end(ap); }
};

}  // namespace

extern "C" rvn_int DftiComputeForward(rvn_dfti_node* d, void* first, ...) {
  Arguments a;
  va_start(a.ap, first);
  return computed(d, true, first, a.ap);
}
extern "C" rvn_int DftiComputeBackward(rvn_dfti_node* d, void* first, ...) {
  Arguments a;
  va_start(a.ap, first);
  return computed(d, false, first, a.ap);
}

namespace {

using cd = std::complex<double>;

// A plain DFT of x, forward (sign -1) or backward.
std::vector<cd> naive(const std::vector<cd>& x, int sign) {
  const size_t n = x.size();
  std::vector<cd> y(n);
  for (size_t k = 0; k < n; ++k)
    for (size_t j = 0; j < n; ++j) y[k] += x[j] * std::polar(1.0, sign * 2 * M_PI * static_cast<double>(j * k % n) / n);
  return y;
}

double distance(const cd* a, const std::vector<cd>& b, size_t count) {
  double d = 0;
  for (size_t i = 0; i < count; ++i) d = std::max(d, std::abs(a[i] - b[i]));
  return d;
}

TEST(Interposed, EveryExecutionCallsTheProgramsEntries) {
  constexpr int n = 12;
  std::vector<cd> x(n);
  for (int i = 0; i < n; ++i) x[i] = {std::cos(0.7 * i), 0.1 * i};
  const std::vector<cd> fwd = naive(x, -1), bwd = naive(x, 1);
  std::vector<cd> a = x, b(n), c(n);
  auto* pa = reinterpret_cast<fftw_complex*>(a.data());
  auto* pb = reinterpret_cast<fftw_complex*>(b.data());
  auto* pc = reinterpret_cast<fftw_complex*>(c.data());

  // Complex out of place, forward: plain and on new arrays.
  g_seen = {};
  fftw_plan p = fftw_plan_dft_1d(n, pa, pb, FFTW_FORWARD, FFTW_ESTIMATE);
  ASSERT_NE(p, nullptr);
  fftw_execute(p);
  EXPECT_EQ(g_seen.forward, 1);
  EXPECT_EQ(g_seen.addresses, 2);
  EXPECT_LT(distance(b.data(), fwd, n), 1e-12);
  fftw_execute_dft(p, pa, pc);
  EXPECT_EQ(g_seen.forward, 2);
  EXPECT_LT(distance(c.data(), fwd, n), 1e-12);
  fftw_destroy_plan(p);

  // Complex in place, backward.
  g_seen = {};
  c = x;
  p = fftw_plan_dft_1d(n, pc, pc, FFTW_BACKWARD, FFTW_ESTIMATE);
  ASSERT_NE(p, nullptr);
  fftw_execute(p);
  EXPECT_EQ(g_seen.backward, 1);
  EXPECT_EQ(g_seen.forward, 0);
  EXPECT_EQ(g_seen.addresses, 1);
  EXPECT_LT(distance(c.data(), bwd, n), 1e-12);
  fftw_destroy_plan(p);

  // r2c and c2r out of place: the real values and back, n times them.
  std::vector<double> r(n), back(n);
  for (int i = 0; i < n; ++i) r[i] = x[i].real();
  g_seen = {};
  fftw_plan f = fftw_plan_dft_r2c_1d(n, r.data(), pb, FFTW_ESTIMATE);
  fftw_plan g = fftw_plan_dft_c2r_1d(n, pb, back.data(), FFTW_ESTIMATE);
  ASSERT_NE(f, nullptr);
  ASSERT_NE(g, nullptr);
  fftw_execute(f);
  fftw_execute(g);
  EXPECT_EQ(g_seen.forward, 1);
  EXPECT_EQ(g_seen.backward, 1);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(back[i], n * r[i], 1e-11) << i;
  fftw_destroy_plan(f);
  fftw_destroy_plan(g);

  // Split storage out of place: four arrays.
  std::vector<double> ri(n), ii(n), ro(n), io(n);
  for (int i = 0; i < n; ++i) ri[i] = x[i].real(), ii[i] = x[i].imag();
  const fftw_iodim dim = {n, 1, 1};
  g_seen = {};
  p = fftw_plan_guru_split_dft(1, &dim, 0, nullptr, ri.data(), ii.data(), ro.data(), io.data(), FFTW_ESTIMATE);
  ASSERT_NE(p, nullptr);
  fftw_execute(p);
  EXPECT_EQ(g_seen.forward, 1);
  EXPECT_EQ(g_seen.addresses, 4);
  for (int i = 0; i < n; ++i) EXPECT_LT(std::abs(cd(ro[i], io[i]) - fwd[i]), 1e-12) << i;
  fftw_destroy_plan(p);
}

}  // namespace
