// Random sparse handles on the real core: CSR, CSC, COO and BSR arrays of
// small random shapes, each array in a cell that ends where an
// inaccessible page begins, now and then spoiled (a null array, row
// pointers going down or below the base, an index outside the matrix, a
// huge count). Creation must accept exactly the arrays that describe a
// matrix and refuse the others with INVALID_VALUE (ALLOC_FAILED for a
// count no machine holds); a handle made must then multiply, solve, add,
// convert and export as the dense matrix its arrays add up to, and any
// operation with a bad operation code or descriptor must answer a status,
// never crash or throw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "guarded.hpp"
#include "rvn_spblas.h"

namespace {

using Dense = std::vector<double>;  // row-major rows x cols

struct Case {
  int kind = 0;  // 0 CSR, 1 CSC, 2 COO, 3 BSR
  int32_t base = 0;
  rvn_int rows = 0, cols = 0, block = 1, nnz = 0;
  std::vector<rvn_int> start, end, idx, other;  // other: COO column indices
  std::vector<double> val;
  bool valid = true, huge = false;
  bool null_start = false, null_end = false, null_idx = false, null_val = false;
  Dense want;  // the matrix, when valid (rows * block by cols * block)
};

rvn_int draw(std::mt19937_64& g, rvn_int lo, rvn_int hi) { return lo + static_cast<rvn_int>(g() % (hi - lo + 1)); }

// A random matrix in the case's format, then at most one spoiling.
Case make_case(std::mt19937_64& g) {
  Case c;
  c.kind = static_cast<int>(g() % 4);
  c.base = static_cast<int32_t>(g() % 2);
  c.rows = draw(g, 0, 5);
  c.cols = draw(g, 0, 5);
  if (g() % 3 == 0) c.cols = c.rows;
  c.block = c.kind == 3 ? draw(g, 1, 2) : 1;
  const rvn_int outer = c.kind == 1 ? c.cols : c.rows, inner = c.kind == 1 ? c.rows : c.cols;
  const rvn_int bs = c.block * c.block;
  const rvn_int R = c.rows * c.block, C = c.cols * c.block;
  c.want.assign(static_cast<size_t>(R * C), 0.0);
  rvn_int stored = 0;  // entries (blocks) the arrays hold
  auto add = [&](rvn_int i, rvn_int j, double v) { c.want[static_cast<size_t>(i * C + j)] += v; };
  if (c.kind == 2) {
    c.nnz = inner > 0 && outer > 0 ? draw(g, 0, 8) : 0;
    stored = c.nnz;
    for (rvn_int q = 0; q < c.nnz; ++q) {
      const rvn_int i = draw(g, 0, c.rows - 1), j = draw(g, 0, c.cols - 1);
      const double v = static_cast<double>(draw(g, -4, 4));
      c.start.push_back(i + c.base);
      c.other.push_back(j + c.base);
      c.val.push_back(v);
      add(i, j, v);
    }
  } else {
    // 3- or 4-array form: rows in order, sometimes with gaps between them
    const bool four = g() % 2 == 0;
    rvn_int at = c.base;
    for (rvn_int o = 0; o < outer; ++o) {
      if (four) at += draw(g, 0, 1);
      c.start.push_back(at);
      while (static_cast<rvn_int>(c.idx.size()) < at - c.base) {  // a gap: never read
        c.idx.push_back(-77);
        for (rvn_int k = 0; k < bs; ++k) c.val.push_back(99);
      }
      const rvn_int len = inner > 0 ? draw(g, 0, 4) : 0;
      for (rvn_int k = 0; k < len; ++k) {
        const rvn_int in = draw(g, 0, inner - 1);  // unsorted, duplicates allowed
        c.idx.push_back(in + c.base);
        for (rvn_int e = 0; e < bs; ++e) {
          const double v = static_cast<double>(draw(g, -4, 4));
          c.val.push_back(v);
          // BSR blocks row-major (the layout the fuzz passes)
          const rvn_int r = e / c.block, s = e % c.block;
          if (c.kind == 0) add(o, in, v);
          if (c.kind == 1) add(in, o, v);
          if (c.kind == 3) add(o * c.block + r, in * c.block + s, v);
        }
      }
      at += len;
      stored += len;
      c.end.push_back(at);
    }
    if (!four) c.start.push_back(at);  // end = start + 1
  }
  // spoil it now and then
  switch (g() % 10) {
    case 0:
      if (c.kind == 2 ? c.nnz > 0 : outer > 0) {
        c.null_start = true;
        c.valid = false;
      }
      break;
    case 1:
      if (stored > 0) {
        c.null_val = true;
        c.valid = false;
      }
      break;
    case 2:  // an index outside the matrix
      if (c.kind == 2 && c.nnz > 0) {
        c.other[0] = c.cols + c.base;
        c.valid = false;
      } else if (c.kind != 2) {
        for (rvn_int o = 0; o < outer && c.valid; ++o) {
          const rvn_int e = c.end.empty() ? c.start[o + 1] : c.end[o];
          if (e > c.start[o]) {
            c.idx[static_cast<size_t>(c.start[o] - c.base)] = (g() % 2 ? inner : -1) + c.base;
            c.valid = false;
          }
        }
      }
      break;
    case 3:  // a row ending before it starts, or starting below the base
      if (c.kind != 2 && outer > 0) {
        if (g() % 2 && c.end.empty() && outer > 1 && c.start[1] > c.start[0]) {
          std::swap(c.start[0], c.start[1]);
          c.valid = false;
        } else if (g() % 2 || c.base == 1) {
          c.start[0] = c.base - 1;
          c.valid = false;
        }
      }
      break;
    case 4:  // a count no machine holds
      if (c.kind == 2) {
        c.nnz = rvn_int{1} << 40;
        c.valid = false;
        c.huge = true;
      } else if (outer > 0) {
        (c.end.empty() ? c.start.back() : c.end.back()) = c.base + (rvn_int{1} << 40);
        c.valid = false;
        c.huge = true;
      }
      break;
    default:
      break;
  }
  return c;
}

// An array copied to the end of a guarded cell, or null.
template <class T>
const T* place(fuzz::Guarded& cells, int pos, const std::vector<T>& v, bool null) {
  if (null) return nullptr;
  T* p = reinterpret_cast<T*>(cells.cell(pos, v.size() * sizeof(T)));
  if (!v.empty()) std::memcpy(p, v.data(), v.size() * sizeof(T));
  return p;
}

rvn_sparse_status_t create(const Case& c, fuzz::Guarded& cells, rvn_sparse_matrix_t* h) {
  const rvn_int* s = place(cells, 1, c.start, c.null_start);
  const rvn_int* e = c.end.empty() ? (s ? s + 1 : nullptr) : place(cells, 2, c.end, c.null_end);
  const rvn_int* i = place(cells, 3, c.kind == 2 ? c.other : c.idx, c.null_idx);
  const double* v = place(cells, 4, c.val, c.null_val);
  switch (c.kind) {
    case 0:
      return rvn_sparse_d_create_csr(h, c.base, c.rows, c.cols, s, e, i, v);
    case 1:
      return rvn_sparse_d_create_csc(h, c.base, c.rows, c.cols, s, e, i, v);
    case 2:
      return rvn_sparse_d_create_coo(h, c.base, c.rows, c.cols, c.nnz, s, i, v);
    default:
      return rvn_sparse_d_create_bsr(h, c.base, RVN_SPARSE_LAYOUT_ROW_MAJOR, c.rows, c.cols, c.block, s, e, i, v);
  }
}

// y = alpha op(A) x + beta y on the dense matrix (real: C is T).
Dense dense_mv(const Dense& a, rvn_int R, rvn_int C, bool t, const Dense& x, double alpha, double beta, Dense y) {
  const rvn_int m = t ? C : R, k = t ? R : C;
  for (rvn_int i = 0; i < m; ++i) {
    double s = 0;
    for (rvn_int j = 0; j < k; ++j)
      s += (t ? a[static_cast<size_t>(j * C + i)] : a[static_cast<size_t>(i * C + j)]) * x[j];
    y[i] = alpha * s + beta * y[i];
  }
  return y;
}

void expect_close(const Dense& got, const Dense& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_NEAR(got[i], want[i], 1e-9 * (1 + std::fabs(want[i]))) << what << " " << i;
}

// The operations of a made handle against the dense matrix.
void exercise(rvn_sparse_matrix_t h, const Dense& a, rvn_int R, rvn_int C, std::mt19937_64& g) {
  const rvn_matrix_descr gen = {RVN_SPARSE_MATRIX_TYPE_GENERAL, RVN_SPARSE_FILL_MODE_FULL, RVN_SPARSE_DIAG_NON_UNIT};
  Dense x(static_cast<size_t>(std::max(R, C)) + 1), y0(x.size());
  for (auto& v : x) v = static_cast<double>(draw(g, -3, 3));
  for (auto& v : y0) v = static_cast<double>(draw(g, -3, 3));
  for (int op = 0; op < 3; ++op) {
    const bool t = op != 0;
    Dense y = y0;
    ASSERT_EQ(rvn_sparse_d_mv(op, 2.0, h, gen, x.data(), -1.0, y.data()), 0);
    y.resize(static_cast<size_t>(t ? C : R));
    Dense want = y0;
    want.resize(y.size());
    expect_close(y, dense_mv(a, R, C, t, x, 2.0, -1.0, want), "mv");
  }
  // repeated transposed products prepared by optimize give the same
  ASSERT_EQ(rvn_sparse_set_mv_hint(h, RVN_SPARSE_OP_TRANSPOSE, gen, 100), 0);
  ASSERT_EQ(rvn_sparse_optimize(h), 0);
  {
    Dense y(static_cast<size_t>(C) + 1, 5.0);
    ASSERT_EQ(rvn_sparse_d_mv(RVN_SPARSE_OP_TRANSPOSE, 1.0, h, gen, x.data(), 0.0, y.data()), 0);
    y.resize(static_cast<size_t>(C));
    expect_close(y, dense_mv(a, R, C, true, x, 1.0, 0.0, Dense(static_cast<size_t>(C))), "optimized mv");
  }
  // a unit lower-triangular solve of a square matrix
  if (R == C) {
    const rvn_matrix_descr low = {RVN_SPARSE_MATRIX_TYPE_TRIANGULAR, RVN_SPARSE_FILL_MODE_LOWER, RVN_SPARSE_DIAG_UNIT};
    Dense y(static_cast<size_t>(R));
    ASSERT_EQ(rvn_sparse_d_trsv(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, h, low, x.data(), y.data()), 0);
    Dense l = a;
    for (rvn_int i = 0; i < R; ++i)
      for (rvn_int j = i; j < C; ++j) l[static_cast<size_t>(i * C + j)] = i == j ? 1.0 : 0.0;
    Dense xr(x.begin(), x.begin() + R);
    expect_close(dense_mv(l, R, C, false, y, 1.0, 0.0, Dense(static_cast<size_t>(R))), xr, "trsv");
    // the same after optimize() has prepared announced solves
    ASSERT_EQ(rvn_sparse_set_sv_hint(h, RVN_SPARSE_OP_NON_TRANSPOSE, low, 10), 0);
    ASSERT_EQ(rvn_sparse_optimize(h), 0);
    Dense y2(static_cast<size_t>(R));
    ASSERT_EQ(rvn_sparse_d_trsv(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, h, low, x.data(), y2.data()), 0);
    EXPECT_EQ(y2, y);
  }
  // A + A, exported as CSC
  rvn_sparse_matrix_t s = nullptr;
  ASSERT_EQ(rvn_sparse_d_add(RVN_SPARSE_OP_NON_TRANSPOSE, h, 1.0, h, &s), 0);
  int32_t base = -1;
  rvn_int rr = -1, cc = -1, *st = nullptr, *en = nullptr, *ix = nullptr;
  double* vv = nullptr;
  ASSERT_EQ(rvn_sparse_d_export_csc(s, &base, &rr, &cc, &st, &en, &ix, &vv), 0);
  ASSERT_EQ(rr, R);
  ASSERT_EQ(cc, C);
  Dense got(a.size(), 0.0);
  for (rvn_int j = 0; j < C; ++j)
    for (rvn_int q = st[j] - base; q < en[j] - base; ++q) got[static_cast<size_t>((ix[q] - base) * C + j)] += vv[q];
  Dense twice = a;
  for (auto& v : twice) v *= 2;
  expect_close(got, twice, "add/export csc");
  rvn_sparse_destroy(s);
  // A A^T through a transposed copy
  rvn_sparse_matrix_t at = nullptr, p = nullptr;
  ASSERT_EQ(rvn_sparse_convert_csr(h, RVN_SPARSE_OP_TRANSPOSE, &at), 0);
  ASSERT_EQ(rvn_sparse_spmm(RVN_SPARSE_OP_NON_TRANSPOSE, h, at, &p), 0);
  Dense pd(static_cast<size_t>(R * R), -1.0);
  if (R > 0)
    ASSERT_EQ(rvn_sparse_d_spmmd(RVN_SPARSE_OP_NON_TRANSPOSE, h, at, RVN_SPARSE_LAYOUT_ROW_MAJOR, pd.data(), R), 0);
  for (rvn_int i = 0; i < R; ++i)
    for (rvn_int j = 0; j < R; ++j) {
      double w = 0;
      for (rvn_int k = 0; k < C; ++k) w += a[static_cast<size_t>(i * C + k)] * a[static_cast<size_t>(j * C + k)];
      ASSERT_NEAR(pd[static_cast<size_t>(i * R + j)], w, 1e-9) << "spmmd";
    }
  rvn_sparse_destroy(p);
  rvn_sparse_destroy(at);
  // bad operation codes and descriptors: a status, nothing written
  const int32_t bad_ops[] = {-1, 3, 1 << 30};
  for (int32_t op : bad_ops) {
    Dense y = y0;
    EXPECT_EQ(rvn_sparse_d_mv(op, 1.0, h, gen, x.data(), 0.0, y.data()), RVN_SPARSE_STATUS_INVALID_VALUE);
    EXPECT_EQ(y, y0);
  }
  const rvn_matrix_descr odd = {static_cast<int32_t>(draw(g, 5, 40)), 0, 0};
  Dense y = y0;
  EXPECT_EQ(rvn_sparse_d_mv(0, 1.0, h, odd, x.data(), 0.0, y.data()), RVN_SPARSE_STATUS_INVALID_VALUE);
  EXPECT_EQ(rvn_sparse_d_trsv(0, 1.0, h, gen, x.data(), y.data()), RVN_SPARSE_STATUS_INVALID_VALUE);
}

TEST(SparseFuzz, HandlesFromRandomAndSpoiledArrays) {
  const int calls = fuzz::calls_per_row(20000);
  std::mt19937_64 g(20261227);
  fuzz::Guarded cells(5);
  int made = 0, refused = 0;
  for (int n = 0; n < calls; ++n) {
    const Case c = make_case(g);
    SCOPED_TRACE("case " + std::to_string(n) + " kind " + std::to_string(c.kind));
    rvn_sparse_matrix_t h = nullptr;
    const rvn_sparse_status_t st = create(c, cells, &h);
    if (!c.valid) {
      EXPECT_EQ(st, c.huge ? RVN_SPARSE_STATUS_ALLOC_FAILED : RVN_SPARSE_STATUS_INVALID_VALUE);
      EXPECT_EQ(h, nullptr);
      ++refused;
      continue;
    }
    ASSERT_EQ(st, 0);
    ASSERT_NE(h, nullptr);
    ++made;
    exercise(h, c.want, c.rows * c.block, c.cols * c.block, g);
    if (HasFatalFailure()) return;
    EXPECT_EQ(rvn_sparse_destroy(h), 0);
  }
  std::printf("made %d refused %d\n", made, refused);
  EXPECT_GT(made, calls / 4);
  EXPECT_GT(refused, calls / 20);
}

}  // namespace
