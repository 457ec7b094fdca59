// The sparse kernels of sparse/csr_kernels.hpp built for processors with
// AVX-512 (compiled with tier 9's options and without contraction into
// fused multiply-adds, CMakeLists.txt): the AVX2 build line for line
// (csr_lanes.hpp), on eight-lane registers for a row's 8 double sums and
// on the masked forms of the four- and eight-lane instructions for the
// last block's columns.
#define RVN_SPARSE_ISA avx512
#include <immintrin.h>

#include "csr_lanes.hpp"
#include "sparse/csr_tiers.hpp"

namespace rvn_sparse::avx512 {

template <class E>
struct Lanes;

// The mask of the block's first width columns.
inline __mmask8 first_columns(rvn_int width) { return static_cast<__mmask8>((1u << width) - 1u); }

template <>
struct Lanes<double> : OneRegister<Lanes<double>, double> {
  using V = __m512d;
  __mmask8 m;
  explicit Lanes(rvn_int width) : m(first_columns(width)) {}
  static V fused(V v, V x, V s) { return _mm512_fmadd_pd(v, x, s); }
  template <bool Full>
  V load(const double* p) const {
    if constexpr (Full)
      return _mm512_loadu_pd(p);
    else
      return _mm512_maskz_loadu_pd(m, p);
  }
  template <bool Full>
  void store(double* p, V v) const {
    if constexpr (Full)
      _mm512_storeu_pd(p, v);
    else
      _mm512_mask_storeu_pd(p, m, v);
  }
};

template <>
struct Lanes<float> : OneRegister<Lanes<float>, float> {
  using V = __m256;
  __mmask8 m;
  explicit Lanes(rvn_int width) : m(first_columns(width)) {}
  static V fused(V v, V x, V s) { return _mm256_fmadd_ps(v, x, s); }
  template <bool Full>
  V load(const float* p) const {
    if constexpr (Full)
      return _mm256_loadu_ps(p);
    else
      return _mm256_maskz_loadu_ps(m, p);
  }
  template <bool Full>
  void store(float* p, V v) const {
    if constexpr (Full)
      _mm256_storeu_ps(p, v);
    else
      _mm256_mask_storeu_ps(p, m, v);
  }
};

}  // namespace rvn_sparse::avx512

RVN_SPARSE_LANES_ENTRIES(avx512)
