// Quantities of the generalized-problem tables that rows compute from
// option letters and dimensions, named once.
#pragma once

#include "lapacke/api.hpp"
#include "lapacke/element.hpp"

namespace rvn::lapacke {

// Whether the letter c is one of the letters of set (either case).
inline bool letter_in(char c, const char* set) {
  for (; *set; ++set)
    if (LAPACKE_lsame(c, *set)) return true;
  return false;
}
// The columns of an eigenvector or Schur vector matrix of an eigenvalue
// driver: n when its job letter asks for vectors, 1 otherwise.
inline rvn_int vectors_cols(char job, rvn_int n) { return LAPACKE_lsame(job, 'v') ? n : 1; }
// Balancing of a pair: permuting or scaling reads both matrices; only
// scaling takes a work array of 6n.
inline bool ggbal_reads(char job) { return letter_in(job, "psb"); }
inline rvn_int ggbal_work(char job, rvn_int n) { return letter_in(job, "sb") ? max1(6 * sat(n)) : 1; }
// The work array of the generalized SVD pre-processing, and that of the
// decomposition, n longer.
inline rvn_int ggsvp_work(rvn_int m, rvn_int n, rvn_int p) { return max1(imax(3 * sat(n), imax(m, p))); }
inline rvn_int ggsvd_work(rvn_int m, rvn_int n, rvn_int p) { return max1(imax(3 * sat(n), imax(m, p)) + sat(n)); }

}  // namespace rvn::lapacke
