// Refused calls cost no more than their tests: every argument test comes
// before the first allocation, copy, conjugation or operand access, so a
// bad call with enormous sizes returns at once, reads no operand and
// reports its own position rather than an allocation failure. The next
// allocation is armed to fail in every case: a routine that allocated
// before testing would report 1000.
#include <cstdint>
#include <functional>

#include "rvn_standin.h"
#include "support.hpp"

namespace {

using ct::clear_reports;
using ct::expect_report;
using ct::live_blocks;

constexpr auto R = CblasRowMajor;
constexpr rvn_int kHuge = rvn_int{1} << 40;
const RVN_Complex16 kZ{1, 0};
const RVN_Complex8 kC{1, 0};

template <class T>
T bad(int v) {
  return static_cast<T>(v);
}

struct Case {
  const char* what;
  std::function<void()> call;
  const char* name;
  rvn_int pos;
};

TEST(BadInput, TestsComeBeforeAnyAllocationOrOperandAccess) {
  // Null operands everywhere: nothing may be read before the report.
  const RVN_Complex16* nz = nullptr;
  RVN_Complex16* wz = nullptr;
  const Case cases[] = {
      {"ztrmv conj-trans, huge n, lda 1, incx 0",
       [&] { cblas_ztrmv(R, CblasUpper, CblasConjTrans, CblasNonUnit, kHuge, nz, 1, wz, 0); }, "cblas_ztrmv", 7},
      {"ctrsv conj-trans, bad diag", [&] {
         cblas_ctrsv(R, CblasLower, CblasConjTrans, bad<CBLAS_DIAG>(130), 4, nullptr, 4, nullptr, 1);
       }, "cblas_ctrsv", 4},
      {"ztbsv conj-trans, lda = k", [&] {
         cblas_ztbsv(R, CblasUpper, CblasConjTrans, CblasUnit, kHuge, 3, nz, 3, wz, 1);
       }, "cblas_ztbsv", 8},
      {"ztpmv conj-trans, incx 0", [&] { cblas_ztpmv(R, CblasUpper, CblasConjTrans, CblasUnit, kHuge, nz, wz, 0); },
       "cblas_ztpmv", 8},
      {"zhemv huge n, bad lda", [&] { cblas_zhemv(R, CblasUpper, kHuge, &kZ, nz, 1, nz, 0, &kZ, wz, 0); },
       "cblas_zhemv", 6},
      {"zhemv huge n, bad increments", [&] { cblas_zhemv(R, CblasUpper, kHuge, &kZ, nz, kHuge, nz, 0, &kZ, wz, 0); },
       "cblas_zhemv", 8},
      {"zhemv bad uplo, null x and y", [&] { cblas_zhemv(R, bad<CBLAS_UPLO>(120), kHuge, &kZ, nz, 1, nz, 1, &kZ, wz, 1); },
       "cblas_zhemv", 2},
      {"chbmv lda = k", [&] { cblas_chbmv(R, CblasLower, kHuge, 2, &kC, nullptr, 2, nullptr, 1, &kC, nullptr, 1); },
       "cblas_chbmv", 7},
      {"zhpmv incy 0", [&] { cblas_zhpmv(R, CblasLower, kHuge, &kZ, nz, nz, 1, &kZ, wz, 0); }, "cblas_zhpmv", 10},
      {"zher bad uplo, n 2^61", [&] { cblas_zher(R, bad<CBLAS_UPLO>(123), rvn_int{1} << 61, 1.0, nz, 1, wz, 1); },
       "cblas_zher", 2},
      {"zher huge n, lda 1", [&] { cblas_zher(R, CblasUpper, kHuge, 1.0, nz, 1, wz, 1); }, "cblas_zher", 8},
      {"chpr incx 0", [&] { cblas_chpr(R, CblasUpper, kHuge, 1.0f, nullptr, 0, nullptr); }, "cblas_chpr", 6},
      {"zher2 lda 1", [&] { cblas_zher2(R, CblasUpper, kHuge, &kZ, nz, 1, nz, 1, wz, 1); }, "cblas_zher2", 10},
      {"zhpr2 incy 0", [&] { cblas_zhpr2(R, CblasLower, kHuge, &kZ, nz, 1, nz, 0, wz); }, "cblas_zhpr2", 8},
      {"zgerc m < 0", [&] { cblas_zgerc(R, -1, kHuge, &kZ, nz, 1, nz, 1, wz, kHuge); }, "cblas_zgerc", 2},
      {"zgerc bad lda", [&] { cblas_zgerc(R, 2, kHuge, &kZ, nz, 1, nz, 1, wz, 1); }, "cblas_zgerc", 10},
      {"zgemv conj-trans, bad lda", [&] { cblas_zgemv(R, CblasConjTrans, kHuge, 2, &kZ, nz, 1, nz, 1, &kZ, wz, 1); },
       "cblas_zgemv", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t before = live_blocks();
    clear_reports();
    rvn_standin_fail_allocation(1);
    c.call();
    rvn_standin_fail_allocation(0);
    expect_report(c.name, c.pos);
    EXPECT_EQ(live_blocks(), before);
  }
  clear_reports();
}

// An increment of INT64_MIN is a valid increment for one element: its
// magnitude is taken without signed overflow.
TEST(BadInput, SmallestIncrementWithOneElement) {
  RVN_Complex16 x{1, 2}, y{3, 4};
  const RVN_Complex16 a{2, 0};
  clear_reports();
  cblas_zhemv(R, CblasUpper, 1, &kZ, &a, 1, &x, INT64_MIN, &kZ, &y, INT64_MIN);
  ct::expect_no_report();
  // y := a x + y for the 1 by 1 Hermitian a = 2.
  EXPECT_EQ(y.real, 5.0);
  EXPECT_EQ(y.imag, 8.0);
  cblas_ztrmv(R, CblasUpper, CblasConjTrans, CblasNonUnit, 1, &a, 1, &x, INT64_MIN);
  ct::expect_no_report();
  EXPECT_EQ(x.real, 2.0);
  EXPECT_EQ(x.imag, 4.0);
}

// Integer products have no conjugate transpose: the C routine reports it
// at its own position, before the Fortran routine sees anything.
TEST(BadInput, IntegerProductRefusesConjugateTranspose) {
  const int16_t a[1] = {1}, b[1] = {1};
  int32_t c[1] = {0};
  const int32_t co[1] = {0};
  for (const CBLAS_LAYOUT layout : {CblasRowMajor, CblasColMajor}) {
    clear_reports();
    cblas_gemm_s16s16s32(layout, CblasConjTrans, CblasNoTrans, RVN_CBLAS_FIX_OFFSET, 1, 1, 1, 1.0f, a, 1, 0, b, 1, 0, 0.0f,
                         c, 1, co);
    expect_report("cblas_gemm_s16s16s32", 2);
    clear_reports();
    cblas_gemm_s16s16s32(layout, CblasNoTrans, CblasConjTrans, RVN_CBLAS_FIX_OFFSET, 1, 1, 1, 1.0f, a, 1, 0, b, 1, 0, 0.0f,
                         c, 1, co);
    expect_report("cblas_gemm_s16s16s32", 3);
  }
  clear_reports();
}

// Group sizes whose total overflows are refused at the group-size
// position; the core never sees them.
TEST(BadInput, BatchGroupSizesThatOverflowTheirTotal) {
  const CBLAS_TRANSPOSE t[2] = {CblasNoTrans, CblasNoTrans};
  const rvn_int one[2] = {1, 1}, sizes[2] = {INT64_MAX, INT64_MAX};
  const double alpha[2] = {1, 1}, beta[2] = {0, 0};
  const double* ab[1] = {nullptr};
  double* cb[1] = {nullptr};
  clear_reports();
  cblas_dgemm_batch(CblasColMajor, t, t, one, one, one, alpha, ab, one, ab, one, beta, cb, one, 2, sizes);
  expect_report("cblas_dgemm_batch", 16);
  const CBLAS_SIDE s[2] = {CblasLeft, CblasLeft};
  const CBLAS_UPLO u[2] = {CblasUpper, CblasUpper};
  const CBLAS_DIAG d[2] = {CblasUnit, CblasUnit};
  clear_reports();
  cblas_dtrsm_batch(CblasColMajor, s, u, t, d, one, one, alpha, ab, one, cb, one, 2, sizes);
  expect_report("cblas_dtrsm_batch", 14);
  clear_reports();
}

// A compact buffer size that does not fit an API integer, or that a
// negative dimension or count would make, is refused with -1 instead of
// wrapping into a small count or answering a negative or empty size.
TEST(BadInput, CompactSizeThatDoesNotFit) {
  EXPECT_EQ(rvn_dget_size_compact((rvn_int{1} << 61) + 1, 1, RVN_COMPACT_128, 2), -1);
  EXPECT_EQ(rvn_zget_size_compact(INT64_MAX, INT64_MAX, RVN_COMPACT_512, 1), -1);
  EXPECT_EQ(rvn_sget_size_compact(1 << 20, 1 << 20, RVN_COMPACT_128, 4), (rvn_int{4} << 40) * 4);
  struct Case { rvn_int ld, sd, nm; };
  for (Case c : {Case{-1, 4, 5}, Case{3, -1, 5}, Case{3, 4, -3}, Case{INT64_MIN, 1, 1}, Case{-2, -2, 2}})
    for (RVN_COMPACT_FORMAT f : {RVN_COMPACT_128, RVN_COMPACT_512}) {
      EXPECT_EQ(rvn_dget_size_compact(c.ld, c.sd, f, c.nm), -1) << c.ld << " " << c.sd << " " << c.nm;
      EXPECT_EQ(rvn_cget_size_compact(c.ld, c.sd, f, c.nm), -1) << c.ld << " " << c.sd << " " << c.nm;
    }
  // Empty buffers stay empty.
  EXPECT_EQ(rvn_cget_size_compact(1, 1, RVN_COMPACT_128, 0), 0);
  EXPECT_EQ(rvn_dget_size_compact(0, 4, RVN_COMPACT_128, 5), 0);
}

}  // namespace
