// CBLAS Level 3, packed and integer matrix multiply. Each routine tests
// its options, then its dimensions, then the layout, then the leading
// dimensions against the row length of each operand as stored, and calls
// the Fortran-convention routine once. A row-major call is the
// column-major call on the transposed problem: the factors of a product
// change places, the triangle and the side take the other letter, the
// rank-k updates map their transpose through kTransR or kTransC.
#pragma once

#include <tuple>

#include "cblas_frame.hpp"

namespace rvn::cblas {

namespace {

// Transpose values a complex symmetric or triangular update accepts.
template <class T>
bool sym_trans_ok(int32_t t) {
  return kComplex<T> ? (t == 111 || t == 112) : trans_ok(t);
}
bool herm_trans_ok(int32_t t) { return t == 111 || t == 113; }

// Layout test, after the options and dimensions: 0 row-major, 1
// column-major, -1 reported.
int layout_path(const char* name, int32_t layout) {
  if (layout == kRowMajor) return 0;
  if (layout == kColMajor) return 1;
  report(name, 1);
  return -1;
}

// The least leading dimension (before max1) of an operand X stored in the
// given layout, where op(X) is r by c and nt says op is the identity.
rvn_int stored_ld(bool row, bool nt, rvn_int r, rvn_int c) { return row ? (nt ? c : r) : (nt ? r : c); }

// Type of parameter I of the routine F.
template <class R, class... A>
std::tuple<A...> params_of(R (*)(A...));
template <auto F, size_t I>
using param_t = std::tuple_element_t<I, decltype(params_of(F))>;

}  // namespace

template <auto F, class T, class S>
void gemm(const char* name, int32_t layout, int32_t transa, int32_t transb, rvn_int m, rvn_int n, rvn_int k, S alpha,
          const T* a, rvn_int lda, const T* b, rvn_int ldb, S beta, T* c, rvn_int ldc) {
  if (const int32_t pos = First{}(!trans_ok(transa), 2)(!trans_ok(transb), 3)(m < 0, 4)(n < 0, 5)(k < 0, 6).pos)
    return report(name, pos);
  const int path = layout_path(name, layout);
  if (path < 0) return;
  const bool row = path == 0, na = transa == kNoTrans, nb = transb == kNoTrans;
  if (const int32_t pos = First{}(lda < max1(stored_ld(row, na, m, k)), 9)(ldb < max1(stored_ld(row, nb, k, n)), 11)(
                              ldc < max1(row ? n : m), 14)
                              .pos)
    return report(name, pos);
  const char* la = kTrans[transa - 111];
  const char* lb = kTrans[transb - 111];
  if (row) F(lb, la, &n, &m, &k, pass(alpha), b, &ldb, a, &lda, pass(beta), c, &ldc);
  else F(la, lb, &m, &n, &k, pass(alpha), a, &lda, b, &ldb, pass(beta), c, &ldc);
}

template <auto F, class T, class S>
void gemmt(const char* name, int32_t layout, int32_t uplo, int32_t transa, int32_t transb, rvn_int n, rvn_int k,
           S alpha, const T* a, rvn_int lda, const T* b, rvn_int ldb, S beta, T* c, rvn_int ldc) {
  if (const int32_t pos = First{}(!uplo_ok(uplo), 2)(!sym_trans_ok<T>(transa), 3)(!sym_trans_ok<T>(transb), 4)(
                              n < 0, 5)(k < 0, 6)
                              .pos)
    return report(name, pos);
  const int path = layout_path(name, layout);
  if (path < 0) return;
  const bool row = path == 0, na = transa == kNoTrans, nb = transb == kNoTrans;
  if (const int32_t pos = First{}(lda < max1(stored_ld(row, na, n, k)), 9)(ldb < max1(stored_ld(row, nb, k, n)), 11)(
                              ldc < max1(n), 14)
                              .pos)
    return report(name, pos);
  const char* la = kTrans[transa - 111];
  const char* lb = kTrans[transb - 111];
  if (row) F(kUplo[1 - (uplo - 121)], lb, la, &n, &k, pass(alpha), b, &ldb, a, &lda, pass(beta), c, &ldc);
  else F(kUplo[uplo - 121], la, lb, &n, &k, pass(alpha), a, &lda, b, &ldb, pass(beta), c, &ldc);
}

template <auto F, class T, class S>
void symm(const char* name, int32_t layout, int32_t side, int32_t uplo, rvn_int m, rvn_int n, S alpha, const T* a,
          rvn_int lda, const T* b, rvn_int ldb, S beta, T* c, rvn_int ldc) {
  if (const int32_t pos = First{}(!side_ok(side), 2)(!uplo_ok(uplo), 3)(m < 0, 4)(n < 0, 5).pos)
    return report(name, pos);
  const int path = layout_path(name, layout);
  if (path < 0) return;
  const bool row = path == 0;
  const rvn_int order = side == 141 ? m : n;
  const rvn_int rows = row ? n : m;
  if (const int32_t pos = First{}(lda < max1(order), 8)(ldb < max1(rows), 10)(ldc < max1(rows), 13).pos)
    return report(name, pos);
  const int s = side - 141, u = uplo - 121;
  if (row) F(kSide[1 - s], kUplo[1 - u], &n, &m, pass(alpha), a, &lda, b, &ldb, pass(beta), c, &ldc);
  else F(kSide[s], kUplo[u], &m, &n, pass(alpha), a, &lda, b, &ldb, pass(beta), c, &ldc);
}

namespace {
// The option, dimension and layout tests of the rank-k and rank-2k
// updates: 0 row-major, 1 column-major, -1 reported.
template <bool Herm, class T>
int update_path(const char* name, int32_t layout, int32_t uplo, int32_t trans, rvn_int n, rvn_int k) {
  const bool trans_good = Herm ? herm_trans_ok(trans) : sym_trans_ok<T>(trans);
  if (const int32_t pos = First{}(!uplo_ok(uplo), 2)(!trans_good, 3)(n < 0, 4)(k < 0, 5).pos) {
    report(name, pos);
    return -1;
  }
  return layout_path(name, layout);
}
}  // namespace

// Symmetric (Herm false) and Hermitian (Herm true) rank-k updates.
template <bool Herm, auto F, class T, class S>
void rank_k(const char* name, int32_t layout, int32_t uplo, int32_t trans, rvn_int n, rvn_int k, S alpha,
            const T* a, rvn_int lda, S beta, T* c, rvn_int ldc) {
  const int path = update_path<Herm, T>(name, layout, uplo, trans, n, k);
  if (path < 0) return;
  const bool row = path == 0;
  if (const int32_t pos = First{}(lda < max1(stored_ld(row, trans == kNoTrans, n, k)), 8)(ldc < max1(n), 11).pos)
    return report(name, pos);
  const int u = uplo - 121, t = trans - 111;
  if (row) F(kUplo[1 - u], Herm ? kTransC[t] : kTransR[t], &n, &k, pass(alpha), a, &lda, pass(beta), c, &ldc);
  else F(kUplo[u], kTrans[t], &n, &k, pass(alpha), a, &lda, pass(beta), c, &ldc);
}

template <auto F, class T, class S>
void syrk(const char* name, int32_t layout, int32_t uplo, int32_t trans, rvn_int n, rvn_int k, S alpha, const T* a,
          rvn_int lda, S beta, T* c, rvn_int ldc) {
  rank_k<false, F>(name, layout, uplo, trans, n, k, alpha, a, lda, beta, c, ldc);
}

template <auto F, class T, class R>
void herk(const char* name, int32_t layout, int32_t uplo, int32_t trans, rvn_int n, rvn_int k, R alpha, const T* a,
          rvn_int lda, R beta, T* c, rvn_int ldc) {
  rank_k<true, F>(name, layout, uplo, trans, n, k, alpha, a, lda, beta, c, ldc);
}

// Symmetric and Hermitian rank-2k updates; the row-major Hermitian update
// passes the conjugate of alpha.
template <bool Herm, auto F, class T, class S, class B>
void rank_2k(const char* name, int32_t layout, int32_t uplo, int32_t trans, rvn_int n, rvn_int k, S alpha,
             const T* a, rvn_int lda, const T* b, rvn_int ldb, B beta, T* c, rvn_int ldc) {
  const int path = update_path<Herm, T>(name, layout, uplo, trans, n, k);
  if (path < 0) return;
  const bool row = path == 0;
  const rvn_int rows = max1(stored_ld(row, trans == kNoTrans, n, k));
  if (const int32_t pos = First{}(lda < rows, 8)(ldb < rows, 10)(ldc < max1(n), 13).pos) return report(name, pos);
  const int u = uplo - 121, t = trans - 111;
  if (!row) return F(kUplo[u], kTrans[t], &n, &k, pass(alpha), a, &lda, b, &ldb, pass(beta), c, &ldc);
  if constexpr (Herm) {
    const T conj_alpha = conj(*alpha);
    F(kUplo[1 - u], kTransC[t], &n, &k, &conj_alpha, a, &lda, b, &ldb, pass(beta), c, &ldc);
  } else {
    F(kUplo[1 - u], kTransR[t], &n, &k, pass(alpha), a, &lda, b, &ldb, pass(beta), c, &ldc);
  }
}

template <auto F, class T, class S>
void syr2k(const char* name, int32_t layout, int32_t uplo, int32_t trans, rvn_int n, rvn_int k, S alpha, const T* a,
           rvn_int lda, const T* b, rvn_int ldb, S beta, T* c, rvn_int ldc) {
  rank_2k<false, F>(name, layout, uplo, trans, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
}

template <auto F, class T, class R>
void her2k(const char* name, int32_t layout, int32_t uplo, int32_t trans, rvn_int n, rvn_int k, const T* alpha,
           const T* a, rvn_int lda, const T* b, rvn_int ldb, R beta, T* c, rvn_int ldc) {
  rank_2k<true, F>(name, layout, uplo, trans, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
}

// Triangular multiply and solve.
template <auto F, class T, class S>
void trmm(const char* name, int32_t layout, int32_t side, int32_t uplo, int32_t transa, int32_t diag, rvn_int m,
          rvn_int n, S alpha, const T* a, rvn_int lda, T* b, rvn_int ldb) {
  if (const int32_t pos =
          First{}(!side_ok(side), 2)(!uplo_ok(uplo), 3)(!trans_ok(transa), 4)(!diag_ok(diag), 5)(m < 0, 6)(n < 0, 7)
              .pos)
    return report(name, pos);
  const int path = layout_path(name, layout);
  if (path < 0) return;
  const bool row = path == 0;
  if (const int32_t pos = First{}(lda < max1(side == 141 ? m : n), 10)(ldb < max1(row ? n : m), 12).pos)
    return report(name, pos);
  const int s = side - 141, u = uplo - 121;
  const char* t = kTrans[transa - 111];
  const char* d = kDiag[diag - 131];
  if (row) F(kSide[1 - s], kUplo[1 - u], t, d, &n, &m, pass(alpha), a, &lda, b, &ldb);
  else F(kSide[s], kUplo[u], t, d, &m, &n, pass(alpha), a, &lda, b, &ldb);
}

// ------------------------------------------------------- packed operands

template <auto F>
void* gemm_alloc(const char* name, int32_t identifier, rvn_int m, rvn_int n, rvn_int k) {
  if (const int32_t pos =
          First{}(identifier != 161 && identifier != 162, 1)(m < 0, 2)(n < 0, 3)(k < 0, 4).pos) {
    report(name, pos);
    return nullptr;
  }
  return F(kIdent[identifier - 161], &m, &n, &k);
}

// A row-major pack stores the operand under the other identifier with m
// and n exchanged: the row-major compute hands its factors to the core in
// exchanged places.
template <auto F, class T>
void gemm_pack(const char* name, int32_t layout, int32_t identifier, int32_t trans, rvn_int m, rvn_int n, rvn_int k,
               T alpha, const T* src, rvn_int ld, T* dest) {
  if (const int32_t pos = First{}(identifier != 161 && identifier != 162, 2)(!trans_ok(trans), 3)(m < 0, 4)(
                              n < 0, 5)(k < 0, 6)
                              .pos)
    return report(name, pos);
  const int path = layout_path(name, layout);
  if (path < 0) return;
  const bool row = path == 0, nt = trans == kNoTrans, is_a = identifier == 161;
  const rvn_int rows = is_a ? stored_ld(row, nt, m, k) : stored_ld(row, nt, k, n);
  if (ld < max1(rows)) return report(name, 9);
  const int i = identifier - 161;
  const char* t = kTrans[trans - 111];
  if (row) F(kIdent[1 - i], t, &n, &m, &k, &alpha, src, &ld, dest);
  else F(kIdent[i], t, &m, &n, &k, &alpha, src, &ld, dest);
}

namespace {
bool compute_trans_ok(rvn_int t) { return in_range(t, 111, 113) || t == kPacked; }
const char* compute_letter(rvn_int t) { return t == kPacked ? "P" : kTrans[t - 111]; }
}  // namespace

// The transpose arguments are API integers holding a transpose value or
// the packed-operand value; a packed operand's leading dimension is not
// tested.
template <auto F, class T>
void gemm_compute(const char* name, int32_t layout, rvn_int transa, rvn_int transb, rvn_int m, rvn_int n, rvn_int k,
                  const T* a, rvn_int lda, const T* b, rvn_int ldb, T beta, T* c, rvn_int ldc) {
  if (const int32_t pos = First{}(!compute_trans_ok(transa), 2)(!compute_trans_ok(transb), 3)(m < 0, 4)(n < 0, 5)(
                              k < 0, 6)
                              .pos)
    return report(name, pos);
  const int path = layout_path(name, layout);
  if (path < 0) return;
  const bool row = path == 0, na = transa == kNoTrans, nb = transb == kNoTrans;
  const rvn_int ra = stored_ld(row, na, m, k), rb = stored_ld(row, nb, k, n);
  if (const int32_t pos = First{}(transa != kPacked && lda < max1(ra), 8)(transb != kPacked && ldb < max1(rb), 10)(
                              ldc < max1(row ? n : m), 13)
                              .pos)
    return report(name, pos);
  const char* la = compute_letter(transa);
  const char* lb = compute_letter(transb);
  if (row) F(lb, la, &n, &m, &k, b, &ldb, a, &lda, &beta, c, &ldc);
  else F(la, lb, &m, &n, &k, a, &lda, b, &ldb, &beta, c, &ldc);
}

// Integer products C := alpha op(A + ao) op(B + bo) + beta C + co. The
// callee's first factor has A's element type, its second B's; a row-major
// call puts the caller's B (with bo) first and exchanges row and column
// offsets.
template <auto F, class A, class B, class O>
void gemm_int(const char* name, int32_t layout, int32_t transa, int32_t transb, int32_t offsetc, rvn_int m,
              rvn_int n, rvn_int k, float alpha, const A* a, rvn_int lda, O ao, const B* b, rvn_int ldb, O bo,
              float beta, int32_t* c, rvn_int ldc, const int32_t* co) {
  // Integer products have no conjugate transpose: 113 is refused here, at
  // its own position, rather than by the Fortran routine's checker.
  const auto plain_trans = [](int32_t t) { return t == 111 || t == 112; };
  if (const int32_t pos = First{}(!plain_trans(transa), 2)(!plain_trans(transb), 3)(!in_range(offsetc, 171, 173), 4)(
                              m < 0, 5)(n < 0, 6)(k < 0, 7)
                              .pos)
    return report(name, pos);
  const int path = layout_path(name, layout);
  if (path < 0) return;
  const bool row = path == 0, na = transa == kNoTrans, nb = transb == kNoTrans;
  const rvn_int ra = stored_ld(row, na, m, k), rb = stored_ld(row, nb, k, n);
  if (const int32_t pos = First{}(lda < max1(ra), 10)(ldb < max1(rb), 13)(ldc < max1(row ? n : m), 17).pos)
    return report(name, pos);
  using First_t = param_t<F, 7>;
  using Second_t = param_t<F, 10>;
  const char* la = kTrans[transa - 111];
  const char* lb = kTrans[transb - 111];
  const int o = offsetc - 171;
  if (row)
    F(lb, la, kOffset[o == 2 ? 2 : 1 - o], &n, &m, &k, &alpha, static_cast<First_t>(static_cast<const void*>(b)),
      &ldb, &bo, static_cast<Second_t>(static_cast<const void*>(a)), &lda, &ao, &beta, c, &ldc, co);
  else
    F(la, lb, kOffset[o], &m, &n, &k, &alpha, static_cast<First_t>(static_cast<const void*>(a)), &lda, &ao,
      static_cast<Second_t>(static_cast<const void*>(b)), &ldb, &bo, &beta, c, &ldc, co);
}

}  // namespace rvn::cblas
