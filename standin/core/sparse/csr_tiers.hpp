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

}  // namespace rvn_sparse::tiers
