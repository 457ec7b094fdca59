// LAPACK entries of the core stand-in that test their arguments before the
// routine computes (the routines whose records say core: guarded, naming
// the test; with reference the routine is the renamed reference copy).
// Each test covers what the computing routine leaves open:
//   - band bounds (kl + ku + 1, 2 kl + ku + 1, kd + 1) are formed without
//     wrapping:
//     when a bound does not fit an API integer no leading dimension can
//     meet it, and the call is refused at the first argument the routine's
//     own tests, in their order, would find wrong;
//   - the symmetric row swaps and the blocked inverses take row indices and
//     block sizes that the routine uses unchecked;
//   - empty matrices return at once, as the routine's loops over the other
//     dimension would not;
// otherwise the entry calls the routine as every other entry does.
// A refusal stores minus the position in INFO where the routine has one and
// reports it under the routine's name; nothing is written.

#include <utility>

#include "engine_threads.hpp"
#include "export.hpp"
#include "rvn/core/lapack.h"
#include "rvn/dims.hpp"
#include "rvn/kinds.h"
#include "rvn/pp.h"
#include "workspace_query.hpp"

extern "C" void xerbla_(const char* name, const rvn_int* info, int64_t len);
extern "C" void rvn_si_clauum_(const char* uplo, const rvn_int* n, void* a, const rvn_int* lda, rvn_int* info,
                               int64_t);
extern "C" void rvn_si_zlauum_(const char* uplo, const rvn_int* n, void* a, const rvn_int* lda, rvn_int* info,
                               int64_t);

namespace {

using dims = const rvn_int*;
using any = const void*;

constexpr rvn_int max1(rvn_int v) { return v > 1 ? v : 1; }

bool is_letter(const char* c, const char* accepted) {
  const char lower = (*c >= 'A' && *c <= 'Z') ? static_cast<char>(*c - 'A' + 'a') : *c;
  for (; *accepted; ++accepted)
    if (lower == *accepted) return true;
  return false;
}

// The first failing test in the routine's order decides.
struct first {
  rvn_int pos = 0;
  first& operator()(bool failed, rvn_int p) {
    if (pos == 0 && failed) pos = p;
    return *this;
  }
};

bool refuse(const char* name, rvn_int pos, rvn_int* info) {
  if (pos == 0) return false;
  if (info) *info = -pos;
  xerbla_(name, &pos, static_cast<int64_t>(__builtin_strlen(name)));
  return true;
}

// The INFO argument: the last one, where the routine has it.
template <class T> rvn_int* as_info(T) { return nullptr; }
rvn_int* as_info(rvn_int* p) { return p; }
template <class... A> rvn_int* info_of(A... a) {
  rvn_int* r = nullptr;
  ((r = as_info(a)), ...);
  return r;
}

// A band bound that does not fit: no leading dimension meets it.
bool too_wide(__int128 bound) { return bound > INT64_MAX; }

// Band factorisation, solves and condition estimate: 2 kl + ku + 1 rows.
template <class... A> bool gbtrf_refused(const char* name, dims m, dims n, dims kl, dims ku, A... rest) {
  if (!too_wide(rvn::dim_sum(*kl, *kl, *ku, 1))) return false;
  return refuse(name, first{}(*m < 0, 1)(*n < 0, 2)(*kl < 0, 3)(*ku < 0, 4)(true, 6).pos, info_of(rest...));
}
template <class... A> bool gbtf2_refused(const char* name, A... a) { return gbtrf_refused(name, a...); }

template <class... A> bool gbsv_refused(const char* name, dims n, dims kl, dims ku, dims nrhs, A... rest) {
  if (!too_wide(rvn::dim_sum(*kl, *kl, *ku, 1))) return false;
  return refuse(name, first{}(*n < 0, 1)(*kl < 0, 2)(*ku < 0, 3)(*nrhs < 0, 4)(true, 6).pos, info_of(rest...));
}

template <class... A>
bool gbtrs_refused(const char* name, const char* trans, dims n, dims kl, dims ku, dims nrhs, A... rest) {
  if (!too_wide(rvn::dim_sum(*kl, *kl, *ku, 1))) return false;
  return refuse(name,
                first{}(!is_letter(trans, "ntc"), 1)(*n < 0, 2)(*kl < 0, 3)(*ku < 0, 4)(*nrhs < 0, 5)(true, 7).pos,
                info_of(rest...));
}

template <class... A> bool gbcon_refused(const char* name, const char* norm, dims n, dims kl, dims ku, A... rest) {
  if (!too_wide(rvn::dim_sum(*kl, *kl, *ku, 1))) return false;
  return refuse(name, first{}(!is_letter(norm, "1oi"), 1)(*n < 0, 2)(*kl < 0, 3)(*ku < 0, 4)(true, 6).pos,
                info_of(rest...));
}

// Equilibration and bidiagonal reduction read kl + ku + 1 rows.
template <class... A> bool gbequ_refused(const char* name, dims m, dims n, dims kl, dims ku, A... rest) {
  if (!too_wide(rvn::dim_sum(*kl, *ku, 1))) return false;
  return refuse(name, first{}(*m < 0, 1)(*n < 0, 2)(*kl < 0, 3)(*ku < 0, 4)(true, 6).pos, info_of(rest...));
}
template <class... A> bool gbequb_refused(const char* name, A... a) { return gbequ_refused(name, a...); }

template <class... A>
bool gbbrd_refused(const char* name, const char* vect, dims m, dims n, dims ncc, dims kl, dims ku, A... rest) {
  if (!too_wide(rvn::dim_sum(*kl, *ku, 1))) return false;
  const rvn_int pos =
      first{}(!is_letter(vect, "nqpb"), 1)(*m < 0, 2)(*n < 0, 3)(*ncc < 0, 4)(*kl < 0, 5)(*ku < 0, 6)(true, 8).pos;
  return refuse(name, pos, info_of(rest...));
}

// Refinement and the expert driver: the band (kl + ku + 1 rows), then its
// factors (2 kl + ku + 1 rows).
template <class... A>
bool gbrfs_refused(const char* name, const char* trans, dims n, dims kl, dims ku, dims nrhs, any, dims ldab, any,
                   dims, A... rest) {
  const __int128 band = rvn::dim_sum(*kl, *ku, 1);
  if (!too_wide(rvn::dim_sum(*kl, band))) return false;
  const rvn_int pos = first{}(!is_letter(trans, "ntc"), 1)(*n < 0, 2)(*kl < 0, 3)(*ku < 0, 4)(*nrhs < 0, 5)(
                          *ldab < band, 7)(true, 9)
                          .pos;
  return refuse(name, pos, info_of(rest...));
}
template <class... A>
bool gbsvx_refused(const char* name, const char* fact, const char* trans, dims n, dims kl, dims ku, dims nrhs, any,
                   dims ldab, any, dims, A... rest) {
  const __int128 band = rvn::dim_sum(*kl, *ku, 1);
  if (!too_wide(rvn::dim_sum(*kl, band))) return false;
  const rvn_int pos = first{}(!is_letter(fact, "nef"), 1)(!is_letter(trans, "ntc"), 2)(*n < 0, 3)(*kl < 0, 4)(
                          *ku < 0, 5)(*nrhs < 0, 6)(*ldab < band, 8)(true, 10)
                          .pos;
  return refuse(name, pos, info_of(rest...));
}

// Symmetric, Hermitian and triangular bands of kd + 1 rows: only kd at
// the largest API integer makes a bound that does not fit. After the
// letters (from `first` on): the order at position at, kd after it, the
// right-hand sides (when there are) and then ldab two places on.
bool kd_wraps(const rvn_int* kd) { return too_wide(rvn::dim_sum(*kd, 1)); }
template <class... A>
bool one_band(const char* name, first f, rvn_int at, dims n, dims kd, const rvn_int* nrhs, A... rest) {
  if (!kd_wraps(kd)) return false;
  f(*n < 0, at)(*kd < 0, at + 1);
  if (nrhs) f(*nrhs < 0, at + 2);
  return refuse(name, f(true, at + (nrhs ? 4 : 3)).pos, info_of(rest...));
}
bool letters(const char* a, const char* set) { return !is_letter(a, set); }

template <class... A> bool pbtrf_refused(const char* name, const char* uplo, dims n, dims kd, A... rest) {
  return one_band(name, first{}(letters(uplo, "ul"), 1), 2, n, kd, nullptr, rest...);
}
template <class... A> bool pbtf2_refused(const char* name, A... a) { return pbtrf_refused(name, a...); }
template <class... A> bool pbcon_refused(const char* name, A... a) { return pbtrf_refused(name, a...); }
template <class... A> bool pbequ_refused(const char* name, A... a) { return pbtrf_refused(name, a...); }
template <class... A> bool pbstf_refused(const char* name, A... a) { return pbtrf_refused(name, a...); }
template <class... A>
bool pbtrs_refused(const char* name, const char* uplo, dims n, dims kd, dims nrhs, A... rest) {
  return one_band(name, first{}(letters(uplo, "ul"), 1), 2, n, kd, nrhs, rest...);
}
template <class... A> bool pbsv_refused(const char* name, A... a) { return pbtrs_refused(name, a...); }
template <class... A> bool pbrfs_refused(const char* name, A... a) { return pbtrs_refused(name, a...); }
template <class... A>
bool pbsvx_refused(const char* name, const char* fact, const char* uplo, dims n, dims kd, dims nrhs, A... rest) {
  return one_band(name, first{}(letters(fact, "nef"), 1)(letters(uplo, "ul"), 2), 3, n, kd, nrhs, rest...);
}
template <class... A>
bool tbtrs_refused(const char* name, const char* uplo, const char* trans, const char* diag, dims n, dims kd,
                   dims nrhs, A... rest) {
  const first f = first{}(letters(uplo, "ul"), 1)(letters(trans, "ntc"), 2)(letters(diag, "nu"), 3);
  return one_band(name, f, 4, n, kd, nrhs, rest...);
}
template <class... A> bool tbrfs_refused(const char* name, A... a) { return tbtrs_refused(name, a...); }
template <class... A>
bool tbcon_refused(const char* name, const char* norm, const char* uplo, const char* diag, dims n, dims kd,
                   A... rest) {
  const first f = first{}(letters(norm, "1oi"), 1)(letters(uplo, "ul"), 2)(letters(diag, "nu"), 3);
  return one_band(name, f, 4, n, kd, nullptr, rest...);
}

// Band eigenvalue drivers and the reduction to tridiagonal form.
template <class... A>
bool sbev_refused(const char* name, const char* jobz, const char* uplo, dims n, dims kd, A... rest) {
  return one_band(name, first{}(letters(jobz, "nv"), 1)(letters(uplo, "ul"), 2), 3, n, kd, nullptr, rest...);
}
template <class... A> bool sbevd_refused(const char* name, A... a) { return sbev_refused(name, a...); }
template <class... A> bool hbev_refused(const char* name, A... a) { return sbev_refused(name, a...); }
template <class... A> bool hbevd_refused(const char* name, A... a) { return sbev_refused(name, a...); }
template <class... A>
bool sbtrd_refused(const char* name, const char* vect, const char* uplo, dims n, dims kd, A... rest) {
  return one_band(name, first{}(letters(vect, "nvu"), 1)(letters(uplo, "ul"), 2), 3, n, kd, nullptr, rest...);
}
template <class... A> bool hbtrd_refused(const char* name, A... a) { return sbtrd_refused(name, a...); }
template <class... A>
bool sbevx_refused(const char* name, const char* jobz, const char* range, const char* uplo, dims n, dims kd,
                   A... rest) {
  const first f = first{}(letters(jobz, "nv"), 1)(letters(range, "avi"), 2)(letters(uplo, "ul"), 3);
  return one_band(name, f, 4, n, kd, nullptr, rest...);
}
template <class... A> bool hbevx_refused(const char* name, A... a) { return sbevx_refused(name, a...); }
// The two-stage drivers compute eigenvalues only: jobz is N.
template <class... A>
bool sbev_2stage_refused(const char* name, const char* jobz, const char* uplo, dims n, dims kd, A... rest) {
  return one_band(name, first{}(letters(jobz, "n"), 1)(letters(uplo, "ul"), 2), 3, n, kd, nullptr, rest...);
}
template <class... A>
bool sbevx_2stage_refused(const char* name, const char* jobz, const char* range, const char* uplo, dims n, dims kd,
                          A... rest) {
  const first f = first{}(letters(jobz, "n"), 1)(letters(range, "avi"), 2)(letters(uplo, "ul"), 3);
  return one_band(name, f, 4, n, kd, nullptr, rest...);
}

// The generalized band problems: ka + 1 rows of A, kb + 1 of B, tested
// after the letters (from `first` on) and the orders.
rvn_int two_bands(first f, rvn_int at, dims n, dims ka, dims kb) {
  return f(*n < 0, at)(*ka < 0, at + 1)(*kb < 0 || *kb > *ka, at + 2)(kd_wraps(ka), at + 4)(true, at + 6).pos;
}
template <class... A>
bool sbgst_refused(const char* name, const char* vect, const char* uplo, dims n, dims ka, dims kb, A... rest) {
  if (!kd_wraps(ka) && !kd_wraps(kb)) return false;
  return refuse(name, two_bands(first{}(letters(vect, "nv"), 1)(letters(uplo, "ul"), 2), 3, n, ka, kb),
                info_of(rest...));
}
template <class... A> bool hbgst_refused(const char* name, A... a) { return sbgst_refused(name, a...); }
// The drivers test jobz where the reduction tests vect, with the same letters.
template <class... A> bool sbgv_refused(const char* name, A... a) { return sbgst_refused(name, a...); }
template <class... A> bool sbgvd_refused(const char* name, A... a) { return sbgv_refused(name, a...); }
template <class... A> bool hbgv_refused(const char* name, A... a) { return sbgv_refused(name, a...); }
template <class... A> bool hbgvd_refused(const char* name, A... a) { return sbgv_refused(name, a...); }
template <class... A>
bool sbgvx_refused(const char* name, const char* jobz, const char* range, const char* uplo, dims n, dims ka, dims kb,
                   A... rest) {
  if (!kd_wraps(ka) && !kd_wraps(kb)) return false;
  const first f = first{}(!is_letter(jobz, "nv"), 1)(!is_letter(range, "avi"), 2)(!is_letter(uplo, "ul"), 3);
  return refuse(name, two_bands(f, 4, n, ka, kb), info_of(rest...));
}
template <class... A> bool hbgvx_refused(const char* name, A... a) { return sbgvx_refused(name, a...); }

// Row and column swaps of a symmetric or Hermitian matrix: a triangle
// letter, and both indices rows of the matrix.
template <class... A>
bool syswapr_refused(const char* name, const char* uplo, dims n, any, dims lda, dims i1, dims i2, A...) {
  const auto row = [n](rvn_int i) { return i >= 1 && i <= *n; };
  return refuse(name,
                first{}(!is_letter(uplo, "ul"), 1)(*n < 0, 2)(*lda < max1(*n), 4)(!row(*i1), 5)(!row(*i2), 6).pos,
                nullptr);
}
template <class... A> bool heswapr_refused(const char* name, A... a) { return syswapr_refused(name, a...); }

// The blocked inverse from the factors steps through columns nb at a
// time: nb below 1 never ends (or indexes before the work array).
template <class... A>
bool sytri2x_refused(const char* name, const char* uplo, dims n, any, dims lda, any, any, dims nb, A... rest) {
  if (*nb >= 1) return false;
  return refuse(name, first{}(!is_letter(uplo, "ul"), 1)(*n < 0, 2)(*lda < max1(*n), 4)(true, 7).pos,
                info_of(rest...));
}
template <class... A> bool hetri2x_refused(const char* name, A... a) { return sytri2x_refused(name, a...); }

// The recursive QR factorisation splits its columns in halves: no columns
// is a quick return once the other arguments pass.
template <class... A> bool geqrt3_refused(const char*, dims m, dims n, any, dims lda, any, dims ldt, A... rest) {
  if (*n != 0 || *m < 0 || *lda < max1(*m) || *ldt < 1) return false;
  if (rvn_int* info = info_of(rest...)) *info = 0;
  return true;
}

// An empty matrix: nothing to set or copy, whatever the other count.
template <class... A> bool laset_refused(const char*, any, dims m, dims n, A...) { return *m <= 0 || *n <= 0; }
template <class... A> bool lacpy_refused(const char*, any, dims m, dims n, A...) { return *m <= 0 || *n <= 0; }
template <class... A> bool lacp2_refused(const char*, any, dims m, dims n, A...) { return *m <= 0 || *n <= 0; }
// The precision conversions, which have an INFO: 0 for an empty matrix.
template <class... A> bool lag2_refused(const char*, dims m, dims n, A... rest) {
  if (*m > 0 && *n > 0) return false;
  if (rvn_int* info = info_of(rest...)) *info = 0;
  return true;
}
template <class... A> bool lag2s_refused(const char* name, A... a) { return lag2_refused(name, a...); }
template <class... A> bool lag2d_refused(const char* name, A... a) { return lag2_refused(name, a...); }
template <class... A> bool lag2c_refused(const char* name, A... a) { return lag2_refused(name, a...); }
template <class... A> bool lag2z_refused(const char* name, A... a) { return lag2_refused(name, a...); }
// Column and row permutations and reflectors of an empty matrix: the
// routines read an element of it before their loops end at once.
template <class... A> bool lapmt_refused(const char*, dims, dims m, dims n, A...) { return *m <= 0 || *n <= 0; }
template <class... A> bool lapmr_refused(const char*, dims, dims m, dims n, A...) { return *m <= 0 || *n <= 0; }
template <class... A> bool larfx_refused(const char*, any, dims m, dims n, A...) { return *m <= 0 || *n <= 0; }

// Conjugating a vector at stride 0 conjugates its one element n times.
template <class T> bool lacgv_refused(const char*, dims n, T* x, dims incx) {
  if (*incx != 0 || *n <= 0) return false;
  if (*n % 2) x->imag = -x->imag;
  return true;
}

// Row interchanges: no interchange for incx = 0 or k2 below k1, and none
// of rows before the first (k1 below 1), which the routine would make.
// The engine's interchanges at a stride other than 1 read beyond the
// pivots and rows they are given: those are made here, in the routine's
// order (from k2 down for a negative stride, the pivots then read from
// the far end).
template <class T>
bool laswp_refused(const char* name, dims n, T* a, dims lda, dims k1, dims k2, const rvn_int* ipiv, dims incx) {
  if (*n <= 0 || *incx == 0 || *k2 < *k1) return true;
  if (refuse(name, first{}(*k1 < 1, 4).pos, nullptr)) return true;
  if (*incx == 1) return false;
  const rvn_int step = *incx > 0 ? 1 : -1, count = *k2 - *k1 + 1;
  rvn_int ix = (*k1 - 1) + (*incx > 0 ? 0 : (1 - count) * *incx);  // ipiv is indexed from k1
  for (rvn_int t = 0, i = *incx > 0 ? *k1 : *k2; t < count; ++t, i += step, ix += *incx) {
    const rvn_int ip = ipiv[ix];
    if (ip == i) continue;
    for (rvn_int j = 0; j < *n; ++j) std::swap(a[(i - 1) + j * *lda], a[(ip - 1) + j * *lda]);
  }
  return true;
}

// The triangular factor of a block reflector takes any letter other than
// F for backward and other than C for rows: only the two of each are
// meant, and the others describe arrays of another shape.
template <class... A> bool larft_refused(const char* name, const char* direct, const char* storev, A...) {
  return refuse(name, first{}(letters(direct, "fb"), 1)(letters(storev, "cr"), 2).pos, nullptr);
}

// The products with a tall-skinny factor read the block sizes from its
// second and third elements before their tests: a T shorter than its
// five-element header is refused first, at the first argument the
// routine's own tests would find wrong.
template <class... A>
bool gemqr_refused(const char* name, const char* side, const char* trans, dims m, dims n, dims k, any, dims lda,
                   any, dims tsize, A... rest) {
  if (*tsize >= 5) return false;
  const bool left = !letters(side, "l"), mn_ok = *k >= 0 && *k <= (left ? *m : *n);
  const rvn_int pos = first{}(letters(side, "lr"), 1)(letters(trans, "ntc"), 2)(*m < 0, 3)(*n < 0, 4)(!mn_ok, 5)(
                          *lda < max1(left ? *m : *n), 7)(true, 9)
                          .pos;
  return refuse(name, pos, info_of(rest...));
}
template <class... A>
bool gemlq_refused(const char* name, const char* side, const char* trans, dims m, dims n, dims k, any, dims lda,
                   any, dims tsize, A... rest) {
  if (*tsize >= 5) return false;
  const bool left = !letters(side, "l");
  const rvn_int pos = first{}(letters(side, "lr"), 1)(letters(trans, "ntc"), 2)(*m < 0, 3)(*n < 0, 4)(
                          *k < 0 || *k > (left ? *m : *n), 5)(*lda < max1(*k), 7)(true, 9)
                          .pos;
  return refuse(name, pos, info_of(rest...));
}

// The complex products of a triangle with its conjugate transpose are
// computed by the stand-in's own code (lapack_lauum.cpp): the engine's
// reads past the array.
bool clauum_computed(const char*, const char* uplo, dims n, void* a, dims lda, rvn_int* info) {
  rvn_si_clauum_(uplo, n, a, lda, info, 1);
  return true;
}
bool zlauum_computed(const char*, const char* uplo, dims n, void* a, dims lda, rvn_int* info) {
  rvn_si_zlauum_(uplo, n, a, lda, info, 1);
  return true;
}

}  // namespace

// The entries (lapack/core_guarded.inc, as the records say): the test, then
// the routine the record names, the engine's or the reference copy
// rvn_ref_<routine>_ (standin/core/CMakeLists.txt tells why), as lapack.cpp
// calls it; the untraced members' entries (rvn_lapack_ps_<routine>) pass
// no hidden lengths on either, under the watch of the name it reports
// under (workspace_query.hpp), which stores INFO where the routine refused
// without storing it. The test has run when the entry comes here.
namespace rvn_si {
template <auto Routine, class... A>
[[gnu::always_inline]] inline void guarded(const char* name, rvn_int* info, bool refused, A... a) {
  if (refused) return;
  watched<Routine>(name, info, a...);
}
}  // namespace rvn_si

#include "lapack/core_guarded.inc"
