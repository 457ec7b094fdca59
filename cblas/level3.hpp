// CBLAS Level 3, packed and integer matrix multiply. Each routine's
// argument tests are those of its record (cblas/routines.rows): the
// options and dimensions, then the layout, then the leading dimensions
// against the row length of each operand as stored, handed to its shape as
// pre() and post(row). The shape calls the Fortran-convention routine
// once. A row-major call is the column-major call on the transposed
// problem: the factors of a product change places, the triangle and the
// side take the other letter, the rank-k updates map their transpose
// through kTransR or kTransC. Where that is all (the products, the
// symmetric and Hermitian multiplies and updates but her2k, the
// triangular multiply and solve, the packing), the generator writes the
// call itself from the shape's exchanges and the routine enters exchanged
// (cblas_frame.hpp); the templates here carry the rest. A row-major pack
// stores the operand under the other identifier with m and n exchanged:
// the row-major compute hands its factors to the core in exchanged places.
#pragma once

#include <tuple>

#include "cblas_frame.hpp"

namespace rvn::cblas {

namespace {

// Type of parameter I of the routine F.
template <class R, class... A>
std::tuple<A...> params_of(R (*)(A...));
template <auto F, size_t I>
using param_t = std::tuple_element_t<I, decltype(params_of(F))>;

}  // namespace

// The row-major Hermitian rank-2k update passes the conjugate of alpha.
template <auto F, class Pre, class Post, class T, class R>
void her2k(const char* name, Pre pre, Post post, int32_t layout, int32_t uplo, int32_t trans, rvn_int n, rvn_int k,
           const T* alpha, const T* a, rvn_int lda, const T* b, rvn_int ldb, R beta, T* c, rvn_int ldc) {
  if (const int32_t pos = first_failure(pre, post, layout)) return report(name, pos);
  const int u = uplo - 121, t = trans - 111;
  if (layout != kRowMajor) return F(kUplo[u], kTrans[t], &n, &k, alpha, a, &lda, b, &ldb, &beta, c, &ldc);
  const T conj_alpha = conj(*alpha);
  F(kUplo[1 - u], kTransC[t], &n, &k, &conj_alpha, a, &lda, b, &ldb, &beta, c, &ldc);
}

// ------------------------------------------------------- packed operands

template <auto F, class Tests>
void* gemm_alloc(const char* name, Tests tests, int32_t identifier, rvn_int m, rvn_int n, rvn_int k) {
  if (const int32_t pos = tests()) {
    report(name, pos);
    return nullptr;
  }
  return F(kIdent[identifier - 161], &m, &n, &k);
}

// The transpose arguments are API integers holding a transpose value or
// the packed-operand value; a packed operand's leading dimension is not
// tested.
template <auto F, class Pre, class Post, class T>
void gemm_compute(const char* name, Pre pre, Post post, int32_t layout, rvn_int transa, rvn_int transb, rvn_int m,
                  rvn_int n, rvn_int k, const T* a, rvn_int lda, const T* b, rvn_int ldb, T beta, T* c, rvn_int ldc) {
  if (const int32_t pos = first_failure(pre, post, layout)) return report(name, pos);
  const bool row = layout == kRowMajor;
  const auto letter = [](rvn_int t) { return t == kPacked ? "P" : kTrans[t - 111]; };
  const char* la = letter(transa);
  const char* lb = letter(transb);
  if (row) F(lb, la, &n, &m, &k, b, &ldb, a, &lda, &beta, c, &ldc);
  else F(la, lb, &m, &n, &k, a, &lda, b, &ldb, &beta, c, &ldc);
}

// Integer products C := alpha op(A + ao) op(B + bo) + beta C + co. The
// callee's first factor has A's element type, its second B's; a row-major
// call puts the caller's B (with bo) first and exchanges row and column
// offsets.
template <auto F, class Pre, class Post, class A, class B, class O>
void gemm_int(const char* name, Pre pre, Post post, int32_t layout, int32_t transa, int32_t transb, int32_t offsetc,
              rvn_int m, rvn_int n, rvn_int k, float alpha, const A* a, rvn_int lda, O ao, const B* b, rvn_int ldb,
              O bo, float beta, int32_t* c, rvn_int ldc, const int32_t* co) {
  if (const int32_t pos = first_failure(pre, post, layout)) return report(name, pos);
  const bool row = layout == kRowMajor;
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
