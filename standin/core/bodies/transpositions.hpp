// The matrix transpositions of the core stand-in. ?omatcopy computes
// through OpenBLAS's routine of the same name (plain transpositions in
// tiles of its own, a large matrix's shared among threads) and ?imatcopy
// through it and
// a scratch copy (OpenBLAS's own in-place routine writes past its scratch
// block for a non-square matrix that is not transposed), but for the plain
// transposition of a square matrix that keeps its leading dimension,
// which changes its elements' places in tiles without a copy; the two-distance
// copy ?omatcopy2 and the sum ?omatadd are computed here.
//
// ordering 'C' or 'R' (column- or row-major), op letters 'N' (X), 'T'
// (transpose), 'C' (conjugate transpose), 'R' (conjugate), upper or lower
// case. rows and cols are the sizes of A for the copies and of C for the
// sum. An argument error goes, like OpenBLAS's own, to the xerbla adapter
// the layer installed (or the default handler) with the 1-based position
// of the argument, and nothing is computed. Empty matrices are no work.
// The caller's hidden lengths, when a Fortran-convention variant passes
// them, are not read.
#pragma once

#include <omp.h>
#include <sched.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <type_traits>
#include <vector>

#include "elem.hpp"
#include "kernels/transpose_tiles.hpp"
#include "rvn_types.h"

extern "C" {
// The stand-in's error path (services.cpp).
__attribute__((visibility("hidden"))) void xerbla_(const char* name, const rvn_int* info, int64_t len);
// The thread count the library's settings give a call and whether it is
// adjusted dynamically (services.cpp).
int32_t rvn_serv_get_max_threads(void);
int32_t rvn_serv_get_dynamic(void);
}

// The computations; internal to the one file that includes this.
namespace {

using namespace rvn_standin;

enum class Op { N, T, C, R };

bool parse_ordering(char c, bool* row) {
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  *row = c == 'R';
  return c == 'R' || c == 'C';
}

bool parse_op(char c, Op* op) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'N': *op = Op::N; return true;
    case 'T': *op = Op::T; return true;
    case 'C': *op = Op::C; return true;
    case 'R': *op = Op::R; return true;
    default: return false;
  }
}

bool transposes(Op op) { return op == Op::T || op == Op::C; }
bool conjugates(Op op) { return op == Op::C || op == Op::R; }

void report(const char* name, rvn_int pos) {
  xerbla_(name, &pos, static_cast<int64_t>(__builtin_strlen(name)));
}

// Element (i, j) of a matrix with leading dimension ld and element
// distance stride.
template <class E>
struct View {
  E* base;
  bool row;
  rvn_int ld, stride;
  E& operator()(rvn_int i, rvn_int j) const { return row ? base[i * ld + j * stride] : base[i * stride + j * ld]; }
};

// op(X)(i, j) for op(X) with element (i, j) at position (i, j) of C.
template <class E>
E op_at(const View<const E>& x, Op op, rvn_int i, rvn_int j) {
  const E v = transposes(op) ? x(j, i) : x(i, j);
  return conj_if(v, conjugates(op));
}

// The leading dimension a stored r by c matrix needs.
rvn_int need_ld(bool row, rvn_int r, rvn_int c) {
  const rvn_int n = row ? c : r;
  return n > 1 ? n : 1;
}

// The threads the library's settings give a call: the count, and with
// dynamic adjustment on no more than the processors the caller may run
// on, and none besides the caller's inside an OpenMP parallel region.
rvn_int settings_threads() {
  rvn_int threads = rvn_serv_get_max_threads();
  if (rvn_serv_get_dynamic() != 0) {
    if (omp_in_parallel()) return 1;
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) threads = std::min<rvn_int>(threads, CPU_COUNT(&allowed));
  }
  return threads;
}

// The plain transposition (alpha 1, conjugating for 'C') of a valid
// request, done here by the core's tile kernels (kernels/transpose_tiles.hpp)
// on the processor's widest tier; OpenBLAS's kernel walks whole columns of
// the destination and runs far from memory speed on large matrices.
// Anything else (another alpha, a copy without transposition, an argument
// OpenBLAS would refuse) returns false and is left to OpenBLAS.
template <class T>
bool tiled_transpose(char ordering, char trans, rvn_int rows, rvn_int cols, const T& alpha, const T* a, rvn_int lda,
                     T* b, rvn_int ldb) {
  using E = typename Elem<T>::type;
  bool row;
  Op op;
  if (!parse_ordering(ordering, &row) || !parse_op(trans, &op) || !transposes(op)) return false;
  if (rows <= 0 || cols <= 0 || lda < need_ld(row, rows, cols) || ldb < need_ld(row, cols, rows)) return false;
  if (!(reinterpret_cast<const E&>(alpha) == E(1))) return false;
  // Row-major storage of an r x c matrix is column-major storage of its
  // c x r transpose.
  const rvn_int m = row ? cols : rows, n = row ? rows : cols;
  constexpr int kBytes = sizeof(E);
  const bool flip = conjugates(op) && !std::is_floating_point_v<E>;
  const rvn_int tile = rvn_core_kernels::tile_rows(kBytes);
  // Past 8 MiB the destination would only push the source out of the
  // caches: it is streamed to memory.
  const double bytes = static_cast<double>(m) * static_cast<double>(n) * kBytes;
  const bool stream = bytes > 8.0 * (1 << 20) && reinterpret_cast<uintptr_t>(b) % 16 == 0 && ldb * kBytes % 16 == 0;
  const rvn_core_kernels::TransposePanel panel = rvn_core_kernels::transpose_panel();
  // Rows from_i .. to_i - 1 of A, whole tiles, into the same columns of B.
  const auto rows_of_a = [&](rvn_int from_i, rvn_int to_i) {
    panel(kBytes, flip, stream, a, lda, b, ldb, from_i, to_i, 0, n);
  };
  // A large matrix is shared among as many threads as the library's
  // settings give the call (settings_threads), each a run of whole tiles'
  // rows of A (a run of columns of B) and at least 4 MiB of the matrix:
  // one thread alone does not draw the memory's bandwidth. Each element
  // is moved once, by one thread, as the single thread moves it.
  const rvn_int by_size = static_cast<rvn_int>(bytes / (4.0 * (1 << 20)));
  const rvn_int tiles = (m + tile - 1) / tile;
  const rvn_int threads = std::min(settings_threads(), std::min(by_size, tiles));
  if (threads <= 1) {
    rows_of_a(0, m);
    return true;
  }
  std::vector<std::thread> helpers;
  const auto part = [&](rvn_int t) { return std::min(tiles * t / threads * tile, m); };
  for (rvn_int t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(rows_of_a, part(t), part(t + 1));
    } catch (...) {
      rows_of_a(part(t), part(t + 1));  // no thread to be had: this one does its part
    }
  }
  rows_of_a(0, part(1));
  for (auto& h : helpers) h.join();
  return true;
}

// Rows i0 .. i1 - 1, columns j0 .. j1 - 1 of a column-major square
// matrix against rows j0 .. j1 - 1, columns i0 .. i1 - 1 (the two blocks
// do not meet), exchanged transposed, for 8-byte elements moved as bits:
// 2 x 2 blocks of each held in two registers and written to the other's
// place; the odd row and column one element at a time.
inline void swap8(uint64_t* a, rvn_int ld, rvn_int i0, rvn_int i1, rvn_int j0, rvn_int j1) {
  typedef uint64_t pair __attribute__((vector_size(16)));
  const rvn_int ie = i0 + (i1 - i0) / 2 * 2, je = j0 + (j1 - j0) / 2 * 2;
  const auto get = [](const uint64_t* from) {
    pair v;
    __builtin_memcpy(&v, from, sizeof v);
    return v;
  };
  const auto put = [](uint64_t* to, pair v) { __builtin_memcpy(to, &v, sizeof v); };
  for (rvn_int j = j0; j < je; j += 2)
    for (rvn_int i = i0; i < ie; i += 2) {
      uint64_t* x = a + i + j * ld;  // (i, j) and below, (i, j + 1) and below
      uint64_t* y = a + j + i * ld;  // (j, i) and below, (j, i + 1) and below
      const pair x0 = get(x), x1 = get(x + ld), y0 = get(y), y1 = get(y + ld);
      put(y, __builtin_shuffle(x0, x1, pair{0, 2}));
      put(y + ld, __builtin_shuffle(x0, x1, pair{1, 3}));
      put(x, __builtin_shuffle(y0, y1, pair{0, 2}));
      put(x + ld, __builtin_shuffle(y0, y1, pair{1, 3}));
    }
  for (rvn_int j = j0; j < j1; ++j)
    for (rvn_int i = j < je ? ie : i0; i < i1; ++i) {
      const uint64_t t = a[i + j * ld];
      a[i + j * ld] = a[j + i * ld];
      a[j + i * ld] = t;
    }
}

// AB := op(AB) for a square AB whose leading dimension stays (lda ==
// ldb), alpha 1 and op 'T' or 'C': the elements change places in the
// array itself, in pairs of square tiles (i0, j0) and (j0, i0) that stay
// in the first-level cache while both are read and written, each tile on
// the diagonal within itself; nothing is allocated. Row-major and
// column-major storage of a square matrix transpose alike. Anything else
// returns false.
template <class T>
bool square_transpose(Op op, rvn_int rows, rvn_int cols, const T& alpha, T* ab, rvn_int lda, rvn_int ldb) {
  using E = typename Elem<T>::type;
  if (!transposes(op) || rows != cols || lda != ldb || !(reinterpret_cast<const E&>(alpha) == E(1))) return false;
  const rvn_int n = rows, ld = lda;
  E* a = reinterpret_cast<E*>(ab);
  const bool conj = conjugates(op);
  constexpr rvn_int kTile = 32;
  for (rvn_int j0 = 0; j0 < n; j0 += kTile) {
    const rvn_int j1 = j0 + kTile < n ? j0 + kTile : n;
    // the tile on the diagonal: (i, j) with i < j against (j, i), and
    // the diagonal itself conjugated where op asks
    for (rvn_int j = j0; j < j1; ++j) {
      for (rvn_int i = j0; i < j; ++i) {
        const E t = a[i + j * ld];
        a[i + j * ld] = conj_if(a[j + i * ld], conj);
        a[j + i * ld] = conj_if(t, conj);
      }
      if (conj) a[j + j * ld] = conj_if(a[j + j * ld], true);
    }
    // the tiles below it against those to its right
    for (rvn_int i0 = j1; i0 < n; i0 += kTile) {
      const rvn_int i1 = i0 + kTile < n ? i0 + kTile : n;
      if constexpr (sizeof(E) == sizeof(uint64_t)) {
        if (!conj) {
          swap8(reinterpret_cast<uint64_t*>(a), ld, i0, i1, j0, j1);
          continue;
        }
      }
      for (rvn_int j = j0; j < j1; ++j)
        for (rvn_int i = i0; i < i1; ++i) {
          const E t = a[i + j * ld];
          a[i + j * ld] = conj_if(a[j + i * ld], conj);
          a[j + i * ld] = conj_if(t, conj);
        }
    }
  }
  return true;
}

}  // namespace

namespace rvn_own {

// The bodies, over the element type of the entry's arguments; internal
// to the one file that includes this, as the computations are.

template <class T>
static void omatcopy2(const char* name, char ordering, char trans, rvn_int rows, rvn_int cols, T alpha, const T* a,
                      rvn_int lda, rvn_int stridea, T* b, rvn_int ldb, rvn_int strideb) {
  bool row = false;
  Op op = Op::N;
  rvn_int pos = 0;
  if (!parse_ordering(ordering, &row)) pos = 1;
  else if (!parse_op(trans, &op)) pos = 2;
  else if (rows < 0) pos = 3;
  else if (cols < 0) pos = 4;
  else if (lda < 1) pos = 7;
  else if (stridea < 1) pos = 8;
  else if (ldb < 1) pos = 10;
  else if (strideb < 1) pos = 11;
  if (pos) return report(name, pos);
  using E = elem_t<T>;
  const View<const E> va{el(a), row, lda, stridea};
  const View<E> vb{el(b), row, ldb, strideb};
  const E s = *el(&alpha);
  // B is rows by cols, or cols by rows when op transposes.
  const rvn_int br = transposes(op) ? cols : rows, bc = transposes(op) ? rows : cols;
  for (rvn_int i = 0; i < br; ++i)
    for (rvn_int j = 0; j < bc; ++j) vb(i, j) = s * op_at(va, op, i, j);
}

// AB := alpha op(AB): a square transposition in place (above), or op(AB)
// into a scratch copy through omatcopy, OpenBLAS's out-of-place copy, then
// into AB with ldb.
template <class T, class F>
static void imatcopy(const char* name, F omatcopy, char ordering, char trans, rvn_int rows, rvn_int cols, T alpha,
                     T* ab, rvn_int lda, rvn_int ldb) {
  bool row = false;
  Op op = Op::N;
  rvn_int pos = 0;
  if (!parse_ordering(ordering, &row)) pos = 1;
  else if (!parse_op(trans, &op)) pos = 2;
  else if (rows < 0) pos = 3;
  else if (cols < 0) pos = 4;
  else if (lda < need_ld(row, rows, cols)) pos = 7;
  else if (ldb < (transposes(op) ? need_ld(row, cols, rows) : need_ld(row, rows, cols))) pos = 8;
  if (pos) return report(name, pos);
  if (rows == 0 || cols == 0) return;
  if (square_transpose(op, rows, cols, alpha, ab, lda, ldb)) return;
  const rvn_int br = transposes(op) ? cols : rows, bc = transposes(op) ? rows : cols;
  const rvn_int ldt = row ? bc : br;
  if (static_cast<uint64_t>(rows) > SIZE_MAX / sizeof(T) / static_cast<uint64_t>(cols)) return report(name, 1000);
  T* t = static_cast<T*>(std::malloc(static_cast<size_t>(rows * cols) * sizeof(T)));
  if (!t) return report(name, 1000);  // no scratch copy: nothing computed
  omatcopy(&ordering, &trans, &rows, &cols, &alpha, ab, &lda, t, &ldt);
  for (rvn_int i = 0; i < br; ++i)
    for (rvn_int j = 0; j < bc; ++j) ab[row ? i * ldb + j : i + j * ldb] = t[row ? i * ldt + j : i + j * ldt];
  std::free(t);
}

// B := alpha op(A): the plain transpositions in tiles of the stand-in's
// own, the rest through OpenBLAS's routine. It takes the entry's values by
// reference, so that the addresses it hands on are the entry's own
// parameters.
template <class T, class F>
[[gnu::always_inline]] inline void omatcopy(const char*, F omatcopy, const char& ordering, const char& trans,
                                            const rvn_int& rows, const rvn_int& cols, const T& alpha, const T* a,
                                            const rvn_int& lda, T* b, const rvn_int& ldb) {
  if (rows == 0 || cols == 0) return;
  if (tiled_transpose(ordering, trans, rows, cols, alpha, a, lda, b, ldb)) return;
  omatcopy(&ordering, &trans, &rows, &cols, &alpha, a, &lda, b, &ldb);
}

template <class T>
static void omatadd(const char* name, char ordering, char transa, char transb, rvn_int rows, rvn_int cols, T alpha,
                    const T* a, rvn_int lda, T beta, const T* b, rvn_int ldb, T* c, rvn_int ldc) {
  bool row = false;
  Op opa = Op::N, opb = Op::N;
  rvn_int pos = 0;
  if (!parse_ordering(ordering, &row)) pos = 1;
  else if (!parse_op(transa, &opa)) pos = 2;
  else if (!parse_op(transb, &opb)) pos = 3;
  else if (rows < 0) pos = 4;
  else if (cols < 0) pos = 5;
  else if (lda < (transposes(opa) ? need_ld(row, cols, rows) : need_ld(row, rows, cols))) pos = 8;
  else if (ldb < (transposes(opb) ? need_ld(row, cols, rows) : need_ld(row, rows, cols))) pos = 11;
  else if (ldc < need_ld(row, rows, cols)) pos = 13;
  if (pos) return report(name, pos);
  using E = elem_t<T>;
  const View<const E> va{el(a), row, lda, 1}, vb{el(b), row, ldb, 1};
  const View<E> vc{el(c), row, ldc, 1};
  const E sa = *el(&alpha), sb = *el(&beta);
  for (rvn_int i = 0; i < rows; ++i)
    for (rvn_int j = 0; j < cols; ++j) vc(i, j) = sa * op_at(va, opa, i, j) + sb * op_at(vb, opb, i, j);
}

}  // namespace rvn_own
