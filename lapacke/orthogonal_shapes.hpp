// Shapes of the orthogonal and unitary factor tables that follow from
// option letters, named once.
#pragma once

#include <climits>

#include "lapacke/api.hpp"
#include "lapacke/element.hpp"

namespace rvn::lapacke {

// The reflectors of the bidiagonal reduction's factor of order nq from k
// reflectors: nq x min(nq, k) for Q, min(nq, k) x nq for P.
inline rvn_int ormbr_rows(char vect, rvn_int nq, rvn_int k) { return LAPACKE_lsame(vect, 'q') ? nq : imin(nq, k); }
inline rvn_int ormbr_cols(char vect, rvn_int nq, rvn_int k) { return LAPACKE_lsame(vect, 'q') ? imin(nq, k) : nq; }
// The scalar factors that forming Q (m x n, vect Q) or P^T (vect P) from
// k reflectors reads.
inline rvn_int orgbr_taus(char vect, rvn_int m, rvn_int n, rvn_int k) {
  return LAPACKE_lsame(vect, 'q') ? imin(m, k) : imin(n, k);
}

}  // namespace rvn::lapacke

namespace rvn::lapacke {

// The triangular-pentagonal pair: A is k x n from the left (L), m x k
// from the right (R), empty for any other letter; the reflectors V have
// m (L) or n (R) rows, none otherwise.
inline rvn_int tp_arows(char side, rvn_int m, rvn_int k) {
  return LAPACKE_lsame(side, 'l') ? k : LAPACKE_lsame(side, 'r') ? m : 0;
}
inline rvn_int tp_acols(char side, rvn_int n, rvn_int k) {
  return LAPACKE_lsame(side, 'l') ? n : LAPACKE_lsame(side, 'r') ? k : 0;
}
inline rvn_int tp_vrows(char side, rvn_int m, rvn_int n) {
  return LAPACKE_lsame(side, 'l') ? m : LAPACKE_lsame(side, 'r') ? n : 0;
}

}  // namespace rvn::lapacke

namespace rvn::lapacke {

// The CS decomposition's blocks: stored by columns only for a
// column-major call whose trans letter is not T; the integer work array
// of its drivers holds m - min(p, m - p, q, m - q) integers.
inline int csd_storage(int layout, char trans) {
  return layout == kColMajor && !LAPACKE_lsame(trans, 't') ? kColMajor : kRowMajor;
}
inline rvn_int csd_iwork(rvn_int m_, rvn_int p, rvn_int q) {
  const sat m{m_};
  return max1(m - imin(imin(p, m - p), imin(q, m - q)));
}

}  // namespace rvn::lapacke

namespace rvn::lapacke {

// The block reflector's V: r x k stored by columns (C), k x r by rows
// (R), r the rows of V's side (tp_vrows); empty for any other letter.
inline rvn_int tprfb_vrows(char storev, char side, rvn_int m, rvn_int n, rvn_int k) {
  return LAPACKE_lsame(storev, 'c') ? tp_vrows(side, m, n) : LAPACKE_lsame(storev, 'r') ? k : 0;
}
inline rvn_int tprfb_vcols(char storev, char side, rvn_int m, rvn_int n, rvn_int k) {
  return LAPACKE_lsame(storev, 'c') ? k : LAPACKE_lsame(storev, 'r') ? tp_vrows(side, m, n) : 0;
}

}  // namespace rvn::lapacke

namespace rvn::lapacke {

// The packed factor's product: a work array of n from the left (L), m
// from the right (R), one element for any other letter.
inline rvn_int opmtr_work(char side, rvn_int m, rvn_int n) {
  return LAPACKE_lsame(side, 'l') ? max1(n) : LAPACKE_lsame(side, 'r') ? max1(m) : 1;
}

}  // namespace rvn::lapacke

namespace rvn::lapacke {

// packed_count and side_order: lapacke/shapes.hpp.

}  // namespace rvn::lapacke
