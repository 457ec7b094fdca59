// Moving a block between an ordinary matrix and a packed triangle: both
// levels' steps by hand, their exported definitions written from the
// records. Row-major storage of the packed
// triangle is the column-major packed storage of the transposed matrix
// with the other triangle, so the row-major path hands the caller's
// arrays to the column-major core with the letter flipped and the block's
// indices and sizes exchanged; only the double complex unpack converts
// copies instead.
#include "lapacke/frame.hpp"

#include "lapacke/own.hpp"

namespace rvn::lapacke {
namespace {

// The block's extent in A: its own when trans is N, exchanged otherwise.
struct block_extent {
  rvn_int rows, cols;
};
block_extent extent_in_a(char trans, rvn_int rows, rvn_int cols) {
  if (LAPACKE_lsame(trans, 'n')) return {rows, cols};
  return {cols, rows};
}

// Both middle levels begin alike: a column-major call goes to the core
// as given, a layout that is neither is refused. True when the call ends
// there, with its status in *status.
template <class AP, class A>
bool ends_before_row_major(rvn_int* status, const char* name, entry core, int layout, char uplo, char trans,
                           rvn_int n, AP* ap, rvn_int i, rvn_int j, rvn_int rows, rvn_int cols, A* a, rvn_int lda) {
  if (layout == kColMajor) {
    rvn_int info = 0;
    call(core, &uplo, &trans, &n, ap, &i, &j, &rows, &cols, a, &lda, &info);
    *status = shift(info);
    return true;
  }
  if (layout == kRowMajor) return false;
  LAPACKE_xerbla(name, -1);
  *status = -1;
  return true;
}

// The middle level of pack and unpack by exchanged indices. `name` prints
// the layout and leading-dimension statuses, `letter_name` the triangle
// letter's.
template <class AP, class A>
rvn_int exchanged(const char* name, const char* letter_name, entry core, int layout, char uplo, char trans, rvn_int n,
                  AP* ap, rvn_int i, rvn_int j, rvn_int rows, rvn_int cols, A* a, rvn_int lda) {
  rvn_int status, info = 0;
  if (ends_before_row_major(&status, name, core, layout, uplo, trans, n, ap, i, j, rows, cols, a, lda)) return status;
  if (!LAPACKE_lsame(uplo, 'u') && !LAPACKE_lsame(uplo, 'l')) {
    LAPACKE_xerbla(letter_name, -2);
    return -2;
  }
  const char other = flip(uplo);
  if (lda < extent_in_a(trans, rows, cols).cols) {
    LAPACKE_xerbla(name, -11);
    return -11;
  }
  call(core, &other, &trans, &n, ap, &j, &i, &cols, &rows, a, &lda, &info);
  return shift(info);
}

// The double complex unpack's middle level: row-major through transposed
// copies of A (converted in and back) and of AP (in only); the letter is
// the core's to judge.
rvn_int transposed_unpack(const char* name, entry core, int layout, char uplo, char trans, rvn_int n,
                          const RVN_Complex16* ap, rvn_int i, rvn_int j, rvn_int rows, rvn_int cols, RVN_Complex16* a,
                          rvn_int lda) {
  rvn_int status, info = 0;
  if (ends_before_row_major(&status, name, core, layout, uplo, trans, n, ap, i, j, rows, cols, a, lda)) return status;
  const block_extent e = extent_in_a(trans, rows, cols);
  const rvn_int ld_t = max1(e.rows);
  if (lda < e.cols) {
    LAPACKE_xerbla(name, -11);
    return -11;
  }
  blocks copies;
  RVN_Complex16* a_t = copies.take<RVN_Complex16>(mul_count(ld_t, e.cols));
  RVN_Complex16* ap_t = a_t ? copies.take<RVN_Complex16>(packed_copy(n)) : nullptr;
  if (!ap_t) {
    copies.release();
    LAPACKE_xerbla(name, -1011);
    return -1011;
  }
  x::ge_trans(kRowMajor, e.rows, e.cols, a, lda, a_t, ld_t);
  x::tp_trans(kRowMajor, uplo, 'N', n, ap, ap_t);
  call(core, &uplo, &trans, &n, ap_t, &i, &j, &rows, &cols, a_t, &ld_t, &info);
  x::ge_trans(kColMajor, e.rows, e.cols, a_t, ld_t, a, lda);
  copies.release();  // AP's copy, then A's
  return shift(info);
}

bool bad_layout(const char* name, int layout) {
  if (layout == kColMajor || layout == kRowMajor) return false;
  LAPACKE_xerbla(name, -1);
  return true;
}

// Both levels of each routine, for the definitions written from the
// records (own_entries.inc): `exported` is the middle level's exported
// name, `plain` a level's name without the library prefix, `work` the
// middle level the high level calls.
namespace own {

// Pack: A is the input, checked as a general matrix of A's own extent.
template <class E>
[[gnu::always_inline]] inline rvn_int tppack_work(const char*, const char* plain, entry core, int layout, char uplo,
                                                  char trans, rvn_int n, E* ap, rvn_int i, rvn_int j, rvn_int rows,
                                                  rvn_int cols, const E* a, rvn_int lda) {
  return exchanged(plain, plain, core, layout, uplo, trans, n, ap, i, j, rows, cols, a, lda);
}
template <auto work, class E>
[[gnu::always_inline]] inline rvn_int tppack(const char* plain, int layout, char uplo, char trans, rvn_int n, E* ap,
                                             rvn_int i, rvn_int j, rvn_int rows, rvn_int cols, const E* a,
                                             rvn_int lda) {
  if (bad_layout(plain, layout)) return -1;
  if (LAPACKE_get_nancheck()) {
    const auto e = extent_in_a(trans, rows, cols);
    if (x::ge_nancheck(layout, e.rows, e.cols, a, lda)) return -10;
  }
  return work(layout, uplo, trans, n, ap, i, j, rows, cols, a, lda);
}

// Unpack: AP is the input, its diagonal included. The single-precision
// middle level prints its layout and leading-dimension statuses under its
// exported name, its letter status under the plain one; the double
// complex one goes through transposed copies.
template <class E>
[[gnu::always_inline]] inline rvn_int tpunpack_work(const char* exported, const char* plain, entry core, int layout,
                                                    char uplo, char trans, rvn_int n, const E* ap, rvn_int i,
                                                    rvn_int j, rvn_int rows, rvn_int cols, E* a, rvn_int lda) {
  if constexpr (std::is_same_v<E, RVN_Complex16>)
    return transposed_unpack(plain, core, layout, uplo, trans, n, ap, i, j, rows, cols, a, lda);
  else
    return exchanged(std::is_same_v<E, float> ? exported : plain, plain, core, layout, uplo, trans, n, ap, i, j, rows,
                     cols, a, lda);
}
template <auto work, class E>
[[gnu::always_inline]] inline rvn_int tpunpack(const char* plain, int layout, char uplo, char trans, rvn_int n,
                                               const E* ap, rvn_int i, rvn_int j, rvn_int rows, rvn_int cols, E* a,
                                               rvn_int lda) {
  if (bad_layout(plain, layout)) return -1;
  if (LAPACKE_get_nancheck() && x::tp_nancheck(layout, uplo, 'N', n, ap)) return -5;
  return work(layout, uplo, trans, n, ap, i, j, rows, cols, a, lda);
}

}  // namespace own
}  // namespace
}  // namespace rvn::lapacke

#include "lapacke/own_entries.inc" /* written by the build from lapacke/routines.rows */
