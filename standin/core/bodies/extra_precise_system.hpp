// The extra-precise iterative refinement of the core stand-in, its
// computing pieces: the LAPACK archives' routines it calls (the
// factorisations, their solves, the equilibration scalings and the one-norm
// estimator), op(A) of each of the five kinds with its factorisation, the
// residual in doubled working precision, the products |A| |x|, the
// backward error and the condition estimates. Internal to lapack_bodies.cpp
// (through extra_precise_refinement.hpp and extra_precise_drivers.hpp).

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
// Per precision, s d c z.
rvn_rf::S::trs sgetrs_, ssytrs_; rvn_rf::S::gbtrs sgbtrs_; rvn_rf::S::potrs spotrs_; rvn_rf::S::getrf sgetrf_;
rvn_rf::S::gbtrf sgbtrf_; rvn_rf::S::potrf spotrf_; rvn_rf::S::sytrf ssytrf_; rvn_rf::S::geequb sgeequb_;
rvn_rf::S::gbequb sgbequb_; rvn_rf::S::poequb spoequb_; rvn_rf::S::syequb ssyequb_; rvn_rf::S::laqge slaqge_;
rvn_rf::S::laqgb slaqgb_; rvn_rf::S::laqsy slaqsy_;
rvn_rf::D::trs dgetrs_, dsytrs_; rvn_rf::D::gbtrs dgbtrs_; rvn_rf::D::potrs dpotrs_; rvn_rf::D::getrf dgetrf_;
rvn_rf::D::gbtrf dgbtrf_; rvn_rf::D::potrf dpotrf_; rvn_rf::D::sytrf dsytrf_; rvn_rf::D::geequb dgeequb_;
rvn_rf::D::gbequb dgbequb_; rvn_rf::D::poequb dpoequb_; rvn_rf::D::syequb dsyequb_; rvn_rf::D::laqge dlaqge_;
rvn_rf::D::laqgb dlaqgb_; rvn_rf::D::laqsy dlaqsy_;
rvn_rf::C::trs cgetrs_, csytrs_, chetrs_; rvn_rf::C::gbtrs cgbtrs_; rvn_rf::C::potrs cpotrs_; rvn_rf::C::getrf cgetrf_;
rvn_rf::C::gbtrf cgbtrf_; rvn_rf::C::potrf cpotrf_; rvn_rf::C::sytrf csytrf_, chetrf_; rvn_rf::C::geequb cgeequb_;
rvn_rf::C::gbequb cgbequb_; rvn_rf::C::poequb cpoequb_; rvn_rf::C::syequb csyequb_, cheequb_; rvn_rf::C::laqge claqge_;
rvn_rf::C::laqgb claqgb_; rvn_rf::C::laqsy claqsy_, claqhe_;
rvn_rf::Z::trs zgetrs_, zsytrs_, zhetrs_; rvn_rf::Z::gbtrs zgbtrs_; rvn_rf::Z::potrs zpotrs_; rvn_rf::Z::getrf zgetrf_;
rvn_rf::Z::gbtrf zgbtrf_; rvn_rf::Z::potrf zpotrf_; rvn_rf::Z::sytrf zsytrf_, zhetrf_; rvn_rf::Z::geequb zgeequb_;
rvn_rf::Z::gbequb zgbequb_; rvn_rf::Z::poequb zpoequb_; rvn_rf::Z::syequb zsyequb_, zheequb_; rvn_rf::Z::laqge zlaqge_;
rvn_rf::Z::laqgb zlaqgb_; rvn_rf::Z::laqsy zlaqsy_, zlaqhe_;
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

// The one of four routines (s, d, c, z) that is of T's precision.
template <class T, class S, class D, class C, class Z>
consteval auto of_precision(S* s, D* d, C* c, Z* z) {
  if constexpr (std::is_same_v<T, float>) return s;
  else if constexpr (std::is_same_v<T, double>) return d;
  else if constexpr (std::is_same_v<T, std::complex<float>>) return c;
  else return z;
}

// The archives' routines of one element type. The real types have no
// Hermitian routines: theirs are the symmetric ones.
template <class T>
struct Lapack {
  static constexpr auto getrs = of_precision<T>(sgetrs_, dgetrs_, cgetrs_, zgetrs_);
  static constexpr auto gbtrs = of_precision<T>(sgbtrs_, dgbtrs_, cgbtrs_, zgbtrs_);
  static constexpr auto potrs = of_precision<T>(spotrs_, dpotrs_, cpotrs_, zpotrs_);
  static constexpr auto sytrs = of_precision<T>(ssytrs_, dsytrs_, csytrs_, zsytrs_);
  static constexpr auto getrf = of_precision<T>(sgetrf_, dgetrf_, cgetrf_, zgetrf_);
  static constexpr auto gbtrf = of_precision<T>(sgbtrf_, dgbtrf_, cgbtrf_, zgbtrf_);
  static constexpr auto potrf = of_precision<T>(spotrf_, dpotrf_, cpotrf_, zpotrf_);
  static constexpr auto sytrf = of_precision<T>(ssytrf_, dsytrf_, csytrf_, zsytrf_);
  static constexpr auto geequb = of_precision<T>(sgeequb_, dgeequb_, cgeequb_, zgeequb_);
  static constexpr auto gbequb = of_precision<T>(sgbequb_, dgbequb_, cgbequb_, zgbequb_);
  static constexpr auto poequb = of_precision<T>(spoequb_, dpoequb_, cpoequb_, zpoequb_);
  static constexpr auto syequb = of_precision<T>(ssyequb_, dsyequb_, csyequb_, zsyequb_);
  static constexpr auto laqge = of_precision<T>(slaqge_, dlaqge_, claqge_, zlaqge_);
  static constexpr auto laqgb = of_precision<T>(slaqgb_, dlaqgb_, claqgb_, zlaqgb_);
  static constexpr auto laqsy = of_precision<T>(slaqsy_, dlaqsy_, claqsy_, zlaqsy_);
  static constexpr auto lacn2 = of_precision<T>(slacn2_, dlacn2_, clacn2_, zlacn2_);
  static constexpr auto hetrs = of_precision<T>(ssytrs_, dsytrs_, chetrs_, zhetrs_);
  static constexpr auto hetrf = of_precision<T>(ssytrf_, dsytrf_, chetrf_, zhetrf_);
  static constexpr auto heequb = of_precision<T>(ssyequb_, dsyequb_, cheequb_, zheequb_);
  static constexpr auto laqhe = of_precision<T>(slaqsy_, dlaqsy_, claqhe_, zlaqhe_);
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
