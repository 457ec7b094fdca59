// Results of every form of the matrix-multiply family, through the layer
// with the stand-in core computing, against a plain reference loop on
// small random cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "rvn_blas.h"

namespace {

using c8 = std::complex<float>;
using c16 = std::complex<double>;

// The layer's element types for the test's own.
template <class T> struct Layer { using type = T; };
// The cast in L relies on std::complex keeping its real part and then its imaginary part with
// nothing between, as the standard guarantees.
template <> struct Layer<c8> { using type = RVN_Complex8; };
template <> struct Layer<c16> { using type = RVN_Complex16; };
// No data is copied: the returned pointer names the same storage, so what a routine writes through
// L(c.data()) is read back from the vector c. For float and double the primary template makes the
// cast an identity.
template <class T> auto L(T* p) { return reinterpret_cast<typename Layer<T>::type*>(p); }
template <class T> auto L(const T* p) { return reinterpret_cast<const typename Layer<T>::type*>(p); }

template <class T> struct RealOf { using type = T; };
template <class R> struct RealOf<std::complex<R>> { using type = R; };
// Judged by the real part and not by the whole element: c8 takes 8 bytes but counts as single
// precision because its real type takes 4.
template <class T> constexpr bool kSingle = sizeof(typename RealOf<T>::type) == 4;
template <class T> double tolerance() { return kSingle<T> ? 2e-5 : 1e-12; }

// Overload resolution prefers the complex form for complex values, so for real elements 'C' gives
// the same result as 'T'.
template <class T> T conj_of(T v) { return v; }
template <class R> std::complex<R> conj_of(std::complex<R> v) { return std::conj(v); }

// One generator with a fixed seed serves all the tests here. A failure can be repeated by the same
// run, but running a single test alone, or adding a draw earlier, changes the values that follow.
std::mt19937_64 rng(20240611);

template <class T>
T random_value() {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  if constexpr (std::is_same_v<T, c8> || std::is_same_v<T, c16>) {
    using R = typename RealOf<T>::type;
    // The real part is drawn in a statement of its own because C++ leaves the order of evaluating
    // function arguments open. Two draws inside one call could swap the parts between compilers.
    const R re = static_cast<R>(u(rng));
    return T(re, static_cast<R>(u(rng)));
  } else {
    return static_cast<T>(u(rng));
  }
}
template <class T>
std::vector<T> random_vector(size_t n) {
  std::vector<T> v(n);
  for (T& x : v) x = random_value<T>();
  return v;
}

// Element (i, j) of op(X), X stored by columns (or by rows) with leading
// dimension ld.
template <class T>
T op_at(char op, const T* x, rvn_int ld, rvn_int i, rvn_int j, bool row_major = false) {
  // (r, c) is the place in X as stored. For op 'T', i = 1, j = 2, ld = 5 it is row 2, column 1:
  // x[2 + 1 * 5] = x[7] by columns, x[2 * 5 + 1] = x[11] by rows. Only capital letters are
  // understood: an 'n' would be read as a transposition, so callers translate it first.
  const rvn_int r = op == 'N' ? i : j, c = op == 'N' ? j : i;
  const T v = row_major ? x[r * ld + c] : x[r + c * ld];
  return op == 'C' ? conj_of(v) : v;
}

// The reference: C := alpha op(A) op(B) + beta C on the part of C that
// part names ('F' all, 'U' or 'L' a triangle), by the triple loop.
template <class TA, class TB, class T>
void reference(char ta, char tb, rvn_int m, rvn_int n, rvn_int k, T alpha, const TA* a, rvn_int lda, const TB* b,
               rvn_int ldb, T beta, T* c, rvn_int ldc, char part = 'F', bool row_major = false) {
  for (rvn_int j = 0; j < n; ++j) {
    for (rvn_int i = 0; i < m; ++i) {
      // Skipped elements are not even scaled by beta, so the other triangle keeps its old contents
      // bit for bit.
      if ((part == 'U' && i > j) || (part == 'L' && i < j)) continue;
      T sum{};
      // Both factors are widened to T before multiplying, which lets a real A meet a complex B.
      // With k = 0 the loop does not run and the sum stays zero, leaving beta C alone.
      for (rvn_int l = 0; l < k; ++l) sum += T(op_at(ta, a, lda, i, l, row_major)) * T(op_at(tb, b, ldb, l, j, row_major));
      T& cij = row_major ? c[i * ldc + j] : c[i + j * ldc];
      // A zero beta stores the product without using the old element, so a NaN or infinity already
      // in C would not carry over as it would through 0 * cij.
      cij = alpha * sum + (beta == T{} ? T{} : beta * cij);
    }
  }
}

// Compares whole vectors, including the padding between the rows or columns of a matrix. Since the
// wanted result begins as a copy of the input C, a stray write into the padding shows up as a
// difference. Empty vectors pass.
template <class T>
void expect_close(const std::vector<T>& got, const std::vector<T>& want, const std::string& context) {
  ASSERT_EQ(got.size(), want.size()) << context;
  double worst = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    // The 1 in the divisor makes the error absolute for small values and relative for large ones.
    // An error of 1e-6 against 0 counts as 1e-6, against 99 as 1e-8, so cancellation near zero
    // does not fail the test.
    worst = std::max(worst, static_cast<double>(std::abs(got[i] - want[i])) / (1.0 + std::abs(want[i])));
  }
  EXPECT_LT(worst, tolerance<T>()) << context;
}

std::string shape(char ta, char tb, rvn_int m, rvn_int n, rvn_int k) {
  // Each letter is made a string first, since adding two chars would add their codes as numbers.
  return std::string(1, ta) + std::string(1, tb) + " m=" + std::to_string(m) + " n=" + std::to_string(n) +
         " k=" + std::to_string(k);
}

struct Dims {
  rvn_int m, n, k;
};
// Sizes mostly differ within a case so that swapped dimensions give a wrong result. The last three
// set m, n and k to zero in turn: the first two leave no element to compute, while k = 0 still has
// to scale C by beta.
const Dims kShapes[] = {{3, 4, 5}, {1, 1, 1}, {4, 1, 3}, {2, 5, 1}, {0, 2, 3}, {3, 0, 2}, {2, 3, 0}};

// ---------------------------------------------------- general products
// gemm(transa, transb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc) with
// A of element TA and everything else of T. Leading dimensions exceed the
// rows, so that a wrong stride shows.
template <class TA, class T, class Gemm>
void check_general(Gemm gemm, const char* name, const char* letters = "NTC") {
  for (const char* pa = letters; *pa; ++pa) {
    for (const char* pb = letters; *pb; ++pb) {
      for (const Dims& d : kShapes) {
        const char ta = *pa, tb = *pb;
        // ra by ca is the shape of A as stored, the reverse of op(A) when transposed. For m = 3, k
        // = 5 and 'T', A has 5 rows and 3 columns, so lda is 7 and 21 elements are drawn.
        const rvn_int ra = ta == 'N' ? d.m : d.k, ca = ta == 'N' ? d.k : d.m;
        const rvn_int rb = tb == 'N' ? d.k : d.n, cb = tb == 'N' ? d.n : d.k;
        // The additions also keep the leading dimensions at 1 or more when a size is zero.
        const rvn_int lda = ra + 2, ldb = rb + 1, ldc = d.m + 3;
        const auto a = random_vector<TA>(static_cast<size_t>(lda * ca));
        const auto b = random_vector<T>(static_cast<size_t>(ldb * cb));
        auto c = random_vector<T>(static_cast<size_t>(ldc * d.n));
        const T alpha = random_value<T>(), beta = random_value<T>();
        // The copy must be taken before the call, because gemm overwrites c and the reference
        // needs the old values for beta C.
        auto want = c;
        reference(ta, tb, d.m, d.n, d.k, alpha, a.data(), lda, b.data(), ldb, beta, want.data(), ldc);
        gemm(&ta, &tb, &d.m, &d.n, &d.k, L(&alpha), L(a.data()), &lda, L(b.data()), &ldb, L(&beta), L(c.data()), &ldc);
        expect_close(c, want, std::string(name) + " " + shape(ta, tb, d.m, d.n, d.k));
      }
    }
  }
}

TEST(GemmResults, GeneralProductsOfEveryPrecision) {
  check_general<float, float>(sgemm, "sgemm");
  check_general<double, double>(dgemm, "dgemm");
  check_general<c8, c8>(cgemm, "cgemm");
  check_general<c16, c16>(zgemm, "zgemm");
  // The 3m forms take the same argument list as the plain complex ones and are held to the same
  // tolerance.
  check_general<c8, c8>(cgemm3m, "cgemm3m");
  check_general<c16, c16>(zgemm3m, "zgemm3m");
}

TEST(GemmResults, MixedPrecisionProductsTakeARealA) {
  check_general<float, c8>(scgemm, "scgemm");
  check_general<double, c16>(dzgemm, "dzgemm");
}

TEST(GemmResults, DirectDispatchersComputeOnEitherPath) {
  // Small sizes go to the x-kernel, a flag of 1 too; 40 by 40 by 40 goes to
  // the regular entry.
  for (const rvn_int flag : {rvn_int{0}, rvn_int{1}}) {
    // Wraps a routine that wants a trailing flag so that it can be called with the plain gemm
    // argument list. The inner lambda holds its own copy of the flag, so the address it passes
    // stays valid for the whole call.
    const auto with_flag = [flag](auto fn) {
      return [fn, flag](auto... args) { fn(args..., &flag); };
    };
    // Each routine gets two of the three letters, which gives four letter pairs for each shape.
    check_general<float, float>(with_flag(sgemm_direct), "sgemm_direct", "NT");
    check_general<double, double>(with_flag(dgemm_direct), "dgemm_direct", "NC");
    check_general<c8, c8>(with_flag(cgemm_direct), "cgemm_direct", "TC");
    check_general<c16, c16>(with_flag(zgemm3m_direct), "zgemm3m_direct", "NC");
  }
  // The flag is zero here so that it does not force the small-size path and the size alone
  // decides.
  const rvn_int n = 40, zero = 0;
  const auto a = random_vector<double>(n * n), b = random_vector<double>(n * n);
  auto c = random_vector<double>(n * n);
  const double alpha = 0.5, beta = 2;
  auto want = c;
  reference('N', 'T', n, n, n, alpha, a.data(), n, b.data(), n, beta, want.data(), n);
  dgemm_direct("N", "T", &n, &n, &n, &alpha, a.data(), &n, b.data(), &n, &beta, c.data(), &n, &zero);
  expect_close(c, want, "dgemm_direct 40");
}

// -------------------------------------------------- triangular update
template <class T, class Gemmt>
void check_triangular(Gemmt gemmt, const char* name) {
  // C is square, so m equals n in each case and the check reads only n and k.
  const Dims shapes[] = {{4, 4, 3}, {1, 1, 2}, {5, 5, 1}, {0, 0, 2}, {3, 3, 0}};
  for (const char uplo : {'U', 'L'}) {
    for (const char ta : {'N', 'T', 'C'}) {
      for (const char tb : {'N', 'T', 'C'}) {
        for (const Dims& d : shapes) {
          const rvn_int n = d.n, k = d.k;
          const rvn_int ra = ta == 'N' ? n : k, ca = ta == 'N' ? k : n;
          const rvn_int rb = tb == 'N' ? k : n, cb = tb == 'N' ? n : k;
          const rvn_int lda = ra + 1, ldb = rb + 2, ldc = n + 1;
          const auto a = random_vector<T>(static_cast<size_t>(lda * ca));
          const auto b = random_vector<T>(static_cast<size_t>(ldb * cb));
          auto c = random_vector<T>(static_cast<size_t>(ldc * n));
          const T alpha = random_value<T>(), beta = random_value<T>();
          auto want = c;  // the other triangle stays as it was
          // uplo goes in as the part, so want changes in that triangle only. The later comparison
          // covers the full matrix, and a write to the other triangle would fail it.
          reference(ta, tb, n, n, k, alpha, a.data(), lda, b.data(), ldb, beta, want.data(), ldc, uplo);
          gemmt(&uplo, &ta, &tb, &n, &k, L(&alpha), L(a.data()), &lda, L(b.data()), &ldb, L(&beta), L(c.data()), &ldc);
          expect_close(c, want, std::string(name) + " " + uplo + " " + shape(ta, tb, n, n, k));
        }
      }
    }
  }
}

TEST(GemmResults, TriangularUpdateTouchesOnlyItsTriangle) {
  check_triangular<float>(sgemmt, "sgemmt");
  check_triangular<double>(dgemmt, "dgemmt");
  check_triangular<c8>(cgemmt, "cgemmt");
  check_triangular<c16>(zgemmt, "zgemmt");
}

// --------------------------------------------------------------- batched
template <class T, class Batch>
void check_batch(Batch batch, const char* name) {
  using LT = typename Layer<T>::type;
  // Three groups of 2, 1 and 3 products with letters, sizes and scalars
  // of their own.
  const char ta[] = {'N', 'T', 'C'}, tb[] = {'C', 'n', 'T'};
  // The groups differ in every size, so a value taken from the wrong group shows. The third has k
  // = 0 and must reduce to beta C. The lower-case 'n' among the letters checks that case does not
  // matter.
  const rvn_int m[] = {2, 3, 1}, n[] = {3, 1, 2}, k[] = {4, 2, 0}, size[] = {2, 1, 3}, groups = 3;
  rvn_int lda[3], ldb[3], ldc[3];
  T alpha[3], beta[3];
  std::vector<std::vector<T>> as, bs, cs, want;
  std::vector<const LT*> ap, bp;
  std::vector<LT*> cp;
  for (int g = 0; g < groups; ++g) {
    const rvn_int ra = ta[g] == 'N' ? m[g] : k[g], ca = ta[g] == 'N' ? k[g] : m[g];
    const rvn_int rb = tb[g] == 'n' ? k[g] : n[g], cb = tb[g] == 'n' ? n[g] : k[g];
    // For the third group, A is transposed and has k = 0 rows, so lda becomes max(1, 0) + 1 = 2.
    lda[g] = std::max<rvn_int>(1, ra) + 1, ldb[g] = std::max<rvn_int>(1, rb), ldc[g] = m[g] + 2;
    alpha[g] = random_value<T>(), beta[g] = random_value<T>();
    for (rvn_int p = 0; p < size[g]; ++p) {
      as.push_back(random_vector<T>(static_cast<size_t>(lda[g] * std::max<rvn_int>(ca, 1))));
      // At least one column is allocated even where k = 0 makes the operand empty, so the batch
      // still receives a real pointer for it.
      bs.push_back(random_vector<T>(static_cast<size_t>(ldb[g] * std::max<rvn_int>(cb, 1))));
      cs.push_back(random_vector<T>(static_cast<size_t>(ldc[g] * n[g])));
      want.push_back(cs.back());
      // op_at knows capitals only, so the reference gets 'N' while the batch gets the letter as
      // given.
      const char tbg = tb[g] == 'n' ? 'N' : tb[g];
      reference(ta[g], tbg, m[g], n[g], k[g], alpha[g], as.back().data(), lda[g], bs.back().data(), ldb[g], beta[g],
                want.back().data(), ldc[g]);
    }
  }
  // The pointers run group after group in one flat list: with sizes 2, 1 and 3, entries 0 and 1
  // belong to the first group, 2 to the second and 3 to 5 to the third.
  for (size_t p = 0; p < as.size(); ++p) {
    ap.push_back(L(as[p].data()));
    bp.push_back(L(bs[p].data()));
    cp.push_back(L(cs[p].data()));
  }
  batch(ta, tb, m, n, k, L(alpha), ap.data(), lda, bp.data(), ldb, L(beta), cp.data(), ldc, &groups, size);
  for (size_t p = 0; p < cs.size(); ++p) expect_close(cs[p], want[p], std::string(name) + " product " + std::to_string(p));

  // No groups: nothing is touched.
  const auto before = cs;
  const rvn_int none = 0;
  batch(ta, tb, m, n, k, L(alpha), ap.data(), lda, bp.data(), ldb, L(beta), cp.data(), ldc, &none, size);
  // Compared exactly and not within a tolerance, since no arithmetic should have taken place. The
  // arrays passed are still the valid ones, so only the group count can stop the work.
  EXPECT_EQ(cs, before) << name;
}

TEST(GemmResults, BatchedProductsComputeEveryProductOfEveryGroup) {
  check_batch<float>(sgemm_batch, "sgemm_batch");
  check_batch<double>(dgemm_batch, "dgemm_batch");
  check_batch<c8>(cgemm_batch, "cgemm_batch");
  check_batch<c16>(zgemm_batch, "zgemm_batch");
  check_batch<c8>(cgemm3m_batch, "cgemm3m_batch");
  check_batch<c16>(zgemm3m_batch, "zgemm3m_batch");
}

// ---------------------------------------------------------------- integer
// C := alpha (op(A) + ao)(op(B) + bo) + beta C + co, with co one value (F),
// one per row (C) or one per column (R); the cases keep every value an
// exact integer.
template <class TA, class TB, class TO, class Fn>
void check_integer(Fn fn, const char* name, int lo_b, int hi_b) {
  // Small ranges keep the result well inside int32_t. In the widest case a term is at most 12 *
  // 306 = 3672, five terms give 18360, and alpha = -2 makes 36720, to which beta C adds at most
  // 600 and the offset 60. Such integers are also exact in float.
  std::uniform_int_distribution<int> small(-6, 6), bvals(lo_b, hi_b);
  const rvn_int m = 3, n = 4, k = 5;
  for (const char ta : {'N', 'T'}) {
    for (const char tb : {'N', 't'}) {
      for (const char oc : {'F', 'C', 'r'}) {
        for (const float alpha : {1.0f, -2.0f}) {
          for (const float beta : {0.0f, 1.0f, -1.0f}) {
            const bool tra = ta == 'T', trb = tb == 't';
            const rvn_int lda = (tra ? k : m) + 1, ldb = (trb ? n : k) + 2, ldc = m + 1;
            std::vector<TA> a(static_cast<size_t>(lda * (tra ? m : k)));
            std::vector<TB> b(static_cast<size_t>(ldb * (trb ? k : n)));
            // co has max(m, n) = 4 entries, enough for whichever form the letter picks: one value
            // for 'F', three for 'C' and four for 'r'.
            std::vector<int32_t> c(static_cast<size_t>(ldc * n)), co(static_cast<size_t>(std::max(m, n)));
            for (auto& x : a) x = static_cast<TA>(small(rng));
            for (auto& x : b) x = static_cast<TB>(bvals(rng));
            for (auto& x : c) x = small(rng) * 100;
            for (auto& x : co) x = small(rng) * 10;
            const TO ao = static_cast<TO>(small(rng)), bo = static_cast<TO>(small(rng));
            auto want = c;
            for (rvn_int j = 0; j < n; ++j) {
              for (rvn_int i = 0; i < m; ++i) {
                int64_t sum = 0;
                for (rvn_int l = 0; l < k; ++l) {
                  // Elements are widened to 64 bits before the offsets are added, so an unsigned
                  // 255 stays 255 and no sum wraps in the narrow type.
                  const int64_t av = tra ? a[l + i * lda] : a[i + l * lda];
                  const int64_t bv = trb ? b[j + l * ldb] : b[l + j * ldb];
                  sum += (av + ao) * (bv + bo);
                }
                const int64_t off = oc == 'F' ? co[0] : oc == 'C' ? co[i] : co[j];
                int32_t& w = want[i + j * ldc];
                // alpha and beta hold whole numbers, so the casts lose nothing. w still has the
                // old value of C when it is read on the right.
                w = static_cast<int32_t>(static_cast<int64_t>(alpha) * sum + static_cast<int64_t>(beta) * w + off);
              }
            }
            fn(&ta, &tb, &oc, &m, &n, &k, &alpha, a.data(), &lda, &ao, b.data(), &ldb, &bo, &beta, c.data(), &ldc,
               co.data());
            // Exact equality is possible because everything is an integer, and it covers the extra
            // row that ldc leaves below each column.
            EXPECT_EQ(c, want) << name << " " << ta << tb << oc << " alpha " << alpha << " beta " << beta;
          }
        }
      }
    }
  }
}

TEST(GemmResults, IntegerProductsApplyTheirOffsets) {
  // The range for B goes past what eight bits hold here, so a 16-bit operand cut to a byte would
  // show. The next call covers the whole range of uint8_t, where reading B as signed would show
  // from 128 up.
  check_integer<int16_t, int16_t, int16_t>(gemm_s16s16s32, "gemm_s16s16s32", -300, 300);
  check_integer<int8_t, uint8_t, int8_t>(gemm_s8u8s32, "gemm_s8u8s32", 0, 255);
}

// ----------------------------------------------------------------- packed
struct Reported {
  std::string name;
  rvn_int pos = 0;
  int count = 0;
};
// Filled by xerbla_ and reset by a test just before the call it watches; without the reset, count
// would include earlier reports.
Reported g_reported;

}  // namespace

// The end of the error chain, as a Fortran program replaces it.
extern "C" void xerbla_(const char* name, const rvn_int* pos, int32_t len) {
  // The name comes with its length, as Fortran passes strings, so it is copied by length without
  // counting on a terminating null. The handler returns instead of ending the program, which lets
  // the test look at the output afterwards.
  g_reported.name.assign(name, static_cast<size_t>(len));
  g_reported.pos = *pos;
  ++g_reported.count;
}

namespace {

// Follows the order a packed product needs: alloc with the sizes of the whole product, pack with
// the operand's letter and scalar, compute as often as wanted, then release.
template <class T, class Alloc, class Pack, class Compute, class Free>
void check_packed(Alloc alloc, Pack pack, Compute compute, Free release, const char* name) {
  const rvn_int m = 3, n = 4, k = 5;
  for (const int packed : {1, 2, 3}) {  // bit 0: A packed, bit 1: B packed
    for (const char ta : {'N', 'T'}) {
      for (const char tb : {'N', 'C'}) {
        const bool pa = packed & 1, pb = packed & 2;
        const rvn_int lda = (ta == 'N' ? m : k) + 1, ldb = (tb == 'N' ? k : n) + 1, ldc = m + 2;
        const auto a = random_vector<T>(static_cast<size_t>(lda * (ta == 'N' ? k : m)));
        const auto b = random_vector<T>(static_cast<size_t>(ldb * (tb == 'N' ? n : k)));
        auto c = random_vector<T>(static_cast<size_t>(ldc * n));
        const T alpha_a = random_value<T>(), alpha_b = random_value<T>(), beta = random_value<T>();
        // compute takes no alpha, so the scaling comes from packing alone. With both operands
        // packed the factor is alpha_a * alpha_b; an operand passed unpacked contributes 1.
        const T alpha = (pa ? alpha_a : T(1)) * (pb ? alpha_b : T(1));
        auto want = c;
        reference(ta, tb, m, n, k, alpha, a.data(), lda, b.data(), ldb, beta, want.data(), ldc);

        T* buf_a = pa ? static_cast<T*>(alloc("A", &m, &n, &k)) : nullptr;
        T* buf_b = pb ? static_cast<T*>(alloc("b", &m, &n, &k)) : nullptr;
        if (pa) {
          ASSERT_NE(buf_a, nullptr);
          pack("A", &ta, &m, &n, &k, &alpha_a, a.data(), &lda, buf_a);
        }
        if (pb) {
          ASSERT_NE(buf_b, nullptr);
          pack("B", &tb, &m, &n, &k, &alpha_b, b.data(), &ldb, buf_b);
        }
        // The letter for a packed operand only says that it is packed. Its transposition was given
        // to pack, which is why ta and tb are not repeated here.
        const char la = pa ? 'P' : ta, lb = pb ? 'p' : tb;
        compute(&la, &lb, &m, &n, &k, pa ? buf_a : a.data(), &lda, pb ? buf_b : b.data(), &ldb, &beta, c.data(), &ldc);
        const std::string context = std::string(name) + " packed " + std::to_string(packed) + " " + shape(ta, tb, m, n, k);
        expect_close(c, want, context);

        // A buffer serves further products.
        auto c2 = random_vector<T>(c.size());
        auto want2 = c2;
        // With beta zero the random contents of c2 must leave no trace, and a first compute that
        // had altered the buffers would give a wrong product here.
        const T zero{};
        reference(ta, tb, m, n, k, alpha, a.data(), lda, b.data(), ldb, zero, want2.data(), ldc);
        compute(&la, &lb, &m, &n, &k, pa ? buf_a : a.data(), &lda, pb ? buf_b : b.data(), &ldb, &zero, c2.data(), &ldc);
        expect_close(c2, want2, context + " again");
        // For an operand that was not packed this passes null, so release has to accept it.
        release(buf_a);
        release(buf_b);
      }
    }
  }
}

TEST(GemmResults, PackedProductsMatchThePlainProduct) {
  check_packed<float>(sgemm_alloc, sgemm_pack, sgemm_compute, sgemm_free, "sgemm");
  check_packed<double>(dgemm_alloc, dgemm_pack, dgemm_compute, dgemm_free, "dgemm");
}

TEST(GemmResults, APackedBufferThatDoesNotFitIsReportedNotUsed) {
  const rvn_int m = 2, n = 3, k = 4, ld = 4;
  const double one = 1;
  // With ld = 4 the 16 ones are enough for the 4 by 3 operand B, and c is exactly 2 by 3 with
  // leading dimension m. The sevens reveal any write to it.
  std::vector<double> a(16, 1.0), c(6, 7.0);
  double* buf_b = static_cast<double*>(dgemm_alloc("B", &m, &n, &k));
  ASSERT_NE(buf_b, nullptr);
  dgemm_pack("B", "N", &m, &n, &k, &one, a.data(), &ld, buf_b);
  g_reported = {};
  // Packed for operand B, given as A.
  dgemm_compute("P", "N", &m, &n, &k, buf_b, &ld, a.data(), &ld, &one, c.data(), &m);
  EXPECT_EQ(g_reported.count, 1);
  EXPECT_EQ(g_reported.name, "DGEMM_COMPUTE");
  // Positions count from 1 in the argument list of compute: two letters, three sizes, then a in
  // sixth place, its leading dimension and b in eighth.
  EXPECT_EQ(g_reported.pos, 6);
  EXPECT_EQ(c, std::vector<double>(6, 7.0));
  // Packed in double precision, given to the single-precision product.
  g_reported = {};
  std::vector<float> cf(6, 7.0f), af(16, 1.0f);
  const float onef = 1;
  // The buffer now stands in the place it was packed for, so the element type is the only thing
  // that does not match.
  sgemm_compute("N", "P", &m, &n, &k, af.data(), &ld, reinterpret_cast<float*>(buf_b), &ld, &onef, cf.data(), &m);
  EXPECT_EQ(g_reported.count, 1);
  EXPECT_EQ(g_reported.pos, 8);
  EXPECT_EQ(cf, std::vector<float>(6, 7.0f));
  dgemm_free(buf_b);
  dgemm_free(nullptr);
}

// ---------------------------------------------------------------- compact
template <class T> rvn_int pack_width(rvn_int format) { return (kSingle<T> ? 4 : 2) << format; }

// Runs pack, product and unpack on a set of matrices and compares each with its own reference. The
// pack width follows the real type: 4, 8 and 16 for single precision over formats 0 to 2, and 2, 4
// and 8 for double, complex included.
template <class T, class Gemm, class Pack, class Unpack>
void check_compact(Gemm gemm, Pack pack, Unpack unpack, const char* name) {
  using LT = typename Layer<T>::type;
  // Five matrices are no multiple of any width used, so the last pack is partly filled in every
  // format.
  const rvn_int m = 2, n = 3, k = 4, nmat = 5;
  const char pairs[][2] = {{'N', 'N'}, {'T', 'C'}, {'C', 'T'}};
  for (const char layout : {'C', 'R'}) {
    const bool row = layout == 'R';
    for (rvn_int format = 0; format <= 2; ++format) {
      for (const auto& pair : pairs) {
        const char ta = pair[0], tb = pair[1];
        const rvn_int ra = ta == 'N' ? m : k, ca = ta == 'N' ? k : m;
        const rvn_int rb = tb == 'N' ? k : n, cb = tb == 'N' ? n : k;
        // ordinary leading dimensions, and larger compact ones
        const rvn_int lda = (row ? ca : ra) + 1, ldb = (row ? cb : rb) + 1, ldc = (row ? n : m) + 1;
        // The compact leading dimensions differ from the ordinary ones, so a routine that mixed up
        // the two would read or write the wrong places.
        const rvn_int lcA = lda + 1, lcB = ldb + 2, lcC = ldc + 1;
        // Rounded up: five matrices at width 4 take (5 + 3) / 4 = 2 packs, at width 16 just one.
        const rvn_int width = pack_width<T>(format), packs = (nmat + width - 1) / width;
        const auto compact_size = [&](rvn_int ld, rvn_int rows, rvn_int cols) {
          // Space is counted for full packs, including unused places. C in float, format 0, by
          // columns has leading dimension 4 and 3 columns: 2 * 4 * 4 * 3 = 96 elements.
          return static_cast<size_t>(packs * width * ld * (row ? rows : cols));
        };
        std::vector<std::vector<T>> as, bs, cs, want;
        std::vector<const LT*> ap, bp;
        std::vector<LT*> cp;
        const T alpha = random_value<T>(), beta = random_value<T>();
        for (rvn_int t = 0; t < nmat; ++t) {
          as.push_back(random_vector<T>(static_cast<size_t>(lda * (row ? ra : ca))));
          bs.push_back(random_vector<T>(static_cast<size_t>(ldb * (row ? rb : cb))));
          cs.push_back(random_vector<T>(static_cast<size_t>(ldc * (row ? m : n))));
          want.push_back(cs.back());
          reference(ta, tb, m, n, k, alpha, as.back().data(), lda, bs.back().data(), ldb, beta, want.back().data(), ldc,
                    'F', row);
        }
        for (rvn_int t = 0; t < nmat; ++t) {
          ap.push_back(L(as[t].data()));
          bp.push_back(L(bs[t].data()));
          cp.push_back(L(cs[t].data()));
        }
        std::vector<T> ca_(compact_size(lcA, ra, ca)), cb_(compact_size(lcB, rb, cb)), cc_(compact_size(lcC, m, n));
        // Operands are packed in their stored shape, ra by ca, without transposing; the letters
        // are applied later by gemm. C is packed too because the product reads it for beta C.
        pack(&layout, &ra, &ca, ap.data(), &lda, L(ca_.data()), &lcA, &format, &nmat);
        pack(&layout, &rb, &cb, bp.data(), &ldb, L(cb_.data()), &lcB, &format, &nmat);
        pack(&layout, &m, &n, cp.data(), &ldc, L(cc_.data()), &lcC, &format, &nmat);
        gemm(&layout, &ta, &tb, &m, &n, &k, L(&alpha), L(ca_.data()), &lcA, L(cb_.data()), &lcB, L(&beta),
             L(cc_.data()), &lcC, &format, &nmat);
        // Unpacks over the original matrices. Their padding has to survive, since want still
        // carries the old padding and the comparison includes it.
        unpack(&layout, &m, &n, cp.data(), &ldc, L(cc_.data()), &lcC, &format, &nmat);
        for (rvn_int t = 0; t < nmat; ++t) {
          expect_close(cs[t], want[t], std::string(name) + " " + layout + " format " + std::to_string(format) + " " +
                                           shape(ta, tb, m, n, k) + " matrix " + std::to_string(t));
        }
        // Unpacking A gives A back.
        std::vector<std::vector<T>> back(as.size(), std::vector<T>(as[0].size()));
        std::vector<LT*> backp;
        for (auto& v : back) backp.push_back(L(v.data()));
        // Done after the product, so this also shows that gemm left its packed A unchanged.
        unpack(&layout, &ra, &ca, backp.data(), &lda, L(ca_.data()), &lcA, &format, &nmat);
        for (rvn_int t = 0; t < nmat; ++t) {
          for (rvn_int j = 0; j < ca; ++j) {
            for (rvn_int i = 0; i < ra; ++i) {
              // Only the ra by ca elements are compared, as the padding is zero in back and random
              // in the original. They must match exactly because packing and unpacking only move
              // values.
              const rvn_int at = row ? i * lda + j : i + j * lda;
              EXPECT_EQ(back[t][at], as[t][at]) << name << " round trip";
            }
          }
        }
      }
    }
  }
}

TEST(GemmResults, CompactProductsOverEveryFormatAndLayout) {
  check_compact<float>(sgemm_compact, sgepack_compact, sgeunpack_compact, "s");
  check_compact<double>(dgemm_compact, dgepack_compact, dgeunpack_compact, "d");
  check_compact<c8>(cgemm_compact, cgepack_compact, cgeunpack_compact, "c");
  check_compact<c16>(zgemm_compact, zgepack_compact, zgeunpack_compact, "z");
}

}  // namespace
