// CBLAS batched products and triangular solves. Every group is checked
// before anything is computed (the check: list of the record, handed to
// the shape as pre() and post(row)); the groups then go to the Fortran-convention
// batch routine in chunks of at most 1024, whose option letters the routine
// writes into letter arrays on its stack. The per-problem address arrays
// are advanced by the sizes of the groups already handed on, so a negative
// group size is refused with the other group arguments: it would make
// every later chunk read the wrong matrices, and so is a size that makes
// the total number of problems overflow.
#pragma once

#include "cblas_frame.hpp"

namespace rvn::cblas {

namespace {

constexpr rvn_int kChunk = 1024;

// The tests of a batch: First's scalar tests, and tests of per-group
// arrays, each over every group before the next test; the first failing
// test decides.
struct Groups {
  rvn_int groups;
  int32_t pos = 0;

  Groups& operator()(bool bad, int32_t p) {
    if (pos == 0 && bad) pos = p;
    return *this;
  }

  // A null array fails; so does any group for which bad(g) holds.
  template <class Bad>
  Groups& operator()(const void* array, int32_t p, Bad bad) {
    if (pos != 0) return *this;
    if (!array) {
      pos = p;
      return *this;
    }
    for (rvn_int g = 0; g < groups; ++g) {
      if (bad(g)) {
        pos = p;
        break;
      }
    }
    return *this;
  }

  // Group sizes, when there are groups: a size is bad when it is negative
  // or when the problems counted so far no longer fit an API integer (the
  // address arrays are indexed by that running total).
  Groups& sizes(const rvn_int* size, int32_t p) {
    if (groups <= 0) return *this;
    rvn_int total = 0;
    return (*this)(size, p,
                   [&](rvn_int g) { return size[g] < 0 || __builtin_add_overflow(total, size[g], &total); });
  }
};

rvn_int chunk_sum(const rvn_int* sizes, rvn_int count) {
  rvn_int sum = 0;
  for (rvn_int i = 0; i < count; ++i) sum += sizes[i];
  return sum;
}

}  // namespace

// The batch shapes are inlined into their routine: an out-of-line shape
// would receive the test chains as closures built on the stack.
template <auto F, class Pre, class Post, class T, class A, class C>
[[gnu::always_inline]] inline void gemm_batch(const char* name, Pre pre, Post post, int32_t layout,
                                              const int32_t* transa, const int32_t* transb, const rvn_int* m,
                                              const rvn_int* n, const rvn_int* k, const T* alpha, A** a,
                                              const rvn_int* lda, A** b, const rvn_int* ldb, const T* beta, C** c,
                                              const rvn_int* ldc, rvn_int group_count, const rvn_int* group_size) {
  if (const int32_t pos = first_failure(pre, post, layout)) return report(name, pos);
  const bool row = layout == kRowMajor;
  char la[kChunk], lb[kChunk];
  rvn_int offset = 0;
  for (rvn_int f = 0; f < group_count; f += kChunk) {
    rvn_int chunk = group_count - f < kChunk ? group_count - f : kChunk;
    const rvn_int next = offset + chunk_sum(group_size + f, chunk);
    for (rvn_int i = 0; i < chunk; ++i) {
      la[i] = kTrans[transa[f + i] - 111][0];
      lb[i] = kTrans[transb[f + i] - 111][0];
    }
    if (row)
      F(lb, la, n + f, m + f, k + f, alpha + f, b + offset, ldb + f, a + offset, lda + f, beta + f, c + offset,
        ldc + f, &chunk, group_size + f);
    else
      F(la, lb, m + f, n + f, k + f, alpha + f, a + offset, lda + f, b + offset, ldb + f, beta + f, c + offset,
        ldc + f, &chunk, group_size + f);
    offset = next;
  }
}

template <auto F, class Pre, class Post, class T, class A, class B>
[[gnu::always_inline]] inline void trsm_batch(const char* name, Pre pre, Post post, int32_t layout,
                                              const int32_t* side, const int32_t* uplo, const int32_t* transa,
                                              const int32_t* diag, const rvn_int* m, const rvn_int* n, const T* alpha,
                                              A** a, const rvn_int* lda, B** b, const rvn_int* ldb,
                                              rvn_int group_count, const rvn_int* group_size) {
  if (const int32_t pos = first_failure(pre, post, layout)) return report(name, pos);
  const bool row = layout == kRowMajor;
  char ls[kChunk], lu[kChunk], lt[kChunk], ld[kChunk];
  rvn_int offset = 0;
  for (rvn_int f = 0; f < group_count; f += kChunk) {
    rvn_int chunk = group_count - f < kChunk ? group_count - f : kChunk;
    const rvn_int next = offset + chunk_sum(group_size + f, chunk);
    for (rvn_int i = 0; i < chunk; ++i) {
      const int s = side[f + i] - 141, u = uplo[f + i] - 121;
      ls[i] = kSide[row ? 1 - s : s][0];
      lu[i] = kUplo[row ? 1 - u : u][0];
      lt[i] = kTrans[transa[f + i] - 111][0];
      ld[i] = kDiag[diag[f + i] - 131][0];
    }
    F(ls, lu, lt, ld, row ? n + f : m + f, row ? m + f : n + f, alpha + f, a + offset, lda + f, b + offset, ldb + f,
      &chunk, group_size + f);
    offset = next;
  }
}

}  // namespace rvn::cblas
