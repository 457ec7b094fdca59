// The extra-precise refinement family through the layer and the core
// stand-in: systems whose exact solution is known (integer matrices and
// solutions, so that B = A X is exact), from condition 1e2 to 1e14, solved
// by the expert drivers; their error bounds must hold and their solutions
// be at least as accurate as those of the ordinary expert driver. The
// condition functions against the condition computed from an explicit
// inverse, and the pivot growth factors against their definitions.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "rvn_lapack.h"

namespace {

using cd = std::complex<double>;
using cf = std::complex<float>;
using ld = long double;

// Column-major square matrices of long double, exact integers here.
struct Exact {
  std::string name;
  rvn_int n;
  std::vector<ld> a;  // n * n
  ld at(rvn_int i, rvn_int j) const { return a[static_cast<size_t>(i + j * n)]; }
};

// The Hilbert matrix times lcm(1 .. 2n-1): integers, condition about
// e^(3.5 n). Graded: rows times 2^(2i), columns times 2^-(i) (exact).
Exact hilbert(rvn_int n, bool graded) {
  ld l = 1;
  for (rvn_int k = 1; k < 2 * n; ++k)
    l = static_cast<ld>(std::lcm(static_cast<long long>(l), static_cast<long long>(k)));
  Exact e{(graded ? "graded hilbert " : "hilbert ") + std::to_string(n), n,
          std::vector<ld>(static_cast<size_t>(n * n))};
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i < n; ++i)
      e.a[static_cast<size_t>(i + j * n)] =
          l / (i + j + 1) * (graded ? std::ldexp(1.0L, static_cast<int>(2 * i - j)) : 1);
  return e;
}

// A random integer matrix whose last row is the sum of the first two plus
// one unit: a nearly dependent row, condition about the entries' size
// squared times n.
Exact near_singular(rvn_int n, int bits, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<long long> u(-(1LL << bits), 1LL << bits);
  Exact e{"near-singular " + std::to_string(n) + "/" + std::to_string(bits), n,
          std::vector<ld>(static_cast<size_t>(n * n))};
  for (auto& v : e.a) v = static_cast<ld>(u(gen));
  for (rvn_int j = 0; j < n; ++j) e.a[static_cast<size_t>(n - 1 + j * n)] = e.at(0, j) + e.at(1, j) + (j == 0 ? 1 : 0);
  return e;
}

// Inverse by Gauss-Jordan in long double with partial pivoting.
std::vector<ld> inverse(const Exact& e) {
  const rvn_int n = e.n;
  std::vector<ld> m = e.a, inv(static_cast<size_t>(n * n), 0);
  for (rvn_int i = 0; i < n; ++i) inv[static_cast<size_t>(i + i * n)] = 1;
  auto M = [&](rvn_int i, rvn_int j) -> ld& { return m[static_cast<size_t>(i + j * n)]; };
  auto I = [&](rvn_int i, rvn_int j) -> ld& { return inv[static_cast<size_t>(i + j * n)]; };
  for (rvn_int k = 0; k < n; ++k) {
    rvn_int p = k;
    for (rvn_int i = k + 1; i < n; ++i)
      if (std::fabs(M(i, k)) > std::fabs(M(p, k))) p = i;
    for (rvn_int j = 0; j < n; ++j) std::swap(M(k, j), M(p, j)), std::swap(I(k, j), I(p, j));
    const ld d = M(k, k);
    for (rvn_int j = 0; j < n; ++j) M(k, j) /= d, I(k, j) /= d;
    for (rvn_int i = 0; i < n; ++i) {
      if (i == k) continue;
      const ld f = M(i, k);
      for (rvn_int j = 0; j < n; ++j) M(i, j) -= f * M(k, j), I(i, j) -= f * I(k, j);
    }
  }
  return inv;
}

ld cond_inf(const Exact& e) {
  const std::vector<ld> inv = inverse(e);
  auto norm = [&](const std::vector<ld>& m) {
    ld best = 0;
    for (rvn_int i = 0; i < e.n; ++i) {
      ld row = 0;
      for (rvn_int j = 0; j < e.n; ++j) row += std::fabs(m[static_cast<size_t>(i + j * e.n)]);
      best = std::max(best, row);
    }
    return best;
  };
  return norm(e.a) * norm(inv);
}

// Errors of a computed solution against the exact one.
struct Errors {
  double norm, comp;
};
template <class T>
Errors errors(const std::vector<T>& x, const std::vector<T>& exact) {
  double num = 0, den = 0, comp = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double d = std::abs(std::complex<double>(x[i]) - std::complex<double>(exact[i]));
    num = std::max(num, d);
    den = std::max(den, std::abs(std::complex<double>(exact[i])));
    comp = std::max(comp, d / std::abs(std::complex<double>(exact[i])));
  }
  return {num / den, comp};
}

// One system for a driver of element type T: A (complex: A + i A, which
// keeps the products exact), the exact solution 1, -2, 3, ... and B.
template <class T>
struct Problem {
  rvn_int n;
  std::vector<T> a, b, x_exact;
};
template <class T>
Problem<T> problem(const Exact& e) {
  Problem<T> p{e.n, {}, {}, {}};
  for (ld v : e.a) {
    if constexpr (std::is_floating_point_v<T>)
      p.a.push_back(static_cast<T>(v));
    else
      p.a.push_back(T(static_cast<typename T::value_type>(v), static_cast<typename T::value_type>(v)));
  }
  for (rvn_int i = 0; i < e.n; ++i) p.x_exact.push_back(T((i % 2 ? -1 : 1) * (i + 1)));
  for (rvn_int i = 0; i < e.n; ++i) {
    T s(0);
    for (rvn_int j = 0; j < e.n; ++j) s += p.a[static_cast<size_t>(i + j * e.n)] * p.x_exact[static_cast<size_t>(j)];
    p.b.push_back(s);
  }
  return p;
}

// What a driver returns for one right-hand side.
template <class T>
struct Result {
  rvn_int info;
  std::vector<T> x;
  double rcond, berr, norm_trust, norm_bound, comp_trust, comp_bound;
  char equed;
};

// The bounds that are trusted hold, and a trusted normwise bound is tight
// enough to be of use (within the condition times the precision).
template <class T>
void check_bounds(const std::string& what, const Problem<T>& p, const Result<T>& r) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(r.info == 0 || r.info == p.n + 1) << r.info;
  const Errors e = errors(r.x, p.x_exact);
  if (r.norm_trust == 1) EXPECT_LE(e.norm, r.norm_bound);
  if (r.comp_trust == 1) EXPECT_LE(e.comp, r.comp_bound);
  EXPECT_EQ(r.info == p.n + 1, r.norm_trust == 0 || r.comp_trust == 0);
  EXPECT_LE(r.norm_bound, 1.0);
  EXPECT_LT(r.berr, 1e-5);
}

// The arguments of an expert driver call for one right-hand side of order n.
template <class T>
struct Space {
  using R = decltype(std::real(T{}));
  rvn_int n, one = 1, nerr = 3, nparams = 0;
  std::vector<T> af, x, work;
  std::vector<R> r, c, rw, en, ec, params;
  std::vector<rvn_int> ipiv, iw;
  R rcond = 0, rpvgrw = 0, berr = 0;
  char equed = 'N';
  rvn_int info = -1;
  explicit Space(rvn_int order)
      : n(order),
        af(static_cast<size_t>(n * n)),
        x(static_cast<size_t>(n)),
        work(static_cast<size_t>(4 * n)),
        r(static_cast<size_t>(n)),
        c(r.size()),
        rw(work.size()),
        en(3),
        ec(3),
        params(3),
        ipiv(r.size()),
        iw(r.size()) {}
};

// ?gesvxx with equilibration, and ?gesvx for the comparison.
template <class T>
Result<T> gesvxx(Problem<T> p) {
  Space<T> w(p.n);
  auto& [n, one, nerr, nparams, af, x, work, r, c, rw, en, ec, params, ipiv, iw, rcond, rpvgrw, berr, equed, info] = w;
  T* A = p.a.data();
  T* B = p.b.data();
  if constexpr (std::is_same_v<T, double>)
    dgesvxx("E", "N", &n, &one, A, &n, af.data(), &n, ipiv.data(), &equed, r.data(), c.data(), B, &n, x.data(), &n,
            &rcond, &rpvgrw, &berr, &nerr, en.data(), ec.data(), &nparams, params.data(), rw.data(), iw.data(), &info);
  else if constexpr (std::is_same_v<T, float>)
    sgesvxx("E", "N", &n, &one, A, &n, af.data(), &n, ipiv.data(), &equed, r.data(), c.data(), B, &n, x.data(), &n,
            &rcond, &rpvgrw, &berr, &nerr, en.data(), ec.data(), &nparams, params.data(), rw.data(), iw.data(), &info);
  else if constexpr (std::is_same_v<T, cd>)
    zgesvxx("E", "N", &n, &one, reinterpret_cast<RVN_Complex16*>(A), &n, reinterpret_cast<RVN_Complex16*>(af.data()),
            &n, ipiv.data(), &equed, r.data(), c.data(), reinterpret_cast<RVN_Complex16*>(B), &n,
            reinterpret_cast<RVN_Complex16*>(x.data()), &n, &rcond, &rpvgrw, &berr, &nerr, en.data(), ec.data(),
            &nparams, params.data(), reinterpret_cast<RVN_Complex16*>(work.data()), rw.data(), &info);
  else
    cgesvxx("E", "N", &n, &one, reinterpret_cast<RVN_Complex8*>(A), &n, reinterpret_cast<RVN_Complex8*>(af.data()), &n,
            ipiv.data(), &equed, r.data(), c.data(), reinterpret_cast<RVN_Complex8*>(B), &n,
            reinterpret_cast<RVN_Complex8*>(x.data()), &n, &rcond, &rpvgrw, &berr, &nerr, en.data(), ec.data(),
            &nparams, params.data(), reinterpret_cast<RVN_Complex8*>(work.data()), rw.data(), &info);
  return {info, x, rcond, berr, en[0], en[1], ec[0], ec[1], equed};
}

template <class T>
std::vector<T> gesvx(Problem<T> p) {
  using R = decltype(std::real(T{}));
  const rvn_int n = p.n, one = 1;
  std::vector<T> af(p.a.size()), x(static_cast<size_t>(n)), work(static_cast<size_t>(4 * n));
  std::vector<R> r(static_cast<size_t>(n)), c(r.size()), rw(static_cast<size_t>(4 * n));
  std::vector<rvn_int> ipiv(static_cast<size_t>(n)), iw(static_cast<size_t>(n));
  R rcond = 0, ferr = 0, berr = 0;
  char equed = 'N';
  rvn_int info = -1;
  if constexpr (std::is_same_v<T, double>)
    dgesvx("E", "N", &n, &one, p.a.data(), &n, af.data(), &n, ipiv.data(), &equed, r.data(), c.data(), p.b.data(), &n,
           x.data(), &n, &rcond, &ferr, &berr, rw.data(), iw.data(), &info);
  else if constexpr (std::is_same_v<T, float>)
    sgesvx("E", "N", &n, &one, p.a.data(), &n, af.data(), &n, ipiv.data(), &equed, r.data(), c.data(), p.b.data(), &n,
           x.data(), &n, &rcond, &ferr, &berr, rw.data(), iw.data(), &info);
  else
    zgesvx("E", "N", &n, &one, reinterpret_cast<RVN_Complex16*>(p.a.data()), &n,
           reinterpret_cast<RVN_Complex16*>(af.data()), &n, ipiv.data(), &equed, r.data(), c.data(),
           reinterpret_cast<RVN_Complex16*>(p.b.data()), &n, reinterpret_cast<RVN_Complex16*>(x.data()), &n, &rcond,
           &ferr, &berr, reinterpret_cast<RVN_Complex16*>(work.data()), rw.data(), &info);
  return x;
}

std::vector<Exact> double_cases() {
  std::vector<Exact> cases;
  for (rvn_int n : {3, 5, 7, 9, 10, 12}) cases.push_back(hilbert(n, false));
  for (rvn_int n : {4, 8}) cases.push_back(hilbert(n, true));
  cases.push_back(near_singular(6, 8, 1));
  cases.push_back(near_singular(8, 16, 2));
  cases.push_back(near_singular(10, 22, 3));
  cases.push_back(near_singular(9, 26, 4));
  return cases;
}

TEST(Refinement, GesvxxBoundsHoldAndBeatTheOrdinaryDriver) {
  ld lo = 1e300L, hi = 0;
  for (const Exact& e : double_cases()) {
    const ld cond = cond_inf(e);
    lo = std::min(lo, cond), hi = std::max(hi, cond);
    const std::string what = e.name + " cond " + std::to_string(static_cast<double>(cond));
    const Problem<double> p = problem<double>(e);
    const Result<double> r = gesvxx(p);
    check_bounds(what, p, r);
    const Errors xx = errors(r.x, p.x_exact), vx = errors(gesvx(p), p.x_exact);
    EXPECT_LE(xx.norm, std::max(vx.norm, 4e-16)) << what;
    // Where the condition allows it, the refined solution is correct to
    // the working precision, the bound saying so.
    if (cond < 1e13) {
      EXPECT_LT(xx.norm, 1e-15) << what;
      EXPECT_EQ(r.norm_trust, 1) << what;
      EXPECT_LT(r.norm_bound, 1e-14) << what;
    }
    if (e.name.rfind("graded", 0) == 0) EXPECT_NE(r.equed, 'N') << what;

    const Problem<cd> pz = problem<cd>(e);
    const Result<cd> rz = gesvxx(pz);
    check_bounds("complex " + what, pz, rz);
    EXPECT_LE(errors(rz.x, pz.x_exact).norm, std::max(errors(gesvx(pz), pz.x_exact).norm, 4e-16)) << what;
  }
  EXPECT_LT(lo, 1e3L);
  EXPECT_GT(hi, 1e13L);
}

TEST(Refinement, SingleGesvxxBoundsHoldAndBeatTheOrdinaryDriver) {
  // Exact in single precision: entries and sums below 2^24.
  for (const Exact& e : {hilbert(3, false), hilbert(4, false), hilbert(5, false), hilbert(4, true)}) {
    const Problem<float> p = problem<float>(e);
    const Result<float> r = gesvxx(p);
    check_bounds(e.name, p, r);
    EXPECT_LE(errors(r.x, p.x_exact).norm, std::max(errors(gesvx(p), p.x_exact).norm, 1e-7)) << e.name;
    EXPECT_EQ(r.norm_trust, 1) << e.name;
    const Problem<cf> pc = problem<cf>(e);
    check_bounds("complex " + e.name, pc, gesvxx(pc));
  }
}

// The symmetric, Hermitian, positive definite and band drivers on the
// Hilbert matrix (symmetric positive definite; as a band matrix with every
// diagonal): trusted bounds that hold and the exact solution where the
// condition allows.
template <class T>
Result<T> symmetric_driver(char which, Problem<T> p, const char* uplo) {
  Space<T> w(p.n);
  auto& [n, one, nerr, nparams, af, x, work, s, c, rw, en, ec, params, ipiv, iw, rcond, rpvgrw, berr, equed, info] = w;
  T* A = p.a.data();
  T* B = p.b.data();
  if constexpr (std::is_same_v<T, double>) {
    if (which == 'p')
      dposvxx("E", uplo, &n, &one, A, &n, af.data(), &n, &equed, s.data(), B, &n, x.data(), &n, &rcond, &rpvgrw, &berr,
              &nerr, en.data(), ec.data(), &nparams, params.data(), rw.data(), iw.data(), &info);
    else
      dsysvxx("E", uplo, &n, &one, A, &n, af.data(), &n, ipiv.data(), &equed, s.data(), B, &n, x.data(), &n, &rcond,
              &rpvgrw, &berr, &nerr, en.data(), ec.data(), &nparams, params.data(), rw.data(), iw.data(), &info);
  } else {
    auto z = [](T* v) { return reinterpret_cast<RVN_Complex16*>(v); };
    if (which == 'p')
      zposvxx("E", uplo, &n, &one, z(A), &n, z(af.data()), &n, &equed, s.data(), z(B), &n, z(x.data()), &n, &rcond,
              &rpvgrw, &berr, &nerr, en.data(), ec.data(), &nparams, params.data(), z(work.data()), rw.data(), &info);
    else if (which == 'h')
      zhesvxx("E", uplo, &n, &one, z(A), &n, z(af.data()), &n, ipiv.data(), &equed, s.data(), z(B), &n, z(x.data()), &n,
              &rcond, &rpvgrw, &berr, &nerr, en.data(), ec.data(), &nparams, params.data(), z(work.data()), rw.data(),
              &info);
    else
      zsysvxx("E", uplo, &n, &one, z(A), &n, z(af.data()), &n, ipiv.data(), &equed, s.data(), z(B), &n, z(x.data()), &n,
              &rcond, &rpvgrw, &berr, &nerr, en.data(), ec.data(), &nparams, params.data(), z(work.data()), rw.data(),
              &info);
  }
  return {info, x, rcond, berr, en[0], en[1], ec[0], ec[1], equed};
}

// A real Hilbert matrix as a complex Hermitian (and symmetric) one.
Problem<cd> hermitian_problem(const Exact& e) {
  Problem<cd> p{e.n, {}, {}, {}};
  for (ld v : e.a) p.a.push_back(cd(static_cast<double>(v), 0));
  for (rvn_int i = 0; i < e.n; ++i) p.x_exact.push_back(cd(i + 1, i % 2 ? -1 : 2));
  for (rvn_int i = 0; i < e.n; ++i) {
    cd s = 0;
    for (rvn_int j = 0; j < e.n; ++j) s += p.a[static_cast<size_t>(i + j * e.n)] * p.x_exact[static_cast<size_t>(j)];
    p.b.push_back(s);
  }
  return p;
}

// ?gbsvxx with kl = ku = n - 1 on the same matrix.
Result<double> gbsvxx(const Problem<double>& p) {
  const rvn_int n = p.n, kl = n - 1, ku = n - 1, ldab = kl + ku + 1, ldafb = 2 * kl + ku + 1, one = 1, nerr = 3,
                nparams = 0;
  std::vector<double> ab(static_cast<size_t>(ldab * n)), afb(static_cast<size_t>(ldafb * n)), x(static_cast<size_t>(n));
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i < n; ++i)
      ab[static_cast<size_t>(ku + i - j + j * ldab)] = p.a[static_cast<size_t>(i + j * n)];
  std::vector<double> r(static_cast<size_t>(n)), c(r.size()), work(static_cast<size_t>(4 * n)), en(3), ec(3), params(3),
      b = p.b;
  std::vector<rvn_int> ipiv(static_cast<size_t>(n)), iw(static_cast<size_t>(n));
  double rcond = 0, rpvgrw = 0, berr = 0;
  char equed = 'N';
  rvn_int info = -1;
  dgbsvxx("E", "N", &n, &kl, &ku, &one, ab.data(), &ldab, afb.data(), &ldafb, ipiv.data(), &equed, r.data(), c.data(),
          b.data(), &n, x.data(), &n, &rcond, &rpvgrw, &berr, &nerr, en.data(), ec.data(), &nparams, params.data(),
          work.data(), iw.data(), &info);
  return {info, x, rcond, berr, en[0], en[1], ec[0], ec[1], equed};
}

TEST(Refinement, SymmetricHermitianAndBandDriversBoundsHold) {
  for (rvn_int n : {4, 8, 10}) {
    const Exact e = hilbert(n, false);
    const bool well = cond_inf(e) < 1e13L;
    const Problem<double> p = problem<double>(e);
    const Problem<cd> pz = hermitian_problem(e);
    struct Case {
      std::string name;
      std::function<void()> run;
    };
    auto expect_exact = [&](const std::string& what, double err, double trust) {
      if (!well) return;
      EXPECT_LT(err, 1e-15) << what;
      EXPECT_EQ(trust, 1) << what;
    };
    for (const char* uplo : {"U", "L"}) {
      for (char which : {'p', 's'}) {
        const std::string what = std::string(1, which) + uplo + " " + e.name;
        const Result<double> r = symmetric_driver(which, p, uplo);
        check_bounds(what, p, r);
        expect_exact(what, errors(r.x, p.x_exact).norm, r.norm_trust);
      }
      for (char which : {'p', 's', 'h'}) {
        const std::string what = std::string("z") + which + uplo + " " + e.name;
        const Result<cd> r = symmetric_driver(which, pz, uplo);
        check_bounds(what, pz, r);
        expect_exact(what, errors(r.x, pz.x_exact).norm, r.norm_trust);
      }
    }
    const Result<double> r = gbsvxx(p);
    check_bounds("gb " + e.name, p, r);
    expect_exact("gb " + e.name, errors(r.x, p.x_exact).norm, r.norm_trust);
  }
}

// The condition functions against the value from an explicit inverse:
// for cond(op(A) D) with D = diag(c), inv(diag(c)) or 1,
// || |D^-1 op(A)^-1| |op(A) D| 1 ||_inf. The estimate never exceeds the
// true norm (so the reciprocal is never below the true one) and comes
// within a small factor of it.
TEST(Refinement, ConditionFunctionsMatchTheExplicitInverse) {
  const rvn_int n = 5;
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> u(-9, 9);
  Exact e{"random", n, std::vector<ld>(static_cast<size_t>(n * n))};
  for (auto& v : e.a) v = u(gen);
  for (rvn_int i = 0; i < n; ++i) e.a[static_cast<size_t>(i + i * n)] += 20;
  const std::vector<double> c = {1, 2, 0.5, 4, 0.25};
  std::vector<double> a(e.a.begin(), e.a.end()), af = a;
  std::vector<rvn_int> ipiv(n), iw(n);
  rvn_int info = -1;
  dgetrf(&n, &n, af.data(), &n, ipiv.data(), &info);
  ASSERT_EQ(info, 0);
  std::vector<cd> za(a.begin(), a.end()), zaf = za, zw(2 * n);
  for (rvn_int i = 0; i < n; ++i) za[static_cast<size_t>(i + ((i + 1) % n) * n)] += cd(0, 3);  // not real
  zaf = za;
  zgetrf(&n, &n, reinterpret_cast<RVN_Complex16*>(zaf.data()), &n, ipiv.data(), &info);
  ASSERT_EQ(info, 0);
  std::vector<rvn_int> zpiv = ipiv;
  af = a;
  dgetrf(&n, &n, af.data(), &n, ipiv.data(), &info);
  std::vector<double> work(3 * n), rwork(n);
  const std::vector<cd> zx = {cd(1, 1), cd(-2, 0), cd(0, 3), cd(4, -1), cd(0.5, 0)};
  for (const char* trans : {"N", "T", "C"}) {
    const bool plain = *trans == 'N';
    // op(A) in long double, real and complex.
    auto op_d = [&](rvn_int i, rvn_int j) -> std::complex<ld> { return plain ? a[i + j * n] : a[j + i * n]; };
    auto op_z = [&](rvn_int i, rvn_int j) -> std::complex<ld> {
      const cd v = plain ? za[i + j * n] : za[j + i * n];
      return *trans == 'C' ? std::conj(std::complex<ld>(v)) : std::complex<ld>(v);
    };
    // || |diag(1/d) op(A)^-1| |op(A) diag(d)| 1 ||_inf by complex Gauss-Jordan.
    auto skeel = [&](auto op, const std::vector<std::complex<ld>>& d) {
      std::vector<std::complex<ld>> m(n * n), inv(n * n, 0);
      for (rvn_int j = 0; j < n; ++j)
        for (rvn_int i = 0; i < n; ++i) m[i + j * n] = op(i, j);
      for (rvn_int i = 0; i < n; ++i) inv[i + i * n] = 1;
      for (rvn_int k = 0; k < n; ++k) {
        rvn_int p = k;
        for (rvn_int i = k + 1; i < n; ++i)
          if (std::abs(m[i + k * n]) > std::abs(m[p + k * n])) p = i;
        for (rvn_int j = 0; j < n; ++j)
          std::swap(m[k + j * n], m[p + j * n]), std::swap(inv[k + j * n], inv[p + j * n]);
        const std::complex<ld> piv = m[k + k * n];
        for (rvn_int j = 0; j < n; ++j) m[k + j * n] /= piv, inv[k + j * n] /= piv;
        for (rvn_int i = 0; i < n; ++i) {
          if (i == k) continue;
          const std::complex<ld> f = m[i + k * n];
          for (rvn_int j = 0; j < n; ++j) m[i + j * n] -= f * m[k + j * n], inv[i + j * n] -= f * inv[k + j * n];
        }
      }
      auto abs1 = [](std::complex<ld> z) { return std::fabs(z.real()) + std::fabs(z.imag()); };
      std::vector<ld> g(n, 0);
      for (rvn_int i = 0; i < n; ++i)
        for (rvn_int j = 0; j < n; ++j) g[i] += abs1(op(i, j) * d[j]);
      ld worst = 0;
      for (rvn_int i = 0; i < n; ++i) {
        ld row = 0;
        for (rvn_int k = 0; k < n; ++k) row += std::abs(inv[i + k * n] / d[i]) * g[k];
        worst = std::max(worst, row);
      }
      return static_cast<double>(1 / worst);
    };
    auto expect_rcond = [&](double got, double want, const std::string& what) {
      EXPECT_GE(got, want * (1 - 1e-12)) << what;
      EXPECT_LE(got, want * 3) << what;
    };
    std::vector<std::complex<ld>> ones(n, 1), dc(n), dinv(n), dx(n);
    for (rvn_int i = 0; i < n; ++i) dc[i] = c[i], dinv[i] = 1 / static_cast<ld>(c[i]), dx[i] = zx[i];
    if (*trans != 'C') {
      for (rvn_int cmode : {0, 1, -1}) {
        const double got = dla_gercond(trans, &n, a.data(), &n, af.data(), &n, ipiv.data(), &cmode, c.data(), &info,
                                       work.data(), iw.data());
        EXPECT_EQ(info, 0);
        expect_rcond(got,
                     skeel(op_d, cmode == 1    ? dc
                                 : cmode == -1 ? dinv
                                               : ones),
                     std::string("dla_gercond ") + trans + std::to_string(cmode));
      }
    }
    auto Z = [](const std::vector<cd>& v) { return reinterpret_cast<const RVN_Complex16*>(v.data()); };
    for (rvn_int capply : {0, 1}) {
      const double got = zla_gercond_c(trans, &n, Z(za), &n, Z(zaf), &n, zpiv.data(), c.data(), &capply, &info,
                                       reinterpret_cast<RVN_Complex16*>(zw.data()), rwork.data());
      EXPECT_EQ(info, 0);
      expect_rcond(got, skeel(op_z, capply ? dinv : ones), std::string("zla_gercond_c ") + trans);
    }
    const double got = zla_gercond_x(trans, &n, Z(za), &n, Z(zaf), &n, zpiv.data(), Z(zx), &info,
                                     reinterpret_cast<RVN_Complex16*>(zw.data()), rwork.data());
    EXPECT_EQ(info, 0);
    expect_rcond(got, skeel(op_z, dx), std::string("zla_gercond_x ") + trans);
  }
  // A bad letter is reported through INFO.
  const rvn_int cmode = 0;
  testing::internal::CaptureStdout();
  dla_gercond("X", &n, a.data(), &n, af.data(), &n, ipiv.data(), &cmode, c.data(), &info, work.data(), iw.data());
  EXPECT_NE(testing::internal::GetCapturedStdout().find("DLA_GERCOND"), std::string::npos);
  EXPECT_EQ(info, -1);
}

// Reciprocal pivot growth, min_j max|A(:, j)| / max|U(:, j)|, 1 at most:
// the band form reads U where the band factorisation leaves it, so it
// equals the dense form on the same matrix; the Cholesky form takes the
// stored triangles' columns; the indefinite form permutes A's column
// maxima as the pivoting did.
TEST(Refinement, PivotGrowthFollowsItsDefinition) {
  const rvn_int n = 4, kl = 1, ku = 2, ldab = kl + ku + 1, ldafb = 2 * kl + ku + 1;
  // Band kl 1, ku 2, by columns; the second pivot grows to 1.9.
  std::vector<double> a = {1, 0.9, 0, 0, -1, 1, 0.5, 0, -3, 4, 1, 8, 0, 7, 2, 1};
  std::vector<double> lu = a, ab(ldab * n, 0), afb(ldafb * n, 0);
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = std::max<rvn_int>(0, j - ku); i <= std::min(n - 1, j + kl); ++i) {
      ab[ku + i - j + j * ldab] = a[i + j * n];
      afb[kl + ku + i - j + j * ldafb] = a[i + j * n];
    }
  std::vector<rvn_int> ipiv(n);
  rvn_int info = -1;
  dgetrf(&n, &n, lu.data(), &n, ipiv.data(), &info);
  ASSERT_EQ(info, 0);
  dgbtrf(&n, &n, &kl, &ku, afb.data(), &ldafb, ipiv.data(), &info);
  ASSERT_EQ(info, 0);
  const double dense = dla_gerpvgrw(&n, &n, a.data(), &n, lu.data(), &n);
  EXPECT_LT(dense, 1.0);
  EXPECT_NEAR(dla_gbrpvgrw(&n, &kl, &ku, &n, ab.data(), &ldab, afb.data(), &ldafb), dense, 1e-15);
  std::vector<cd> zab(ab.begin(), ab.end()), zafb(afb.begin(), afb.end());
  std::vector<cf> ca(a.begin(), a.end()), clu(lu.begin(), lu.end());
  EXPECT_NEAR(zla_gbrpvgrw(&n, &kl, &ku, &n, reinterpret_cast<RVN_Complex16*>(zab.data()), &ldab,
                           reinterpret_cast<RVN_Complex16*>(zafb.data()), &ldafb),
              dense, 1e-15);
  EXPECT_NEAR(cla_gerpvgrw(&n, &n, reinterpret_cast<RVN_Complex8*>(ca.data()), &n,
                           reinterpret_cast<RVN_Complex8*>(clu.data()), &n),
              dense, 1e-6);
  // Cholesky: columns of the stored triangles. A = [4 2; 2 5] has U = [2 1; 0 2]:
  // column maxima 4, 5 over 2, 2, so the growth is min(1, 2, 2.5) = 1; a
  // factor scaled up by 4 gives 0.5.
  const rvn_int two = 2;
  double pa[4] = {4, 2, 2, 5}, pf[4] = {8, 0, 4, 8}, w[4];
  EXPECT_DOUBLE_EQ(dla_porpvgrw("U", &two, pa, &two, pf, &two, w), 0.5);
  double lf[4] = {8, 4, 0, 8};
  EXPECT_DOUBLE_EQ(dla_porpvgrw("L", &two, pa, &two, lf, &two, w), 0.5);
  // Indefinite, a 2-by-2 pivot: A = [0 3; 3 0] factors as D = A itself
  // (IPIV -1, -1), so the growth is 1; the factor with its block doubled
  // gives 0.5. With a 1-by-1 interchange the column maxima move with it.
  double sa[4] = {0, 3, 3, 0}, sf[4] = {0, 6, 6, 0};
  rvn_int piv2[2] = {-1, -1};
  const rvn_int zero = 0;
  EXPECT_DOUBLE_EQ(dla_syrpvgrw("L", &two, &zero, sa, &two, sa, &two, piv2, w), 1.0);
  EXPECT_DOUBLE_EQ(dla_syrpvgrw("L", &two, &zero, sa, &two, sf, &two, piv2, w), 0.5);
  double s3[9] = {1, 0, 8, 0, 2, 0, 8, 0, 1};  // lower triangle holds 1, 2, 1 and the 8 at (3, 1)
  double f3[9];
  rvn_int piv3[3];
  std::copy(s3, s3 + 9, f3);
  const rvn_int three = 3, lwork = 64;
  double work[64];
  dsytrf("L", &three, f3, &three, piv3, work, &lwork, &info);
  ASSERT_EQ(info, 0);
  // The factor's column maxima against A's (all 8, 2, 8 after any interchange).
  double umax[3] = {0, 0, 0};
  for (rvn_int k = 0; k < 3; ++k) {
    const rvn_int kb = piv3[k] < 0 ? 2 : 1;
    for (rvn_int col = k; col < k + kb; ++col)
      for (rvn_int i = col; i < 3; ++i) umax[col] = std::max(umax[col], std::fabs(f3[i + col * 3]));
    k += kb - 1;
  }
  double want = 1;
  const double amax[3] = {8, 2, 8};
  for (rvn_int j = 0; j < 3; ++j)
    if (umax[j] != 0) want = std::min(want, amax[j] / umax[j]);
  EXPECT_DOUBLE_EQ(dla_syrpvgrw("L", &three, &zero, s3, &three, f3, &three, piv3, work), want);
}

// PARAMS: a negative setting is replaced by its default; refinement off
// leaves the solution of the factorisation alone.
TEST(Refinement, ParamsTakeTheirDefaultsAndTurnRefinementOff) {
  const Exact e = hilbert(9, false);
  Problem<double> p = problem<double>(e);
  const rvn_int n = p.n, one = 1, nerr = 3;
  std::vector<double> af(p.a.size()), x(n), r(n), c(n), work(4 * n), en(3), ec(3);
  std::vector<rvn_int> ipiv(n), iw(n);
  double rcond, rpvgrw, berr;
  char equed = 'N';
  rvn_int info = -1, nparams = 3;
  double params[3] = {-1, -1, -1};
  std::vector<double> a = p.a, b = p.b;
  dgesvxx("N", "N", &n, &one, a.data(), &n, af.data(), &n, ipiv.data(), &equed, r.data(), c.data(), b.data(), &n,
          x.data(), &n, &rcond, &rpvgrw, &berr, &nerr, en.data(), ec.data(), &nparams, params, work.data(), iw.data(),
          &info);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(params[0], 1.0);
  EXPECT_EQ(params[1], 10.0);
  EXPECT_EQ(params[2], 1.0);
  const double refined = errors(x, p.x_exact).norm;
  params[0] = 0;
  a = p.a, b = p.b;
  dgesvxx("N", "N", &n, &one, a.data(), &n, af.data(), &n, ipiv.data(), &equed, r.data(), c.data(), b.data(), &n,
          x.data(), &n, &rcond, &rpvgrw, &berr, &nerr, en.data(), ec.data(), &nparams, params, work.data(), iw.data(),
          &info);
  EXPECT_GT(errors(x, p.x_exact).norm, 100 * std::max(refined, 1e-16));
}

// Bad arguments: INFO is minus the position and the report names the
// routine, in each driver family.
TEST(Refinement, DriversReportTheFirstBadArgument) {
  const rvn_int n = 2, one = 1, nerr = 3, nparams = 0, small = 1;
  double a[8] = {1, 0, 0, 1}, af[8] = {1, 0, 0, 1}, b[2] = {1, 1}, x[2], r[2] = {1, 1}, c[2] = {1, 1}, s[2] = {1, 1};
  double en[3], ec[3], params[3], work[8], rcond, rpvgrw, berr;
  rvn_int ipiv[2] = {1, 2}, iw[2], info = 0;
  cd za[4] = {1, 0, 0, 1}, zaf[4] = {1, 0, 0, 1}, zb[2] = {1, 1}, zx[2], zw[8];
  auto Z = [](cd* p) { return reinterpret_cast<RVN_Complex16*>(p); };
  char equed = 'N';
  const rvn_int kl = 1, ku = 0;
  struct Case {
    const char* name;
    rvn_int want;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"DGESVXX", -1,
       [&] {
         dgesvxx("X", "N", &n, &one, a, &n, af, &n, ipiv, &equed, r, c, b, &n, x, &n, &rcond, &rpvgrw, &berr, &nerr, en,
                 ec, &nparams, params, work, iw, &info);
       }},
      {"DGESVXX", -16,
       [&] {
         dgesvxx("N", "N", &n, &one, a, &n, af, &n, ipiv, &equed, r, c, b, &n, x, &small, &rcond, &rpvgrw, &berr, &nerr,
                 en, ec, &nparams, params, work, iw, &info);
       }},
      {"DGBSVXX", -8,
       [&] {
         dgbsvxx("N", "N", &n, &kl, &ku, &one, a, &small, af, &n, ipiv, &equed, r, c, b, &n, x, &n, &rcond, &rpvgrw,
                 &berr, &nerr, en, ec, &nparams, params, work, iw, &info);
       }},
      {"DGERFSX", -2,
       [&] {
         dgerfsx("N", "Y", &n, &one, a, &n, af, &n, ipiv, r, c, b, &n, x, &n, &rcond, &berr, &nerr, en, ec, &nparams,
                 params, work, iw, &info);
       }},
      {"DPOSVXX", -2,
       [&] {
         dposvxx("N", "X", &n, &one, a, &n, af, &n, &equed, s, b, &n, x, &n, &rcond, &rpvgrw, &berr, &nerr, en, ec,
                 &nparams, params, work, iw, &info);
       }},
      {"DPORFSX", -11,
       [&] {
         dporfsx("U", "N", &n, &one, a, &n, af, &n, s, b, &small, x, &n, &rcond, &berr, &nerr, en, ec, &nparams, params,
                 work, iw, &info);
       }},
      {"DSYSVXX", -13,
       [&] {
         dsysvxx("N", "U", &n, &one, a, &n, af, &n, ipiv, &equed, s, b, &small, x, &n, &rcond, &rpvgrw, &berr, &nerr,
                 en, ec, &nparams, params, work, iw, &info);
       }},
      {"ZHERFSX", -2,
       [&] {
         zherfsx("U", "B", &n, &one, Z(za), &n, Z(zaf), &n, ipiv, s, Z(zb), &n, Z(zx), &n, &rcond, &berr, &nerr, en, ec,
                 &nparams, params, Z(zw), work, &info);
       }},
      // EQUED 'Y' with FACT 'F' needs positive scale factors.
      {"ZHESVXX", -11,
       [&] {
         char y = 'Y';
         double bad[2] = {1, 0};
         zhesvxx("F", "L", &n, &one, Z(za), &n, Z(zaf), &n, ipiv, &y, bad, Z(zb), &n, Z(zx), &n, &rcond, &rpvgrw, &berr,
                 &nerr, en, ec, &nparams, params, Z(zw), work, &info);
       }},
  };
  for (const Case& k : cases) {
    info = 0;
    testing::internal::CaptureStdout();
    k.call();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(info, k.want) << k.name;
    EXPECT_NE(out.find(k.name), std::string::npos) << k.name << ": " << out;
  }
}

// The refinement loop called directly, from the unrefined solution of an
// ill-conditioned system: it reaches the exact solution, with a normwise
// error estimate of the working precision and a tiny backward error.
TEST(Refinement, ExtendedLoopRefinesASolution) {
  const Problem<double> p = problem<double>(hilbert(8, false));
  const rvn_int n = p.n, one = 1, prec = 214, trans = 111, colequ = 0, n_norms = 2, ithresh = 10, ignore = 0;
  std::vector<double> af = p.a, y = p.b, c(n, 1), res(n), ayb(n), dy(n), tail(n), en(3, -1), ec(3, -1);
  std::vector<rvn_int> ipiv(n);
  rvn_int info = 0;
  dgetrf(&n, &n, af.data(), &n, ipiv.data(), &info);
  dgetrs("N", &n, &one, af.data(), &n, ipiv.data(), y.data(), &n, &info);
  ASSERT_EQ(info, 0);
  const double before = errors(y, p.x_exact).norm, rcond = 1e-10, rthresh = 0.5, dz_ub = 0.25;
  double berr = -1;
  dla_gerfsx_extended(&prec, &trans, &n, &one, p.a.data(), &n, af.data(), &n, ipiv.data(), &colequ, c.data(),
                      p.b.data(), &n, y.data(), &n, &berr, &n_norms, en.data(), ec.data(), res.data(), ayb.data(),
                      dy.data(), tail.data(), &rcond, &ithresh, &rthresh, &dz_ub, &ignore, &info);
  EXPECT_EQ(info, 0);
  EXPECT_GT(before, 1e-12);
  EXPECT_EQ(errors(y, p.x_exact).norm, 0.0);
  EXPECT_LT(en[1], 1e-15);
  EXPECT_LT(ec[1], 1e-15);
  EXPECT_EQ(en[0], -1.0);  // only the bound itself is the loop's
  EXPECT_LT(berr, 1e-16);
}

}  // namespace
