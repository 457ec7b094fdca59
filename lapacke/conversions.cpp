// The layout conversions of every matrix kind. General matrices go
// through the core's out-of-place transposition; large triangles are
// halved until the pieces are small and the blocks between them move as
// general matrices; the other kinds copy element by element or reuse
// these.
#include "lapacke/api.hpp"
#include "lapacke/element.hpp"
#include "rvn_trans.h"

namespace rvn::lapacke::impl {
namespace {

// The conversions return nothing, so the ones that test the layout with this drop an unknown value
// silently and leave the output as it was.
bool layout_ok(int layout) { return layout == kRowMajor || layout == kColMajor; }

// The four overloads let the templates below reach the core routine of their element type. The
// scale factor is one, so elements are moved and not scaled.
void omatcopy(char o, char t, rvn_int m, rvn_int n, const float* in, rvn_int ldin, float* out, rvn_int ldout) {
  RVN_Somatcopy(o, t, m, n, 1.0f, in, ldin, out, ldout);
}
void omatcopy(char o, char t, rvn_int m, rvn_int n, const double* in, rvn_int ldin, double* out, rvn_int ldout) {
  RVN_Domatcopy(o, t, m, n, 1.0, in, ldin, out, ldout);
}
void omatcopy(char o, char t, rvn_int m, rvn_int n, const RVN_Complex8* in, rvn_int ldin, RVN_Complex8* out,
              rvn_int ldout) {
  RVN_Comatcopy(o, t, m, n, RVN_Complex8{1.0f, 0.0f}, in, ldin, out, ldout);
}
void omatcopy(char o, char t, rvn_int m, rvn_int n, const RVN_Complex16* in, rvn_int ldin, RVN_Complex16* out,
              rvn_int ldout) {
  RVN_Zomatcopy(o, t, m, n, RVN_Complex16{1.0, 0.0}, in, ldin, out, ldout);
}

// The letter trans decides between plain and conjugate transposition. The layout tells the core
// how the input is stored, and the output comes out in the opposite one. There is no layout_ok
// test here: any value but kColMajor is passed on as row-major.
template <class T> void general(char trans, int layout, rvn_int m, rvn_int n, const T* in, rvn_int ldin, T* out,
                                rvn_int ldout) {
  if (!in || !out) return;
  omatcopy(layout == kColMajor ? 'c' : 'r', trans, m, n, in, ldin, out, ldout);
}

// Copies the 'u' or 'l' triangle read by the triangular band rules.
template <class T> void band_of_triangle(int layout, char uplo, rvn_int n, rvn_int kd, const T* in, rvn_int ldin,
                                         T* out, rvn_int ldout) {
  // An upper triangle is a band with no subdiagonals and a lower one a band with no
  // superdiagonals. Any other letter copies nothing.
  if (LAPACKE_lsame(uplo, 'u')) x::gb_trans(layout, n, n, 0, kd, in, ldin, out, ldout);
  else if (LAPACKE_lsame(uplo, 'l')) x::gb_trans(layout, n, n, kd, 0, in, ldin, out, ldout);
}

}  // namespace

template <class T> void ge_trans(int layout, rvn_int m, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) {
  general('t', layout, m, n, in, ldin, out, ldout);
}
template <class T> void gg_trans(int layout, rvn_int m, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) {
  x::ge_trans(layout, m, n, in, ldin, out, ldout);
}
// Differs from ge_trans in the letter 'c', which asks the core for the conjugate transposition.
template <class T> void ge_transc(int layout, rvn_int m, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) {
  general('c', layout, m, n, in, ldin, out, ldout);
}

template <class T>
void tr_trans(int layout, char uplo, char diag, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) {
  // All arguments are tested before the first write, so a refused call leaves out untouched.
  if (!in || !out || !layout_ok(layout)) return;
  const bool lower = LAPACKE_lsame(uplo, 'l');
  if (!lower && !LAPACKE_lsame(uplo, 'u')) return;
  const bool unit = LAPACKE_lsame(diag, 'u');
  if (!unit && !LAPACKE_lsame(diag, 'n')) return;
  // In both of these cases the stored elements sit at in[i + j * ldin] with i <= j, and in the
  // other two with i >= j. From here on this flag alone stands for layout and uplo.
  const bool shape_a = (layout == kColMajor) != lower;  // column-major upper or row-major lower
  // n = 129 splits into triangles of 64 and 65, and the 65 splits once more into 32 and 33. A unit
  // triangle is not split and goes through the loops below whatever its size.
  if (!unit && n > 64) {
    const rvn_int n1 = n / 2, n2 = n - n1;
    x::tr_trans(layout, uplo, diag, n1, in, ldin, out, ldout);
    // The second triangle starts at diagonal element n1, which lies at n1 + n1 * ld in either
    // layout.
    x::tr_trans(layout, uplo, diag, n2, in + n1 + n1 * ldin, ldin, out + n1 + n1 * ldout, ldout);
    // The rectangle between the two triangles is described by its addresses, so kColMajor is right
    // here even for a row-major caller: shape_a already accounts for the layout.
    if (shape_a) x::ge_trans(kColMajor, n1, n2, in + n1 * ldin, ldin, out + n1, ldout);
    else x::ge_trans(kColMajor, n2, n1, in + n1, ldin, out + n1 * ldout, ldout);
    return;
  }
  // For a unit diagonal the loops start one element off it, so the diagonal places of out keep
  // what they held. With n = 3, three elements move instead of six.
  const rvn_int st = unit ? 1 : 0;
  if (shape_a) {
    for (rvn_int j = st; j < imin(n, ldout); ++j)
      for (rvn_int i = 0; i < imin(j + 1 - st, ldin); ++i) out[j + i * ldout] = in[i + j * ldin];
  } else {
    for (rvn_int j = 0; j < imin(n - st, ldout); ++j)
      for (rvn_int i = j + st; i < imin(n, ldin); ++i) out[j + i * ldout] = in[i + j * ldin];
  }
}

template <class T> void gb_trans(int layout, rvn_int m, rvn_int n, rvn_int kl, rvn_int ku, const T* in, rvn_int ldin,
                                 T* out, rvn_int ldout) {
  // An empty band, or negative widths (a refused call), has nothing to
  // copy; the band rows of column j end at m + ku - j, counted in a wider
  // integer (m and ku may be as large or as small as the type holds).
  if (!in || !out || m <= 0 || n <= 0 || kl < 0 || ku < 0) return;
  // Band row r of column j holds matrix row r + j - ku, in both layouts. Row-major storage turns
  // the band array on its side, not the matrix, so kl and ku keep their roles.
  const rvn_int rows = dim_count(kl, ku, 1);
  auto end = [&](rvn_int j, rvn_int ld) {
    const __int128 reach = static_cast<__int128>(m) + ku - j;
    // Narrowing happens only when reach is below rows, so it cannot overflow. For m = 4, n = 6, kl
    // = 1, ku = 2, column 0 copies band rows 2 and 3, and column 5 copies band row 0 alone, which
    // is matrix row 3.
    const rvn_int r1 = reach < rows ? static_cast<rvn_int>(reach) : rows;
    return imin(r1, ld);
  };
  // The leading dimension counts band rows in column-major storage and columns in row-major
  // storage, which is why ldin and ldout change places as loop limits between the branches.
  if (layout == kColMajor) {
    for (rvn_int j = 0; j < imin(n, ldout); ++j)
      for (rvn_int r = imax(ku - j, 0); r < end(j, ldin); ++r) out[r * ldout + j] = in[r + j * ldin];
  } else if (layout == kRowMajor) {
    for (rvn_int j = 0; j < imin(n, ldin); ++j)
      for (rvn_int r = imax(ku - j, 0); r < end(j, ldout); ++r) out[r + j * ldout] = in[r * ldin + j];
  }
}

template <class T> void tb_trans(int layout, char uplo, char diag, rvn_int n, rvn_int kd, const T* in, rvn_int ldin,
                                 T* out, rvn_int ldout) {
  if (!in || !out || !layout_ok(layout)) return;
  const bool upper = LAPACKE_lsame(uplo, 'u');
  if (!upper && !LAPACKE_lsame(uplo, 'l')) return;
  const bool unit = LAPACKE_lsame(diag, 'u');
  if (!unit && !LAPACKE_lsame(diag, 'n')) return;
  if (!unit) {
    if (upper) x::gb_trans(layout, n, n, 0, kd, in, ldin, out, ldout);
    else x::gb_trans(layout, n, n, kd, 0, in, ldin, out, ldout);
    return;
  }
  // The strict triangle: one column (upper) or one row (lower) further on
  // in each layout's own storage.
  const bool in_next_column = (layout == kColMajor) == upper;
  // Column-major upper keeps its diagonal in the last band row, so skipping a column leaves the
  // band rows aligned; column-major lower keeps it in the first, so one band row is skipped.
  // Row-major storage swaps the two steps.
  const T* from = in_next_column ? in + ldin : in + 1;
  T* to = in_next_column ? out + 1 : out + ldout;
  // For n = 5 and kd = 2 this is a 4 x 4 band with one superdiagonal. With kd = 0 or n = 1 nothing
  // lies off the diagonal, and gb_trans returns on the width of -1 or the size of 0.
  if (upper) x::gb_trans(layout, n - 1, n - 1, 0, kd - 1, from, ldin, to, ldout);
  else x::gb_trans(layout, n - 1, n - 1, kd - 1, 0, from, ldin, to, ldout);
}

template <class T> void tp_trans(int layout, char uplo, char diag, rvn_int n, const T* in, T* out) {
  if (!in || !out || !layout_ok(layout)) return;
  const bool upper = LAPACKE_lsame(uplo, 'u');
  if (!upper && !LAPACKE_lsame(uplo, 'l')) return;
  const bool unit = LAPACKE_lsame(diag, 'u');
  if (!unit && !LAPACKE_lsame(diag, 'n')) return;
  const rvn_int st = unit ? 1 : 0;
  // Here the input lines grow, line J starting at J (J + 1) / 2, and the output lines shrink, line
  // k starting at k (2 n - k + 1) / 2. For n = 3, J = 1, k = 1, in[2] goes to out[3]. The products
  // are even, so the halving is exact.
  if ((layout == kColMajor) == upper) {
    for (rvn_int J = st; J < n; ++J)
      for (rvn_int k = 0; k <= J - st; ++k) out[J + k * (2 * n - k + 1) / 2 - k] = in[J * (J + 1) / 2 + k];
  } else {
    // The inverse mapping: for n = 3, j = 1, i = 1, in[3] goes to out[2].
    for (rvn_int j = 0; j < n - st; ++j)
      for (rvn_int i = j + st; i < n; ++i) out[j + i * (i + 1) / 2] = in[j * (2 * n - j + 1) / 2 + i - j];
  }
}

// The whole rectangle is transposed, so uplo and diag are checked but do not change what moves,
// and a unit diagonal is copied too. The letter 'c' selects the same shape as 't' and conjugates
// nothing.
template <class T> void tf_trans(int layout, char transr, char uplo, char diag, rvn_int n, const T* in, T* out) {
  if (!in || !out || !layout_ok(layout)) return;
  const bool normal = LAPACKE_lsame(transr, 'n');
  if (!normal && !LAPACKE_lsame(transr, 't') && !LAPACKE_lsame(transr, 'c')) return;
  if (!LAPACKE_lsame(uplo, 'l') && !LAPACKE_lsame(uplo, 'u')) return;
  if (!LAPACKE_lsame(diag, 'u') && !LAPACKE_lsame(diag, 'n')) return;
  // A negative order would otherwise reach the general transposition as a negative dimension.
  if (n < 0) return;
  const bool even = (n / 2) * 2 == n;
  rvn_int rows, cols;
  // n = 6 gives 7 x 3 and n = 5 gives 5 x 3, both n (n + 1) / 2 elements; the other transr letters
  // swap the sides.
  if (normal) rows = even ? n + 1 : n, cols = even ? n / 2 : (n + 1) / 2;
  else rows = even ? n / 2 : (n + 1) / 2, cols = even ? n + 1 : n;
  // The rectangle has no padding, so each leading dimension is the full extent along its own
  // layout.
  if (layout == kColMajor) x::ge_trans(layout, rows, cols, in, rows, out, cols);
  else x::ge_trans(layout, rows, cols, in, cols, out, rows);
}

template <class T> void hs_trans(int layout, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) {
  if (!in || !out || !layout_ok(layout)) return;
  // The n - 1 subdiagonal elements move here and the upper triangle with its diagonal below. What
  // lies under the subdiagonal in out is not written.
  if (layout == kColMajor) {
    for (rvn_int j = 0; j < n - 1; ++j) out[(j + 1) * ldout + j] = in[(j + 1) + j * ldin];
  } else {
    for (rvn_int j = 0; j < n - 1; ++j) out[(j + 1) + j * ldout] = in[(j + 1) * ldin + j];
  }
  x::tr_trans(layout, 'u', 'n', n, in, ldin, out, ldout);
}

template <class T> void sy_trans(int layout, char uplo, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) {
  x::tr_trans(layout, uplo, 'n', n, in, ldin, out, ldout);
}
// No conjugation is needed: the same triangle stays stored, and each element keeps its row and
// column in the new layout.
template <class T> void he_trans(int layout, char uplo, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) {
  x::tr_trans(layout, uplo, 'n', n, in, ldin, out, ldout);
}
template <class T> void po_trans(int layout, char uplo, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) {
  x::tr_trans(layout, uplo, 'n', n, in, ldin, out, ldout);
}
template <class T> void sb_trans(int layout, char uplo, rvn_int n, rvn_int kd, const T* in, rvn_int ldin, T* out,
                                 rvn_int ldout) {
  band_of_triangle(layout, uplo, n, kd, in, ldin, out, ldout);
}
template <class T> void hb_trans(int layout, char uplo, rvn_int n, rvn_int kd, const T* in, rvn_int ldin, T* out,
                                 rvn_int ldout) {
  band_of_triangle(layout, uplo, n, kd, in, ldin, out, ldout);
}
template <class T> void pb_trans(int layout, char uplo, rvn_int n, rvn_int kd, const T* in, rvn_int ldin, T* out,
                                 rvn_int ldout) {
  band_of_triangle(layout, uplo, n, kd, in, ldin, out, ldout);
}
// The letter 'n' makes the diagonal move along with the triangle, since it holds data here.
template <class T> void sp_trans(int layout, char uplo, rvn_int n, const T* in, T* out) {
  x::tp_trans(layout, uplo, 'n', n, in, out);
}
template <class T> void hp_trans(int layout, char uplo, rvn_int n, const T* in, T* out) {
  x::tp_trans(layout, uplo, 'n', n, in, out);
}
template <class T> void pp_trans(int layout, char uplo, rvn_int n, const T* in, T* out) {
  x::tp_trans(layout, uplo, 'n', n, in, out);
}
template <class T> void pf_trans(int layout, char transr, char uplo, rvn_int n, const T* in, T* out) {
  x::tf_trans(layout, transr, uplo, 'n', n, in, out);
}

}  // namespace rvn::lapacke::impl

// The exported conversions, written from their records (lapacke/routines.rows).
#include "lapacke/conversions_exports.inc"
