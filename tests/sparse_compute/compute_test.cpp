// Results of the classic sparse BLAS and the inspector-executor entries
// through the layer and the core stand-in, against dense products and
// solves computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "rvn_service.h"
#include "rvn_spblas.h"

namespace {

using cd = std::complex<double>;
constexpr rvn_int n = 5;

// A 5 x 5 matrix with zeros, a full diagonal, and entries on both sides.
double a_at(rvn_int i, rvn_int j) {
  // The pattern is not symmetric: (0, 2) holds 1 and (2, 0) holds 0, so taking the wrong triangle
  // or forgetting to transpose changes results. Each diagonal entry outweighs the rest of its row
  // (row 2: 6 against 3 + 2), on which the Gauss-Seidel test relies to converge. The entries are
  // small integers, so sums of their products are exact in double and can be compared with
  // EXPECT_EQ.
  static const double a[n][n] = {{4, 0, 1, 0, 0},
                                 {-1, 5, 0, 2, 0},
                                 {0, 3, 6, 0, -2},
                                 {2, 0, 0, 7, 1},
                                 {0, 0, -3, 0, 8}};
  return a[i][j];
}

// The matrix a descriptor makes of the stored one.
double effective(char kind, char tri, char diag, rvn_int i, rvn_int j) {
  // The triangle named by tri includes the diagonal. For 'S' and 'A' a place outside it is read
  // from its mirror: under 'L', place (0, 2) takes a(2, 0) = 0, under 'U' it takes the stored 1. A
  // general matrix falls to the default and ignores tri and diag.
  const bool in = tri == 'L' ? i >= j : i <= j;
  switch (kind) {
    case 'S': return in ? a_at(i, j) : a_at(j, i);
    // The diagonal is zero whatever is stored, and the mirrored half changes sign: with 'L', place
    // (0, 1) becomes -a(1, 0) = 1.
    case 'A': return i == j ? 0.0 : in ? a_at(i, j) : -a_at(j, i);
    // With a unit diagonal the stored one is not read, so (0, 0) counts as 1 although the matrix
    // holds 4.
    case 'T': return i == j ? (diag == 'U' ? 1.0 : a_at(i, i)) : in ? a_at(i, j) : 0.0;
    case 'D': return i == j ? (diag == 'U' ? 1.0 : a_at(i, i)) : 0.0;
    default: return a_at(i, j);
  }
}

// The reference for products and, by multiplying a solution back, for solves. Three letters of d
// are read, so callers may pass "GLN" without the index base. An op other than 'N' swaps the
// indices handed to effective(), which transposes the matrix the descriptor makes. y comes by
// value, so the caller's vector is not changed.
std::vector<double> dense_mv(const std::string& d, char op, const std::vector<double>& x, double alpha, double beta,
                             std::vector<double> y) {
  for (rvn_int i = 0; i < n; ++i) {
    double s = 0;
    for (rvn_int j = 0; j < n; ++j)
      s += (op == 'N' ? effective(d[0], d[1], d[2], i, j) : effective(d[0], d[1], d[2], j, i)) * x[j];
    // The term beta * y[i] is formed even for beta 0, so y must be finite. For "GLN", 'N', kX,
    // alpha 1 and beta 0, row 0 gives 4 * 1 + 1 * 3 = 7.
    y[i] = alpha * s + beta * y[i];
  }
  return y;
}

// Formats built from the dense matrix.
struct Csr {
  std::vector<double> val;
  // ptr holds n + 1 entries, the start of each row and one past the last. Passing ptr.data() and
  // ptr.data() + 1 therefore serves the routines that want separate arrays of row begins and row
  // ends.
  std::vector<rvn_int> col, ptr;
};
// With by_columns the matrix is read transposed, so the same arrays are its CSC form: col then
// holds row numbers and ptr the column starts. One-based, the plain form begins with col {1, 3}
// and ptr {1, 3, 6}.
Csr csr(rvn_int base, bool by_columns = false) {
  Csr c;
  c.ptr.push_back(base);
  for (rvn_int i = 0; i < n; ++i) {
    for (rvn_int j = 0; j < n; ++j) {
      const double v = by_columns ? a_at(j, i) : a_at(i, j);
      if (v != 0) {
        c.val.push_back(v);
        c.col.push_back(j + base);
      }
    }
    c.ptr.push_back(static_cast<rvn_int>(c.val.size()) + base);
  }
  return c;
}

struct Coo {
  std::vector<double> val;
  std::vector<rvn_int> row, col;
  rvn_int nnz;
};
Coo coo(rvn_int base) {
  Coo c;
  // stored in reverse order: the core must not rely on sorted entries
  for (rvn_int i = n - 1; i >= 0; --i)
    for (rvn_int j = n - 1; j >= 0; --j)
      if (a_at(i, j) != 0) {
        c.val.push_back(a_at(i, j));
        c.row.push_back(i + base);
        c.col.push_back(j + base);
      }
  c.nnz = static_cast<rvn_int>(c.val.size());
  return c;
}

struct Dia {
  std::vector<double> val;
  std::vector<rvn_int> dist;
  rvn_int ndiag;
};
// Each kept diagonal takes n values indexed by row, with zeros where it leaves the matrix.
// Diagonal -3 holds {0, 0, 0, 2, 0}: row 3 is a(3, 0) and row 4 is a(4, 1). Offsets whose places
// are all zero are skipped, so dist is {-3, -2, -1, 0, 1, 2} and ndiag is 6.
Dia dia() {
  Dia d;
  for (rvn_int off = -(n - 1); off < n; ++off) {
    bool any = false;
    for (rvn_int i = 0; i < n; ++i)
      if (i + off >= 0 && i + off < n && a_at(i, i + off) != 0) any = true;
    if (!any) continue;
    d.dist.push_back(off);
    for (rvn_int i = 0; i < n; ++i) d.val.push_back(i + off >= 0 && i + off < n ? a_at(i, i + off) : 0.0);
  }
  d.ndiag = static_cast<rvn_int>(d.dist.size());
  return d;
}

// The lower (by rows) or upper (by columns) triangle in skyline storage.
struct Sky {
  std::vector<double> val;
  std::vector<rvn_int> ptr;
};
// Row i keeps what lies from its first nonzero to the diagonal, zeros between included; for 'U'
// the same is done down each column. For 'L', row 3 stores {2, 0, 0, 7} and ptr is {1, 2, 4, 6,
// 10, 13}. The pointers are one-based for either triangle.
Sky sky(char tri) {
  Sky s;
  s.ptr.push_back(1);
  for (rvn_int i = 0; i < n; ++i) {
    // Starting at the diagonal makes a row without entries before it store its diagonal alone, as
    // row 0 does with 4.
    rvn_int first = i;
    for (rvn_int j = 0; j < i; ++j)
      if ((tri == 'L' ? a_at(i, j) : a_at(j, i)) != 0) {
        first = j;
        break;
      }
    for (rvn_int j = first; j <= i; ++j) s.val.push_back(tri == 'L' ? a_at(i, j) : a_at(j, i));
    s.ptr.push_back(static_cast<rvn_int>(s.val.size()) + 1);
  }
  return s;
}

void expect_near(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
  // A failed ASSERT returns from this helper, not from the calling test, and keeps the loop from
  // reading past a shorter want.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << what << " at " << i;
}

// No two values of kX are alike, to make swapped columns show in the sums. kY has no zero, so a
// beta term left out shows in each row.
const std::vector<double> kX = {1, -2, 3, 0.5, -1};
const std::vector<double> kY = {0.5, 1, -1, 2, 3};

// mv of every format under every matrix kind, op N and T.
TEST(ClassicCompute, MultiplyEveryFormatAgainstDense) {
  // The letters are kind, triangle, diagonal and index base; the first three go to effective(),
  // and the final F pairs with the one-based arrays below. Symmetric and antisymmetric kinds
  // appear with both triangles, since on this matrix each choice makes a different one.
  const std::vector<std::string> descrs = {"GLNF", "SLNF", "SUNF", "TLNF", "TUUF", "DLNF", "DUUF", "ALNF", "AUNF"};
  const Csr r = csr(1), c = csr(1, true);
  const Coo o = coo(1);
  const Dia g = dia();
  const double alpha = 1.5, beta = -0.5;
  for (const std::string& d : descrs)
    for (const char* op : {"N", "T"}) {
      const auto want = dense_mv(d, *op, kX, alpha, beta, kY);
      const rvn_int nn = n, lval = n;
      // With beta -0.5 the old y enters the result, so y is set back to kY before each routine.
      std::vector<double> y = kY;
      rvn_dcsrmv(op, &nn, &nn, &alpha, d.c_str(), r.val.data(), r.col.data(), r.ptr.data(), r.ptr.data() + 1, kX.data(),
                 &beta, y.data());
      expect_near(y, want, "csr " + d + op);
      y = kY;
      rvn_dcscmv(op, &nn, &nn, &alpha, d.c_str(), c.val.data(), c.col.data(), c.ptr.data(), c.ptr.data() + 1, kX.data(),
                 &beta, y.data());
      expect_near(y, want, "csc " + d + op);
      y = kY;
      rvn_dcoomv(op, &nn, &nn, &alpha, d.c_str(), o.val.data(), o.row.data(), o.col.data(), &o.nnz, kX.data(), &beta,
                 y.data());
      expect_near(y, want, "coo " + d + op);
      y = kY;
      // lval is the leading dimension of the diagonal array, here the n rows that dia() stores per
      // diagonal.
      rvn_ddiamv(op, &nn, &nn, &alpha, d.c_str(), g.val.data(), &lval, g.dist.data(), &g.ndiag, kX.data(), &beta,
                 y.data());
      expect_near(y, want, "dia " + d + op);
      // BSR with 1 x 1 blocks is the CSR matrix
      const rvn_int one = 1;
      y = kY;
      rvn_dbsrmv(op, &nn, &nn, &one, &alpha, d.c_str(), r.val.data(), r.col.data(), r.ptr.data(), r.ptr.data() + 1,
                 kX.data(), &beta, y.data());
      expect_near(y, want, "bsr " + d + op);
      // Skyline storage holds one triangle, so the general matrix cannot be given in it. d[1]
      // picks the triangle the descriptor refers to.
      if (d[0] != 'G') {
        const Sky s = sky(d[1]);
        y = kY;
        rvn_dskymv(op, &nn, &nn, &alpha, d.c_str(), s.val.data(), s.ptr.data(), kX.data(), &beta, y.data());
        expect_near(y, want, "sky " + d + op);
      }
    }
}

// Triangular solves: op(T) y = alpha x, checked by multiplying back.
TEST(ClassicCompute, SolveEveryFormatAgainstDense) {
  // The full matrix is passed although the descriptor names a triangle or the diagonal, so each
  // solve on these arrays must skip the other entries by itself.
  const Csr r = csr(1), c = csr(1, true);
  const Coo o = coo(1);
  const Dia g = dia();
  const double alpha = 2.0;
  for (const std::string& d : {std::string("TLNF"), std::string("TUNF"), std::string("TLUF"), std::string("DUNF")})
    for (const char* op : {"N", "T"}) {
      const rvn_int nn = n, lval = n;
      // Forms op(T) y with dense_mv and compares it with alpha kX, so no reference solver is
      // needed. For alpha 2 the target is {2, -4, 6, 1, -2}.
      auto check = [&](const std::vector<double>& y, const std::string& what) {
        const auto back = dense_mv(d, *op, y, 1.0, 0.0, std::vector<double>(n));
        std::vector<double> want(n);
        for (rvn_int i = 0; i < n; ++i) want[i] = alpha * kX[i];
        expect_near(back, want, what + " " + d + op);
      };
      // Shared by the five solves without a reset: a solve has no beta and overwrites y.
      std::vector<double> y(n);
      rvn_dcsrsv(op, &nn, &alpha, d.c_str(), r.val.data(), r.col.data(), r.ptr.data(), r.ptr.data() + 1, kX.data(),
                 y.data());
      check(y, "csr");
      rvn_dcscsv(op, &nn, &alpha, d.c_str(), c.val.data(), c.col.data(), c.ptr.data(), c.ptr.data() + 1, kX.data(),
                 y.data());
      check(y, "csc");
      rvn_dcoosv(op, &nn, &alpha, d.c_str(), o.val.data(), o.row.data(), o.col.data(), &o.nnz, kX.data(), y.data());
      check(y, "coo");
      rvn_ddiasv(op, &nn, &alpha, d.c_str(), g.val.data(), &lval, g.dist.data(), &g.ndiag, kX.data(), y.data());
      check(y, "dia");
      const Sky s = sky(d[1]);
      rvn_dskysv(op, &nn, &alpha, d.c_str(), s.val.data(), s.ptr.data(), kX.data(), y.data());
      check(y, "sky");
    }
}

// mm and sm with two columns, column-major (one-based) and row-major
// (zero-based descriptor).
TEST(ClassicCompute, BlocksOfVectors) {
  const rvn_int nn = n, two = 2;
  const double alpha = 1.0, beta = 0.0;
  for (const char* d : {"GLNF", "GLNC"}) {
    // The fourth letter C selects both zero-based indices and row-major blocks of vectors, so the
    // arrays, the filling of b and the leading dimension below must follow it together.
    const bool rm = d[3] == 'C';
    const Csr r = csr(rm ? 0 : 1);
    // c starts at 9 to show that beta 0 replaces the old content.
    std::vector<double> b(2 * n), c(2 * n, 9.0);
    // Column j of b is kX times j + 1. By linearity the product's second column is twice the
    // first, so one dense product is the reference for both.
    for (rvn_int i = 0; i < n; ++i)
      for (rvn_int j = 0; j < 2; ++j) (rm ? b[i * 2 + j] : b[i + j * n]) = kX[i] * (j + 1);
    const rvn_int ld = rm ? 2 : n;
    rvn_dcsrmm("N", &nn, &two, &nn, &alpha, d, r.val.data(), r.col.data(), r.ptr.data(), r.ptr.data() + 1, b.data(),
               &ld, &beta, c.data(), &ld);
    const auto want = dense_mv("GLN", 'N', kX, 1.0, 0.0, std::vector<double>(n));
    for (rvn_int i = 0; i < n; ++i)
      for (rvn_int j = 0; j < 2; ++j) EXPECT_NEAR(rm ? c[i * 2 + j] : c[i + j * n], want[i] * (j + 1), 1e-12) << d;
    // solve back with the lower triangle
    std::vector<double> s(2 * n);
    const char* t = rm ? "TLNC" : "TLNF";
    // The right-hand side is b again, not the product c, so the solve is checked by itself: each
    // solution column times the lower triangle must give kX times j + 1.
    rvn_dcsrsm("N", &nn, &two, &alpha, t, r.val.data(), r.col.data(), r.ptr.data(), r.ptr.data() + 1, b.data(), &ld,
               s.data(), &ld);
    for (rvn_int j = 0; j < 2; ++j) {
      std::vector<double> col(n), bj(n);
      for (rvn_int i = 0; i < n; ++i) col[i] = rm ? s[i * 2 + j] : s[i + j * n];
      const auto back = dense_mv("TLN", 'N', col, 1.0, 0.0, std::vector<double>(n));
      for (rvn_int i = 0; i < n; ++i) EXPECT_NEAR(back[i], kX[i] * (j + 1), 1e-12) << t;
    }
  }
}

// The simplified products and solves, one- and zero-based.
TEST(ClassicCompute, GemvSymvTrsvOneAndZeroBased) {
  const rvn_int nn = n;
  for (rvn_int base : {1, 0}) {
    const Csr r = csr(base);
    const Coo o = coo(base);
    std::vector<double> y(n);
    // Both names take the same parameters, so one pointer can hold either; base 1 picks the plain
    // name and base 0 the cspblas one. The row pointers come before the columns here, the reverse
    // of rvn_dcsrmv.
    auto gemv = base ? rvn_dcsrgemv : rvn_cspblas_dcsrgemv;
    gemv("T", &nn, r.val.data(), r.ptr.data(), r.col.data(), kX.data(), y.data());
    expect_near(y, dense_mv("GLN", 'T', kX, 1, 0, kY), "csrgemv");
    auto symv = base ? rvn_dcoosymv : rvn_cspblas_dcoosymv;
    // The arrays hold the whole matrix; U makes the routine use the upper triangle and mirror it,
    // which is the SU of the reference. Entries below the diagonal must be ignored.
    symv("U", &nn, o.val.data(), o.row.data(), o.col.data(), &o.nnz, kX.data(), y.data());
    expect_near(y, dense_mv("SUN", 'N', kX, 1, 0, kY), "coosymv");
    auto trsv = base ? rvn_dcsrtrsv : rvn_cspblas_dcsrtrsv;
    // The letters are triangle, operation and diagonal, so this is the unit lower solve, checked
    // by multiplying back with TLU. The stored diagonal must not be divided by.
    trsv("L", "N", "U", &nn, r.val.data(), r.ptr.data(), r.col.data(), kX.data(), y.data());
    expect_near(dense_mv("TLU", 'N', y, 1, 0, kY), kX, "csrtrsv");
    const rvn_int one = 1;
    auto bgemv = base ? rvn_dbsrgemv : rvn_cspblas_dbsrgemv;
    bgemv("N", &nn, &one, r.val.data(), r.ptr.data(), r.col.data(), kX.data(), y.data());
    expect_near(y, dense_mv("GLN", 'N', kX, 1, 0, kY), "bsrgemv");
  }
  const Dia g = dia();
  const rvn_int lval = n;
  std::vector<double> y(n);
  // Triangle U with operation T: the system solved is the transposed upper triangle, so the check
  // multiplies back with TUN and 'T'.
  rvn_ddiatrsv("U", "T", "N", &nn, g.val.data(), &lval, g.dist.data(), &g.ndiag, kX.data(), y.data());
  expect_near(dense_mv("TUN", 'T', y, 1, 0, kY), kX, "diatrsv");
}

// What the error report received last.
std::string g_reported;
// Stays 0 when no report comes, since argument positions start at 1; the tests reset it before the
// calls whose position they check.
rvn_int g_position = 0;
// The handler gets the name with its length, so the string is built from exactly len characters
// and no terminator is looked for. The position comes by address and is copied at once.
void note_report(const char* name, const rvn_int* pos, int32_t len) {
  g_reported.assign(name, static_cast<size_t>(len));
  g_position = *pos;
}

// CSR arrays that describe no 4 x 4 matrix: a column outside (0, 5 and 9
// one-based, 4 zero-based), a row beginning below the base, rows reaching
// 2^40 entries. The routine reports the array's position as its checker
// would, reads nothing outside the arrays and writes nothing.
TEST(ClassicCompute, CsrArraysOutsideTheMatrixReportedAndNothingWrittenOutside) {
  const rvn_int nn = 4, huge = rvn_int{1} << 40, ld = 4, two = 2;
  const double one = 1.0, zero = 0.0;
  struct Case {
    const char* what;
    std::vector<rvn_int> ptr, col;  // rows of one entry each, at the diagonal but where spoiled
    int routine;                    // 0 csrmv N, 1 csrmv T, 2 csrgemv, 3 csrsv, 4 csrmm, 5 csrtrsv, 6 zero-based gemv
    const char* name;
    rvn_int position;
    size_t written = 0;  // rows before a bad column that csrmv N has stored
  };
  // The position is that of the bad array in the called routine's own argument list, so the
  // columns are argument 7 of csrmv, 5 of csrgemv and 6 of csrsv. In csrmv a bad begin is reported
  // as 8 and a bad end as 9. For column 5 in row 2, written is 2, so y must read 2, 3 and then -7
  // throughout.
  const std::vector<Case> cases = {
      {"csrmv N, column 0", {1, 2, 3, 4, 5}, {1, 0, 3, 4}, 0, "RVN_DCSRMV", 7, 1},
      {"csrmv N, column 5", {1, 2, 3, 4, 5}, {1, 2, 5, 4}, 0, "RVN_DCSRMV", 7, 2},
      {"csrmv N, column 9", {1, 2, 3, 4, 5}, {1, 2, 3, 9}, 0, "RVN_DCSRMV", 7, 3},
      {"csrmv N, first row below the base", {0, 2, 3, 4, 5}, {1, 2, 3, 4}, 0, "RVN_DCSRMV", 8},
      {"csrmv N, rows reaching 2^40", {1, 2, 3, 4, huge}, {1, 2, 3, 4}, 0, "RVN_DCSRMV", 9},
      {"csrmv T, column 9", {1, 2, 3, 4, 5}, {1, 2, 3, 9}, 1, "RVN_DCSRMV", 7},
      {"csrmv T, rows reaching 2^40", {1, 2, 3, 4, huge}, {1, 2, 3, 4}, 1, "RVN_DCSRMV", 9},
      {"csrgemv, rows reaching 2^40", {1, 2, 3, 4, huge}, {1, 2, 3, 4}, 2, "RVN_DCSRGEMV", 4},
      {"csrgemv, column 5", {1, 2, 3, 4, 5}, {5, 2, 3, 4}, 2, "RVN_DCSRGEMV", 5},
      {"csrsv, column 9", {1, 2, 3, 4, 5}, {1, 2, 3, 9}, 3, "RVN_DCSRSV", 6},
      {"csrmm, rows reaching 2^40", {1, 2, 3, 4, huge}, {1, 2, 3, 4}, 4, "RVN_DCSRMM", 10},
      {"csrtrsv, first row below the base", {0, 2, 3, 4, 5}, {1, 2, 3, 4}, 5, "RVN_DCSRTRSV", 6},
      {"zero-based gemv, column 4", {0, 1, 2, 3, 4}, {0, 1, 4, 3}, 6, "RVN_CSPBLAS_DCSRGEMV", 5},
  };
  // The setter returns the handler in place before, which the last line of the test puts back so
  // that later tests are not affected.
  const rvn_xerbla_user_fn before = rvn_set_xerbla(&note_report);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> val = {2, 3, 4, 5}, x = {1, 1, 1, 1, 1, 1, 1, 1};
    // The fill -7 marks untouched places. y has 8 values, as csrmm needs for two columns of 4, so
    // a store past a single vector's 4 shows too.
    std::vector<double> y(8, -7.0);
    const rvn_int *ptr = c.ptr.data(), *col = c.col.data();
    // Cleared per case, or a routine that reports nothing could pass with the name left from the
    // case before.
    g_reported.clear();
    g_position = 0;
    switch (c.routine) {
      case 0: rvn_dcsrmv("N", &nn, &nn, &one, "GLNF", val.data(), col, ptr, ptr + 1, x.data(), &zero, y.data()); break;
      case 1: rvn_dcsrmv("T", &nn, &nn, &one, "GLNF", val.data(), col, ptr, ptr + 1, x.data(), &zero, y.data()); break;
      case 2: rvn_dcsrgemv("N", &nn, val.data(), ptr, col, x.data(), y.data()); break;
      case 3: rvn_dcsrsv("N", &nn, &one, "TLNF", val.data(), col, ptr, ptr + 1, x.data(), y.data()); break;
      case 4:
        rvn_dcsrmm("N", &nn, &two, &nn, &one, "GLNF", val.data(), col, ptr, ptr + 1, x.data(), &ld, &zero, y.data(),
                   &ld);
        break;
      case 5: rvn_dcsrtrsv("L", "N", "N", &nn, val.data(), ptr, col, x.data(), y.data()); break;
      case 6: rvn_cspblas_dcsrgemv("N", &nn, val.data(), ptr, col, x.data(), y.data()); break;
    }
    EXPECT_EQ(g_reported, c.name);
    EXPECT_EQ(g_position, c.position);
    // Nothing is written but, for csrmv N, which tests the columns as it
    // reads them, the rows before the bad column's, which hold their
    // products (val[i] x 1).
    std::vector<double> want(8, -7.0);
    for (size_t i = 0; i < c.written; ++i) want[i] = val[i];
    EXPECT_EQ(y, want);
  }
  // The same arrays unspoiled compute, and report nothing.
  std::vector<double> y(4, 0.0);
  const std::vector<rvn_int> ptr = {1, 2, 3, 4, 5}, col = {1, 2, 3, 4};
  const std::vector<double> val = {2, 3, 4, 5}, x = {1, 1, 1, 1};
  g_reported.clear();
  // Each row has its diagonal entry alone and x is 1, so y must equal val, and the empty name
  // shows that valid arrays raise no report.
  rvn_dcsrmv("N", &nn, &nn, &one, "GLNF", val.data(), col.data(), ptr.data(), ptr.data() + 1, x.data(), &zero,
             y.data());
  EXPECT_EQ(g_reported, "");
  EXPECT_EQ(y, (std::vector<double>{2, 3, 4, 5}));
  rvn_set_xerbla(before);
}

// The general CSR product 'N' over 100 rows of 90 columns: rows of 0 to 12
// entries and one of 3000, stored packed, with unused entries between the
// rows (column 0, value NaN) or packed from the last row to the first,
// one-based and zero-based. Unspoiled, every row's value is bit for bit its sum
// formed here in the stored order, one rounded product and one rounded sum
// at a time (this file is built without fused multiply-adds), times alpha,
// plus beta times y only where beta is not 0 (y is NaN there otherwise).
// A column outside at row r stops the product with the checker's report:
// the rows before r hold their products, r and the rest are untouched. A
// row beginning below the base or ending before it begins is reported
// before anything is written, even where a column before it is outside.
template <class R>
void csr_product_rows_in_order(void (*mv)(const char*, const rvn_int*, const rvn_int*, const R*, const char*,
                                          const R*, const rvn_int*, const rvn_int*, const rvn_int*, const R*,
                                          const R*, R*),
                               const char* name) {
  constexpr rvn_int rows = 100, cols = 90, gap = 2;
  const R nan = std::numeric_limits<R>::quiet_NaN();
  struct Spoil {
    const char* what;
    // The row chosen must have entries: a multiple of 13 has length 0 by the formula below, and
    // the bad column would land in another row.
    rvn_int column_row = -1;  // the row whose last entry gets column bad
    rvn_int bad = 0;          // less the base
    rvn_int begin_row = -1;   // the row that begins below the base
    rvn_int end_row = -1;     // the row that ends before it begins
    rvn_int position = 0;     // 0: nothing reported
  };
  // A column of 2^62 times the size of an element does not fit in 64 bits, so a check made on a
  // computed offset instead of the index could miss it.
  const rvn_int huge = rvn_int{1} << 62;
  // Two cases join a bad column with a row out of order further on. The row must be reported, as
  // position 8 or 9 and not 7, since the bounds of the rows are tested before the product starts.
  const std::vector<Spoil> spoils = {
      {"none"},
      {"column -1 in row 1", 1, -1, -1, -1, 7},
      {"column cols in row 31", 31, cols, -1, -1, 7},
      {"column 2^62 in row 32", 32, huge, -1, -1, 7},
      {"column -2^62 in the long row 40", 40, -huge, -1, -1, 7},
      {"column cols + 7 in row 57", 57, cols + 7, -1, -1, 7},
      {"column -1 in the last row", rows - 1, -1, -1, -1, 7},
      {"row 50 begins below the base", -1, 0, 50, -1, 8},
      {"row 97 begins below the base after a bad column in row 3", 3, cols, 97, -1, 8},
      {"row 2 ends before it begins", -1, 0, -1, 2, 9},
      {"the last row ends before it begins after a bad column in row 60", 60, -1, -1, rows - 1, 9},
  };
  std::vector<R> x(cols);
  // Cosines have long binary fractions, so the products round and a different order of summation
  // can show in the last bits.
  for (rvn_int j = 0; j < cols; ++j) x[j] = static_cast<R>(std::cos(0.7 * static_cast<double>(j)) * 1.3);
  const rvn_xerbla_user_fn before = rvn_set_xerbla(&note_report);
  for (const rvn_int base : {rvn_int{1}, rvn_int{0}})
    for (const int layout : {0, 1, 2})
      for (const R beta : {R(0), R(0.75)})
        for (const Spoil& sp : spoils) {
          const std::string what = std::string(name) + " base " + std::to_string(base) +
                                   (layout == 0 ? " packed" : layout == 1 ? " with gaps" : " rows in reverse") + " beta " + std::to_string(beta) + ", " +
                                   sp.what;
          SCOPED_TRACE(what);
          std::vector<R> val;
          // Begins and ends are kept apart because with gaps a row's end is not the next row's
          // begin, and in reverse order the begins go down.
          std::vector<rvn_int> col, pb(rows), pe(rows);
          for (rvn_int t = 0; t < rows; ++t) {
            // Layout 2 appends row 99 first and row 0 last, so the rows' places in memory run
            // against their numbers.
            const rvn_int i = layout == 2 ? rows - 1 - t : t;
            pb[i] = static_cast<rvn_int>(col.size()) + base;
            // Lengths run from 0 to 12: row 0 is empty, row 1 has 7 entries, row 2 has 1. Row 40
            // alone has 3000.
            const rvn_int len = i == 40 ? 3000 : (i * 7) % 13;
            for (rvn_int e = 0; e < len; ++e) {
              // The step 7 shares no factor with 90, so a short row has distinct columns, out of
              // ascending order once they wrap at 90. Row 40 meets each column 33 or 34 times, and
              // the repeats must add up.
              col.push_back((i * 3 + e * 7) % cols + base);
              val.push_back(static_cast<R>(std::sin(1.0 + 0.37 * static_cast<double>(i * 31 + e)) * 3.1));
            }
            // The row's entries were just appended, so the last one of col is its own. The base is
            // added here because bad is given without it: -1 becomes column 0 in one-based arrays.
            if (i == sp.column_row) col.back() = sp.bad + base;
            // Taken before the gap entries go in, so that they lie outside the row.
            pe[i] = static_cast<rvn_int>(col.size()) + base;
            if (layout == 1)
              for (rvn_int e = 0; e < gap; ++e) {
                // The gap's column is a valid one, so reading it would raise no report; the NaN
                // beside it would spoil the row's sum instead.
                col.push_back(base);
                val.push_back(nan);
              }
          }
          if (sp.begin_row >= 0) pb[sp.begin_row] = base - 1;
          // This gives the row a length of -1; its begin stays valid, so the array of ends is the
          // one at fault.
          if (sp.end_row >= 0) pe[sp.end_row] = pb[sp.end_row] - 1;
          const R alpha = R(1.5);
          // With beta 0 the old y is NaN, so a kernel that multiplies it by 0 instead of ignoring
          // it gives NaN. With beta 0.75 a finite value is needed for a sum that can be compared.
          const R fill = beta == R(0) ? nan : R(-0.25);
          // Four places past the last row guard against stores beyond the result. want starts with
          // the same fill, which stands for the rows that must stay untouched.
          std::vector<R> y(rows + 4, fill), want = y;
          // Stored: the rows before a bad column's, where no row is out of order.
          const rvn_int stored = sp.begin_row >= 0 || sp.end_row >= 0 ? 0 : sp.column_row >= 0 ? sp.column_row : rows;
          for (rvn_int i = 0; i < stored; ++i) {
            R sum(0);
            // The sum is held in R and grows in the stored order; summing in a wider type or
            // sorting the columns first could round otherwise and break the exact comparison.
            for (rvn_int q = pb[i] - base; q < pe[i] - base; ++q) sum += val[q] * x[col[q] - base];
            want[i] = beta == R(0) ? alpha * sum : alpha * sum + beta * want[i];
          }
          g_reported.clear();
          g_position = 0;
          const char* descr = base == 1 ? "GLNF" : "GLNC";
          mv("N", &rows, &cols, &alpha, descr, val.data(), col.data(), pb.data(), pe.data(), x.data(), &beta,
             y.data());
          EXPECT_EQ(g_reported, sp.position ? name : "");
          EXPECT_EQ(g_position, sp.position);
          for (size_t i = 0; i < y.size(); ++i) {
            // NaN compares unequal to itself, so the places where NaN is expected need isnan,
            // while the others are tested for equality.
            if (std::isnan(want[i]))
              EXPECT_TRUE(std::isnan(y[i])) << "row " << i;
            else
              EXPECT_EQ(y[i], want[i]) << "row " << i;
          }
        }
  rvn_set_xerbla(before);
}

TEST(ClassicCompute, CsrProductRowsInStoredOrderAndStoppedWhereTheArraysFail) {
  csr_product_rows_in_order<double>(rvn_dcsrmv, "RVN_DCSRMV");
  csr_product_rows_in_order<float>(rvn_scsrmv, "RVN_SCSRMV");
}

// 2 x 2 blocks: block (0,0) and (1,1) of a 4 x 4 matrix, column-major.
TEST(ClassicCompute, BsrBlocks) {
  const std::vector<double> val = {1, 2, 3, 4, 5, 6, 7, 8};  // [[1,3],[2,4]] and [[5,7],[6,8]]
  // Column numbers and pointers count blocks, not entries: each of the two block rows holds one
  // block, though val has 8 values.
  const std::vector<rvn_int> col = {1, 2}, ptr = {1, 2, 3};
  const rvn_int mb = 2, lb = 2;
  const std::vector<double> x = {1, 1, 1, 1};
  std::vector<double> y(4);
  // With x all ones a row's result is its sum: read by columns, the first block gives 1 + 3 = 4
  // and 2 + 4 = 6. The zero-based routine below reads the same values by rows, so 1 + 2 = 3 and 3
  // + 4 = 7.
  rvn_dbsrgemv("N", &mb, &lb, val.data(), ptr.data(), col.data(), x.data(), y.data());
  expect_near(y, {4, 6, 12, 14}, "bsrgemv 2x2");
  // zero-based blocks are row-major
  const std::vector<rvn_int> col0 = {0, 1}, ptr0 = {0, 1, 2};
  rvn_cspblas_dbsrgemv("N", &mb, &lb, val.data(), ptr0.data(), col0.data(), x.data(), y.data());
  expect_near(y, {3, 7, 11, 15}, "cspblas bsrgemv 2x2");
}

// Symmetric products A A^T (op N) and A^T B A (op T), sparse and dense.
TEST(InspectorExecutorCompute, SymmetricProducts) {
  const Csr r = csr(0);
  rvn_sparse_matrix_t a = nullptr, c = nullptr, p = nullptr;
  ASSERT_EQ(rvn_sparse_d_create_csr(&a, RVN_SPARSE_INDEX_BASE_ZERO, n, n, r.ptr.data(), r.ptr.data() + 1, r.col.data(),
                                    r.val.data()),
            0);
  ASSERT_EQ(rvn_sparse_syrk(RVN_SPARSE_OP_NON_TRANSPOSE, a, &c), 0);
  // d starts at 7 and is kept by beta 1, so each place must come to 2 A A^T + 7; e starts at 1 and
  // is dropped by beta 0.
  std::vector<double> d(n * n, 7.0), e(n * n, 1.0);
  ASSERT_EQ(rvn_sparse_d_syrkd(RVN_SPARSE_OP_NON_TRANSPOSE, a, 2.0, 1.0, d.data(), RVN_SPARSE_LAYOUT_COLUMN_MAJOR, n), 0);
  // B = A as a dense matrix: C = A^T A A
  std::vector<double> bd(n * n);
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int j = 0; j < n; ++j) bd[i * n + j] = a_at(i, j);
  ASSERT_EQ(rvn_sparse_sypr(RVN_SPARSE_OP_TRANSPOSE, a, a, {RVN_SPARSE_MATRIX_TYPE_GENERAL, 0, 0}, &p,
                            RVN_SPARSE_STAGE_FULL_MULT),
            0);
  ASSERT_EQ(rvn_sparse_d_syprd(RVN_SPARSE_OP_TRANSPOSE, a, bd.data(), RVN_SPARSE_LAYOUT_ROW_MAJOR, n, 1.0, 0.0, e.data(),
                               RVN_SPARSE_LAYOUT_ROW_MAJOR, n),
            0);
  int32_t base;
  rvn_int rows, cols, *st, *en, *col, *st2, *en2, *col2;
  double *val, *val2;
  // The exports hand out addresses of arrays, so the loops read them before the handles are
  // destroyed.
  ASSERT_EQ(rvn_sparse_d_export_csr(c, &base, &rows, &cols, &st, &en, &col, &val), 0);
  ASSERT_EQ(rvn_sparse_d_export_csr(p, &base, &rows, &cols, &st2, &en2, &col2, &val2), 0);
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int j = 0; j < n; ++j) {
      // got stays 0 where the sparse result has no entry, which is right if the product is 0
      // there. Places on both sides of the diagonal are compared, so the results must hold both
      // triangles: (0, 2) and (2, 0) are both 1 * 6 = 6.
      double aat = 0, atba = 0, got = 0, got2 = 0;
      for (rvn_int l = 0; l < n; ++l) aat += a_at(i, l) * a_at(j, l);
      for (rvn_int l = 0; l < n; ++l)
        for (rvn_int q = 0; q < n; ++q) atba += a_at(l, i) * a_at(l, q) * a_at(q, j);
      for (rvn_int q = st[i]; q < en[i]; ++q)
        if (col[q] == j) got = val[q];
      for (rvn_int q = st2[i]; q < en2[i]; ++q)
        if (col2[q] == j) got2 = val2[q];
      // Integer sums are exact in double, so equality is asked; at (0, 2) d must be 2 * 6 + 7 =
      // 19.
      EXPECT_EQ(got, aat);
      EXPECT_EQ(d[i + j * n], 2.0 * aat + 7.0);
      EXPECT_NEAR(got2, atba, 1e-9);
      EXPECT_NEAR(e[i * n + j], atba, 1e-9);
    }
  rvn_sparse_destroy(a);
  rvn_sparse_destroy(c);
  rvn_sparse_destroy(p);
}

// The same blocks through a handle, in either block layout.
TEST(InspectorExecutorCompute, BsrHandles) {
  const std::vector<double> val = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<rvn_int> col = {1, 2}, ptr = {1, 2, 3};
  const std::vector<double> x = {1, 1, 1, 1};
  const rvn_matrix_descr gen = {RVN_SPARSE_MATRIX_TYPE_GENERAL, RVN_SPARSE_FILL_MODE_FULL, RVN_SPARSE_DIAG_NON_UNIT};
  for (int32_t layout : {RVN_SPARSE_LAYOUT_COLUMN_MAJOR, RVN_SPARSE_LAYOUT_ROW_MAJOR}) {
    rvn_sparse_matrix_t a = nullptr;
    // The sizes 2, 2, 2 are block rows, block columns and block order, so the matrix is 4 x 4 and
    // x and y have 4 values.
    ASSERT_EQ(rvn_sparse_d_create_bsr(&a, RVN_SPARSE_INDEX_BASE_ONE, layout, 2, 2, 2, ptr.data(), ptr.data() + 1,
                                      col.data(), val.data()),
              0);
    std::vector<double> y(4);
    EXPECT_EQ(rvn_sparse_d_mv(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, a, gen, x.data(), 0.0, y.data()), 0);
    if (layout == RVN_SPARSE_LAYOUT_COLUMN_MAJOR)
      expect_near(y, {4, 6, 12, 14}, "bsr handle, column-major blocks");
    else
      expect_near(y, {3, 7, 11, 15}, "bsr handle, row-major blocks");
    EXPECT_EQ(rvn_sparse_destroy(a), 0);
  }
  // CSR converted to 2 x 2 blocks and exported
  const std::vector<rvn_int> cptr = {0, 2, 4, 6, 8}, ccol = {0, 1, 0, 1, 2, 3, 2, 3};
  // Row by row the same 4 x 4 matrix: 1, 3 then 2, 4 in the first block. Converted to column-major
  // blocks its values must come out as 1 to 8, the content of val.
  const std::vector<double> cval = {1, 3, 2, 4, 5, 7, 6, 8};
  rvn_sparse_matrix_t c = nullptr, b = nullptr;
  ASSERT_EQ(rvn_sparse_d_create_csr(&c, RVN_SPARSE_INDEX_BASE_ZERO, 4, 4, cptr.data(), cptr.data() + 1, ccol.data(),
                                    cval.data()),
            0);
  ASSERT_EQ(rvn_sparse_convert_bsr(c, 2, RVN_SPARSE_LAYOUT_COLUMN_MAJOR, RVN_SPARSE_OP_NON_TRANSPOSE, &b), 0);
  int32_t base = -1, layout = -1;
  rvn_int rows = 0, cols = 0, bs = 0, *start = nullptr, *end = nullptr, *bcol = nullptr;
  double* bval = nullptr;
  ASSERT_EQ(rvn_sparse_d_export_bsr(b, &base, &layout, &rows, &cols, &bs, &start, &end, &bcol, &bval), 0);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(bs, 2);
  EXPECT_EQ(layout, RVN_SPARSE_LAYOUT_COLUMN_MAJOR);
  // The last end less the first begin counts the blocks whatever the base is.
  EXPECT_EQ(end[1] - start[0], 2);
  expect_near(std::vector<double>(bval, bval + 8), val, "exported blocks");
  // The BSR export does not convert a CSR handle on the way; it refuses it.
  EXPECT_EQ(rvn_sparse_d_export_bsr(c, &base, &layout, &rows, &cols, &bs, &start, &end, &bcol, &bval),
            RVN_SPARSE_STATUS_INVALID_VALUE);
  rvn_sparse_destroy(b);
  rvn_sparse_destroy(c);
}

// Complex and single precision run the same engine.
TEST(ClassicCompute, OtherPrecisions) {
  const Csr r = csr(1);
  const rvn_int nn = n;
  std::vector<RVN_Complex16> val(r.val.size());
  // Each value is its real part times 1 + 0.5i, so a forgotten conjugation changes the result.
  for (size_t q = 0; q < val.size(); ++q) val[q] = {r.val[q], 0.5 * r.val[q]};
  std::vector<RVN_Complex16> x(n), y(n);
  for (rvn_int i = 0; i < n; ++i) x[i] = {kX[i], 1.0};
  const RVN_Complex16 alpha = {1, 0}, beta = {0, 0};
  rvn_zcsrmv("C", &nn, &nn, &alpha, "GLNF", val.data(), r.col.data(), r.ptr.data(), r.ptr.data() + 1, x.data(), &beta,
             y.data());
  for (rvn_int j = 0; j < n; ++j) {
    cd want = 0;
    // Operation C runs down column j of the stored matrix with each entry conjugated, hence
    // a_at(i, j) inside a loop over i.
    for (rvn_int i = 0; i < n; ++i) want += std::conj(cd(a_at(i, j), 0.5 * a_at(i, j))) * cd(kX[i], 1.0);
    EXPECT_NEAR(y[j].real, want.real(), 1e-12);
    EXPECT_NEAR(y[j].imag, want.imag(), 1e-12);
  }
  std::vector<float> fv(r.val.begin(), r.val.end()), fx(kX.begin(), kX.end()), fy(n);
  rvn_scsrgemv("N", &nn, fv.data(), r.ptr.data(), r.col.data(), fx.data(), fy.data());
  const auto want = dense_mv("GLN", 'N', kX, 1, 0, kY);
  for (rvn_int i = 0; i < n; ++i) EXPECT_NEAR(fy[i], want[i], 1e-5);
}

// Sum and products of CSR matrices, in one step and in two.
TEST(ClassicCompute, CsrSumAndProducts) {
  const Csr r = csr(1);
  // room is 25, the size of a full 5 x 5 result, so the sums and products fit whatever their
  // pattern is.
  const rvn_int nn = n, zero = 0, one = 1, two = 2, room = 25;
  const double beta = 2.0;
  std::vector<double> c(25);
  std::vector<rvn_int> jc(25), ic(n + 1);
  rvn_int info = -1;
  // Computes A + beta op(B) with B = A and op the transpose, in a single step as the first zero
  // asks. Place (1, 0) gives -1 + 2 * 0 = -1.
  rvn_dcsradd("T", &zero, &zero, &nn, &nn, r.val.data(), r.col.data(), r.ptr.data(), &beta, r.val.data(), r.col.data(),
              r.ptr.data(), c.data(), jc.data(), ic.data(), &room, &info);
  EXPECT_EQ(info, 0);
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int j = 0; j < n; ++j) {
      double got = 0;
      for (rvn_int q = ic[i] - 1; q < ic[i + 1] - 1; ++q)
        if (jc[q] - 1 == j) got = c[q];
      EXPECT_EQ(got, a_at(i, j) + 2.0 * a_at(j, i));
    }
  // two steps: the row pointers, then the columns and values
  std::vector<rvn_int> ic2(n + 1);
  // Request one works out the row pointers ic2. Their last entry less 1 is the number of entries,
  // which sizes c2 and jc2 before request two fills them with the same ic2.
  rvn_dcsrmultcsr("N", &one, &zero, &nn, &nn, &nn, r.val.data(), r.col.data(), r.ptr.data(), r.val.data(), r.col.data(),
                  r.ptr.data(), c.data(), jc.data(), ic2.data(), &room, &info);
  const rvn_int nnz = ic2[n] - 1;
  std::vector<double> c2(nnz);
  std::vector<rvn_int> jc2(nnz);
  rvn_dcsrmultcsr("N", &two, &zero, &nn, &nn, &nn, r.val.data(), r.col.data(), r.ptr.data(), r.val.data(), r.col.data(),
                  r.ptr.data(), c2.data(), jc2.data(), ic2.data(), &room, &info);
  std::vector<double> dense(n * n);
  rvn_dcsrmultd("N", &nn, &nn, &nn, r.val.data(), r.col.data(), r.ptr.data(), r.val.data(), r.col.data(), r.ptr.data(),
                dense.data(), &nn);
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int j = 0; j < n; ++j) {
      double want = 0, got = 0;
      for (rvn_int l = 0; l < n; ++l) want += a_at(i, l) * a_at(l, j);
      for (rvn_int q = ic2[i] - 1; q < ic2[i + 1] - 1; ++q)
        if (jc2[q] - 1 == j) got = c2[q];
      EXPECT_EQ(got, want);
      EXPECT_EQ(dense[i + j * n], want);
    }
  // too little room: info names the row
  const rvn_int small = 3;
  // A + 2 A has the pattern of A: row 0 needs 2 places and row 1 three more, past the 3 available.
  // info is the one-based number of the row that does not fit, so 2.
  rvn_dcsradd("N", &zero, &zero, &nn, &nn, r.val.data(), r.col.data(), r.ptr.data(), &beta, r.val.data(), r.col.data(),
              r.ptr.data(), c.data(), jc.data(), ic.data(), &small, &info);
  EXPECT_EQ(info, 2);
}

// Every converter there and back.
TEST(ClassicCompute, ConvertersRoundTrip) {
  const Csr r = csr(1);
  const rvn_int nn = n, nnz = static_cast<rvn_int>(r.val.size());
  // Compares a converted matrix with the CSR it came from, entry by entry in the stored order. The
  // way back must therefore give ascending columns within each row and lose no entry.
  auto same_csr = [&](const std::vector<double>& v, const std::vector<rvn_int>& j, const std::vector<rvn_int>& p,
                      const std::string& what) {
    for (rvn_int i = 0; i <= n; ++i) EXPECT_EQ(p[i], r.ptr[i]) << what;
    for (rvn_int q = 0; q < nnz; ++q) {
      EXPECT_EQ(j[q], r.col[q]) << what;
      EXPECT_EQ(v[q], r.val[q]) << what;
    }
  };
  rvn_int info = -1;
  std::vector<double> v(nnz), acsr = r.val;
  std::vector<rvn_int> ja = r.col, ia = r.ptr, j2(nnz), p2(n + 1);
  // COO
  {
    // job[0] gives the direction: 0 from CSR, 1 back to it. The CSR side is one-based and the COO
    // side zero-based, which the test of ri[0] against 0 confirms. job[4] carries the room, nnz
    // entries.
    rvn_int job[6] = {0, 1, 0, 0, nnz, 3}, count = 0;
    std::vector<double> ac(nnz);
    std::vector<rvn_int> ri(nnz), ci(nnz);
    rvn_dcsrcoo(job, &nn, acsr.data(), ja.data(), ia.data(), &count, ac.data(), ri.data(), ci.data(), &info);
    EXPECT_EQ(count, nnz);
    EXPECT_EQ(ri[0], 0);
    rvn_int back[6] = {1, 1, 0, 0, 0, 0};
    rvn_dcsrcoo(back, &nn, v.data(), j2.data(), p2.data(), &count, ac.data(), ri.data(), ci.data(), &info);
    same_csr(v, j2, p2, "coo");
  }
  // CSC
  {
    rvn_int job[6] = {0, 1, 1, 0, 0, 1};
    std::vector<double> ac(nnz);
    std::vector<rvn_int> rows(nnz), cp(n + 1);
    rvn_dcsrcsc(job, &nn, acsr.data(), ja.data(), ia.data(), ac.data(), rows.data(), cp.data(), &info);
    const Csr t = csr(1, true);
    for (rvn_int q = 0; q < nnz; ++q) EXPECT_EQ(ac[q], t.val[q]);
    rvn_int back[6] = {1, 1, 1, 0, 0, 1};
    rvn_dcsrcsc(back, &nn, v.data(), j2.data(), p2.data(), ac.data(), rows.data(), cp.data(), &info);
    same_csr(v, j2, p2, "csc");
  }
  // DIA
  {
    // idiag is input and output: 9 is the number of diagonals a 5 x 5 matrix has, 2 * 5 - 1, and
    // gives the room in ad and distance. The call replaces it by the 6 diagonals that hold
    // entries.
    rvn_int job[6] = {0, 1, 1, 0, 0, 10}, idiag = 9, distance[9];
    std::vector<double> ad(n * 9);
    rvn_dcsrdia(job, &nn, acsr.data(), ja.data(), ia.data(), ad.data(), &nn, distance, &idiag, nullptr, nullptr, nullptr,
                &info);
    EXPECT_EQ(idiag, dia().ndiag);
    rvn_int back[6] = {1, 1, 1, 0, 0, 0};
    // The diagonals carry padding and inner zeros. Comparing with r's pointers shows that these do
    // not come back as entries.
    rvn_dcsrdia(back, &nn, v.data(), j2.data(), p2.data(), ad.data(), &nn, distance, &idiag, nullptr, nullptr, nullptr,
                &info);
    same_csr(v, j2, p2, "dia");
  }
  // dense
  {
    // This converter counts directions the other way: 1 goes from CSR to dense and 0 from dense to
    // CSR.
    rvn_int job[6] = {1, 1, 1, 2, nnz, 1};
    std::vector<double> d(n * n);
    rvn_ddnscsr(job, &nn, &nn, d.data(), &nn, acsr.data(), ja.data(), ia.data(), &info);
    // d is column-major, so these are places (0, 1) and (1, 0); a row-major result would have them
    // swapped.
    EXPECT_EQ(d[0 + 1 * n], 0.0);
    EXPECT_EQ(d[1 + 0 * n], -1.0);
    rvn_int there[6] = {0, 1, 1, 2, nnz, 1};
    rvn_ddnscsr(there, &nn, &nn, d.data(), &nn, v.data(), j2.data(), p2.data(), &info);
    EXPECT_EQ(info, 0);
    same_csr(v, j2, p2, "dense");
  }
  // BSR with 1 x 1 blocks, and skyline of the lower triangle
  {
    rvn_int job[6] = {0, 1, 1, 0, 0, 1};
    const rvn_int one = 1;
    std::vector<double> ab(nnz);
    std::vector<rvn_int> jb(nnz), ib(n + 1);
    rvn_dcsrbsr(job, &nn, &one, &one, acsr.data(), ja.data(), ia.data(), ab.data(), jb.data(), ib.data(), &info);
    rvn_int back[6] = {1, 1, 1, 0, 0, 0};
    rvn_dcsrbsr(back, &nn, &one, &one, v.data(), j2.data(), p2.data(), ab.data(), jb.data(), ib.data(), &info);
    same_csr(v, j2, p2, "bsr");
    // 25 is the room in as, enough for the full square; the lower triangle needs 12 values by the
    // pointers {1, 2, 4, 6, 10, 13} of sky('L').
    rvn_int sjob[6] = {0, 1, 1, 0, 25, 0};
    std::vector<double> as(25);
    std::vector<rvn_int> sp(n + 1);
    rvn_dcsrsky(sjob, &nn, acsr.data(), ja.data(), ia.data(), as.data(), sp.data(), &info);
    const Sky s = sky('L');
    for (rvn_int i = 0; i <= n; ++i) EXPECT_EQ(sp[i], s.ptr[i]);
  }
}

// The inspector-executor operations on a handle.
TEST(InspectorExecutorCompute, CreateMultiplySolveExport) {
  const Csr r = csr(0);
  rvn_sparse_matrix_t a = nullptr;
  ASSERT_EQ(rvn_sparse_d_create_csr(&a, RVN_SPARSE_INDEX_BASE_ZERO, n, n, r.ptr.data(), r.ptr.data() + 1, r.col.data(),
                                    r.val.data()),
            RVN_SPARSE_STATUS_SUCCESS);
  // One stored matrix is read in three ways: the descriptor given with each call, not the handle,
  // decides which triangle and diagonal count.
  const rvn_matrix_descr gen = {RVN_SPARSE_MATRIX_TYPE_GENERAL, RVN_SPARSE_FILL_MODE_FULL, RVN_SPARSE_DIAG_NON_UNIT};
  const rvn_matrix_descr sym = {RVN_SPARSE_MATRIX_TYPE_SYMMETRIC, RVN_SPARSE_FILL_MODE_UPPER, RVN_SPARSE_DIAG_NON_UNIT};
  const rvn_matrix_descr low = {RVN_SPARSE_MATRIX_TYPE_TRIANGULAR, RVN_SPARSE_FILL_MODE_LOWER, RVN_SPARSE_DIAG_UNIT};
  std::vector<double> y = kY;
  EXPECT_EQ(rvn_sparse_d_mv(RVN_SPARSE_OP_TRANSPOSE, 2.0, a, gen, kX.data(), 1.0, y.data()), 0);
  expect_near(y, dense_mv("GLN", 'T', kX, 2.0, 1.0, kY), "mv");
  // the Fortran-convention name on the same handle
  const int32_t op = RVN_SPARSE_OP_NON_TRANSPOSE;
  const double alpha = 1.0, beta = 0.0;
  // Scalars, handle and descriptor go by address here. y still holds the result above, which beta
  // 0 discards.
  EXPECT_EQ(RVN_SPARSE_D_MV(&op, &alpha, &a, &sym, kX.data(), &beta, y.data()), 0);
  expect_near(y, dense_mv("SUN", 'N', kX, 1.0, 0.0, kY), "MV symmetric");
  // The descriptor low asks for a unit diagonal, so the stored 4, 5, 6, 7, 8 must not be used; TLU
  // in the check does the same.
  EXPECT_EQ(rvn_sparse_d_trsv(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, a, low, kX.data(), y.data()), 0);
  expect_near(dense_mv("TLU", 'N', y, 1, 0, kY), kX, "trsv");
  // two columns, row-major
  std::vector<double> b(2 * n), c(2 * n);
  for (rvn_int i = 0; i < n; ++i) b[i * 2] = b[i * 2 + 1] = kX[i];
  EXPECT_EQ(rvn_sparse_d_mm(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, a, gen, RVN_SPARSE_LAYOUT_ROW_MAJOR, b.data(), 2, 2, 0.0,
                            c.data(), 2),
            0);
  const auto want = dense_mv("GLN", 'N', kX, 1, 0, kY);
  for (rvn_int i = 0; i < n; ++i) EXPECT_NEAR(c[i * 2 + 1], want[i], 1e-12);
  // A + A^T and A A
  rvn_sparse_matrix_t s = nullptr, p = nullptr;
  // The result A^T + A goes to a new handle, which the test has to destroy as well, like the
  // product p.
  EXPECT_EQ(rvn_sparse_d_add(RVN_SPARSE_OP_TRANSPOSE, a, 1.0, a, &s), 0);
  EXPECT_EQ(rvn_sparse_spmm(RVN_SPARSE_OP_NON_TRANSPOSE, a, a, &p), 0);
  std::vector<double> dense(n * n);
  EXPECT_EQ(rvn_sparse_d_spmmd(RVN_SPARSE_OP_NON_TRANSPOSE, a, a, RVN_SPARSE_LAYOUT_COLUMN_MAJOR, dense.data(), n), 0);
  int32_t base = -1;
  rvn_int rows = 0, cols = 0, *start = nullptr, *end = nullptr, *col = nullptr;
  double* val = nullptr;
  ASSERT_EQ(rvn_sparse_d_export_csr(p, &base, &rows, &cols, &start, &end, &col, &val), 0);
  EXPECT_EQ(rows, n);
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int j = 0; j < n; ++j) {
      double want_p = 0, got = 0;
      for (rvn_int l = 0; l < n; ++l) want_p += a_at(i, l) * a_at(l, j);
      for (rvn_int q = start[i]; q < end[i]; ++q)
        if (col[q] == j) got = val[q];
      EXPECT_EQ(got, want_p);
      EXPECT_EQ(dense[i + j * n], want_p);
    }
  ASSERT_EQ(rvn_sparse_d_export_csr(s, &base, &rows, &cols, &start, &end, &col, &val), 0);
  // Row 1 alone is looked at: its entry in column 0 must be -1 + 0 = -1.
  for (rvn_int q = start[1]; q < end[1]; ++q)
    if (col[q] == 0) EXPECT_EQ(val[q], a_at(1, 0) + a_at(0, 1));
  // wrong precision, missing handle, and what this stand-in does not do
  EXPECT_EQ(rvn_sparse_s_mv(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0f, a, gen, nullptr, 0.0f, nullptr),
            RVN_SPARSE_STATUS_NOT_INITIALIZED);
  EXPECT_EQ(rvn_sparse_d_mv(7, 1.0, a, gen, kX.data(), 0.0, y.data()), RVN_SPARSE_STATUS_INVALID_VALUE);
  // A^T A in two stages, and dense A A^T
  rvn_sparse_matrix_t q = nullptr;
  // The count stage creates q and the finalize stage completes the same handle, so the order of
  // the two calls matters and q must be kept between them.
  EXPECT_EQ(rvn_sparse_sp2m(RVN_SPARSE_OP_TRANSPOSE, gen, a, RVN_SPARSE_OP_NON_TRANSPOSE, gen, a,
                            RVN_SPARSE_STAGE_NNZ_COUNT, &q),
            0);
  EXPECT_EQ(rvn_sparse_sp2m(RVN_SPARSE_OP_TRANSPOSE, gen, a, RVN_SPARSE_OP_NON_TRANSPOSE, gen, a,
                            RVN_SPARSE_STAGE_FINALIZE_MULT, &q),
            0);
  std::vector<double> aat(n * n, 1.0);
  EXPECT_EQ(rvn_sparse_d_sp2md(RVN_SPARSE_OP_NON_TRANSPOSE, gen, a, RVN_SPARSE_OP_TRANSPOSE, gen, a, 1.0, 0.0,
                               aat.data(), RVN_SPARSE_LAYOUT_ROW_MAJOR, n),
            0);
  ASSERT_EQ(rvn_sparse_d_export_csr(q, &base, &rows, &cols, &start, &end, &col, &val), 0);
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int j = 0; j < n; ++j) {
      // A^T A runs down columns i and j, A A^T along rows i and j. They differ, 21 against 17 at
      // (0, 0), so an operation applied to the wrong factor shows.
      double ata = 0, want_aat = 0, got = 0;
      for (rvn_int l = 0; l < n; ++l) {
        ata += a_at(l, i) * a_at(l, j);
        want_aat += a_at(i, l) * a_at(j, l);
      }
      for (rvn_int k = start[i]; k < end[i]; ++k)
        if (col[k] == j) got = val[k];
      EXPECT_EQ(got, ata);
      EXPECT_EQ(aat[i * n + j], want_aat);
    }
  EXPECT_EQ(rvn_sparse_destroy(q), 0);
  EXPECT_EQ(rvn_sparse_destroy(p), 0);
  EXPECT_EQ(rvn_sparse_destroy(s), 0);
  EXPECT_EQ(rvn_sparse_destroy(a), 0);
}

TEST(InspectorExecutorCompute, CooCscAndSymmetricGaussSeidel) {
  const Coo o = coo(1);
  rvn_sparse_matrix_t a = nullptr, t = nullptr;
  ASSERT_EQ(rvn_sparse_d_create_coo(&a, RVN_SPARSE_INDEX_BASE_ONE, n, n, o.nnz, o.row.data(), o.col.data(), o.val.data()),
            0);
  // a transposed copy in CSR equals the CSC view of a
  ASSERT_EQ(rvn_sparse_convert_csr(a, RVN_SPARSE_OP_TRANSPOSE, &t), 0);
  const Csr c = csr(0, true);
  rvn_sparse_matrix_t from_csc = nullptr;
  ASSERT_EQ(rvn_sparse_d_create_csc(&from_csc, RVN_SPARSE_INDEX_BASE_ZERO, n, n, c.ptr.data(), c.ptr.data() + 1,
                                    c.col.data(), c.val.data()),
            0);
  const rvn_matrix_descr gen = {RVN_SPARSE_MATRIX_TYPE_GENERAL, RVN_SPARSE_FILL_MODE_FULL, RVN_SPARSE_DIAG_NON_UNIT};
  std::vector<double> y1(n), y2(n);
  // t already is A^T, so it is multiplied as it stands, while from_csc holds A and is transposed
  // by the operation. Both must give the same vector.
  rvn_sparse_d_mv(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, t, gen, kX.data(), 0.0, y1.data());
  rvn_sparse_d_mv(RVN_SPARSE_OP_TRANSPOSE, 1.0, from_csc, gen, kX.data(), 0.0, y2.data());
  expect_near(y1, dense_mv("GLN", 'T', kX, 1, 0, kY), "convert transposed");
  expect_near(y2, y1, "csc");
  // Gauss-Seidel sweeps converge on the diagonally dominant matrix
  std::vector<double> x(n, 0.0);
  // x is input and output: each sweep starts from the last result, and after 60 of them A x must
  // match kX to 1e-12.
  for (int sweep = 0; sweep < 60; ++sweep)
    ASSERT_EQ(rvn_sparse_d_symgs(RVN_SPARSE_OP_NON_TRANSPOSE, a, gen, 1.0, kX.data(), x.data()), 0);
  expect_near(dense_mv("GLN", 'N', x, 1, 0, kY), kX, "symgs");
  // A value can be set where an entry is stored, as on the diagonal at (1, 1). The place to its
  // right is zero in the matrix and has no entry, so it is refused and not inserted.
  EXPECT_EQ(rvn_sparse_d_set_value(a, 1, 1, 10.0), 0);
  EXPECT_EQ(rvn_sparse_d_set_value(a, 1, 2, 10.0), RVN_SPARSE_STATUS_INVALID_VALUE);
  rvn_sparse_destroy(a);
  rvn_sparse_destroy(t);
  rvn_sparse_destroy(from_csc);
}

// Creation refuses arrays it cannot read as a matrix and never lets an
// exception out: one row a case, on CSR, CSC, COO and BSR.
TEST(InspectorExecutorCompute, CreationRefusesBadArrays) {
  constexpr rvn_int kHuge = rvn_int{1} << 40;
  // ptr gives row 0 two entries and row 1 one. down makes row 1 begin at 3 and end at 2, huge
  // gives a single row 2^40 entries, and far names column 2 where columns 0 and 1 exist.
  const std::vector<rvn_int> ptr = {0, 2, 3}, down = {0, 3, 2}, huge = {0, kHuge}, col = {0, 1, 1}, far = {0, 2, 1};
  const std::vector<rvn_int> one_based = {0, 2, 3};  // starts below base one
  const std::vector<double> val = {1, 2, 3};
  const std::vector<rvn_int> coo_i = {0, 1}, coo_j = {1, 0};
  rvn_sparse_matrix_t h = nullptr;
  // Inside this test the names hide the structs Csr and Coo above.
  enum Kind { Csr, Csc, Coo, Bsr };
  struct Row {
    const char* what;
    Kind kind;
    int32_t base;
    // The number of entries for COO, the order of a block for BSR; the CSR and CSC cases leave it
    // 0.
    rvn_int rows, cols, nnz_or_block;
    const rvn_int *start, *end, *idx;
    const double* v;
    rvn_sparse_matrix_t* out;
    rvn_sparse_status_t want;
  };
  // Status 0 is success and 3 the refusal of bad arguments; 2 is expected where the arrays are in
  // order but claim 2^40 entries. Null arrays are accepted when there are no rows, since nothing
  // has to be read. The BSR overflow case multiplies 2^62 block rows by 4, and 2^64 does not fit
  // the integer.
  const Row rows[] = {
      {"good", Csr, 0, 2, 2, 0, ptr.data(), ptr.data() + 1, col.data(), val.data(), &h, 0},
      {"no handle address", Csr, 0, 2, 2, 0, ptr.data(), ptr.data() + 1, col.data(), val.data(), nullptr, 3},
      {"bad base", Csr, 2, 2, 2, 0, ptr.data(), ptr.data() + 1, col.data(), val.data(), &h, 3},
      {"negative rows", Csr, 0, -1, 2, 0, ptr.data(), ptr.data() + 1, col.data(), val.data(), &h, 3},
      {"null row start", Csr, 0, 2, 2, 0, nullptr, ptr.data() + 1, col.data(), val.data(), &h, 3},
      {"null row end", Csr, 0, 2, 2, 0, ptr.data(), nullptr, col.data(), val.data(), &h, 3},
      {"null columns", Csr, 0, 2, 2, 0, ptr.data(), ptr.data() + 1, nullptr, val.data(), &h, 3},
      {"null values", Csr, 0, 2, 2, 0, ptr.data(), ptr.data() + 1, col.data(), nullptr, &h, 3},
      {"row pointers going down", Csr, 0, 2, 2, 0, down.data(), down.data() + 1, col.data(), val.data(), &h, 3},
      {"start below the base", Csr, 1, 2, 2, 0, one_based.data(), one_based.data() + 1, col.data(), val.data(), &h, 3},
      {"column past the end", Csr, 0, 2, 2, 0, ptr.data(), ptr.data() + 1, far.data(), val.data(), &h, 3},
      {"row pointer 2^40", Csr, 0, 1, 2, 0, huge.data(), huge.data() + 1, col.data(), val.data(), &h, 2},
      {"empty, null arrays", Csr, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, &h, 0},
      {"no rows, null arrays", Csr, 0, 0, 4, 0, nullptr, nullptr, nullptr, nullptr, &h, 0},
      {"csc good", Csc, 0, 2, 2, 0, ptr.data(), ptr.data() + 1, col.data(), val.data(), &h, 0},
      {"csc pointers going down", Csc, 0, 2, 2, 0, down.data(), down.data() + 1, col.data(), val.data(), &h, 3},
      {"csc null columns start", Csc, 0, 2, 2, 0, nullptr, ptr.data() + 1, col.data(), val.data(), &h, 3},
      {"csc row past the end", Csc, 0, 2, 2, 0, ptr.data(), ptr.data() + 1, far.data(), val.data(), &h, 3},
      {"coo good", Coo, 0, 2, 2, 2, coo_i.data(), nullptr, coo_j.data(), val.data(), &h, 0},
      {"coo null rows", Coo, 0, 2, 2, 2, nullptr, nullptr, coo_j.data(), val.data(), &h, 3},
      {"coo null values", Coo, 0, 2, 2, 2, coo_i.data(), nullptr, coo_j.data(), nullptr, &h, 3},
      {"coo negative count", Coo, 0, 2, 2, -1, coo_i.data(), nullptr, coo_j.data(), val.data(), &h, 3},
      {"coo index outside", Coo, 0, 1, 2, 2, coo_i.data(), nullptr, coo_j.data(), val.data(), &h, 3},
      {"coo count 2^40", Coo, 0, 2, 2, kHuge, coo_i.data(), nullptr, coo_j.data(), val.data(), &h, 2},
      {"bsr good", Bsr, 0, 2, 2, 1, ptr.data(), ptr.data() + 1, col.data(), val.data(), &h, 0},
      {"bsr block 0", Bsr, 0, 2, 2, 0, ptr.data(), ptr.data() + 1, col.data(), val.data(), &h, 3},
      {"bsr rows x block overflow", Bsr, 0, rvn_int{1} << 62, 2, 4, ptr.data(), ptr.data() + 1, col.data(),
       val.data(), &h, 3},
      {"bsr pointers going down", Bsr, 0, 2, 2, 1, down.data(), down.data() + 1, col.data(), val.data(), &h, 3},
      {"bsr block column past the end", Bsr, 0, 2, 2, 1, ptr.data(), ptr.data() + 1, far.data(), val.data(), &h, 3},
  };
  for (const Row& r : rows) {
    // Cleared for each case, so that h tells whether this call made a handle.
    h = nullptr;
    rvn_sparse_status_t st = -1;
    switch (r.kind) {
      case Csr: st = rvn_sparse_d_create_csr(r.out, r.base, r.rows, r.cols, r.start, r.end, r.idx, r.v); break;
      case Csc: st = rvn_sparse_d_create_csc(r.out, r.base, r.rows, r.cols, r.start, r.end, r.idx, r.v); break;
      // COO has no row ends: start carries the row numbers and idx the columns.
      case Coo: st = rvn_sparse_d_create_coo(r.out, r.base, r.rows, r.cols, r.nnz_or_block, r.start, r.idx, r.v); break;
      case Bsr:
        st = rvn_sparse_d_create_bsr(r.out, r.base, RVN_SPARSE_LAYOUT_ROW_MAJOR, r.rows, r.cols, r.nnz_or_block,
                                     r.start, r.end, r.idx, r.v);
        break;
    }
    EXPECT_EQ(st, r.want) << r.what;
    // A refused call must leave h null and a successful one must set it.
    EXPECT_EQ(h != nullptr, r.want == 0) << r.what;
    if (h) EXPECT_EQ(rvn_sparse_destroy(h), 0);
  }
}

// An export call on an array of its output addresses (CSR and CSC order).
using ExportCall = std::function<rvn_sparse_status_t(void* const*)>;
// Adapts a CSR or CSC export with value type T to the common ExportCall form, casting the cells
// p[0] to p[6] back to the types the export takes. The lambda copies the export function and the
// handle, so it can be kept in a table.
template <class T, class F>
ExportCall cs_export(F export_fn, rvn_sparse_matrix_t h) {
  return [=](void* const* p) {
    return export_fn(h, static_cast<int32_t*>(p[0]), static_cast<rvn_int*>(p[1]), static_cast<rvn_int*>(p[2]),
                     static_cast<rvn_int**>(p[3]), static_cast<rvn_int**>(p[4]), static_cast<rvn_int**>(p[5]),
                     static_cast<T**>(p[6]));
  };
}

// An export stores into every address it is given: a null one among them
// is refused with the invalid-value status before anything is stored, in
// each storage and precision and in the by-address form.
TEST(InspectorExecutorCompute, ExportRefusesNullAddresses) {
  const std::vector<rvn_int> ptr = {0, 2, 3}, col = {0, 1, 1};
  const std::vector<double> val = {1, 2, 3};
  const std::vector<float> sval = {1, 2, 3};
  const std::vector<std::complex<float>> cval = {1, 2, 3};
  const std::vector<std::complex<double>> zval = {1, 2, 3};
  rvn_sparse_matrix_t d = nullptr, f = nullptr, c = nullptr, z = nullptr, b = nullptr;
  ASSERT_EQ(rvn_sparse_d_create_csr(&d, 0, 2, 2, ptr.data(), ptr.data() + 1, col.data(), val.data()), 0);
  ASSERT_EQ(rvn_sparse_s_create_csr(&f, 0, 2, 2, ptr.data(), ptr.data() + 1, col.data(), sval.data()), 0);
  ASSERT_EQ(rvn_sparse_c_create_csr(&c, 0, 2, 2, ptr.data(), ptr.data() + 1, col.data(),
                                    reinterpret_cast<const RVN_Complex8*>(cval.data())),
            0);
  ASSERT_EQ(rvn_sparse_z_create_csr(&z, 0, 2, 2, ptr.data(), ptr.data() + 1, col.data(),
                                    reinterpret_cast<const RVN_Complex16*>(zval.data())),
            0);
  ASSERT_EQ(rvn_sparse_d_create_bsr(&b, 0, RVN_SPARSE_LAYOUT_ROW_MAJOR, 2, 2, 1, ptr.data(), ptr.data() + 1,
                                    col.data(), val.data()),
            0);
  // The outputs, each a cell holding a sentinel; a call gets their
  // addresses, one of them (or none, -1) null.
  struct Outputs {
    int32_t base = -5, layout = -5;
    rvn_int rows = -5, cols = -5, block = -5;
    // The pointer cells start with the address of rows, which is neither null nor an address the
    // export would give. As they point into their own object, Outputs is passed by reference and
    // not copied.
    void *start = &rows, *end = &rows, *idx = &rows, *vals = &rows;
  };
  auto ptrs = [](Outputs& o, int null_at, int count) {
    // layout and block come last, so the first 7 addresses serve CSR and CSC and all 9 serve BSR;
    // resize cuts the list to the form in use.
    std::vector<void*> p = {&o.base, &o.rows, &o.cols, &o.start, &o.end, &o.idx, &o.vals, &o.layout, &o.block};
    p.resize(static_cast<size_t>(count));
    if (null_at >= 0) p[static_cast<size_t>(null_at)] = nullptr;
    return p;
  };
  const rvn_sparse_matrix_t dh = d;
  const std::vector<std::tuple<const char*, int, ExportCall>> exports = {
      {"d csr", 7, cs_export<double>(&rvn_sparse_d_export_csr, d)},
      {"d csc", 7, cs_export<double>(&rvn_sparse_d_export_csc, d)},
      {"s csr", 7, cs_export<float>(&rvn_sparse_s_export_csr, f)},
      {"c csc", 7, cs_export<RVN_Complex8>(&rvn_sparse_c_export_csc, c)},
      {"z csr", 7, cs_export<RVN_Complex16>(&rvn_sparse_z_export_csr, z)},
      {"d csr by address", 7,
       [&](void* const* p) { return RVN_SPARSE_D_EXPORT_CSR(&dh, p[0], p[1], p[2], p[3], p[4], p[5], p[6]); }},
      {"d bsr", 9, [&](void* const* p) {
         // BSR puts layout after base and the block order after cols, so p[7] and p[8] are taken
         // out of turn.
         return rvn_sparse_d_export_bsr(b, static_cast<int32_t*>(p[0]), static_cast<int32_t*>(p[7]),
                                        static_cast<rvn_int*>(p[1]), static_cast<rvn_int*>(p[2]),
                                        static_cast<rvn_int*>(p[8]), static_cast<rvn_int**>(p[3]),
                                        static_cast<rvn_int**>(p[4]), static_cast<rvn_int**>(p[5]),
                                        static_cast<double**>(p[6]));
       }},
  };
  for (const auto& [what, count, call] : exports) {
    // Round -1 is the good call with no address null; rounds 0 to count - 1 each make one address
    // null.
    for (int null_at = -1; null_at < count; ++null_at) {
      Outputs o;
      const std::vector<void*> p = ptrs(o, null_at, count);
      EXPECT_EQ(call(p.data()), null_at < 0 ? 0 : 3) << what << ", address " << null_at << " null";
      if (null_at < 0) {
        EXPECT_EQ(o.rows, 2) << what;
        continue;
      }
      // Cells before the null address are checked as well as those after it, so an export that
      // stores as it goes and stops at the null would fail.
      EXPECT_EQ(o.base, -5) << what;
      EXPECT_EQ(o.rows, -5) << what;
      EXPECT_EQ(o.start, &o.rows) << what;
      EXPECT_EQ(o.vals, &o.rows) << what;
    }
  }
  for (rvn_sparse_matrix_t h : {d, f, c, z, b}) EXPECT_EQ(rvn_sparse_destroy(h), 0);
}

// Columns given out of order are sorted and entries given twice at one
// place add up, in CSR and in CSC: the export shows the matrix so, and the
// products use it.
TEST(InspectorExecutorCompute, UnsortedAndDuplicateEntries) {
  // row 0: (0, 2) = 1, (0, 0) = 2, (0, 2) = 3; row 1: (1, 1) = 4, (1, 0) = 5
  const std::vector<rvn_int> ptr = {1, 4, 6}, idx = {3, 1, 3, 2, 1};
  const std::vector<double> val = {1, 2, 3, 4, 5};
  // The two entries at (0, 2) add up to 1 + 3 = 4, and row 1, given as 4 then 5 in reverse column
  // order, comes out as 5, 4.
  const double want[2][3] = {{2, 0, 4}, {5, 4, 0}};
  const rvn_matrix_descr gen = {RVN_SPARSE_MATRIX_TYPE_GENERAL, RVN_SPARSE_FILL_MODE_FULL, RVN_SPARSE_DIAG_NON_UNIT};
  for (bool csc : {false, true}) {
    rvn_sparse_matrix_t h = nullptr;
    // CSC of the transpose: the same arrays read by columns
    const rvn_int rows = csc ? 3 : 2, cols = csc ? 2 : 3;
    ASSERT_EQ(csc ? rvn_sparse_d_create_csc(&h, 1, rows, cols, ptr.data(), ptr.data() + 1, idx.data(), val.data())
                  : rvn_sparse_d_create_csr(&h, 1, rows, cols, ptr.data(), ptr.data() + 1, idx.data(), val.data()),
              0);
    // Read as CSC the arrays make the 3 x 2 transpose, so the expected table is read with its
    // indices swapped.
    auto at = [&](rvn_int i, rvn_int j) { return csc ? want[j][i] : want[i][j]; };
    int32_t base = -1;
    rvn_int r = 0, c = 0, *start = nullptr, *end = nullptr, *col = nullptr;
    double* v = nullptr;
    ASSERT_EQ(rvn_sparse_d_export_csr(h, &base, &r, &c, &start, &end, &col, &v), 0);
    EXPECT_EQ(base, 1);
    for (rvn_int i = 0; i < r; ++i) {
      std::vector<double> row(static_cast<size_t>(c), 0.0);
      for (rvn_int q = start[i] - 1; q < end[i] - 1; ++q) {
        // Strictly ascending columns show both that the row is sorted and that no place appears
        // twice.
        if (q > start[i] - 1) EXPECT_LT(col[q - 1], col[q]) << "row " << i << (csc ? " csc" : " csr");
        row[static_cast<size_t>(col[q] - 1)] = v[q];
      }
      for (rvn_int j = 0; j < c; ++j) EXPECT_EQ(row[static_cast<size_t>(j)], at(i, j)) << i << "," << j;
    }
    const std::vector<double> x = {1, -2, 3};
    std::vector<double> y(3, 7.0);
    ASSERT_EQ(rvn_sparse_d_mv(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, h, gen, x.data(), 0.0, y.data()), 0);
    for (rvn_int i = 0; i < r; ++i) {
      double s = 0;
      for (rvn_int j = 0; j < c; ++j) s += at(i, j) * x[static_cast<size_t>(j)];
      EXPECT_EQ(y[static_cast<size_t>(i)], s);
    }
    rvn_sparse_destroy(h);
  }
}

// Every descriptor kind, triangle and diagonal under every operation on a
// double complex handle, products and triangular solves against the dense
// matrix the descriptor makes (Hermitian mirrors conjugated); then the
// transposed copy that optimize() prepares for announced transposed
// products, and set_value() reaching it.
TEST(InspectorExecutorCompute, DescribedProductsAndSolvesEveryOperation) {
  // a real diagonal, as a Hermitian matrix has
  auto stored = [](rvn_int i, rvn_int j) { return cd(a_at(i, j), a_at(i, j) == 0 ? 0.0 : 0.25 * double(i - j) * (j + 1)); };
  std::vector<cd> val;
  std::vector<rvn_int> ptr = {0}, col;
  for (rvn_int i = 0; i < n; ++i) {
    for (rvn_int j = n - 1; j >= 0; --j)  // columns given in reverse
      if (a_at(i, j) != 0) {
        col.push_back(j);
        // The imaginary part is 0.25 (i - j)(j + 1): 0 on the diagonal, while (0, 2) holds 1 -
        // 1.5i. A missed conjugation therefore changes the off-diagonal terms.
        val.push_back(stored(i, j));
      }
    ptr.push_back(static_cast<rvn_int>(col.size()));
  }
  rvn_sparse_matrix_t h = nullptr;
  ASSERT_EQ(rvn_sparse_z_create_csr(&h, RVN_SPARSE_INDEX_BASE_ZERO, n, n, ptr.data(), ptr.data() + 1, col.data(),
                                    reinterpret_cast<const RVN_Complex16*>(val.data())),
            0);
  // The complex counterpart of effective(): the mirror of a Hermitian matrix is conjugated, that
  // of a symmetric one is not. Under the lower triangle the Hermitian (0, 1) is the conjugate of
  // -1 + 0.25i.
  auto eff = [&](int type, int mode, int diag, rvn_int i, rvn_int j) {
    const bool in = mode == RVN_SPARSE_FILL_MODE_LOWER ? i >= j : i <= j;
    switch (type) {
      case RVN_SPARSE_MATRIX_TYPE_SYMMETRIC: return in ? stored(i, j) : stored(j, i);
      case RVN_SPARSE_MATRIX_TYPE_HERMITIAN: return in ? stored(i, j) : std::conj(stored(j, i));
      case RVN_SPARSE_MATRIX_TYPE_TRIANGULAR:
        return i == j ? (diag == RVN_SPARSE_DIAG_UNIT ? cd(1) : stored(i, i)) : in ? stored(i, j) : cd(0);
      case RVN_SPARSE_MATRIX_TYPE_DIAGONAL:
        return i == j ? (diag == RVN_SPARSE_DIAG_UNIT ? cd(1) : stored(i, i)) : cd(0);
      default: return stored(i, j);
    }
  };
  auto op_eff = [&](int op, const rvn_matrix_descr& d, rvn_int i, rvn_int j) {
    // The descriptor is applied first and the operation to its result, so a transposed lower
    // triangle acts as an upper one. The conjugate is taken after the indices are swapped.
    if (op == RVN_SPARSE_OP_NON_TRANSPOSE) return eff(d.type, d.mode, d.diag, i, j);
    const cd v = eff(d.type, d.mode, d.diag, j, i);
    return op == RVN_SPARSE_OP_CONJUGATE_TRANSPOSE ? std::conj(v) : v;
  };
  std::vector<cd> x(n), y0(n);
  for (rvn_int i = 0; i < n; ++i) {
    x[i] = cd(kX[i], 0.5 * kY[i]);
    y0[i] = cd(kY[i], -1.0);
  }
  // Both scalars are complex, so a kernel using their real parts alone fails. al and be repeat
  // them in the type the reference computes with.
  const RVN_Complex16 alpha = {1.5, -0.5}, beta = {0.5, 0.25};
  const cd al(1.5, -0.5), be(0.5, 0.25);
  auto as_z = [](std::vector<cd>& v) { return reinterpret_cast<RVN_Complex16*>(v.data()); };
  auto near = [](const std::vector<cd>& got, const std::vector<cd>& want, const std::string& what) {
    for (rvn_int i = 0; i < n; ++i) EXPECT_LT(std::abs(got[i] - want[i]), 1e-12) << what << " at " << i;
  };
  struct D {
    int type, mode, diag;
  };
  const D descrs[] = {{0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}, {3, 0, 0},
                      {3, 0, 1}, {3, 1, 0}, {3, 1, 1}, {4, 0, 0}, {4, 0, 1}};
  // the second pass after optimize() has prepared announced solves
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      const rvn_matrix_descr tri = {RVN_SPARSE_MATRIX_TYPE_TRIANGULAR, RVN_SPARSE_FILL_MODE_UPPER,
                                    RVN_SPARSE_DIAG_NON_UNIT};
      // The hint comes before optimize(), which acts on what was announced. One triangle and
      // operation is announced, yet the pass runs all descriptors again: the prepared data must
      // not disturb the others.
      ASSERT_EQ(rvn_sparse_set_sv_hint(h, RVN_SPARSE_OP_NON_TRANSPOSE, tri, 20), 0);
      ASSERT_EQ(rvn_sparse_optimize(h), 0);
    }
  for (const D& dd : descrs)
    for (int op = 0; op < 3; ++op) {
      const rvn_matrix_descr d = {dd.type, dd.mode, dd.diag};
      const std::string what = "pass " + std::to_string(pass) + " type " + std::to_string(d.type) + " mode " +
                               std::to_string(d.mode) + " diag " + std::to_string(d.diag) + " op " +
                               std::to_string(op);
      std::vector<cd> y = y0, want(n);
      ASSERT_EQ(rvn_sparse_z_mv(op, alpha, h, d, as_z(x), beta, as_z(y)), 0) << what;
      for (rvn_int i = 0; i < n; ++i) {
        cd s = 0;
        for (rvn_int j = 0; j < n; ++j) s += op_eff(op, d, i, j) * x[j];
        want[i] = al * s + be * y0[i];
      }
      near(y, want, "mv " + what);
      // Solves are made for the triangular and diagonal kinds. The comparison relies on those two
      // types having the highest numbers.
      if (d.type < RVN_SPARSE_MATRIX_TYPE_TRIANGULAR) continue;
      // op(T) y = alpha x, one column and two row-major columns
      ASSERT_EQ(rvn_sparse_z_trsv(op, alpha, h, d, as_z(x), as_z(y)), 0) << what;
      std::vector<cd> two(2 * n), out2(2 * n);
      for (rvn_int i = 0; i < n; ++i) two[2 * i] = two[2 * i + 1] = x[i];
      // Two equal right-hand sides; the second solution is compared with the single-column y and
      // so does not need its own residual.
      ASSERT_EQ(rvn_sparse_z_trsm(op, alpha, h, d, RVN_SPARSE_LAYOUT_ROW_MAJOR, as_z(two), 2, 2, as_z(out2), 2), 0);
      for (rvn_int i = 0; i < n; ++i) {
        cd s = 0;
        for (rvn_int j = 0; j < n; ++j) s += op_eff(op, d, i, j) * y[j];
        want[i] = al * x[i];
        // y0 holds op(T) y for the comparison with alpha x; it has to be refilled afterwards, as
        // the next round's product starts from it.
        y0[i] = s;  // reused as the product of the solution
        EXPECT_LT(std::abs(out2[2 * i + 1] - y[i]), 1e-12) << "trsm " << what;
      }
      near(y0, want, "trsv " + what);
      for (rvn_int i = 0; i < n; ++i) y0[i] = cd(kY[i], -1.0);
    }
  }
  // repeated conjugate-transposed products, prepared, then a changed value
  const rvn_matrix_descr gen = {RVN_SPARSE_MATRIX_TYPE_GENERAL, RVN_SPARSE_FILL_MODE_FULL, RVN_SPARSE_DIAG_NON_UNIT};
  // Announces 50 products for optimize() to prepare. The later set_value must reach what was
  // prepared, or the product would still use the old (2, 4).
  ASSERT_EQ(rvn_sparse_set_mv_hint(h, RVN_SPARSE_OP_CONJUGATE_TRANSPOSE, gen, 50), 0);
  ASSERT_EQ(rvn_sparse_optimize(h), 0);
  ASSERT_EQ(rvn_sparse_z_set_value(h, 2, 4, RVN_Complex16{9, 1}), 0);
  std::vector<cd> y = y0, want(n);
  ASSERT_EQ(rvn_sparse_z_mv(RVN_SPARSE_OP_CONJUGATE_TRANSPOSE, alpha, h, gen, as_z(x), beta, as_z(y)), 0);
  for (rvn_int i = 0; i < n; ++i) {
    cd s = 0;
    // The operation reads (j, i), so the changed entry (2, 4) is met at j = 2, i = 4.
    for (rvn_int j = 0; j < n; ++j) s += std::conj(j == 2 && i == 4 ? cd(9, 1) : stored(j, i)) * x[j];
    want[i] = al * s + be * y0[i];
  }
  near(y, want, "optimized conjugate transpose");
  // a symmetric descriptor on a matrix that is not square is refused
  rvn_sparse_matrix_t wide = nullptr;
  const std::vector<rvn_int> wp = {0, 1, 2};
  const std::vector<rvn_int> wc = {0, 2};
  ASSERT_EQ(rvn_sparse_z_create_csr(&wide, 0, 2, 3, wp.data(), wp.data() + 1, wc.data(), as_z(x)), 0);
  const rvn_matrix_descr sym = {RVN_SPARSE_MATRIX_TYPE_SYMMETRIC, RVN_SPARSE_FILL_MODE_LOWER, RVN_SPARSE_DIAG_NON_UNIT};
  EXPECT_EQ(rvn_sparse_z_mv(0, alpha, wide, sym, as_z(x), beta, as_z(y)), RVN_SPARSE_STATUS_INVALID_VALUE);
  rvn_sparse_destroy(wide);
  rvn_sparse_destroy(h);
}

}  // namespace

namespace {

// Products of many columns, C = alpha op(A) B + beta C, against a dense
// product: a rectangular complex matrix under every operation, before and
// after optimize() has prepared the transposes, both layouts, column
// counts below, at and past a block of columns, and leading dimensions
// with padding that must stay untouched.
TEST(InspectorExecutorCompute, ManyColumnsAgainstADenseProduct) {
  constexpr rvn_int rows = 7, cols = 4;
  std::vector<cd> dense(rows * cols), val;
  std::vector<rvn_int> ptr{0}, col;
  for (rvn_int i = 0; i < rows; ++i) {
    for (rvn_int j = 0; j < cols; ++j)
      if ((i * 3 + j * 5) % 4 != 0) {
        const cd v(1.0 + i - 0.5 * j, (i + j) % 3 - 1.0);
        dense[i * cols + j] = v;
        col.push_back(j);
        val.push_back(v);
      }
    ptr.push_back(static_cast<rvn_int>(col.size()));
  }
  rvn_sparse_matrix_t h = nullptr;
  ASSERT_EQ(rvn_sparse_z_create_csr(&h, RVN_SPARSE_INDEX_BASE_ZERO, rows, cols, ptr.data(), ptr.data() + 1, col.data(),
                                    reinterpret_cast<RVN_Complex16*>(val.data())),
            0);
  const rvn_matrix_descr gen = {RVN_SPARSE_MATRIX_TYPE_GENERAL, RVN_SPARSE_FILL_MODE_FULL, RVN_SPARSE_DIAG_NON_UNIT};
  const cd al(1.5, -0.5);
  const RVN_Complex16 alpha = {1.5, -0.5};
  // Fills what lies between the used parts of b and c. In b it would spoil a sum, in c it must
  // still be there after the call.
  const cd pad(-99.0, 99.0);
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      // Both transposed operations are announced before optimize(), so the second pass can run on
      // prepared copies and must still match the dense product.
      ASSERT_EQ(rvn_sparse_set_mv_hint(h, RVN_SPARSE_OP_TRANSPOSE, gen, 100), 0);
      ASSERT_EQ(rvn_sparse_set_mv_hint(h, RVN_SPARSE_OP_CONJUGATE_TRANSPOSE, gen, 100), 0);
      ASSERT_EQ(rvn_sparse_optimize(h), 0);
    }
    for (int32_t op : {RVN_SPARSE_OP_NON_TRANSPOSE, RVN_SPARSE_OP_TRANSPOSE, RVN_SPARSE_OP_CONJUGATE_TRANSPOSE})
      for (int32_t layout : {RVN_SPARSE_LAYOUT_ROW_MAJOR, RVN_SPARSE_LAYOUT_COLUMN_MAJOR})
        for (rvn_int nvec : {2, 8, 11, 17})
          for (const cd be : {cd(0, 0), cd(0.5, 0.25)}) {
            const std::string what = "pass " + std::to_string(pass) + " op " + std::to_string(op) + " layout " +
                                     std::to_string(layout) + " columns " + std::to_string(nvec) +
                                     (be == cd(0, 0) ? " beta 0" : " beta 0.5+0.25i");
            // in is the length of a column of B and out that of C: 4 and 7 for the plain product,
            // 7 and 4 for the transposed ones.
            const rvn_int in = op == RVN_SPARSE_OP_NON_TRANSPOSE ? cols : rows;
            const rvn_int out = op == RVN_SPARSE_OP_NON_TRANSPOSE ? rows : cols;
            const bool rm = layout == RVN_SPARSE_LAYOUT_ROW_MAJOR;
            // The stride is the number of columns in row-major order and the column length
            // otherwise, plus padding. With 8 columns in row-major order ldb is 11 and ldc is 10.
            const rvn_int ldb = (rm ? nvec : in) + 3, ldc = (rm ? nvec : out) + 2;
            auto at = [rm](rvn_int ld, rvn_int i, rvn_int k) { return rm ? i * ld + k : i + k * ld; };
            std::vector<cd> b(static_cast<size_t>(ldb * (rm ? in : nvec)), pad);
            std::vector<cd> c(static_cast<size_t>(ldc * (rm ? out : nvec)), pad);
            for (rvn_int i = 0; i < in; ++i)
              for (rvn_int k = 0; k < nvec; ++k) b[at(ldb, i, k)] = cd(i - 0.25 * k, k % 3);
            for (rvn_int i = 0; i < out; ++i)
              for (rvn_int k = 0; k < nvec; ++k) c[at(ldc, i, k)] = cd(k, -i);
            // Copied from c with its padding, so the comparison over the whole array also checks
            // that the padding is untouched.
            std::vector<cd> want = c;
            for (rvn_int i = 0; i < out; ++i)
              for (rvn_int k = 0; k < nvec; ++k) {
                cd s = 0;
                for (rvn_int j = 0; j < in; ++j) {
                  const cd a = op == RVN_SPARSE_OP_NON_TRANSPOSE ? dense[i * cols + j] : dense[j * cols + i];
                  s += (op == RVN_SPARSE_OP_CONJUGATE_TRANSPOSE ? std::conj(a) : a) * b[at(ldb, j, k)];
                }
                want[at(ldc, i, k)] = al * s + (be == cd(0, 0) ? cd(0, 0) : be * c[at(ldc, i, k)]);
              }
            const RVN_Complex16 beta = {be.real(), be.imag()};
            ASSERT_EQ(rvn_sparse_z_mm(op, alpha, h, gen, layout, b.data(), nvec, ldb, beta, c.data(), ldc), 0) << what;
            for (size_t e = 0; e < c.size(); ++e) EXPECT_LT(std::abs(c[e] - want[e]), 1e-12) << what << " at " << e;
          }
  }
  rvn_sparse_destroy(h);
}

// Triangular solves on a handle that stores one triangle only (the
// diagonal ending or starting every row) after optimize() has prepared
// announced solves, and the same matrices with the other triangle's
// entries too: residuals of the dense triangle for every operation and
// both diagonals.
TEST(InspectorExecutorCompute, SolvesOnAStoredTriangleAgainstItsDenseProduct) {
  constexpr rvn_int m = 6;
  // The diagonal runs from 3 to 8. Off it the value is 0.25 (i - j) + 0.5, or 0 where 5i + 3j is a
  // multiple of 4; (1, 0) gives 0.75. The formula itself gives 0 for j = i + 2, so such places are
  // not stored either.
  auto entry = [](rvn_int i, rvn_int j) { return i == j ? 3.0 + i : ((i * 5 + j * 3) % 4 == 0 ? 0.0 : 0.25 * (i - j) + 0.5); };
  for (const char tri : {'L', 'U'})
    for (const bool both : {false, true}) {
      std::vector<rvn_int> ptr{0}, col;
      std::vector<double> val;
      for (rvn_int i = 0; i < m; ++i) {
        for (rvn_int j = 0; j < m; ++j) {
          // Columns are visited in ascending order, so with one triangle stored the diagonal is
          // the last entry of a lower row and the first of an upper one.
          const bool in = tri == 'L' ? j <= i : j >= i;
          if ((in || both) && entry(i, j) != 0) {
            col.push_back(j);
            val.push_back(entry(i, j));
          }
        }
        ptr.push_back(static_cast<rvn_int>(col.size()));
      }
      rvn_sparse_matrix_t h = nullptr;
      ASSERT_EQ(rvn_sparse_d_create_csr(&h, RVN_SPARSE_INDEX_BASE_ZERO, m, m, ptr.data(), ptr.data() + 1, col.data(),
                                        val.data()),
                0);
      const int32_t fill = tri == 'L' ? RVN_SPARSE_FILL_MODE_LOWER : RVN_SPARSE_FILL_MODE_UPPER;
      // The unit case runs on the same handle, whose stored diagonal of 3 to 8 must then be
      // ignored.
      for (const int32_t diag : {RVN_SPARSE_DIAG_NON_UNIT, RVN_SPARSE_DIAG_UNIT}) {
        const rvn_matrix_descr d = {RVN_SPARSE_MATRIX_TYPE_TRIANGULAR, fill, diag};
        // Announced for the plain operation; the transposed solve runs on the same prepared handle
        // and must be right too.
        ASSERT_EQ(rvn_sparse_set_sv_hint(h, RVN_SPARSE_OP_NON_TRANSPOSE, d, 10), 0);
        ASSERT_EQ(rvn_sparse_optimize(h), 0);
        for (int32_t op : {RVN_SPARSE_OP_NON_TRANSPOSE, RVN_SPARSE_OP_TRANSPOSE}) {
          const std::string what = std::string(1, tri) + (both ? " both triangles stored" : " one triangle stored") +
                                   (diag == RVN_SPARSE_DIAG_UNIT ? " unit" : " non-unit") + " op " + std::to_string(op);
          std::vector<double> x(m), y(m, -7.0);
          for (rvn_int i = 0; i < m; ++i) x[i] = 1.0 - 0.5 * i;
          ASSERT_EQ(rvn_sparse_d_trsv(op, 2.0, h, d, x.data(), y.data()), 0) << what;
          for (rvn_int i = 0; i < m; ++i) {
            double s = 0;
            for (rvn_int j = 0; j < m; ++j) {
              // Place (i, j) of op(T) is place (r, c) of T; the triangle is tested on (r, c),
              // since the descriptor speaks of the matrix before the operation.
              const rvn_int r = op == RVN_SPARSE_OP_NON_TRANSPOSE ? i : j, c = op == RVN_SPARSE_OP_NON_TRANSPOSE ? j : i;
              const bool in = tri == 'L' ? c <= r : c >= r;
              const double t = r == c ? (diag == RVN_SPARSE_DIAG_UNIT ? 1.0 : entry(r, r)) : in ? entry(r, c) : 0.0;
              s += t * y[j];
            }
            EXPECT_NEAR(s, 2.0 * x[i], 1e-12) << what << " row " << i;
          }
        }
      }
      rvn_sparse_destroy(h);
    }
}

}  // namespace

// Real products of one and many columns, C = alpha op(A) B + beta C, bit
// for bit against each row's sum formed here in the stored order, one
// rounded product and one rounded sum at a time (this file is built
// without fused multiply-adds): under a fixed reproducibility branch,
// whichever build of the kernels the branch and the processor choose must
// round as this loop does. Under the automatic branch a build may fuse:
// each result then lies within the rounding of its sum. Rows of 0 to 12
// entries, values whose sums round differently in any other order or
// fused, non-transposed and transposed after optimize(), both layouts,
// every column count from 1 to 17 (below, at and past a block, and every
// width of a last block), single and double precision; nothing written
// outside the result's columns.
template <class R>
struct RealProducts {
  static constexpr rvn_int rows = 37, cols = 29;
  std::vector<R> val;
  std::vector<rvn_int> ptr{0}, col;
  RealProducts() {
    for (rvn_int i = 0; i < rows; ++i) {
      // Row i starts in column (7i) % 5 and stays within 3 (i % 5) columns from there, in steps of
      // 1 to 3. Rows 0, 5, 10 and so on are empty; row 1 starts at 2 and holds columns 2 and 3.
      for (rvn_int j = (i * 7) % 5; j < cols && j - (i * 7) % 5 < 3 * (i % 5); j += 1 + (i + j) % 3) {
        col.push_back(j);
        val.push_back(static_cast<R>(std::sin(1.0 + 0.37 * static_cast<double>(i * cols + j)) * 3.1));
      }
      ptr.push_back(static_cast<rvn_int>(col.size()));
    }
  }
  // Row i of op(A) (the stored row, or the transpose's row from a pass over
  // the stored ones in order, as a transposed copy holds it) times column
  // k of B, in the kernels' order.
  // With magnitude, the sum of the products' magnitudes instead.
  R product(bool trans, const std::vector<R>& b, rvn_int i, rvn_int k, bool rm, rvn_int ldb,
            bool magnitude = false) const {
    auto at = [rm](rvn_int ld, rvn_int r, rvn_int kk) { return rm ? r * ld + kk : r + kk * ld; };
    // Each product is rounded to R before it is added. The magnitudes feed the error bound, which
    // must not shrink when terms cancel.
    auto term = [magnitude](R v, R x) { return magnitude ? std::fabs(v * x) : v * x; };
    R s = 0;
    if (!trans) {
      for (rvn_int q = ptr[i]; q < ptr[i + 1]; ++q) s += term(val[q], b[at(ldb, col[q], k)]);
    } else {
      for (rvn_int r = 0; r < rows; ++r)
        for (rvn_int q = ptr[r]; q < ptr[r + 1]; ++q)
          if (col[q] == i) s += term(val[q], b[at(ldb, r, k)]);
    }
    return s;
  }
};

// The functions of one precision come as parameters so that the same test runs for both. The
// caller sets the branch first, so the handle is created and optimized under it. With exact each
// value must be equal; without, it must lie within its bound.
template <class R, class Create, class Mm, class Mv>
void real_products_bit_for_bit(Create create, Mm mm, Mv mv, bool exact) {
  const RealProducts<R> p;
  rvn_sparse_matrix_t h = nullptr;
  ASSERT_EQ(create(&h, RVN_SPARSE_INDEX_BASE_ZERO, p.rows, p.cols, p.ptr.data(), p.ptr.data() + 1, p.col.data(),
                   p.val.data()),
            0);
  const rvn_matrix_descr gen = {RVN_SPARSE_MATRIX_TYPE_GENERAL, RVN_SPARSE_FILL_MODE_FULL, RVN_SPARSE_DIAG_NON_UNIT};
  // Announces the transposed product, so optimize() can prepare the copy whose row order product()
  // follows.
  ASSERT_EQ(rvn_sparse_set_mv_hint(h, RVN_SPARSE_OP_TRANSPOSE, gen, 100), 0);
  ASSERT_EQ(rvn_sparse_optimize(h), 0);
  // 1.3 has no finite binary form, so scaling rounds as well; the reference scales the finished
  // sum, not each term.
  const R alpha = static_cast<R>(1.3), pad = static_cast<R>(-99);
  for (int32_t op : {RVN_SPARSE_OP_NON_TRANSPOSE, RVN_SPARSE_OP_TRANSPOSE})
    for (int32_t layout : {RVN_SPARSE_LAYOUT_ROW_MAJOR, RVN_SPARSE_LAYOUT_COLUMN_MAJOR})
      for (rvn_int nvec = 1; nvec <= 17; ++nvec)
        for (const R beta : {R(0), static_cast<R>(0.7)}) {
          const bool trans = op == RVN_SPARSE_OP_TRANSPOSE, rm = layout == RVN_SPARSE_LAYOUT_ROW_MAJOR;
          const std::string what = std::string(sizeof(R) == 4 ? "single" : "double") + (trans ? " T" : " N") +
                                   (rm ? " row-major" : " column-major") + " columns " + std::to_string(nvec) +
                                   (beta == R(0) ? " beta 0" : " beta 0.7");
          const rvn_int in = trans ? p.rows : p.cols, out = trans ? p.cols : p.rows;
          const rvn_int ldb = (rm ? nvec : in) + 3, ldc = (rm ? nvec : out) + 2;
          auto at3 = [rm](rvn_int ld, rvn_int i, rvn_int k) { return rm ? i * ld + k : i + k * ld; };
          std::vector<R> b(static_cast<size_t>(ldb * (rm ? in : nvec)), pad);
          std::vector<R> c(static_cast<size_t>(ldc * (rm ? out : nvec)), pad);
          for (rvn_int i = 0; i < in; ++i)
            for (rvn_int k = 0; k < nvec; ++k)
              b[at3(ldb, i, k)] = static_cast<R>(std::cos(0.61 * static_cast<double>(i + 31 * k)) * 1.7);
          for (rvn_int i = 0; i < out; ++i)
            for (rvn_int k = 0; k < nvec; ++k) c[at3(ldc, i, k)] = static_cast<R>(0.25 * static_cast<double>(k - i));
          // bound stays 0 for the padding, so even where fusing is allowed the padding must come
          // back unchanged.
          std::vector<R> want = c, bound(c.size(), R(0));
          for (rvn_int i = 0; i < out; ++i)
            for (rvn_int k = 0; k < nvec; ++k) {
              const R s = p.product(trans, b, i, k, rm, ldb);
              // w is still the old value of C while the bound is formed and enters it through
              // beta. The assignment to w therefore has to come last.
              R& w = want[at3(ldc, i, k)];
              // 16 times epsilon, applied to alpha times the summed magnitudes plus the magnitude
              // of beta w. Where terms cancel and the sum is near 0, the bound still follows the
              // size of what was added.
              bound[at3(ldc, i, k)] = 16 * std::numeric_limits<R>::epsilon() *
                                      (alpha * p.product(trans, b, i, k, rm, ldb, true) + std::fabs(beta * w));
              w = beta == R(0) ? alpha * s : alpha * s + beta * w;
            }
          // One column in column-major order is a plain vector, so it goes to mv, which takes no
          // leading dimension. In row-major order one column of b has stride 4 and stays with mm.
          if (nvec == 1 && !rm) {  // one column: the vector product
            ASSERT_EQ(mv(op, alpha, h, gen, b.data(), beta, c.data()), 0) << what;
          } else {
            ASSERT_EQ(mm(op, alpha, h, gen, layout, b.data(), nvec, ldb, beta, c.data(), ldc), 0) << what;
          }
          for (size_t e = 0; e < c.size(); ++e)
            if (exact)
              EXPECT_EQ(c[e], want[e]) << what << " at " << e;
            else
              EXPECT_NEAR(c[e], want[e], bound[e]) << what << " at " << e;
        }
  rvn_sparse_destroy(h);
}

// The fixed branches that choose the generic build (3: the tier-1 request,
// 9: the AVX one), the AVX2 build (10) and the AVX-512 one (12, the AVX2
// build on a processor without AVX-512), then the automatic branch (1).
TEST(InspectorExecutorCompute, RealProductsRoundAsTheirSumsInStoredOrder) {
  // Branch 1 comes last, so the automatic branch is the one left set for whatever runs afterwards.
  for (const int32_t branch : {3, 9, 10, 12, 1}) {
    SCOPED_TRACE("branch " + std::to_string(branch));
    ASSERT_EQ(RVN_CBWR_Set(branch), 0);
    real_products_bit_for_bit<double>(rvn_sparse_d_create_csr, rvn_sparse_d_mm, rvn_sparse_d_mv, branch != 1);
    real_products_bit_for_bit<float>(rvn_sparse_s_create_csr, rvn_sparse_s_mm, rvn_sparse_s_mv, branch != 1);
  }
}
