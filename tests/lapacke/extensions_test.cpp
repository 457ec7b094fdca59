// The library's own LAPACKE extensions computed through the core stand-in
// in both layouts: LU without pivoting and its inverse against plain
// products, and the packed-block moves against a plain packing of the
// same matrix.
#include <complex>
#define lapack_complex_float std::complex<float>
#define lapack_complex_double std::complex<double>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lapacke.h"

namespace {

constexpr int kRow = LAPACK_ROW_MAJOR, kCol = LAPACK_COL_MAJOR;

// The entry points of one precision.
template <class T> struct api;
#define EXT_API(T, p, tol)                                                   \
  template <> struct api<T> {                                                \
    static constexpr double eps = tol;                                       \
    static constexpr auto getrfnp = &LAPACKE_rvn_##p##getrfnp;               \
    static constexpr auto getrfnpi = &LAPACKE_rvn_##p##getrfnpi;             \
    static constexpr auto getrinp = &LAPACKE_rvn_##p##getrinp;               \
    static constexpr auto tppack = &LAPACKE_rvn_##p##tppack;                 \
    static constexpr auto tpunpack = &LAPACKE_rvn_##p##tpunpack;             \
    static constexpr auto tpunpack_work = &LAPACKE_rvn_##p##tpunpack_work;   \
  };
EXT_API(float, s, 1e-4)
EXT_API(double, d, 1e-12)
EXT_API(std::complex<float>, c, 1e-4)
EXT_API(std::complex<double>, z, 1e-12)

template <class T> T value(int i, int j) {
  const double v = std::sin(1.0 + 3 * i + 7 * j);
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return static_cast<T>(v);
  else return T(static_cast<typename T::value_type>(v), static_cast<typename T::value_type>(std::cos(2.0 * i - j)));
}
// A diagonally dominant m x n matrix (any pivot order is stable).
template <class T> T dominant(int i, int j, int n) { return value<T>(i, j) + (i == j ? T(2.0 * n) : T(0)); }

template <class T> T& at(std::vector<T>& a, int layout, int i, int j, int ld) {
  return layout == kRow ? a[i * ld + j] : a[i + j * ld];
}

template <class T> class Extensions : public ::testing::Test {};
using Elements = ::testing::Types<float, double, std::complex<float>, std::complex<double>>;
TYPED_TEST_SUITE(Extensions, Elements);

// L U = A for the unit lower L and upper U left in A, m > n and m < n, in
// both layouts; a factorisation stopped after nfact columns agrees with
// the full one in the factored columns, and leaves the rest updated.
TYPED_TEST(Extensions, LuWithoutPivotingRebuildsTheMatrix) {
  using T = TypeParam;
  struct shape { int m, n; };
  for (shape s : {shape{5, 3}, shape{3, 5}, shape{4, 4}})
    for (int layout : {kCol, kRow}) {
      const int ld = (layout == kRow ? s.n : s.m) + 2;
      std::vector<T> a(ld * (layout == kRow ? s.m : s.n), T(77));
      for (int i = 0; i < s.m; ++i)
        for (int j = 0; j < s.n; ++j) at(a, layout, i, j, ld) = dominant<T>(i, j, s.n);
      std::vector<T> lu = a, partial = a;
      ASSERT_EQ(api<T>::getrfnp(layout, s.m, s.n, lu.data(), ld), 0);
      for (int i = 0; i < s.m; ++i)
        for (int j = 0; j < s.n; ++j) {
          T sum(0);
          for (int k = 0; k <= std::min(i, j); ++k)
            sum += (k == i ? T(1) : at(lu, layout, i, k, ld)) * at(lu, layout, k, j, ld);
          EXPECT_LT(std::abs(sum - at(a, layout, i, j, ld)), api<T>::eps * 10 * s.n) << i << "," << j << " " << layout;
        }
      const int nfact = 2;
      ASSERT_EQ(api<T>::getrfnpi(layout, s.m, s.n, nfact, partial.data(), ld), 0);
      for (int i = 0; i < s.m; ++i)
        for (int j = 0; j < s.n; ++j)
          if (std::min(i, j) < nfact)
            EXPECT_LT(std::abs(at(partial, layout, i, j, ld) - at(lu, layout, i, j, ld)), api<T>::eps * 10) << i << "," << j;
      // Storage beyond the matrix is never written.
      for (size_t k = 0; k < a.size(); ++k)
        if (a[k] == T(77)) EXPECT_EQ(lu[k], T(77)) << k;
    }
}

// The inverse from the unpivoted factors: A A^-1 = I, the high level
// sizing its workspace by the query.
TYPED_TEST(Extensions, InverseFromTheFactors) {
  using T = TypeParam;
  const int n = 4;
  for (int layout : {kCol, kRow}) {
    const int ld = 6;
    std::vector<T> a(ld * n, T(0));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) at(a, layout, i, j, ld) = dominant<T>(i, j, n);
    std::vector<T> inv = a;
    ASSERT_EQ(api<T>::getrfnp(layout, n, n, inv.data(), ld), 0);
    ASSERT_EQ(api<T>::getrinp(layout, n, inv.data(), ld), 0);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        T sum(0);
        for (int k = 0; k < n; ++k) sum += at(a, layout, i, k, ld) * at(inv, layout, k, j, ld);
        EXPECT_LT(std::abs(sum - T(i == j ? 1 : 0)), api<T>::eps * 10) << i << "," << j << " " << layout;
      }
  }
}

// Packed storage of an n x n triangle in a layout: column-major packs
// columns of the triangle, row-major packs its rows.
int packed_at(int layout, bool upper, int n, int r, int c) {
  if (layout == kRow) std::swap(r, c), upper = !upper;
  if (upper) return r <= c ? r + c * (c + 1) / 2 : -1;
  return r >= c ? r - c + c * (2 * n - c + 1) / 2 : -1;
}

// Unpack writes the block's elements inside the triangle into A (as it
// is or transposed) and leaves every other element of A; pack writes them
// back into an empty AP at the same places. Every layout, triangle and
// orientation, with a block that crosses the diagonal.
TYPED_TEST(Extensions, PackedBlocksMoveTheTriangleElements) {
  using T = TypeParam;
  const int n = 5, bi = 2, bj = 3, rows = 3, cols = 2;  // 1-based block corner
  for (int layout : {kCol, kRow})
    for (char uplo : {'U', 'L'})
      for (char trans : {'N', 'T'}) {
        SCOPED_TRACE(std::string(1, uplo) + trans + (layout == kRow ? " row-major" : " column-major"));
        const bool upper = uplo == 'U', plain = trans == 'N';
        std::vector<T> ap(n * (n + 1) / 2);
        for (int r = 0; r < n; ++r)
          for (int c = 0; c < n; ++c)
            if (int k = packed_at(layout, upper, n, r, c); k >= 0) ap[k] = value<T>(r, c);
        const int ra = plain ? rows : cols, ca = plain ? cols : rows, ld = (layout == kRow ? ca : ra) + 1;
        std::vector<T> a(ld * (layout == kRow ? ra : ca), T(-9));
        ASSERT_EQ(api<T>::tpunpack(layout, uplo, trans, n, ap.data(), bi, bj, rows, cols, a.data(), ld), 0);
        for (int r = 0; r < rows; ++r)
          for (int c = 0; c < cols; ++c) {
            const int gr = bi - 1 + r, gc = bj - 1 + c;
            const bool stored = upper ? gr <= gc : gr >= gc;
            const T got = plain ? at(a, layout, r, c, ld) : at(a, layout, c, r, ld);
            EXPECT_EQ(got, stored ? value<T>(gr, gc) : T(-9)) << r << "," << c;
          }
        std::vector<T> back(ap.size(), T(0));
        ASSERT_EQ(api<T>::tppack(layout, uplo, trans, n, back.data(), bi, bj, rows, cols, a.data(), ld), 0);
        for (int r = 0; r < n; ++r)
          for (int c = 0; c < n; ++c)
            if (int k = packed_at(layout, upper, n, r, c); k >= 0) {
              const bool in_block = r >= bi - 1 && r < bi - 1 + rows && c >= bj - 1 && c < bj - 1 + cols;
              EXPECT_EQ(back[k], in_block ? value<T>(r, c) : T(0)) << r << "," << c;
            }
      }
}

// The core judges what the layer does not: a block outside the triangle
// comes back as the core's status shifted by one, in either layout (the
// double complex unpack's row-major copies included).
TYPED_TEST(Extensions, CoreStatusesShifted) {
  using T = TypeParam;
  std::vector<T> ap(15), a(64);
  for (int layout : {kCol, kRow}) {
    EXPECT_EQ(api<T>::tpunpack_work(layout, 'U', 'N', 5, ap.data(), 0, 0, 1, 1, a.data(), 8), -6);
    EXPECT_EQ(api<T>::tpunpack_work(layout, 'U', 'N', 5, ap.data(), 1, 1, 6, 6, a.data(), 8), -8);
  }
  EXPECT_EQ(api<T>::getrfnp(kCol, 2, 2, a.data(), 1), -5);
}

}  // namespace
