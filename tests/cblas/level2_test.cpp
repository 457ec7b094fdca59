// CBLAS Level 2 results in both layouts. Each routine runs on one logical
// problem stored row-major and column-major (full, band or packed, with
// positive and negative increments); both results must equal a plain
// computation of the logical problem, and the inputs must come back as
// they went in. The logical matrices are not symmetric, so reading the
// wrong triangle shows.
#include "support.hpp"

namespace {

using namespace ct;

// The routines of one precision under the names of the real ones: the
// complex geru, hemv, hbmv, hpmv, her, hpr, her2, hpr2 stand in for ger,
// symv, sbmv, spmv, syr, spr, syr2, spr2.
template <class T>
struct L2;
// Token pasting builds the routine names: with p set to d, gemv becomes cblas_dgemv. The members
// are constants holding function addresses, so a typed test can write L2<T>::gemv and reach the
// routine of its own precision.
#define CT_L2_COMMON(p)                              \
  static constexpr auto gemv = cblas_##p##gemv;      \
  static constexpr auto gbmv = cblas_##p##gbmv;      \
  static constexpr auto trmv = cblas_##p##trmv;      \
  static constexpr auto trsv = cblas_##p##trsv;      \
  static constexpr auto tbmv = cblas_##p##tbmv;      \
  static constexpr auto tbsv = cblas_##p##tbsv;      \
  static constexpr auto tpmv = cblas_##p##tpmv;      \
  static constexpr auto tpsv = cblas_##p##tpsv;
// The real table has no gerc member, so code that names L2<T>::gerc must sit behind if constexpr
// or it will not compile for float and double.
#define CT_L2_REAL(T, p)                          \
  template <>                                     \
  struct L2<T> {                                  \
    CT_L2_COMMON(p)                               \
    static constexpr auto ger = cblas_##p##ger;   \
    static constexpr auto symv = cblas_##p##symv; \
    static constexpr auto sbmv = cblas_##p##sbmv; \
    static constexpr auto spmv = cblas_##p##spmv; \
    static constexpr auto syr = cblas_##p##syr;   \
    static constexpr auto spr = cblas_##p##spr;   \
    static constexpr auto syr2 = cblas_##p##syr2; \
    static constexpr auto spr2 = cblas_##p##spr2; \
  };
// Here symv names the Hermitian routine, so the logical matrix a test builds for the complex types
// must be Hermitian, not merely symmetric. The her and hpr entries take a real alpha just as syr
// and spr do, which lets one call serve all precisions.
#define CT_L2_COMPLEX(T, p)                        \
  template <>                                      \
  struct L2<T> {                                   \
    CT_L2_COMMON(p)                                \
    static constexpr auto ger = cblas_##p##geru;   \
    static constexpr auto gerc = cblas_##p##gerc;  \
    static constexpr auto symv = cblas_##p##hemv;  \
    static constexpr auto sbmv = cblas_##p##hbmv;  \
    static constexpr auto spmv = cblas_##p##hpmv;  \
    static constexpr auto syr = cblas_##p##her;    \
    static constexpr auto spr = cblas_##p##hpr;    \
    static constexpr auto syr2 = cblas_##p##her2;  \
    static constexpr auto spr2 = cblas_##p##hpr2;  \
  };
CT_L2_REAL(float, s)
CT_L2_REAL(double, d)
CT_L2_COMPLEX(RVN_Complex8, c)
CT_L2_COMPLEX(RVN_Complex16, z)

struct Incs {
  // The two strides are kept as a pair so that a loop covers chosen combinations instead of the
  // full cross product.
  rvn_int x, y;
};
// The pairs give both x and y a negative stride once and a stride other than 1 at least once. The
// strides within the second and third pair differ, so a routine that swaps incx and incy walks the
// wrong elements.
const Incs kIncs[] = {{1, 1}, {2, -1}, {-3, 2}};

// ------------------------------------------------------ the plain results
std::vector<Z> axpby(Z alpha, const std::vector<Z>& ax, Z beta, const std::vector<Z>& y) {
  // The result takes its length from y, and ax is read without a check, so ax must have at least
  // as many elements as y.
  std::vector<Z> r(y.size());
  for (size_t i = 0; i < y.size(); ++i) r[i] = alpha * ax[i] + beta * y[i];
  return r;
}

// a + alpha x op(y)^T on the given triangle only (all when tri is 0).
Mat rank1(Mat a, Z alpha, const std::vector<Z>& x, const std::vector<Z>& y, bool conj_y, int tri = 0) {
  // x runs along the rows and y along the columns, so x needs a.r elements and y needs a.c. The
  // diagonal belongs to both triangles: with tri 1, elements (0,2) and (1,1) are updated and (2,0)
  // keeps its value. The matrix was passed by value, so the caller's copy is untouched and calls
  // can be nested for rank-2 updates.
  for (rvn_int i = 0; i < a.r; ++i)
    for (rvn_int j = 0; j < a.c; ++j)
      if (tri == 0 || (tri > 0 ? i <= j : i >= j)) a(i, j) += alpha * x[i] * cj(y[j], conj_y);
  return a;
}

// T appears in no parameter, so callers must name it, as in expect_close<T>(...). It selects the
// tolerance, because the vectors themselves are held in Z for every precision.
template <class T>
void expect_close(const std::vector<Z>& got, const std::vector<Z>& want, const char* what) {
  // EXPECT_LT does not end the test, so the remaining layouts and options still run after a
  // mismatch.
  EXPECT_LT(distance(got, want), tolerance<T>()) << what;
}

// alpha, beta, cx and the stored scalars a_ and b_ come from the base class. That base depends on
// T, which is why the tests reach them through this->.
template <class T>
class Level2 : public ResultTest<T> {};
TYPED_TEST_SUITE(Level2, Types);

// ------------------------------------------------------ general products

TYPED_TEST(Level2, GeneralProducts) {
  using T = TypeParam;
  // m differs from n and kl from ku, so an adapter that forgets to exchange either pair for the
  // other layout gives a wrong result.
  const rvn_int m = 5, n = 3, kl = 1, ku = 2;
  const Mat a = random_mat(m, n, 1, this->cx);
  for (bool banded : {false, true})
    for (CBLAS_TRANSPOSE t : kTranses)
      for (Incs inc : kIncs) {
        // A band routine is given only the diagonals from kl below to ku above, so the reference
        // operand drops the others before it is transposed. Cutting after op would need kl and ku
        // exchanged.
        const Mat op_a = op(banded ? band_only(a, kl, ku) : a, t);
        // The vector lengths follow op(A): for the 5 by 3 matrix, x has 3 elements and y has 5
        // without a transpose, and the other way round with one.
        const std::vector<Z> x = random_vec(op_a.c, 2, this->cx), y = random_vec(op_a.r, 3, this->cx);
        // The expected vector is computed once, outside the layout loop, so both layouts are held
        // to the same numbers.
        const std::vector<Z> want = axpby(this->alpha, mv(op_a, x), this->beta, y);
        for (CBLAS_LAYOUT l : kLayouts) {
          const bool row = l == CblasRowMajor;
          // Band storage needs kl + ku + 1 = 4 entries per line in either layout and gets 5. Full
          // storage gets 4 row-major and 6 column-major, again one more than the minimum.
          const rvn_int lda = banded ? kl + ku + 2 : (row ? n : m) + 1;
          auto as = banded ? store_band<T>(a, row, kl, ku, lda) : store_full<T>(a, row, lda);
          const auto a0 = as;
          auto xs = store_vec<T>(x, inc.x), ys = store_vec<T>(y, inc.y);
          const auto x0 = xs;
          if (banded)
            L2<T>::gbmv(l, t, m, n, kl, ku, sc(this->a_), as.data(), lda, xs.data(), inc.x, sc(this->b_), ys.data(),
                        inc.y);
          else
            L2<T>::gemv(l, t, m, n, sc(this->a_), as.data(), lda, xs.data(), inc.x, sc(this->b_), ys.data(), inc.y);
          // The trace is set after the call, so it labels the checks below it and lasts until the
          // end of this pass through the loop.
          SCOPED_TRACE(testing::Message() << "layout " << l << " trans " << t << " banded " << banded << " incx "
                                          << inc.x << " incy " << inc.y);
          expect_close<T>(load_vec(ys, op_a.r, inc.y), want, "y");
          // Inputs are compared exactly, not within a tolerance, since the routine has no reason
          // to write them at all.
          EXPECT_EQ(raw(xs), raw(x0));
          EXPECT_EQ(raw(as), raw(a0));
        }
      }
}

// -------------------------------------------------------- rank-1 updates

TYPED_TEST(Level2, GeneralRank1) {
  using T = TypeParam;
  const rvn_int m = 4, n = 3;
  const Mat a = random_mat(m, n, 4, this->cx);
  for (bool conj : {false, true}) {
    // For real types conjugation changes nothing, and there is no separate routine to call, so the
    // second pass is skipped.
    if (conj && !this->cx) continue;
    for (Incs inc : kIncs) {
      const std::vector<Z> x = random_vec(m, 5, this->cx), y = random_vec(n, 6, this->cx);
      const Mat want = rank1(a, this->alpha, x, y, conj);
      for (CBLAS_LAYOUT l : kLayouts) {
        const bool row = l == CblasRowMajor;
        const rvn_int lda = (row ? n : m) + 2;
        auto as = store_full<T>(a, row, lda);
        auto xs = store_vec<T>(x, inc.x), ys = store_vec<T>(y, inc.y);
        const auto x0 = xs, y0 = ys;
        // A plain if would still compile both branches for float and double, where gerc does not
        // exist. The inner if can then be an ordinary run-time choice.
        if constexpr (kComplex<T>) {
          if (conj) L2<T>::gerc(l, m, n, sc(this->a_), xs.data(), inc.x, ys.data(), inc.y, as.data(), lda);
          else L2<T>::ger(l, m, n, sc(this->a_), xs.data(), inc.x, ys.data(), inc.y, as.data(), lda);
        } else {
          L2<T>::ger(l, m, n, sc(this->a_), xs.data(), inc.x, ys.data(), inc.y, as.data(), lda);
        }
        SCOPED_TRACE(testing::Message() << "layout " << l << " conj " << conj << " incx " << inc.x);
        // Only the logical m by n part is read back, using the same layout and lda it was stored
        // with.
        EXPECT_LT(distance(load_full(as, row, lda, m, n), want), tolerance<T>());
        EXPECT_EQ(raw(xs), raw(x0));
        EXPECT_EQ(raw(ys), raw(y0));
      }
    }
  }
}

// ------------------------------------- symmetric and Hermitian products

TYPED_TEST(Level2, SymmetricProducts) {
  using T = TypeParam;
  const rvn_int n = 5, k = 2;
  // a is left unsymmetric on purpose: the operand is defined by one of its triangles, and the
  // other holds unrelated values.
  const Mat a = random_mat(n, n, 7, this->cx);
  enum Storage { Full, Band, Packed };
  for (Storage st : {Full, Band, Packed})
    for (CBLAS_UPLO u : kUplos)
      for (Incs inc : kIncs) {
        const bool upper = u == CblasUpper;
        // The chosen triangle is mirrored into a whole matrix, with conjugation for the complex
        // types. The last argument limits how many diagonals count: k for the band routine, n for
        // the whole triangle.
        const Mat s = from_triangle(a, upper, this->cx, st == Band ? k : n);
        const std::vector<Z> x = random_vec(n, 8, this->cx), y = random_vec(n, 9, this->cx);
        const std::vector<Z> want = axpby(this->alpha, mv(s, x), this->beta, y);
        for (CBLAS_LAYOUT l : kLayouts) {
          const bool row = l == CblasRowMajor;
          // Band storage needs k + 1 = 3 and gets 4, full storage needs 5 and gets 6. The matrix
          // is square, so the value does not depend on the layout. Packed storage has no leading
          // dimension and ignores it.
          const rvn_int lda = st == Band ? k + 2 : n + 1;
          auto as = st == Full ? store_full<T>(a, row, lda)
                    : st == Band ? store_tri_band<T>(a, row, upper, k, lda)
                                 : store_packed<T>(a, row, upper);
          const auto a0 = as;
          auto xs = store_vec<T>(x, inc.x), ys = store_vec<T>(y, inc.y);
          const auto x0 = xs;
          if (st == Full)
            L2<T>::symv(l, u, n, sc(this->a_), as.data(), lda, xs.data(), inc.x, sc(this->b_), ys.data(), inc.y);
          else if (st == Band)
            L2<T>::sbmv(l, u, n, k, sc(this->a_), as.data(), lda, xs.data(), inc.x, sc(this->b_), ys.data(), inc.y);
          else
            L2<T>::spmv(l, u, n, sc(this->a_), as.data(), xs.data(), inc.x, sc(this->b_), ys.data(), inc.y);
          SCOPED_TRACE(testing::Message() << "layout " << l << " storage " << st << " uplo " << u << " incx "
                                          << inc.x << " incy " << inc.y);
          expect_close<T>(load_vec(ys, n, inc.y), want, "y");
          EXPECT_EQ(raw(xs), raw(x0));
          EXPECT_EQ(raw(as), raw(a0));
        }
      }
}

// ------------------------- symmetric and Hermitian rank-1 and rank-2 updates

TYPED_TEST(Level2, SymmetricUpdates) {
  using T = TypeParam;
  using R = real_t<T>;
  const rvn_int n = 4;
  Mat a = random_mat(n, n, 10, this->cx);
  // rank1 adds to whatever diagonal it is given, while the Hermitian routines treat the diagonal
  // as real, so a stray imaginary part would make the two disagree.
  for (rvn_int i = 0; i < n; ++i) a(i, i) = a(i, i).real();  // a Hermitian diagonal is real
  // The Hermitian rank-1 routines take alpha as a real number, so this value is separate from the
  // complex alpha used by the rank-2 ones.
  const R ralpha = static_cast<R>(0.6);
  for (bool two : {false, true})
    for (bool packed : {false, true})
      for (CBLAS_UPLO u : kUplos)
        for (Incs inc : kIncs) {
          const bool upper = u == CblasUpper;
          const std::vector<Z> x = random_vec(n, 11, this->cx), y = random_vec(n, 12, this->cx);
          // two: alpha x y^H + conj(alpha) y x^H; one: ralpha x x^H.
          const Mat want = two ? rank1(rank1(a, this->alpha, x, y, this->cx, upper ? 1 : -1), std::conj(this->alpha),
                                       y, x, this->cx, upper ? 1 : -1)
                               : rank1(a, Z(ralpha), x, x, this->cx, upper ? 1 : -1);
          for (CBLAS_LAYOUT l : kLayouts) {
            const bool row = l == CblasRowMajor;
            const rvn_int lda = n + 1;
            auto as = packed ? store_packed<T>(a, row, upper) : store_full<T>(a, row, lda);
            auto xs = store_vec<T>(x, inc.x), ys = store_vec<T>(y, inc.y);
            const auto x0 = xs, y0 = ys;
            if (two && packed)
              L2<T>::spr2(l, u, n, sc(this->a_), xs.data(), inc.x, ys.data(), inc.y, as.data());
            else if (two)
              L2<T>::syr2(l, u, n, sc(this->a_), xs.data(), inc.x, ys.data(), inc.y, as.data(), lda);
            else if (packed)
              L2<T>::spr(l, u, n, ralpha, xs.data(), inc.x, as.data());
            else
              L2<T>::syr(l, u, n, ralpha, xs.data(), inc.x, as.data(), lda);
            SCOPED_TRACE(testing::Message() << "layout " << l << " rank-2 " << two << " packed " << packed
                                            << " uplo " << u << " incx " << inc.x << " incy " << inc.y);
            // Packed storage holds one triangle only, so the comparison below mirrors both sides
            // in the same way. Full storage is compared whole, which also shows a write to the
            // other triangle.
            const Mat got = packed ? load_packed(as, row, upper, n) : load_full(as, row, lda, n, n);
            // Compare the updated triangle; full storage keeps the other.
            const Mat want_t = packed ? from_triangle(want, upper, false, n) : want;
            const Mat got_t = packed ? from_triangle(got, upper, false, n) : got;
            EXPECT_LT(distance(got_t, want_t), tolerance<T>());
            EXPECT_EQ(raw(xs), raw(x0));
            EXPECT_EQ(raw(ys), raw(y0));
          }
        }
}

// ------------------------------------------ triangular product and solve

TYPED_TEST(Level2, Triangular) {
  using T = TypeParam;
  const rvn_int n = 5, k = 2;
  const Mat a = triangular_operand(n, 13, this->cx);
  enum Storage { Full, Band, Packed };
  for (Storage st : {Full, Band, Packed})
    for (bool solve : {false, true})
      for (CBLAS_UPLO u : kUplos)
        for (CBLAS_TRANSPOSE t : kTranses)
          for (CBLAS_DIAG d : kDiags)
            for (rvn_int inc : {1, -2}) {
              const bool upper = u == CblasUpper;
              // The triangle is cut first and transposed second, because uplo describes the matrix
              // as stored: an upper matrix with a transpose acts as a lower one. With a unit
              // diagonal, the stored diagonal values must not influence the result.
              const Mat opt = op(triangle_only(a, upper, d == CblasUnit, st == Band ? k : n), t);
              const std::vector<Z> x = random_vec(n, 14, this->cx);
              for (CBLAS_LAYOUT l : kLayouts) {
                const bool row = l == CblasRowMajor;
                // The band case uses exactly the minimum, k + 1 = 3, while full storage has two
                // spare entries per line.
                const rvn_int lda = st == Band ? k + 1 : n + 2;
                auto as = st == Full ? store_full<T>(a, row, lda)
                          : st == Band ? store_tri_band<T>(a, row, upper, k, lda)
                                       : store_packed<T>(a, row, upper);
                const auto a0 = as;
                auto xs = store_vec<T>(x, inc);
                T* xp = xs.data();
                const T* ap = as.data();
                // Solve and product share one signature, so the conditional yields a plain
                // function address and both go through the same argument list.
                if (st == Full) (solve ? L2<T>::trsv : L2<T>::trmv)(l, u, t, d, n, ap, lda, xp, inc);
                else if (st == Band) (solve ? L2<T>::tbsv : L2<T>::tbmv)(l, u, t, d, n, k, ap, lda, xp, inc);
                else (solve ? L2<T>::tpsv : L2<T>::tpmv)(l, u, t, d, n, ap, xp, inc);
                SCOPED_TRACE(testing::Message() << "layout " << l << " storage " << st << " solve " << solve
                                                << " uplo " << u << " trans " << t << " diag " << d << " inc "
                                                << inc);
                // The routine overwrites x in place, so the result is loaded from xs while the
                // logical x still holds the original right-hand side or factor.
                const std::vector<Z> got = load_vec(xs, n, inc);
                // A solve is checked by multiplying back.
                if (solve) expect_close<T>(mv(opt, got), x, "op(A) x");
                else expect_close<T>(got, mv(opt, x), "x");
                EXPECT_EQ(raw(as), raw(a0));
              }
            }
}

}  // namespace
