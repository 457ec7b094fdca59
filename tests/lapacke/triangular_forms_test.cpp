// Real computations through the C LAPACK interface and the core stand-in
// on triangular matrices in rectangular full packed storage (the solve
// and the inverse, against the same operation on the full triangle) and
// on Schur forms (eigenvectors satisfying T x = lambda x, condition
// numbers of a normal form), in both layouts and every precision; and the
// paths of the RFP solve that its scale factor selects.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "lapacke.h"

namespace {

constexpr int kRow = LAPACK_ROW_MAJOR, kCol = LAPACK_COL_MAJOR;

template <class T> struct traits {
  using real = T;
  static constexpr bool complex = false;
};
template <> struct traits<RVN_Complex8> {
  using real = float;
  static constexpr bool complex = true;
};
template <> struct traits<RVN_Complex16> {
  using real = double;
  static constexpr bool complex = true;
};
template <class T> using real_t = typename traits<T>::real;
template <class T> using cx = std::complex<real_t<T>>;

template <class T> cx<T> get(const T& v) {
  if constexpr (traits<T>::complex) return {v.real, v.imag};
  else return {v, 0};
}
template <class T> T put(cx<T> v) {
  if constexpr (traits<T>::complex) return T{v.real(), v.imag()};
  else return v.real();
}
template <class T> double tolerance() { return std::is_same_v<real_t<T>, float> ? 2e-4 : 1e-11; }

int64_t at(int layout, int64_t i, int64_t j, int64_t ld) { return layout == kRow ? i * ld + j : i + j * ld; }

// The entries of one precision.
template <class T> struct api;
#define LK_API(T, p)                                                                   \
  template <> struct api<T> {                                                          \
    static constexpr auto tfsm = &LAPACKE_##p##tfsm;                                   \
    static constexpr auto tftri = &LAPACKE_##p##tftri;                                 \
    static constexpr auto trttf = &LAPACKE_##p##trttf;                                 \
    static constexpr auto tfttr = &LAPACKE_##p##tfttr;                                 \
    static constexpr auto trevc = &LAPACKE_##p##trevc;                                 \
    static constexpr auto trsna = &LAPACKE_##p##trsna;                                 \
  };
LK_API(float, s)
LK_API(double, d)
LK_API(RVN_Complex8, c)
LK_API(RVN_Complex16, z)
#undef LK_API

template <class T> class TriangularForms : public ::testing::Test {};
using Precisions = ::testing::Types<float, double, RVN_Complex8, RVN_Complex16>;
TYPED_TEST_SUITE(TriangularForms, Precisions);

// A well-conditioned triangle of order k held full (k x k, leading
// dimension ld): the diagonal 4 + i, the rest small; the other triangle
// holds values the routines must not read.
template <class T> std::vector<T> triangle(int layout, char uplo, int k, int ld) {
  std::vector<T> a(static_cast<size_t>(ld) * k);
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) {
      const bool in = uplo == 'U' ? i <= j : i >= j;
      cx<T> v = in ? cx<T>(0.3 * (i - 2 * j) + 0.1, traits<T>::complex ? 0.2 * (i + j) - 0.3 : 0) : cx<T>(77, 0);
      if (i == j) v = cx<T>(4 + i, traits<T>::complex ? 0.5 : 0);
      a[at(layout, i, j, ld)] = put<T>(v);
    }
  return a;
}
// Element (i, j) of op(A) for the full triangle, the diagonal taken as
// ones for a unit triangle.
template <class T> cx<T> op_at(const std::vector<T>& a, int layout, int ld, char uplo, char trans, char diag, int i, int j) {
  if (trans != 'N') std::swap(i, j);
  if (i == j && diag == 'U') return 1;
  if (uplo == 'U' ? i > j : i < j) return 0;
  const cx<T> v = get(a[at(layout, i, j, ld)]);
  return trans == 'C' ? std::conj(v) : v;
}

// X from the RFP solve satisfies op(A) X = alpha B (side L, A of order m)
// or X op(A) = alpha B (side R, order n), for both RFP shapes, odd and
// even orders, every triangle, transposition and diagonal, in both
// layouts.
TYPED_TEST(TriangularForms, RfpSolveMatchesTheFullTriangle) {
  using T = TypeParam;
  const int m = 4, n = 3;
  const char tr = traits<T>::complex ? 'C' : 'T';
  const cx<T> alpha(1.5, traits<T>::complex ? -0.5 : 0);
  for (int layout : {kCol, kRow})
    for (char transr : {'N', tr})
      for (char side : {'L', 'R'})
        for (char uplo : {'U', 'L'})
          for (char trans : {'N', tr})
            for (char diag : {'N', 'U'}) {
              const int k = side == 'L' ? m : n, lda = k + 1;
              const std::vector<T> a = triangle<T>(layout, uplo, k, lda);
              std::vector<T> arf(k * (k + 1) / 2);
              ASSERT_EQ(api<T>::trttf(layout, transr, uplo, k, a.data(), lda, arf.data()), 0);
              const int ldb = layout == kRow ? n + 2 : m + 2;
              std::vector<T> b(static_cast<size_t>(ldb) * (layout == kRow ? m : n));
              for (int i = 0; i < m; ++i)
                for (int j = 0; j < n; ++j) b[at(layout, i, j, ldb)] = put<T>(cx<T>(1 + i - j, 0.5 * j));
              const std::vector<T> b0 = b;
              ASSERT_EQ(api<T>::tfsm(layout, transr, side, uplo, trans, diag, m, n, put<T>(alpha), arf.data(), b.data(), ldb), 0);
              for (int i = 0; i < m; ++i)
                for (int j = 0; j < n; ++j) {
                  cx<T> s = 0;
                  if (side == 'L')
                    for (int l = 0; l < m; ++l) s += op_at(a, layout, lda, uplo, trans, diag, i, l) * get(b[at(layout, l, j, ldb)]);
                  else
                    for (int l = 0; l < n; ++l) s += get(b[at(layout, i, l, ldb)]) * op_at(a, layout, lda, uplo, trans, diag, l, j);
                  EXPECT_LT(std::abs(s - alpha * get(b0[at(layout, i, j, ldb)])), tolerance<T>())
                      << layout << transr << side << uplo << trans << diag << " (" << i << "," << j << ")";
                }
            }
}

// The RFP inverse, read back into the full triangle: A inv(A) = I, a unit
// diagonal's positions left as the caller gave them, in both layouts.
TYPED_TEST(TriangularForms, RfpInverse) {
  using T = TypeParam;
  const char tr = traits<T>::complex ? 'C' : 'T';
  for (int layout : {kCol, kRow})
    for (int n : {3, 4})
      for (char transr : {'N', tr})
        for (char uplo : {'U', 'L'})
          for (char diag : {'N', 'U'}) {
            const int lda = n;
            const std::vector<T> a = triangle<T>(layout, uplo, n, lda);
            std::vector<T> arf(n * (n + 1) / 2), inv = a;
            ASSERT_EQ(api<T>::trttf(layout, transr, uplo, n, a.data(), lda, arf.data()), 0);
            ASSERT_EQ(api<T>::tftri(layout, transr, uplo, diag, n, arf.data()), 0);
            ASSERT_EQ(api<T>::tfttr(layout, transr, uplo, n, arf.data(), inv.data(), lda), 0);
            for (int i = 0; i < n; ++i) {
              if (diag == 'U') EXPECT_TRUE(get(inv[at(layout, i, i, lda)]) == get(a[at(layout, i, i, lda)]));
              for (int j = 0; j < n; ++j) {
                cx<T> s = 0;
                for (int l = 0; l < n; ++l)
                  s += op_at(a, layout, lda, uplo, 'N', diag, i, l) * op_at(inv, layout, lda, uplo, 'N', diag, l, j);
                EXPECT_LT(std::abs(s - cx<T>(i == j ? 1 : 0)), tolerance<T>())
                    << layout << n << transr << uplo << diag << " (" << i << "," << j << ")";
              }
            }
          }
}

// The scale factor of the RFP solve: zero (both parts equal to zero) skips
// the checks of A and B, and the solve sets B to zero without reading A;
// any other value, NaN included, has A checked first, then alpha, then
// B. A has order m from the left and n from the right.
TYPED_TEST(TriangularForms, RfpSolveScaleFactor) {
  using T = TypeParam;
  const real_t<T> nan = std::numeric_limits<real_t<T>>::quiet_NaN();
  const int m = 4, n = 2;  // A of order 4 (10 elements) from the left, 2 (3 elements) from the right
  struct Case {
    const char* what;
    cx<T> alpha;
    char side;
    int nan_in_a;  // element of the RFP array made NaN, -1 for none
    bool nan_in_b;
    rvn_int status;
  };
  std::vector<Case> cases = {
      {"zero alpha, NaN in A and B", 0, 'L', 0, true, 0},
      {"NaN alpha", cx<T>(nan, 0), 'L', -1, false, -9},
      {"NaN alpha, NaN in A", cx<T>(nan, 0), 'L', 2, false, -10},
      {"NaN in B", 1, 'L', -1, true, -11},
      {"order m from the left", 1, 'L', 9, false, -10},
      {"order n from the right", 1, 'R', 9, false, 0},
  };
  if constexpr (traits<T>::complex) cases.push_back({"alpha i, NaN in A", cx<T>(0, 1), 'L', 0, false, -10});
  for (int layout : {kCol, kRow})
    for (const Case& c : cases) {
      std::vector<T> arf(10, put<T>(cx<T>(0.5, 0)));
      if (c.nan_in_a >= 0) arf[c.nan_in_a] = put<T>(cx<T>(nan, 0));
      const int ldb = layout == kRow ? n : m;
      std::vector<T> b(m * n, put<T>(cx<T>(2, 1)));
      if (c.nan_in_b) b[3] = put<T>(cx<T>(nan, 0));
      const rvn_int st = api<T>::tfsm(layout, 'N', c.side, 'L', 'N', 'N', m, n, put<T>(c.alpha), arf.data(), b.data(), ldb);
      EXPECT_EQ(st, c.status) << c.what << " layout " << layout;
      if (c.alpha == cx<T>(0))
        for (const T& v : b) EXPECT_TRUE(get(v) == cx<T>(0)) << c.what << " layout " << layout;
    }
}

// ------------------------------------------------- Schur-form routines
// A Schur form of order 4: upper quasi-triangular with the 2 x 2 block
// [1 2; -1.5 1] (eigenvalues 1 +- i sqrt 3) between the real eigenvalues 3
// and -2 for the real precisions; upper triangular with the diagonal
// 3, 1 + 2i, -2 + i/2, 0.5 - i for the complex ones.
template <class T> std::vector<cx<T>> schur_form() {
  std::vector<cx<T>> t(16, 0);  // (i, j) at 4 i + j
  if constexpr (!traits<T>::complex) {
    t[0] = 3, t[1] = 0.5, t[2] = 0.2, t[3] = -0.4;
    t[5] = 1, t[6] = 2, t[7] = 0.7;
    t[9] = -1.5, t[10] = 1, t[11] = 0.3;
    t[15] = -2;
  } else {
    t[0] = {3, 0}, t[1] = {0.5, 0.1}, t[2] = {0.2, -0.3}, t[3] = {-0.4, 0.2};
    t[5] = {1, 2}, t[6] = {0.7, 0.4}, t[7] = {0.3, -0.1};
    t[10] = {-2, 0.5}, t[11] = {0.6, 0.25};
    t[15] = {0.5, -1};
  }
  return t;
}
// The eigenvalues of that form, in the order of its diagonal.
template <class T> std::vector<cx<T>> schur_values() {
  if constexpr (!traits<T>::complex) return {3, cx<T>(1, std::sqrt(3.0)), cx<T>(1, -std::sqrt(3.0)), -2};
  else return {3, cx<T>(1, 2), cx<T>(-2, 0.5), cx<T>(0.5, -1)};
}
// Column j of an eigenvector matrix as complex vectors: the real members
// hold a complex pair in two columns (real part, imaginary part), the
// second eigenvalue of the pair taking the conjugate.
template <class T> std::vector<cx<T>> vector_of(const std::vector<T>& v, int layout, int ld, int j) {
  std::vector<cx<T>> x(4);
  const bool pair_first = !traits<T>::complex && j == 1, pair_second = !traits<T>::complex && j == 2;
  for (int i = 0; i < 4; ++i) {
    if (pair_first) x[i] = cx<T>(get(v[at(layout, i, 1, ld)]).real(), get(v[at(layout, i, 2, ld)]).real());
    else if (pair_second) x[i] = cx<T>(get(v[at(layout, i, 1, ld)]).real(), -get(v[at(layout, i, 2, ld)]).real());
    else x[i] = get(v[at(layout, i, j, ld)]);
  }
  return x;
}
template <class T> std::vector<T> held(const std::vector<cx<T>>& full, int layout, int ld) {
  std::vector<T> t(4 * ld, put<T>(cx<T>(55, 0)));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) t[at(layout, i, j, ld)] = put<T>(full[4 * i + j]);
  return t;
}
// A (y on the left, y^H A = lambda y^H) or A x = lambda x, for the n x n
// matrix a held at 4 i + j.
template <class T>
double residual(const std::vector<cx<T>>& a, const std::vector<cx<T>>& x, cx<T> lambda, bool left) {
  double worst = 0, size = 0;
  for (int i = 0; i < 4; ++i) size = std::max(size, static_cast<double>(std::abs(x[i])));
  for (int i = 0; i < 4; ++i) {
    cx<T> s = 0;
    for (int l = 0; l < 4; ++l) s += left ? std::conj(a[4 * l + i]) * x[l] : a[4 * i + l] * x[l];
    worst = std::max(worst, static_cast<double>(std::abs(s - (left ? std::conj(lambda) : lambda) * x[i])));
  }
  return size > 0.1 ? worst / size : 1e9;
}

// Every right and left eigenvector of the Schur form; and, back-
// transformed by an orthogonal Q handed in vl and vr, those of Q T Q^T.
// Row-major results equal the column-major ones.
TYPED_TEST(TriangularForms, SchurEigenvectors) {
  using T = TypeParam;
  const std::vector<cx<T>> t = schur_form<T>(), lambda = schur_values<T>();
  // Q = I - 2 v v^T / v^T v with v = (1, 2, -1, 1); A = Q T Q^T.
  const double v[4] = {1, 2, -1, 1}, vv = 7;
  std::vector<cx<T>> q(16), a(16, 0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) q[4 * i + j] = (i == j ? 1.0 : 0.0) - 2 * v[i] * v[j] / vv;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 4; ++l) a[4 * i + j] += q[4 * i + k] * t[4 * k + l] * q[4 * j + l];
  for (char howmny : {'A', 'B'}) {
    std::vector<T> first[2];
    for (int layout : {kCol, kRow}) {
      const int ld = 6;
      std::vector<T> tt = held<T>(t, layout, ld);
      std::vector<T> vl = held<T>(howmny == 'B' ? q : std::vector<cx<T>>(16, 0), layout, ld), vr = vl;
      std::vector<rvn_int> select(4, 0);
      rvn_int m = -1;
      ASSERT_EQ(api<T>::trevc(layout, 'B', howmny, select.data(), 4, tt.data(), ld, vl.data(), ld, vr.data(), ld, 4, &m), 0);
      EXPECT_EQ(m, 4);
      const std::vector<cx<T>>& of = howmny == 'B' ? a : t;
      for (int j = 0; j < 4; ++j) {
        EXPECT_LT(residual<T>(of, vector_of(vr, layout, ld, j), lambda[j], false), 50 * tolerance<T>())
            << "right " << j << " " << howmny << " layout " << layout;
        EXPECT_LT(residual<T>(of, vector_of(vl, layout, ld, j), lambda[j], true), 50 * tolerance<T>())
            << "left " << j << " " << howmny << " layout " << layout;
      }
      // The caller's T is unchanged (the complex core restores what it
      // writes) and the padding beyond the fourth column untouched.
      EXPECT_EQ(0, std::memcmp(tt.data(), held<T>(t, layout, ld).data(), tt.size() * sizeof(T)));
      if (layout == kRow)
        for (int i = 0; i < 4; ++i)
          for (int j = 4; j < ld; ++j) EXPECT_TRUE(get(vr[at(layout, i, j, ld)]) == cx<T>(55));
      std::vector<T> both = vl;
      both.insert(both.end(), vr.begin(), vr.end());
      if (layout == kCol) {
        first[0] = both;
      } else {
        for (int i = 0; i < 4; ++i)
          for (int j = 0; j < 4; ++j)
            for (int w = 0; w < 2; ++w)
              EXPECT_LT(std::abs(get(both[w * 24 + at(kRow, i, j, ld)]) - get(first[0][w * 24 + at(kCol, i, j, ld)])),
                        tolerance<T>());
      }
    }
  }
}

// Selected eigenvectors in row-major layout: only the m columns the core
// computed go back; the caller's columns beyond them stay as they were.
TYPED_TEST(TriangularForms, SelectedEigenvectorsRowMajor) {
  using T = TypeParam;
  const std::vector<cx<T>> t = schur_form<T>();
  const int ld = 3, mm = 3;
  std::vector<T> tt = held<T>(t, kRow, 4), vr(4 * ld, put<T>(cx<T>(-9, 0)));
  std::vector<rvn_int> select = {0, 0, 0, 1};  // the last eigenvalue, real in every precision
  rvn_int m = -1;
  ASSERT_EQ(api<T>::trevc(kRow, 'R', 'S', select.data(), 4, tt.data(), 4, nullptr, mm, vr.data(), ld, mm, &m), 0);
  ASSERT_EQ(m, 1);
  EXPECT_LT(residual<T>(t, vector_of(vr, kRow, ld, 0), schur_values<T>()[3], false), 50 * tolerance<T>());
  for (int i = 0; i < 4; ++i)
    for (int j = 1; j < mm; ++j) EXPECT_TRUE(get(vr[at(kRow, i, j, ld)]) == cx<T>(-9)) << i << "," << j;
}

// Condition numbers of a normal Schur form (diagonal 1, 3, 6): every
// eigenvalue's is 1 and every eigenvector's separation is the distance to
// the nearest other eigenvalue. Job E leaves sep alone (and runs without a
// workspace), job V leaves s alone; both layouts.
TYPED_TEST(TriangularForms, SchurConditionNumbers) {
  using T = TypeParam;
  const int n = 3, ld = 4;
  for (int layout : {kCol, kRow})
    for (char job : {'B', 'E', 'V'}) {
      std::vector<T> tt(n * ld, put<T>(cx<T>(0, 0))), vl(n * ld), vr(n * ld);
      const double d[3] = {1, 3, 6};
      for (int i = 0; i < n; ++i) tt[at(layout, i, i, ld)] = put<T>(cx<T>(d[i], 0));
      std::vector<rvn_int> select(n, 1);
      rvn_int m = -1;
      ASSERT_EQ(api<T>::trevc(layout, 'B', 'A', select.data(), n, tt.data(), ld, vl.data(), ld, vr.data(), ld, n, &m), 0);
      std::vector<real_t<T>> s(n, -1), sep(n, -1);
      m = -1;
      ASSERT_EQ(api<T>::trsna(layout, job, 'A', select.data(), n, tt.data(), ld, vl.data(), ld, vr.data(), ld, s.data(),
                              sep.data(), n, &m), 0);
      EXPECT_EQ(m, n);
      const double want_sep[3] = {2, 2, 3};
      for (int i = 0; i < n; ++i) {
        if (job == 'V') EXPECT_EQ(s[i], -1);
        else EXPECT_NEAR(s[i], 1, tolerance<T>()) << job << " layout " << layout;
        if (job == 'E') EXPECT_EQ(sep[i], -1);
        else EXPECT_NEAR(sep[i], want_sep[i], 10 * tolerance<T>()) << job << " layout " << layout;
      }
    }
}

}  // namespace
