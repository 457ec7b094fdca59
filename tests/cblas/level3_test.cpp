// CBLAS Level 3, packed and integer products, batches and the compact API
// in both layouts: each routine runs on one logical problem stored
// row-major and column-major, and both results must equal a plain
// computation of it. Leading dimensions exceed the minimum, so a routine
// that confuses rows and columns reads the marker values in the gaps.
#include <numeric>

#include "support.hpp"

namespace {

using namespace ct;

// The primary template is declared but not defined, so using a type without a table below is a
// compile error.
template <class T>
struct L3;
// The compact routines carry the rvn_ prefix and the others cblas_, with the precision letter
// pasted in the same place: p set to s gives cblas_sgemm and rvn_sgemm_compact.
#define CT_L3_COMMON(p)                             \
  static constexpr auto gemm = cblas_##p##gemm;     \
  static constexpr auto gemmt = cblas_##p##gemmt;   \
  static constexpr auto symm = cblas_##p##symm;     \
  static constexpr auto syrk = cblas_##p##syrk;     \
  static constexpr auto syr2k = cblas_##p##syr2k;   \
  static constexpr auto trmm = cblas_##p##trmm;     \
  static constexpr auto trsm = cblas_##p##trsm;     \
  static constexpr auto gemm_batch = cblas_##p##gemm_batch; \
  static constexpr auto trsm_batch = cblas_##p##trsm_batch; \
  static constexpr auto gemm_compact = rvn_##p##gemm_compact; \
  static constexpr auto trsm_compact = rvn_##p##trsm_compact; \
  static constexpr auto gepack = rvn_##p##gepack_compact;     \
  static constexpr auto geunpack = rvn_##p##geunpack_compact; \
  static constexpr auto get_size = rvn_##p##get_size_compact;
#define CT_L3_REAL(T, p) \
  template <>            \
  struct L3<T> {         \
    CT_L3_COMMON(p)      \
  };
// Unlike the Level 2 tables, symm, syrk and syr2k keep their own meaning for complex types,
// because complex symmetric routines exist beside the Hermitian ones. The extra members have no
// real counterpart, so tests name them only under if constexpr.
#define CT_L3_COMPLEX(T, p)                             \
  template <>                                           \
  struct L3<T> {                                        \
    CT_L3_COMMON(p)                                     \
    static constexpr auto gemm3m = cblas_##p##gemm3m;   \
    static constexpr auto hemm = cblas_##p##hemm;       \
    static constexpr auto herk = cblas_##p##herk;       \
    static constexpr auto her2k = cblas_##p##her2k;     \
    static constexpr auto gemm3m_batch = cblas_##p##gemm3m_batch; \
  };
CT_L3_REAL(float, s)
CT_L3_REAL(double, d)
CT_L3_COMPLEX(RVN_Complex8, c)
CT_L3_COMPLEX(RVN_Complex16, z)

const CBLAS_SIDE kSides[] = {CblasLeft, CblasRight};

// Leading dimension of a stored r by c matrix, two beyond the minimum.
rvn_int ld_of(bool row, rvn_int r, rvn_int c) { return (row ? c : r) + 2; }

// Only the given triangle of c, the rest zero.
Mat triangle_of(const Mat& c, bool upper) { return triangle_only(c, upper, false, c.r); }

// The fixture takes care of the output matrix C: it stores it, hands it to the test's callback and
// checks what comes back. The callback stores its own input operands in the layout it is told.
template <class T>
class Level3 : public ResultTest<T> {
 protected:
  // Runs call(layout, row) and returns the logical m by n result held in
  // c, stored with its layout's leading dimension.
  template <class Call>
  void each_layout(const Mat& c0, const Mat& want, Call call, bool triangle_upper = false, bool triangle = false) {
    // C is stored afresh from c0 on every pass, so the result of one layout never becomes the
    // input of the next.
    for (CBLAS_LAYOUT l : kLayouts) {
      const bool row = l == CblasRowMajor;
      // For a 4 by 3 matrix this gives 5 in row-major order and 6 in column-major order.
      const rvn_int ldc = ld_of(row, c0.r, c0.c);
      auto cs = store_full<T>(c0, row, ldc);
      // The starting values are read back after their conversion to T. In single precision they
      // can differ from c0 by rounding, and the exact comparison further down would then fail on
      // elements nobody wrote.
      const Mat stored = load_full(cs, row, ldc, c0.r, c0.c);
      call(l, row, cs.data(), ldc);
      SCOPED_TRACE(testing::Message() << "layout " << l);
      const Mat got = load_full(cs, row, ldc, c0.r, c0.c);
      EXPECT_LT(distance(got, want), tolerance<T>());
      // The comparison with want forgives changes below the tolerance, so the untouched triangle
      // is checked again for equality. The diagonal counts as written and is left out.
      // triangle_upper has no effect unless triangle is set.
      if (triangle) {
        // The other triangle is not written.
        for (rvn_int i = 0; i < c0.r; ++i)
          for (rvn_int j = 0; j < c0.c; ++j)
            if (triangle_upper ? i > j : i < j) EXPECT_EQ(got(i, j), stored(i, j));
      }
    }
  }
};
TYPED_TEST_SUITE(Level3, Types);

TYPED_TEST(Level3, Products) {
  using T = TypeParam;
  // The three sizes are all different, so any exchange of m, n and k changes a shape or a result.
  const rvn_int m = 4, n = 3, k = 5;
  // The second variant calls gemm3m, which exists for complex types only, and expects the same
  // result as gemm.
  for (int variant = 0; variant < (this->cx ? 2 : 1); ++variant)
    for (CBLAS_TRANSPOSE ta : kTranses)
      for (CBLAS_TRANSPOSE tb : kTranses) {
        // The shape is that of the stored matrix, before op: with a transpose A is stored 5 by 4,
        // so that op(A) is 4 by 5 as the product needs.
        const Mat a = random_mat(ta == CblasNoTrans ? m : k, ta == CblasNoTrans ? k : m, 1, this->cx);
        const Mat b = random_mat(tb == CblasNoTrans ? k : n, tb == CblasNoTrans ? n : k, 2, this->cx);
        const Mat c0 = random_mat(m, n, 3, this->cx);
        const Mat want = axpby(this->alpha, mm(op(a, ta), op(b, tb)), this->beta, c0);
        SCOPED_TRACE(testing::Message() << "transa " << ta << " transb " << tb << " 3m " << variant);
        this->each_layout(c0, want, [&](CBLAS_LAYOUT l, bool row, T* c, rvn_int ldc) {
          // The leading dimensions come from the stored shape, so they change with the transpose
          // as well as with the layout.
          const rvn_int lda = ld_of(row, a.r, a.c), ldb = ld_of(row, b.r, b.c);
          auto as = store_full<T>(a, row, lda), bs = store_full<T>(b, row, ldb);
          // gemm and gemm3m share a signature, so fn can be pointed at the other one. The if
          // constexpr on the next line keeps the real types from naming a missing member.
          auto fn = L3<T>::gemm;
          if constexpr (kComplex<T>) if (variant) fn = L3<T>::gemm3m;
          fn(l, ta, tb, m, n, k, sc(this->a_), as.data(), lda, bs.data(), ldb, sc(this->b_), c, ldc);
        });
      }
}

TYPED_TEST(Level3, TriangularUpdateOfProduct) {
  using T = TypeParam;
  const rvn_int n = 4, k = 3;
  for (CBLAS_UPLO u : kUplos)
    for (CBLAS_TRANSPOSE ta : kTranses)
      for (CBLAS_TRANSPOSE tb : kTranses) {
        // The complex types run with N and T only, while the real types also take C, which equals
        // T for them.
        if (this->cx && (ta == CblasConjTrans || tb == CblasConjTrans)) continue;
        const bool upper = u == CblasUpper;
        const Mat a = random_mat(ta == CblasNoTrans ? n : k, ta == CblasNoTrans ? k : n, 4, this->cx);
        const Mat b = random_mat(tb == CblasNoTrans ? k : n, tb == CblasNoTrans ? n : k, 5, this->cx);
        const Mat c0 = random_mat(n, n, 6, this->cx);
        // The whole product is formed first, and only the wanted triangle is then copied over c0.
        // The other triangle of want therefore keeps the starting values.
        const Mat full = axpby(this->alpha, mm(op(a, ta), op(b, tb)), this->beta, c0);
        Mat want = c0;
        for (rvn_int i = 0; i < n; ++i)
          for (rvn_int j = 0; j < n; ++j)
            if (upper ? i <= j : i >= j) want(i, j) = full(i, j);
        SCOPED_TRACE(testing::Message() << "uplo " << u << " transa " << ta << " transb " << tb);
        // The two trailing arguments make the helper also check that the triangle opposite to uplo
        // is unchanged.
        this->each_layout(
            c0, want,
            [&](CBLAS_LAYOUT l, bool row, T* c, rvn_int ldc) {
              const rvn_int lda = ld_of(row, a.r, a.c), ldb = ld_of(row, b.r, b.c);
              auto as = store_full<T>(a, row, lda), bs = store_full<T>(b, row, ldb);
              L3<T>::gemmt(l, u, ta, tb, n, k, sc(this->a_), as.data(), lda, bs.data(), ldb, sc(this->b_), c, ldc);
            },
            upper, true);
      }
}

TYPED_TEST(Level3, SymmetricAndHermitianProducts) {
  using T = TypeParam;
  const rvn_int m = 4, n = 3;
  for (bool herm : {false, true}) {
    if (herm && !this->cx) continue;
    for (CBLAS_SIDE s : kSides)
      for (CBLAS_UPLO u : kUplos) {
        const bool left = s == CblasLeft, upper = u == CblasUpper;
        // The symmetric operand multiplies from the given side, so its order is 4 on the left and
        // 3 on the right. A wrong side does not fit the shapes.
        const rvn_int order = left ? m : n;
        Mat a = random_mat(order, order, 7, this->cx);
        // The reference uses only the triangle named by uplo. The callback stores the whole of a,
        // so the other triangle holds different numbers that would spoil the result if read.
        const Mat sym = from_triangle(a, upper, herm, order);
        const Mat b = random_mat(m, n, 8, this->cx), c0 = random_mat(m, n, 9, this->cx);
        const Mat want = axpby(this->alpha, left ? mm(sym, b) : mm(b, sym), this->beta, c0);
        SCOPED_TRACE(testing::Message() << "herm " << herm << " side " << s << " uplo " << u);
        this->each_layout(c0, want, [&](CBLAS_LAYOUT l, bool row, T* c, rvn_int ldc) {
          const rvn_int lda = ld_of(row, order, order), ldb = ld_of(row, m, n);
          auto as = store_full<T>(a, row, lda), bs = store_full<T>(b, row, ldb);
          // For complex types symm must not conjugate the mirrored half and hemm must. The flag
          // herm selects both the routine and the way sym was built, and the two have to agree.
          auto fn = L3<T>::symm;
          if constexpr (kComplex<T>) if (herm) fn = L3<T>::hemm;
          fn(l, s, u, m, n, sc(this->a_), as.data(), lda, bs.data(), ldb, sc(this->b_), c, ldc);
        });
      }
  }
}

// Rank-k and rank-2k updates of the symmetric (complex symmetric) and
// Hermitian kinds.
TYPED_TEST(Level3, Updates) {
  using T = TypeParam;
  using R = real_t<T>;
  const rvn_int n = 4, k = 3;
  // herk takes both scalars as real numbers and her2k takes only beta as real, so these stand
  // beside the fixture's own alpha and beta.
  const R ralpha = static_cast<R>(0.6), rbeta = static_cast<R>(-0.4);
  for (bool herm : {false, true}) {
    if (herm && !this->cx) continue;
    for (bool two : {false, true})
      for (CBLAS_UPLO u : kUplos)
        for (CBLAS_TRANSPOSE t : kTranses) {
          // Accepted: N, T and C in the real routines, N and T in the complex
          // symmetric ones, N and C in the Hermitian ones.
          if (this->cx && (herm ? t == CblasTrans : t == CblasConjTrans)) continue;
          const bool upper = u == CblasUpper, nt = t == CblasNoTrans;
          // The partner transpose is the conjugate one for Hermitian updates and the plain one
          // otherwise. In the real routines t may be C while the reference uses T, which gives the
          // same numbers.
          const CBLAS_TRANSPOSE other = herm ? CblasConjTrans : CblasTrans;
          // Without a transpose the operands are 4 by 3, otherwise 3 by 4. In both cases the
          // product has order n = 4, with k as the inner size.
          const Mat a = random_mat(nt ? n : k, nt ? k : n, 10, this->cx);
          const Mat b = random_mat(nt ? n : k, nt ? k : n, 11, this->cx);
          Mat c0 = random_mat(n, n, 12, this->cx);
          // The Hermitian routines regard the diagonal of C as real, so the reference has to start
          // from a real diagonal too.
          if (herm)
            for (rvn_int i = 0; i < n; ++i) c0(i, i) = c0(i, i).real();
          // op(X) op(Y)' with op the given transpose and ' its partner.
          auto prod = [&](const Mat& x, const Mat& y) {
            // With no transpose this is X Y', otherwise X' Y, where ' stands for the partner
            // transpose. Both give an n by n matrix.
            return nt ? mm(x, op(y, other)) : mm(op(x, other), y);
          };
          // Only herk uses the real alpha. her2k keeps the fixture's complex value, which is then
          // conjugated for the second product.
          const Z al = herm && !two ? Z(ralpha) : this->alpha;
          const Z be = herm ? Z(rbeta) : this->beta;
          Mat upd = prod(a, a);
          // The rank-2k sum already contains alpha, and for Hermitian updates its conjugate on the
          // second term. That is why the next line scales it by 1, while the rank-k product is
          // still unscaled and gets al there.
          if (two) upd = axpby(al, prod(a, b), herm ? std::conj(al) : al, prod(b, a));
          const Mat full = two ? axpby(1, upd, be, c0) : axpby(al, upd, be, c0);
          Mat want = c0;
          for (rvn_int i = 0; i < n; ++i)
            for (rvn_int j = 0; j < n; ++j)
              if (upper ? i <= j : i >= j) want(i, j) = full(i, j);
          SCOPED_TRACE(testing::Message() << "herm " << herm << " rank-2k " << two << " uplo " << u << " trans "
                                          << t);
          this->each_layout(
              c0, want,
              [&](CBLAS_LAYOUT l, bool row, T* c, rvn_int ldc) {
                // a and b have the same shape here, so one leading dimension serves both.
                const rvn_int lda = ld_of(row, a.r, a.c);
                auto as = store_full<T>(a, row, lda), bs = store_full<T>(b, row, lda);
                // The Hermitian calls return from the callback. Without the return, control would
                // run on into the symmetric routine and update C a second time.
                if constexpr (kComplex<T>) {
                  if (herm && two)
                    return L3<T>::her2k(l, u, t, n, k, sc(this->a_), as.data(), lda, bs.data(), lda, rbeta, c, ldc);
                  if (herm) return L3<T>::herk(l, u, t, n, k, ralpha, as.data(), lda, rbeta, c, ldc);
                }
                if (two)
                  L3<T>::syr2k(l, u, t, n, k, sc(this->a_), as.data(), lda, bs.data(), lda, sc(this->b_), c, ldc);
                else L3<T>::syrk(l, u, t, n, k, sc(this->a_), as.data(), lda, sc(this->b_), c, ldc);
              },
              upper, true);
        }
  }
}

TYPED_TEST(Level3, TriangularMultiplyAndSolve) {
  using T = TypeParam;
  const rvn_int m = 4, n = 3;
  for (bool solve : {false, true})
    for (CBLAS_SIDE s : kSides)
      for (CBLAS_UPLO u : kUplos)
        for (CBLAS_TRANSPOSE t : kTranses)
          for (CBLAS_DIAG d : kDiags) {
            const bool left = s == CblasLeft;
            // The triangular matrix has the order of the side it multiplies: m = 4 on the left, n
            // = 3 on the right.
            const rvn_int order = left ? m : n;
            const Mat a = triangular_operand(order, 13, this->cx);
            // uplo and diag describe the stored matrix, so both are applied before the transpose.
            const Mat opt = op(triangle_only(a, u == CblasUpper, d == CblasUnit, order), t);
            const Mat b0 = random_mat(m, n, 14, this->cx);
            SCOPED_TRACE(testing::Message() << "solve " << solve << " side " << s << " uplo " << u << " trans " << t
                                            << " diag " << d);
            for (CBLAS_LAYOUT l : kLayouts) {
              const bool row = l == CblasRowMajor;
              const rvn_int lda = ld_of(row, order, order), ldb = ld_of(row, m, n);
              // Product and solve both overwrite B, so it is stored anew from b0 for each layout.
              auto as = store_full<T>(a, row, lda), bs = store_full<T>(b0, row, ldb);
              (solve ? L3<T>::trsm : L3<T>::trmm)(l, s, u, t, d, m, n, sc(this->a_), as.data(), lda, bs.data(), ldb);
              const Mat got = load_full(bs, row, ldb, m, n);
              // With a zero second factor this is just alpha B, the right-hand side of the solve
              // and the input of the product alike.
              const Mat ab = axpby(this->alpha, b0, 0, b0);
              // A solve is checked by multiplying back: op(A) X = alpha B.
              if (solve) EXPECT_LT(distance(left ? mm(opt, got) : mm(got, opt), ab), tolerance<T>()) << l;
              else EXPECT_LT(distance(got, left ? mm(opt, ab) : mm(ab, opt)), tolerance<T>()) << l;
            }
          }
}

// ------------------------------------------------------------ batches

// Groups with their own options and sizes, one of them empty; more than
// one chunk of 1024 groups when many is set.
struct Group {
  CBLAS_TRANSPOSE ta, tb;
  // size is the number of products that share the group's options, and it may be zero.
  rvn_int m, n, k, size;
};
std::vector<Group> groups(bool many) {
  // The empty group sits between two others, so a routine that advances its matrix pointers
  // wrongly past it spoils the third group.
  std::vector<Group> g = {{CblasNoTrans, CblasNoTrans, 3, 2, 4, 2},
                          {CblasTrans, CblasConjTrans, 2, 3, 1, 0},
                          {CblasConjTrans, CblasNoTrans, 1, 4, 3, 3}};
  // This makes 3 + 1100 = 1103 groups. For i = 4 the group has no transposes, m = 1, n = 2, k = 2
  // and one product. Sizes cycle through 0, 1 and 2, so empty groups recur throughout, and the
  // total is 5 + 1099 = 1104 products.
  if (many)
    for (int i = 0; i < 1100; ++i)
      g.push_back({i % 3 ? CblasNoTrans : CblasTrans, i % 2 ? CblasTrans : CblasNoTrans, 1 + i % 2, 1 + i % 3, 2,
                   static_cast<rvn_int>(i % 3)});
  return g;
}

TYPED_TEST(Level3, BatchedProducts) {
  using T = TypeParam;
  for (int variant = 0; variant < (this->cx ? 2 : 1); ++variant)
    for (bool many : {false, true}) {
      const std::vector<Group> gs = groups(many);
      const rvn_int count = static_cast<rvn_int>(gs.size());
      for (CBLAS_LAYOUT l : kLayouts) {
        const bool row = l == CblasRowMajor;
        std::vector<CBLAS_TRANSPOSE> ta, tb;
        std::vector<rvn_int> m, n, k, lda, ldb, ldc, size;
        std::vector<T> alpha, beta;
        // The matrices lie in flat lists, in group order and then in product order, while options,
        // sizes and scalars have one entry per group. An empty group has an entry in the second
        // kind but none in the first.
        std::vector<std::vector<T>> as, bs, cs;
        std::vector<Mat> want;
        std::vector<const T*> ap, bp;
        std::vector<T*> cp;
        // The seed restarts for each layout, so row-major and column-major runs get the same
        // logical matrices.
        unsigned seed = 20;
        for (const Group& g : gs) {
          ta.push_back(g.ta), tb.push_back(g.tb), m.push_back(g.m), n.push_back(g.n), k.push_back(g.k);
          size.push_back(g.size);
          // alpha.size() is the index of the current group, because its alpha is pushed only
          // afterwards. The real part is thus 0.5 for group 0 and 0.52 for group 2, so taking the
          // alpha of a neighbouring group changes the result.
          const Z al = Z(0.5 + 0.01 * static_cast<double>(alpha.size()), this->cx ? 0.2 : 0), be(-0.25);
          alpha.push_back(from<T>(al)), beta.push_back(from<T>(be));
          // These are the stored shapes of A and B, exchanged when the group transposes them.
          const rvn_int ar = g.ta == CblasNoTrans ? g.m : g.k, ac = g.ta == CblasNoTrans ? g.k : g.m;
          const rvn_int br = g.tb == CblasNoTrans ? g.k : g.n, bc = g.tb == CblasNoTrans ? g.n : g.k;
          lda.push_back(ld_of(row, ar, ac)), ldb.push_back(ld_of(row, br, bc)), ldc.push_back(ld_of(row, g.m, g.n));
          for (rvn_int p = 0; p < g.size; ++p) {
            const Mat a = random_mat(ar, ac, seed++, this->cx), b = random_mat(br, bc, seed++, this->cx);
            const Mat c = random_mat(g.m, g.n, seed++, this->cx);
            want.push_back(axpby(al, mm(op(a, g.ta), op(b, g.tb)), be, c));
            as.push_back(store_full<T>(a, row, lda.back()));
            bs.push_back(store_full<T>(b, row, ldb.back()));
            cs.push_back(store_full<T>(c, row, ldc.back()));
          }
        }
        // This builds the address lists the batch call expects, one pointer per product over all
        // groups.
        for (size_t p = 0; p < cs.size(); ++p) ap.push_back(as[p].data()), bp.push_back(bs[p].data()), cp.push_back(cs[p].data());
        auto fn = L3<T>::gemm_batch;
        if constexpr (kComplex<T>) if (variant) fn = L3<T>::gemm3m_batch;
        using A = std::conditional_t<kComplex<T>, const void**, const T**>;
        using C = std::conditional_t<kComplex<T>, void**, T**>;
        // The complex routines take arrays of void pointers and the real ones arrays of typed
        // pointers, so the same lists are cast to whichever form T needs.
        fn(l, ta.data(), tb.data(), m.data(), n.data(), k.data(), alpha.data(), reinterpret_cast<A>(ap.data()),
           lda.data(), reinterpret_cast<A>(bp.data()), ldb.data(), beta.data(), reinterpret_cast<C>(cp.data()),
           ldc.data(), count, size.data());
        // p counts products across groups and is not reset, matching the flat lists. ldc is
        // indexed by group instead, as are the sizes.
        size_t p = 0;
        // The check is an ASSERT, so a broken batch stops at its first wrong product rather than
        // reporting hundreds.
        for (size_t g = 0; g < gs.size(); ++g)
          for (rvn_int q = 0; q < gs[g].size; ++q, ++p)
            ASSERT_LT(distance(load_full(cs[p], row, ldc[g], gs[g].m, gs[g].n), want[p]), tolerance<T>())
                << "layout " << l << " group " << g << " product " << q << " of " << count << " groups";
      }
    }
}

TYPED_TEST(Level3, BatchedSolves) {
  using T = TypeParam;
  // 1030 groups of one or two solves with their own options: two chunks.
  const rvn_int count = 1030;
  // All lists are rebuilt for each layout, because the leading dimensions depend on it and the
  // solves overwrite B.
  for (CBLAS_LAYOUT l : kLayouts) {
    const bool row = l == CblasRowMajor;
    std::vector<CBLAS_SIDE> side;
    std::vector<CBLAS_UPLO> uplo;
    std::vector<CBLAS_TRANSPOSE> trans;
    std::vector<CBLAS_DIAG> diag;
    std::vector<rvn_int> m, n, lda, ldb, size;
    std::vector<T> alpha;
    std::vector<std::vector<T>> as, bs;
    std::vector<Mat> ops, rhs;
    std::vector<const T*> ap;
    std::vector<T*> bp;
    for (rvn_int g = 0; g < count; ++g) {
      // The options cycle with different periods so that neighbouring groups differ. Group 7, for
      // example, solves from the right with an upper, non-unit matrix of order 2, has m = n = 2
      // and holds two solves.
      side.push_back(g % 2 ? CblasRight : CblasLeft), uplo.push_back(g % 3 ? CblasUpper : CblasLower);
      trans.push_back(kTranses[g % 3]), diag.push_back(g % 5 ? CblasNonUnit : CblasUnit);
      m.push_back(1 + g % 3), n.push_back(1 + g % 2), size.push_back(1 + g % 2);
      alpha.push_back(from<T>(Z(1.5, this->cx ? -0.5 : 0)));
      // The order follows the side pushed just above for this group, so these pushes must come
      // first.
      const rvn_int order = side.back() == CblasLeft ? m.back() : n.back();
      lda.push_back(ld_of(row, order, order)), ldb.push_back(ld_of(row, m.back(), n.back()));
      for (rvn_int p = 0; p < size.back(); ++p) {
        // The seed depends on the group alone, so two solves of one group share the values of A.
        // Their right-hand sides differ, since g * 2 + p is unique as long as a group has at most
        // two solves.
        const Mat a = triangular_operand(order, static_cast<unsigned>(100 + g), this->cx);
        const Mat b = random_mat(m.back(), n.back(), static_cast<unsigned>(5000 + g * 2 + p), this->cx);
        // op(A) is kept in its logical form for the check, with the triangle, diagonal and
        // transpose already applied.
        ops.push_back(op(triangle_only(a, uplo.back() == CblasUpper, diag.back() == CblasUnit, order), trans.back()));
        // The factor must stay equal to the alpha pushed for the group, since the check compares
        // op(A) X with this scaled right-hand side.
        rhs.push_back(axpby(Z(1.5, this->cx ? -0.5 : 0), b, 0, b));
        as.push_back(store_full<T>(a, row, lda.back())), bs.push_back(store_full<T>(b, row, ldb.back()));
      }
    }
    for (size_t p = 0; p < as.size(); ++p) ap.push_back(as[p].data()), bp.push_back(bs[p].data());
    using A = std::conditional_t<kComplex<T>, const void**, const T**>;
    using B = std::conditional_t<kComplex<T>, void**, T**>;
    L3<T>::trsm_batch(l, side.data(), uplo.data(), trans.data(), diag.data(), m.data(), n.data(), alpha.data(),
                      reinterpret_cast<A>(ap.data()), lda.data(), reinterpret_cast<B>(bp.data()), ldb.data(), count,
                      size.data());
    // As in the batched products, p runs over all solves while g selects the options: 515 groups
    // of one and 515 of two make 1545 solves.
    size_t p = 0;
    for (rvn_int g = 0; g < count; ++g)
      for (rvn_int q = 0; q < size[g]; ++q, ++p) {
        const Mat x = load_full(bs[p], row, ldb[g], m[g], n[g]);
        // X stands on the side opposite to A, so the order of the factors depends on the group's
        // side.
        ASSERT_LT(distance(side[g] == CblasLeft ? mm(ops[p], x) : mm(x, ops[p]), rhs[p]), tolerance<T>())
            << "layout " << l << " group " << g;
      }
  }
}

// --------------------------------------------------------- compact API

TYPED_TEST(Level3, CompactProductAndSolve) {
  using T = TypeParam;
  // Five matrices are not a multiple of 2, 4 or 8, so a compact format that interleaves that many
  // has a last pack that is only partly filled.
  const rvn_int m = 3, n = 2, k = 4, nm = 5;
  // The library names the format, and the same value must go to the size query, the packing, the
  // computation and the unpacking, or they would disagree about the buffer.
  const RVN_COMPACT_FORMAT format = rvn_get_format_compact();
  for (CBLAS_LAYOUT l : kLayouts) {
    const bool row = l == CblasRowMajor;
    // Packs nm matrices r by c into a fresh compact buffer.
    auto pack = [&](const std::vector<Mat>& mats, rvn_int r, rvn_int c, rvn_int& ld) {
      // The leading dimension is the minimum here, without spare entries, and it is handed back
      // through ld because the compact routines need the same value later.
      ld = row ? c : r;
      std::vector<std::vector<T>> plain;
      std::vector<const T*> addr;
      for (const Mat& x : mats) plain.push_back(store_full<T>(x, row, ld));
      for (auto& p : plain) addr.push_back(p.data());
      // The size query takes the leading dimension and the count of lines in the other direction,
      // and answers in bytes. Dividing by sizeof(T) turns that into elements of the vector.
      const rvn_int bytes = L3<T>::get_size(ld, row ? r : c, format, nm);
      std::vector<T> buffer(static_cast<size_t>(bytes) / sizeof(T));
      using P = std::conditional_t<kComplex<T>, const void* const*, const T* const*>;
      L3<T>::gepack(l, r, c, reinterpret_cast<P>(addr.data()), ld, buffer.data(), ld, format, nm);
      return buffer;
    };
    auto unpack = [&](const std::vector<T>& buffer, rvn_int r, rvn_int c, rvn_int ld) {
      // One plain matrix is allocated per packed one. A 3 by 2 result stored row-major has ld = 2
      // and 3 lines, hence 6 elements.
      std::vector<std::vector<T>> plain(nm, std::vector<T>(static_cast<size_t>(ld * (row ? r : c))));
      std::vector<T*> addr;
      for (auto& p : plain) addr.push_back(p.data());
      using P = std::conditional_t<kComplex<T>, void* const*, T* const*>;
      L3<T>::geunpack(l, r, c, reinterpret_cast<P>(addr.data()), ld, buffer.data(), ld, format, nm);
      std::vector<Mat> out;
      for (auto& p : plain) out.push_back(load_full(p, row, ld, r, c));
      return out;
    };
    std::vector<Mat> a, b, c, t, rhs;
    // Each matrix in the group has a seed of its own, so results that come back in the wrong
    // position do not match.
    for (unsigned i = 0; i < nm; ++i) {
      a.push_back(random_mat(m, k, 30 + i, this->cx)), b.push_back(random_mat(k, n, 40 + i, this->cx));
      c.push_back(random_mat(m, n, 50 + i, this->cx)), t.push_back(triangular_operand(m, 60 + i, this->cx));
      rhs.push_back(random_mat(m, n, 70 + i, this->cx));
    }
    rvn_int lda, ldb, ldc, ldt, ldr;
    // Packing fills in the leading dimensions declared above, so it has to come before the calls
    // that use them.
    auto ca = pack(a, m, k, lda), cb = pack(b, k, n, ldb), cc = pack(c, m, n, ldc);
    auto ct = pack(t, m, m, ldt), cr = pack(rhs, m, n, ldr);
    L3<T>::gemm_compact(l, CblasNoTrans, CblasNoTrans, m, n, k, sc(this->a_), ca.data(), lda, cb.data(), ldb,
                        sc(this->b_), cc.data(), ldc, format, nm);
    // The solution replaces the right-hand sides inside cr, just as the product replaced cc. The
    // plain matrices in c and rhs stay as they were for the check.
    L3<T>::trsm_compact(l, CblasLeft, CblasLower, CblasNoTrans, CblasNonUnit, m, n, sc(this->a_), ct.data(), ldt,
                        cr.data(), ldr, format, nm);
    const std::vector<Mat> got_c = unpack(cc, m, n, ldc), got_x = unpack(cr, m, n, ldr);
    for (rvn_int i = 0; i < nm; ++i) {
      EXPECT_LT(distance(got_c[i], axpby(this->alpha, mm(a[i], b[i]), this->beta, c[i])), tolerance<T>())
          << "layout " << l << " matrix " << i;
      // t was packed whole, but the call names the lower triangle with a non-unit diagonal, so the
      // reference keeps exactly that part.
      const Mat lower = triangle_only(t[i], false, false, m);
      EXPECT_LT(distance(mm(lower, got_x[i]), axpby(this->alpha, rhs[i], 0, rhs[i])), tolerance<T>())
          << "layout " << l << " matrix " << i;
    }
  }
}

// --------------------------------------------------- packed operands

// A row-major pack hands the core the other identifier with m and n
// exchanged; a core that binds a buffer to the identifier and sizes of its
// alloc call refuses that.
bool core_repacks_under_the_other_identifier() {
  // Reports are cleared before the probe so that older ones do not count, and again afterwards so
  // that a refusal does not reach the fixture's final check.
  clear_reports();
  // For m = 2, n = 3 and k = 4 the packed A is 2 by 4. With a row-major leading dimension of 4 it
  // reads 8 elements, which the 12 zeros cover.
  double src[12] = {};
  void* p = cblas_dgemm_alloc(RVN_CBLAS_A_MATRIX, 2, 3, 4);
  cblas_dgemm_pack(CblasRowMajor, RVN_CBLAS_A_MATRIX, CblasNoTrans, 2, 3, 4, 1.0, src, 4, static_cast<double*>(p));
  cblas_dgemm_free(static_cast<double*>(p));
  // The core is taken to accept the row-major pack if alloc, pack and free together raised no
  // report.
  const bool accepted = reports().empty();
  clear_reports();
  return accepted;
}

class PackedProducts : public ::testing::TestWithParam<CBLAS_LAYOUT> {
 protected:
  // A report raised anywhere in the test body fails the test at the end, even when the numbers are
  // right.
  void SetUp() override { clear_reports(); }
  void TearDown() override { expect_no_report(); }
};

// Every combination of packed and plain operands, transposed or not,
// gives alpha op(A) op(B) + beta C, the packed operand scaled by the
// alpha it was packed with.
TEST_P(PackedProducts, MatchThePlainProduct) {
  const CBLAS_LAYOUT l = GetParam();
  const bool row = l == CblasRowMajor;
  // The probe runs for the row-major layout only. A skip here leaves the column-major instance
  // unaffected, because the layouts are separate tests.
  if (row && !core_repacks_under_the_other_identifier())
    GTEST_SKIP() << "the core keeps the identifier and sizes given to alloc and refuses the row-major pack";
  const rvn_int m = 5, n = 3, k = 4;
  const double alpha = 0.75, beta = -0.5;
  for (CBLAS_TRANSPOSE ta : {CblasNoTrans, CblasTrans})
    for (CBLAS_TRANSPOSE tb : {CblasNoTrans, CblasTrans})
      for (int packed = 1; packed < 4; ++packed) {  // bit 0: A packed, bit 1: B packed
        const Mat a = random_mat(ta == CblasNoTrans ? m : k, ta == CblasNoTrans ? k : m, 80, false);
        const Mat b = random_mat(tb == CblasNoTrans ? k : n, tb == CblasNoTrans ? n : k, 81, false);
        const Mat c0 = random_mat(m, n, 82, false);
        // compute takes no alpha, so scaling happens only where an operand is packed. With one
        // packed operand the factor is 0.75, with both it is 0.75 * 0.75 = 0.5625.
        const double sa = packed & 1 ? alpha : 1, sb = packed & 2 ? alpha : 1;
        const Mat want = axpby(sa * sb, mm(op(a, ta), op(b, tb)), beta, c0);
        const rvn_int lda = ld_of(row, a.r, a.c), ldb = ld_of(row, b.r, b.c), ldc = ld_of(row, m, n);
        auto as = store_full<double>(a, row, lda), bs = store_full<double>(b, row, ldb);
        auto cs = store_full<double>(c0, row, ldc);
        // A pointer that stays null marks the operand as plain. The compute call reads it to
        // choose the transpose argument and the data.
        void* pa = nullptr;
        void* pb = nullptr;
        if (packed & 1) {
          // The allocation is told the sizes of the whole product, not the shape of A, and the
          // pack call must repeat the same identifier and sizes.
          pa = cblas_dgemm_alloc(RVN_CBLAS_A_MATRIX, m, n, k);
          ASSERT_NE(pa, nullptr);
          cblas_dgemm_pack(l, RVN_CBLAS_A_MATRIX, ta, m, n, k, alpha, as.data(), lda, static_cast<double*>(pa));
        }
        if (packed & 2) {
          pb = cblas_dgemm_alloc(RVN_CBLAS_B_MATRIX, m, n, k);
          ASSERT_NE(pb, nullptr);
          cblas_dgemm_pack(l, RVN_CBLAS_B_MATRIX, tb, m, n, k, alpha, bs.data(), ldb, static_cast<double*>(pb));
        }
        // RVN_CBLAS_PACKED takes the place of the transpose, which was already applied during
        // packing. A plain operand still passes its own transpose and leading dimension.
        cblas_dgemm_compute(l, pa ? RVN_CBLAS_PACKED : ta, pb ? RVN_CBLAS_PACKED : tb, m, n, k,
                            pa ? static_cast<double*>(pa) : as.data(), lda, pb ? static_cast<double*>(pb) : bs.data(),
                            ldb, beta, cs.data(), ldc);
        if (pa) cblas_dgemm_free(static_cast<double*>(pa));
        if (pb) cblas_dgemm_free(static_cast<double*>(pb));
        EXPECT_LT(distance(load_full(cs, row, ldc, m, n), want), 1e-12)
            << "layout " << l << " transa " << ta << " transb " << tb << " packed " << packed;
      }
}
INSTANTIATE_TEST_SUITE_P(Layouts, PackedProducts, ::testing::Values(CblasColMajor, CblasRowMajor));

// --------------------------------------------------- integer products

// C := alpha (op(A) + ao)(op(B) + bo) + beta C + co, co fixed, one per
// column of C (row offset) or one per row of C (column offset).
template <class E, class O, class Call>
void integer_product(Call call) {
  // m and n differ so that a row offset and a column offset need different numbers of entries, 4
  // and 3.
  const rvn_int m = 3, n = 4, k = 2;
  for (CBLAS_TRANSPOSE ta : {CblasNoTrans, CblasTrans})
    for (CBLAS_TRANSPOSE tb : {CblasNoTrans, CblasTrans})
      for (RVN_CBLAS_OFFSET kind : {RVN_CBLAS_ROW_OFFSET, RVN_CBLAS_COL_OFFSET, RVN_CBLAS_FIX_OFFSET}) {
        const rvn_int ar = ta == CblasNoTrans ? m : k, ac = ta == CblasNoTrans ? k : m;
        const rvn_int br = tb == CblasNoTrans ? k : n, bc = tb == CblasNoTrans ? n : k;
        Mat a(ar, ac), b(br, bc), c0(m, n);
        // All operands are small whole numbers: 0 to 10 in A, 0 to 12 in B and -2 to 2 in C. They
        // fit every element type used and let the result be compared exactly.
        for (size_t i = 0; i < a.v.size(); ++i) a.v[i] = static_cast<double>((i * 7) % 11);
        for (size_t i = 0; i < b.v.size(); ++i) b.v[i] = static_cast<double>((i * 5) % 13);
        for (size_t i = 0; i < c0.v.size(); ++i) c0.v[i] = static_cast<double>(i % 5) - 2;
        const O ao = 3, bo = 2;
        // Four entries cover the longest case, one per column. The column offset reads the first
        // three and the fixed offset only the first.
        const std::vector<int32_t> co = {10, 20, 30, 40};
        // Whole-number factors keep the result integral. The largest sum is 2 * 13 * 14 = 364,
        // which leads to at most 728 + 6 + 40 = 774, far from any rounding or overflow.
        const float alpha = 2, beta = 3;
        Mat want = c0;
        for (rvn_int i = 0; i < m; ++i)
          for (rvn_int j = 0; j < n; ++j) {
            double sum = 0;
            for (rvn_int l = 0; l < k; ++l)
              sum += ((ta == CblasNoTrans ? a(i, l) : a(l, i)).real() + ao) *
                     ((tb == CblasNoTrans ? b(l, j) : b(j, l)).real() + bo);
            // At element (1,2) the row offset adds 30, the column offset 20 and the fixed offset
            // 10, so mixing up the kinds changes the result.
            const double off = kind == RVN_CBLAS_FIX_OFFSET ? co[0] : kind == RVN_CBLAS_ROW_OFFSET ? co[j] : co[i];
            want(i, j) = alpha * sum + beta * c0(i, j).real() + off;
          }
        for (CBLAS_LAYOUT l : {CblasColMajor, CblasRowMajor}) {
          const bool row = l == CblasRowMajor;
          const rvn_int lda = ld_of(row, ar, ac), ldb = ld_of(row, br, bc), ldc = ld_of(row, m, n);
          // The element type is E rather than T or Z, so the arrays are filled by hand here.
          // Entries in the gaps stay zero.
          std::vector<E> as(static_cast<size_t>(lda * (row ? ar : ac))), bs(static_cast<size_t>(ldb * (row ? br : bc)));
          for (rvn_int i = 0; i < ar; ++i)
            for (rvn_int j = 0; j < ac; ++j) as[row ? i * lda + j : i + j * lda] = static_cast<E>(a(i, j).real());
          for (rvn_int i = 0; i < br; ++i)
            for (rvn_int j = 0; j < bc; ++j) bs[row ? i * ldb + j : i + j * ldb] = static_cast<E>(b(i, j).real());
          std::vector<int32_t> cs(static_cast<size_t>(ldc * (row ? m : n)));
          for (rvn_int i = 0; i < m; ++i)
            for (rvn_int j = 0; j < n; ++j) cs[row ? i * ldc + j : i + j * ldc] = static_cast<int32_t>(c0(i, j).real());
          call(l, ta, tb, kind, m, n, k, alpha, as.data(), lda, ao, bs.data(), ldb, bo, beta, cs.data(), ldc,
               co.data());
          // No tolerance is needed, since every step of the expected value is exact in double.
          for (rvn_int i = 0; i < m; ++i)
            for (rvn_int j = 0; j < n; ++j)
              EXPECT_EQ(cs[row ? i * ldc + j : i + j * ldc], want(i, j).real())
                  << "layout " << l << " transa " << ta << " transb " << tb << " offset " << kind << " at " << i
                  << "," << j;
        }
      }
}

TEST(IntegerProducts, BothLayoutsAndOffsetKinds) {
  clear_reports();
  integer_product<int16_t, int16_t>(cblas_gemm_s16s16s32);
  // Both operands are stored as int8_t although the routine's name also mentions u8. Values from 0
  // to 12 have the same byte in signed and unsigned form, so it makes no difference to the data.
  integer_product<int8_t, int8_t>(cblas_gemm_s8u8s32);
  expect_no_report();
}

}  // namespace
