/*
 * Turns logical matrices and vectors of double complex values into the storage of a given element
 * type and layout and back, and computes expected results with plain loops. Operands come from a
 * seed, go through a store template to the routine under test, return through the matching load
 * template and are compared by distance. Error reports take another path: xerbla appends them to
 * one shared list, which the expectation functions read without clearing, so a test clears it
 * beforehand. The templates are instantiated at the end for four element types, and a further type
 * needs a line there.
 */
#include "support.hpp"

#include <cmath>
#include <random>

// Every report of the xerbla chain lands here: the CBLAS reports with
// their C name, those of the Fortran-convention wrappers with theirs.
extern "C" void xerbla(const char* name, const rvn_int* pos, int32_t len) {
  // The name is taken by its length and need not end in a null; the position is read at once, so
  // the entry keeps no pointer to the caller's data.
  ct::reports().push_back({std::string(name, static_cast<size_t>(len)), *pos, len});
}

namespace ct {

std::vector<Report>& reports() {
  static std::vector<Report> r;
  return r;
}

void expect_report(const std::string& name, rvn_int pos) {
  // On a mismatch the assertion returns from this function only, which keeps the indexing below
  // off an empty list while the calling test goes on.
  ASSERT_EQ(reports().size(), 1u) << "expected one report " << name << " " << pos;
  EXPECT_EQ(reports()[0].name, name);
  EXPECT_EQ(reports()[0].pos, pos) << name;
}

void expect_no_report() {
  // The streamed values are evaluated only on failure, when at least one report exists, so the
  // index 0 is valid there.
  EXPECT_TRUE(reports().empty()) << reports().size() << " reports, first " << reports()[0].name << " "
                                 << reports()[0].pos;
}

int32_t live_blocks() {
  int32_t blocks = 0;
  RVN_Mem_Stat(&blocks);
  return blocks;
}

namespace {
// Outside [-1, 1], so it cannot equal a value drawn by random_vec; the raised diagonal of
// triangular_operand can come near it for n from 6 to 8.
const Z kMarker(7, 0);
}

Mat random_mat(rvn_int r, rvn_int c, unsigned seed, bool complex) {
  Mat m(r, c);
  m.v = random_vec(r * c, seed, complex);
  return m;
}

std::vector<Z> random_vec(rvn_int n, unsigned seed, bool complex) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-1, 1);
  std::vector<Z> v(static_cast<size_t>(n));
  for (Z& e : v) {
    // Drawn in its own statement because the evaluation order of constructor arguments is
    // unspecified. Complex elements take two draws and real ones one, so a seed gives the two
    // kinds different values after the first real part.
    const double re = d(gen);
    e = Z(re, complex ? d(gen) : 0);
  }
  return v;
}

Mat triangular_operand(rvn_int n, unsigned seed, bool complex) {
  Mat m = random_mat(n, n, seed, complex);
  for (rvn_int i = 0; i < n; ++i) m(i, i) += static_cast<double>(n);
  return m;
}

double distance(const std::vector<Z>& a, const std::vector<Z>& b) {
  if (a.size() != b.size()) return INFINITY;
  // Starting at 1 keeps the quotient defined for empty or zero input and makes it an absolute
  // difference while a stays small. Only a sets the scale: with a largest magnitude of 4 and a
  // difference of 2 the result is 0.5.
  double diff = 0, size = 1;
  for (size_t i = 0; i < a.size(); ++i) {
    diff = std::max(diff, std::abs(a[i] - b[i]));
    size = std::max(size, std::abs(a[i]));
  }
  return diff / size;
}

template <class T>
std::vector<T> store_full(const Mat& m, bool row, rvn_int ld) {
  // One element is kept even for an empty matrix, so data() points at real storage. A row-major
  // 2x3 with ld 4 takes 8 elements, of which 3 and 7 keep the marker.
  std::vector<T> s(static_cast<size_t>(std::max<rvn_int>(1, ld * (row ? m.r : m.c))), from<T>(kMarker));
  for (rvn_int i = 0; i < m.r; ++i)
    for (rvn_int j = 0; j < m.c; ++j) s[static_cast<size_t>(row ? i * ld + j : i + j * ld)] = from<T>(m(i, j));
  return s;
}

template <class T>
Mat load_full(const std::vector<T>& s, bool row, rvn_int ld, rvn_int r, rvn_int c) {
  Mat m(r, c);
  for (rvn_int i = 0; i < r; ++i)
    for (rvn_int j = 0; j < c; ++j) m(i, j) = to(s[static_cast<size_t>(row ? i * ld + j : i + j * ld)]);
  return m;
}

template <class T>
std::vector<T> store_band(const Mat& m, bool row, rvn_int kl, rvn_int ku, rvn_int ld) {
  std::vector<T> s(static_cast<size_t>(ld * (row ? m.r : m.c)), from<T>(kMarker));
  for (rvn_int i = 0; i < m.r; ++i)
    for (rvn_int j = 0; j < m.c; ++j) {
      if (i - j > kl || j - i > ku) continue;
      // The diagonal sits at offset kl of each row, or ku of each column, so ld must be at least
      // kl + ku + 1. With kl 1, ku 2 and ld 4, element (0, 2) goes to 3 in row-major and to 8 in
      // column-major.
      s[static_cast<size_t>(row ? (kl + j - i) + i * ld : (ku + i - j) + j * ld)] = from<T>(m(i, j));
    }
  return s;
}

template <class T>
std::vector<T> store_tri_band(const Mat& m, bool row, bool upper, rvn_int k, rvn_int ld) {
  const rvn_int n = m.r;
  std::vector<T> s(static_cast<size_t>(ld * n), from<T>(kMarker));
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int j = 0; j < n; ++j) {
      if (upper ? (j < i || j - i > k) : (i < j || i - j > k)) continue;
      rvn_int at;
      // The diagonal is at offset k for column-major upper and row-major lower, and at 0
      // otherwise. With k 2 and ld 3, upper element (1, 2) goes to 7 by columns and to 4 by rows.
      if (!row) at = upper ? (k + i - j) + j * ld : (i - j) + j * ld;
      else at = upper ? (j - i) + i * ld : (k + j - i) + i * ld;
      s[static_cast<size_t>(at)] = from<T>(m(i, j));
    }
  return s;
}

namespace {
// Valid only inside the chosen triangle. The products are even, so halving them is exact: for n 3,
// column-major lower (2, 1) is 1 + 1 * 6 / 2 = 4, after the three elements of column 0 and the
// diagonal (1, 1).
rvn_int packed_at(bool row, bool upper, rvn_int n, rvn_int i, rvn_int j) {
  if (!row) return upper ? i + j * (j + 1) / 2 : (i - j) + j * (2 * n - j + 1) / 2;
  return upper ? (j - i) + i * (2 * n - i + 1) / 2 : j + i * (i + 1) / 2;
}
bool in_triangle(bool upper, rvn_int i, rvn_int j) { return upper ? i <= j : i >= j; }
}  // namespace

template <class T>
std::vector<T> store_packed(const Mat& m, bool row, bool upper) {
  const rvn_int n = m.r;
  std::vector<T> s(static_cast<size_t>(std::max<rvn_int>(1, n * (n + 1) / 2)), from<T>(kMarker));
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int j = 0; j < n; ++j)
      if (in_triangle(upper, i, j)) s[static_cast<size_t>(packed_at(row, upper, n, i, j))] = from<T>(m(i, j));
  return s;
}

template <class T>
Mat load_packed(const std::vector<T>& s, bool row, bool upper, rvn_int n) {
  // The other triangle keeps Mat's initial zeros, so a matrix compared with this one must be zero
  // there too.
  Mat m(n, n);
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int j = 0; j < n; ++j)
      if (in_triangle(upper, i, j)) m(i, j) = to(s[static_cast<size_t>(packed_at(row, upper, n, i, j))]);
  return m;
}

template <class T>
std::vector<T> store_vec(const std::vector<Z>& v, rvn_int inc) {
  const rvn_int n = static_cast<rvn_int>(v.size()), step = inc < 0 ? -inc : inc;
  // Without the case for n 0 the length would turn negative for steps above 1. Three elements with
  // inc -2 take 5 places, the first element at 4 and the last at 0.
  std::vector<T> s(static_cast<size_t>(n == 0 ? 1 : 1 + (n - 1) * step), from<T>(kMarker));
  for (rvn_int i = 0; i < n; ++i) s[static_cast<size_t>((inc < 0 ? n - 1 - i : i) * step)] = from<T>(v[i]);
  return s;
}

template <class T>
std::vector<Z> load_vec(const std::vector<T>& s, rvn_int n, rvn_int inc) {
  const rvn_int step = inc < 0 ? -inc : inc;
  std::vector<Z> v(static_cast<size_t>(n));
  for (rvn_int i = 0; i < n; ++i) v[i] = to(s[static_cast<size_t>((inc < 0 ? n - 1 - i : i) * step)]);
  return v;
}

Mat op(const Mat& a, CBLAS_TRANSPOSE t) {
  if (t == CblasNoTrans) return a;
  Mat o(a.c, a.r);
  for (rvn_int i = 0; i < a.r; ++i)
    for (rvn_int j = 0; j < a.c; ++j) o(j, i) = cj(a(i, j), t == CblasConjTrans);
  return o;
}

Mat band_only(Mat a, rvn_int kl, rvn_int ku) {
  for (rvn_int i = 0; i < a.r; ++i)
    for (rvn_int j = 0; j < a.c; ++j)
      if (i - j > kl || j - i > ku) a(i, j) = 0;
  return a;
}

Mat from_triangle(const Mat& a, bool upper, bool herm, rvn_int k) {
  Mat s(a.r, a.r);
  for (rvn_int i = 0; i < a.r; ++i)
    for (rvn_int j = 0; j < a.r; ++j) {
      const bool stored = upper ? i <= j : i >= j;
      // Only the chosen triangle of a is read; the other half is its mirror image, conjugated for
      // herm.
      Z v = stored ? a(i, j) : cj(a(j, i), herm);
      // A Hermitian diagonal is real, so an imaginary part held there by a must not reach the
      // expected result.
      if (i == j && herm) v = v.real();
      s(i, j) = std::abs(i - j) <= k ? v : 0;
    }
  return s;
}

Mat triangle_only(const Mat& a, bool upper, bool unit, rvn_int k) {
  Mat t(a.r, a.r);
  for (rvn_int i = 0; i < a.r; ++i)
    for (rvn_int j = 0; j < a.r; ++j)
      if ((upper ? i <= j : i >= j) && std::abs(i - j) <= k) t(i, j) = i == j && unit ? Z(1) : a(i, j);
  return t;
}

std::vector<Z> mv(const Mat& a, const std::vector<Z>& x) {
  std::vector<Z> y(static_cast<size_t>(a.r));
  for (rvn_int i = 0; i < a.r; ++i)
    for (rvn_int j = 0; j < a.c; ++j) y[i] += a(i, j) * x[j];
  return y;
}

Mat mm(const Mat& a, const Mat& b) {
  Mat p(a.r, b.c);
  for (rvn_int i = 0; i < a.r; ++i)
    for (rvn_int j = 0; j < b.c; ++j)
      for (rvn_int l = 0; l < a.c; ++l) p(i, j) += a(i, l) * b(l, j);
  return p;
}

Mat axpby(Z alpha, const Mat& a, Z beta, const Mat& c) {
  Mat r = c;
  // Pairs elements by flat index, so a and c must have the same shape.
  for (size_t i = 0; i < r.v.size(); ++i) r.v[i] = alpha * a.v[i] + beta * c.v[i];
  return r;
}

#define CT_INSTANTIATE(T)                                                                      \
  template std::vector<T> store_full<T>(const Mat&, bool, rvn_int);                          \
  template Mat load_full<T>(const std::vector<T>&, bool, rvn_int, rvn_int, rvn_int);         \
  template std::vector<T> store_band<T>(const Mat&, bool, rvn_int, rvn_int, rvn_int);        \
  template std::vector<T> store_tri_band<T>(const Mat&, bool, bool, rvn_int, rvn_int);       \
  template std::vector<T> store_packed<T>(const Mat&, bool, bool);                           \
  template Mat load_packed<T>(const std::vector<T>&, bool, bool, rvn_int);                   \
  template std::vector<T> store_vec<T>(const std::vector<Z>&, rvn_int);                      \
  template std::vector<Z> load_vec<T>(const std::vector<T>&, rvn_int, rvn_int);
CT_INSTANTIATE(float)
CT_INSTANTIATE(double)
CT_INSTANTIATE(RVN_Complex8)
CT_INSTANTIATE(RVN_Complex16)

}  // namespace ct
