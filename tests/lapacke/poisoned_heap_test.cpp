// Row-major calls through the core stand-in with an allocator whose blocks
// arrive full of NaN bit patterns, as a reused heap block may: elements
// the core leaves alone in a copy that is only written back reach the
// caller as zeros, so a factor handed on to the next routine passes its
// NaN check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lapacke.h"

extern "C" void* rvn_serv_iface_allocate(uint64_t bytes, int32_t alignment) {
  const size_t align = alignment > 0 ? static_cast<size_t>(alignment) : 64;
  const size_t size = (bytes + align - 1) / align * align;
  void* b = std::aligned_alloc(align, size ? size : align);
  if (b) std::memset(b, 0xff, size);
  return b;
}
extern "C" void rvn_serv_iface_deallocate(void* block) { std::free(block); }

namespace {

constexpr int kRow = LAPACK_ROW_MAJOR;

TEST(PoisonedHeap, BlockFactorsOfRowMajorQrPassOnToTheirProduct) {
  const rvn_int m = 5, n = 4, nb = 2;
  std::vector<double> a(m * n), t(nb * n, 7.0), c(m * 3), c0;
  for (rvn_int k = 0; k < m * n; ++k) a[k] = std::sin(1.0 + k) + (k % (n + 1) == 0 ? 3 : 0);
  for (rvn_int k = 0; k < m * 3; ++k) c[k] = std::cos(0.5 * k);
  c0 = c;
  ASSERT_EQ(LAPACKE_dgeqrt(kRow, m, n, nb, a.data(), n, t.data(), n), 0);
  for (double v : t) EXPECT_FALSE(std::isnan(v));
  // Q^T then Q: the product comes back to c.
  ASSERT_EQ(LAPACKE_dgemqrt(kRow, 'L', 'T', m, 3, n, nb, a.data(), n, t.data(), n, c.data(), 3), 0);
  ASSERT_EQ(LAPACKE_dgemqrt(kRow, 'L', 'N', m, 3, n, nb, a.data(), n, t.data(), n, c.data(), 3), 0);
  for (rvn_int k = 0; k < m * 3; ++k) EXPECT_NEAR(c[k], c0[k], 1e-12);
}

// The same for double complex factors.
TEST(PoisonedHeap, ComplexBlockFactorsHoldNoHeapValues) {
  const rvn_int m = 5, n = 3, nb = 2;
  std::vector<RVN_Complex16> a(m * n), t(nb * n);
  for (rvn_int k = 0; k < m * n; ++k) a[k] = {std::sin(1.0 + k) + (k % (n + 1) == 0 ? 3 : 0), std::cos(2.0 * k)};
  ASSERT_EQ(LAPACKE_zgeqrt(kRow, m, n, nb, a.data(), n, t.data(), n), 0);
  for (const auto& v : t) EXPECT_FALSE(std::isnan(v.real) || std::isnan(v.imag));
}

}  // namespace
