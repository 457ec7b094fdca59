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

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "elem.hpp"
#include "export.hpp"
#include "rvn/core/lapack.h"
#include "workspace_query.hpp"

extern "C" {
void xerbla_(const char* name, const rvn_int* info, int64_t len);

#define RVN_SI_SYRDB_DECL(p, T, R, sy, sb, gen, mul, ref)                                                               \
  void ref##p##sy##trd_##sy##2##sb##_(const char* uplo, const rvn_int* n, const rvn_int* kd, T* a, const rvn_int* lda,   \
                                  T* ab, const rvn_int* ldab, T* tau, T* work, const rvn_int* lwork, rvn_int* info,  \
                                  size_t);                                                                           \
  void ref##p##sy##trd_##sb##2st_(const char* stage1, const char* vect, const char* uplo, const rvn_int* n,          \
                                  const rvn_int* kd, T* ab, const rvn_int* ldab, R* d, R* e, T* hous,                \
                                  const rvn_int* lhous, T* work, const rvn_int* lwork, rvn_int* info, size_t, size_t, \
                                  size_t);                                                                           \
  void p##sy##trd_(const char* uplo, const rvn_int* n, T* a, const rvn_int* lda, R* d, R* e, T* tau, T* work,        \
                   const rvn_int* lwork, rvn_int* info, size_t);                                                     \
  void p##gen##tr_(const char* uplo, const rvn_int* n, T* a, const rvn_int* lda, const T* tau, T* work,              \
                   const rvn_int* lwork, rvn_int* info, size_t);                                                     \
  void p##mul##tr_(const char* side, const char* uplo, const char* trans, const rvn_int* m, const rvn_int* n,        \
                   const T* a, const rvn_int* lda, const T* tau, T* c, const rvn_int* ldc, T* work,                  \
                   const rvn_int* lwork, rvn_int* info, size_t, size_t, size_t);                                     \
  void p##lacpy_(const char* uplo, const rvn_int* m, const rvn_int* n, const T* a, const rvn_int* lda, T* b,         \
                 const rvn_int* ldb, size_t);
// The single-precision two-stage routines are the renamed reference copies
// (CMakeLists.txt tells why).
RVN_SI_SYRDB_DECL(s, float, float, sy, sb, org, orm, rvn_ref_)
RVN_SI_SYRDB_DECL(d, double, double, sy, sb, org, orm, )
RVN_SI_SYRDB_DECL(c, RVN_Complex8, float, he, hb, ung, unm, rvn_ref_)
RVN_SI_SYRDB_DECL(z, RVN_Complex16, double, he, hb, ung, unm, )
#undef RVN_SI_SYRDB_DECL
}

namespace {

// The archives' routines of one precision.
template <class T>
struct Reduction;

#define RVN_SI_SYRDB_ROW(p, T, R, sy, sb, gen, mul, ref, upper)             \
  template <>                                                           \
  struct Reduction<T> {                                                 \
    using real = R;                                                     \
    static constexpr const char* name = upper;                          \
    static constexpr auto to_band = &ref##p##sy##trd_##sy##2##sb##_;    \
    static constexpr auto band_to_tri = &ref##p##sy##trd_##sb##2st_;    \
    static constexpr auto one_stage = &p##sy##trd_;                     \
    static constexpr auto form_q = &p##gen##tr_;                      \
    static constexpr auto apply_q = &p##mul##tr_;                     \
    static constexpr auto copy = &p##lacpy_;                            \
  };
RVN_SI_SYRDB_ROW(s, float, float, sy, sb, org, orm, rvn_ref_, "SSYRDB")
RVN_SI_SYRDB_ROW(d, double, double, sy, sb, org, orm, , "DSYRDB")
RVN_SI_SYRDB_ROW(c, RVN_Complex8, float, he, hb, ung, unm, rvn_ref_, "CHERDB")
RVN_SI_SYRDB_ROW(z, RVN_Complex16, double, he, hb, ung, unm, , "ZHERDB")
#undef RVN_SI_SYRDB_ROW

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

template <class T>
Plan<T> plan(bool vectors, bool update, const char* uplo, rvn_int n, rvn_int kd, T* a, rvn_int lda, T* z,
             rvn_int ldz, T* tau) {
  using Rd = Reduction<T>;
  using R = typename Rd::real;
  Plan<T> p;
  rvn_int info = 0;
  T w{}, h{};
  R dr{}, er{};
  if (!vectors) {
    p.ldab = kd + 1;
    p.band = p.ldab * n;
    Rd::to_band(uplo, &n, &kd, a, &lda, a, &p.ldab, tau, &w, &kQuery, &info, 1);
    p.lwork1 = count_of(w);
    Rd::band_to_tri("Y", "N", uplo, &n, &kd, a, &p.ldab, &dr, &er, &h, &kQuery, &w, &kQuery, &info, 1, 1, 1);
    p.lhous = count_of(h);
    p.lwork2 = count_of(w);
    return p;
  }
  Rd::one_stage(uplo, &n, a, &lda, &dr, &er, tau, &w, &kQuery, &info, 1);
  p.lwork1 = count_of(w);
  if (update)
    Rd::apply_q("R", uplo, "N", &n, &n, a, &lda, tau, z, &ldz, &w, &kQuery, &info, 1, 1, 1);
  else
    Rd::form_q(uplo, &n, z, &ldz, tau, &w, &kQuery, &info, 1);
  p.lwork2 = count_of(w);
  return p;
}

bool letter(const char* c, char upper) { return (*c & ~0x20) == upper; }

template <class T>
void syrdb(const char* jobz, const char* uplo, const rvn_int* n_, const rvn_int* kd_, T* a, const rvn_int* lda_,
           typename Reduction<T>::real* d, typename Reduction<T>::real* e, T* tau, T* z, const rvn_int* ldz_,
           T* work, const rvn_int* lwork, rvn_int* info) {
  using Rd = Reduction<T>;
  const rvn_int n = *n_, kd = *kd_, lda = *lda_, ldz = *ldz_;
  const bool vectors = !letter(jobz, 'N'), update = letter(jobz, 'U');
  *info = 0;
  // The layer's checker lets LDZ = 1 through with JOBZ = 'V', but Q fills
  // N rows of Z.
  if (vectors && ldz < std::max<rvn_int>(1, n)) {
    *info = -11;
    const rvn_int pos = 11;
    xerbla_(Rd::name, &pos, 6);
    return;
  }
  if (n <= 0) {
    if (*lwork == kQuery) rvn_si::set_count<T>(work, 1);
    return;
  }
  const Plan<T> p = plan<T>(vectors, update, uplo, n, kd, a, lda, z, ldz, tau);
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
    Rd::to_band(uplo, &n, &kd, a, &lda, ab, &p.ldab, tau, scratch, &lscratch, info, 1);
    if (*info == 0)
      Rd::band_to_tri("Y", "N", uplo, &n, &kd, ab, &p.ldab, d, e, hous, &p.lhous, scratch, &lscratch, info, 1, 1, 1);
    return;
  }
  Rd::one_stage(uplo, &n, a, &lda, d, e, tau, scratch, &lscratch, info, 1);
  if (*info != 0) return;
  if (update) {
    Rd::apply_q("R", uplo, "N", &n, &n, a, &lda, tau, z, &ldz, scratch, &lscratch, info, 1, 1, 1);
  } else {
    Rd::copy(uplo, &n, &n, a, &lda, z, &ldz, 1);
    Rd::form_q(uplo, &n, z, &ldz, tau, scratch, &lscratch, info, 1);
  }
}

}  // namespace

#define RVN_SI_SYRDB_ENTRY(p, T, R, name)                                                                          \
  RVN_CORE_EXPORT void rvn_lapack_##p##name(const char* jobz, const char* uplo, const rvn_int* n, const rvn_int* kd, \
                                            T* a, const rvn_int* lda, R* d, R* e, T* tau, T* z, const rvn_int* ldz, \
                                            T* work, const rvn_int* lwork, rvn_int* info, int32_t, int32_t) {        \
    syrdb<T>(jobz, uplo, n, kd, a, lda, d, e, tau, z, ldz, work, lwork, info);                                     \
  }
RVN_SI_SYRDB_ENTRY(s, float, float, syrdb)
RVN_SI_SYRDB_ENTRY(d, double, double, syrdb)
RVN_SI_SYRDB_ENTRY(c, RVN_Complex8, float, herdb)
RVN_SI_SYRDB_ENTRY(z, RVN_Complex16, double, herdb)
