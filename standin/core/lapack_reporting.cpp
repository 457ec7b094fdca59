// The core's entries of the long factorisations that report their
// progress (?getrf, ?potrf, ?geqrf, ?gelqf, ?geqlf, ?gerqf, ?sytrf,
// ?hetrf): each goes through its matrix a block of kColumns columns (rows,
// for ?gelqf and ?gerqf) at a time, the engine's own routine factoring the
// block and the engine's BLAS (or ?ormqr, ?unmqr, ...) updating what lies
// beyond it, and after each block reports through the progress adapter the
// layer installed: the thread 0, the step (the columns finished so far)
// and the stage (the routine's upper-case name). A nonzero answer before
// the last block ends the factorisation: INFO holds kStopped, the columns
// finished hold their factors (and IPIV, or TAU, their entries), and the
// rest of the matrix holds what the finished columns' elimination left
// there, which the same routine on that part completes. A matrix of one
// block is handed to the engine whole and reported once, and so is every
// matrix while nothing but the default routine would hear the reports.
#include "bodies/arguments.hpp"
#include "engine_threads.hpp"
#include "export.hpp"
#include "rvn/core/blas.h"
#include "rvn/core/lapack.h"
#include "rvn_standin.h"
#include "workspace_query.hpp"

extern "C" int rvn_standin_progress(rvn_int step, const char* stage);
extern "C" bool rvn_standin_progress_heard();
extern "C" rvn_int ilaenv_(const rvn_int* ispec, const char* name, const char* opts, const rvn_int* n1,
                           const rvn_int* n2, const rvn_int* n3, const rvn_int* n4, int64_t name_len,
                           int64_t opts_len);

namespace {

using rvn_own::is;
using rvn_own::max1;

namespace reporting {

// Columns between two reports: wide enough that the engine's block
// factorisation and the rank-kColumns updates run at their full speed.
constexpr rvn_int kColumns = 256;
// INFO of a factorisation the progress routine stopped.
constexpr rvn_int kStopped = -1002;

// The BLAS each precision updates with; rank_k is ?syrk for the real
// types and ?herk (conjugate transpose, real scalars) for the complex ones.
template <class T, class Real, auto Trsm, auto Gemm, auto RankK, bool Complex>
struct BlasOf {
  using R = Real;
  static constexpr auto trsm = Trsm;
  static constexpr auto gemm = Gemm;
  static constexpr auto rank_k = RankK;
  static constexpr const char* adjoint = Complex ? "C" : "T";
  static T one(R v) {
    if constexpr (Complex) return T{v, 0};
    else return v;
  }
};
template <class T>
struct Blas;
template <>
struct Blas<float> : BlasOf<float, float, rvn_blas_strsm, rvn_blas_sgemm, rvn_blas_ssyrk, false> {};
template <>
struct Blas<double> : BlasOf<double, double, rvn_blas_dtrsm, rvn_blas_dgemm, rvn_blas_dsyrk, false> {};
template <>
struct Blas<RVN_Complex8> : BlasOf<RVN_Complex8, float, rvn_blas_ctrsm, rvn_blas_cgemm, rvn_blas_cherk, true> {};
template <>
struct Blas<RVN_Complex16> : BlasOf<RVN_Complex16, double, rvn_blas_ztrsm, rvn_blas_zgemm, rvn_blas_zherk, true> {};

// The report after the columns [0, done) of mn are finished; true when
// the progress routine asks to stop and columns remain (INFO then says so).
inline bool stopped(const char* name, rvn_int done, rvn_int mn, rvn_int* info) {
  if (rvn_standin_progress(done, name) == 0 || done >= mn) return false;
  *info = kStopped;
  return true;
}

// Whether the engine's routine factors the matrix alone: a matrix of one
// block, or one whose reports nothing would hear (then the blocks would
// only cost time: the engine's factorisation keeps more of its work
// parallel than blocks of kColumns do).
inline bool whole(rvn_int mn) { return mn <= kColumns || !rvn_standin_progress_heard(); }

}  // namespace reporting

// ?getrf: the right-looking block LU. Each block column's panel, rows j to
// m, is factored by the engine's ?getrf; its interchanges are applied to
// the columns on both sides (?laswp), the block row of U solved (?trsm)
// and the trailing matrix updated (?gemm).
template <class F, class S, class T>
[[gnu::noinline]] void getrf(const char* name, F factor, S swap, const rvn_int* m, const rvn_int* n, T* a,
                             const rvn_int* lda, rvn_int* ipiv, rvn_int* info) {
  using B = reporting::Blas<T>;
  const rvn_int mn = *m < *n ? *m : *n;
  if (*m < 0 || *n < 0 || *lda < max1(*m) || reporting::whole(mn)) {
    factor(m, n, a, lda, ipiv, info);
    if (*info >= 0) reporting::stopped(name, mn, mn, info);
    return;
  }
  const rvn_int ld = *lda, one = 1;
  const T plus = B::one(1), minus = B::one(-1);
  *info = 0;
  for (rvn_int j = 0; j < mn; j += reporting::kColumns) {
    const rvn_int jb = mn - j < reporting::kColumns ? mn - j : reporting::kColumns;
    const rvn_int rows = *m - j, right = *n - j - jb, below = *m - j - jb;
    rvn_int panel = 0;
    factor(&rows, &jb, a + j + j * ld, lda, ipiv + j, &panel);
    if (*info == 0 && panel > 0) *info = panel + j;
    for (rvn_int i = j; i < j + jb; ++i) ipiv[i] += j;
    const rvn_int k1 = j + 1, k2 = j + jb;
    if (j > 0) swap(&j, a, lda, &k1, &k2, ipiv, &one);
    if (right > 0) {
      swap(&right, a + (j + jb) * ld, lda, &k1, &k2, ipiv, &one);
      B::trsm("L", "L", "N", "U", &jb, &right, &plus, a + j + j * ld, lda, a + j + (j + jb) * ld, lda, 1, 1, 1, 1);
      if (below > 0)
        B::gemm("N", "N", &below, &right, &jb, &minus, a + j + jb + j * ld, lda, a + j + (j + jb) * ld, lda, &plus,
                a + j + jb + (j + jb) * ld, lda, 1, 1);
    }
    if (reporting::stopped(name, j + jb, mn, info)) return;
  }
}

// ?potrf: the right-looking block Cholesky factorisation. Each diagonal
// block is factored by the engine's ?potrf; the block row (U) or column
// (L) beyond it is solved (?trsm) and the trailing matrix updated by its
// rank-jb product (?syrk, ?herk). A block that is not positive definite
// ends the factorisation with INFO at its column, as the engine's does.
template <class F, class T>
[[gnu::noinline]] void potrf(const char* name, F factor, const char* uplo, const rvn_int* n, T* a, const rvn_int* lda,
                             rvn_int* info) {
  using B = reporting::Blas<T>;
  if (!(is(uplo, 'U') || is(uplo, 'L')) || *n < 0 || *lda < max1(*n) || reporting::whole(*n)) {
    factor(uplo, n, a, lda, info);
    if (*info == 0) reporting::stopped(name, *n, *n, info);
    return;
  }
  const bool upper = is(uplo, 'U');
  const rvn_int ld = *lda;
  const T plus = B::one(1);
  const typename B::R rplus = 1, rminus = -1;
  *info = 0;
  for (rvn_int j = 0; j < *n; j += reporting::kColumns) {
    const rvn_int jb = *n - j < reporting::kColumns ? *n - j : reporting::kColumns;
    const rvn_int rest = *n - j - jb;
    T* diag = a + j + j * ld;
    rvn_int block = 0;
    factor(uplo, &jb, diag, lda, &block);
    if (block != 0) {
      *info = block + j;
      return;
    }
    if (rest > 0) {
      T* off = upper ? a + j + (j + jb) * ld : a + j + jb + j * ld;
      T* trailing = a + j + jb + (j + jb) * ld;
      if (upper) {
        B::trsm("L", "U", B::adjoint, "N", &jb, &rest, &plus, diag, lda, off, lda, 1, 1, 1, 1);
        B::rank_k("U", B::adjoint, &rest, &jb, &rminus, off, lda, &rplus, trailing, lda, 1, 1);
      } else {
        B::trsm("R", "L", B::adjoint, "N", &rest, &jb, &plus, diag, lda, off, lda, 1, 1, 1, 1);
        B::rank_k("L", "N", &rest, &jb, &rminus, off, lda, &rplus, trailing, lda, 1, 1);
      }
    }
    if (reporting::stopped(name, j + jb, *n, info)) return;
  }
}

// The four orthogonal factorisations by blocks of reflectors: QR and QL
// by columns, LQ and RQ by rows; QR and LQ from the first row and column
// on, QL and RQ from the last backwards.
enum class Reflect { qr, lq, ql, rq };

// ?geqrf, ?gelqf, ?geqlf, ?gerqf: each block of kColumns reflectors is
// factored by the engine's routine on its panel, and applied to the part
// of the matrix not yet factored by the engine's ?ormqr, ?ormlq, ?ormql,
// ?ormrq (?unm..), transposed (conjugated), from the left for columns and
// from the right for rows. After a stop the finished rows or columns hold
// their factors and their entries of TAU (for QL and RQ the last ones),
// and the part not yet factored (the leading one for QL and RQ, the
// trailing one otherwise) holds the reflectors' product with it, which
// the same routine on that part completes. The caller's workspace serves
// both when it is large enough (a workspace query is the engine's), a
// block of the stand-in's own otherwise.
template <Reflect form, class F, class Q, class T>
[[gnu::noinline]] void reflectors(const char* name, F factor, Q apply, const rvn_int* m, const rvn_int* n, T* a,
                                  const rvn_int* lda, T* tau, T* work, const rvn_int* lwork, rvn_int* info) {
  using B = reporting::Blas<T>;
  constexpr bool rows = form == Reflect::lq || form == Reflect::rq;
  const rvn_int k = *m < *n ? *m : *n;
  const rvn_int demand = max1(rows ? *m : *n);  // the routine's least workspace
  if (*m < 0 || *n < 0 || *lda < max1(*m) || *lwork == -1 || *lwork < demand || reporting::whole(k)) {
    factor(m, n, a, lda, tau, work, lwork, info);
    if (*info == 0 && *lwork != -1) reporting::stopped(name, k, k, info);
    rvn_si::answer_at_least(work, lwork, info, demand);
    return;
  }
  const rvn_int ld = *lda;
  // The block that finishes the reflectors [done, done + jb) of k, counted
  // from the end for QL and RQ: its panel and the part it is applied to.
  struct Block {
    T* panel;
    rvn_int panel_m, panel_n;
    T* rest;
    rvn_int rest_m, rest_n;
    T* tau;
  };
  const auto block = [&](rvn_int done, rvn_int jb) {
    const rvn_int m0 = *m - done, n0 = *n - done;
    switch (form) {
      case Reflect::qr:
        return Block{a + done + done * ld, m0, jb, a + done + (done + jb) * ld, m0, n0 - jb, tau + done};
      case Reflect::lq:
        return Block{a + done + done * ld, jb, n0, a + done + jb + done * ld, m0 - jb, n0, tau + done};
      case Reflect::ql:
        return Block{a + (n0 - jb) * ld, m0, jb, a, m0, n0 - jb, tau + k - done - jb};
      case Reflect::rq:
        break;
    }
    return Block{a + (m0 - jb), jb, n0, a, m0 - jb, n0, tau + k - done - jb};
  };
  const char* side = rows ? "R" : "L";
  // The engine's best workspace for the first (the largest) block.
  rvn_int query = -1, status = 0, jb = reporting::kColumns;
  const Block first = block(0, jb);
  T best_factor{}, best_apply{};
  factor(&first.panel_m, &first.panel_n, first.panel, lda, first.tau, &best_factor, &query, &status);
  apply(side, B::adjoint, &first.rest_m, &first.rest_n, &jb, first.panel, lda, first.tau, first.rest, lda,
        &best_apply, &query, &status);
  const auto size = [](const T& v) { return static_cast<rvn_int>(reinterpret_cast<const typename B::R*>(&v)[0]); };
  rvn_int need = size(best_factor) > size(best_apply) ? size(best_factor) : size(best_apply);
  need = need > demand ? need : demand;
  T* scratch = work;
  rvn_int lscratch = *lwork;
  T* own = nullptr;
  if (*lwork < need) {
    own = static_cast<T*>(__builtin_malloc(static_cast<size_t>(need) * sizeof(T)));
    if (own) scratch = own, lscratch = need;
  }
  *info = 0;
  for (rvn_int done = 0; done < k; done += jb) {
    jb = k - done < reporting::kColumns ? k - done : reporting::kColumns;
    const Block b = block(done, jb);
    factor(&b.panel_m, &b.panel_n, b.panel, lda, b.tau, scratch, &lscratch, &status);
    if (b.rest_m > 0 && b.rest_n > 0)
      apply(side, B::adjoint, &b.rest_m, &b.rest_n, &jb, b.panel, lda, b.tau, b.rest, lda, scratch, &lscratch,
            &status);
    if (reporting::stopped(name, done + jb, k, info)) break;
  }
  __builtin_free(own);
  // WORK(1) answers as the engine's would: the best size for this shape.
  rvn_int q = -1;
  factor(m, n, a, lda, tau, work, &q, &status);
  rvn_si::answer_at_least(work, &q, &status, demand);
}

// ?sytrf, ?hetrf: the block Bunch-Kaufman factorisation of a symmetric
// (Hermitian) matrix, as the engine's routine goes: its ?lasyf (?lahef)
// factors a block of the engine's own width, nb columns (or one fewer,
// where a 2 x 2 pivot would cross the block's edge), and updates the rest
// of the matrix, from the last column backwards (U) or the first forwards
// (L), and its ?sytf2 (?hetf2) the last block; with the caller's workspace
// of n x nb or more the factors are the engine's own. The report comes
// after every block that makes kColumns columns (up to one fewer a block)
// and at the end. The step is the columns finished (for U, the last ones),
// whose interchanges IPIV holds; the rest of the matrix is what the same
// routine on that part completes. The block's workspace is the caller's
// when it is large enough, the stand-in's own otherwise.
template <class F, class G, class T>
[[gnu::noinline]] void sytrf(const char* name, F block, G last, const char* uplo, const rvn_int* n, T* a,
                             const rvn_int* lda, rvn_int* ipiv, T* work, const rvn_int* lwork, rvn_int* info,
                             void (*engine)(const char*, const rvn_int*, T*, const rvn_int*, rvn_int*, T*,
                                           const rvn_int*, rvn_int*)) {
  if (!(is(uplo, 'U') || is(uplo, 'L')) || *n < 0 || *lda < max1(*n) || *lwork == -1 || *lwork < 1 ||
      reporting::whole(*n)) {
    engine(uplo, n, a, lda, ipiv, work, lwork, info);
    if (*info >= 0 && *lwork != -1) reporting::stopped(name, *n, *n, info);
    rvn_si::answer_at_least(work, lwork, info, 1);  // a query answers at least 1
    return;
  }
  const bool upper = is(uplo, 'U');
  // The engine's block width, asked as its routine asks.
  const rvn_int one = 1, none = -1;
  const rvn_int nb = ilaenv_(&one, name, uplo, n, &none, &none, &none, 6, 1);
  if (nb < 2 || nb >= *n) {  // the engine factors such a matrix unblocked
    engine(uplo, n, a, lda, ipiv, work, lwork, info);
    if (*info >= 0) reporting::stopped(name, *n, *n, info);
    return;
  }
  const rvn_int ld = *lda, need = *n * nb, per_report = (reporting::kColumns + nb - 1) / nb;
  T* w = work;
  T* own = nullptr;
  if (*lwork < need) {
    own = static_cast<T*>(__builtin_malloc(static_cast<size_t>(need) * sizeof(T)));
    if (!own) {
      engine(uplo, n, a, lda, ipiv, work, lwork, info);
      return;
    }
    w = own;
  }
  *info = 0;
  rvn_int done = 0;
  for (rvn_int blocks = 1; done < *n; ++blocks) {
    const rvn_int left = *n - done;  // the order of the part not yet factored
    const rvn_int at = upper ? 0 : done;
    rvn_int kb = 0, part = 0;
    if (left > nb) block(uplo, &left, &nb, &kb, a + at + at * ld, lda, ipiv + at, w, n, &part);
    else last(uplo, &left, a + at + at * ld, lda, ipiv + at, &part), kb = left;
    if (*info == 0 && part > 0) *info = part + at;
    // For L, the block's interchanges in the whole matrix's numbering.
    if (!upper)
      for (rvn_int j = at; j < at + kb; ++j) ipiv[j] += ipiv[j] > 0 ? at : -at;
    done += kb;
    if ((blocks % per_report == 0 || done == *n) && reporting::stopped(name, done, *n, info)) break;
  }
  __builtin_free(own);
  if (*lwork >= 1) work[0] = reporting::Blas<T>::one(static_cast<typename reporting::Blas<T>::R>(need));
}

}  // namespace

// The engine's routines the factorisations call and the core's entries,
// for each precision p (type T, reflectors applied by the routines whose
// names start with p##ty: or, un).
// The factorisations' entries are defined here rather than generated from
// their records beside the other bodies: the extra-precise drivers there
// declare the engine's ?getrf and ?potrf with their own element types.
#define RVN_REFLECTOR_ENTRY(p, P, T, ty, qr, QR)                                                               \
  extern "C" void p##ge##qr##f_(const rvn_int* m, const rvn_int* n, T* a, const rvn_int* lda, T* tau, T* work,   \
                                const rvn_int* lwork, rvn_int* info);                                             \
  extern "C" void p##ty##m##qr##_(const char* side, const char* trans, const rvn_int* m, const rvn_int* n,       \
                                  const rvn_int* k, const T* a, const rvn_int* lda, const T* tau, T* c,           \
                                  const rvn_int* ldc, T* work, const rvn_int* lwork, rvn_int* info);              \
  RVN_CORE_EXPORT void rvn_lapack_##p##ge##qr##f(const rvn_int* m, const rvn_int* n, T* a, const rvn_int* lda,    \
                                                 T* tau, T* work, const rvn_int* lwork, rvn_int* info) {          \
    rvn_si::EngineThreads threads;                                                                                 \
    reflectors<Reflect::qr>(#P "GE" #QR "F", p##ge##qr##f_, p##ty##m##qr##_, m, n, a, lda, tau, work, lwork,       \
                            info);                                                                                 \
  }
// ?sytrf and ?hetrf (sy, he): the engine's block and last-block routines.
#define RVN_PIVOTED_ENTRY(p, P, T, sy, SY)                                                                       \
  extern "C" void p##la##sy##f_(const char* uplo, const rvn_int* n, const rvn_int* nb, rvn_int* kb, T* a,       \
                                const rvn_int* lda, rvn_int* ipiv, T* w, const rvn_int* ldw, rvn_int* info);     \
  extern "C" void p##sy##tf2_(const char* uplo, const rvn_int* n, T* a, const rvn_int* lda, rvn_int* ipiv,      \
                              rvn_int* info);                                                                     \
  extern "C" void p##sy##trf_(const char* uplo, const rvn_int* n, T* a, const rvn_int* lda, rvn_int* ipiv,      \
                              T* work, const rvn_int* lwork, rvn_int* info);                                      \
  RVN_CORE_EXPORT void rvn_lapack_##p##sy##trf(const char* uplo, const rvn_int* n, T* a, const rvn_int* lda,    \
                                               rvn_int* ipiv, T* work, const rvn_int* lwork, rvn_int* info,      \
                                               int32_t) {                                                         \
    rvn_si::EngineThreads threads;                                                                                 \
    sytrf(#P #SY "TRF", p##la##sy##f_, p##sy##tf2_, uplo, n, a, lda, ipiv, work, lwork, info, p##sy##trf_);        \
  }
#define RVN_REPORTING_ENTRIES(p, P, T, ty)                                                                       \
  extern "C" void p##getrf_(const rvn_int* m, const rvn_int* n, T* a, const rvn_int* lda, rvn_int* ipiv,            \
                            rvn_int* info);                                                                         \
  extern "C" void p##laswp_(const rvn_int* n, T* a, const rvn_int* lda, const rvn_int* k1, const rvn_int* k2,       \
                            const rvn_int* ipiv, const rvn_int* incx);                                              \
  extern "C" void p##potrf_(const char* uplo, const rvn_int* n, T* a, const rvn_int* lda, rvn_int* info);         \
  RVN_CORE_EXPORT void rvn_lapack_##p##getrf(const rvn_int* m, const rvn_int* n, T* a, const rvn_int* lda,          \
                                             rvn_int* ipiv, rvn_int* info) {                                        \
    rvn_si::EngineThreads threads;                                                                                   \
    getrf(#P "GETRF", p##getrf_, p##laswp_, m, n, a, lda, ipiv, info);                                               \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_lapack_##p##potrf(const char* uplo, const rvn_int* n, T* a, const rvn_int* lda,          \
                                             rvn_int* info, int32_t) {                                              \
    rvn_si::EngineThreads threads;                                                                                   \
    potrf(#P "POTRF", p##potrf_, uplo, n, a, lda, info);                                                             \
  }                                                                                                                  \
  RVN_PIVOTED_ENTRY(p, P, T, sy, SY)                                                                                 \
  RVN_REFLECTOR_ENTRY(p, P, T, ty, qr, QR)                                                                           \
  RVN_REFLECTOR_ENTRY(p, P, T, ty, lq, LQ)                                                                           \
  RVN_REFLECTOR_ENTRY(p, P, T, ty, ql, QL)                                                                           \
  RVN_REFLECTOR_ENTRY(p, P, T, ty, rq, RQ)

RVN_REPORTING_ENTRIES(s, S, float, or)
RVN_REPORTING_ENTRIES(d, D, double, or)
RVN_REPORTING_ENTRIES(c, C, RVN_Complex8, un)
RVN_REPORTING_ENTRIES(z, Z, RVN_Complex16, un)
RVN_PIVOTED_ENTRY(c, C, RVN_Complex8, he, HE)
RVN_PIVOTED_ENTRY(z, Z, RVN_Complex16, he, HE)
