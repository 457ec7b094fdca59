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
inline rvn_int bdsdc_work(char compq, rvn_int n) {
  const rvn_int k = max1(n);
  if (LAPACKE_lsame(compq, 'i')) return k * (3 * k + 4);
  if (LAPACKE_lsame(compq, 'p')) return max1(6 * n);
  if (LAPACKE_lsame(compq, 'n')) return max1(4 * n);
  return 1;
}
// Selected bidiagonal singular vectors: Z has 2n rows and, with vectors,
// iu - il + 1 (range I) or n + 1 columns.
inline rvn_int bdsvdx_zrows(char jobz, rvn_int n) { return LAPACKE_lsame(jobz, 'v') ? 2 * n : 0; }
inline rvn_int bdsvdx_zcols(char jobz, char range, rvn_int n, rvn_int il, rvn_int iu) {
  if (!LAPACKE_lsame(jobz, 'v')) return 0;
  return LAPACKE_lsame(range, 'i') ? imax(0, iu - il + 1) : n + 1;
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
  const rvn_int step = incx < 0 ? -incx : incx;
  if (k1 <= k2)
    for (rvn_int j = 0; j <= k2 - k1; ++j) h = imax(h, ipiv[(k1 - 1) + j * step]);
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
  if (LAPACKE_lsame(range, 'i')) return iu - il + 1;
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
  rvn_int r;
  if (n <= 0) return 0;
  return __builtin_mul_overflow(n, n + 1, &r) ? INT64_MAX : r / 2;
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
  const rvn_int mn = imin(m, n), mx = imax(m, n);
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
inline rvn_int packed_copy(rvn_int n) {
  rvn_int r;
  if (__builtin_mul_overflow(max1(n), imax(2, n + 1), &r)) return INT64_MAX;
  return r / 2;
}

}  // namespace rvn::lapacke

// The generalized-problem tables' helpers.
#include "lapacke/generalized_shapes.hpp"
// The orthogonal-factor tables' helpers.
#include "lapacke/orthogonal_shapes.hpp"
