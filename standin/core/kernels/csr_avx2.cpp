// The sparse kernels of sparse/csr_kernels.hpp built for processors with
// AVX2 (compiled with tier 7's options and without contraction into fused
// multiply-adds, CMakeLists.txt): the row-major block products on
// four-lane registers (csr_lanes.hpp), the others as the generic build
// forms them, each product and sum still rounded on its own and in the
// generic build's order where unfused.
#define RVN_SPARSE_ISA avx2
#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "csr_lanes.hpp"
#include "sparse/csr_tiers.hpp"

namespace rvn_sparse::avx2 {

// A row's 8 double sums in two registers; the last block's columns
// through the lanes' masks.
template <class E>
struct Lanes;

template <>
struct Lanes<double> {
  struct V {
    __m256d lo, hi;
  };
  __m256i mlo, mhi;
  explicit Lanes(rvn_int width)
      : mlo(_mm256_cmpgt_epi64(_mm256_set1_epi64x(width), _mm256_setr_epi64x(0, 1, 2, 3))),
        mhi(_mm256_cmpgt_epi64(_mm256_set1_epi64x(width), _mm256_setr_epi64x(4, 5, 6, 7))) {}
  static V all(double v) { return {_mm256_set1_pd(v), _mm256_set1_pd(v)}; }
  static V mul(V a, V b) { return {_mm256_mul_pd(a.lo, b.lo), _mm256_mul_pd(a.hi, b.hi)}; }
  static V add(V a, V b) { return {_mm256_add_pd(a.lo, b.lo), _mm256_add_pd(a.hi, b.hi)}; }
  template <bool Fused>
  static V madd(V s, V v, V x) {
    if constexpr (Fused)
      return {_mm256_fmadd_pd(v.lo, x.lo, s.lo), _mm256_fmadd_pd(v.hi, x.hi, s.hi)};
    else
      return add(s, mul(v, x));
  }
  template <bool Full>
  V load(const double* p) const {
    if constexpr (Full)
      return {_mm256_loadu_pd(p), _mm256_loadu_pd(p + 4)};
    else
      return {_mm256_maskload_pd(p, mlo), _mm256_maskload_pd(p + 4, mhi)};
  }
  template <bool Full>
  void store(double* p, V v) const {
    if constexpr (Full) {
      _mm256_storeu_pd(p, v.lo);
      _mm256_storeu_pd(p + 4, v.hi);
    } else {
      _mm256_maskstore_pd(p, mlo, v.lo);
      _mm256_maskstore_pd(p + 4, mhi, v.hi);
    }
  }
};

// A row's 8 single sums in one register.
template <>
struct Lanes<float> : OneRegister<Lanes<float>, float> {
  using V = __m256;
  __m256i m;
  explicit Lanes(rvn_int width)
      : m(_mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(width)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7))) {}
  static V fused(V v, V x, V s) { return _mm256_fmadd_ps(v, x, s); }
  template <bool Full>
  V load(const float* p) const {
    if constexpr (Full)
      return _mm256_loadu_ps(p);
    else
      return _mm256_maskload_ps(p, m);
  }
  template <bool Full>
  void store(float* p, V v) const {
    if constexpr (Full)
      _mm256_storeu_ps(p, v);
    else
      _mm256_maskstore_ps(p, m, v);
  }
};

}  // namespace rvn_sparse::avx2

RVN_SPARSE_LANES_ENTRIES(avx2)

namespace rvn_sparse::tiers {

namespace {

constexpr uint64_t kSign = uint64_t{1} << 63;

// How far ahead of the indices it tests the column test asks for the
// indices and values to come, in entries: read one after the other, a run's
// test and its sums would each wait on memory for their own lines.
constexpr rvn_int kAhead = 512;

// Asks for the line that lies ahead entries past p, a place that may lie
// beyond the array: the request reads nothing and cannot fault.
template <class E>
void ask_ahead(const E* p) {
  _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) + kAhead * sizeof(E)), _MM_HINT_T0);
}

__m256i load4(const rvn_int* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// Whether every index of c[0..len) less the base lies in [0, cols): j - base
// is below cols as unsigned numbers exactly when j + (2^63 - base) is below
// cols + 2^63 as signed ones, which AVX2 compares four lanes at a time.
struct Inside {
  uint64_t base, cols;
  __m256i shift, bound;
  Inside(rvn_int b, rvn_int n)
      : base(static_cast<uint64_t>(b)),
        cols(static_cast<uint64_t>(n)),
        shift(_mm256_set1_epi64x(static_cast<long long>(kSign - base))),
        bound(_mm256_set1_epi64x(static_cast<long long>(cols ^ kSign))) {}
  // It asks as it goes for the indices to come and for the values of the
  // same entries, from vals on.
  template <class U>
  bool operator()(const rvn_int* c, rvn_int len, const U* vals) const {
    __m256i in = _mm256_set1_epi64x(-1);
    rvn_int t = 0;
    for (; t + 8 <= len; t += 8) {
      ask_ahead(vals + t);
      ask_ahead(c + t);
      const __m256i j0 = _mm256_add_epi64(load4(c + t), shift), j1 = _mm256_add_epi64(load4(c + t + 4), shift);
      in = _mm256_and_si256(in, _mm256_and_si256(_mm256_cmpgt_epi64(bound, j0), _mm256_cmpgt_epi64(bound, j1)));
    }
    if (t + 4 <= len) {
      in = _mm256_and_si256(in, _mm256_cmpgt_epi64(bound, _mm256_add_epi64(load4(c + t), shift)));
      t += 4;
    }
    uint64_t out = 0;
    for (; t < len; ++t) out |= static_cast<uint64_t>(static_cast<uint64_t>(c[t]) - base >= cols);
    return out == 0 && _mm256_testc_si256(in, _mm256_set1_epi64x(-1));
  }
};

// Rows i to k of the product, their columns known to lie inside: each row's
// sum in the stored order, as checked_mv() forms it.
template <class U>
void rows_product(rvn_int i, rvn_int k, rvn_int base, U alpha, const U* val, const rvn_int* col, const rvn_int* pb,
                  const rvn_int* pe, const U* x, U beta, U* y) {
  if (beta == U(0)) {
    for (rvn_int r = i; r < k; ++r) {
      U sum(0);
      for (rvn_int q = pb[r] - base; q < pe[r] - base; ++q) sum += val[q] * x[col[q] - base];
      y[r] = alpha * sum;
    }
  } else {
    for (rvn_int r = i; r < k; ++r) {
      U sum(0);
      for (rvn_int q = pb[r] - base; q < pe[r] - base; ++q) sum += val[q] * x[col[q] - base];
      y[r] = alpha * sum + beta * y[r];
    }
  }
}

// Runs of up to kRunRows rows and kRunEntries entries: a run's indices are
// tested in one vector pass and are still in the first-level cache when its
// rows read them.
constexpr rvn_int kRunRows = 32, kRunEntries = 2048;

template <class U>
bool checked_mv_of(rvn_int m, rvn_int cols, rvn_int base, U alpha, const U* val, const rvn_int* col,
                   const rvn_int* pb, const rvn_int* pe, const U* x, U beta, U* y, bool packed) {
  if (!packed) return avx2::checked_mv(m, cols, base, alpha, val, col, pb, pe, x, beta, y);
  const Inside inside(base, cols);
  for (rvn_int i = 0; i < m;) {
    const rvn_int k = std::min(m, i + kRunRows);
    const rvn_int s = pb[i] - base, len = pe[k - 1] - base - s;
    if (len <= kRunEntries && inside(col + s, len, val + s)) {
      rows_product(i, k, base, alpha, val, col, pb, pe, x, beta, y);
    } else if (!avx2::checked_mv(k - i, cols, base, alpha, val, col, pb + i, pe + i, x, beta, y + i)) {
      return false;  // the rows before the column's stored, as the scalar test leaves them
    }
    i = k;
  }
  return true;
}

}  // namespace

bool rows_ordered_avx2(rvn_int m, const rvn_int* pb, const rvn_int* pe, rvn_int base, rvn_int& last,
                       bool& packed) {
  const __m256i first = _mm256_set1_epi64x(base);
  __m256i bad = _mm256_setzero_si256(), apart = _mm256_setzero_si256(), top = first;
  rvn_int i = 0;
  // apart gathers the bits where a row's begin differs from the end of the
  // row before it: rows i + 1 to i + 4 against rows i to i + 3.
  for (; i + 5 <= m; i += 4) {
    const __m256i b = load4(pb + i), e = load4(pe + i);
    bad = _mm256_or_si256(bad, _mm256_or_si256(_mm256_cmpgt_epi64(first, b), _mm256_cmpgt_epi64(b, e)));
    apart = _mm256_or_si256(apart, _mm256_xor_si256(load4(pb + i + 1), e));
    top = _mm256_blendv_epi8(top, e, _mm256_cmpgt_epi64(e, top));
  }
  alignas(32) rvn_int lanes[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), top);
  last = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
  bool wrong = !_mm256_testz_si256(bad, bad);
  packed = _mm256_testz_si256(apart, apart);
  for (; i < m; ++i) {
    wrong = wrong || pb[i] < base || pe[i] < pb[i];
    last = std::max(last, pe[i]);
    packed = packed && (i + 1 == m || pb[i + 1] == pe[i]);
  }
  return !wrong;
}

bool checked_mv_avx2(rvn_int m, rvn_int cols, rvn_int base, double alpha, const double* val, const rvn_int* col,
                     const rvn_int* pb, const rvn_int* pe, const double* x, double beta, double* y, bool packed) {
  return checked_mv_of(m, cols, base, alpha, val, col, pb, pe, x, beta, y, packed);
}
bool checked_mv_avx2(rvn_int m, rvn_int cols, rvn_int base, float alpha, const float* val, const rvn_int* col,
                     const rvn_int* pb, const rvn_int* pe, const float* x, float beta, float* y, bool packed) {
  return checked_mv_of(m, cols, base, alpha, val, col, pb, pe, x, beta, y, packed);
}

}  // namespace rvn_sparse::tiers
