// Matrix transposition and copy entries against plain loops, in both
// orderings, with every op letter, through the C-convention and the
// Fortran-convention names.
#include <cstring>
#include <type_traits>
#include <vector>

#include "rvn_service.h"
#include "rvn_trans.h"
#include "support.hpp"

namespace {

using namespace ct;

// Left undefined, so an element type without a CT_TR line fails to compile instead of picking a
// wrong entry.
template <class T>
struct Tr;
// Pastes the lower-case and upper-case precision letters into the entry names. Members starting
// with f_ or F_ take their arguments by address, followed by one length for each option letter;
// the others take scalars and letters by value.
#define CT_TR(T, p, P)                                      \
  template <>                                               \
  struct Tr<T> {                                            \
    static constexpr auto imat = RVN_##P##imatcopy;         \
    static constexpr auto omat = RVN_##P##omatcopy;         \
    static constexpr auto omat2 = RVN_##P##omatcopy2;       \
    static constexpr auto add = RVN_##P##omatadd;           \
    static constexpr auto f_omat = rvn_##p##omatcopy;       \
    static constexpr auto f_omat_ = rvn_##p##omatcopy_;     \
    static constexpr auto F_omat = RVN_##P##OMATCOPY;       \
    static constexpr auto f_add = rvn_##p##omatadd_;        \
    static constexpr auto f_imat = RVN_##P##IMATCOPY;       \
    static constexpr auto f_omat2 = rvn_##p##omatcopy2;     \
  };
CT_TR(float, s, S)
CT_TR(double, d, D)
CT_TR(RVN_Complex8, c, C)
CT_TR(RVN_Complex16, z, Z)

// op(X)(i, j) for the letters N, T, C (conjugate transpose), R (conjugate).
Z op_elem(const Mat& x, char op, rvn_int i, rvn_int j) {
  // i and j index the result, so T and C read x at (j, i). Only upper-case letters are recognized:
  // a lower-case one would silently act as N, so callers convert first.
  const bool t = op == 'T' || op == 'C', c = op == 'C' || op == 'R';
  const Z v = t ? x(j, i) : x(i, j);
  return c ? std::conj(v) : v;
}
Mat op_all(const Mat& x, char op) {
  const bool t = op == 'T' || op == 'C';
  Mat o(t ? x.c : x.r, t ? x.r : x.c);
  for (rvn_int i = 0; i < o.r; ++i)
    for (rvn_int j = 0; j < o.c; ++j) o(i, j) = op_elem(x, op, i, j);
  return o;
}

template <class T>
class Transpose : public ::testing::Test {
 protected:
  // Drops reports left by an earlier test in the same process, so that TearDown judges this test
  // alone.
  void SetUp() override { clear_reports(); }
  void TearDown() override { expect_no_report(); }
  // The imaginary part tells alpha * conj(x) from conj(alpha * x). For x = 1 + i the first is -1.5
  // - 2.5i and the second 2.5 + 1.5i; with a real alpha both would agree.
  const Z alpha = kComplex<T> ? Z(0.5, -2) : Z(0.5);
  const Z beta = kComplex<T> ? Z(-1.5, 0.25) : Z(-1.5);
};
using Types = ::testing::Types<float, double, RVN_Complex8, RVN_Complex16>;
// Types is the alias just above, which hides the one of the same name in ct.
TYPED_TEST_SUITE(Transpose, Types);

// For real elements the expected result of C equals that of T, and R equals N, since the imaginary
// parts are zero.
const char kOps[] = {'N', 'T', 'C', 'R'};

TYPED_TEST(Transpose, OutOfPlaceCopies) {
  using T = TypeParam;
  const rvn_int rows = 4, cols = 3;
  const Mat a = random_mat(rows, cols, 1, kComplex<T>);
  const T al = from<T>(this->alpha);
  // One ordering letter is upper case and the other lower case, so both spellings get used.
  for (char ordering : {'C', 'r'})
    for (char op : kOps) {
      const bool row = ordering == 'r', t = op == 'T' || op == 'C';
      // With beta 0 the second matrix adds nothing but still has to match in shape, hence the same
      // operand twice.
      const Mat want = axpby(this->alpha, op_all(a, op), 0, op_all(a, op));
      // rows and cols describe the source, while ldb follows the shape of the result. For
      // row-major T the result is 3x4, giving lda 4 and ldb 6.
      const rvn_int lda = (row ? cols : rows) + 1, ldb = (row ? want.c : want.r) + 2;
      const auto as = store_full<T>(a, row, lda);
      for (int variant = 0; variant < 4; ++variant) {
        // Rebuilt for each variant, so the output of one entry cannot satisfy the check of the
        // next.
        auto bs = store_full<T>(Mat(want.r, want.c), row, ldb);
        // Used by variant 3 only; the other variants pass the op letter in upper case.
        const char lower_op = static_cast<char>(op - 'A' + 'a');
        const char* ord = &ordering;
        const char* o = variant == 3 ? &lower_op : &op;
        if (variant == 0) Tr<T>::omat(ordering, op, rows, cols, al, as.data(), lda, bs.data(), ldb);
        // The two trailing ones are the lengths of the ordering and op strings, which the Fortran
        // convention passes by value after the other arguments.
        if (variant == 1) Tr<T>::f_omat(ord, o, &rows, &cols, &al, as.data(), &lda, bs.data(), &ldb, 1, 1);
        if (variant == 2) Tr<T>::f_omat_(ord, o, &rows, &cols, &al, as.data(), &lda, bs.data(), &ldb, 1, 1);
        if (variant == 3) Tr<T>::F_omat(ord, o, &rows, &cols, &al, as.data(), &lda, bs.data(), &ldb, 1, 1);
        EXPECT_LT(distance(load_full(bs, row, ldb, want.r, want.c), want), tolerance<T>())
            << "ordering " << ordering << " op " << op << " variant " << variant << " transposed " << t;
      }
    }
}

TYPED_TEST(Transpose, InPlaceCopies) {
  using T = TypeParam;
  const T al = from<T>(this->alpha);
  for (rvn_int rows : {3, 4})
    for (char ordering : {'C', 'R'})
      for (char op : kOps) {
        const rvn_int cols = 4;
        const bool row = ordering == 'R';
        const Mat a = random_mat(rows, cols, 2, kComplex<T>);
        const Mat want = axpby(this->alpha, op_all(a, op), 0, op_all(a, op));
        // In place, both leading dimensions are tight. A row-major 3x4 under T starts with lda 4
        // and ends as 4x3 with ldb 3.
        const rvn_int lda = row ? cols : rows, ldb = row ? want.c : want.r;
        // One array large enough for both shapes.
        auto ab = store_full<T>(a, row, lda);
        // Both products equal rows * cols here, 12 or 16, so the size stays as it was; the maximum
        // matters as soon as one leading dimension gets padding.
        ab.resize(static_cast<size_t>(std::max(lda * (row ? rows : cols), ldb * (row ? want.r : want.c))));
        // The row count also selects the entry: the 3x4 shape goes through the C name and the
        // square one through the Fortran-convention name.
        if (rows == 3) Tr<T>::imat(ordering, op, rows, cols, al, ab.data(), lda, ldb);
        else Tr<T>::f_imat(&ordering, &op, &rows, &cols, &al, ab.data(), &lda, &ldb, 1, 1);
        EXPECT_LT(distance(load_full(ab, row, ldb, want.r, want.c), want), tolerance<T>())
            << "rows " << rows << " ordering " << ordering << " op " << op;
      }
}

// A square matrix transposed in place with its leading dimension kept
// and alpha 1, across one tile, its edge and several tiles with a ragged
// last one: every element exactly where op puts it (the diagonal
// conjugated for C), nothing between the rows written.
TYPED_TEST(Transpose, SquareInPlaceKeepingTheLeadingDimension) {
  using T = TypeParam;
  const T one = from<T>(Z(1));
  for (rvn_int n : {1, 2, 31, 32, 33, 70})
    for (rvn_int extra : {0, 3})
      for (char ordering : {'C', 'r'})
        for (char op : {'T', 'c'}) {
          const rvn_int ld = n + extra;
          const bool row = ordering == 'r';
          const Mat a = random_mat(n, n, 7, kComplex<T>);
          // op_elem knows upper-case letters only, so the expected result needs C where the call
          // gets c.
          const char upper_op = static_cast<char>(op == 'c' ? 'C' : op);
          // Keeps the markers between the lines as well, which the byte comparison below relies
          // on.
          const auto before = store_full<T>(a, row, ld);
          auto ab = before;
          Tr<T>::imat(ordering, op, n, n, one, ab.data(), ld, ld);
          // against the values as stored (rounded to T), moved exactly
          EXPECT_EQ(distance(load_full(ab, row, ld, n, n), op_all(load_full(before, row, ld, n, n), upper_op)), 0)
              << "n " << n << " ld " << ld << " ordering " << ordering << " op " << op;
          // Walks the padding only: for n 2 and ld 5 these are the indices 2 to 4 and 7 to 9. With
          // extra 0 no index qualifies.
          for (size_t k = 0; k < ab.size(); ++k)
            if (static_cast<rvn_int>(k) % ld >= n)
              ASSERT_EQ(std::memcmp(&ab[k], &before[k], sizeof(T)), 0) << "n " << n << " written at " << k;
        }
}

TYPED_TEST(Transpose, CopiesWithElementDistances) {
  using T = TypeParam;
  const rvn_int rows = 3, cols = 2, sa = 2, sb = 3;
  const Mat a = random_mat(rows, cols, 3, kComplex<T>);
  const T al = from<T>(this->alpha);
  for (char ordering : {'C', 'R'})
    for (char op : kOps) {
      const bool row = ordering == 'R';
      const Mat want = axpby(this->alpha, op_all(a, op), 0, op_all(a, op));
      // Element (i, j) at i * stride + j * ld (column-major) or i * ld + j * stride.
      const rvn_int lda = sa * (row ? cols : rows) + 1, ldb = sb * (row ? want.c : want.r) + 1;
      std::vector<T> as(static_cast<size_t>(lda * (row ? rows : cols))), bs(static_cast<size_t>(ldb * (row ? want.r : want.c)));
      auto at = [row](rvn_int i, rvn_int j, rvn_int ld, rvn_int s) { return row ? i * ld + j * s : i * s + j * ld; };
      for (rvn_int i = 0; i < rows; ++i)
        for (rvn_int j = 0; j < cols; ++j) as[at(i, j, lda, sa)] = from<T>(a(i, j));
      if (op == 'N') Tr<T>::omat2(ordering, op, rows, cols, al, as.data(), lda, sa, bs.data(), ldb, sb);
      else Tr<T>::f_omat2(&ordering, &op, &rows, &cols, &al, as.data(), &lda, &sa, bs.data(), &ldb, &sb, 1, 1);
      // load_full assumes adjacent elements, so the result is gathered through the same index
      // function that placed the source, with the destination's stride.
      Mat got(want.r, want.c);
      for (rvn_int i = 0; i < want.r; ++i)
        for (rvn_int j = 0; j < want.c; ++j) got(i, j) = to(bs[at(i, j, ldb, sb)]);
      EXPECT_LT(distance(got, want), tolerance<T>()) << "ordering " << ordering << " op " << op;
    }
}

TYPED_TEST(Transpose, ScaledSums) {
  using T = TypeParam;
  const rvn_int rows = 3, cols = 4;
  const T al = from<T>(this->alpha), be = from<T>(this->beta);
  for (char ordering : {'C', 'R'})
    for (char opa : kOps)
      for (char opb : {'N', 'T', 'C'}) {
        const bool row = ordering == 'R', ta = opa == 'T' || opa == 'C', tb = opb == 'T' || opb == 'C';
        // Operands are created in the shape that op turns into rows x cols: under T, a is 4x3 and
        // its transpose 3x4, the shape of the sum.
        const Mat a = random_mat(ta ? cols : rows, ta ? rows : cols, 4, kComplex<T>);
        const Mat b = random_mat(tb ? cols : rows, tb ? rows : cols, 5, kComplex<T>);
        const Mat want = axpby(this->alpha, op_all(a, opa), this->beta, op_all(b, opb));
        // lda and ldb follow the shape of each operand before op is applied, whereas ldc follows
        // the sum.
        const rvn_int lda = (row ? a.c : a.r) + 1, ldb = (row ? b.c : b.r) + 2, ldc = (row ? cols : rows) + 1;
        const auto as = store_full<T>(a, row, lda), bs = store_full<T>(b, row, ldb);
        auto cs = store_full<T>(Mat(rows, cols), row, ldc);
        if (opb == 'N') Tr<T>::add(ordering, opa, opb, rows, cols, al, as.data(), lda, be, bs.data(), ldb, cs.data(), ldc);
        else Tr<T>::f_add(&ordering, &opa, &opb, &rows, &cols, &al, as.data(), &lda, &be, bs.data(), &ldb, cs.data(), &ldc, 1, 1, 1);
        EXPECT_LT(distance(load_full(cs, row, ldc, rows, cols), want), tolerance<T>())
            << "ordering " << ordering << " opa " << opa << " opb " << opb;
      }
}

// The layout conversion the C LAPACK interface makes: ordering "c" or "r",
// trans "t", alpha 1, the destination the same matrix in the other layout.
TEST(TransposeLayoutConversion, SourceLayoutToTheOther) {
  clear_reports();
  const Mat a = random_mat(5, 3, 6, true);
  for (char ordering : {'c', 'r'}) {
    const bool row = ordering == 'r';
    const auto src = store_full<RVN_Complex16>(a, row, row ? 3 : 5);
    // Transposing within one ordering yields the same logical matrix in the other one, so the
    // destination is read with row inverted. For ordering c, element (1, 2) goes from 1 + 2 * 5 =
    // 11 to 1 * 3 + 2 = 5.
    auto dst = store_full<RVN_Complex16>(Mat(5, 3), !row, row ? 5 : 3);
    RVN_Zomatcopy(ordering, 't', 5, 3, RVN_Complex16{1, 0}, src.data(), row ? 3 : 5, dst.data(), row ? 5 : 3);
    EXPECT_EQ(distance(load_full(dst, !row, row ? 5 : 3, 5, 3), a), 0) << ordering;
  }
  expect_no_report();
}

// An empty matrix is no work and no error.
TEST(TransposeLayoutConversion, EmptyMatrices) {
  clear_reports();
  // Empty shapes need no storage, so this one value serves as source and destination of all three
  // calls.
  double x = 3;
  RVN_Domatcopy('C', 'T', 0, 4, 1.0, &x, 1, &x, 4);
  RVN_Dimatcopy('R', 'N', 4, 0, 1.0, &x, 1, 1);
  RVN_Domatadd('C', 'N', 'N', 0, 0, 1.0, &x, 1, 1.0, &x, 1, &x, 1);
  EXPECT_EQ(x, 3);
  expect_no_report();
}

}  // namespace

// A matrix large enough to be shared among threads, transposed out of
// place in either ordering (a leading dimension above the order, ragged
// last tiles) in every precision: every element's bits exactly at its
// transposed place, the imaginary part's sign flipped for C, with one
// thread and with two, four and eight, and nothing beyond the rows
// written.
TEST(TransposeLayoutConversion, LargeMatricesAmongThreads) {
  const rvn_int rows = 1301, cols = 1703, lda_c = rows + 3, lda_r = cols + 3;
  // Put back at the end, so that the counts set below do not carry over to later tests.
  const int32_t before = RVN_Get_Max_Threads();
  // zero only supplies the element type, and fill(k) yields the source element at storage index k,
  // padding included.
  const auto check = [&](auto zero, auto omatcopy, auto fill, int32_t threads, char ordering, char op) {
    using T = decltype(zero);
    constexpr bool complex = !std::is_floating_point_v<T>;
    const bool row = ordering == 'r';
    // A line of B is as long as the other dimension of A. For c, A has 1703 columns with lda 1304
    // and B has 1301 columns with ldb 1708.
    const rvn_int lda = row ? lda_r : lda_c, ldb = (row ? rows : cols) + 5;
    const rvn_int a_lines = row ? rows : cols, b_lines = row ? cols : rows;
    std::vector<T> a(static_cast<size_t>(lda * a_lines)), b(static_cast<size_t>(ldb * b_lines));
    // A known byte pattern in every element, copied below, lets writes into the padding be found
    // by comparing bytes.
    std::memset(b.data(), 0xa5, b.size() * sizeof(T));
    const std::vector<T> untouched = b;
    for (size_t k = 0; k < a.size(); ++k) a[k] = fill(k);
    omatcopy(ordering, op, rows, cols, from<T>(Z(1)), a.data(), lda, b.data(), ldb);
    size_t wrong = 0, beyond = 0;
    for (rvn_int i = 0; i < rows; ++i)
      for (rvn_int j = 0; j < cols; ++j) {
        // A(i, j), and B(j, i) = op(A)(j, i)
        const size_t from = static_cast<size_t>(row ? i * lda + j : i + j * lda);
        const size_t to = static_cast<size_t>(row ? j * ldb + i : j + i * ldb);
        T want = a[from];
        // Has to be decided at compile time, since float and double have no imag member; for them
        // c means the same as t.
        if constexpr (complex)
          if (op == 'c') want.imag = -want.imag;
        // Bytes are compared because a NaN never equals itself and 0 equals -0. Counting gives one
        // message per run instead of one for each of up to 2215603 elements.
        wrong += std::memcmp(&b[to], &want, sizeof(T)) != 0;
      }
    for (size_t k = 0; k < b.size(); ++k)
      if (static_cast<rvn_int>(k % static_cast<size_t>(ldb)) >= (row ? rows : cols))
        beyond += std::memcmp(&b[k], &untouched[k], sizeof(T)) != 0;
    EXPECT_EQ(wrong, 0u) << sizeof(T) << "-byte elements, " << threads << " threads, " << ordering << " " << op;
    EXPECT_EQ(beyond, 0u) << sizeof(T) << "-byte elements, " << threads << " threads, " << ordering << " " << op;
  };
  // values with every bit pattern the copies must keep, NaN payloads too
  const auto bits = [](size_t k) { return (k + 1) * 0x9e3779b97f4a7c15ull; };
  const auto of_bits = [&](auto zero) {
    // zero is copied because it is a parameter of the outer lambda and gone once that returns;
    // bits may be held by reference, as it lives until the test ends.
    return [&, zero](size_t k) {
      // Two words cover the largest element, 16 bytes; smaller types take only the leading bytes.
      const uint64_t v[2] = {bits(k), bits(k + 7)};
      auto x = zero;
      std::memcpy(&x, v, sizeof x);
      return x;
    };
  };
  for (int32_t threads : {1, 2, 4, 8})
    for (char ordering : {'c', 'r'})
      for (char op : {'t', 'c'}) {
        RVN_Set_Num_Threads(threads);
        check(0.0f, RVN_Somatcopy, of_bits(0.0f), threads, ordering, op);
        check(0.0, RVN_Domatcopy, of_bits(0.0), threads, ordering, op);
        check(RVN_Complex8{}, RVN_Comatcopy, of_bits(RVN_Complex8{}), threads, ordering, op);
        check(RVN_Complex16{}, RVN_Zomatcopy, of_bits(RVN_Complex16{}), threads, ordering, op);
      }
  RVN_Set_Num_Threads(before);
}
