// Test support for the C-convention BLAS: the error reports the program
// receives (it defines xerbla itself), logical matrices and vectors and
// their storage in either layout (full, band, packed), element types and
// tolerances, and the routines of each precision under one name.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "rvn_cblas.h"
#include "rvn_service.h"

namespace ct {

// ------------------------------------------------------------- reports
struct Report {
  std::string name;
  rvn_int pos;
  int32_t len;
};
std::vector<Report>& reports();  // every call of xerbla since the last clear
inline void clear_reports() { reports().clear(); }

// Expects exactly one report, for name at pos.
void expect_report(const std::string& name, rvn_int pos);
void expect_no_report();

// Live blocks of the core's allocator.
int32_t live_blocks();

// ------------------------------------------------------- element types
using Z = std::complex<double>;

template <class T>
inline constexpr bool kComplex = std::is_same_v<T, RVN_Complex8> || std::is_same_v<T, RVN_Complex16>;
template <class T>
using real_t = std::conditional_t<std::is_same_v<T, RVN_Complex8>, float,
                                  std::conditional_t<std::is_same_v<T, RVN_Complex16>, double, T>>;

template <class T>
T from(Z v) {
  if constexpr (kComplex<T>) return T{static_cast<real_t<T>>(v.real()), static_cast<real_t<T>>(v.imag())};
  else return static_cast<T>(v.real());
}
template <class T>
Z to(const T& v) {
  if constexpr (kComplex<T>) return Z(v.real, v.imag);
  else return Z(v, 0);
}

// A scalar as the C interface takes it: real ones by value, complex ones
// by address.
template <class T>
auto sc(const T& v) {
  if constexpr (kComplex<T>) return static_cast<const void*>(&v);
  else return v;
}

template <class T>
double tolerance() {
  return std::is_same_v<real_t<T>, float> ? 2e-4 : 1e-11;
}

// The element types every result test runs on.
using Types = ::testing::Types<float, double, RVN_Complex8, RVN_Complex16>;

// The option values a result test walks.
inline constexpr CBLAS_LAYOUT kLayouts[] = {CblasColMajor, CblasRowMajor};
inline constexpr CBLAS_TRANSPOSE kTranses[] = {CblasNoTrans, CblasTrans, CblasConjTrans};
inline constexpr CBLAS_UPLO kUplos[] = {CblasUpper, CblasLower};
inline constexpr CBLAS_DIAG kDiags[] = {CblasNonUnit, CblasUnit};

// Base of the typed result tests: no error report may be left at the
// end, and the scalars alpha and beta (with imaginary parts for complex
// T) come both as logical values and as T.
template <class T>
class ResultTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_reports(); }
  void TearDown() override { expect_no_report(); }
  static constexpr bool cx = kComplex<T>;
  const Z alpha = cx ? Z(0.7, -0.4) : Z(0.7);
  const Z beta = cx ? Z(-0.3, 0.9) : Z(-0.3);
  T a_ = from<T>(alpha), b_ = from<T>(beta);
};

// -------------------------------------------------- logical matrices
struct Mat {
  rvn_int r = 0, c = 0;
  std::vector<Z> v;
  Mat() = default;
  Mat(rvn_int r, rvn_int c) : r(r), c(c), v(static_cast<size_t>(r * c)) {}
  Z& operator()(rvn_int i, rvn_int j) { return v[static_cast<size_t>(i + j * r)]; }
  Z operator()(rvn_int i, rvn_int j) const { return v[static_cast<size_t>(i + j * r)]; }
};

// Values in [-1, 1], imaginary parts only for complex types; the same
// seed gives the same values.
Mat random_mat(rvn_int r, rvn_int c, unsigned seed, bool complex);
std::vector<Z> random_vec(rvn_int n, unsigned seed, bool complex);
// A well-conditioned triangular operand: the diagonal raised by n.
Mat triangular_operand(rvn_int n, unsigned seed, bool complex);

// Distance between the logical results, relative to their size.
double distance(const std::vector<Z>& a, const std::vector<Z>& b);
inline double distance(const Mat& a, const Mat& b) { return distance(a.v, b.v); }

// Storage. row selects row-major. Elements outside what the layout stores
// are filled with a marker value (7) so that a routine reading them shows.
template <class T>
std::vector<T> store_full(const Mat& m, bool row, rvn_int ld);
template <class T>
Mat load_full(const std::vector<T>& s, bool row, rvn_int ld, rvn_int r, rvn_int c);
// General band with kl sub- and ku super-diagonals.
template <class T>
std::vector<T> store_band(const Mat& m, bool row, rvn_int kl, rvn_int ku, rvn_int ld);
// Triangle (upper or lower) of a band with k off-diagonals.
template <class T>
std::vector<T> store_tri_band(const Mat& m, bool row, bool upper, rvn_int k, rvn_int ld);
// Packed triangle.
template <class T>
std::vector<T> store_packed(const Mat& m, bool row, bool upper);
template <class T>
Mat load_packed(const std::vector<T>& s, bool row, bool upper, rvn_int n);
// A vector of n elements with increment inc (negative: last element
// first); the gaps hold the marker.
template <class T>
std::vector<T> store_vec(const std::vector<Z>& v, rvn_int inc);
template <class T>
std::vector<Z> load_vec(const std::vector<T>& s, rvn_int n, rvn_int inc);

// Every element of s, as stored (for untouched-memory comparisons).
template <class T>
std::vector<Z> raw(const std::vector<T>& s) {
  std::vector<Z> out;
  for (const T& e : s) out.push_back(to(e));
  return out;
}

// ------------------------------------------ plain results of the problems
inline Z cj(Z v, bool on) { return on ? std::conj(v) : v; }
// op(a) for a transpose value.
Mat op(const Mat& a, CBLAS_TRANSPOSE t);
// a with the elements outside kl sub- and ku super-diagonals zeroed.
Mat band_only(Mat a, rvn_int kl, rvn_int ku);
// The symmetric (herm false) or Hermitian matrix whose given triangle,
// within k off-diagonals, a holds.
Mat from_triangle(const Mat& a, bool upper, bool herm, rvn_int k);
// The triangular matrix of a's triangle within k off-diagonals.
Mat triangle_only(const Mat& a, bool upper, bool unit, rvn_int k);
std::vector<Z> mv(const Mat& a, const std::vector<Z>& x);
Mat mm(const Mat& a, const Mat& b);
// alpha a + beta c.
Mat axpby(Z alpha, const Mat& a, Z beta, const Mat& c);

}  // namespace ct
