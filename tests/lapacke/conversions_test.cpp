// Every layout conversion against the reference rule: each element of the
// kind's set moves from its place in one layout to its place in the
// other; nothing else of the output is written.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "lapacke.h"
#include "lapacke/api.hpp"
#include "reference.hpp"

namespace {

using lk::offsets;
using moves = std::map<int64_t, int64_t>;  // input offset -> output offset

template <class T>
void expect_moves(const char* what, int64_t in_size, int64_t out_size, const moves& m,
                  const std::function<void(const T*, T*)>& convert, bool conjugate = false) {
  std::vector<T> in(in_size), out(out_size, lk::value<T>(-999));
  for (int64_t k = 0; k < in_size; ++k) in[k] = lk::value<T>(k + 1);
  convert(in.data(), out.data());
  std::vector<T> want(out_size, lk::value<T>(-999));
  for (auto [from, to] : m) {
    want[to] = in[from];
    if constexpr (std::is_same_v<T, RVN_Complex16> || std::is_same_v<T, RVN_Complex8>)
      if (conjugate) want[to].imag = -want[to].imag;
  }
  for (int64_t k = 0; k < out_size; ++k) ASSERT_TRUE(lk::same(out[k], want[k])) << what << " output offset " << k;
}

int other(int layout) { return layout == lk::kCol ? lk::kRow : lk::kCol; }

template <class Keep> moves full_moves(int layout, int64_t m, int64_t n, int64_t ldin, int64_t ldout, Keep keep) {
  moves mv;
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < n; ++j)
      if (keep(i, j)) mv[lk::full_at(layout, i, j, ldin)] = lk::full_at(other(layout), i, j, ldout);
  return mv;
}
int64_t lines_of(int layout, int64_t m, int64_t n) { return layout == lk::kCol ? n : m; }


template <class T> class Conversions : public ::testing::Test {};
TYPED_TEST_SUITE(Conversions, lk::Elements);

TYPED_TEST(Conversions, General) {
  using T = TypeParam;
  for (int layout : lk::kLayouts)
    // Sizes across several tiles of the transposition, odd on either side.
    for (auto [m, n] : {std::pair<int64_t, int64_t>{2, 3}, {7, 1}, {5, 9}, {67, 35}, {32, 33}}) {
      const int64_t ldin = (layout == lk::kCol ? m : n) + 1, ldout = (layout == lk::kCol ? n : m) + 2;
      const auto mv = full_moves(layout, m, n, ldin, ldout, [](int64_t, int64_t) { return true; });
      const int64_t in_size = lines_of(layout, m, n) * ldin, out_size = lines_of(other(layout), m, n) * ldout;
      expect_moves<T>("ge", in_size, out_size, mv, [&](const T* in, T* out) { lk::x::ge_trans(layout, m, n, in, ldin, out, ldout); });
      expect_moves<T>("gg", in_size, out_size, mv, [&](const T* in, T* out) { lk::x::gg_trans(layout, m, n, in, ldin, out, ldout); });
    }
  // Null arrays do nothing.
  std::vector<T> out(4, lk::value<T>(3));
  lk::x::ge_trans(lk::kCol, 2, 2, nullptr, 2, out.data(), 2);
  EXPECT_TRUE(lk::same(out[0], lk::value<T>(3)));
}

// A matrix large enough that the transposition streams its destination
// past the caches, odd in both dimensions, the leading dimensions padded.
TEST(Conversions, LargeGeneral) {
  const int64_t m = 1031, n = 1029;
  for (int layout : lk::kLayouts) {
    const int64_t ldin = (layout == lk::kCol ? m : n) + 3, ldout = (layout == lk::kCol ? n : m) + 1;
    std::vector<double> in(lines_of(layout, m, n) * ldin), out(lines_of(other(layout), m, n) * ldout, -1.0);
    for (size_t k = 0; k < in.size(); ++k) in[k] = static_cast<double>(k);
    LAPACKE_dge_trans(layout, m, n, in.data(), ldin, out.data(), ldout);
    int64_t wrong = 0;
    for (int64_t i = 0; i < m; ++i)
      for (int64_t j = 0; j < n; ++j) wrong += out[lk::full_at(other(layout), i, j, ldout)] != in[lk::full_at(layout, i, j, ldin)];
    EXPECT_EQ(wrong, 0) << layout;
    int64_t padding = 0;
    for (double v : out) padding += v == -1.0;
    EXPECT_EQ(padding, static_cast<int64_t>(out.size()) - m * n) << "only the matrix is written";
  }
}

TEST(Conversions, ConjugatingGeneral) {
  const int64_t m = 3, n = 4;
  for (int layout : lk::kLayouts) {
    const int64_t ldin = layout == lk::kCol ? m : n, ldout = layout == lk::kCol ? n : m;
    const auto mv = full_moves(layout, m, n, ldin, ldout, [](int64_t, int64_t) { return true; });
    expect_moves<RVN_Complex16>("zge_transc", m * n, m * n, mv,
                                [&](const RVN_Complex16* in, RVN_Complex16* out) {
                                  LAPACKE_zge_transc(layout, m, n, in, ldin, out, ldout);
                                }, true);
    expect_moves<RVN_Complex8>("cge_transc", m * n, m * n, mv,
                               [&](const RVN_Complex8* in, RVN_Complex8* out) {
                                 LAPACKE_cge_transc(layout, m, n, in, ldin, out, ldout);
                               }, true);
  }
}

TYPED_TEST(Conversions, TriangularSymmetricAndHessenberg) {
  using T = TypeParam;
  // 65 and 150 take the halving path for a non-unit diagonal.
  for (int layout : lk::kLayouts)
    for (int64_t n : {1, 5, 65, 150})
      for (char uplo : {'u', 'L'})
        for (char diag : {'N', 'u'}) {
          const bool upper = uplo == 'u', unit = diag == 'u';
          const int64_t ldin = n + 1, ldout = n + 3;
          const auto mv = full_moves(layout, n, n, ldin, ldout, [=](int64_t i, int64_t j) {
            return (upper ? i <= j : i >= j) && !(unit && i == j);
          });
          expect_moves<T>("tr", n * ldin, n * ldout, mv,
                          [&](const T* in, T* out) { lk::x::tr_trans(layout, uplo, diag, n, in, ldin, out, ldout); });
          if (!unit) {
            expect_moves<T>("sy", n * ldin, n * ldout, mv,
                            [&](const T* in, T* out) { lk::x::sy_trans(layout, uplo, n, in, ldin, out, ldout); });
            expect_moves<T>("po", n * ldin, n * ldout, mv,
                            [&](const T* in, T* out) { lk::x::po_trans(layout, uplo, n, in, ldin, out, ldout); });
          }
        }
  for (int layout : lk::kLayouts)
    for (int64_t n : {1, 4, 70}) {
      const auto mv = full_moves(layout, n, n, n, n, [](int64_t i, int64_t j) { return i <= j + 1; });
      expect_moves<T>("hs", n * n, n * n, mv, [&](const T* in, T* out) { lk::x::hs_trans(layout, n, in, n, out, n); });
    }
  expect_moves<T>("tr bad letter", 9, 9, {}, [](const T* in, T* out) { lk::x::tr_trans(lk::kCol, 'x', 'n', 3, in, 3, out, 3); });
  expect_moves<T>("tr bad diag", 9, 9, {}, [](const T* in, T* out) { lk::x::tr_trans(lk::kCol, 'u', 'x', 3, in, 3, out, 3); });
}

TYPED_TEST(Conversions, Bands) {
  using T = TypeParam;
  auto band_moves = [](int layout, int64_t m, int64_t n, int64_t kl, int64_t ku, int64_t ldin, int64_t ldout,
                       bool skip_diag) {
    moves mv;
    for (int64_t j = 0; j < n; ++j)
      for (int64_t i = 0; i < m; ++i)
        if (i >= j - ku && i <= j + kl && !(skip_diag && i == j))
          mv[lk::band_at(layout, i, j, ku, ldin)] = lk::band_at(other(layout), i, j, ku, ldout);
    return mv;
  };
  struct Case { int64_t m, n, kl, ku; };
  for (int layout : lk::kLayouts)
    for (Case c : {Case{4, 4, 1, 1}, Case{5, 8, 2, 3}, Case{9, 6, 4, 0}}) {
      const int64_t rows = c.kl + c.ku + 1;
      const int64_t ldin = layout == lk::kCol ? rows : c.n, ldout = layout == lk::kCol ? c.n : rows;
      expect_moves<T>("gb", rows * c.n, rows * c.n, band_moves(layout, c.m, c.n, c.kl, c.ku, ldin, ldout, false),
                      [&](const T* in, T* out) { lk::x::gb_trans(layout, c.m, c.n, c.kl, c.ku, in, ldin, out, ldout); });
    }
  for (int layout : lk::kLayouts)
    for (int64_t n : {1, 5})
      for (int64_t kd : {1, 3})
        for (char uplo : {'u', 'l'})
          for (char diag : {'n', 'u'}) {
            const int64_t kl = uplo == 'u' ? 0 : kd, ku = uplo == 'u' ? kd : 0;
            const int64_t ldin = layout == lk::kCol ? kd + 1 : n, ldout = layout == lk::kCol ? n : kd + 1;
            const auto mv = band_moves(layout, n, n, kl, ku, ldin, ldout, diag == 'u');
            expect_moves<T>("tb", (kd + 1) * n, (kd + 1) * n, mv,
                            [&](const T* in, T* out) { lk::x::tb_trans(layout, uplo, diag, n, kd, in, ldin, out, ldout); });
            if (diag == 'n')
              expect_moves<T>("pb", (kd + 1) * n, (kd + 1) * n, mv,
                              [&](const T* in, T* out) { lk::x::pb_trans(layout, uplo, n, kd, in, ldin, out, ldout); });
          }
  expect_moves<T>("pb bad letter", 8, 8, {}, [](const T* in, T* out) { lk::x::pb_trans(lk::kCol, 'x', 4, 1, in, 2, out, 4); });
  // Sizes and widths of refused calls move nothing: m at the bottom of the
  // range (where m + ku - j would wrap), an empty band, negative widths.
  for (int layout : lk::kLayouts) {
    expect_moves<T>("gb m INT64_MIN", 8, 8, {},
                    [&](const T* in, T* out) { lk::x::gb_trans(layout, INT64_MIN, 4, 1, 1, in, 4, out, 4); });
    expect_moves<T>("gb m 0", 8, 8, {}, [&](const T* in, T* out) { lk::x::gb_trans(layout, 0, 4, 1, 1, in, 4, out, 4); });
    expect_moves<T>("gb kl -1", 8, 8, {}, [&](const T* in, T* out) { lk::x::gb_trans(layout, 2, 2, -1, 3, in, 2, out, 2); });
  }
}

TYPED_TEST(Conversions, PackedAndRectangularFullPacked) {
  using T = TypeParam;
  for (int layout : lk::kLayouts)
    for (int64_t n : {1, 3, 8})
      for (char uplo : {'u', 'l'})
        for (char diag : {'n', 'u'}) {
          const bool upper = uplo == 'u';
          moves mv;
          for (int64_t i = 0; i < n; ++i)
            for (int64_t j = 0; j < n; ++j)
              if ((upper ? i <= j : i >= j) && !(diag == 'u' && i == j))
                mv[lk::packed_at(layout, upper, i, j, n)] = lk::packed_at(other(layout), upper, i, j, n);
          const int64_t size = n * (n + 1) / 2;
          expect_moves<T>("tp", size, size, mv, [&](const T* in, T* out) { lk::x::tp_trans(layout, uplo, diag, n, in, out); });
          if (diag == 'n') {
            expect_moves<T>("sp", size, size, mv, [&](const T* in, T* out) { lk::x::sp_trans(layout, uplo, n, in, out); });
            expect_moves<T>("pp", size, size, mv, [&](const T* in, T* out) { lk::x::pp_trans(layout, uplo, n, in, out); });
          }
        }
  // RFP: the whole rectangle as a general matrix.
  for (int layout : lk::kLayouts)
    for (int64_t n : {1, 5, 6})
      for (char transr : {'n', 't'}) {
        const bool even = n % 2 == 0;
        int64_t rows = even ? n + 1 : n, cols = even ? n / 2 : (n + 1) / 2;
        if (transr == 't') std::swap(rows, cols);
        const int64_t ldin = layout == lk::kCol ? rows : cols, ldout = layout == lk::kCol ? cols : rows;
        const auto mv = full_moves(layout, rows, cols, ldin, ldout, [](int64_t, int64_t) { return true; });
        const int64_t size = n * (n + 1) / 2;
        expect_moves<T>("tf", size, size, mv, [&](const T* in, T* out) { lk::x::tf_trans(layout, transr, 'l', 'u', n, in, out); });
        expect_moves<T>("pf", size, size, mv, [&](const T* in, T* out) { lk::x::pf_trans(layout, transr, 'u', n, in, out); });
      }
}

TEST(Conversions, HermitianKindsCopyWithoutConjugation) {
  const int64_t n = 4;
  for (int layout : lk::kLayouts) {
    const auto mv = full_moves(layout, n, n, n, n, [](int64_t i, int64_t j) { return i <= j; });
    expect_moves<RVN_Complex16>("he", n * n, n * n, mv, [&](const RVN_Complex16* in, RVN_Complex16* out) {
      LAPACKE_zhe_trans(layout, 'u', n, in, n, out, n);
    });
    moves pm;
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = i; j < n; ++j) pm[lk::packed_at(layout, true, i, j, n)] = lk::packed_at(other(layout), true, i, j, n);
    expect_moves<RVN_Complex8>("hp", 10, 10, pm, [&](const RVN_Complex8* in, RVN_Complex8* out) {
      LAPACKE_chp_trans(layout, 'u', n, in, out);
    });
  }
  moves bm;
  for (int64_t j = 0; j < 4; ++j)
    for (int64_t i = j; i <= std::min<int64_t>(3, j + 1); ++i) bm[lk::band_at(lk::kCol, i, j, 0, 2)] = lk::band_at(lk::kRow, i, j, 0, 4);
  expect_moves<double>("sb", 8, 8, bm, [](const double* in, double* out) { LAPACKE_dsb_trans(lk::kCol, 'l', 4, 1, in, 2, out, 4); });
  expect_moves<RVN_Complex16>("hb", 8, 8, bm, [](const RVN_Complex16* in, RVN_Complex16* out) {
    LAPACKE_zhb_trans(lk::kCol, 'l', 4, 1, in, 2, out, 4);
  });
}

}  // namespace
