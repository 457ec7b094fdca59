// C entries of the compact API. The product, solve, pack and unpack
// entries turn their enumeration values into letters and the compact
// format value into its index, and call the lower-case Fortran-convention
// routine, which takes the layout itself: nothing is exchanged for a
// row-major call. An enumeration value outside its set is refused, as the
// letter tables have no entry for it; everything else is the core's to
// check. The size and format queries compute here.
#pragma once


#include "cblas_frame.hpp"

namespace rvn::cblas {

namespace {

// The compact format value less 181, taken in 32 bits.
rvn_int format_index(int32_t format) {
  return static_cast<int32_t>(static_cast<uint32_t>(format) - 181u);
}

}  // namespace

template <auto F, class T, class S>
void gemm_compact(const char* name, int32_t layout, int32_t transa, int32_t transb, rvn_int m, rvn_int n, rvn_int k,
                  S alpha, const T* a, rvn_int lda, const T* b, rvn_int ldb, S beta, T* c, rvn_int ldc,
                  int32_t format, rvn_int nm) {
  if (const int32_t pos = First{}(!layout_ok(layout), 1)(!trans_ok(transa), 2)(!trans_ok(transb), 3).pos)
    return report(name, pos);
  const rvn_int fi = format_index(format);
  F(kLayout[layout - 101], kTrans[transa - 111], kTrans[transb - 111], &m, &n, &k, pass(alpha), a, &lda, b, &ldb,
    pass(beta), c, &ldc, &fi, &nm);
}

template <auto F, class T, class S>
void trsm_compact(const char* name, int32_t layout, int32_t side, int32_t uplo, int32_t transa, int32_t diag,
                  rvn_int m, rvn_int n, S alpha, const T* a, rvn_int lda, T* b, rvn_int ldb, int32_t format,
                  rvn_int nm) {
  if (const int32_t pos = First{}(!layout_ok(layout), 1)(!side_ok(side), 2)(!uplo_ok(uplo), 3)(!trans_ok(transa), 4)(
                              !diag_ok(diag), 5)
                              .pos)
    return report(name, pos);
  const rvn_int fi = format_index(format);
  F(kLayout[layout - 101], kSide[side - 141], kUplo[uplo - 121], kTrans[transa - 111], kDiag[diag - 131], &m, &n,
    pass(alpha), a, &lda, b, &ldb, &fi, &nm);
}

// Packing and unpacking: a is the array of nm matrix addresses, ap the
// compact buffer; both are passed as received.
template <auto F, class A, class P>
void gepack_compact(const char* name, int32_t layout, rvn_int rows, rvn_int columns, A a, rvn_int lda, P* ap,
                    rvn_int ldap, int32_t format, rvn_int nm) {
  if (!layout_ok(layout)) return report(name, 1);
  const rvn_int fi = format_index(format);
  F(kLayout[layout - 101], &rows, &columns, a, &lda, ap, &ldap, &fi, &nm);
}

// Bytes of the compact buffer of nm matrices of ld by sd elements of Size
// bytes: nm rounded up to whole packs of the format's width. Any other
// format counts nm matrices; with nm 0 as well there is nothing to
// divide by and the size is 0. A negative dimension or count describes
// no buffer: it is refused with -1 like a size that does not fit, never
// answered with a negative or zero size that a caller would allocate.
template <int Size, int Per128>
rvn_int get_size_compact(const char*, rvn_int ld, rvn_int sd, int32_t format, rvn_int nm) {
  if (ld < 0 || sd < 0 || nm < 0) return -1;
  const rvn_int pack = format == 181 ? Per128 : format == 182 ? 2 * Per128 : format == 183 ? 4 * Per128 : nm;
  if (pack == 0) return 0;
  const rvn_int r = nm % pack;
  // The product in 128 bits; a size that does not fit an API integer is
  // refused with -1, which no allocator can satisfy, rather than wrapped
  // into a small count that a caller would allocate and overrun.
  const __int128 count = r != 0 ? static_cast<__int128>(nm) + (pack - r) : static_cast<__int128>(nm);
  __int128 bytes = 0;
  if (__builtin_mul_overflow(count, static_cast<__int128>(ld), &bytes) ||
      __builtin_mul_overflow(bytes, static_cast<__int128>(sd), &bytes) ||
      __builtin_mul_overflow(bytes, static_cast<__int128>(Size), &bytes) || bytes > INT64_MAX || bytes < INT64_MIN)
    return -1;
  return static_cast<rvn_int>(bytes);
}

}  // namespace rvn::cblas
