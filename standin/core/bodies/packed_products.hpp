// The stand-in's packed matrix products (?gemm_alloc, ?gemm_pack,
// ?gemm_compute, ?gemm_free). A packed buffer is an aligned
// block from the core's allocator: a header naming the precision, the
// operand and the product's m, n and k, then alpha op(src) stored by
// columns (m by k for A, k by n for B). compute hands a packed operand to
// OpenBLAS untransposed, with alpha already applied. A buffer that does
// not fit the call (another precision or operand, other sizes, never
// packed, or not a buffer at all) is reported as a bad argument.
#pragma once

#include <cstdint>

#include "gemm_common.hpp"
#include "rvn/core/blas.h"
#include "rvn/core/service.h"

// The computations; internal to the one file that includes this.
namespace {

using namespace rvn_standin;

constexpr uint32_t kPackedMagic = 0x504b4742u;
constexpr uint64_t kDataOffset = 64;

struct PackedHeader {
  uint32_t magic;
  char precision;  // S or D
  char operand;    // A or B
  bool packed;
  rvn_int m, n, k;
  rvn_int rows() const { return operand == 'A' ? m : k; }
  rvn_int cols() const { return operand == 'A' ? k : n; }
};
static_assert(sizeof(PackedHeader) <= kDataOffset, "packed header fits before the data");

template <class T> constexpr char precision_of() { return sizeof(T) == 4 ? 'S' : 'D'; }

template <class T> T* data_of(PackedHeader* h) {
  return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(h) + kDataOffset);
}

// The buffer's header when it was allocated by this precision for operand
// id of an m, n, k product, else null.
template <class T>
PackedHeader* fitting(const void* buffer, char id, rvn_int m, rvn_int n, rvn_int k) {
  auto* h = static_cast<PackedHeader*>(const_cast<void*>(buffer));
  if (!h || h->magic != kPackedMagic || h->precision != precision_of<T>() || h->operand != id) return nullptr;
  return h->m == m && h->n == n && h->k == k ? h : nullptr;
}

template <class T>
void* alloc(const char* name, const char* identifier, rvn_int m, rvn_int n, rvn_int k) {
  const char id = upper(*identifier);
  rvn_int bad = id != 'A' && id != 'B' ? 1 : m < 0 ? 2 : n < 0 ? 3 : k < 0 ? 4 : 0;
  if (bad) {
    report(name, bad);
    return nullptr;
  }
  const uint64_t rows = static_cast<uint64_t>(id == 'A' ? m : k), cols = static_cast<uint64_t>(id == 'A' ? k : n);
  const uint64_t limit = (UINT64_MAX - kDataOffset) / sizeof(T);
  if (rows != 0 && cols > limit / rows) return nullptr;
  auto* h = static_cast<PackedHeader*>(rvn_serv_allocate(kDataOffset + rows * cols * sizeof(T), 64));
  if (!h) return nullptr;
  *h = PackedHeader{kPackedMagic, precision_of<T>(), id, false, m, n, k};
  return h;
}

// The buffer's header when it holds exactly as many elements as operand id
// of an m, n, k product needs, relabelled for that operand. A row-major
// caller packs under the other operand with m and n exchanged (A of m, n, k
// and B of n, m, k both hold m k elements).
template <class T>
PackedHeader* relabelled(void* buffer, char id, rvn_int m, rvn_int n, rvn_int k) {
  auto* h = static_cast<PackedHeader*>(buffer);
  if (!h || h->magic != kPackedMagic || h->precision != precision_of<T>() || (id != 'A' && id != 'B')) return nullptr;
  const PackedHeader want{kPackedMagic, h->precision, id, false, m, n, k};
  if (static_cast<uint64_t>(want.rows()) * static_cast<uint64_t>(want.cols()) !=
      static_cast<uint64_t>(h->rows()) * static_cast<uint64_t>(h->cols()))
    return nullptr;
  *h = want;
  return h;
}

template <class T>
void pack(const char* name, const char* identifier, const char* trans, rvn_int m, rvn_int n, rvn_int k, T alpha,
          const T* src, rvn_int ld, T* buffer) {
  const char id = upper(*identifier);
  PackedHeader* h = fitting<T>(buffer, id, m, n, k);
  if (!h) h = relabelled<T>(buffer, id, m, n, k);
  if (!h) {
    report(name, 9);
    return;
  }
  const Op<T> s{src, ld, op_letter(trans)};
  T* d = data_of<T>(h);
  const rvn_int rows = h->rows(), cols = h->cols();
  for (rvn_int j = 0; j < cols; ++j) {
    for (rvn_int i = 0; i < rows; ++i) d[i + j * rows] = alpha * s(i, j);
  }
  h->packed = true;
}

template <class T>
void compute(const char* name,
             void (*gemm)(const char*, const char*, const rvn_int*, const rvn_int*, const rvn_int*, const T*,
                          const T*, const rvn_int*, const T*, const rvn_int*, const T*, T*, const rvn_int*),
             const char* transa, const char* transb, const rvn_int* m, const rvn_int* n, const rvn_int* k,
             const T* a, const rvn_int* lda, const T* b, const rvn_int* ldb, const T* beta, T* c,
             const rvn_int* ldc) {
  const T one = 1;
  const char no = 'N';
  rvn_int lda_packed = *m > 1 ? *m : 1, ldb_packed = *k > 1 ? *k : 1;
  if (upper(*transa) == 'P') {
    PackedHeader* h = fitting<T>(a, 'A', *m, *n, *k);
    if (!h || !h->packed) return report(name, 6);
    transa = &no, a = data_of<T>(h), lda = &lda_packed;
  }
  if (upper(*transb) == 'P') {
    PackedHeader* h = fitting<T>(b, 'B', *m, *n, *k);
    if (!h || !h->packed) return report(name, 8);
    transb = &no, b = data_of<T>(h), ldb = &ldb_packed;
  }
  gemm(transa, transb, m, n, k, &one, a, lda, b, ldb, beta, c, ldc);
}

template <class T>
void release(T* buffer) {
  auto* h = reinterpret_cast<PackedHeader*>(buffer);
  if (!h || h->magic != kPackedMagic || h->precision != precision_of<T>()) return;
  h->magic = 0;
  rvn_serv_deallocate(h);
}

}  // namespace

namespace rvn_own {

template <class T>
[[gnu::always_inline]] inline void* gemm_alloc(const char* name, const char* identifier, const rvn_int* m,
                                               const rvn_int* n, const rvn_int* k) {
  return alloc<T>(name, identifier, *m, *n, *k);
}

template <class T>
[[gnu::always_inline]] inline void gemm_pack(const char* name, const char* identifier, const char* trans,
                                             const rvn_int* m, const rvn_int* n, const rvn_int* k, const T* alpha,
                                             const T* src, const rvn_int* ld, T* buffer) {
  pack<T>(name, identifier, trans, *m, *n, *k, *alpha, src, *ld, buffer);
}

// The product through gemm, OpenBLAS's plain product of the precision.
template <class T, class F>
[[gnu::always_inline]] inline void gemm_compute(const char* name, F gemm, const char* transa, const char* transb,
                                                const rvn_int* m, const rvn_int* n, const rvn_int* k, const T* a,
                                                const rvn_int* lda, const T* b, const rvn_int* ldb, const T* beta,
                                                T* c, const rvn_int* ldc) {
  compute<T>(name, gemm, transa, transb, m, n, k, a, lda, b, ldb, beta, c, ldc);
}

template <class T>
[[gnu::always_inline]] inline void gemm_free(const char*, T* buffer) {
  release(buffer);
}

}  // namespace rvn_own
