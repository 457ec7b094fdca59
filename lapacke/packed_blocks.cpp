// Moving a block between an ordinary matrix and a packed triangle: both
// levels by hand (see the table). Row-major storage of the packed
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

}  // namespace
}  // namespace rvn::lapacke

#define RVN_LK_BLOCK_PARAMS(AP_T, A_T) \
  int matrix_layout, char uplo, char trans, rvn_int n, AP_T* ap, rvn_int i, rvn_int j, rvn_int rows, rvn_int cols, A_T* a, rvn_int lda
#define RVN_LK_BLOCK_ARGS matrix_layout, uplo, trans, n, ap, i, j, rows, cols, a, lda

// Pack: A is the input, checked as a general matrix of A's own extent.
#define RVN_LK_PACK_(p)                                                                                               \
  extern "C" RVN_EXPORT rvn_int LAPACKE_rvn_##p##tppack_work(RVN_LK_BLOCK_PARAMS(RVN_ELEM(p), const RVN_ELEM(p))) { \
    return ::rvn::lapacke::exchanged("LAPACKE_" #p "tppack_work", "LAPACKE_" #p "tppack_work",                       \
                                     ::rvn::lapacke::core::rvn_##p##tppack, RVN_LK_BLOCK_ARGS);                      \
  }                                                                                                                  \
  extern "C" RVN_EXPORT rvn_int LAPACKE_rvn_##p##tppack(RVN_LK_BLOCK_PARAMS(RVN_ELEM(p), const RVN_ELEM(p))) {      \
    if (::rvn::lapacke::bad_layout("LAPACKE_" #p "tppack", matrix_layout)) return -1;                               \
    if (LAPACKE_get_nancheck()) {                                                                                    \
      const auto e = ::rvn::lapacke::extent_in_a(trans, rows, cols);                                                 \
      if (::rvn::lapacke::x::ge_nancheck(matrix_layout, e.rows, e.cols, a, lda)) return -10;                        \
    }                                                                                                                \
    return LAPACKE_rvn_##p##tppack_work(RVN_LK_BLOCK_ARGS);                                                          \
  }
// Unpack: AP is the input, its diagonal included.
#define RVN_LK_UNPACK_HIGH_(p)                                                                                       \
  extern "C" RVN_EXPORT rvn_int LAPACKE_rvn_##p##tpunpack(RVN_LK_BLOCK_PARAMS(const RVN_ELEM(p), RVN_ELEM(p))) {    \
    if (::rvn::lapacke::bad_layout("LAPACKE_" #p "tpunpack", matrix_layout)) return -1;                             \
    if (LAPACKE_get_nancheck() && ::rvn::lapacke::x::tp_nancheck(matrix_layout, uplo, 'N', n, ap)) return -5;        \
    return LAPACKE_rvn_##p##tpunpack_work(RVN_LK_BLOCK_ARGS);                                                        \
  }
// The single-precision unpack prints its layout and leading-dimension
// statuses under its own exported name, its letter status under the
// name without the prefix.
#define RVN_LK_UNPACK_(p, name)                                                                                      \
  extern "C" RVN_EXPORT rvn_int LAPACKE_rvn_##p##tpunpack_work(RVN_LK_BLOCK_PARAMS(const RVN_ELEM(p), RVN_ELEM(p))) { \
    return ::rvn::lapacke::exchanged(name, "LAPACKE_" #p "tpunpack_work", ::rvn::lapacke::core::rvn_##p##tpunpack,  \
                                     RVN_LK_BLOCK_ARGS);                                                             \
  }                                                                                                                  \
  RVN_LK_UNPACK_HIGH_(p)

RVN_LK_PACK_(s)
RVN_LK_PACK_(d)
RVN_LK_PACK_(c)
RVN_LK_PACK_(z)
RVN_LK_UNPACK_(s, "LAPACKE_rvn_stpunpack_work")
RVN_LK_UNPACK_(d, "LAPACKE_dtpunpack_work")
RVN_LK_UNPACK_(c, "LAPACKE_ctpunpack_work")

extern "C" RVN_EXPORT rvn_int LAPACKE_rvn_ztpunpack_work(RVN_LK_BLOCK_PARAMS(const RVN_Complex16, RVN_Complex16)) {
  return ::rvn::lapacke::transposed_unpack("LAPACKE_ztpunpack_work", ::rvn::lapacke::core::rvn_ztpunpack,
                                           RVN_LK_BLOCK_ARGS);
}
RVN_LK_UNPACK_HIGH_(z)
