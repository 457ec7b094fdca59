// Results of the routines the library has beyond the standard BLAS (sparse
// Level 1, the real-complex and the two-vector general products), called
// through the layer with the core stand-in behind it, against plain loops;
// and the complex rotation set-up and ?cabs1, whose argument types the
// reference test programs do not exercise.

#define RVN_Complex8 std::complex<float>
// The two complex macros are set ahead of rvn_blas.h so that its prototypes take std::complex
// pointers; the tests can then hand over vector data and function addresses without casts.
#define RVN_Complex16 std::complex<double>
#include <complex>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "rvn_blas.h"

namespace {

// Lets if constexpr drop the branch that does not fit the element type: a real T never reaches the
// two-part constructor in val or the result pointer in Sparse::dot.
template <class T> struct is_complex : std::false_type {};
template <class R> struct is_complex<std::complex<R>> : std::true_type {};

// The flag has no effect on a real v. std::conj of a real number would return a std::complex,
// which is why that branch is left out for real types.
template <class T> T cj(T v, bool conj) {
  if constexpr (is_complex<T>::value) return conj ? std::conj(v) : v;
  else return v;
}

// Distinct, exactly representable values.
template <class T> T val(int i) {
  // For example val(1) is 1.5 or (1.5, -0.75), and val(-5) is -1.5 or (-1.5, -2.25). Halves and
  // quarters of small integers carry no rounding even in float, so copied values can be compared
  // with EXPECT_EQ.
  if constexpr (is_complex<T>::value) return T(0.5 * i + 1, 0.25 * i - 1);
  else return T(0.5 * i + 1);
}
template <class T> std::vector<T> vec(int n, int from) {
  std::vector<T> v;
  for (int i = 0; i < n; ++i) v.push_back(val<T>(from + i));
  return v;
}

// A relative bound, a little above the rounding of a short sum in each precision.
template <class T> double tol() { return std::is_same_v<T, float> || std::is_same_v<T, std::complex<float>> ? 1e-5 : 1e-12; }

// Elements between strided entries must come back as they were, NaN included.
template <class T> bool both_nan(T a, T b) { return std::isnan(std::abs(a)) && std::isnan(std::abs(b)); }

// The 1 + |want| factor keeps the bound usable when the expected value is zero. A NaN on one side
// only still fails, because EXPECT_LE is false for NaN. ASSERT_EQ on the sizes leaves this helper
// before the loop could index past the shorter vector.
template <class T> void expect_near(const std::vector<T>& got, const std::vector<T>& want, double rel) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    if (!both_nan(got[i], want[i])) EXPECT_LE(std::abs(got[i] - want[i]), rel * (1 + std::abs(want[i]))) << "element " << i;
}

// ------------------------------------------------------------ sparse Level 1
// One precision's sparse routines; the complex dot products return their
// value through the hidden result pointer.
template <class T, auto Axpyi, auto Gthr, auto Gthrz, auto Sctr, auto DotU, auto DotC = DotU>
struct Sparse {
  using E = T;
  // The routines are template arguments, so each precision is one type and the typed tests below
  // reach them as S::axpyi and so on. Real precisions name one dot product, which then also serves
  // as DotC.
  static constexpr auto axpyi = Axpyi;
  static constexpr auto gthr = Gthr;
  static constexpr auto gthrz = Gthrz;
  static constexpr auto sctr = Sctr;
  // Hides the two calling forms: a real result is returned, a complex one is written through the
  // first argument. The -99 start value would show up in the comparison if the routine left the
  // result unwritten. For real types conj is ignored.
  static T dot(const rvn_int* nz, const T* x, const rvn_int* indx, const T* y, bool conj) {
    if constexpr (is_complex<T>::value) {
      T res(-99, -99);
      (conj ? DotC : DotU)(&res, nz, x, indx, y);
      return res;
    } else {
      return DotU(nz, x, indx, y);
    }
  }
};

template <class S> class SparseLevel1 : public ::testing::Test {};
using Precisions = ::testing::Types<Sparse<float, &saxpyi, &sgthr, &sgthrz, &ssctr, &sdoti>,
                                    Sparse<double, &daxpyi, &dgthr, &dgthrz, &dsctr, &ddoti>,
                                    Sparse<std::complex<float>, &caxpyi, &cgthr, &cgthrz, &csctr, &cdotui, &cdotci>,
                                    Sparse<std::complex<double>, &zaxpyi, &zgthr, &zgthrz, &zsctr, &zdotui, &zdotci>>;
TYPED_TEST_SUITE(SparseLevel1, Precisions);

// Positions are 1-based and need not be sorted; y has entries the sparse
// vector does not touch.
const std::vector<rvn_int> kIndx = {4, 1, 7};
constexpr rvn_int kNz = 3;
// With the 1-based positions 4, 1 and 7 the routines touch y[3], y[0] and y[6]; the other five
// elements must stay as they were. kNz has to equal the size of kIndx, and kLen must be at least
// the largest position.
constexpr int kLen = 8;

TYPED_TEST(SparseLevel1, AxpyiDotGatherScatter) {
  using S = TypeParam;
  using T = typename S::E;
  const rvn_int nz = kNz;
  const std::vector<T> x = vec<T>(kNz, 1), y0 = vec<T>(kLen, 10);
  const T a = val<T>(-5);

  std::vector<T> y = y0, want = y0;
  S::axpyi(&nz, &a, x.data(), kIndx.data(), y.data());
  // In double the first step gives want[3] = 7.5 + (-1.5)(1.5) = 5.25; the - 1 turns the 1-based
  // position into a vector index.
  for (int i = 0; i < kNz; ++i) want[kIndx[i] - 1] += a * x[i];
  expect_near(y, want, tol<T>());

  for (const bool conj : {false, true}) {
    if (!is_complex<T>::value && conj) continue;
    T sum{};
    // Conjugation applies to the sparse operand x, not to y. In double the sum is 1.5*7.5 + 2*6 +
    // 2.5*9 = 45.75, far from zero, so a purely relative bound is enough.
    for (int i = 0; i < kNz; ++i) sum += cj(x[i], conj) * y0[kIndx[i] - 1];
    EXPECT_LE(std::abs(S::dot(&nz, x.data(), kIndx.data(), y0.data(), conj) - sum), tol<T>() * std::abs(sum))
        << (conj ? "conjugated" : "plain");
  }

  // No element of y0 equals -1, so a slot the gather skipped is noticed. Gathering does no
  // arithmetic, hence the exact comparisons here and below.
  std::vector<T> g(kNz, T(-1));
  y = y0;
  S::gthr(&nz, y.data(), g.data(), kIndx.data());
  for (int i = 0; i < kNz; ++i) EXPECT_EQ(g[i], y0[kIndx[i] - 1]);
  EXPECT_EQ(y, y0);

  g.assign(kNz, T(-1));
  // The zeroing gather returns the same elements and clears their places in y, leaving the gaps
  // alone.
  S::gthrz(&nz, y.data(), g.data(), kIndx.data());
  want = y0;
  for (int i = 0; i < kNz; ++i) {
    EXPECT_EQ(g[i], y0[kIndx[i] - 1]);
    want[kIndx[i] - 1] = T{};
  }
  EXPECT_EQ(y, want);

  // y has zeros after the previous step and is restored first. Scatter must replace the elements,
  // not add to them: y[3] becomes x[0].
  y = y0;
  S::sctr(&nz, x.data(), kIndx.data(), y.data());
  want = y0;
  for (int i = 0; i < kNz; ++i) want[kIndx[i] - 1] = x[i];
  EXPECT_EQ(y, want);
}

// With a count of 0 or -2 the vectors keep their start values, and the dot product must still
// deliver an exact zero. For complex types that means the result is written even though there is
// nothing to sum.
TYPED_TEST(SparseLevel1, NonPositiveCountsTouchNothing) {
  using S = TypeParam;
  using T = typename S::E;
  const std::vector<T> x = vec<T>(kNz, 1), y0 = vec<T>(kLen, 10);
  const T a = val<T>(2);
  for (const rvn_int nz : {rvn_int{0}, rvn_int{-2}}) {
    std::vector<T> y = y0, g(kNz, T(-1));
    S::axpyi(&nz, &a, x.data(), kIndx.data(), y.data());
    S::sctr(&nz, x.data(), kIndx.data(), y.data());
    S::gthrz(&nz, y.data(), g.data(), kIndx.data());
    EXPECT_EQ(y, y0);
    EXPECT_EQ(g, std::vector<T>(kNz, T(-1)));
    EXPECT_EQ(S::dot(&nz, x.data(), kIndx.data(), y0.data(), true), T{});
  }
}

// T is named by the caller because it cannot be deduced from F. With c = 0.6 and s = 0.8 the
// squares add up to 1, so this is a true rotation.
template <class T, class F> void check_roti(F roti) {
  const rvn_int nz = kNz;
  const std::vector<T> x0 = vec<T>(kNz, 1), y0 = vec<T>(kLen, 10);
  const T c = 0.6, s = 0.8;
  std::vector<T> x = x0, y = y0, wx = x0, wy = y0;
  for (int i = 0; i < kNz; ++i) {
    // Both old values are taken from the untouched copies, since each new value needs both. For i
    // = 0 in double, t = 1.5 and yi = 7.5 give wx[0] = 6.9 and wy[3] = 3.3.
    const T t = x0[i], yi = y0[kIndx[i] - 1];
    wx[i] = c * t + s * yi;
    wy[kIndx[i] - 1] = c * yi - s * t;
  }
  roti(&nz, x.data(), kIndx.data(), y.data(), &c, &s);
  expect_near(x, wx, tol<T>());
  expect_near(y, wy, tol<T>());
}
TEST(SparseRotation, RotiRotatesTheStoredEntries) {
  check_roti<float>(&sroti);
  check_roti<double>(&droti);
}

// -------------------------------------------- real-complex general product
// Plain y := alpha*op(A)*x + beta*y, op by trans (N, T or C), A m by n.
template <class TA, class T>
std::vector<T> gemv_ref(char trans, bool conj, rvn_int m, rvn_int n, T alpha, const std::vector<TA>& a, rvn_int lda,
                        const std::vector<T>& x, rvn_int incx, T beta, std::vector<T> y, rvn_int incy) {
  // Any letter other than N or n means transposed; whether the elements are conjugated is decided
  // by conj alone, not by the letter C.
  const bool t = trans != 'N' && trans != 'n';
  const rvn_int leny = t ? n : m, lenx = t ? m : n;
  // A negative increment walks the storage backwards: with lenx = 3 and incx = -2, logical
  // elements 0, 1, 2 sit at indices 4, 2, 0.
  auto xi = [&](rvn_int i) { return x[incx > 0 ? i * incx : (lenx - 1 - i) * -incx]; };
  auto yi = [&](rvn_int i) -> T& { return y[incy > 0 ? i * incy : (leny - 1 - i) * -incy]; };
  for (rvn_int i = 0; i < leny; ++i) {
    T sum{};
    for (rvn_int j = 0; j < lenx; ++j) sum += (t ? cj(T(a[j + i * lda]), conj) : T(a[i + j * lda])) * xi(j);
    // With beta zero the old y is not read, so a NaN there does not spread into the result. y is a
    // by-value copy, so the caller's vector stays intact for the real call.
    yi(i) = alpha * sum + (beta == T{} ? T{} : beta * yi(i));
  }
  return y;
}

template <class TA, class T, class F> void check_real_complex(F gemv) {
  // lda is larger than m, so each column ends in two padding elements that hold nonzero values and
  // would disturb the result if they were read as matrix entries.
  const rvn_int m = 3, n = 4, lda = 5;
  std::vector<TA> a(lda * n);
  for (size_t i = 0; i < a.size(); ++i) a[i] = TA(0.5 * i - 3);
  const T alpha(1.5, -0.5);
  for (const char* trans : {"N", "t", "C"}) {
    for (const rvn_int incx : {1, -2}) {
      for (const rvn_int incy : {1, -3}) {
        for (const T beta : {T(0), T(0.5, 2)}) {
          SCOPED_TRACE(std::string("trans ") + trans + ", incx " + std::to_string(incx) + ", incy " +
                       std::to_string(incy) + ", beta " + std::to_string(beta.real()));
          const bool t = *trans != 'N';
          const rvn_int lenx = t ? m : n, leny = t ? n : m;
          // The smallest storage that holds the strided vector: 4 elements at increment -2 need 1
          // + 3*2 = 7.
          const std::vector<T> x = vec<T>(1 + (lenx - 1) * std::abs(incx), 1);
          std::vector<T> y = vec<T>(1 + (leny - 1) * std::abs(incy), 7);
          // NaN must be in place before the reference is computed. The addressed elements then
          // have to come out finite, while the gaps stay NaN in both vectors, which expect_near
          // accepts.
          if (beta == T(0)) y.assign(y.size(), T(std::numeric_limits<typename T::value_type>::quiet_NaN()));
          const std::vector<T> want = gemv_ref(*trans, false, m, n, alpha, a, lda, x, incx, beta, y, incy);
          gemv(trans, &m, &n, &alpha, a.data(), &lda, x.data(), &incx, &beta, y.data(), &incy);
          expect_near(y, want, tol<T>());
        }
      }
    }
  }
  // An empty matrix leaves y as it was, whatever beta.
  const rvn_int zero = 0, one = 1;
  // Scaling by beta would turn this into (6, 8). The one element also stands in for x, which has
  // no elements when n is 0.
  std::vector<T> y = {T(3, 4)};
  const T beta(2, 0);
  gemv("N", &m, &zero, &alpha, a.data(), &lda, y.data(), &one, &beta, y.data(), &one);
  EXPECT_EQ(y[0], T(3, 4));
}

TEST(RealComplexGemv, MatchesPlainLoops) {
  check_real_complex<float, std::complex<float>>(&scgemv);
  check_real_complex<double, std::complex<double>>(&dzgemv);
}

// ---------------------------------------------- two-vector general product
template <class T, class F> void check_gem2v(F gem2v, bool conj) {
  // The four increments differ in size or sign, so mixing up two vectors or their strides changes
  // the result. x1 and y2 have n elements, x2 and y1 have m.
  const rvn_int m = 3, n = 4, lda = 5;
  const std::vector<T> a = vec<T>(lda * n, -9);
  const T alpha = val<T>(3), beta = val<T>(-4);
  const rvn_int incx1 = 2, incx2 = -1, incy1 = -3, incy2 = 1;
  const std::vector<T> x1 = vec<T>(1 + (n - 1) * 2, 1), x2 = vec<T>(m, 20);
  std::vector<T> y1 = vec<T>(1 + (m - 1) * 3, 30), y2 = vec<T>(n, 40);
  // Both references are computed before the call, which overwrites y1 and y2. The two products
  // share alpha and beta, and conj matters only for the transposed one.
  const auto w1 = gemv_ref('N', conj, m, n, alpha, a, lda, x1, incx1, beta, y1, incy1);
  const auto w2 = gemv_ref('T', conj, m, n, alpha, a, lda, x2, incx2, beta, y2, incy2);
  gem2v(&m, &n, &alpha, a.data(), &lda, x1.data(), &incx1, x2.data(), &incx2, &beta, y1.data(), &incy1, y2.data(),
        &incy2);
  expect_near(y1, w1, tol<T>());
  expect_near(y2, w2, tol<T>());
}

TEST(TwoVectorGemv, FirstProductByATheSecondByItsTranspose) {
  check_gem2v<float>(&sgem2vu, false);
  check_gem2v<double>(&dgem2vu, false);
  check_gem2v<std::complex<float>>(&cgem2vc, true);
  check_gem2v<std::complex<double>>(&zgem2vc, true);
}

// ------------------------------------------ complex rotation set-up, cabs1
template <class T, class R, class F> void check_complex_rotg(F rotg) {
  // The copies are needed because a is overwritten with r. If c were left at -9, the last check
  // would see at least 81 instead of 1.
  T a(3, -1), b(-2, 5), s(-9, -9);
  R c = -9;
  const T a0 = a, b0 = b;
  rotg(&a, &b, &c, &s);
  // [c s; -conj(s) c] takes (a, b) to (r, 0), and r is left in a.
  EXPECT_NEAR(std::abs(c * a0 + s * b0 - a), 0, 1e3 * std::numeric_limits<R>::epsilon() * std::abs(a));
  EXPECT_NEAR(std::abs(-std::conj(s) * a0 + c * b0), 0, 1e3 * std::numeric_limits<R>::epsilon() * std::abs(a));
  EXPECT_NEAR(c * c + std::norm(s), 1, 1e2 * std::numeric_limits<R>::epsilon());
}

TEST(RotationSetUp, ComplexRotgTakesARealCosine) {
  check_complex_rotg<std::complex<float>, float>(&crotg);
  check_complex_rotg<std::complex<double>, double>(&zrotg);
}

TEST(RotationSetUp, Cabs1AddsTheAbsoluteParts) {
  // The sum 3 + 4 = 7 differs from the modulus 5, so the two cannot be confused. Both inputs give
  // exact sums.
  const std::complex<float> zs(3, -4);
  const std::complex<double> zd(-1.5, 2.25);
  EXPECT_EQ(scabs1(&zs), 7.0f);
  EXPECT_EQ(dcabs1(&zd), 3.75);
}

}  // namespace
