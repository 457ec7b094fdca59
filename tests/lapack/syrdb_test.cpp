// The reduction of a symmetric (Hermitian) matrix to tridiagonal form
// through a band matrix (?syrdb, ?herdb), all four precisions: T keeps the
// eigenvalues of A, Q is orthonormal with Q^H A Q = T, and JOBZ = 'U'
// multiplies the caller's matrix by that Q.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

#include "rvn_lapack.h"

namespace {

using cd = std::complex<double>;

template <class T>
struct Prec;
#define SYRDB_PREC(T, RT, syrdb_fn, sterf_fn, ev_fn) \
  template <>                                        \
  struct Prec<T> {                                   \
    using R = RT;                                    \
    static constexpr auto syrdb = &syrdb_fn;         \
    static constexpr auto sterf = &sterf_fn;         \
    static constexpr auto ev = &ev_fn;               \
  };
SYRDB_PREC(float, float, ssyrdb, ssterf, ssyev)
SYRDB_PREC(double, double, dsyrdb, dsterf, dsyev)
SYRDB_PREC(RVN_Complex8, float, cherdb, ssterf, cheev)
SYRDB_PREC(RVN_Complex16, double, zherdb, dsterf, zheev)
#undef SYRDB_PREC

template <class T>
constexpr bool is_complex = !std::is_floating_point_v<T>;

// The eigenvalues of the N x N matrix A (ascending), by ?syev or ?heev.
template <class T>
void eigenvalues(rvn_int n, T* a, typename Prec<T>::R* w) {
  rvn_int lwork = 3 * n + 64, info = 0;
  std::vector<T> work(static_cast<size_t>(lwork));
  if constexpr (is_complex<T>) {
    std::vector<typename Prec<T>::R> rwork(static_cast<size_t>(3 * n));
    Prec<T>::ev("N", "U", &n, a, &n, w, work.data(), &lwork, rwork.data(), &info);
  } else {
    Prec<T>::ev("N", "U", &n, a, &n, w, work.data(), &lwork, &info);
  }
}

template <class T>
cd get(const T& v) {
  if constexpr (is_complex<T>) return {v.real, v.imag};
  else return {v, 0};
}
template <class T>
T make(cd v) {
  if constexpr (is_complex<T>) return {static_cast<decltype(T{}.real)>(v.real()), static_cast<decltype(T{}.real)>(v.imag())};
  else return static_cast<T>(v.real());
}

// A random Hermitian (real: symmetric) matrix, both triangles stored.
template <class T>
std::vector<T> hermitian(rvn_int n, rvn_int ld, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<T> a(static_cast<size_t>(ld * n), make<T>(cd(99, 99)));
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i <= j; ++i) {
      const cd v = i == j ? cd(u(gen), 0) : cd(u(gen), is_complex<T> ? u(gen) : 0);
      a[i + j * ld] = make<T>(v);
      a[j + i * ld] = make<T>(std::conj(v));
    }
  return a;
}

template <class T>
std::vector<cd> widen(const std::vector<T>& a) {
  std::vector<cd> w(a.size());
  for (size_t i = 0; i < a.size(); ++i) w[i] = get(a[i]);
  return w;
}

// C = op(A) B for N x N matrices, op the conjugate transpose when asked.
std::vector<cd> product(rvn_int n, const cd* a, rvn_int lda, bool adjoint, const cd* b, rvn_int ldb) {
  std::vector<cd> c(static_cast<size_t>(n * n));
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i < n; ++i) {
      cd s = 0;
      for (rvn_int k = 0; k < n; ++k) s += (adjoint ? std::conj(a[k + i * lda]) : a[i + k * lda]) * b[k + j * ldb];
      c[i + j * n] = s;
    }
  return c;
}

struct Case {
  const char* jobz;
  const char* uplo;
  rvn_int n, kd;
  bool short_work;  // LWORK = 1 instead of the size the query answers
};

const Case kCases[] = {
    {"N", "U", 6, 1, false},  {"N", "L", 9, 3, false}, {"N", "U", 12, 11, true}, {"N", "L", 40, 8, false},
    {"n", "l", 7, 6, true},   {"V", "U", 8, 2, false}, {"V", "L", 10, 9, false}, {"V", "L", 33, 1, true},
    {"U", "U", 7, 3, false},  {"U", "L", 9, 1, true},  {"u", "U", 20, 19, false},
};

template <class T>
class Syrdb : public ::testing::Test {};
using Types = ::testing::Types<float, double, RVN_Complex8, RVN_Complex16>;
TYPED_TEST_SUITE(Syrdb, Types);

TYPED_TEST(Syrdb, ReducesToTridiagonalForm) {
  using T = TypeParam;
  using P = Prec<T>;
  using R = typename P::R;
  const double eps = std::numeric_limits<R>::epsilon();
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.jobz << c.uplo << " n=" << c.n << " kd=" << c.kd);
    const rvn_int n = c.n, lda = n + 3, ldz = n + 2;
    const bool vectors = (*c.jobz & ~0x20) != 'N', update = (*c.jobz & ~0x20) == 'U';
    const std::vector<T> a0 = hermitian<T>(n, lda, 7u + static_cast<unsigned>(n));
    std::vector<T> a = a0;
    std::vector<R> d(n, R(-7)), e(n, R(-7));
    std::vector<T> tau(n, make<T>(-7));
    std::vector<T> z0(static_cast<size_t>(ldz * n));
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(-1, 1);
    for (auto& v : z0) v = make<T>(cd(u(gen), is_complex<T> ? u(gen) : 0));
    std::vector<T> z = z0;

    // The query answers a size at least 1, and the call with it succeeds.
    T query{};
    rvn_int lwork = -1, info = -5;
    P::syrdb(c.jobz, c.uplo, &n, &c.kd, a.data(), &lda, d.data(), e.data(), tau.data(), z.data(), &ldz, &query,
             &lwork, &info);
    ASSERT_EQ(info, 0);
    const double answered = get(query).real();
    ASSERT_GE(answered, 1.0);
    lwork = c.short_work ? 1 : static_cast<rvn_int>(answered);
    std::vector<T> work(static_cast<size_t>(std::max<rvn_int>(lwork, 1)));
    P::syrdb(c.jobz, c.uplo, &n, &c.kd, a.data(), &lda, d.data(), e.data(), tau.data(), z.data(), &ldz,
             work.data(), &lwork, &info);
    ASSERT_EQ(info, 0);

    // The eigenvalues of T are those of A.
    std::vector<T> full(a0.begin(), a0.end());
    std::vector<T> packed(static_cast<size_t>(n * n));
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < n; ++i) packed[i + j * n] = full[i + j * lda];
    std::vector<R> want(n);
    eigenvalues<T>(n, packed.data(), want.data());
    std::vector<R> got = d, off = e;
    P::sterf(&n, got.data(), off.data(), &info);
    ASSERT_EQ(info, 0);
    double norm = 0;
    for (R w : want) norm = std::max(norm, std::abs(static_cast<double>(w)));
    const double tol = 30.0 * n * eps * norm;
    for (rvn_int i = 0; i < n; ++i) EXPECT_NEAR(got[i], want[i], tol) << i;
    if (!vectors) continue;

    // Q itself: from this call (JOBZ = 'V'), or from a call that forms it
    // on the same matrix (JOBZ = 'U').
    std::vector<T> q = z;
    if (update) {
      std::vector<T> a2 = a0, w2(static_cast<size_t>(64 * n));
      std::vector<R> d2(n), e2(n);
      std::vector<T> tau2(n);
      rvn_int lw2 = static_cast<rvn_int>(w2.size());
      P::syrdb("V", c.uplo, &n, &c.kd, a2.data(), &lda, d2.data(), e2.data(), tau2.data(), q.data(), &ldz,
               w2.data(), &lw2, &info);
      ASSERT_EQ(info, 0);
      for (rvn_int i = 0; i < n; ++i) EXPECT_EQ(d2[i], d[i]);
    }
    const std::vector<cd> qw = widen(q), aw = widen(a0);
    const std::vector<cd> qtq = product(n, qw.data(), ldz, true, qw.data(), ldz);
    const std::vector<cd> aq = product(n, aw.data(), lda, false, qw.data(), ldz);
    const std::vector<cd> t = product(n, qw.data(), ldz, true, aq.data(), n);
    double worst_orth = 0, worst_t = 0;
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < n; ++i) {
        worst_orth = std::max(worst_orth, std::abs(qtq[i + j * n] - cd(i == j ? 1 : 0)));
        cd want_t = 0;
        if (i == j) want_t = d[i];
        if (i == j + 1 || j == i + 1) want_t = e[std::min(i, j)];
        worst_t = std::max(worst_t, std::abs(t[i + j * n] - want_t));
      }
    EXPECT_LT(worst_orth, 30.0 * n * eps);
    EXPECT_LT(worst_t, 30.0 * n * eps * norm);
    if (!update) continue;
    // Z = Z0 Q.
    const std::vector<cd> zw = widen(z0);
    const std::vector<cd> zq = product(n, zw.data(), ldz, false, qw.data(), ldz);
    double worst_z = 0;
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < n; ++i) worst_z = std::max(worst_z, std::abs(get(z[i + j * ldz]) - zq[i + j * n]));
    EXPECT_LT(worst_z, 30.0 * n * eps);
  }
}

// Q fills N rows of Z: a Z shorter than that is refused rather than
// written past, although the layer's own tests let it through.
TYPED_TEST(Syrdb, RefusesShortZForQ) {
  using T = TypeParam;
  using P = Prec<T>;
  using R = typename P::R;
  const rvn_int n = 4, kd = 2, ldz = 1, lwork = 64;
  std::vector<T> a = hermitian<T>(n, n, 1), z(1, make<T>(5)), tau(n), work(lwork);
  std::vector<R> d(n), e(n);
  rvn_int info = 0;
  P::syrdb("V", "U", &n, &kd, a.data(), &n, d.data(), e.data(), tau.data(), z.data(), &ldz, work.data(), &lwork,
           &info);
  EXPECT_EQ(info, -11);
  EXPECT_EQ(get(z[0]), cd(5));
}

}  // namespace
