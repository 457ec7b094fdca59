// CBLAS argument errors: the first bad argument in each family's order of
// tests is reported once, under the C name and the position counting the
// layout as 1, and nothing is computed; calls that pass their tests reach
// the Fortran-convention routine without any report.
#include <cstring>
#include <functional>

#include "support.hpp"

namespace {

using namespace ct;

// Zero-filled operands large enough for every call below; the outputs are
// checked to be untouched after a rejected call.
struct Buffers {
  // The vector holds 16384 elements. The offsets used below stay small, at D() + 8 in the batches
  // and D() + 64 in the packed product, so the accepted calls with their small matrices stay
  // inside it.
  std::vector<double> d = std::vector<double>(1 << 14, 0.0);
  std::vector<float> f = std::vector<float>(1 << 14, 0.0f);
  std::vector<RVN_Complex16> z = std::vector<RVN_Complex16>(1 << 14, RVN_Complex16{0, 0});
  std::vector<RVN_Complex8> c = std::vector<RVN_Complex8>(1 << 14, RVN_Complex8{0, 0});
  // Serves the integer products as both the result matrix and the offset array.
  std::vector<int32_t> i32 = std::vector<int32_t>(1 << 10, 0);
  // Also stands in as operand storage for the s8u8s32 product. Both calls that use it are expected
  // to be refused, so its element type does not matter there.
  std::vector<int16_t> i16 = std::vector<int16_t>(1 << 10, 0);
};
// One shared set of operands, built on first use and returned by reference so that run can replace
// it as a whole. Replacing it gives the vectors new storage, so a pointer taken from D(), F(),
// Zv() or Cv() before a reset must not be used after it.
Buffers& buf() {
  static Buffers b;
  return b;
}
// Looks the address up on each call instead of caching it, because run swaps the vectors between
// cases.
double* D() { return buf().d.data(); }
float* F() { return buf().f.data(); }
// The complex routines take untyped pointers, so this one accessor serves as input, output or
// packed-triangle operand.
void* Zv() { return buf().z.data(); }
void* Cv() { return buf().c.data(); }
// Complex scalars are passed by address, unlike the real ones, so they need named objects. Real
// scalars of complex routines, such as alpha in zher or beta in zher2k, are still written as plain
// numbers.
const RVN_Complex16 kZOne{1, 0};
const RVN_Complex8 kCOne{1, 0};

// In the tables below these short names stand in argument positions: in a call starting (R, N, 3,
// 2, the N is the transpose value CblasNoTrans and not a dimension.
constexpr auto R = CblasRowMajor;
constexpr auto Cm = CblasColMajor;
constexpr auto N = CblasNoTrans;
constexpr auto T = CblasTrans;
constexpr auto H = CblasConjTrans;
constexpr auto U = CblasUpper;
constexpr auto Lo = CblasLower;
constexpr auto NU = CblasNonUnit;
constexpr auto Le = CblasLeft;
constexpr auto Ri = CblasRight;
// Turns an arbitrary integer into an enumeration argument, so a call with a value outside the
// enumerators still compiles. Most values used sit right beside the standard CBLAS ranges: the
// transposes are 111 to 113, so 110 and 114 are the nearest wrong ones.
template <class E>
E bad(int v) {
  return static_cast<E>(v);
}

// One row of a test table. The call is stored as a function and not made while the table is built,
// so its D() and similar expressions are evaluated only after run has installed fresh buffers.
struct Case {
  const char* what;
  std::function<void()> call;
  const char* name;  // routine reported; null: no report expected
  // Not looked at when name is null; the accepted rows write 0 here. The allocation routines have
  // no layout argument, so for them position 1 is the matrix identifier.
  rvn_int pos;
};

// Runs a table in order, each row from an empty report list and zeroed operands, so a row cannot
// be affected by what an earlier accepted call wrote or reported.
void run(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    clear_reports();
    // Must come before the call: the lambdas, and the batch structures built inside them, fetch
    // their pointers from these new vectors.
    buf() = Buffers{};
    c.call();
    SCOPED_TRACE(c.what);
    // A null name marks a row whose arguments are valid, often the nearest valid neighbour of a
    // refused row, which pins the limit from both sides.
    if (c.name) {
      expect_report(c.name, c.pos);
      // A rejected call leaves every operand as it was.
      const Buffers zero;
      // Compares bytes and not values, so even a negative zero written over a positive one counts
      // as a change.
      EXPECT_TRUE(std::memcmp(buf().d.data(), zero.d.data(), zero.d.size() * sizeof(double)) == 0 &&
                  std::memcmp(buf().f.data(), zero.f.data(), zero.f.size() * sizeof(float)) == 0)
          << "operands written";
    } else {
      // For accepted calls only silence is checked; the numerical result is not looked at here.
      expect_no_report();
    }
  }
  // The last row's report would otherwise still be recorded when the next test starts.
  clear_reports();
}

// Many rows hold several bad arguments at once, and the expected position fixes which test comes
// first. In dger column-major with m = 3, incx is 0 and lda is 2: position 10 (lda) must win over
// position 6 (incx). The same holds for dsyr and dsyr2. In dtrmv a negative n wins over a zero lda
// and a zero incx. Changing the order of tests in a routine breaks these rows even if each test
// stays correct.
TEST(Errors, Level2) {
  // The limit on lda follows the stored shape: a 3 by 2 dgemv matrix needs 3 column-major but only
  // 2 row-major. A band matrix needs kl + ku + 1 in both layouts, so with kl = 1 and ku = 2 an lda
  // of 3 is refused and 4 passes. With both at INT64_MAX the sum does not fit in 64 bits, and the
  // routine must still refuse lda rather than compare against a wrapped, negative bound. The same
  // applies to dsbmv with k = INT64_MAX, where k + 1 would wrap.
  run({
      {"dgemv bad layout", [] { cblas_dgemv(bad<CBLAS_LAYOUT>(0), N, 3, 2, 1, D(), 3, D(), 1, 1, D(), 1); },
       "cblas_dgemv", 1},
      {"dgemv layout 0 before a bad trans", [] { cblas_dgemv(bad<CBLAS_LAYOUT>(0), bad<CBLAS_TRANSPOSE>(9), -1, 2, 1, D(), 0, D(), 0, 1, D(), 0); },
       "cblas_dgemv", 1},
      {"dgemv row-major lda = n", [] { cblas_dgemv(R, N, 3, 2, 1, D(), 2, D(), 1, 1, D(), 1); }, nullptr, 0},
      {"dgemv column-major lda < m", [] { cblas_dgemv(Cm, N, 3, 2, 1, D(), 2, D(), 1, 1, D(), 1); }, "cblas_dgemv", 7},
      {"dgemv bad trans", [] { cblas_dgemv(Cm, bad<CBLAS_TRANSPOSE>(114), 3, 2, 1, D(), 3, D(), 1, 1, D(), 1); },
       "cblas_dgemv", 2},
      {"sgemv m 0 incx 0: tests before the quick return",
       [] { cblas_sgemv(Cm, N, 0, 2, 1, F(), 1, F(), 0, 1, F(), 1); }, "cblas_sgemv", 9},
      {"dgemv incy 0", [] { cblas_dgemv(R, T, 3, 2, 1, D(), 2, D(), 1, 1, D(), 0); }, "cblas_dgemv", 12},
      {"dgbmv lda < kl + ku + 1 column-major",
       [] { cblas_dgbmv(Cm, N, 4, 4, 1, 2, 1, D(), 3, D(), 1, 1, D(), 1); }, "cblas_dgbmv", 9},
      {"dgbmv lda < kl + ku + 1 row-major", [] { cblas_dgbmv(R, N, 4, 4, 1, 2, 1, D(), 3, D(), 1, 1, D(), 1); },
       "cblas_dgbmv", 9},
      {"dgbmv lda = kl + ku + 1", [] { cblas_dgbmv(R, N, 4, 4, 1, 2, 1, D(), 4, D(), 1, 1, D(), 1); }, nullptr, 0},
      {"dgbmv huge kl + ku", [] { cblas_dgbmv(Cm, N, 4, 4, INT64_MAX, INT64_MAX, 1, D(), 4, D(), 1, 1, D(), 1); },
       "cblas_dgbmv", 9},
      {"dgbmv ku < 0", [] { cblas_dgbmv(Cm, N, 4, 4, 1, -2, 1, D(), 4, D(), 1, 1, D(), 1); }, "cblas_dgbmv", 6},
      {"dger lda before incx", [] { cblas_dger(Cm, 3, 2, 1, D(), 0, D(), 1, D(), 2); }, "cblas_dger", 10},
      {"dger row-major lda = n", [] { cblas_dger(R, 3, 2, 1, D(), 1, D(), 1, D(), 2); }, nullptr, 0},
      {"dger incy 0", [] { cblas_dger(R, 3, 2, 1, D(), 1, D(), 0, D(), 2); }, "cblas_dger", 8},
      {"dsyr lda before incx", [] { cblas_dsyr(Cm, U, 3, 1, D(), 0, D(), 2); }, "cblas_dsyr", 8},
      {"dsyr2 lda before incx and incy", [] { cblas_dsyr2(R, U, 3, 1, D(), 0, D(), 0, D(), 2); }, "cblas_dsyr2", 10},
      {"dsymv bad uplo", [] { cblas_dsymv(R, bad<CBLAS_UPLO>(123), -1, 1, D(), 0, D(), 1, 1, D(), 1); },
       "cblas_dsymv", 2},
      {"dsymv n = 0 passes", [] { cblas_dsymv(Cm, U, 0, 1, D(), 1, D(), 1, 1, D(), 1); }, nullptr, 0},
      {"dsymv lda 0 with n 0", [] { cblas_dsymv(Cm, U, 0, 1, D(), 0, D(), 1, 1, D(), 1); }, "cblas_dsymv", 6},
      {"dsymv incy 0", [] { cblas_dsymv(Cm, Lo, 2, 1, D(), 2, D(), 1, 1, D(), 0); }, "cblas_dsymv", 11},
      {"dsbmv k < 0", [] { cblas_dsbmv(Cm, U, 3, -1, 1, D(), 2, D(), 1, 1, D(), 1); }, "cblas_dsbmv", 4},
      {"dsbmv lda = k", [] { cblas_dsbmv(R, U, 3, 2, 1, D(), 2, D(), 1, 1, D(), 1); }, "cblas_dsbmv", 7},
      {"dsbmv huge k", [] { cblas_dsbmv(R, U, 3, INT64_MAX, 1, D(), 2, D(), 1, 1, D(), 1); }, "cblas_dsbmv", 7},
      {"dspmv incx 0", [] { cblas_dspmv(R, U, 3, 1, D(), D(), 0, 1, D(), 1); }, "cblas_dspmv", 7},
      {"dspr incx 0", [] { cblas_dspr(Cm, Lo, 3, 1, D(), 0, D()); }, "cblas_dspr", 6},
      {"dspr2 incy 0", [] { cblas_dspr2(Cm, Lo, 3, 1, D(), 1, D(), 0, D()); }, "cblas_dspr2", 8},
      {"dtrmv bad uplo", [] { cblas_dtrmv(Cm, bad<CBLAS_UPLO>(123), bad<CBLAS_TRANSPOSE>(0), NU, 3, D(), 3, D(), 1); },
       "cblas_dtrmv", 2},
      {"dtrmv bad trans", [] { cblas_dtrmv(Cm, U, bad<CBLAS_TRANSPOSE>(114), NU, 3, D(), 3, D(), 1); },
       "cblas_dtrmv", 3},
      {"dtrmv bad diag", [] { cblas_dtrmv(R, U, N, bad<CBLAS_DIAG>(130), 3, D(), 3, D(), 1); }, "cblas_dtrmv", 4},
      {"dtrmv n < 0 row-major", [] { cblas_dtrmv(R, U, N, NU, -1, D(), 0, D(), 0); }, "cblas_dtrmv", 5},
      {"dtrsv lda < n", [] { cblas_dtrsv(Cm, U, T, NU, 3, D(), 2, D(), 1); }, "cblas_dtrsv", 7},
      {"dtbmv k < 0", [] { cblas_dtbmv(Cm, U, N, NU, 3, -1, D(), 2, D(), 1); }, "cblas_dtbmv", 6},
      {"dtbsv lda = k", [] { cblas_dtbsv(R, Lo, N, NU, 3, 1, D(), 1, D(), 1); }, "cblas_dtbsv", 8},
      {"dtpsv incx 0", [] { cblas_dtpsv(R, Lo, N, NU, 3, D(), D(), 0); }, "cblas_dtpsv", 8},
      // The deferred transpose test still comes before the quick return.
      {"zgemv row-major bad trans with m = 0",
       [] { cblas_zgemv(R, bad<CBLAS_TRANSPOSE>(114), 0, 2, &kZOne, Zv(), 2, Zv(), 1, &kZOne, Zv(), 1); }, "cblas_zgemv", 2},
      {"zgemv row-major bad trans with alpha 0 and beta 1",
       [] {
         // With alpha 0 and beta 1 the operation is y := y, a second ground for returning early
         // besides an empty dimension. The scalar is passed by address and only has to live until
         // the call returns.
         const RVN_Complex16 zero{0, 0};
         // Dimensions, lda and increments are all valid here, so the transpose value is the only
         // thing left to report.
         cblas_zgemv(R, bad<CBLAS_TRANSPOSE>(114), 2, 2, &zero, Zv(), 2, Zv(), 1, &kZOne, Zv(), 1);
       },
       "cblas_zgemv", 2},
      {"zgemv row-major bad trans", [] { cblas_zgemv(R, bad<CBLAS_TRANSPOSE>(114), 2, 2, &kZOne, Zv(), 2, Zv(), 1, &kZOne, Zv(), 1); },
       "cblas_zgemv", 2},
      {"zgemv column-major bad trans first", [] { cblas_zgemv(Cm, bad<CBLAS_TRANSPOSE>(114), -1, 2, &kZOne, Zv(), 2, Zv(), 1, &kZOne, Zv(), 1); },
       "cblas_zgemv", 2},
      {"zgemv row-major m < 0 before trans", [] { cblas_zgemv(R, bad<CBLAS_TRANSPOSE>(114), -1, 2, &kZOne, Zv(), 2, Zv(), 1, &kZOne, Zv(), 1); },
       "cblas_zgemv", 3},
      {"cgbmv row-major lda", [] { cblas_cgbmv(R, H, 3, 3, 1, 1, &kCOne, Cv(), 2, Cv(), 1, &kCOne, Cv(), 1); },
       "cblas_cgbmv", 9},
      {"zhemv row-major incy 0", [] { cblas_zhemv(R, U, 3, &kZOne, Zv(), 3, Zv(), 1, &kZOne, Zv(), 0); },
       "cblas_zhemv", 11},
      {"zhemv row-major bad uplo", [] { cblas_zhemv(R, bad<CBLAS_UPLO>(0), 3, &kZOne, Zv(), 3, Zv(), 1, &kZOne, Zv(), 1); },
       "cblas_zhemv", 2},
      {"chbmv row-major lda = k", [] { cblas_chbmv(R, Lo, 3, 1, &kCOne, Cv(), 1, Cv(), 1, &kCOne, Cv(), 1); },
       "cblas_chbmv", 7},
      {"zhpmv column-major incx 0", [] { cblas_zhpmv(Cm, Lo, 3, &kZOne, Zv(), Zv(), 0, &kZOne, Zv(), 1); },
       "cblas_zhpmv", 7},
      {"zgerc row-major m < 0", [] { cblas_zgerc(R, -1, 5, &kZOne, Zv(), 1, Zv(), 1, Zv(), 5); }, "cblas_zgerc", 2},
      {"cgeru row-major lda < n", [] { cblas_cgeru(R, 5, 3, &kCOne, Cv(), 1, Cv(), 1, Cv(), 2); }, "cblas_cgeru", 10},
      {"zher row-major bad uplo", [] { cblas_zher(R, bad<CBLAS_UPLO>(7), 3, 1.0, Zv(), 1, Zv(), 3); }, "cblas_zher", 2},
      {"zher row-major lda before incx", [] { cblas_zher(R, U, 3, 1.0, Zv(), 0, Zv(), 2); }, "cblas_zher", 8},
      {"chpr2 row-major incy 0", [] { cblas_chpr2(R, U, 3, &kCOne, Cv(), -2, Cv(), 0, Cv()); }, "cblas_chpr2", 8},
      {"zher2 column-major lda", [] { cblas_zher2(Cm, U, 3, &kZOne, Zv(), 1, Zv(), 1, Zv(), 2); }, "cblas_zher2", 10},
      {"ctrmv row-major lda", [] { cblas_ctrmv(R, U, H, NU, 3, Cv(), 2, Cv(), 1); }, "cblas_ctrmv", 7},
      {"ztbsv row-major conjugate bad diag", [] { cblas_ztbsv(R, U, H, bad<CBLAS_DIAG>(1), 3, 1, Zv(), 2, Zv(), 1); },
       "cblas_ztbsv", 4},
      {"ztpmv row-major conjugate n < 0", [] { cblas_ztpmv(R, Lo, H, NU, -4, Zv(), Zv(), 1); }, "cblas_ztpmv", 5},
  });
}

// In dgemm the layout is tested between the dimensions and the leading dimensions, since only the
// latter depend on it. With layout 103, a bad transa reports 2 and n = -1 reports 5, while valid
// dimensions with lda 0 report 1. The dtrmm row shows a bad diag likewise winning over a bad
// layout.
TEST(Errors, Level3) {
  // Which transposes are allowed depends on the family: csyrk, zsyr2k and the complex gemmt refuse
  // the conjugate transpose, cherk and zher2k refuse the plain one, and the real routines accept
  // the conjugate form. The transpose also sets the lda limit: row-major dsyrk with n = 2 and k =
  // 3 stores A as 2 by 3 untransposed, so lda 2 is refused, but as 3 by 2 when transposed, so lda
  // 2 passes. Empty products still need leading dimensions of at least 1.
  run({
      {"dgemm column-major lda < m", [] { cblas_dgemm(Cm, N, N, 2, 2, 1, 1, D(), 1, D(), 1, 0, D(), 2); },
       "cblas_dgemm", 9},
      {"dgemm row-major lda = k", [] { cblas_dgemm(R, N, N, 2, 2, 1, 1, D(), 1, D(), 2, 0, D(), 2); }, nullptr, 0},
      {"dgemm bad layout after the dimensions", [] { cblas_dgemm(bad<CBLAS_LAYOUT>(103), N, N, 2, -1, 1, 1, D(), 0, D(), 0, 0, D(), 0); },
       "cblas_dgemm", 5},
      {"dgemm bad layout before the leading dimensions",
       [] { cblas_dgemm(bad<CBLAS_LAYOUT>(103), N, N, 2, 2, 2, 1, D(), 0, D(), 0, 0, D(), 0); }, "cblas_dgemm", 1},
      {"dgemm bad transa and layout", [] { cblas_dgemm(bad<CBLAS_LAYOUT>(103), bad<CBLAS_TRANSPOSE>(0), N, 2, 2, 2, 1, D(), 2, D(), 2, 0, D(), 2); },
       "cblas_dgemm", 2},
      {"dgemm all empty", [] { cblas_dgemm(R, T, H, 0, 0, 0, 1, D(), 1, D(), 1, 0, D(), 1); }, nullptr, 0},
      {"dgemm row-major ldc < n", [] { cblas_dgemm(R, N, N, 3, 5, 2, 1, D(), 2, D(), 5, 0, D(), 4); },
       "cblas_dgemm", 14},
      {"dgemm row-major ldb < n", [] { cblas_dgemm(R, N, N, 3, 5, 2, 1, D(), 2, D(), 4, 0, D(), 5); },
       "cblas_dgemm", 11},
      {"zgemm3m bad transb", [] { cblas_zgemm3m(Cm, N, bad<CBLAS_TRANSPOSE>(110), 1, 1, 1, &kZOne, Zv(), 1, Zv(), 1, &kZOne, Zv(), 1); },
       "cblas_zgemm3m", 3},
      {"dtrmm bad diag and layout", [] { cblas_dtrmm(bad<CBLAS_LAYOUT>(0), Le, U, N, bad<CBLAS_DIAG>(0), 2, 2, 1, D(), 2, D(), 2); },
       "cblas_dtrmm", 5},
      {"dtrsm row-major ldb < n", [] { cblas_dtrsm(R, Le, U, N, NU, 2, 3, 1, D(), 2, D(), 2); }, "cblas_dtrsm", 12},
      {"dtrsm row-major lda against m for the left side",
       [] { cblas_dtrsm(R, Le, U, N, NU, 2, 3, 1, D(), 1, D(), 3); }, "cblas_dtrsm", 10},
      {"dtrsm row-major", [] { cblas_dtrsm(R, Le, U, N, NU, 2, 3, 1, D(), 2, D(), 3); }, nullptr, 0},
      {"dtrsm n < 0", [] { cblas_dtrsm(Cm, Ri, U, N, NU, 2, -3, 1, D(), 2, D(), 3); }, "cblas_dtrsm", 7},
      {"cgemmt conjugate transa", [] { cblas_cgemmt(Cm, U, H, N, 2, 2, &kCOne, Cv(), 2, Cv(), 2, &kCOne, Cv(), 2); },
       "cblas_cgemmt", 3},
      {"zgemmt conjugate transb", [] { cblas_zgemmt(Cm, U, N, H, 2, 2, &kZOne, Zv(), 2, Zv(), 2, &kZOne, Zv(), 2); },
       "cblas_zgemmt", 4},
      {"sgemmt conjugate transa", [] { cblas_sgemmt(Cm, U, H, N, 2, 2, 1, F(), 2, F(), 2, 1, F(), 2); }, nullptr, 0},
      {"dgemmt row-major lda", [] { cblas_dgemmt(R, Lo, N, N, 3, 2, 1, D(), 1, D(), 3, 1, D(), 3); },
       "cblas_dgemmt", 9},
      {"dsymm right side lda < n", [] { cblas_dsymm(Cm, Ri, U, 4, 3, 1, D(), 2, D(), 4, 1, D(), 4); }, "cblas_dsymm", 8},
      {"dsymm row-major ldb < n", [] { cblas_dsymm(R, Le, U, 2, 3, 1, D(), 2, D(), 2, 1, D(), 3); }, "cblas_dsymm", 10},
      {"zhemm bad side", [] { cblas_zhemm(Cm, bad<CBLAS_SIDE>(143), U, 1, 1, &kZOne, Zv(), 1, Zv(), 1, &kZOne, Zv(), 1); },
       "cblas_zhemm", 2},
      {"csyrk conjugate trans", [] { cblas_csyrk(Cm, U, H, 2, 2, &kCOne, Cv(), 2, &kCOne, Cv(), 2); }, "cblas_csyrk", 3},
      {"zsyr2k conjugate trans", [] { cblas_zsyr2k(Cm, U, H, 2, 2, &kZOne, Zv(), 2, Zv(), 2, &kZOne, Zv(), 2); },
       "cblas_zsyr2k", 3},
      {"cherk transpose", [] { cblas_cherk(Cm, U, T, 2, 2, 1, Cv(), 2, 1, Cv(), 2); }, "cblas_cherk", 3},
      {"zher2k transpose", [] { cblas_zher2k(R, U, T, 2, 2, &kZOne, Zv(), 2, Zv(), 2, 1, Zv(), 2); }, "cblas_zher2k", 3},
      {"dsyrk conjugate trans", [] { cblas_dsyrk(R, U, H, 2, 3, 1, D(), 2, 1, D(), 2); }, nullptr, 0},
      {"dsyrk row-major lda < k", [] { cblas_dsyrk(R, U, N, 2, 3, 1, D(), 2, 1, D(), 2); }, "cblas_dsyrk", 8},
      {"dsyr2k ldb", [] { cblas_dsyr2k(Cm, U, N, 3, 2, 1, D(), 3, D(), 2, 1, D(), 3); }, "cblas_dsyr2k", 10},
      {"dsyr2k ldc", [] { cblas_dsyr2k(Cm, U, N, 3, 2, 1, D(), 3, D(), 3, 1, D(), 2); }, "cblas_dsyr2k", 13},
  });
}

// A refused allocation must return null as well as report, so those rows check the return value
// inside the call itself. For sgemm_pack the limit comes from the matrix being packed: row-major B
// with k = 4 and n = 3 has rows of 3, so ld 2 is refused at position 9 whatever m is.
TEST(Errors, PackedAndIntegerProducts) {
  // The compute routines take transa as a plain integer because it may also be RVN_CBLAS_PACKED.
  // It has to be tested at full width: (1 << 32) + 111 would become 111, a valid transpose, if it
  // were cut to 32 bits first.
  run({
      {"dgemm_alloc bad identifier",
       [] { EXPECT_EQ(cblas_dgemm_alloc(bad<RVN_CBLAS_IDENTIFIER>(163), 1, 1, 1), nullptr); }, "cblas_dgemm_alloc", 1},
      {"dgemm_alloc n < 0", [] { EXPECT_EQ(cblas_dgemm_alloc(RVN_CBLAS_A_MATRIX, 4, -1, 4), nullptr); },
       "cblas_dgemm_alloc", 3},
      {"sgemm_alloc k < 0", [] { EXPECT_EQ(cblas_sgemm_alloc(RVN_CBLAS_B_MATRIX, 4, 1, -4), nullptr); },
       "cblas_sgemm_alloc", 4},
      {"dgemm_pack bad identifier", [] { cblas_dgemm_pack(Cm, bad<RVN_CBLAS_IDENTIFIER>(0), N, 1, 1, 1, 1, D(), 1, D()); },
       "cblas_dgemm_pack", 2},
      {"dgemm_pack bad layout", [] { cblas_dgemm_pack(bad<CBLAS_LAYOUT>(1), RVN_CBLAS_A_MATRIX, N, 1, 1, 1, 1, D(), 1, D()); },
       "cblas_dgemm_pack", 1},
      {"sgemm_pack row-major B ld < n", [] { cblas_sgemm_pack(R, RVN_CBLAS_B_MATRIX, N, 2, 3, 4, 1, F(), 2, F()); },
       "cblas_sgemm_pack", 9},
      {"dgemm_compute packed A with lda 0",
       [] {
         // The packed buffer belongs to this lambda until the matching free below. Identifier and
         // dimensions must agree between allocation, packing and use.
         double* a = static_cast<double*>(cblas_dgemm_alloc(RVN_CBLAS_A_MATRIX, 2, 2, 2));
         // The scale factor is given here, as the compute call has no alpha of its own.
         cblas_dgemm_pack(Cm, RVN_CBLAS_A_MATRIX, N, 2, 2, 2, 1, D(), 2, a);
         // A packed A has no leading dimension to test, so lda 0 passes; the next row gives the
         // same lda with an ordinary transpose and is refused at position 8. The result goes to
         // D() + 64, clear of the four elements of B at D().
         cblas_dgemm_compute(Cm, RVN_CBLAS_PACKED, N, 2, 2, 2, a, 0, D(), 2, 0, D() + 64, 2);
         cblas_dgemm_free(a);
       },
       nullptr, 0},
      {"dgemm_compute transposed A with lda 0", [] { cblas_dgemm_compute(Cm, T, N, 2, 2, 2, D(), 0, D(), 2, 0, D(), 2); },
       "cblas_dgemm_compute", 8},
      {"dgemm_compute transa 114", [] { cblas_dgemm_compute(Cm, 114, N, 2, 2, 2, D(), 2, D(), 2, 0, D(), 2); },
       "cblas_dgemm_compute", 2},
      {"dgemm_compute transa with high bits", [] { cblas_dgemm_compute(Cm, (rvn_int{1} << 32) + 111, N, 2, 2, 2, D(), 2, D(), 2, 0, D(), 2); },
       "cblas_dgemm_compute", 2},
      {"dgemm_compute row-major ldc < n", [] { cblas_dgemm_compute(R, N, N, 2, 3, 2, D(), 2, D(), 3, 0, D(), 2); },
       "cblas_dgemm_compute", 13},
      {"gemm_s16s16s32 bad offset before m", [] {
         // Both the offset kind (position 4) and m = -1 (position 5) are bad, and the offset kind
         // must be reported. Result and offsets can share one vector because the call is expected
         // to stop in its tests.
         cblas_gemm_s16s16s32(Cm, N, N, bad<RVN_CBLAS_OFFSET>(170), -1, 1, 1, 1, buf().i16.data(), 1, 0, buf().i16.data(), 1, 0, 0,
                              buf().i32.data(), 1, buf().i32.data());
       },
       "cblas_gemm_s16s16s32", 4},
      {"gemm_s8u8s32 row-major ldc < n", [] {
         // The result is 2 by 3, so a row needs ldc of at least 3 and the 2 given is refused at
         // position 17. lda 1 and ldb 3 are just large enough for k = 1.
         cblas_gemm_s8u8s32(R, N, N, RVN_CBLAS_FIX_OFFSET, 2, 3, 1, 1, buf().i16.data(), 1, 0, buf().i16.data(), 3, 0,
                            0, buf().i32.data(), 2, buf().i32.data());
       },
       "cblas_gemm_s8u8s32", 17},
  });
}

// ------------------------------------------------------------- batches

size_t at_least_1(rvn_int count) { return static_cast<size_t>(count > 1 ? count : 1); }

// Arguments of one dgemm_batch call, one array entry per group. By default each group is a valid 2
// by 2 product, so a row needs to spoil only the fields it is about.
struct Batch {
  // Passed to the routine as it stands and independent of the array lengths, so a row can set it
  // to -1 after construction while the arrays remain intact.
  rvn_int count;
  // Members are initialised in declaration order, and ta gives the length for those that follow,
  // so it must stay ahead of them; likewise m must stay ahead of the sizes copied from it.
  std::vector<CBLAS_TRANSPOSE> ta, tb;
  std::vector<rvn_int> m, n, k, lda, ldb, ldc, size;
  std::vector<double> alpha, beta;
  // The pointer arrays hold one entry per matrix, not per group: 3 groups of size 2 would need 6
  // entries.
  std::vector<const double*> a, b;
  std::vector<double*> c;
  // Arrays of at least one entry, so that none is null.
  explicit Batch(rvn_int count, rvn_int g = 1)
      : count(count), ta(at_least_1(count), N), tb(ta), m(ta.size(), 2), n(m), k(m), lda(m), ldb(m), ldc(m),
        size(ta.size(), g), alpha(ta.size(), 1), beta(ta.size(), 0) {
    // All matrices share the same storage; a default 2 by 2 operand covers four elements from D(),
    // so results at D() + 8 do not touch it. The addresses are taken here, so a Batch must be
    // built inside the case's lambda, after the buffers were reset.
    for (rvn_int i = 0; i < static_cast<rvn_int>(at_least_1(count)) * g; ++i) a.push_back(D()), b.push_back(D()), c.push_back(D() + 8);
  }
  // Each flag replaces one array with null and leaves the rest valid: transa_array is position 2,
  // transb_array 3 and m_array 4.
  void call(CBLAS_LAYOUT l, bool null_m = false, bool null_tb = false, bool null_ta = false) {
    cblas_dgemm_batch(l, null_ta ? nullptr : ta.data(), null_tb ? nullptr : tb.data(), null_m ? nullptr : m.data(),
                      n.data(), k.data(), alpha.data(), a.data(), lda.data(), b.data(), ldb.data(), beta.data(),
                      c.data(), ldc.data(), count, size.data());
  }
};

// The layout is tested first, then the group count (15), then the arrays by position. So a count
// of -1 wins over a null transa_array, and a null transb_array (3) wins over a negative m (4). A
// null array is refused even when there are no groups.
TEST(Errors, BatchedProducts) {
  // Leading dimensions are judged per group and by layout. With m = 5, k = 7 and lda = 6, a row of
  // A needs 7 and is refused, while a column needs 5 and passes. With m = 10, n = 4 and ldc = 4 it
  // is the other way round. The errors in the last of 5000 groups and in the middle of 3000
  // require the tests to go through the whole array and not just its start.
  run({
      {"no groups", [] { Batch(0).call(Cm); }, nullptr, 0},
      {"no groups and a null m_array", [] { Batch(0).call(Cm, true); }, "cblas_dgemm_batch", 4},
      {"bad layout and a negative group count", [] { Batch b(1); b.count = -1; b.call(bad<CBLAS_LAYOUT>(103)); },
       "cblas_dgemm_batch", 1},
      {"negative group count and a null transa_array", [] { Batch b(1); b.count = -1; b.call(Cm, false, false, true); },
       "cblas_dgemm_batch", 15},
      {"bad transa in the last of 5000 groups", [] { Batch b(5000); b.ta.back() = bad<CBLAS_TRANSPOSE>(114); b.call(R); },
       "cblas_dgemm_batch", 2},
      {"negative m and a null transb_array", [] { Batch b(3); b.m[2] = -1; b.call(Cm, false, true); },
       "cblas_dgemm_batch", 3},
      {"row-major lda below k", [] { Batch b(2); b.m[1] = 5, b.k[1] = 7, b.lda[1] = 6, b.ldc[1] = 5, b.ldb[1] = 7; b.call(R); },
       "cblas_dgemm_batch", 9},
      {"column-major lda above m", [] { Batch b(2); b.m[1] = 5, b.k[1] = 7, b.lda[1] = 6, b.ldc[1] = 5, b.ldb[1] = 7; b.call(Cm); },
       nullptr, 0},
      {"row-major ldc against n", [] { Batch b(1); b.m[0] = 10, b.n[0] = 4, b.ldc[0] = 4, b.lda[0] = 10, b.ldb[0] = 4; b.call(R); },
       nullptr, 0},
      {"column-major ldc against m", [] { Batch b(1); b.m[0] = 10, b.n[0] = 4, b.ldc[0] = 4, b.lda[0] = 10, b.ldb[0] = 4; b.call(Cm); },
       "cblas_dgemm_batch", 14},
      {"negative group size in group 1500 of 3000", [] { Batch b(3000); b.size[1500] = -1; b.call(Cm); },
       "cblas_dgemm_batch", 16},
  });
}

// The dtrsm_batch counterpart of Batch, with the same separation of count from array lengths. By
// default each group solves a 2 by 2 upper triangular system from the left.
struct SolveBatch {
  rvn_int count;
  // Sets the length of the other arrays in the constructor, so it must stay declared before them.
  std::vector<CBLAS_SIDE> side;
  std::vector<CBLAS_UPLO> uplo;
  std::vector<CBLAS_TRANSPOSE> trans;
  std::vector<CBLAS_DIAG> diag;
  std::vector<rvn_int> m, n, lda, ldb, size;
  std::vector<double> alpha;
  std::vector<const double*> a;
  std::vector<double*> b;
  // The diagonal is set to unit so that it is not read from the operand: the zero-filled matrix
  // then acts as the identity, and accepted rows involve no division by a stored zero.
  explicit SolveBatch(rvn_int count)
      : count(count), side(at_least_1(count), Le), uplo(side.size(), U), trans(side.size(), N),
        diag(side.size(), CblasUnit), m(side.size(), 2), n(m), lda(m), ldb(m), size(side.size(), 1),
        alpha(side.size(), 1) {
    // One pointer per group is enough because the default group size is 1. A row that raised size
    // would have to add pointers too.
    for (size_t i = 0; i < side.size(); ++i) a.push_back(D()), b.push_back(D() + 8);
  }
  // The two flags null the first and the last array before the group count, positions 2 and 12.
  void call(CBLAS_LAYOUT l, bool null_side = false, bool null_ldb = false) {
    cblas_dtrsm_batch(l, null_side ? nullptr : side.data(), uplo.data(), trans.data(), diag.data(), m.data(), n.data(),
                      alpha.data(), a.data(), lda.data(), b.data(), null_ldb ? nullptr : ldb.data(), count, size.data());
  }
};

// Tests run argument by argument, not group by group: a bad side in group 900 (position 2) is
// reported ahead of a negative m in group 0 (position 6).
TEST(Errors, BatchedSolves) {
  // With m = 5 and n = 10 on the left side, A is 5 by 5, so lda 4 is refused. B needs ldb 5
  // column-major but 10 row-major, so 9 is refused there. An m of 0 still needs lda of at least 1.
  run({
      {"bad layout, negative count, null arrays", [] { SolveBatch b(1); b.count = -1; b.call(bad<CBLAS_LAYOUT>(103), true, true); },
       "cblas_dtrsm_batch", 1},
      {"negative count and a null side_array", [] { SolveBatch b(1); b.count = -1; b.call(Cm, true); },
       "cblas_dtrsm_batch", 13},
      {"no groups", [] { SolveBatch(0).call(R); }, nullptr, 0},
      {"no groups and a null ldb_array", [] { SolveBatch(0).call(R, false, true); }, "cblas_dtrsm_batch", 12},
      {"bad side in group 900 and a negative m in group 0",
       [] { SolveBatch b(1000); b.side[900] = bad<CBLAS_SIDE>(143); b.m[0] = -1; b.call(Cm); }, "cblas_dtrsm_batch", 2},
      {"column-major m 5 n 10 lda 5 ldb 5",
       [] { SolveBatch b(1); b.m[0] = 5, b.n[0] = 10, b.lda[0] = 5, b.ldb[0] = 5; b.call(Cm); }, nullptr, 0},
      {"column-major lda 4", [] { SolveBatch b(1); b.m[0] = 5, b.n[0] = 10, b.lda[0] = 4, b.ldb[0] = 5; b.call(Cm); },
       "cblas_dtrsm_batch", 10},
      {"column-major ldb 4", [] { SolveBatch b(1); b.m[0] = 5, b.n[0] = 10, b.lda[0] = 5, b.ldb[0] = 4; b.call(Cm); },
       "cblas_dtrsm_batch", 12},
      {"row-major ldb 10", [] { SolveBatch b(1); b.m[0] = 5, b.n[0] = 10, b.lda[0] = 5, b.ldb[0] = 10; b.call(R); },
       nullptr, 0},
      {"row-major ldb 9", [] { SolveBatch b(1); b.m[0] = 5, b.n[0] = 10, b.lda[0] = 5, b.ldb[0] = 9; b.call(R); },
       "cblas_dtrsm_batch", 12},
      {"m 0 with lda 1", [] { SolveBatch b(1); b.m[0] = 0, b.lda[0] = 1; b.call(Cm); }, nullptr, 0},
      {"m 0 with lda 0", [] { SolveBatch b(1); b.m[0] = 0, b.lda[0] = 0; b.call(Cm); }, "cblas_dtrsm_batch", 10},
      {"negative group size", [] { SolveBatch b(1100); b.size[1050] = -2; b.call(Cm); }, "cblas_dtrsm_batch", 14},
  });
}

// The compact routines are checked for their enumeration arguments only; sizes and leading
// dimensions are valid in these rows.
TEST(Errors, CompactEnumerations) {
  run({
      {"gemm bad layout", [] { rvn_dgemm_compact(bad<CBLAS_LAYOUT>(100), N, N, 1, 1, 1, 1, D(), 1, D(), 1, 1, D(), 1, RVN_COMPACT_128, 1); },
       "rvn_dgemm_compact", 1},
      {"gemm bad transb", [] { rvn_sgemm_compact(R, N, bad<CBLAS_TRANSPOSE>(0), 1, 1, 1, 1, F(), 1, F(), 1, 1, F(), 1, RVN_COMPACT_128, 1); },
       "rvn_sgemm_compact", 3},
      {"trsm bad diag", [] { rvn_ztrsm_compact(Cm, Le, U, N, bad<CBLAS_DIAG>(0), 1, 1, &kZOne, Zv(), 1, Zv(), 1, RVN_COMPACT_128, 1); },
       "rvn_ztrsm_compact", 5},
      {"geunpack bad layout", [] {
         // The unpack routine takes an array of matrix pointers, here with one entry to match the
         // count of 1 at the end of the call.
         double* const a[1] = {D()};
         rvn_dgeunpack_compact(bad<CBLAS_LAYOUT>(-1), 1, 1, a, 1, D(), 1, RVN_COMPACT_128, 1);
       },
       "rvn_dgeunpack_compact", 1},
  });
}

// ------------------------------------------------------- the reporting

TEST(Errors, ReportingEntries) {
  // The entries are called directly here, without a failing routine in between, so the recorded
  // list must hold just the four reports made below, in order.
  clear_reports();
  cblas_xerbla("cblas_dgemm", 9);
  // A negative position has to be recorded unchanged.
  cblas_xerbla("cblas_sgemv", -3);
  // Takes no position: an allocation failure is recorded under the fixed value 1000, which keeps
  // it apart from argument positions.
  cblas_xerbla_malloc_error("cblas_zhemv");
  // Longer than the reporter passes on, to exercise the cap checked at the end.
  const std::string longname(5000, 'x');
  cblas_xerbla(longname.c_str(), 2);
  // An assertion rather than an expectation, because the indexing below would run past the list if
  // a report were missing.
  ASSERT_EQ(reports().size(), 4u);
  EXPECT_EQ(reports()[0].name, "cblas_dgemm");
  EXPECT_EQ(reports()[0].pos, 9);
  // The length counts the characters of the name without a terminator: cblas_dgemm has 11.
  EXPECT_EQ(reports()[0].len, 11);
  EXPECT_EQ(reports()[1].pos, -3);
  EXPECT_EQ(reports()[2].name, "cblas_zhemv");
  EXPECT_EQ(reports()[2].pos, 1000);
  // The 5000-character name is recorded with its length cut to 4096.
  EXPECT_EQ(reports()[3].len, 4096);
  clear_reports();
}

}  // namespace
