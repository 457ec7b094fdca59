// The sparse kernels built for processors with AVX2 (kernels/csr_avx2.cpp)
// and with AVX-512 (kernels/csr_avx512.cpp), and which build a call runs.
// Unfused, every product and sum is rounded as the generic build rounds it
// and in the same order, so that the builds give the same bits: which one
// a processor runs changes the time only. With the automatic
// reproducibility branch the inspector-executor products of a block of
// columns in the two builds fuse each product into its sum (RVN_CBWR_Set:
// a fixed branch keeps them unfused, as the generic build computes them).
// A one-column product never fuses: its sum is one chain of additions,
// which fused ones lengthen. Real elements only; the complex ones keep the
// generic build.
#pragma once

#include "csr_kernels.hpp"

namespace rvn_sparse::tiers {

// Whether this processor runs the AVX2 build and the core permits it,
// asked once.
bool avx2();

// The build an inspector-executor product runs: 9 (AVX-512), 7 (AVX2) or
// 0 (generic), the processor's highest under the automatic branch, else
// the one the branch requests where the processor runs it (the vector
// math's tier ladder); fused under the automatic branch only.
struct Build {
  int32_t tier;
  bool fused;
};
Build build();

// gather_mm() (conjugation changes no real element) over blocks whose
// element (i, k) is at i * row + k * column, and gather_mv() of one
// contiguous column, in the two builds.
#define RVN_SPARSE_BUILD_ENTRIES(isa)                                                                           \
  void gather_mm_##isa(const CsrView<double>& a, double alpha, rvn_int nvec, const double* b, rvn_int b_row,   \
                       rvn_int b_column, double beta, double* c, rvn_int c_row, rvn_int c_column, bool fused); \
  void gather_mm_##isa(const CsrView<float>& a, float alpha, rvn_int nvec, const float* b, rvn_int b_row,      \
                       rvn_int b_column, float beta, float* c, rvn_int c_row, rvn_int c_column, bool fused);   \
  void gather_mv_##isa(const CsrView<double>& a, double alpha, const double* x, double beta, double* y);       \
  void gather_mv_##isa(const CsrView<float>& a, float alpha, const float* x, float beta, float* y);
RVN_SPARSE_BUILD_ENTRIES(avx2)
RVN_SPARSE_BUILD_ENTRIES(avx512)
#undef RVN_SPARSE_BUILD_ENTRIES

// The classic CSR product's tests and sums in this build. rows_ordered
// answers whether every row begins at or after base and ends at or after
// its begin, and gives the greatest end and whether each row begins where
// the one before ends (packed); what it gives is meant only where it
// answers true. checked_mv_avx2 is checked_mv() on rows so tested, the same
// sums and the same rows stored: a packed matrix's columns are tested a
// run of rows at a time before those rows read them.
bool rows_ordered_avx2(rvn_int m, const rvn_int* pb, const rvn_int* pe, rvn_int base, rvn_int& last, bool& packed);
bool checked_mv_avx2(rvn_int m, rvn_int cols, rvn_int base, double alpha, const double* val, const rvn_int* col,
                     const rvn_int* pb, const rvn_int* pe, const double* x, double beta, double* y, bool packed);
bool checked_mv_avx2(rvn_int m, rvn_int cols, rvn_int base, float alpha, const float* val, const rvn_int* col,
                     const rvn_int* pb, const rvn_int* pe, const float* x, float beta, float* y, bool packed);

}  // namespace rvn_sparse::tiers
