// The sparse kernels of csr_kernels.hpp built for processors with AVX2
// (compiled with -mavx2 -mno-fma -ffp-contract=off): four lanes for a
// block's columns, each product and sum still rounded on its own and in
// the generic build's order.
#define RVN_SPARSE_ISA avx2
#include "csr_tiers.hpp"

namespace rvn_sparse::tiers {

void gather_mm_avx2(const CsrView<double>& a, double alpha, rvn_int nvec, const double* b, rvn_int b_row,
                    rvn_int b_column, double beta, double* c, rvn_int c_row, rvn_int c_column) {
  avx2::gather_mm<false>(a, alpha, nvec, avx2::Block<const double>{b, b_row, b_column}, beta,
                         avx2::Block<double>{c, c_row, c_column});
}
void gather_mm_avx2(const CsrView<float>& a, float alpha, rvn_int nvec, const float* b, rvn_int b_row,
                    rvn_int b_column, float beta, float* c, rvn_int c_row, rvn_int c_column) {
  avx2::gather_mm<false>(a, alpha, nvec, avx2::Block<const float>{b, b_row, b_column}, beta,
                         avx2::Block<float>{c, c_row, c_column});
}

}  // namespace rvn_sparse::tiers
