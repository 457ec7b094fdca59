// ?syrdb and ?herdb: the reduction of a symmetric (Hermitian) matrix A to
// real symmetric tridiagonal form T = Q^H A Q through a band matrix of
// bandwidth KD.
//
//   JOBZ = 'N': D and E only. A is reduced to band form by the full-to-band
//               stage (?sytrd_sy2sb / ?hetrd_he2hb) with the caller's KD,
//               and the band to tridiagonal form (?sytrd_sb2st /
//               ?hetrd_hb2st); Z is not referenced.
//   JOBZ = 'V': Z receives Q (N x N, LDZ >= N).
//   JOBZ = 'U': Z holds an N-column matrix Z0 on entry and receives Z0 * Q
//               (LDZ >= N).
// Where Q is wanted the one-stage reduction (?sytrd / ?hetrd) serves, Q
// then formed by ?orgtr / ?ungtr or applied by ?ormtr / ?unmtr; T is the
// same tridiagonal matrix up to the signs of E. In every case A and TAU
// are overwritten with workspace: the Householder reflectors of the first
// reduction stage and their scalars. LWORK = -1 answers the optimal size
// in WORK(1); a shorter WORK is accepted, the routine then takes its
// workspace elsewhere.

#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "bodies/arguments.hpp"
#include "rvn/core/lapack.h"
#include "workspace_query.hpp"

// The computation, internal to the one file that includes this.
namespace {

// The archives' routines of one precision, as the record names them.
template <class R, class ToBand, class BandToTri, class OneStage, class FormQ, class ApplyQ, class Copy>
struct Reduction {
  using real = R;
  ToBand to_band;
  BandToTri band_to_tri;
  OneStage one_stage;
  FormQ form_q;
  ApplyQ apply_q;
  Copy copy;
};

constexpr rvn_int kQuery = -1;

template <class T>
rvn_int count_of(const T& v) {
  const double c = rvn_si::get_count<T>(&v);
  return c >= 1 ? static_cast<rvn_int>(c) : 1;
}

// The workspace a call needs beyond its arrays: the band (two-stage) or
// the reflectors' scratch (one-stage), as sizes of the archives' queries.
template <class T>
struct Plan {
  rvn_int ldab = 1, band = 0, lhous = 1, lwork1 = 1, lwork2 = 1;
  rvn_int total() const { return band + lhous + std::max(lwork1, lwork2); }
};

template <class Rd, class T>
Plan<T> plan(const Rd& r, bool vectors, bool update, const char* uplo, rvn_int n, rvn_int kd, T* a, rvn_int lda, T* z,
             rvn_int ldz, T* tau) {
  using R = typename Rd::real;
  Plan<T> p;
  rvn_int info = 0;
  T w{}, h{};
  R dr{}, er{};
  if (!vectors) {
    p.ldab = kd + 1;
    p.band = p.ldab * n;
    r.to_band(uplo, &n, &kd, a, &lda, a, &p.ldab, tau, &w, &kQuery, &info);
    p.lwork1 = count_of(w);
    r.band_to_tri("Y", "N", uplo, &n, &kd, a, &p.ldab, &dr, &er, &h, &kQuery, &w, &kQuery, &info);
    p.lhous = count_of(h);
    p.lwork2 = count_of(w);
    return p;
  }
  r.one_stage(uplo, &n, a, &lda, &dr, &er, tau, &w, &kQuery, &info);
  p.lwork1 = count_of(w);
  if (update)
    r.apply_q("R", uplo, "N", &n, &n, a, &lda, tau, z, &ldz, &w, &kQuery, &info);
  else
    r.form_q(uplo, &n, z, &ldz, tau, &w, &kQuery, &info);
  p.lwork2 = count_of(w);
  return p;
}

template <class Rd, class T>
void reduce(const char* name, const Rd& r, const char* jobz, const char* uplo, const rvn_int* n_, const rvn_int* kd_,
            T* a, const rvn_int* lda_, typename Rd::real* d, typename Rd::real* e, T* tau, T* z, const rvn_int* ldz_,
            T* work, const rvn_int* lwork, rvn_int* info) {
  const rvn_int n = *n_, kd = *kd_, lda = *lda_, ldz = *ldz_;
  const bool vectors = !rvn_own::is(jobz, 'N'), update = rvn_own::is(jobz, 'U');
  *info = 0;
  // The layer's checker lets LDZ = 1 through with JOBZ = 'V', but Q fills
  // N rows of Z.
  if (vectors && ldz < std::max<rvn_int>(1, n)) {
    rvn_own::report(name, 11, info);
    return;
  }
  if (n <= 0) {
    if (*lwork == kQuery) rvn_si::set_count<T>(work, 1);
    return;
  }
  const Plan<T> p = plan(r, vectors, update, uplo, n, kd, a, lda, z, ldz, tau);
  if (*lwork == kQuery) {
    rvn_si::set_count<T>(work, static_cast<double>(p.total()));
    return;
  }
  std::vector<T> own;
  T* ws = work;
  if (*lwork < p.total()) {
    own.resize(static_cast<size_t>(p.total()));
    ws = own.data();
  }
  T* scratch = ws + p.band + p.lhous;
  const rvn_int lscratch = std::max(p.lwork1, p.lwork2);
  if (!vectors) {
    T* ab = ws;
    T* hous = ws + p.band;
    r.to_band(uplo, &n, &kd, a, &lda, ab, &p.ldab, tau, scratch, &lscratch, info);
    if (*info == 0)
      r.band_to_tri("Y", "N", uplo, &n, &kd, ab, &p.ldab, d, e, hous, &p.lhous, scratch, &lscratch, info);
    return;
  }
  r.one_stage(uplo, &n, a, &lda, d, e, tau, scratch, &lscratch, info);
  if (*info != 0) return;
  if (update) {
    r.apply_q("R", uplo, "N", &n, &n, a, &lda, tau, z, &ldz, scratch, &lscratch, info);
  } else {
    r.copy(uplo, &n, &n, a, &lda, z, &ldz);
    r.form_q(uplo, &n, z, &ldz, tau, scratch, &lscratch, info);
  }
}

}  // namespace

namespace rvn_own {

// The routines, in the order the records name them: the full-to-band and
// band-to-tridiagonal stages, the one-stage reduction, the forming and the
// application of Q, the copy.
template <class F1, class F2, class F3, class F4, class F5, class F6, class T, class R>
[[gnu::always_inline]] inline void syrdb(const char* name, F1 to_band, F2 band_to_tri, F3 one_stage, F4 form_q,
                                         F5 apply_q, F6 copy, const char* jobz, const char* uplo, const rvn_int* n,
                                         const rvn_int* kd, T* a, const rvn_int* lda, R* d, R* e, T* tau, T* z,
                                         const rvn_int* ldz, T* work, const rvn_int* lwork, rvn_int* info) {
  const Reduction<R, F1, F2, F3, F4, F5, F6> r{to_band, band_to_tri, one_stage, form_q, apply_q, copy};
  reduce(name, r, jobz, uplo, n, kd, a, lda, d, e, tau, z, ldz, work, lwork, info);
}
template <class... A>
[[gnu::always_inline]] inline void herdb(const char* name, A... args) { syrdb(name, args...); }

}  // namespace rvn_own
