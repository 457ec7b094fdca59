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
// includes this; the routines' bodies (rvn_own, below) are what its
// entries call. Their pieces are bodies/extra_precise_system.hpp (the
// matrix, the doubled-precision residual, the condition estimates) and
// bodies/extra_precise_drivers.hpp (the refinement loop, the pivot growth
// and the drivers).

#pragma once

#include "bodies/extra_precise_drivers.hpp"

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
  // The driver runs as a callable handed to within_memory along with info, and the driver gets the
  // same info, so one status word serves both. The lambda captures this function's parameters by
  // reference, so it must not outlive this call. It carries its own always_inline because the
  // attribute on the enclosing function does not extend to a lambda's call operator.
  within_memory(
      info, [&]() __attribute__((always_inline)) {
        // A full matrix shares the driver with the band one and passes 0 and 0 as kl and ku. The
        // scalars are dereferenced here, before general_svxx can look at them, so n, nrhs and the
        // leading dimensions must point at values even in a call whose arguments are wrong. The
        // cast on equed lets the driver write it, so the caller's character must lie in writable
        // storage; writing to a constant object is undefined.
        general_svxx(name, Kind::ge, fact, trans, *n, 0, 0, *nrhs, el(a), *lda, el(af), *ldaf, ipiv,
                     const_cast<char*>(equed), r, c, el(b), *ldb, el(x), *ldx, rcond, rpvgrw, berr, *n_err_bnds, err_n,
                     err_c, *nparams, params, info);
      });
}
// The band form of gesvxx: kl and ku come between n and nrhs, and both arrays hold band storage.
// Pivoting widens U to kl + ku superdiagonals, so the factors in AFB need more rows per column
// than AB does. W1 and W2 are deduced separately because the real and complex routines pass
// different workspace types; neither pointer is read.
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
        // The order is kl before ku, as in the argument list. Both are plain integers by now, so
        // exchanging them would compile and describe the transposed band shape.
        general_svxx(name, Kind::gb, fact, trans, *n, *kl, *ku, *nrhs, el(ab), *ldab, el(afb), *ldafb, ipiv,
                     const_cast<char*>(equed), r, c, el(b), *ldb, el(x), *ldx, rcond, rpvgrw, berr, *n_err_bnds, err_n,
                     err_c, *nparams, params, info);
      });
}
// A positive definite system has one scaling vector s where the general drivers have r and c:
// scaling rows and columns by the same factors keeps the matrix symmetric or Hermitian. There is
// no ipiv in the argument list, as Cholesky does not pivot.
template <class T, class R, class W1, class W2>
[[gnu::always_inline]] inline void posvxx(const char* name, const char* fact, const char* uplo, const rvn_int* n,
                                          const rvn_int* nrhs, T* a, const rvn_int* lda, T* af, const rvn_int* ldaf,
                                          const char* equed, R* s, T* b, const rvn_int* ldb, T* x, const rvn_int* ldx,
                                          R* rcond, R* rpvgrw, R* berr, const rvn_int* n_err_bnds, R* err_n, R* err_c,
                                          const rvn_int* nparams, R* params, W1*, W2*, rvn_int* info) {
  within_memory(
      info, [&]() __attribute__((always_inline)) {
        // The null pointer fills the pivot place of the driver shared with the sy and he kinds, so
        // nothing reached with Kind::po may read ipiv.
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
        // Only K separates the symmetric from the Hermitian system here, and the pivots are the
        // caller's own array. K is given explicitly while the element and workspace types are
        // deduced from the pointers, which is why it comes first in the template list.
        symmetric_svxx(name, K, fact, uplo, *n, *nrhs, el(a), *lda, el(af), *ldaf, ipiv, const_cast<char*>(equed), s,
                       el(b), *ldb, el(x), *ldx, rcond, rpvgrw, berr, *n_err_bnds, err_n, err_c, *nparams, params,
                       info);
      });
}
// The pack is spelled A*... so that it takes pointers only, as the entries pass them. The
// arguments must come in the order of pivoted_svxx, from fact to info; a mismatch in type shows up
// as a failed deduction there, but two exchanged rvn_int pointers, such as lda and ldaf, would
// compile.
template <class... A>
[[gnu::always_inline]] inline void sysvxx(const char* name, A*... args) {
  pivoted_svxx<Kind::sy>(name, args...);
}
// Kept apart from sysvxx because for complex elements the two kinds are different matrices: the
// unstored triangle is the plain transpose for sy and the conjugate transpose for he. Passing the
// wrong kind would still compile.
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
  // The factors, pivots, equed and scalings are const, so this path takes them as given and does
  // not factor or equilibrate. x is the one matrix argument that is written: it brings the
  // solution to be refined and receives the result. There is no rpvgrw argument, unlike in the
  // expert drivers.
  general_rfsx(name, Kind::ge, trans, equed, *n, 0, 0, *nrhs, el(a), *lda, el(af), *ldaf, ipiv, r, c, el(b), *ldb,
               el(x), *ldx, rcond, berr, *n_err_bnds, err_n, err_c, *nparams, params, info);
}
// T is deduced from ab, afb, b and x together, so the four must have the same element type. The
// same holds for R across the scalings, bounds and params.
template <class T, class R, class W1, class W2>
[[gnu::always_inline]] inline void gbrfsx(const char* name, const char* trans, const char* equed, const rvn_int* n,
                                          const rvn_int* kl, const rvn_int* ku, const rvn_int* nrhs, const T* ab,
                                          const rvn_int* ldab, const T* afb, const rvn_int* ldafb, const rvn_int* ipiv,
                                          const R* r, const R* c, const T* b, const rvn_int* ldb, T* x,
                                          const rvn_int* ldx, R* rcond, R* berr, const rvn_int* n_err_bnds, R* err_n,
                                          R* err_c, const rvn_int* nparams, R* params, W1*, W2*, rvn_int* info) {
  // The band widths take the places where gerfsx passes zeros, and ab and afb keep separate
  // leading dimensions because the factors need room for fill that the matrix itself does not.
  general_rfsx(name, Kind::gb, trans, equed, *n, *kl, *ku, *nrhs, el(ab), *ldab, el(afb), *ldafb, ipiv, r, c, el(b),
               *ldb, el(x), *ldx, rcond, berr, *n_err_bnds, err_n, err_c, *nparams, params, info);
}
// As in posvxx, a single scaling s and no pivots. uplo has to name the triangle used when the
// factors in af were made, since the driver gets one letter for both a and af.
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
  // The caller's ipiv is passed with the factors it belongs to. af and ipiv must come from the
  // same factorisation, of the same kind K and the same triangle, or the solves would apply the
  // wrong interchanges.
  symmetric_rfsx(name, K, uplo, equed, *n, *nrhs, el(a), *lda, el(af), *ldaf, ipiv, s, el(b), *ldb, el(x), *ldx, rcond,
                 berr, *n_err_bnds, err_n, err_c, *nparams, params, info);
}
// Forwards pointers in the order of pivoted_rfsx, where uplo and equed are followed by n; there is
// no fact letter as there is in sysvxx.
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
  // The transposition comes as an integer code, which trans_letter turns into the letter that the
  // shared loop takes. The literal true sits in the triangle flag's place, where triangle_extended
  // passes whether uplo is 'U'; a general matrix has no triangle to choose. rcond, the thresholds
  // and the flags are inputs and go by value, while y, berr_out, errs_n, errs_c and info go as
  // pointers.
  extended(Kind::ge, trans_letter(*trans_type), true, *n, 0, 0, *nrhs, el(a), *lda, el(af), *ldaf, ipiv, *colequ, c,
           el(b), *ldb, el(y), *ldy, berr_out, *n_norms, errs_n, errs_c, *rcond, *ithresh, *rthresh, *dz_ub,
           *ignore_cwise, info);
}
// The argument list follows la_gerfsx_extended with kl and ku added after n. The unnamed
// parameters must stay in place even though they are not read, because the callers pass everything
// by position.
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
  // The letter is fixed at 'N' because transposing a symmetric matrix, or conjugate-transposing a
  // Hermitian one, gives the matrix back. uplo becomes a flag, so whatever is() does not accept as
  // 'U' is treated as the lower triangle, with no error raised at this point.
  extended(K, 'N', is(uplo, 'U'), *n, 0, 0, *nrhs, el(a), *lda, el(af), *ldaf, ipiv, *colequ, c, el(b), *ldb, el(y),
           *ldy, berr_out, *n_norms, errs_n, errs_c, *rcond, *ithresh, *rthresh, *dz_ub, *ignore_cwise, info);
}
// The leading arguments are spelled out as far as ldaf because the pivots belong right after it
// and this list has none. rest then begins at colequ and runs to info.
template <class T, class... A>
[[gnu::always_inline]] inline void la_porfsx_extended(const char*, const rvn_int*, const char* uplo, const rvn_int* n,
                                                      const rvn_int* nrhs, const T* a, const rvn_int* lda, const T* af,
                                                      const rvn_int* ldaf, A*... rest) {
  // A null pivot pointer is inserted between ldaf and the rest to line the arguments up with
  // triangle_extended. Without it colequ would land in ipiv's place and each later argument would
  // shift by one.
  triangle_extended<Kind::po>(uplo, n, nrhs, a, lda, af, ldaf, static_cast<const rvn_int*>(nullptr), rest...);
}
// The name and the precision code are dropped here, so args starts at uplo. The list already has
// ipiv after ldaf and matches triangle_extended without any insertion.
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
  // n and ncols are separate counts, and their order matters: both are rvn_int, so a swap would
  // compile.
  return ge_growth(*n, *ncols, el(a), *lda, el(af), *ldaf);
}
template <class T>
[[gnu::always_inline]] inline auto la_gbrpvgrw(const char*, const rvn_int* n, const rvn_int* kl, const rvn_int* ku,
                                               const rvn_int* ncols, const T* ab, const rvn_int* ldab, const T* afb,
                                               const rvn_int* ldafb) {
  return gb_growth(*n, *kl, *ku, *ncols, el(ab), *ldab, el(afb), *ldafb);
}
// This list has ncols but no n, unlike the general and band forms. The workspace pointer is still
// accepted, so that the entry can pass its arguments on unchanged.
template <class T, class W>
[[gnu::always_inline]] inline auto la_porpvgrw(const char*, const char* uplo, const rvn_int* ncols, const T* a,
                                               const rvn_int* lda, const T* af, const rvn_int* ldaf, W*) {
  return po_growth(is(uplo, 'U'), *ncols, el(a), *lda, el(af), *ldaf);
}
// info is an input here, unlike in the drivers: it is const and its value is passed on, so the
// caller's copy is left as it was.
template <class T, class W>
[[gnu::always_inline]] inline auto la_syrpvgrw(const char*, const char* uplo, const rvn_int* n, const rvn_int* info,
                                               const T* a, const rvn_int* lda, const T* af, const rvn_int* ldaf,
                                               const rvn_int* ipiv, W*) {
  return sy_growth(is(uplo, 'U'), *n, *info, el(a), *lda, el(af), *ldaf, ipiv);
}
// Pivot growth compares magnitudes, and an element and its conjugate have the same magnitude, so
// the Hermitian case can share the symmetric code.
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
  // The common end of the estimates that take a real vector c. kl, ku and cmode arrive by value,
  // unlike the entries' arguments, because the wrappers work some of them out: zeros for a full
  // matrix, and a mode made from capply. letter is trans for the ge and gb kinds and uplo for the
  // others, so it has to be read together with K.
  return cond_cmode(name, K, letter, *n, kl, ku, el(a), *lda, el(af), *ldaf, ipiv, cmode, c, info);
}
// The counterpart of cmode_rcond for the _x forms. x has the matrix's element type T rather than
// the real type R and goes through el() like the matrix, and there is no mode, so x is used in one
// way only.
template <Kind K, class T, class W1, class W2>
[[gnu::always_inline]] inline auto x_rcond(const char* name, const char* letter, const rvn_int* n, rvn_int kl,
                                           rvn_int ku, const T* a, const rvn_int* lda, const T* af, const rvn_int* ldaf,
                                           const rvn_int* ipiv, const T* x, rvn_int* info, W1*, W2*) {
  return cond_x(name, K, letter, *n, kl, ku, el(a), *lda, el(af), *ldaf, ipiv, el(x), info);
}
constexpr rvn_int kNoBand = 0;  // the band widths of a full matrix
// Passed for positive definite matrices, whose Cholesky factors come without interchanges. It is
// null, so code reached with Kind::po must not index it.
constexpr const rvn_int* kNoPivots = nullptr;

// The full-matrix estimates with pivots (ge, sy; he for the complex forms).
template <Kind K, class T, class R, class W1, class W2>
[[gnu::always_inline]] inline auto pivoted_cond(const char* name, const char* letter, const rvn_int* n, const T* a,
                                                const rvn_int* lda, const T* af, const rvn_int* ldaf,
                                                const rvn_int* ipiv, const rvn_int* cmode, const R* c, rvn_int* info,
                                                W1* w1, W2* w2) {
  // cmode is dereferenced here and reaches the estimate unchanged, so any check of its range is
  // left to the functions below.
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
// Written out rather than sent through pivoted_cond, because that helper fixes both band widths at
// 0 and has no place for kl and ku.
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
  // The null pivots go in after ldaf, where the other kinds have ipiv, so that the one cmode_rcond
  // serves all of them.
  return cmode_rcond<Kind::po>(name, uplo, n, kNoBand, kNoBand, a, lda, af, ldaf, kNoPivots, *cmode, c, info, w1, w2);
}
// CAPPLY asks for C applied as its inverse (the real CMODE -1).
template <class T, class R, class W1, class W2>
[[gnu::always_inline]] inline auto la_gbrcond_c(const char* name, const char* trans, const rvn_int* n,
                                                const rvn_int* kl, const rvn_int* ku, const T* ab, const rvn_int* ldab,
                                                const T* afb, const rvn_int* ldafb, const rvn_int* ipiv, const R* c,
                                                const rvn_int* capply, rvn_int* info, W1* w1, W2* w2) {
  // Any nonzero capply selects mode -1 and zero selects mode 0, which leaves c out. So capply = 1
  // gives -1, and mode 1 cannot arise from this form.
  return cmode_rcond<Kind::gb>(name, trans, n, *kl, *ku, ab, ldab, afb, ldafb, ipiv, *capply ? -1 : 0, c, info, w1, w2);
}
template <class T, class R, class W1, class W2>
[[gnu::always_inline]] inline auto la_porcond_c(const char* name, const char* uplo, const rvn_int* n, const T* a,
                                                const rvn_int* lda, const T* af, const rvn_int* ldaf, const R* c,
                                                const rvn_int* capply, rvn_int* info, W1* w1, W2* w2) {
  return cmode_rcond<Kind::po>(name, uplo, n, kNoBand, kNoBand, a, lda, af, ldaf, kNoPivots, *capply ? -1 : 0, c, info,
                               w1, w2);
}
// Differs from pivoted_cond in the order of two arguments as well as in their meaning: c comes
// before capply here, while cmode comes before c there. The forwarding wrappers rely on position,
// so each has to call the helper that matches its own list.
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
// The Hermitian kind appears among the _c and _x forms but not among the cmode ones, because those
// serve the real precisions, where Hermitian and symmetric are the same.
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
// Carries ipiv for the ge, sy and he kinds; la_gbrcond_x and la_porcond_x call x_rcond themselves,
// one to pass its band widths and the other to pass null pivots.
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
  // The argument check comes first, so it runs even when a dimension is zero. After it come the
  // quick returns: an empty matrix, or alpha = 0 with beta = 1. All of them leave y untouched, so
  // in the last case its entries keep their signs.
  if (!amv_args(name, false, *trans, *m, *n, false, 0, 0, *lda, *incx, *incy) || *m == 0 || *n == 0 ||
      (*alpha == 0 && *beta == 1))
    return;
  // Every code other than kNoTrans takes the transposed path. Transpose and conjugate transpose
  // need no telling apart, since only magnitudes enter the product.
  const bool plain = *trans == kNoTrans;
  const auto* as = el(a);
  const rvn_int ld = *lda;
  // The first two counts are the rows and columns of op(A), that is the lengths of y and x. With m
  // = 2 and n = 3 they are 2 and 3 untransposed, 3 and 2 transposed; the third count is n either
  // way. Elements are found by column: with ld = 4, entry (1, 2) is as[9] untransposed and as[6]
  // transposed. The last callable leaves the column range as it was given, so whole rows are
  // summed.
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
  // As in la_geamv, but with the band flag set and the real kl and ku, so that the check covers
  // the widths too.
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
        // r and c are the row and column in A itself, whichever way op turns it, so that the
        // storage formula below needs only one form.
        const rvn_int r = plain ? i : j, c = plain ? j : i;
        // Column c of the band array has the diagonal at row up, with superdiagonals above and
        // subdiagonals below. With lo = 1, up = 2 and ld = 4, entry (3, 2) is as[2 + 1 + 8] =
        // as[11]. The formula holds only inside the band: entry (4, 2) would give as[12], which is
        // the start of column 3, so the range callable must keep such pairs out.
        return as[up + r - c + c * ld];
      },
      [&](rvn_int i, rvn_int& first, rvn_int& last) {
        // Row i of A reaches lo columns to the left and up to the right; transposing exchanges the
        // two. With lo = 1, up = 2 and i = 3, the first column is 2 untransposed and 1 transposed.
        // The maximum with 0 cuts the band off at the matrix's left edge.
        first = std::max<rvn_int>(0, i - (plain ? lo : up));
        // last is one past the final column and comes in already set, so the minimum keeps it
        // within op(A). For the same numbers the limit is 6 untransposed and 5 transposed, giving
        // columns 2 to 5 and 1 to 4.
        last = std::min<rvn_int>(last, i + (plain ? up : lo) + 1);
      });
}
template <class T, class R>
[[gnu::always_inline]] inline void la_syamv(const char* name, const rvn_int* uplo, const rvn_int* n, const R* alpha,
                                            const T* a, const rvn_int* lda, const T* x, const rvn_int* incx,
                                            const R* beta, R* y, const rvn_int* incy) {
  // uplo is an integer code here, not a letter as in the drivers, and it is passed on as a pointer
  // with the other scalars. This wrapper makes no check or quick return of its own.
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
  // B is deduced apart from R so that both a const and a plain berr are accepted. The cast is
  // valid only because the caller's array is itself writable.
  R* out = const_cast<R*>(berr);
  // res and ayb are packed with n as their leading dimension: for n = 3, right-hand side 2 starts
  // at element 6 in both. Each right-hand side yields one bound, and nrhs = 0 writes nothing.
  for (rvn_int j = 0; j < *nrhs; ++j) out[j] = backward_error(*n, *nz, el(res) + j * *n, ayb + j * *n);
}

}  // namespace rvn_own
