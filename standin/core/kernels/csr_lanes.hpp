// The sparse products of the builds with vector registers (csr_avx2.cpp,
// csr_avx512.cpp), written once over a build's lanes. Each build
// supplies its Lanes<E>: the kBlockColumns sums of one row held in vector
// registers (V), and the loads and stores of a block row's columns, the
// block's last columns through a mask (one that reads and writes nothing
// outside them). Unfused, each lane rounds its product and its sum as
// gather_block() does for that column, in the same order, so that every
// build gives the same bits.
#pragma once

#include <algorithm>

#include "sparse/csr_kernels.hpp"

namespace rvn_sparse {

inline namespace RVN_SPARSE_ISA {

// The arithmetic of lanes held in one register (GCC's vector operators,
// each product and sum rounded on its own), for a build's Lanes<E>
// deriving from it: L supplies its register type V and fused(v, x, s),
// v x + s rounded once.
template <class L, class E>
struct OneRegister {
  static auto all(E v) {
    typename L::V r;
    for (unsigned l = 0; l < sizeof(r) / sizeof(E); ++l) r[l] = v;
    return r;
  }
  template <class V>
  static V mul(V a, V b) {
    return a * b;
  }
  template <class V>
  static V add(V a, V b) {
    return a + b;
  }
  template <bool Fused, class V>
  static V madd(V s, V v, V x) {
    if constexpr (Fused)
      return L::fused(v, x, s);
    else
      return s + v * x;
  }
};

// C = alpha A B + beta C on row-major blocks, columns k0 to k0 + the
// lanes' width: each entry's row of B read once, in one wide load.
template <bool Full, bool Fused, class L, class E>
void rows_block(const L& lanes, const CsrView<E>& a, E alpha, rvn_int k0, const E* b, rvn_int ldb, E beta, E* c,
                rvn_int ldc) {
  const rvn_int* __restrict ptr = a.ptr;
  const rvn_int* __restrict col = a.col;
  const E* __restrict val = a.val;
  const typename L::V va = L::all(alpha), vb = L::all(beta);
  for (rvn_int i = 0; i < a.rows; ++i) {
    typename L::V s = L::all(E(0));
    for (rvn_int q = ptr[i]; q < ptr[i + 1]; ++q)
      s = L::template madd<Fused>(s, L::all(val[q]), lanes.template load<Full>(b + col[q] * ldb + k0));
    E* ci = c + i * ldc + k0;
    if (beta == E(0))
      lanes.template store<Full>(ci, L::mul(va, s));
    else
      lanes.template store<Full>(ci, L::add(L::mul(va, s), L::mul(vb, lanes.template load<Full>(ci))));
  }
}

// C = alpha A B + beta C over nvec columns of row-major blocks (element
// (i, k) of B at i * ldb + k), kBlockColumns columns at a time.
template <template <class> class Lanes, bool Fused, class E>
void rows_mm(const CsrView<E>& a, E alpha, rvn_int nvec, const E* b, rvn_int ldb, E beta, E* c, rvn_int ldc) {
  for (rvn_int k0 = 0; k0 < nvec; k0 += kBlockColumns) {
    const rvn_int width = std::min(kBlockColumns, nvec - k0);
    const Lanes<E> lanes(width);
    if (width == kBlockColumns)
      rows_block<true, Fused>(lanes, a, alpha, k0, b, ldb, beta, c, ldc);
    else
      rows_block<false, Fused>(lanes, a, alpha, k0, b, ldb, beta, c, ldc);
  }
}

// The build's general gather of a block of real columns: row-major
// blocks on the lanes, others as csr_kernels.hpp forms them; rounded one
// operation at a time or fused.
template <template <class> class Lanes, class E>
void lanes_gather_mm(const CsrView<E>& a, E alpha, rvn_int nvec, Block<const E> b, E beta, Block<E> c, bool fused) {
  const bool rows = b.column == 1 && c.column == 1;
  if (rows && fused)
    rows_mm<Lanes, true>(a, alpha, nvec, b.p, b.row, beta, c.p, c.row);
  else if (rows)
    rows_mm<Lanes, false>(a, alpha, nvec, b.p, b.row, beta, c.p, c.row);
  else if (fused)
    gather_mm<false, true>(a, alpha, nvec, b, beta, c);
  else
    gather_mm<false, false>(a, alpha, nvec, b, beta, c);
}

}  // inline namespace RVN_SPARSE_ISA

}  // namespace rvn_sparse

// The entries of sparse/csr_tiers.hpp for the build isa, on its Lanes.
#define RVN_SPARSE_LANES_ENTRIES(isa)                                                                           \
  namespace rvn_sparse::tiers {                                                                                 \
  template <class E>                                                                                            \
  void mm_of_##isa(const CsrView<E>& a, E alpha, rvn_int nvec, const E* b, rvn_int b_row, rvn_int b_column,     \
                   E beta, E* c, rvn_int c_row, rvn_int c_column, bool fused) {                                 \
    isa::lanes_gather_mm<isa::Lanes>(a, alpha, nvec, isa::Block<const E>{b, b_row, b_column}, beta,             \
                                     isa::Block<E>{c, c_row, c_column}, fused);                                 \
  }                                                                                                             \
  void gather_mm_##isa(const CsrView<double>& a, double alpha, rvn_int nvec, const double* b, rvn_int b_row,    \
                       rvn_int b_column, double beta, double* c, rvn_int c_row, rvn_int c_column, bool fused) { \
    mm_of_##isa(a, alpha, nvec, b, b_row, b_column, beta, c, c_row, c_column, fused);                           \
  }                                                                                                             \
  void gather_mm_##isa(const CsrView<float>& a, float alpha, rvn_int nvec, const float* b, rvn_int b_row,       \
                       rvn_int b_column, float beta, float* c, rvn_int c_row, rvn_int c_column, bool fused) {   \
    mm_of_##isa(a, alpha, nvec, b, b_row, b_column, beta, c, c_row, c_column, fused);                           \
  }                                                                                                             \
  void gather_mv_##isa(const CsrView<double>& a, double alpha, const double* x, double beta, double* y) {       \
    isa::gather_mv<false>(a, alpha, x, beta, y);                                                                \
  }                                                                                                             \
  void gather_mv_##isa(const CsrView<float>& a, float alpha, const float* x, float beta, float* y) {            \
    isa::gather_mv<false>(a, alpha, x, beta, y);                                                                \
  }                                                                                                             \
  }
