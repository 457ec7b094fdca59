// The sparse kernels built for processors with AVX2 (csr_kernels_avx2.cpp,
// compiled with -mavx2 and without fused multiply-adds) and whether this
// processor runs them. Every product and sum is rounded as the generic
// build rounds it and in the same order, so that the two builds give the
// same bits: which one a processor runs changes the time only. Real
// elements only; the complex ones keep the generic build.
#pragma once

#include "csr_kernels.hpp"

namespace rvn_sparse::tiers {

// Whether this processor runs the AVX2 build and the core permits it,
// asked once.
bool avx2();

// The AVX2 build of gather_mm() (conjugation changes no real element)
// over blocks whose element (i, k) is at i * row + k * column. The
// one-vector product keeps the generic build: a row's sum is one chain of
// additions in either, and the generic one measured no slower.
void gather_mm_avx2(const CsrView<double>& a, double alpha, rvn_int nvec, const double* b, rvn_int b_row,
                    rvn_int b_column, double beta, double* c, rvn_int c_row, rvn_int c_column);
void gather_mm_avx2(const CsrView<float>& a, float alpha, rvn_int nvec, const float* b, rvn_int b_row,
                    rvn_int b_column, float beta, float* c, rvn_int c_row, rvn_int c_column);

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
