// The few quantities that rows compute from several arguments, named
// once: option-letter maps of the row-major paths and shapes that depend
// on option letters.
#pragma once

#include "lapacke/api.hpp"
#include "lapacke/element.hpp"

namespace rvn::lapacke {

// The triangle letter seen from the other layout: L becomes 'u', U
// becomes 'l', anything else is passed on.
inline char flip(char uplo) {
  if (LAPACKE_lsame(uplo, 'l')) return 'u';
  if (LAPACKE_lsame(uplo, 'u')) return 'l';
  return uplo;
}
inline bool row_major(int layout) { return layout == kRowMajor; }

// Bidiagonal SVD by divide and conquer: the real work array by compq.
inline rvn_int bdsdc_work(char compq, rvn_int n_) {
  const sat n{n_}, k = max1(n);
  if (LAPACKE_lsame(compq, 'i')) return k * (3 * k + 4);
  if (LAPACKE_lsame(compq, 'p')) return max1(6 * n);
  if (LAPACKE_lsame(compq, 'n')) return max1(4 * n);
  return 1;
}
// Selected bidiagonal singular vectors: Z has 2n rows and, with vectors,
// iu - il + 1 (range I) or n + 1 columns.
inline rvn_int bdsvdx_zrows(char jobz, rvn_int n) { return LAPACKE_lsame(jobz, 'v') ? 2 * sat(n) : 0; }
inline rvn_int bdsvdx_zcols(char jobz, char range, rvn_int n, rvn_int il, rvn_int iu) {
  if (!LAPACKE_lsame(jobz, 'v')) return 0;
  return LAPACKE_lsame(range, 'i') ? imax(0, sat(iu) - il + 1) : sat(n) + 1;
}

// The CS decomposition of a bidiagonal block: the layout its NaN checks
// assume and the trans letter the core receives.
inline int bbcsd_layout(int layout, char trans) {
  return LAPACKE_lsame(trans, 'n') && layout == kColMajor ? kColMajor : kRowMajor;
}
inline char bbcsd_trans(int layout, char trans) {
  return LAPACKE_lsame(trans, 't') || layout == kRowMajor ? 't' : 'n';
}

// Row interchanges: the rows a row-major copy must hold, k2 or the
// largest pivot between k1 and k2 (at stride |incx|).
inline rvn_int laswp_rows(rvn_int k1, rvn_int k2, const rvn_int* ipiv, rvn_int incx) {
  rvn_int h = max1(k2);
  // No interchange is made for incx = 0, and none of rows before the
  // first (the core refuses k1 below 1): no pivot is read for them.
  if (k1 < 1 || incx == 0 || k1 > k2) return h;
  // Pivots further than an API integer reaches are in no array: the walk
  // ends before them (after the first for a stride of |INT64_MIN|).
  const bool one = incx == INT64_MIN;
  const rvn_int step = one ? 0 : incx < 0 ? -incx : incx;
  for (rvn_int j = 0, at = k1 - 1;; ++j) {
    h = imax(h, ipiv[at]);
    if (j == k2 - k1 || one || __builtin_add_overflow(at, step, &at)) break;
  }
  return h;
}

// The reflector block of a triangular factor: n x k stored by columns,
// k x n by rows, 1 x 1 for any other letter.
inline rvn_int larft_vrows(char storev, rvn_int n, rvn_int k) {
  return LAPACKE_lsame(storev, 'c') ? n : LAPACKE_lsame(storev, 'r') ? k : 1;
}
inline rvn_int larft_vcols(char storev, rvn_int n, rvn_int k) {
  return LAPACKE_lsame(storev, 'c') ? k : LAPACKE_lsame(storev, 'r') ? n : 1;
}

// The meaningful off-diagonal entries of a bounded-pivoting factor: e[1..]
// of an upper factor, e[0..] of a lower one.
inline rvn_int factor_offdiag(char uplo) { return LAPACKE_lsame(uplo, 'u') ? 1 : 0; }

// The columns of z that a selected-eigenvalue driver can fill: n for all
// eigenvalues or an interval, iu - il + 1 by index, 1 for other letters.
inline rvn_int evx_zcols(char range, rvn_int n, rvn_int il, rvn_int iu) {
  if (LAPACKE_lsame(range, 'a') || LAPACKE_lsame(range, 'v')) return n;
  if (LAPACKE_lsame(range, 'i')) return sat(iu) - il + 1;
  return 1;
}

// Balancing that touches the matrix: job B, P or S.
inline bool balances_matrix(char job) {
  return LAPACKE_lsame(job, 'b') || LAPACKE_lsame(job, 'p') || LAPACKE_lsame(job, 's');
}
// The order of Q in a product from side L or R: m or n.
inline rvn_int side_order(char side, rvn_int m, rvn_int n) { return LAPACKE_lsame(side, 'l') ? m : n; }
// The rows of the reflectors V of a blocked product: m from the left, n
// from the right, none for any other letter.
inline rvn_int reflector_rows(char side, rvn_int m, rvn_int n) {
  return LAPACKE_lsame(side, 'l') ? m : LAPACKE_lsame(side, 'r') ? n : 0;
}

// The elements of a packed triangle of order n; a count that does not fit
// is one no allocation can meet.
inline rvn_int packed_count(rvn_int n) {
  if (n <= 0) return 0;
  const unsigned __int128 r = static_cast<unsigned __int128>(n) * (static_cast<unsigned __int128>(n) + 1) / 2;
  return r > INT64_MAX ? INT64_MAX : static_cast<rvn_int>(r);
}

// A least-squares B of max(m, n) rows, at least one; the leading
// dimension the core receives with a zero column in place of an empty
// B: the column's own, unless the caller's is too small (the core then
// refuses it).
inline rvn_int lsq_rows(rvn_int m, rvn_int n) { return max1(imax(m, n)); }
template <class T> inline rvn_int lsq_ld(const T* zero, rvn_int m, rvn_int n, rvn_int ldb) {
  return zero && ldb >= lsq_rows(m, n) ? lsq_rows(m, n) : ldb;
}

// The shape of A in a rank-k update: n x k for trans N, k x n otherwise.
inline rvn_int update_rows(char trans, rvn_int n, rvn_int k) { return LAPACKE_lsame(trans, 'n') ? n : k; }
inline rvn_int update_cols(char trans, rvn_int n, rvn_int k) { return LAPACKE_lsame(trans, 'n') ? k : n; }

// Divide-and-conquer singular vectors by jobz: u is wanted for A or S, or
// for O when m < n (vt otherwise); u is m x m (A, or O), m x min(m, n)
// (S); vt is n x n (A, or O) or min(m, n) x n (S).
inline bool svd_dc_u(char jobz, rvn_int m, rvn_int n) {
  return LAPACKE_lsame(jobz, 'a') || LAPACKE_lsame(jobz, 's') || (LAPACKE_lsame(jobz, 'o') && m < n);
}
inline bool svd_dc_vt(char jobz, rvn_int m, rvn_int n) {
  return LAPACKE_lsame(jobz, 'a') || LAPACKE_lsame(jobz, 's') || (LAPACKE_lsame(jobz, 'o') && m >= n);
}
inline rvn_int svd_dc_ucols(char jobz, rvn_int m, rvn_int n) {
  if (LAPACKE_lsame(jobz, 'a') || (LAPACKE_lsame(jobz, 'o') && m < n)) return m;
  return LAPACKE_lsame(jobz, 's') ? imin(m, n) : 0;
}
inline rvn_int svd_dc_vtrows(char jobz, rvn_int m, rvn_int n) {
  if (LAPACKE_lsame(jobz, 'a') || (LAPACKE_lsame(jobz, 'o') && m >= n)) return n;
  return LAPACKE_lsame(jobz, 's') ? imin(m, n) : 0;
}
// Its real work array for complex elements.
inline rvn_int svd_dc_rwork(char jobz, rvn_int m, rvn_int n) {
  const sat mn{imin(m, n)}, mx{imax(m, n)};
  if (LAPACKE_lsame(jobz, 'n')) return max1(7 * mn);
  return max1(mn * imax(5 * mn + 7, 2 * mx + 2 * mn + 1));
}

}  // namespace rvn::lapacke

using rvn::lapacke::imax;
using rvn::lapacke::imin;
using rvn::lapacke::max1;

// ------------------------------------- packed, RFP and band copies
namespace rvn::lapacke {

// The elements of a packed or RFP copy of order n: n(n+1)/2, one for
// n <= 0; a count that does not fit is one no allocation can meet.
inline rvn_int packed_copy(rvn_int n) { return n <= 1 ? 1 : packed_count(n); }

}  // namespace rvn::lapacke

// ------------------------------------------ norms, scaling and reflectors
namespace rvn::lapacke {

inline bool any_of(char c, const char* letters) {
  for (; *letters; ++letters)
    if (LAPACKE_lsame(c, *letters)) return true;
  return false;
}

// The general norm of a row-major matrix is the norm of its column-major
// transpose with the one and infinity letters exchanged.
inline char lange_norm(char norm) {
  if (LAPACKE_lsame(norm, '1') || LAPACKE_lsame(norm, 'o')) return 'i';
  if (LAPACKE_lsame(norm, 'i')) return '1';
  return norm;
}

// Scaling by type: the rows a row-major copy holds (band storage by its
// stored rows), and the NaN check of the region the type letter names,
// matched as an exact byte. The triangular and Hessenberg regions are
// the bands of a column-major view with leading dimension lda + 1 whose
// first element lies before a; that view is read through index offsets.
inline rvn_int lascl_rows(char type, rvn_int kl, rvn_int ku, rvn_int m) {
  if (LAPACKE_lsame(type, 'b')) return dim_count(kl, 1);
  if (LAPACKE_lsame(type, 'q')) return dim_count(ku, 1);
  if (LAPACKE_lsame(type, 'z')) return dim_count(kl, kl, ku, 1);
  return m;
}
// Band element (i, j) of a column-major band view of m x n with kl, ku
// and leading dimension ldab, whose first element is at a[base], tested
// as the band check would; nothing when the view's widths reach ldab.
template <class T>
inline bool band_view_nan(rvn_int m, rvn_int n, rvn_int kl, rvn_int ku, const T* a, rvn_int base, rvn_int ldab) {
  // An empty view, or negative widths (a refused call), holds nothing;
  // columns past m + ku hold no element of the band either.
  if (!a || m <= 0 || n <= 0 || kl < 0 || ku < 0) return false;
  if (ldab < dim_sum(imin(kl, m - 1), ku, 1)) return false;
  const rvn_int columns = ku >= n - m ? n : m + ku;
  // Columns whose starts lie further than an address reaches describe no
  // array.
  rvn_int last;
  if (__builtin_mul_overflow(columns - 1, ldab, &last) || last > PTRDIFF_MAX / static_cast<rvn_int>(sizeof(T)))
    return false;
  for (rvn_int j = 0; j < columns; ++j)
    for (rvn_int i = imax(0, j - ku); i <= imin(m - 1, sat(j) + imin(kl, m)); ++i)
      if (is_nan(a[base + ku + i - j + j * ldab])) return true;
  return false;
}
template <class T>
inline bool lascl_nancheck(int layout, char type, rvn_int kl, rvn_int ku, rvn_int m, rvn_int n, const T* a,
                           rvn_int lda) {
  const bool row = layout == kRowMajor;
  // The band views of an empty matrix (or a refused one) hold nothing;
  // their leading dimension saturates at the end of the API range.
  const bool banded = type == 'L' || type == 'U' || type == 'H';
  if (banded && (m <= 0 || n <= 0)) return false;
  const rvn_int ldv = sat(lda) + 1;
  switch (type) {
    case 'G': return x::ge_nancheck(layout, m, n, a, lda) != 0;
    case 'L': return row ? band_view_nan(n, m, 0, m - 1, a, -(m - 1), ldv)
                         : band_view_nan(m, n, m - 1, 0, a, 0, ldv);
    case 'U': return row ? band_view_nan(n, m, n - 1, 0, a, 0, ldv)
                         : band_view_nan(m, n, 0, n - 1, a, -(n - 1), ldv);
    case 'H': return row ? band_view_nan(n, m, n - 1, 1, a, -1, ldv)
                         : band_view_nan(m, n, 1, n - 1, a, -(n - 1), ldv);
    case 'B':
      if constexpr (is_complex<T>) return x::hb_nancheck(layout, 'L', n, kl, a, lda) != 0;
      else return x::sb_nancheck(layout, 'L', n, kl, a, lda) != 0;
    case 'Q':
      if constexpr (is_complex<T>) return x::hb_nancheck(layout, 'U', n, ku, a, lda) != 0;
      else return x::sb_nancheck(layout, 'U', n, ku, a, lda) != 0;
    case 'Z': {
      // The band starts kl rows on; negative widths (a refused call), or a
      // start that does not fit an API integer, describe no band.
      rvn_int start = 0;
      if (kl < 0 || (row && __builtin_mul_overflow(kl, lda, &start))) return false;
      if (row) return x::gb_nancheck(kRowMajor, m, n, kl, ku, a + start, lda) != 0;
      return x::gb_nancheck(kColMajor, m, n, kl, ku, a + kl, lda) != 0;
    }
    default: return false;
  }
}

// The block reflector's V: its rows and columns by storev and side, the
// size of the work array by side, and whether k exceeds the extent of V
// that holds the triangular block (refused for either direct).
inline rvn_int larfb_vrows(char storev, char side, rvn_int m, rvn_int n, rvn_int k) {
  if (LAPACKE_lsame(storev, 'c')) return LAPACKE_lsame(side, 'l') ? m : LAPACKE_lsame(side, 'r') ? n : 1;
  return LAPACKE_lsame(storev, 'r') ? k : 1;
}
inline rvn_int larfb_vcols(char storev, char side, rvn_int m, rvn_int n, rvn_int k) {
  if (LAPACKE_lsame(storev, 'r')) return LAPACKE_lsame(side, 'l') ? m : LAPACKE_lsame(side, 'r') ? n : 1;
  return LAPACKE_lsame(storev, 'c') ? k : 1;
}
inline rvn_int larfb_ldwork(char side, rvn_int m, rvn_int n) {
  return LAPACKE_lsame(side, 'l') ? n : LAPACKE_lsame(side, 'r') ? m : 1;
}
inline bool larfb_known(char storev, char direct) {
  return (LAPACKE_lsame(storev, 'c') || LAPACKE_lsame(storev, 'r')) &&
         (LAPACKE_lsame(direct, 'f') || LAPACKE_lsame(direct, 'b'));
}
inline bool larfb_too_long(char storev, char direct, char side, rvn_int m, rvn_int n, rvn_int k) {
  if (!larfb_known(storev, direct)) return false;
  return LAPACKE_lsame(storev, 'c') ? larfb_vrows(storev, side, m, n, k) < k : larfb_vcols(storev, side, m, n, k) < k;
}
// The high level's refusal, printed with its own name.
inline bool larfb_refused(const char* name, char storev, char direct, char side, rvn_int m, rvn_int n, rvn_int k) {
  if (!larfb_too_long(storev, direct, side, m, n, k)) return false;
  LAPACKE_xerbla(name, -8);
  return true;
}
// V's two blocks: the unit triangle of order k and the general rest, by
// storev and direct. at(i, j) is the offset of element (i, j) in the
// given layout.
struct larfb_blocks {
  char tri;  // the triangle letter of the unit block
  rvn_int tri_row, tri_col, gen_row, gen_col, gen_rows, gen_cols;
};
inline larfb_blocks larfb_split(char storev, char direct, rvn_int rows, rvn_int cols, rvn_int k) {
  const bool fwd = LAPACKE_lsame(direct, 'f');
  if (LAPACKE_lsame(storev, 'c'))
    return fwd ? larfb_blocks{'l', 0, 0, k, 0, rows - k, cols} : larfb_blocks{'u', rows - k, 0, 0, 0, rows - k, cols};
  return fwd ? larfb_blocks{'u', 0, 0, 0, k, rows, cols - k} : larfb_blocks{'l', 0, cols - k, 0, 0, rows, cols - k};
}
inline rvn_int at(int layout, rvn_int i, rvn_int j, rvn_int ld) { return layout == kRowMajor ? i * ld + j : i + j * ld; }
template <class T>
inline bool larfb_v_nancheck(int layout, char storev, char direct, char side, rvn_int m, rvn_int n, rvn_int k,
                             const T* v, rvn_int ldv) {
  // A negative k (a refused call) gives V no block.
  if (!larfb_known(storev, direct) || k < 0) return false;
  const rvn_int rows = larfb_vrows(storev, side, m, n, k), cols = larfb_vcols(storev, side, m, n, k);
  if (larfb_too_long(storev, direct, side, m, n, k)) return false;
  const larfb_blocks b = larfb_split(storev, direct, rows, cols, k);
  return x::tr_nancheck(layout, b.tri, 'u', k, v + at(layout, b.tri_row, b.tri_col, ldv), ldv) ||
         x::ge_nancheck(layout, b.gen_rows, b.gen_cols, v + at(layout, b.gen_row, b.gen_col, ldv), ldv);
}

}  // namespace rvn::lapacke

// The generalized-problem tables' helpers.
#include "lapacke/generalized_shapes.hpp"
// The orthogonal-factor tables' helpers.
#include "lapacke/orthogonal_shapes.hpp"

// ------------------------------------------- singular value drivers
namespace rvn::lapacke {

// The columns of U and the rows and columns of VT that the drivers
// compute, by job letter (0 when no copy is made).
inline rvn_int gesvd_ucols(char jobu, rvn_int m, rvn_int n) {
  return LAPACKE_lsame(jobu, 'a') ? m : LAPACKE_lsame(jobu, 's') ? imin(m, n) : 0;
}
inline rvn_int gesvd_vtrows(char jobvt, rvn_int m, rvn_int n) {
  return LAPACKE_lsame(jobvt, 'a') ? n : LAPACKE_lsame(jobvt, 's') ? imin(m, n) : 0;
}
inline rvn_int gesvd_vtcols(char jobvt, rvn_int n) { return any_of(jobvt, "as") ? n : 0; }
inline bool gesdd_u(char jobz, rvn_int m, rvn_int n) {
  return any_of(jobz, "as") || (LAPACKE_lsame(jobz, 'o') && m < n);
}
inline bool gesdd_vt(char jobz, rvn_int m, rvn_int n) {
  return any_of(jobz, "as") || (LAPACKE_lsame(jobz, 'o') && m >= n);
}
inline rvn_int gesdd_ucols(char jobz, rvn_int m, rvn_int n) {
  if (!gesdd_u(jobz, m, n)) return 0;
  return LAPACKE_lsame(jobz, 's') ? imin(m, n) : m;
}
inline rvn_int gesdd_vtrows(char jobz, rvn_int m, rvn_int n) {
  if (!gesdd_vt(jobz, m, n)) return 0;
  return LAPACKE_lsame(jobz, 's') ? imin(m, n) : n;
}
inline rvn_int gesdd_rwork(char jobz, rvn_int m, rvn_int n) { return svd_dc_rwork(jobz, m, n); }
// Selected singular vectors: iu - il + 1 of them for range I, min(m, n)
// otherwise.
inline rvn_int gesvdx_k(char range, rvn_int m, rvn_int n, rvn_int il, rvn_int iu) {
  return LAPACKE_lsame(range, 'i') ? imax(0, sat(iu) - il + 1) : imin(m, n);
}
// One-sided Jacobi: the rows of V by jobv.
inline rvn_int gesvj_vrows(char jobv, rvn_int n, rvn_int mv) {
  return LAPACKE_lsame(jobv, 'v') ? imax(0, n) : LAPACKE_lsame(jobv, 'a') ? imax(0, mv) : 0;
}
// Preconditioned Jacobi: U's shape by jobu and the real work size by
// the job letters.
inline rvn_int gejsv_urows(char jobu, rvn_int m) { return LAPACKE_lsame(jobu, 'n') ? 1 : m; }
inline rvn_int gejsv_ucols(char jobu, rvn_int m, rvn_int n) {
  return LAPACKE_lsame(jobu, 'n') ? 1 : LAPACKE_lsame(jobu, 'f') ? m : n;
}
inline rvn_int gejsv_lwork(char joba, char jobu, char jobv, rvn_int m_, rvn_int n_) {
  const bool u = any_of(jobu, "uf"), v = any_of(jobv, "vj"), ext = any_of(joba, "eg");
  const sat m{m_}, n{n_}, base = imax(7, 2 * m + n);
  if (!u && !v) return ext ? imax(base, n * (n + 4)) : imax(base, 4 * n + 1);
  if (!u || !v) return imax(imax(base, m + 2 * n), 4 * n + 1);
  if (LAPACKE_lsame(jobv, 'v')) return imax(base, n * (2 * n + 6));
  return imax(imax(base, n * (n + 3) + m), imax(n * (n + 4), n * (n + 2) + 6));
}

}  // namespace rvn::lapacke

namespace rvn::lapacke {
// The reflectors applied from the left have m rows, from the right n.
inline rvn_int gemqrt_vrows(char side, rvn_int m, rvn_int n) {
  return LAPACKE_lsame(side, 'l') ? m : LAPACKE_lsame(side, 'r') ? n : 0;
}
}  // namespace rvn::lapacke

namespace rvn::lapacke {
// The order of Q applied from the left is m, from the right n.
inline rvn_int orm_nq(char side, rvn_int m, rvn_int n) { return LAPACKE_lsame(side, 'l') ? m : n; }
}  // namespace rvn::lapacke

namespace rvn::lapacke {
// A packed or rectangular full packed copy of order n: one block, its
// count that of packed_copy.
inline rvn_int packed_block(rvn_int n) { return packed_copy(n); }
}  // namespace rvn::lapacke

// ------------------------------ RFP solves and Schur-form eigenvectors
namespace rvn::lapacke {
// A scale factor is zero only when it compares equal to zero, a complex
// one when both parts do: a NaN scale is not zero.
template <class T> inline bool nonzero(const T& v) {
  if constexpr (is_complex<T>) return !(v.real == 0 && v.imag == 0);
  else return !(v == 0);
}
// factor * n elements, at least one; a count that does not fit is one no
// allocation can meet.
inline rvn_int scaled_count(rvn_int factor, rvn_int n) {
  rvn_int r;
  if (__builtin_mul_overflow(factor, n, &r)) return INT64_MAX;
  return max1(r);
}
// The condition-number workspace: ldwork rows (1 for eigenvalues only, n
// otherwise) of n + 6 columns, and the real members' 2(n - 1) integers.
inline rvn_int trsna_ldwork(char job, rvn_int n) { return LAPACKE_lsame(job, 'e') ? 1 : max1(n); }
inline rvn_int trsna_work(rvn_int ldwork, rvn_int n) {
  return n > INT64_MAX - 6 ? INT64_MAX : scaled_count(ldwork, max1(n + 6));
}
inline rvn_int trsna_iwork(rvn_int n) { return n > 1 ? scaled_count(2, n - 1) : 1; }
}  // namespace rvn::lapacke
