// Every NaN check against the element set of its kind: a single NaN is
// placed at each offset of a buffer in turn, and the check must find it
// exactly when the offset belongs to the set. Sizes cross the summation
// thresholds; both layouts, both triangles, both diagonals.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "lapacke.h"
#include "lapacke/api.hpp"
#include "reference.hpp"

namespace {

using lk::offsets;


// For each offset below size: one NaN there (in the imaginary part on
// odd offsets of complex buffers), the rest finite; the check's answer
// must be membership in the set.
template <class T>
void expect_set(const char* what, int64_t size, const offsets& set, const std::function<int64_t(const T*)>& check) {
  std::vector<T> buf(size + 1);
  for (int64_t k = 0; k <= size; ++k) buf[k] = lk::value<T>(1.0 + k % 7);
  for (int64_t o = 0; o < size; ++o) {
    const T keep = buf[o];
    buf[o] = lk::nan_value<T>(o % 2);
    ASSERT_EQ(check(buf.data()), set.count(o) ? 1 : 0) << what << " offset " << o;
    buf[o] = keep;
  }
  EXPECT_EQ(check(buf.data()), 0) << what << " without NaN";
}

template <class T> class NanChecks : public ::testing::Test {};
TYPED_TEST_SUITE(NanChecks, lk::Elements);

TYPED_TEST(NanChecks, VectorsEveryStride) {
  using T = TypeParam;
  for (int64_t n : {1, 5, 31, 32, 45})
    for (int64_t inc : {1, 2, -3}) {
      const int64_t stride = inc < 0 ? -inc : inc;
      offsets s;
      for (int64_t k = 0; k < n; ++k) s.insert(k * stride);
      expect_set<T>("vector", n * stride + 2, s, [&](const T* x) { return lk::x::_nancheck(n, x, inc); });
    }
  // Increment 0 reads x[0] alone for a vector of any length; an empty
  // vector is not read at all.
  for (int64_t n : {1, 4})
    expect_set<T>("incx 0", 3, {0}, [&](const T* x) { return lk::x::_nancheck(n, x, 0); });
  for (int64_t n : {-1, 0}) {
    expect_set<T>("incx 0, empty", 3, {}, [&](const T* x) { return lk::x::_nancheck(n, x, 0); });
    EXPECT_EQ(lk::x::_nancheck(n, static_cast<const T*>(nullptr), 0), 0);
  }
}

TYPED_TEST(NanChecks, GeneralAndItsAlias) {
  using T = TypeParam;
  struct Case { int64_t m, n, ld; };
  for (int layout : lk::kLayouts)
    for (Case c : {Case{3, 4, 5}, Case{20, 3, 22}, Case{4, 20, 21}, Case{17, 6, 17}, Case{20, 3, 10}, Case{4, 20, 20}}) {
      // Only the first min(rows, ld) of a column (min(cols, ld) of a row) are read.
      const int64_t lines = layout == lk::kCol ? c.n : c.m;
      const int64_t len = layout == lk::kCol ? std::min(c.m, c.ld) : std::min(c.n, c.ld);
      offsets s;
      for (int64_t j = 0; j < lines; ++j)
        for (int64_t i = 0; i < len; ++i) s.insert(i + j * c.ld);
      const int64_t size = lines * c.ld;
      expect_set<T>("ge", size, s, [&](const T* a) { return lk::x::ge_nancheck(layout, c.m, c.n, a, c.ld); });
      expect_set<T>("gg", size, s, [&](const T* a) { return lk::x::gg_nancheck(layout, c.m, c.n, a, c.ld); });
    }
  EXPECT_EQ(lk::x::ge_nancheck(lk::kCol, 3, 3, static_cast<const T*>(nullptr), 3), 0);
}

TYPED_TEST(NanChecks, TriangularSymmetricAndHessenberg) {
  using T = TypeParam;
  for (int layout : lk::kLayouts)
    for (int64_t n : {1, 4, 17, 22})
      for (char uplo : {'U', 'l'})
        for (char diag : {'n', 'U'}) {
          const bool upper = uplo == 'U', unit = diag == 'U';
          const int64_t ld = n + 2, size = n * ld;
          const offsets s = lk::tr(layout, upper, unit, n, ld);
          expect_set<T>("tr", size, s, [&](const T* a) { return lk::x::tr_nancheck(layout, uplo, diag, n, a, ld); });
          if (!unit) {
            expect_set<T>("sy", size, s, [&](const T* a) { return lk::x::sy_nancheck(layout, uplo, n, a, ld); });
            expect_set<T>("po", size, s, [&](const T* a) { return lk::x::po_nancheck(layout, uplo, n, a, ld); });
          }
        }
  for (int layout : lk::kLayouts)
    for (int64_t n : {1, 4, 18}) {
      const int64_t ld = n + 1;
      expect_set<T>("hs", n * ld, lk::hs(layout, n, ld), [&](const T* a) { return lk::x::hs_nancheck(layout, n, a, ld); });
    }
  // Letters outside their sets and bad layouts read nothing.
  std::vector<T> a(16, lk::nan_value<T>(false));
  EXPECT_EQ(lk::x::tr_nancheck(lk::kCol, 'x', 'n', 4, a.data(), 4), 0);
  EXPECT_EQ(lk::x::tr_nancheck(lk::kCol, 'u', 'x', 4, a.data(), 4), 0);
  EXPECT_EQ(lk::x::tr_nancheck(0, 'u', 'n', 4, a.data(), 4), 0);
  EXPECT_EQ(lk::x::tr_nancheck(lk::kRow, 'u', 'n', 4, a.data(), 4), 1);
}

TYPED_TEST(NanChecks, Bands) {
  using T = TypeParam;
  struct Case { int64_t m, n, kl, ku; };
  for (int layout : lk::kLayouts)
    for (Case c : {Case{3, 3, 1, 4}, Case{5, 10, 1, 3}, Case{9, 7, 4, 3}, Case{12, 12, 2, 5}, Case{6, 4, 0, 0}}) {
      const int64_t ld = layout == lk::kCol ? c.kl + c.ku + 2 : c.n + 1;
      const int64_t size = layout == lk::kCol ? ld * c.n : ld * (c.kl + c.ku + 1);
      expect_set<T>("gb", size, lk::gb(layout, c.m, c.n, c.kl, c.ku, ld),
                    [&](const T* ab) { return lk::x::gb_nancheck(layout, c.m, c.n, c.kl, c.ku, ab, ld); });
    }
  for (int layout : lk::kLayouts)
    for (int64_t n : {1, 4, 9})
      for (int64_t kd : {0, 1, 3})
        for (char uplo : {'u', 'L'})
          for (char diag : {'n', 'u'}) {
            const bool upper = uplo == 'u';
            const int64_t kl = upper ? 0 : kd, ku = upper ? kd : 0;
            const int64_t ld = layout == lk::kCol ? kd + 1 : n;
            const int64_t size = layout == lk::kCol ? ld * n : ld * (kd + 1);
            expect_set<T>("tb", size, lk::gb(layout, n, n, kl, ku, ld, diag == 'u'),
                          [&](const T* ab) { return lk::x::tb_nancheck(layout, uplo, diag, n, kd, ab, ld); });
            if (diag == 'n')
              expect_set<T>("pb", size, lk::gb(layout, n, n, kl, ku, ld),
                            [&](const T* ab) { return lk::x::pb_nancheck(layout, uplo, n, kd, ab, ld); });
          }
  // A column-major band array shorter than the band rows it holds is not read.
  std::vector<T> full(64, lk::nan_value<T>(false));
  EXPECT_EQ(lk::x::gb_nancheck(lk::kCol, 4, 4, 1, 2, full.data(), 3), 0);
  EXPECT_EQ(lk::x::pb_nancheck(lk::kCol, 'x', 4, 1, full.data(), 2), 0);
  // Widths whose band rows do not fit an API integer: nothing is read (the
  // rows could not be addressed), in either layout, and the scan ends.
  const int64_t big = int64_t{1} << 62;
  struct Wide { int64_t kl, ku; };
  for (int layout : lk::kLayouts) {
    for (Wide w : {Wide{INT64_MAX, 1}, Wide{1, INT64_MAX}, Wide{big, big}, Wide{INT64_MAX, INT64_MAX}})
      EXPECT_EQ(lk::x::gb_nancheck(layout, 8, 8, w.kl, w.ku, full.data(), 8), 0) << w.kl << " " << w.ku;
    EXPECT_EQ(lk::x::tb_nancheck(layout, 'u', 'n', 8, INT64_MAX, full.data(), 8), 0);
    EXPECT_EQ(lk::x::pb_nancheck(layout, 'l', 8, INT64_MAX, full.data(), 8), 0);
  }
  // Packed and RFP orders whose n (n + 1) / 2 does not fit: nothing is
  // read either.
  for (int64_t n : {INT64_MAX - 1, INT64_MAX, int64_t{1} << 33}) {
    EXPECT_EQ(lk::x::pp_nancheck(n, full.data()), 0) << n;
    EXPECT_EQ(lk::x::pf_nancheck(n, full.data()), 0) << n;
    for (int layout : lk::kLayouts) {
      EXPECT_EQ(lk::x::tp_nancheck(layout, 'u', 'n', n, full.data()), 0) << n;
      EXPECT_EQ(lk::x::tf_nancheck(layout, 'n', 'l', 'n', n, full.data()), 0) << n;
    }
  }
  // Row-major rows of ldab elements: 2^62 + 1 of them describe no array.
  EXPECT_EQ(lk::x::gb_nancheck(lk::kRow, 8, 8, 0, big, full.data(), 8), 0);
  // Negative widths and sizes (refused calls) describe no band, and m at
  // the range's end is counted without wrapping.
  for (int layout : lk::kLayouts) {
    EXPECT_EQ(lk::x::gb_nancheck(layout, 2, 4, -1, 3, full.data(), 4), 0);
    EXPECT_EQ(lk::x::gb_nancheck(layout, 4, 4, 1, -1, full.data(), 4), 0);
    EXPECT_EQ(lk::x::gb_nancheck(layout, -2, 4, 1, 1, full.data(), 4), 0);
  }
  EXPECT_EQ(lk::x::gb_nancheck(lk::kCol, INT64_MAX, 2, -2, 1, full.data(), INT64_MAX - 1), 0);
  EXPECT_EQ(lk::x::pb_nancheck(lk::kRow, 'u', 8, big, full.data(), 8), 0);
}

TYPED_TEST(NanChecks, PackedAndTridiagonal) {
  using T = TypeParam;
  for (int layout : lk::kLayouts)
    for (int64_t n : {1, 3, 9})
      for (char uplo : {'u', 'L'})
        for (char diag : {'n', 'u'}) {
          const int64_t size = n * (n + 1) / 2 + 3;
          expect_set<T>("tp", size, lk::tp(layout, uplo == 'u', diag == 'u', n),
                        [&](const T* ap) { return lk::x::tp_nancheck(layout, uplo, diag, n, ap); });
        }
  for (int64_t n : {0, 2, 9}) {
    offsets s;
    for (int64_t k = 0; k < n * (n + 1) / 2; ++k) s.insert(k);
    expect_set<T>("sp", n * (n + 1) / 2 + 2, s, [&](const T* ap) { return lk::x::sp_nancheck(n, ap); });
    expect_set<T>("pp", n * (n + 1) / 2 + 2, s, [&](const T* ap) { return lk::x::pp_nancheck(n, ap); });
    expect_set<T>("pf", n * (n + 1) / 2 + 2, s, [&](const T* a) { return lk::x::pf_nancheck(n, a); });
  }
  // A negative order reads nothing (n(n+1)/2 would be positive).
  std::vector<T> nan(8, lk::nan_value<T>(false));
  EXPECT_EQ(lk::x::sp_nancheck(-3, nan.data()), 0);
  EXPECT_EQ(lk::x::tp_nancheck(lk::kCol, 'u', 'n', -3, nan.data()), 0);
  EXPECT_EQ(lk::x::tf_nancheck(lk::kCol, 'n', 'u', 'n', -3, nan.data()), 0);
  // Tridiagonal: dl (n - 1), d (n), du (n - 1) in three arrays of one buffer.
  for (int64_t n : {1, 4, 40}) {
    offsets s;
    for (int64_t k = 0; k < n - 1; ++k) s.insert(k), s.insert(2 * n + 2 + k);
    for (int64_t k = 0; k < n; ++k) s.insert(n + 1 + k);
    expect_set<T>("gt", 3 * n + 3, s, [&](const T* b) { return lk::x::gt_nancheck(n, b, b + n + 1, b + 2 * n + 2); });
    offsets e;
    for (int64_t k = 0; k < n; ++k) e.insert(k);
    for (int64_t k = 0; k < n - 1; ++k) e.insert(n + 1 + k);
    expect_set<T>("st", 2 * n + 2, e, [&](const T* b) { return lk::x::st_nancheck(n, b, b + n + 1); });
  }
}

// Orders, widths, increments and leading dimensions at the ends of the
// API range: an empty or negative shape reads nothing, and so does one
// whose elements lie further apart than an API integer reaches (no array
// holds it); the element a one-element shape names is still read. None
// of them forms a size that wraps (the sanitizer build holds them to it).
TYPED_TEST(NanChecks, ArgumentsAtTheEndsOfTheRange) {
  using T = TypeParam;
  std::vector<T> nan(8, lk::nan_value<T>(false));
  const T* a = nan.data();
  const int64_t lo = INT64_MIN, hi = INT64_MAX;
  struct Case { const char* what; std::function<int64_t()> check; int64_t want; };
  const std::vector<Case> cases = {
      {"vector of one at stride INT64_MIN", [&] { return lk::x::_nancheck(1, a, lo); }, 1},
      {"vector of two at stride INT64_MIN", [&] { return lk::x::_nancheck(2, a, lo); }, 0},
      {"vector of three at stride 2^62", [&] { return lk::x::_nancheck(3, a, int64_t{1} << 62); }, 0},
      {"general, lda INT64_MAX", [&] { return lk::x::ge_nancheck(lk::kCol, 1, 2, a, hi); }, 0},
      {"triangular, lda INT64_MAX", [&] { return lk::x::tr_nancheck(lk::kRow, 'u', 'n', 2, a, hi); }, 0},
      {"Hessenberg order INT64_MIN", [&] { return lk::x::hs_nancheck(lk::kCol, lo, a, 1); }, 0},
      {"Hessenberg, lda INT64_MAX", [&] { return lk::x::hs_nancheck(lk::kCol, 2, a, hi); }, 0},
      {"Hessenberg of order one, lda INT64_MAX", [&] { return lk::x::hs_nancheck(lk::kRow, 1, a, hi); }, 1},
      {"unit triangular band order INT64_MIN", [&] { return lk::x::tb_nancheck(lk::kCol, 'u', 'u', lo, 1, a, 2); }, 0},
      {"unit triangular band width INT64_MIN", [&] { return lk::x::tb_nancheck(lk::kRow, 'l', 'u', 3, lo, a, 3); }, 0},
      {"unit packed order INT64_MAX", [&] { return lk::x::tp_nancheck(lk::kCol, 'u', 'u', hi, a); }, 0},
      {"unit packed lower order INT64_MAX", [&] { return lk::x::tp_nancheck(lk::kRow, 'u', 'u', hi, a); }, 0},
      {"unit RFP order INT64_MAX", [&] { return lk::x::tf_nancheck(lk::kCol, 'n', 'l', 'u', hi, a); }, 0},
      {"unit RFP order INT64_MAX - 1", [&] { return lk::x::tf_nancheck(lk::kRow, 't', 'u', 'u', hi - 1, a); }, 0},
      {"tridiagonal order INT64_MIN", [&] { return lk::x::gt_nancheck(lo, a, a, a); }, 0},
      {"symmetric tridiagonal order INT64_MIN", [&] { return lk::x::st_nancheck(lo, a, a); }, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.check(), c.want) << c.what;
}

// Infinities of opposite signs make a NaN sum without a NaN element.
TYPED_TEST(NanChecks, OppositeInfinitiesAreNotNan) {
  using T = TypeParam;
  std::vector<T> a(40 * 40, lk::value<T>(1));
  for (int64_t i = 0; i < 40; i += 2) a[i + 7 * 40] = lk::value<T>(INFINITY), a[i + 1 + 7 * 40] = lk::value<T>(-INFINITY);
  EXPECT_EQ(lk::x::_nancheck(40, a.data() + 7 * 40, 1), 0);
  EXPECT_EQ(lk::x::ge_nancheck(lk::kCol, 40, 40, a.data(), 40), 0);
  EXPECT_EQ(lk::x::tr_nancheck(lk::kCol, 'u', 'n', 30, a.data(), 40), 0);
  EXPECT_EQ(lk::x::gb_nancheck(lk::kRow, 40, 40, 3, 36, a.data(), 40), 0);
  a[39 + 39 * 40] = lk::nan_value<T>(true);
  EXPECT_EQ(lk::x::ge_nancheck(lk::kCol, 40, 40, a.data(), 40), 1);
  EXPECT_EQ(lk::x::_nancheck(40, a.data() + 39 * 40, 1), 1);
}

TEST(NanChecks, ComplexPositiveDefiniteTridiagonalHasRealDiagonal) {
  std::vector<double> d = {1, 2, NAN};
  std::vector<RVN_Complex16> e = {{1, 1}, {2, 2}};
  EXPECT_EQ(LAPACKE_zpt_nancheck(3, d.data(), e.data()), 1);
  EXPECT_EQ(LAPACKE_zpt_nancheck(2, d.data(), e.data()), 0);
  e[0].imag = NAN;
  EXPECT_EQ(LAPACKE_zpt_nancheck(2, d.data(), e.data()), 1);
  std::vector<float> sd = {1, 2};
  std::vector<RVN_Complex8> se = {{1, NAN}};
  EXPECT_EQ(LAPACKE_cpt_nancheck(2, sd.data(), se.data()), 1);
  EXPECT_EQ(LAPACKE_cpt_nancheck(1, sd.data(), se.data()), 0);
}

TEST(NanChecks, HermitianKinds) {
  for (int layout : lk::kLayouts)
    for (char uplo : {'u', 'l'}) {
      const int64_t n = 21, ld = 23;
      expect_set<RVN_Complex16>("he", n * ld, lk::tr(layout, uplo == 'u', false, n, ld),
                                [&](const RVN_Complex16* a) { return LAPACKE_zhe_nancheck(layout, uplo, n, a, ld); });
      const int64_t kd = 2, bld = layout == lk::kCol ? kd + 1 : n;
      expect_set<RVN_Complex8>("hb", bld * (layout == lk::kCol ? n : kd + 1),
                               lk::gb(layout, n, n, uplo == 'u' ? 0 : kd, uplo == 'u' ? kd : 0, bld),
                               [&](const RVN_Complex8* ab) { return LAPACKE_chb_nancheck(layout, uplo, n, kd, ab, bld); });
      expect_set<double>("sb", bld * (layout == lk::kCol ? n : kd + 1),
                         lk::gb(layout, n, n, uplo == 'u' ? 0 : kd, uplo == 'u' ? kd : 0, bld),
                         [&](const double* ab) { return LAPACKE_dsb_nancheck(layout, uplo, n, kd, ab, bld); });
    }
  std::vector<RVN_Complex8> ap(10, {NAN, 0});
  EXPECT_EQ(LAPACKE_chp_nancheck(4, ap.data()), 1);
  EXPECT_EQ(LAPACKE_chp_nancheck(0, ap.data()), 0);
}

// RFP: the positions of the triangle's elements in the rectangle come from
// the reference LAPACK's full-to-RFP conversion of a coded matrix.
using trttf_fn = void (*)(const char*, const char*, const int64_t*, const double*, const int64_t*, double*, int64_t*,
                          size_t, size_t);
trttf_fn reference_trttf() {
  static void* lib = dlopen("liblapack64.so.3", RTLD_NOW | RTLD_LOCAL);
  return lib ? reinterpret_cast<trttf_fn>(dlsym(lib, "dtrttf_")) : nullptr;
}

TEST(NanChecks, RectangularFullPacked) {
  const trttf_fn trttf = reference_trttf();
  if (!trttf) GTEST_SKIP() << "reference LAPACK not installed";
  for (int64_t n : {1, 2, 5, 6, 9, 10})
    for (char transr : {'n', 't'})
      for (char uplo : {'l', 'u'}) {
        // Element (i, j) carries the code 1 + i + j n; the diagonal is i == j.
        std::vector<double> full(n * n), rfp(n * (n + 1) / 2);
        for (int64_t j = 0; j < n; ++j)
          for (int64_t i = 0; i < n; ++i) full[i + j * n] = 1 + i + j * n;
        int64_t info = 0;
        trttf(&transr, &uplo, &n, full.data(), &n, rfp.data(), &info, 1, 1);
        ASSERT_EQ(info, 0);
        offsets all, off_diagonal;
        for (int64_t k = 0; k < n * (n + 1) / 2; ++k) {
          const int64_t code = static_cast<int64_t>(rfp[k]) - 1;
          all.insert(k);
          if (code % n != code / n) off_diagonal.insert(k);
        }
        const int64_t size = n * (n + 1) / 2 + 2;
        // Column-major with transr and row-major with the other letter hold the same memory.
        const char other = transr == 'n' ? 't' : 'n';
        for (char diag : {'n', 'u'}) {
          const offsets& s = diag == 'u' ? off_diagonal : all;
          expect_set<double>("tf", size, s, [&](const double* a) {
            return LAPACKE_dtf_nancheck(lk::kCol, transr, uplo, diag, n, a);
          });
          expect_set<double>("tf row", size, s, [&](const double* a) {
            return LAPACKE_dtf_nancheck(lk::kRow, other, uplo, diag, n, a);
          });
          expect_set<RVN_Complex16>("ztf", size, s, [&](const RVN_Complex16* a) {
            return LAPACKE_ztf_nancheck(lk::kCol, transr == 'n' ? 'n' : 'c', uplo, diag, n, a);
          });
        }
      }
}

}  // namespace
