// The extra-precise iterative refinement family of the core stand-in, for
// general (ge), general band (gb), symmetric or Hermitian positive definite
// (po), symmetric indefinite (sy) and Hermitian indefinite (he) systems, in
// the four precisions: the expert drivers ?{ge,gb,po,sy,he}svxx, the
// refinement drivers ?{ge,gb,po,sy,he}rfsx, their refinement loops
// ?la_*rfsx_extended, the Skeel condition estimates ?la_*rcond*, the
// reciprocal pivot growth factors and the products |A| |x|.
//
// One implementation over the element type. The residual b - op(A) y of
// the loop is computed in doubled working precision: every product's
// rounding error comes from fma, every sum's from the two-sum, and the
// errors are accumulated apart and added back at the end, so that the
// residual is as accurate as if computed in twice the working precision and
// rounded once. Once the refinement stalls the solution itself is carried
// in two parts (y and its tail) and the residual is formed from both.
//
// The factorisations, their solves, the equilibration scalings and the
// one-norm estimator come from the LAPACK archives.
//
// The computation is internal to lapack_bodies.cpp, the one file that
// includes this; the routines' bodies (rvn_own, at the end) are what its
// entries call.

#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "elem.hpp"
#include "rvn_standin.h"
#include "rvn_types.h"

extern "C" void xerbla_(const char* name, const rvn_int* info, int64_t len);

// The archives' routines, every option letter with its hidden length, for
// elements T of real type R.
namespace rvn_rf {
template <class T, class R>
struct Fortran {
  using trs = void(const char*, const rvn_int*, const rvn_int*, const T*, const rvn_int*, const rvn_int*, T*,
                   const rvn_int*, rvn_int*, size_t);
  using gbtrs = void(const char*, const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*, const T*,
                     const rvn_int*, const rvn_int*, T*, const rvn_int*, rvn_int*, size_t);
  using potrs = void(const char*, const rvn_int*, const rvn_int*, const T*, const rvn_int*, T*, const rvn_int*,
                     rvn_int*, size_t);
  using getrf = void(const rvn_int*, const rvn_int*, T*, const rvn_int*, rvn_int*, rvn_int*);
  using gbtrf = void(const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*, T*, const rvn_int*, rvn_int*,
                     rvn_int*);
  using potrf = void(const char*, const rvn_int*, T*, const rvn_int*, rvn_int*, size_t);
  using sytrf = void(const char*, const rvn_int*, T*, const rvn_int*, rvn_int*, T*, const rvn_int*, rvn_int*, size_t);
  using geequb = void(const rvn_int*, const rvn_int*, const T*, const rvn_int*, R*, R*, R*, R*, R*, rvn_int*);
  using gbequb = void(const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*, const T*, const rvn_int*, R*, R*,
                      R*, R*, R*, rvn_int*);
  using poequb = void(const rvn_int*, const T*, const rvn_int*, R*, R*, R*, rvn_int*);
  using syequb = void(const char*, const rvn_int*, const T*, const rvn_int*, R*, R*, R*, T*, rvn_int*, size_t);
  using laqge = void(const rvn_int*, const rvn_int*, T*, const rvn_int*, const R*, const R*, const R*, const R*,
                     const R*, char*, size_t);
  using laqgb = void(const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*, T*, const rvn_int*, const R*,
                     const R*, const R*, const R*, const R*, char*, size_t);
  using laqsy = void(const char*, const rvn_int*, T*, const rvn_int*, const R*, const R*, const R*, char*, size_t,
                     size_t);
};
using S = Fortran<float, float>;
using D = Fortran<double, double>;
using C = Fortran<std::complex<float>, float>;
using Z = Fortran<std::complex<double>, double>;
}  // namespace rvn_rf

extern "C" {
rvn_rf::S::trs sgetrs_, ssytrs_;
rvn_rf::S::gbtrs sgbtrs_;
rvn_rf::S::potrs spotrs_;
rvn_rf::S::getrf sgetrf_;
rvn_rf::S::gbtrf sgbtrf_;
rvn_rf::S::potrf spotrf_;
rvn_rf::S::sytrf ssytrf_;
rvn_rf::S::geequb sgeequb_;
rvn_rf::S::gbequb sgbequb_;
rvn_rf::S::poequb spoequb_;
rvn_rf::S::syequb ssyequb_;
rvn_rf::S::laqge slaqge_;
rvn_rf::S::laqgb slaqgb_;
rvn_rf::S::laqsy slaqsy_;
rvn_rf::D::trs dgetrs_, dsytrs_;
rvn_rf::D::gbtrs dgbtrs_;
rvn_rf::D::potrs dpotrs_;
rvn_rf::D::getrf dgetrf_;
rvn_rf::D::gbtrf dgbtrf_;
rvn_rf::D::potrf dpotrf_;
rvn_rf::D::sytrf dsytrf_;
rvn_rf::D::geequb dgeequb_;
rvn_rf::D::gbequb dgbequb_;
rvn_rf::D::poequb dpoequb_;
rvn_rf::D::syequb dsyequb_;
rvn_rf::D::laqge dlaqge_;
rvn_rf::D::laqgb dlaqgb_;
rvn_rf::D::laqsy dlaqsy_;
rvn_rf::C::trs cgetrs_, csytrs_, chetrs_;
rvn_rf::C::gbtrs cgbtrs_;
rvn_rf::C::potrs cpotrs_;
rvn_rf::C::getrf cgetrf_;
rvn_rf::C::gbtrf cgbtrf_;
rvn_rf::C::potrf cpotrf_;
rvn_rf::C::sytrf csytrf_, chetrf_;
rvn_rf::C::geequb cgeequb_;
rvn_rf::C::gbequb cgbequb_;
rvn_rf::C::poequb cpoequb_;
rvn_rf::C::syequb csyequb_, cheequb_;
rvn_rf::C::laqge claqge_;
rvn_rf::C::laqgb claqgb_;
rvn_rf::C::laqsy claqsy_, claqhe_;
rvn_rf::Z::trs zgetrs_, zsytrs_, zhetrs_;
rvn_rf::Z::gbtrs zgbtrs_;
rvn_rf::Z::potrs zpotrs_;
rvn_rf::Z::getrf zgetrf_;
rvn_rf::Z::gbtrf zgbtrf_;
rvn_rf::Z::potrf zpotrf_;
rvn_rf::Z::sytrf zsytrf_, zhetrf_;
rvn_rf::Z::geequb zgeequb_;
rvn_rf::Z::gbequb zgbequb_;
rvn_rf::Z::poequb zpoequb_;
rvn_rf::Z::syequb zsyequb_, zheequb_;
rvn_rf::Z::laqge zlaqge_;
rvn_rf::Z::laqgb zlaqgb_;
rvn_rf::Z::laqsy zlaqsy_, zlaqhe_;
void slacn2_(const rvn_int*, float*, float*, rvn_int*, float*, rvn_int*, rvn_int*);
void dlacn2_(const rvn_int*, double*, double*, rvn_int*, double*, rvn_int*, rvn_int*);
void clacn2_(const rvn_int*, std::complex<float>*, std::complex<float>*, float*, rvn_int*, rvn_int*);
void zlacn2_(const rvn_int*, std::complex<double>*, std::complex<double>*, double*, rvn_int*, rvn_int*);
}

namespace {

using rvn_standin::el;

template <class T>
using real_t = decltype(std::real(T{}));
template <class T>
constexpr bool is_complex_v = !std::is_floating_point_v<T>;

// The archives' routines of one element type. The real types have no
// Hermitian routines: theirs are the symmetric ones.
template <class T>
struct Lapack;
template <>
struct Lapack<float> {
  static constexpr auto getrs = sgetrs_, gbtrs = sgbtrs_, potrs = spotrs_, sytrs = ssytrs_;
  static constexpr auto getrf = sgetrf_, gbtrf = sgbtrf_, potrf = spotrf_, sytrf = ssytrf_;
  static constexpr auto geequb = sgeequb_, gbequb = sgbequb_, poequb = spoequb_;
  static constexpr auto syequb = ssyequb_, laqge = slaqge_, laqgb = slaqgb_, laqsy = slaqsy_;
  static constexpr auto lacn2 = slacn2_;
  static constexpr auto hetrs = ssytrs_, hetrf = ssytrf_, heequb = ssyequb_;
  static constexpr auto laqhe = slaqsy_;
};
template <>
struct Lapack<double> {
  static constexpr auto getrs = dgetrs_, gbtrs = dgbtrs_, potrs = dpotrs_, sytrs = dsytrs_;
  static constexpr auto getrf = dgetrf_, gbtrf = dgbtrf_, potrf = dpotrf_, sytrf = dsytrf_;
  static constexpr auto geequb = dgeequb_, gbequb = dgbequb_, poequb = dpoequb_;
  static constexpr auto syequb = dsyequb_, laqge = dlaqge_, laqgb = dlaqgb_, laqsy = dlaqsy_;
  static constexpr auto lacn2 = dlacn2_;
  static constexpr auto hetrs = dsytrs_, hetrf = dsytrf_, heequb = dsyequb_;
  static constexpr auto laqhe = dlaqsy_;
};
template <>
struct Lapack<std::complex<float>> {
  static constexpr auto getrs = cgetrs_, gbtrs = cgbtrs_, potrs = cpotrs_, sytrs = csytrs_;
  static constexpr auto getrf = cgetrf_, gbtrf = cgbtrf_, potrf = cpotrf_, sytrf = csytrf_;
  static constexpr auto geequb = cgeequb_, gbequb = cgbequb_, poequb = cpoequb_;
  static constexpr auto syequb = csyequb_, laqge = claqge_, laqgb = claqgb_, laqsy = claqsy_;
  static constexpr auto lacn2 = clacn2_;
  static constexpr auto hetrs = chetrs_, hetrf = chetrf_, heequb = cheequb_;
  static constexpr auto laqhe = claqhe_;
};
template <>
struct Lapack<std::complex<double>> {
  static constexpr auto getrs = zgetrs_, gbtrs = zgbtrs_, potrs = zpotrs_, sytrs = zsytrs_;
  static constexpr auto getrf = zgetrf_, gbtrf = zgbtrf_, potrf = zpotrf_, sytrf = zsytrf_;
  static constexpr auto geequb = zgeequb_, gbequb = zgbequb_, poequb = zpoequb_;
  static constexpr auto syequb = zsyequb_, laqge = zlaqge_, laqgb = zlaqgb_, laqsy = zlaqsy_;
  static constexpr auto lacn2 = zlacn2_;
  static constexpr auto hetrs = zhetrs_, hetrf = zhetrf_, heequb = zheequb_;
  static constexpr auto laqhe = zlaqhe_;
};

template <class T>
real_t<T> abs1(T v) {
  if constexpr (is_complex_v<T>) return std::fabs(v.real()) + std::fabs(v.imag());
  else return std::fabs(v);
}
template <class T>
T conj_of(T v) {
  if constexpr (is_complex_v<T>) return std::conj(v);
  else return v;
}
// Relative machine precision (the rounding unit) and the safe minimum.
template <class R>
constexpr R unit() { return std::numeric_limits<R>::epsilon() / 2; }
template <class R>
constexpr R safe_min() { return std::numeric_limits<R>::min(); }

inline bool is(const char* letter, char upper) { return (*letter & ~0x20) == upper; }
inline rvn_int max1(rvn_int v) { return v > 1 ? v : 1; }
void report(const char* name, rvn_int pos) {
  xerbla_(name, &pos, static_cast<int64_t>(__builtin_strlen(name)));
}
// INFO := -pos, and the report, for a bad argument at pos; false for 0.
bool rejected(const char* name, rvn_int pos, rvn_int* info) {
  *info = -pos;
  if (pos) report(name, pos);
  return pos != 0;
}

constexpr rvn_int kNoTrans = 111, kTrans = 112, kConjTrans = 113, kUpper = 121, kLower = 122;

// ------------------------------------------------------ the system's matrix
enum class Kind { ge, gb, po, sy, he };

// op(A) of one of the five kinds with its factorisation: element access,
// the range of each row's nonzero columns and the solves.
template <class T>
struct System {
  using R = real_t<T>;
  Kind kind;
  char trans = 'N';  // ge and gb; the others are op(A) = A
  bool upper = true;  // po, sy, he
  rvn_int n = 0, kl = 0, ku = 0;
  const T* a = nullptr;
  rvn_int lda = 1;
  const T* af = nullptr;
  rvn_int ldaf = 1;
  const rvn_int* ipiv = nullptr;

  // Element (r, c) of A itself, 0-based.
  T of_a(rvn_int r, rvn_int c) const {
    switch (kind) {
      case Kind::ge: return a[r + c * lda];
      case Kind::gb: return (r - c > kl || c - r > ku) ? T(0) : a[ku + r - c + c * lda];
      case Kind::sy: return (upper ? r <= c : r >= c) ? a[r + c * lda] : a[c + r * lda];
      default: {  // Hermitian (po is Hermitian for a complex T)
        if (r == c) return T(std::real(a[r + r * lda]));
        return (upper ? r <= c : r >= c) ? a[r + c * lda] : conj_of(a[c + r * lda]);
      }
    }
  }
  // Element (i, j) of op(A).
  T at(rvn_int i, rvn_int j) const {
    if (trans == 'N') return of_a(i, j);
    const T v = of_a(j, i);
    return trans == 'C' ? conj_of(v) : v;
  }
  // The columns [first, last) of row i of op(A) that may be nonzero.
  rvn_int first(rvn_int i) const {
    if (kind != Kind::gb) return 0;
    return std::max<rvn_int>(0, i - (trans == 'N' ? kl : ku));
  }
  rvn_int last(rvn_int i) const {
    if (kind != Kind::gb) return n;
    return std::min<rvn_int>(n, i + (trans == 'N' ? ku : kl) + 1);
  }

  // Solves L(A) x = x for one vector, L 'N', 'T' or 'C'.
  void solve_letter(char letter, T* x) const {
    using F = Lapack<T>;
    const rvn_int one = 1;
    rvn_int info = 0;
    const char* uplo = upper ? "U" : "L";
    // A transpose the symmetric and Hermitian solves lack: conj(A^-1 conj(x)).
    auto conjugated = [&](auto solve) {
      for (rvn_int i = 0; i < n; ++i) x[i] = conj_of(x[i]);
      solve();
      for (rvn_int i = 0; i < n; ++i) x[i] = conj_of(x[i]);
    };
    const char l[2] = {letter, 0};
    switch (kind) {
      case Kind::ge: F::getrs(l, &n, &one, af, &ldaf, ipiv, x, &n, &info, 1); break;
      case Kind::gb: F::gbtrs(l, &n, &kl, &ku, &one, af, &ldaf, ipiv, x, &n, &info, 1); break;
      case Kind::sy: {
        auto s = [&] { F::sytrs(uplo, &n, &one, af, &ldaf, ipiv, x, &n, &info, 1); };
        if (letter == 'C' && is_complex_v<T>) conjugated(s);
        else s();
        break;
      }
      case Kind::po:
      case Kind::he: {
        auto s = [&] {
          if (kind == Kind::po) F::potrs(uplo, &n, &one, af, &ldaf, x, &n, &info, 1);
          else F::hetrs(uplo, &n, &one, af, &ldaf, ipiv, x, &n, &info, 1);
        };
        if (letter == 'T' && is_complex_v<T>) conjugated(s);
        else s();
        break;
      }
    }
  }
  // Solves op(A) x = x, or op(A)^H x = x.
  void solve(bool adjoint, T* x) const {
    if (!adjoint) {
      solve_letter(trans, x);
    } else if (trans == 'N') {
      solve_letter('C', x);
    } else if (trans == 'C') {
      solve_letter('N', x);
    } else {  // (A^T)^H = conj(A)
      for (rvn_int i = 0; i < n; ++i) x[i] = conj_of(x[i]);
      solve_letter('N', x);
      for (rvn_int i = 0; i < n; ++i) x[i] = conj_of(x[i]);
    }
  }
};

// ---------------------------------------------------- doubled working precision
// s + t exactly as hi + lo.
template <class R>
inline void two_sum(R s, R t, R& hi, R& lo) {
  hi = s + t;
  const R v = hi - s;
  lo = (s - (hi - v)) + (t - v);
}

// A sum of products kept as a leading part and the accumulated errors.
template <class R>
struct Accumulator {
  R hi = 0, lo = 0;
  void add(R v) {
    R s, e;
    two_sum(hi, v, s, e);
    hi = s;
    lo += e;
  }
  void add_product(R x, R y) {
    const R p = x * y;
    const R e = std::fma(x, y, -p);
    add(p);
    lo += e;
  }
  R value() const { return hi + lo; }
};

// res := b - op(A) (y + tail), in doubled precision; tail may be null.
template <class T>
void residual(const System<T>& s, const T* b, const T* y, const T* tail, T* res) {
  using R = real_t<T>;
  for (rvn_int i = 0; i < s.n; ++i) {
    Accumulator<R> re, im;
    if constexpr (is_complex_v<T>) {
      re.add(b[i].real());
      im.add(b[i].imag());
    } else {
      re.add(b[i]);
    }
    for (rvn_int j = s.first(i); j < s.last(i); ++j) {
      const T aij = s.at(i, j);
      for (int part = 0; part < (tail ? 2 : 1); ++part) {
        const T yj = part == 0 ? y[j] : tail[j];
        if constexpr (is_complex_v<T>) {
          re.add_product(-aij.real(), yj.real());
          re.add_product(aij.imag(), yj.imag());
          im.add_product(-aij.real(), yj.imag());
          im.add_product(-aij.imag(), yj.real());
        } else {
          re.add_product(-aij, yj);
        }
      }
    }
    if constexpr (is_complex_v<T>) res[i] = T(re.value(), im.value());
    else res[i] = re.value();
  }
}

// y := alpha |op(A)| |x| + beta |y| over the rows of op(A), |.| being
// |re| + |im| for a complex element. A row with a nonzero term gets a safe
// minimum times (N + 1) added in its own sign, so that a quantity that is
// not exactly zero never reports a zero bound.
template <class T, class Element, class Range>
void abs_product(rvn_int rows, rvn_int cols, rvn_int nz, real_t<T> alpha, const T* x, rvn_int incx,
                 real_t<T> beta, real_t<T>* y, rvn_int incy, Element element, Range range) {
  using R = real_t<T>;
  const R safe = static_cast<R>(nz + 1) * safe_min<R>();
  const rvn_int kx = incx > 0 ? 0 : (1 - cols) * incx;
  rvn_int iy = incy > 0 ? 0 : (1 - rows) * incy;
  for (rvn_int i = 0; i < rows; ++i, iy += incy) {
    bool symbolic_zero;
    if (beta == R(0)) {
      symbolic_zero = true;
      y[iy] = 0;
    } else if (y[iy] == R(0)) {
      symbolic_zero = true;
    } else {
      symbolic_zero = false;
      y[iy] = beta * std::fabs(y[iy]);
    }
    if (alpha != R(0)) {
      rvn_int lo = 0, hi = cols;
      range(i, lo, hi);
      for (rvn_int j = lo; j < hi; ++j) {
        const T xj = x[kx + j * incx];
        const R t = abs1(element(i, j));
        symbolic_zero = symbolic_zero && (xj == T(0) || t == R(0));
        y[iy] += alpha * abs1(xj) * t;
      }
    }
    if (!symbolic_zero) y[iy] += std::copysign(safe, y[iy]);
  }
}

template <class T>
void abs_product(const System<T>& s, const T* x, real_t<T>* y) {
  abs_product<T>(s.n, s.n, s.n, real_t<T>(1), x, 1, real_t<T>(1), y, 1, [&](rvn_int i, rvn_int j) { return s.at(i, j); },
                 [&](rvn_int i, rvn_int& lo, rvn_int& hi) {
                   lo = s.first(i);
                   hi = s.last(i);
                 });
}

// Componentwise backward error max_i (safe + |res_i|) / ayb_i over the rows
// with a nonzero denominator.
template <class T>
real_t<T> backward_error(rvn_int n, rvn_int nz, const T* res, const real_t<T>* ayb) {
  using R = real_t<T>;
  const R safe = static_cast<R>(nz + 1) * safe_min<R>();
  R worst = 0;
  for (rvn_int i = 0; i < n; ++i)
    if (ayb[i] != R(0)) worst = std::max(worst, (safe + abs1(res[i])) / ayb[i]);
  return worst;
}

// ----------------------------------------------------- condition estimates
// The estimate of || diag(d1) op(A)^-1 diag(g) ||_inf, g_i the row sums of
// |op(A) diag(col)|, through the one-norm estimator on the transpose. With
// col = 1/c and d1 = c it is cond(op(A) inv(diag(c))); with col = x and
// d1 = 1/x cond(op(A) diag(x)); with both 1 the Skeel condition of op(A).
// Returns the reciprocal, 0 when the estimate is 0.
template <class T, class Col, class Inv>
real_t<T> skeel_rcond(const System<T>& s, Col col, Inv inv) {
  using R = real_t<T>;
  const rvn_int n = s.n;
  if (n == 0) return 1;
  std::vector<R> g(static_cast<size_t>(n), R(0));
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int j = s.first(i); j < s.last(i); ++j) g[i] += abs1(s.at(i, j) * col(j));
  std::vector<T> v(static_cast<size_t>(n)), x(static_cast<size_t>(n));
  std::vector<rvn_int> isgn(static_cast<size_t>(n));
  rvn_int kase = 0, isave[3] = {0, 0, 0};
  R est = 0;
  for (;;) {
    if constexpr (is_complex_v<T>) Lapack<T>::lacn2(&n, v.data(), x.data(), &est, &kase, isave);
    else Lapack<T>::lacn2(&n, v.data(), x.data(), isgn.data(), &est, &kase, isave);
    if (kase == 0) break;
    if (kase == 2) {  // x := diag(d1) op(A)^-1 diag(g) x
      for (rvn_int i = 0; i < n; ++i) x[i] *= g[i];
      s.solve(false, x.data());
      for (rvn_int i = 0; i < n; ++i) x[i] = inv(i, x[i]);
    } else {  // the adjoint: diag(g) op(A)^-H conj(diag(d1)) x
      for (rvn_int i = 0; i < n; ++i) x[i] = conj_of(inv(i, conj_of(x[i])));
      s.solve(true, x.data());
      for (rvn_int i = 0; i < n; ++i) x[i] *= g[i];
    }
  }
  return est != R(0) ? R(1) / est : R(0);
}

// The real functions' CMODE: 1 scales by diag(c), -1 by inv(diag(c)), 0 not.
template <class T>
real_t<T> rcond_cmode(const System<T>& s, rvn_int cmode, const real_t<T>* c) {
  if (cmode == 1) return skeel_rcond(s, [&](rvn_int j) { return c[j]; }, [&](rvn_int i, T v) { return v / c[i]; });
  if (cmode == -1) return skeel_rcond(s, [&](rvn_int j) { return 1 / c[j]; }, [&](rvn_int i, T v) { return v * c[i]; });
  return skeel_rcond(s, [](rvn_int) { return real_t<T>(1); }, [](rvn_int, T v) { return v; });
}
// The complex functions: _c with CAPPLY scales by inv(diag(c)); _x by diag(x).
template <class T>
real_t<T> rcond_x(const System<T>& s, const T* x) {
  return skeel_rcond(s, [&](rvn_int j) { return x[j]; }, [&](rvn_int i, T v) { return v / x[i]; });
}

// The 1-norm condition estimate of op(A) in the infinity norm:
// 1 / (||op(A)||_inf ||op(A)^-1||_inf).
template <class T>
real_t<T> rcond_plain(const System<T>& s) {
  using R = real_t<T>;
  if (s.n == 0) return 1;
  R anorm = 0;
  for (rvn_int i = 0; i < s.n; ++i) {
    R row = 0;
    for (rvn_int j = s.first(i); j < s.last(i); ++j) row += std::abs(s.at(i, j));
    anorm = std::max(anorm, row);
  }
  if (!(anorm > R(0))) return anorm == R(0) ? R(0) : anorm;  // zero or NaN
  // ||op(A)^-1||_inf, the one-norm of its transpose.
  std::vector<T> v(static_cast<size_t>(s.n)), x(static_cast<size_t>(s.n));
  std::vector<rvn_int> isgn(static_cast<size_t>(s.n));
  rvn_int kase = 0, isave[3] = {0, 0, 0};
  R est = 0;
  for (;;) {
    if constexpr (is_complex_v<T>) Lapack<T>::lacn2(&s.n, v.data(), x.data(), &est, &kase, isave);
    else Lapack<T>::lacn2(&s.n, v.data(), x.data(), isgn.data(), &est, &kase, isave);
    if (kase == 0) break;
    s.solve(kase == 1, x.data());
  }
  return est != R(0) ? (R(1) / est) / anorm : R(0);
}

}  // namespace

namespace {

// ---------------------------------------------------------- the refinement
// Positions in the rows of the error-bound arrays (NRHS by N_ERR_BNDS):
// whether the bound is trusted, the bound, the reciprocal condition.
constexpr rvn_int kTrust = 0, kErr = 1, kRcond = 2;

struct Settings {
  rvn_int n_norms, ithresh;
  double rthresh, dz_ub;
  bool ignore_cwise;
};

enum State { kUnstable, kWorking, kConverged, kNoProgress };
enum Precision { kExtraResidual = 1, kExtraY = 2 };

// The progress of one measure of the solution's change (normwise or
// componentwise): its state, the largest ratio of successive changes while
// it converged and the change the error bound starts from.
template <class R>
struct Measure {
  State state;
  R ratmax, final_change;
  // One step: the change and its ratio to the previous one. A nonzero
  // limit is the largest change the measure can be trusted with; past it
  // the measure is unstable until a step comes back below it. A stall asks
  // for more precision until the solution is already doubled.
  void update(R change, R ratio, R eps, R rthresh, R limit, bool doubled, bool& more_precision) {
    if (limit > 0 && state == kUnstable && change <= limit) state = kWorking;
    if (state == kNoProgress && ratio <= rthresh) state = kWorking;
    if (state != kWorking) return;
    if (change <= eps) {
      state = kConverged;
    } else if (limit > 0 && change > limit) {
      state = kUnstable;
      ratmax = 0;
      final_change = std::numeric_limits<R>::max();
    } else if (ratio > rthresh) {
      if (!doubled) more_precision = true;
      else state = kNoProgress;
    } else {
      ratmax = std::max(ratmax, ratio);
    }
    if (state > kWorking) final_change = change;
  }
};

// Refines the NRHS solutions Y of op(A) Y = B (columns scaled by C when
// colequ) until both the normwise and the componentwise changes stop
// shrinking, and stores the error estimates of the last steps and the
// componentwise backward errors.
template <class T>
void refine(const System<T>& s, rvn_int nrhs, bool colequ, const real_t<T>* c, const T* b, rvn_int ldb, T* y,
            rvn_int ldy, real_t<T>* berr_out, real_t<T>* errs_n, real_t<T>* errs_c, real_t<T> rcond,
            const Settings& set) {
  using R = real_t<T>;
  const rvn_int n = s.n;
  const R eps = unit<R>(), huge = std::numeric_limits<R>::max();
  const R incr_thresh = static_cast<R>(n) * eps;
  const R rthresh = static_cast<R>(set.rthresh), dz_ub = static_cast<R>(set.dz_ub);
  std::vector<T> res(static_cast<size_t>(n)), dy(res.size()), tail(res.size());
  std::vector<R> ayb(res.size());
  for (rvn_int j = 0; j < nrhs; ++j) {
    T* yj = y + j * ldy;
    const T* bj = b + j * ldb;
    int prec = kExtraResidual;
    std::fill(tail.begin(), tail.end(), T(0));
    R prevnormdx = huge, prev_dz_z = huge, dx_x = huge, dz_z = huge;
    Measure<R> x{kWorking, 0, huge}, z{kUnstable, 0, huge};
    bool incr_prec = false;
    for (rvn_int cnt = 1; cnt <= set.ithresh; ++cnt) {
      residual(s, bj, yj, prec == kExtraY ? tail.data() : static_cast<const T*>(nullptr), dy.data());
      s.solve(false, dy.data());
      // The relative changes of this step, normwise and componentwise.
      R normx = 0, normy = 0, normdx = 0, ymin = huge;
      dz_z = 0;
      for (rvn_int i = 0; i < n; ++i) {
        const R yk = abs1(yj[i]), dyk = abs1(dy[i]);
        if (yk != R(0)) dz_z = std::max(dz_z, dyk / yk);
        else if (dyk != R(0)) dz_z = huge;
        ymin = std::min(ymin, yk);
        normy = std::max(normy, yk);
        if (colequ) {
          normx = std::max(normx, yk * c[i]);
          normdx = std::max(normdx, dyk * c[i]);
        } else {
          normx = normy;
          normdx = std::max(normdx, dyk);
        }
      }
      dx_x = normx != R(0) ? normdx / normx : normdx == R(0) ? R(0) : huge;
      const R dxrat = normdx / prevnormdx, dzrat = dz_z / prev_dz_z;
      // A solution with tiny components needs the doubled solution early.
      if (!set.ignore_cwise && ymin * rcond < incr_thresh * normy && prec < kExtraY) incr_prec = true;
      x.update(dx_x, dxrat, eps, rthresh, 0, prec == kExtraY, incr_prec);
      z.update(dz_z, dzrat, eps, rthresh, dz_ub, prec == kExtraY, incr_prec);
      // Both measures stopped; an unstable componentwise one gets two steps.
      if (x.state != kWorking && (set.ignore_cwise || z.state == kNoProgress || z.state == kConverged ||
                                  (z.state == kUnstable && cnt > 1)))
        break;
      if (incr_prec) {
        incr_prec = false;
        ++prec;
        std::fill(tail.begin(), tail.end(), T(0));
      }
      prevnormdx = normdx;
      prev_dz_z = dz_z;
      if (prec < kExtraY) {
        for (rvn_int i = 0; i < n; ++i) yj[i] += dy[i];
      } else {
        // y + tail += dy, the rounding error of each sum kept in the tail.
        for (rvn_int i = 0; i < n; ++i) {
          const T sum = yj[i] + dy[i];
          tail[i] += (yj[i] - sum) + dy[i];
          yj[i] = sum;
        }
      }
    }
    if (x.state == kWorking) x.final_change = dx_x;
    if (z.state == kWorking) z.final_change = dz_z;
    if (set.n_norms >= 1) errs_n[j + kErr * nrhs] = x.final_change / (1 - x.ratmax);
    if (set.n_norms >= 2) errs_c[j + kErr * nrhs] = z.final_change / (1 - z.ratmax);
    // Componentwise backward error |b - op(A) y| / (|op(A)| |y| + |b|).
    residual(s, bj, yj, static_cast<const T*>(nullptr), res.data());
    for (rvn_int i = 0; i < n; ++i) ayb[i] = abs1(bj[i]);
    abs_product(s, yj, ayb.data());
    berr_out[j] = backward_error(n, n, res.data(), ayb.data());
  }
}

// The refinement driver's parameters: PARAMS(1) refinement on (nonzero) or
// off, PARAMS(2) the most steps, PARAMS(3) componentwise bounds on or off;
// a negative setting takes the default and is overwritten with it.
struct Params {
  bool refine = true;
  rvn_int ithresh = 10;
  bool cwise = true;
};
template <class R>
Params read_params(rvn_int nparams, R* params) {
  Params p;
  if (nparams >= 1) {
    if (params[0] < R(0)) params[0] = 1;
    else p.refine = params[0] != R(0);
  }
  if (nparams >= 2) {
    if (params[1] < R(0)) params[1] = static_cast<R>(p.ithresh);
    else p.ithresh = static_cast<rvn_int>(params[1]);
  }
  if (nparams >= 3) {
    if (params[2] < R(0)) params[2] = 1;
    else p.cwise = params[2] != R(0);
  }
  return p;
}

// The refinement drivers once their arguments are checked: the condition
// estimate, the refinement, then the error bounds thresholded by the
// condition of the (unscaled) problem. scaled says whether the solution
// was computed in variables scaled by diag(scale).
template <class T>
void refine(const System<T>& s, bool scaled, const real_t<T>* scale, rvn_int nrhs, const T* b, rvn_int ldb, T* x,
            rvn_int ldx, real_t<T>* rcond, real_t<T>* berr, rvn_int n_err_bnds, real_t<T>* err_n, real_t<T>* err_c,
            rvn_int nparams, real_t<T>* params, rvn_int* info) {
  using R = real_t<T>;
  const rvn_int n = s.n;
  const Params p = read_params(nparams, params);
  const rvn_int n_norms = (!p.refine || n_err_bnds == 0) ? 0 : !p.cwise ? 1 : 2;
  // The bounds are formed in full NRHS-by-3 arrays; the caller's arrays get
  // the N_ERR_BNDS columns they have.
  const size_t cells = static_cast<size_t>(nrhs) * 3;
  std::vector<R> en(cells, R(1)), ec(cells, R(1));
  auto give = [&] {
    for (rvn_int k = 0; k < std::min<rvn_int>(n_err_bnds, 3); ++k)
      for (rvn_int j = 0; j < nrhs; ++j) {
        err_n[j + k * nrhs] = en[j + k * nrhs];
        err_c[j + k * nrhs] = ec[j + k * nrhs];
      }
  };
  for (rvn_int j = 0; j < nrhs; ++j) berr[j] = 0;
  if (n == 0 || nrhs == 0) {
    *rcond = 1;
    for (rvn_int j = 0; j < nrhs; ++j) en[j + kErr * nrhs] = ec[j + kErr * nrhs] = 0;
    give();
    return;
  }
  // Until computed every bound is 1 and marked trusted.
  *rcond = rcond_plain(s);
  if (p.refine) {
    const Settings set{n_norms, p.ithresh, 0.5, 0.25, !p.cwise};
    refine(s, nrhs, scaled, scale, b, ldb, x, ldx, berr, en.data(), ec.data(), *rcond, set);
  }
  const R eps = unit<R>();
  const R err_lbnd = std::max(R(10), std::sqrt(static_cast<R>(n))) * eps;
  const R illrcond = static_cast<R>(n) * eps;
  // Caps the bound at 1; a condition past the threshold makes it 1 and
  // untrusted (and INFO names the first such right-hand side), a bound
  // below what the arithmetic can tell is raised to that floor. INFO
  // names the first right-hand side whose normwise bound fails, or the last
  // whose componentwise one does.
  auto threshold = [&](std::vector<R>& e, rvn_int j, R rc, bool normwise, bool tell) {
    R& bound = e[j + kErr * nrhs];
    if (bound > R(1)) bound = 1;
    if (rc < illrcond) {
      bound = 1;
      e[j + kTrust * nrhs] = 0;
      if (tell && (normwise ? *info <= n : *info < n + j + 1)) *info = n + j + 1;
    } else if (bound < err_lbnd) {
      bound = err_lbnd;
      e[j + kTrust * nrhs] = 1;
    }
    e[j + kRcond * nrhs] = rc;
  };
  if (n_norms >= 1) {
    const R rc = scaled ? rcond_cmode(s, -1, scale) : rcond_cmode(s, 0, scale);
    for (rvn_int j = 0; j < nrhs; ++j) threshold(en, j, rc, true, true);
  }
  if (n_norms >= 2) {
    const R cwise_wrong = std::sqrt(eps);
    for (rvn_int j = 0; j < nrhs; ++j) {
      const R rc = ec[j + kErr * nrhs] < cwise_wrong ? rcond_x(s, x + j * ldx) : R(0);
      threshold(ec, j, rc, false, p.cwise);
    }
  }
  give();
}

// --------------------------------------------------------- pivot growth
// min over the columns of max |A(:, j)| / max |U(:, j)|, 1 at most; a
// column of U that is all zero does not count.
template <class T, class AMax, class UMax>
real_t<T> growth(rvn_int from, rvn_int to, AMax amax, UMax umax) {
  real_t<T> g = 1;
  for (rvn_int j = from; j < to; ++j) {
    const real_t<T> u = umax(j);
    if (u != 0) g = std::min(g, amax(j) / u);
  }
  return g;
}

template <class T>
real_t<T> ge_growth(rvn_int n, rvn_int ncols, const T* a, rvn_int lda, const T* af, rvn_int ldaf) {
  using R = real_t<T>;
  return growth<T>(
      0, ncols,
      [&](rvn_int j) {
        R m = 0;
        for (rvn_int i = 0; i < n; ++i) m = std::max(m, abs1(a[i + j * lda]));
        return m;
      },
      [&](rvn_int j) {
        R m = 0;
        for (rvn_int i = 0; i <= j && i < n; ++i) m = std::max(m, abs1(af[i + j * ldaf]));
        return m;
      });
}

// U of the band factorisation keeps its kl + ku superdiagonals in the first
// rows of AFB, its diagonal in row kl + ku (0-based).
template <class T>
real_t<T> gb_growth(rvn_int n, rvn_int kl, rvn_int ku, rvn_int ncols, const T* ab, rvn_int ldab, const T* afb,
                    rvn_int ldafb) {
  using R = real_t<T>;
  return growth<T>(
      0, ncols,
      [&](rvn_int j) {
        R m = 0;
        for (rvn_int i = std::max<rvn_int>(j - ku, 0); i <= std::min(j + kl, n - 1); ++i)
          m = std::max(m, abs1(ab[ku + i - j + j * ldab]));
        return m;
      },
      [&](rvn_int j) {
        R m = 0;
        for (rvn_int i = std::max<rvn_int>(j - kl - ku, 0); i <= j; ++i)
          m = std::max(m, abs1(afb[kl + ku + i - j + j * ldafb]));
        return m;
      });
}

// Column maxima over the stored triangle of A and of the Cholesky factor.
template <class T>
real_t<T> po_growth(bool upper, rvn_int ncols, const T* a, rvn_int lda, const T* af, rvn_int ldaf) {
  using R = real_t<T>;
  auto column_max = [&](const T* m, rvn_int ld, rvn_int j) {
    R v = 0;
    for (rvn_int i = upper ? 0 : j; i < (upper ? j + 1 : ncols); ++i) v = std::max(v, abs1(m[i + j * ld]));
    return v;
  };
  return growth<T>(
      0, ncols, [&](rvn_int j) { return column_max(a, lda, j); }, [&](rvn_int j) { return column_max(af, ldaf, j); });
}

// The symmetric (or Hermitian) indefinite factorisation: the column maxima
// of A, permuted as the factorisation interchanged its rows and columns,
// against those of the factor's columns with their diagonal blocks. With
// INFO > 0 only the columns factored up to the zero pivot count.
template <class T>
real_t<T> sy_growth(bool upper, rvn_int n, rvn_int info, const T* a, rvn_int lda, const T* af, rvn_int ldaf,
                    const rvn_int* ipiv) {
  using R = real_t<T>;
  std::vector<R> amax(static_cast<size_t>(n), R(0)), umax(amax.size(), R(0));
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = upper ? 0 : j; i < (upper ? j + 1 : n); ++i) {
      const R v = abs1(a[i + j * lda]);
      amax[i] = std::max(amax[i], v);
      amax[j] = std::max(amax[j], v);
    }
  auto col_max = [&](rvn_int col, rvn_int lo, rvn_int hi) {
    for (rvn_int i = lo; i < hi; ++i) umax[col] = std::max(umax[col], abs1(af[i + col * ldaf]));
  };
  if (upper) {
    for (rvn_int k = n - 1; k >= 0;) {
      if (ipiv[k] > 0) {
        std::swap(amax[k], amax[ipiv[k] - 1]);
        col_max(k, 0, k + 1);
        k -= 1;
      } else {
        std::swap(amax[k - 1], amax[-ipiv[k] - 1]);
        col_max(k, 0, k + 1);
        col_max(k - 1, 0, k);
        k -= 2;
      }
    }
  } else {
    for (rvn_int k = 0; k < n;) {
      if (ipiv[k] > 0) {
        std::swap(amax[k], amax[ipiv[k] - 1]);
        col_max(k, k, n);
        k += 1;
      } else {
        std::swap(amax[k + 1], amax[-ipiv[k] - 1]);
        col_max(k, k, n);
        col_max(k + 1, k + 1, n);
        k += 2;
      }
    }
  }
  const rvn_int ncols = info == 0 ? (upper ? 1 : n) : info;
  auto am = [&](rvn_int j) { return amax[j]; };
  auto um = [&](rvn_int j) { return umax[j]; };
  return upper ? growth<T>(ncols - 1, n, am, um) : growth<T>(0, ncols, am, um);
}

}  // namespace

namespace {

// ------------------------------------------------------------- the drivers
// The checks of a scaling vector supplied with FACT = 'F': every factor
// positive.
template <class R>
bool positive(rvn_int n, const R* v) {
  for (rvn_int i = 0; i < n; ++i)
    if (!(v[i] > R(0))) return false;
  return true;
}

char trans_letter(const char* t) { return is(t, 'N') ? 'N' : is(t, 'T') ? 'T' : is(t, 'C') ? 'C' : 0; }
char trans_letter(rvn_int code) {
  return code == kNoTrans ? 'N' : code == kTrans ? 'T' : code == kConjTrans ? 'C' : 0;
}

// x(:, 1:nrhs) := diag(d) x.
template <class T>
void scale_rows(rvn_int n, rvn_int nrhs, const real_t<T>* d, T* x, rvn_int ldx) {
  for (rvn_int j = 0; j < nrhs; ++j)
    for (rvn_int i = 0; i < n; ++i) x[i + j * ldx] *= d[i];
}
template <class T>
void copy(rvn_int rows, rvn_int cols, const T* a, rvn_int lda, T* b, rvn_int ldb) {
  for (rvn_int j = 0; j < cols; ++j)
    for (rvn_int i = 0; i < rows; ++i) b[i + j * ldb] = a[i + j * lda];
}

// The sizes of a general or band system, arguments 3 to 8 (band: 3 to 10):
// the position of the first bad one, or 0.
rvn_int general_shape(bool band, rvn_int n, rvn_int kl, rvn_int ku, rvn_int nrhs, rvn_int lda, rvn_int ldaf) {
  const rvn_int sh = band ? 2 : 0;
  if (n < 0) return 3;
  if (band && kl < 0) return 4;
  if (band && ku < 0) return 5;
  if (nrhs < 0) return 4 + sh;
  if (lda < (band ? kl + ku + 1 : max1(n))) return 6 + sh;
  if (ldaf < (band ? 2 * kl + ku + 1 : max1(n))) return 8 + sh;
  return 0;
}

// The drivers, the refinement and its bounds keep arrays of the order and
// of the right-hand sides' count (the factorisation's workspace, the pivot
// growth's column maxima): when those cannot be held, info is
// RVN_STANDIN_NO_MEMORY, which the C interface answers as its memory
// status, and no exception leaves the entry.
template <class F>
void within_memory(rvn_int* info, F&& compute) {
  try {
    compute();
  } catch (const std::bad_alloc&) {
    *info = RVN_STANDIN_NO_MEMORY;
  } catch (const std::length_error&) {  // more than a vector can count
    *info = RVN_STANDIN_NO_MEMORY;
  }
}
template <class T>
void rfsx(const System<T>& s, bool scaled, const real_t<T>* scale, rvn_int nrhs,
          const T* b, rvn_int ldb, T* x, rvn_int ldx, real_t<T>* rcond, real_t<T>* berr, rvn_int n_err_bnds,
          real_t<T>* err_n, real_t<T>* err_c, rvn_int nparams, real_t<T>* params, rvn_int* info) {
  within_memory(info, [&]() __attribute__((always_inline)) {
    refine(s, scaled, scale, nrhs, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_n, err_c, nparams, params, info);
  });
}

// ?gerfsx and ?gbrfsx: A (band when kind is gb) with its LU factors, the
// system possibly equilibrated by rows R and columns C as EQUED says.
template <class T>
void general_rfsx(const char* name, Kind kind, const char* trans, const char* equed, rvn_int n, rvn_int kl, rvn_int ku,
                  rvn_int nrhs, const T* a, rvn_int lda, const T* af, rvn_int ldaf, const rvn_int* ipiv,
                  const real_t<T>* r, const real_t<T>* c, const T* b, rvn_int ldb, T* x, rvn_int ldx, real_t<T>* rcond,
                  real_t<T>* berr, rvn_int n_err_bnds, real_t<T>* err_n, real_t<T>* err_c, rvn_int nparams,
                  real_t<T>* params, rvn_int* info) {
  const bool band = kind == Kind::gb;
  const char t = trans_letter(trans);
  const bool rowequ = is(equed, 'R') || is(equed, 'B'), colequ = is(equed, 'C') || is(equed, 'B');
  // Positions of the arguments after NRHS move by the band's two sizes and
  // the band storage's two leading dimensions.
  const rvn_int sh = band ? 2 : 0;
  rvn_int pos = 0;
  if (!t) pos = 1;
  else if (!rowequ && !colequ && !is(equed, 'N')) pos = 2;
  else if (rvn_int bad = general_shape(band, n, kl, ku, nrhs, lda, ldaf)) pos = bad;
  else if (ldb < max1(n)) pos = 13 + sh;
  else if (ldx < max1(n)) pos = 15 + sh;
  if (rejected(name, pos, info)) return;
  System<T> s{kind, t, true, n, kl, ku, a, lda, af, ldaf, ipiv};
  const bool notran = t == 'N';
  const bool scaled = notran ? colequ : rowequ;
  rfsx(s, scaled, notran ? c : r, nrhs, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_n, err_c, nparams,
       params, info);
}

// ?porfsx, ?syrfsx, ?herfsx: scaled symmetrically by S when EQUED = 'Y'.
template <class T>
void symmetric_rfsx(const char* name, Kind kind, const char* uplo, const char* equed, rvn_int n, rvn_int nrhs,
                    const T* a, rvn_int lda, const T* af, rvn_int ldaf, const rvn_int* ipiv, const real_t<T>* sc,
                    const T* b, rvn_int ldb, T* x, rvn_int ldx, real_t<T>* rcond, real_t<T>* berr, rvn_int n_err_bnds,
                    real_t<T>* err_n, real_t<T>* err_c, rvn_int nparams, real_t<T>* params, rvn_int* info) {
  const bool rcequ = is(equed, 'Y');
  const rvn_int sh = kind == Kind::po ? 0 : 1;  // IPIV precedes S
  rvn_int pos = 0;
  if (!is(uplo, 'U') && !is(uplo, 'L')) pos = 1;
  else if (!rcequ && !is(equed, 'N')) pos = 2;
  else if (n < 0) pos = 3;
  else if (nrhs < 0) pos = 4;
  else if (lda < max1(n)) pos = 6;
  else if (ldaf < max1(n)) pos = 8;
  else if (ldb < max1(n)) pos = 11 + sh;
  else if (ldx < max1(n)) pos = 13 + sh;
  if (rejected(name, pos, info)) return;
  System<T> s{kind, 'N', is(uplo, 'U'), n, 0, 0, a, lda, af, ldaf, ipiv};
  rfsx(s, rcequ, sc, nrhs, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_n, err_c, nparams, params, info);
}

// ?gesvxx and ?gbsvxx.
template <class T>
void general_svxx(const char* name, Kind kind, const char* fact, const char* trans, rvn_int n, rvn_int kl, rvn_int ku,
                  rvn_int nrhs, T* a, rvn_int lda, T* af, rvn_int ldaf, rvn_int* ipiv, char* equed, real_t<T>* r,
                  real_t<T>* c, T* b, rvn_int ldb, T* x, rvn_int ldx, real_t<T>* rcond, real_t<T>* rpvgrw,
                  real_t<T>* berr, rvn_int n_err_bnds, real_t<T>* err_n, real_t<T>* err_c, rvn_int nparams,
                  real_t<T>* params, rvn_int* info) {
  using R = real_t<T>;
  using F = Lapack<T>;
  const bool band = kind == Kind::gb;
  const bool nofact = is(fact, 'N'), equil = is(fact, 'E');
  const char t = trans_letter(trans);
  const bool notran = t == 'N';
  bool rowequ = false, colequ = false;
  if (!nofact && !equil) {
    rowequ = is(equed, 'R') || is(equed, 'B');
    colequ = is(equed, 'C') || is(equed, 'B');
  }
  const rvn_int sh = band ? 2 : 0;
  rvn_int pos = 0;
  if (!nofact && !equil && !is(fact, 'F')) pos = 1;
  else if (!t) pos = 2;
  else if (rvn_int bad = general_shape(band, n, kl, ku, nrhs, lda, ldaf)) pos = bad;
  else if (is(fact, 'F') && !rowequ && !colequ && !is(equed, 'N')) pos = 10 + sh;
  else if (rowequ && !positive(n, r)) pos = 11 + sh;
  else if (colequ && !positive(n, c)) pos = 12 + sh;
  else if (ldb < max1(n)) pos = 14 + sh;
  else if (ldx < max1(n)) pos = 16 + sh;
  if (rejected(name, pos, info)) return;
  if (nofact || equil) *equed = 'N';
  if (equil) {
    R rowcnd = 0, colcnd = 0, amax = 0;
    rvn_int infequ = 0;
    if (band) F::gbequb(&n, &n, &kl, &ku, a, &lda, r, c, &rowcnd, &colcnd, &amax, &infequ);
    else F::geequb(&n, &n, a, &lda, r, c, &rowcnd, &colcnd, &amax, &infequ);
    if (infequ == 0) {
      if (band) F::laqgb(&n, &n, &kl, &ku, a, &lda, r, c, &rowcnd, &colcnd, &amax, equed, 1);
      else F::laqge(&n, &n, a, &lda, r, c, &rowcnd, &colcnd, &amax, equed, 1);
      rowequ = is(equed, 'R') || is(equed, 'B');
      colequ = is(equed, 'C') || is(equed, 'B');
    }
    // Scalings not applied are ones.
    if (!rowequ) std::fill(r, r + n, R(1));
    if (!colequ) std::fill(c, c + n, R(1));
  }
  if (notran ? rowequ : colequ) scale_rows(n, nrhs, notran ? r : c, b, ldb);
  if (nofact || equil) {
    if (band) {
      for (rvn_int j = 0; j < n; ++j)
        for (rvn_int i = 0; i <= kl + ku; ++i) af[kl + i + j * ldaf] = a[i + j * lda];
      F::gbtrf(&n, &n, &kl, &ku, af, &ldaf, ipiv, info);
    } else {
      copy(n, n, a, lda, af, ldaf);
      F::getrf(&n, &n, af, &ldaf, ipiv, info);
    }
    if (*info > 0) {
      *rpvgrw = band ? gb_growth(n, kl, ku, *info, a, lda, af, ldaf) : ge_growth(n, *info, a, lda, af, ldaf);
      return;
    }
  }
  *rpvgrw = band ? gb_growth(n, kl, ku, n, a, lda, af, ldaf) : ge_growth(n, n, a, lda, af, ldaf);
  copy(n, nrhs, b, ldb, x, ldx);
  System<T> s{kind, t, true, n, kl, ku, a, lda, af, ldaf, ipiv};
  for (rvn_int j = 0; j < nrhs; ++j) s.solve(false, x + j * ldx);
  const bool scaled = notran ? colequ : rowequ;
  rfsx(s, scaled, notran ? c : r, nrhs, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_n, err_c, nparams,
       params, info);
  if (scaled) scale_rows(n, nrhs, notran ? c : r, x, ldx);
}

// ?posvxx, ?sysvxx, ?hesvxx.
template <class T>
void symmetric_svxx(const char* name, Kind kind, const char* fact, const char* uplo, rvn_int n, rvn_int nrhs, T* a,
                    rvn_int lda, T* af, rvn_int ldaf, rvn_int* ipiv, char* equed, real_t<T>* sc, T* b, rvn_int ldb,
                    T* x, rvn_int ldx, real_t<T>* rcond, real_t<T>* rpvgrw, real_t<T>* berr, rvn_int n_err_bnds,
                    real_t<T>* err_n, real_t<T>* err_c, rvn_int nparams, real_t<T>* params, rvn_int* info) {
  using R = real_t<T>;
  using F = Lapack<T>;
  const bool nofact = is(fact, 'N'), equil = is(fact, 'E');
  const bool upper = is(uplo, 'U');
  bool rcequ = !nofact && !equil && is(equed, 'Y');
  const rvn_int sh = kind == Kind::po ? 0 : 1;  // IPIV precedes EQUED
  rvn_int pos = 0;
  if (!nofact && !equil && !is(fact, 'F')) pos = 1;
  else if (!upper && !is(uplo, 'L')) pos = 2;
  else if (n < 0) pos = 3;
  else if (nrhs < 0) pos = 4;
  else if (lda < max1(n)) pos = 6;
  else if (ldaf < max1(n)) pos = 8;
  else if (is(fact, 'F') && !rcequ && !is(equed, 'N')) pos = 9 + sh;
  else if (rcequ && !positive(n, sc)) pos = 10 + sh;
  else if (ldb < max1(n)) pos = 12 + sh;
  else if (ldx < max1(n)) pos = 14 + sh;
  if (rejected(name, pos, info)) return;
  if (nofact || equil) *equed = 'N';
  const bool hermitian = kind == Kind::he || (kind == Kind::po && is_complex_v<T>);
  if (equil) {
    R scond = 0, amax = 0;
    rvn_int infequ = 0;
    std::vector<T> work(static_cast<size_t>(3 * max1(n)));
    if (kind == Kind::po) F::poequb(&n, a, &lda, sc, &scond, &amax, &infequ);
    else if (kind == Kind::he) F::heequb(uplo, &n, a, &lda, sc, &scond, &amax, work.data(), &infequ, 1);
    else F::syequb(uplo, &n, a, &lda, sc, &scond, &amax, work.data(), &infequ, 1);
    if (infequ == 0) {
      if (hermitian) F::laqhe(uplo, &n, a, &lda, sc, &scond, &amax, equed, 1, 1);
      else F::laqsy(uplo, &n, a, &lda, sc, &scond, &amax, equed, 1, 1);
      rcequ = is(equed, 'Y');
    }
  }
  if (rcequ) scale_rows(n, nrhs, sc, b, ldb);
  auto pivot_growth = [&](rvn_int cols_or_info) {
    return kind == Kind::po ? po_growth(upper, cols_or_info, a, lda, af, ldaf)
                            : sy_growth(upper, n, cols_or_info, a, lda, af, ldaf, ipiv);
  };
  if (nofact || equil) {
    copy(n, n, a, lda, af, ldaf);
    if (kind == Kind::po) {
      F::potrf(uplo, &n, af, &ldaf, info, 1);
    } else {
      T query(0);
      const rvn_int minus1 = -1;
      if (kind == Kind::he) F::hetrf(uplo, &n, af, &ldaf, ipiv, &query, &minus1, info, 1);
      else F::sytrf(uplo, &n, af, &ldaf, ipiv, &query, &minus1, info, 1);
      const rvn_int lwork = std::max<rvn_int>(1, static_cast<rvn_int>(std::real(query)));
      std::vector<T> work(static_cast<size_t>(lwork));
      if (kind == Kind::he) F::hetrf(uplo, &n, af, &ldaf, ipiv, work.data(), &lwork, info, 1);
      else F::sytrf(uplo, &n, af, &ldaf, ipiv, work.data(), &lwork, info, 1);
    }
    if (*info > 0) {
      *rpvgrw = pivot_growth(*info);
      return;
    }
  }
  *rpvgrw = kind == Kind::po ? pivot_growth(n) : pivot_growth(0);
  copy(n, nrhs, b, ldb, x, ldx);
  System<T> s{kind, 'N', upper, n, 0, 0, a, lda, af, ldaf, ipiv};
  for (rvn_int j = 0; j < nrhs; ++j) s.solve(false, x + j * ldx);
  rfsx(s, rcequ, sc, nrhs, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_n, err_c, nparams, params, info);
  if (rcequ) scale_rows(n, nrhs, sc, x, ldx);
}

// The refinement loops called directly: TRANS_TYPE and PREC_TYPE as
// codes. The residual is formed in doubled working precision whatever
// precision PREC_TYPE names. Nothing is done when INFO is nonzero on entry.
template <class T>
void extended(Kind kind, char t, bool upper, rvn_int n, rvn_int kl, rvn_int ku, rvn_int nrhs, const T* a, rvn_int lda,
              const T* af, rvn_int ldaf, const rvn_int* ipiv, rvn_int colequ, const real_t<T>* c, const T* b,
              rvn_int ldb, T* y, rvn_int ldy, real_t<T>* berr_out, rvn_int n_norms, real_t<T>* errs_n,
              real_t<T>* errs_c, real_t<T> rcond, rvn_int ithresh, real_t<T> rthresh, real_t<T> dz_ub,
              rvn_int ignore_cwise, rvn_int* info) {
  if (*info != 0) return;
  System<T> s{kind, t ? t : 'N', upper, n, kl, ku, a, lda, af, ldaf, ipiv};
  const Settings set{n_norms, ithresh, static_cast<double>(rthresh), static_cast<double>(dz_ub), ignore_cwise != 0};
  refine(s, nrhs, colequ != 0, c, b, ldb, y, ldy, berr_out, errs_n, errs_c, rcond, set);
}

}  // namespace

namespace {
// The system of a condition function after its checks; false on a bad
// argument (reported, INFO negative).
template <class T>
bool cond_system(const char* name, Kind kind, const char* letter, rvn_int n, rvn_int kl, rvn_int ku, const T* a,
                 rvn_int lda, const T* af, rvn_int ldaf, const rvn_int* ipiv, rvn_int* info, System<T>& s) {
  const bool general = kind == Kind::ge || kind == Kind::gb;
  const char t = general ? trans_letter(letter) : 'N';
  const bool letter_ok = general ? t != 0 : (is(letter, 'U') || is(letter, 'L'));
  rvn_int pos = 0;
  if (kind == Kind::gb) {
    pos = !letter_ok ? 1 : n < 0 ? 2 : (kl < 0 || kl > n - 1) ? 3 : (ku < 0 || ku > n - 1) ? 4
        : lda < kl + ku + 1 ? 6 : ldaf < 2 * kl + ku + 1 ? 8 : 0;
  } else {
    pos = !letter_ok ? 1 : n < 0 ? 2 : lda < max1(n) ? 4 : ldaf < max1(n) ? 6 : 0;
  }
  if (rejected(name, pos, info)) return false;
  s = System<T>{kind, t, general || is(letter, 'U'), n, kl, ku, a, lda, af, ldaf, ipiv};
  return true;
}
template <class T>
real_t<T> cond_cmode(const char* name, Kind kind, const char* letter, rvn_int n, rvn_int kl, rvn_int ku, const T* a,
                     rvn_int lda, const T* af, rvn_int ldaf, const rvn_int* ipiv, rvn_int cmode, const real_t<T>* c,
                     rvn_int* info) {
  System<T> s{};
  if (!cond_system(name, kind, letter, n, kl, ku, a, lda, af, ldaf, ipiv, info, s)) return 0;
  return rcond_cmode(s, cmode, c);
}
template <class T>
real_t<T> cond_x(const char* name, Kind kind, const char* letter, rvn_int n, rvn_int kl, rvn_int ku, const T* a,
                 rvn_int lda, const T* af, rvn_int ldaf, const rvn_int* ipiv, const T* x, rvn_int* info) {
  System<T> s{};
  if (!cond_system(name, kind, letter, n, kl, ku, a, lda, af, ldaf, ipiv, info, s)) return 0;
  return rcond_x(s, x);
}

// The products' checks, as the published routines number them.
bool amv_args(const char* name, bool sym, rvn_int code, rvn_int m, rvn_int n, bool band, rvn_int kl, rvn_int ku,
              rvn_int lda, rvn_int incx, rvn_int incy) {
  rvn_int pos = 0;
  if (sym) {
    pos = (code != kUpper && code != kLower) ? 1 : n < 0 ? 2 : lda < max1(n) ? 5 : incx == 0 ? 7 : incy == 0 ? 10 : 0;
  } else {
    pos = !trans_letter(code) ? 1 : m < 0 ? 2 : n < 0 ? 3 : (band && (kl < 0 || kl > m - 1)) ? 4
        : (band && (ku < 0 || ku > n - 1)) ? 5 : (band ? lda < kl + ku + 1 : lda < max1(m)) ? 6
        : incx == 0 ? 8 : incy == 0 ? 11 : 0;
  }
  if (pos) report(name, pos);
  return pos == 0;
}
}  // namespace

namespace {
template <class T>
void symmetric_amv(const char* name, const rvn_int* uplo, const rvn_int* n, const real_t<T>* alpha, const T* a,
                   const rvn_int* lda, const T* x, const rvn_int* incx, const real_t<T>* beta, real_t<T>* y,
                   const rvn_int* incy) {
  if (!amv_args(name, true, *uplo, *n, *n, false, 0, 0, *lda, *incx, *incy) || *n == 0 || (*alpha == 0 && *beta == 1))
    return;
  const rvn_int ld = *lda;
  const bool upper = *uplo == kUpper;
  // |A| is symmetric: each element comes from the stored triangle.
  abs_product(*n, *n, *n, *alpha, x, *incx, *beta, y, *incy,
              [&](rvn_int i, rvn_int j) { return (upper ? i <= j : i >= j) ? a[i + j * ld] : a[j + i * ld]; },
              [](rvn_int, rvn_int&, rvn_int&) {});
}
}  // namespace

// The routines' bodies, over the element types as the entries have them
// (el() gives the ones the code computes on). NAME is the name each
// reports under; the workspace arguments are not needed.
namespace rvn_own {

// The expert drivers, which factor and equilibrate as FACT asks. EQUED is
// written when FACT = 'E'.
template <class T, class R, class W1, class W2>
[[gnu::always_inline]] inline void gesvxx(const char* name, const char* fact, const char* trans, const rvn_int* n,
                                          const rvn_int* nrhs, T* a, const rvn_int* lda, T* af, const rvn_int* ldaf,
                                          rvn_int* ipiv, const char* equed, R* r, R* c, T* b, const rvn_int* ldb, T* x,
                                          const rvn_int* ldx, R* rcond, R* rpvgrw, R* berr, const rvn_int* n_err_bnds,
                                          R* err_n, R* err_c, const rvn_int* nparams, R* params, W1*, W2*,
                                          rvn_int* info) {
  within_memory(
      info, [&]() __attribute__((always_inline)) {
        general_svxx(name, Kind::ge, fact, trans, *n, 0, 0, *nrhs, el(a), *lda, el(af), *ldaf, ipiv,
                     const_cast<char*>(equed), r, c, el(b), *ldb, el(x), *ldx, rcond, rpvgrw, berr, *n_err_bnds, err_n,
                     err_c, *nparams, params, info);
      });
}
template <class T, class R, class W1, class W2>
[[gnu::always_inline]] inline void gbsvxx(const char* name, const char* fact, const char* trans, const rvn_int* n,
                                          const rvn_int* kl, const rvn_int* ku, const rvn_int* nrhs, T* ab,
                                          const rvn_int* ldab, T* afb, const rvn_int* ldafb, rvn_int* ipiv,
                                          const char* equed, R* r, R* c, T* b, const rvn_int* ldb, T* x,
                                          const rvn_int* ldx, R* rcond, R* rpvgrw, R* berr, const rvn_int* n_err_bnds,
                                          R* err_n, R* err_c, const rvn_int* nparams, R* params, W1*, W2*,
                                          rvn_int* info) {
  within_memory(
      info, [&]() __attribute__((always_inline)) {
        general_svxx(name, Kind::gb, fact, trans, *n, *kl, *ku, *nrhs, el(ab), *ldab, el(afb), *ldafb, ipiv,
                     const_cast<char*>(equed), r, c, el(b), *ldb, el(x), *ldx, rcond, rpvgrw, berr, *n_err_bnds, err_n,
                     err_c, *nparams, params, info);
      });
}
template <class T, class R, class W1, class W2>
[[gnu::always_inline]] inline void posvxx(const char* name, const char* fact, const char* uplo, const rvn_int* n,
                                          const rvn_int* nrhs, T* a, const rvn_int* lda, T* af, const rvn_int* ldaf,
                                          const char* equed, R* s, T* b, const rvn_int* ldb, T* x, const rvn_int* ldx,
                                          R* rcond, R* rpvgrw, R* berr, const rvn_int* n_err_bnds, R* err_n, R* err_c,
                                          const rvn_int* nparams, R* params, W1*, W2*, rvn_int* info) {
  within_memory(
      info, [&]() __attribute__((always_inline)) {
        symmetric_svxx(name, Kind::po, fact, uplo, *n, *nrhs, el(a), *lda, el(af), *ldaf, nullptr,
                       const_cast<char*>(equed), s, el(b), *ldb, el(x), *ldx, rcond, rpvgrw, berr, *n_err_bnds, err_n,
                       err_c, *nparams, params, info);
      });
}
// ?sysvxx and ?hesvxx.
template <Kind K, class T, class R, class W1, class W2>
[[gnu::always_inline]] inline void pivoted_svxx(const char* name, const char* fact, const char* uplo, const rvn_int* n,
                                                const rvn_int* nrhs, T* a, const rvn_int* lda, T* af,
                                                const rvn_int* ldaf, rvn_int* ipiv, const char* equed, R* s, T* b,
                                                const rvn_int* ldb, T* x, const rvn_int* ldx, R* rcond, R* rpvgrw,
                                                R* berr, const rvn_int* n_err_bnds, R* err_n, R* err_c,
                                                const rvn_int* nparams, R* params, W1*, W2*, rvn_int* info) {
  within_memory(
      info, [&]() __attribute__((always_inline)) {
        symmetric_svxx(name, K, fact, uplo, *n, *nrhs, el(a), *lda, el(af), *ldaf, ipiv, const_cast<char*>(equed), s,
                       el(b), *ldb, el(x), *ldx, rcond, rpvgrw, berr, *n_err_bnds, err_n, err_c, *nparams, params,
                       info);
      });
}
template <class... A>
[[gnu::always_inline]] inline void sysvxx(const char* name, A*... args) {
  pivoted_svxx<Kind::sy>(name, args...);
}
template <class... A>
[[gnu::always_inline]] inline void hesvxx(const char* name, A*... args) {
  pivoted_svxx<Kind::he>(name, args...);
}

// The refinement drivers, on factors the caller has.
template <class T, class R, class W1, class W2>
[[gnu::always_inline]] inline void gerfsx(const char* name, const char* trans, const char* equed, const rvn_int* n,
                                          const rvn_int* nrhs, const T* a, const rvn_int* lda, const T* af,
                                          const rvn_int* ldaf, const rvn_int* ipiv, const R* r, const R* c, const T* b,
                                          const rvn_int* ldb, T* x, const rvn_int* ldx, R* rcond, R* berr,
                                          const rvn_int* n_err_bnds, R* err_n, R* err_c, const rvn_int* nparams,
                                          R* params, W1*, W2*, rvn_int* info) {
  general_rfsx(name, Kind::ge, trans, equed, *n, 0, 0, *nrhs, el(a), *lda, el(af), *ldaf, ipiv, r, c, el(b), *ldb,
               el(x), *ldx, rcond, berr, *n_err_bnds, err_n, err_c, *nparams, params, info);
}
template <class T, class R, class W1, class W2>
[[gnu::always_inline]] inline void gbrfsx(const char* name, const char* trans, const char* equed, const rvn_int* n,
                                          const rvn_int* kl, const rvn_int* ku, const rvn_int* nrhs, const T* ab,
                                          const rvn_int* ldab, const T* afb, const rvn_int* ldafb, const rvn_int* ipiv,
                                          const R* r, const R* c, const T* b, const rvn_int* ldb, T* x,
                                          const rvn_int* ldx, R* rcond, R* berr, const rvn_int* n_err_bnds, R* err_n,
                                          R* err_c, const rvn_int* nparams, R* params, W1*, W2*, rvn_int* info) {
  general_rfsx(name, Kind::gb, trans, equed, *n, *kl, *ku, *nrhs, el(ab), *ldab, el(afb), *ldafb, ipiv, r, c, el(b),
               *ldb, el(x), *ldx, rcond, berr, *n_err_bnds, err_n, err_c, *nparams, params, info);
}
template <class T, class R, class W1, class W2>
[[gnu::always_inline]] inline void porfsx(const char* name, const char* uplo, const char* equed, const rvn_int* n,
                                          const rvn_int* nrhs, const T* a, const rvn_int* lda, const T* af,
                                          const rvn_int* ldaf, const R* s, const T* b, const rvn_int* ldb, T* x,
                                          const rvn_int* ldx, R* rcond, R* berr, const rvn_int* n_err_bnds, R* err_n,
                                          R* err_c, const rvn_int* nparams, R* params, W1*, W2*, rvn_int* info) {
  symmetric_rfsx(name, Kind::po, uplo, equed, *n, *nrhs, el(a), *lda, el(af), *ldaf, nullptr, s, el(b), *ldb, el(x),
                 *ldx, rcond, berr, *n_err_bnds, err_n, err_c, *nparams, params, info);
}
// ?syrfsx and ?herfsx.
template <Kind K, class T, class R, class W1, class W2>
[[gnu::always_inline]] inline void pivoted_rfsx(const char* name, const char* uplo, const char* equed, const rvn_int* n,
                                                const rvn_int* nrhs, const T* a, const rvn_int* lda, const T* af,
                                                const rvn_int* ldaf, const rvn_int* ipiv, const R* s, const T* b,
                                                const rvn_int* ldb, T* x, const rvn_int* ldx, R* rcond, R* berr,
                                                const rvn_int* n_err_bnds, R* err_n, R* err_c, const rvn_int* nparams,
                                                R* params, W1*, W2*, rvn_int* info) {
  symmetric_rfsx(name, K, uplo, equed, *n, *nrhs, el(a), *lda, el(af), *ldaf, ipiv, s, el(b), *ldb, el(x), *ldx, rcond,
                 berr, *n_err_bnds, err_n, err_c, *nparams, params, info);
}
template <class... A>
[[gnu::always_inline]] inline void syrfsx(const char* name, A*... args) {
  pivoted_rfsx<Kind::sy>(name, args...);
}
template <class... A>
[[gnu::always_inline]] inline void herfsx(const char* name, A*... args) {
  pivoted_rfsx<Kind::he>(name, args...);
}

// The refinement loops; PREC_TYPE and the residual's workspaces are not
// needed.
template <class T, class R, class W>
[[gnu::always_inline]] inline void la_gerfsx_extended(
    const char*, const rvn_int*, const rvn_int* trans_type, const rvn_int* n, const rvn_int* nrhs, const T* a,
    const rvn_int* lda, const T* af, const rvn_int* ldaf, const rvn_int* ipiv, const rvn_int* colequ, const R* c,
    const T* b, const rvn_int* ldb, T* y, const rvn_int* ldy, R* berr_out, const rvn_int* n_norms, R* errs_n, R* errs_c,
    W*, const R*, W*, W*, const R* rcond, const rvn_int* ithresh, const R* rthresh, const R* dz_ub,
    const rvn_int* ignore_cwise, rvn_int* info) {
  extended(Kind::ge, trans_letter(*trans_type), true, *n, 0, 0, *nrhs, el(a), *lda, el(af), *ldaf, ipiv, *colequ, c,
           el(b), *ldb, el(y), *ldy, berr_out, *n_norms, errs_n, errs_c, *rcond, *ithresh, *rthresh, *dz_ub,
           *ignore_cwise, info);
}
template <class T, class R, class W>
[[gnu::always_inline]] inline void la_gbrfsx_extended(
    const char*, const rvn_int*, const rvn_int* trans_type, const rvn_int* n, const rvn_int* kl, const rvn_int* ku,
    const rvn_int* nrhs, const T* ab, const rvn_int* ldab, const T* afb, const rvn_int* ldafb, const rvn_int* ipiv,
    const rvn_int* colequ, const R* c, const T* b, const rvn_int* ldb, T* y, const rvn_int* ldy, R* berr_out,
    const rvn_int* n_norms, R* errs_n, R* errs_c, W*, const R*, W*, W*, const R* rcond, const rvn_int* ithresh,
    const R* rthresh, const R* dz_ub, const rvn_int* ignore_cwise, rvn_int* info) {
  extended(Kind::gb, trans_letter(*trans_type), true, *n, *kl, *ku, *nrhs, el(ab), *ldab, el(afb), *ldafb, ipiv,
           *colequ, c, el(b), *ldb, el(y), *ldy, berr_out, *n_norms, errs_n, errs_c, *rcond, *ithresh, *rthresh, *dz_ub,
           *ignore_cwise, info);
}
// ?la_porfsx_extended (no pivots), ?la_syrfsx_extended, ?la_herfsx_extended.
template <Kind K, class T, class R, class W>
[[gnu::always_inline]] inline void triangle_extended(const char* uplo, const rvn_int* n, const rvn_int* nrhs,
                                                     const T* a, const rvn_int* lda, const T* af, const rvn_int* ldaf,
                                                     const rvn_int* ipiv, const rvn_int* colequ, const R* c, const T* b,
                                                     const rvn_int* ldb, T* y, const rvn_int* ldy, R* berr_out,
                                                     const rvn_int* n_norms, R* errs_n, R* errs_c, W*, const R*, W*, W*,
                                                     const R* rcond, const rvn_int* ithresh, const R* rthresh,
                                                     const R* dz_ub, const rvn_int* ignore_cwise, rvn_int* info) {
  extended(K, 'N', is(uplo, 'U'), *n, 0, 0, *nrhs, el(a), *lda, el(af), *ldaf, ipiv, *colequ, c, el(b), *ldb, el(y),
           *ldy, berr_out, *n_norms, errs_n, errs_c, *rcond, *ithresh, *rthresh, *dz_ub, *ignore_cwise, info);
}
template <class T, class... A>
[[gnu::always_inline]] inline void la_porfsx_extended(const char*, const rvn_int*, const char* uplo, const rvn_int* n,
                                                      const rvn_int* nrhs, const T* a, const rvn_int* lda, const T* af,
                                                      const rvn_int* ldaf, A*... rest) {
  triangle_extended<Kind::po>(uplo, n, nrhs, a, lda, af, ldaf, static_cast<const rvn_int*>(nullptr), rest...);
}
template <class... A>
[[gnu::always_inline]] inline void la_syrfsx_extended(const char*, const rvn_int*, A*... args) {
  triangle_extended<Kind::sy>(args...);
}
template <class... A>
[[gnu::always_inline]] inline void la_herfsx_extended(const char*, const rvn_int*, A*... args) {
  triangle_extended<Kind::he>(args...);
}

// The reciprocal pivot growth.
template <class T>
[[gnu::always_inline]] inline auto la_gerpvgrw(const char*, const rvn_int* n, const rvn_int* ncols, const T* a,
                                               const rvn_int* lda, const T* af, const rvn_int* ldaf) {
  return ge_growth(*n, *ncols, el(a), *lda, el(af), *ldaf);
}
template <class T>
[[gnu::always_inline]] inline auto la_gbrpvgrw(const char*, const rvn_int* n, const rvn_int* kl, const rvn_int* ku,
                                               const rvn_int* ncols, const T* ab, const rvn_int* ldab, const T* afb,
                                               const rvn_int* ldafb) {
  return gb_growth(*n, *kl, *ku, *ncols, el(ab), *ldab, el(afb), *ldafb);
}
template <class T, class W>
[[gnu::always_inline]] inline auto la_porpvgrw(const char*, const char* uplo, const rvn_int* ncols, const T* a,
                                               const rvn_int* lda, const T* af, const rvn_int* ldaf, W*) {
  return po_growth(is(uplo, 'U'), *ncols, el(a), *lda, el(af), *ldaf);
}
template <class T, class W>
[[gnu::always_inline]] inline auto la_syrpvgrw(const char*, const char* uplo, const rvn_int* n, const rvn_int* info,
                                               const T* a, const rvn_int* lda, const T* af, const rvn_int* ldaf,
                                               const rvn_int* ipiv, W*) {
  return sy_growth(is(uplo, 'U'), *n, *info, el(a), *lda, el(af), *ldaf, ipiv);
}
template <class... A>
[[gnu::always_inline]] inline auto la_herpvgrw(const char* name, A*... args) {
  return la_syrpvgrw(name, args...);
}

// The Skeel condition estimates: of the real precisions with CMODE, of
// the complex ones with C applied as its inverse when CAPPLY (_c), or with
// the diagonal scaling X (_x).
template <Kind K, class T, class R, class W1, class W2>
[[gnu::always_inline]] inline auto cmode_rcond(const char* name, const char* letter, const rvn_int* n, rvn_int kl,
                                               rvn_int ku, const T* a, const rvn_int* lda, const T* af,
                                               const rvn_int* ldaf, const rvn_int* ipiv, rvn_int cmode, const R* c,
                                               rvn_int* info, W1*, W2*) {
  return cond_cmode(name, K, letter, *n, kl, ku, el(a), *lda, el(af), *ldaf, ipiv, cmode, c, info);
}
template <Kind K, class T, class W1, class W2>
[[gnu::always_inline]] inline auto x_rcond(const char* name, const char* letter, const rvn_int* n, rvn_int kl,
                                           rvn_int ku, const T* a, const rvn_int* lda, const T* af, const rvn_int* ldaf,
                                           const rvn_int* ipiv, const T* x, rvn_int* info, W1*, W2*) {
  return cond_x(name, K, letter, *n, kl, ku, el(a), *lda, el(af), *ldaf, ipiv, el(x), info);
}
constexpr rvn_int kNoBand = 0;  // the band widths of a full matrix
constexpr const rvn_int* kNoPivots = nullptr;

// The full-matrix estimates with pivots (ge, sy; he for the complex forms).
template <Kind K, class T, class R, class W1, class W2>
[[gnu::always_inline]] inline auto pivoted_cond(const char* name, const char* letter, const rvn_int* n, const T* a,
                                                const rvn_int* lda, const T* af, const rvn_int* ldaf,
                                                const rvn_int* ipiv, const rvn_int* cmode, const R* c, rvn_int* info,
                                                W1* w1, W2* w2) {
  return cmode_rcond<K>(name, letter, n, kNoBand, kNoBand, a, lda, af, ldaf, ipiv, *cmode, c, info, w1, w2);
}
template <class... A>
[[gnu::always_inline]] inline auto la_gercond(const char* name, A*... args) {
  return pivoted_cond<Kind::ge>(name, args...);
}
template <class... A>
[[gnu::always_inline]] inline auto la_syrcond(const char* name, A*... args) {
  return pivoted_cond<Kind::sy>(name, args...);
}
template <class T, class R, class W1, class W2>
[[gnu::always_inline]] inline auto la_gbrcond(const char* name, const char* trans, const rvn_int* n, const rvn_int* kl,
                                              const rvn_int* ku, const T* ab, const rvn_int* ldab, const T* afb,
                                              const rvn_int* ldafb, const rvn_int* ipiv, const rvn_int* cmode,
                                              const R* c, rvn_int* info, W1* w1, W2* w2) {
  return cmode_rcond<Kind::gb>(name, trans, n, *kl, *ku, ab, ldab, afb, ldafb, ipiv, *cmode, c, info, w1, w2);
}
template <class T, class R, class W1, class W2>
[[gnu::always_inline]] inline auto la_porcond(const char* name, const char* uplo, const rvn_int* n, const T* a,
                                              const rvn_int* lda, const T* af, const rvn_int* ldaf,
                                              const rvn_int* cmode, const R* c, rvn_int* info, W1* w1, W2* w2) {
  return cmode_rcond<Kind::po>(name, uplo, n, kNoBand, kNoBand, a, lda, af, ldaf, kNoPivots, *cmode, c, info, w1, w2);
}
// CAPPLY asks for C applied as its inverse (the real CMODE -1).
template <class T, class R, class W1, class W2>
[[gnu::always_inline]] inline auto la_gbrcond_c(const char* name, const char* trans, const rvn_int* n,
                                                const rvn_int* kl, const rvn_int* ku, const T* ab, const rvn_int* ldab,
                                                const T* afb, const rvn_int* ldafb, const rvn_int* ipiv, const R* c,
                                                const rvn_int* capply, rvn_int* info, W1* w1, W2* w2) {
  return cmode_rcond<Kind::gb>(name, trans, n, *kl, *ku, ab, ldab, afb, ldafb, ipiv, *capply ? -1 : 0, c, info, w1, w2);
}
template <class T, class R, class W1, class W2>
[[gnu::always_inline]] inline auto la_porcond_c(const char* name, const char* uplo, const rvn_int* n, const T* a,
                                                const rvn_int* lda, const T* af, const rvn_int* ldaf, const R* c,
                                                const rvn_int* capply, rvn_int* info, W1* w1, W2* w2) {
  return cmode_rcond<Kind::po>(name, uplo, n, kNoBand, kNoBand, a, lda, af, ldaf, kNoPivots, *capply ? -1 : 0, c, info,
                               w1, w2);
}
template <Kind K, class T, class R, class W1, class W2>
[[gnu::always_inline]] inline auto pivoted_cond_c(const char* name, const char* letter, const rvn_int* n, const T* a,
                                                  const rvn_int* lda, const T* af, const rvn_int* ldaf,
                                                  const rvn_int* ipiv, const R* c, const rvn_int* capply, rvn_int* info,
                                                  W1* w1, W2* w2) {
  return cmode_rcond<K>(name, letter, n, kNoBand, kNoBand, a, lda, af, ldaf, ipiv, *capply ? -1 : 0, c, info, w1, w2);
}
template <class... A>
[[gnu::always_inline]] inline auto la_gercond_c(const char* name, A*... args) {
  return pivoted_cond_c<Kind::ge>(name, args...);
}
template <class... A>
[[gnu::always_inline]] inline auto la_syrcond_c(const char* name, A*... args) {
  return pivoted_cond_c<Kind::sy>(name, args...);
}
template <class... A>
[[gnu::always_inline]] inline auto la_hercond_c(const char* name, A*... args) {
  return pivoted_cond_c<Kind::he>(name, args...);
}
template <class T, class W1, class W2>
[[gnu::always_inline]] inline auto la_gbrcond_x(const char* name, const char* trans, const rvn_int* n,
                                                const rvn_int* kl, const rvn_int* ku, const T* ab, const rvn_int* ldab,
                                                const T* afb, const rvn_int* ldafb, const rvn_int* ipiv, const T* x,
                                                rvn_int* info, W1* w1, W2* w2) {
  return x_rcond<Kind::gb>(name, trans, n, *kl, *ku, ab, ldab, afb, ldafb, ipiv, x, info, w1, w2);
}
template <class T, class W1, class W2>
[[gnu::always_inline]] inline auto la_porcond_x(const char* name, const char* uplo, const rvn_int* n, const T* a,
                                                const rvn_int* lda, const T* af, const rvn_int* ldaf, const T* x,
                                                rvn_int* info, W1* w1, W2* w2) {
  return x_rcond<Kind::po>(name, uplo, n, kNoBand, kNoBand, a, lda, af, ldaf, kNoPivots, x, info, w1, w2);
}
template <Kind K, class T, class W1, class W2>
[[gnu::always_inline]] inline auto pivoted_cond_x(const char* name, const char* letter, const rvn_int* n, const T* a,
                                                  const rvn_int* lda, const T* af, const rvn_int* ldaf,
                                                  const rvn_int* ipiv, const T* x, rvn_int* info, W1* w1, W2* w2) {
  return x_rcond<K>(name, letter, n, kNoBand, kNoBand, a, lda, af, ldaf, ipiv, x, info, w1, w2);
}
template <class... A>
[[gnu::always_inline]] inline auto la_gercond_x(const char* name, A*... args) {
  return pivoted_cond_x<Kind::ge>(name, args...);
}
template <class... A>
[[gnu::always_inline]] inline auto la_syrcond_x(const char* name, A*... args) {
  return pivoted_cond_x<Kind::sy>(name, args...);
}
template <class... A>
[[gnu::always_inline]] inline auto la_hercond_x(const char* name, A*... args) {
  return pivoted_cond_x<Kind::he>(name, args...);
}

// The products y := alpha |op(A)| |x| + beta |y| and the componentwise
// backward error.
template <class T, class R>
[[gnu::always_inline]] inline void la_geamv(const char* name, const rvn_int* trans, const rvn_int* m, const rvn_int* n,
                                            const R* alpha, const T* a, const rvn_int* lda, const T* x,
                                            const rvn_int* incx, const R* beta, R* y, const rvn_int* incy) {
  if (!amv_args(name, false, *trans, *m, *n, false, 0, 0, *lda, *incx, *incy) || *m == 0 || *n == 0 ||
      (*alpha == 0 && *beta == 1))
    return;
  const bool plain = *trans == kNoTrans;
  const auto* as = el(a);
  const rvn_int ld = *lda;
  abs_product(
      plain ? *m : *n, plain ? *n : *m, *n, *alpha, el(x), *incx, *beta, y, *incy,
      [&](rvn_int i, rvn_int j) { return plain ? as[i + j * ld] : as[j + i * ld]; },
      [](rvn_int, rvn_int&, rvn_int&) {});
}
template <class T, class R>
[[gnu::always_inline]] inline void la_gbamv(const char* name, const rvn_int* trans, const rvn_int* m, const rvn_int* n,
                                            const rvn_int* kl, const rvn_int* ku, const R* alpha, const T* ab,
                                            const rvn_int* ldab, const T* x, const rvn_int* incx, const R* beta, R* y,
                                            const rvn_int* incy) {
  if (!amv_args(name, false, *trans, *m, *n, true, *kl, *ku, *ldab, *incx, *incy) || *m == 0 || *n == 0 ||
      (*alpha == 0 && *beta == 1))
    return;
  const bool plain = *trans == kNoTrans;
  const auto* as = el(ab);
  const rvn_int ld = *ldab, lo = *kl, up = *ku;
  // Row i of op(A): the columns within the band.
  abs_product(
      plain ? *m : *n, plain ? *n : *m, *n, *alpha, el(x), *incx, *beta, y, *incy,
      [&](rvn_int i, rvn_int j) {
        const rvn_int r = plain ? i : j, c = plain ? j : i;
        return as[up + r - c + c * ld];
      },
      [&](rvn_int i, rvn_int& first, rvn_int& last) {
        first = std::max<rvn_int>(0, i - (plain ? lo : up));
        last = std::min<rvn_int>(last, i + (plain ? up : lo) + 1);
      });
}
template <class T, class R>
[[gnu::always_inline]] inline void la_syamv(const char* name, const rvn_int* uplo, const rvn_int* n, const R* alpha,
                                            const T* a, const rvn_int* lda, const T* x, const rvn_int* incx,
                                            const R* beta, R* y, const rvn_int* incy) {
  symmetric_amv(name, uplo, n, alpha, el(a), lda, el(x), incx, beta, y, incy);
}
// |A| of a Hermitian matrix is symmetric.
template <class... A>
[[gnu::always_inline]] inline void la_heamv(const char* name, A*... args) {
  la_syamv(name, args...);
}
// BERR is written, whichever way the single real record declares it.
template <class T, class R, class B>
[[gnu::always_inline]] inline void la_lin_berr(const char*, const rvn_int* n, const rvn_int* nz, const rvn_int* nrhs,
                                               const T* res, const R* ayb, B* berr) {
  R* out = const_cast<R*>(berr);
  for (rvn_int j = 0; j < *nrhs; ++j) out[j] = backward_error(*n, *nz, el(res) + j * *n, ayb + j * *n);
}

}  // namespace rvn_own
