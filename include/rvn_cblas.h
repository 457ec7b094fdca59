/* The C interface of the BLAS (CBLAS) with 64-bit integers, and the C
   entries of the compact API.

   Counts, dimensions, leading dimensions, increments and indices are API
   integers (rvn_int, 64-bit); options are the 32-bit enumeration values
   below. Complex scalars and arrays are passed through untyped addresses,
   elements stored real part first. Every routine with a matrix takes the
   layout first: CblasRowMajor or CblasColMajor.

   An argument error is reported through cblas_xerbla with the routine's
   name ("cblas_dgemm") and the 1-based position of the bad argument,
   counting the layout as 1; the routine then returns without computing.
   Position 1000 means that a scratch copy could not be allocated. An
   application may define cblas_xerbla itself.

   A row-major call is carried out as the column-major call on the
   transposed problem, without copying a matrix. Hence in
   cblas_gemm_s8u8s32 a holds signed and b unsigned 8-bit integers in
   column-major layout, and the other way round in row-major layout; and
   while a complex row-major Level 2 call that conjugates runs, its output
   vector holds conjugated values.

   Batched routines take the group sizes as well as per-group options; a
   negative group size is an argument error (position 16 for the
   products, 14 for the solves). */
#ifndef RVN_CBLAS_H
#define RVN_CBLAS_H

#include <stdint.h>
#include "rvn_types.h"

/* In C++ the enumerations are int-sized with every int value
   representable, so that any value a caller passes stays defined. */
#ifdef __cplusplus
#define RVN_CBLAS_ENUM(tag) enum tag : int
#else
#define RVN_CBLAS_ENUM(tag) enum tag
#endif

typedef RVN_CBLAS_ENUM(CBLAS_LAYOUT) { CblasRowMajor = 101, CblasColMajor = 102 } CBLAS_LAYOUT;
typedef RVN_CBLAS_ENUM(CBLAS_TRANSPOSE) { CblasNoTrans = 111, CblasTrans = 112, CblasConjTrans = 113 } CBLAS_TRANSPOSE;
typedef RVN_CBLAS_ENUM(CBLAS_UPLO) { CblasUpper = 121, CblasLower = 122 } CBLAS_UPLO;
typedef RVN_CBLAS_ENUM(CBLAS_DIAG) { CblasNonUnit = 131, CblasUnit = 132 } CBLAS_DIAG;
typedef RVN_CBLAS_ENUM(CBLAS_SIDE) { CblasLeft = 141, CblasRight = 142 } CBLAS_SIDE;
#define CBLAS_ORDER CBLAS_LAYOUT

/* Transpose argument of cblas_?gemm_compute for an operand packed by
   cblas_?gemm_pack (those arguments are API integers). */
#define RVN_CBLAS_PACKED 151
/* The operand a packed buffer holds (cblas_?gemm_alloc, cblas_?gemm_pack). */
typedef RVN_CBLAS_ENUM(RVN_CBLAS_IDENTIFIER) { RVN_CBLAS_A_MATRIX = 161, RVN_CBLAS_B_MATRIX = 162 } RVN_CBLAS_IDENTIFIER;
/* Shape of the offsets added to C by the integer products: one per row,
   one per column, or one for the whole matrix. */
typedef RVN_CBLAS_ENUM(RVN_CBLAS_OFFSET) {
  RVN_CBLAS_ROW_OFFSET = 171,
  RVN_CBLAS_COL_OFFSET = 172,
  RVN_CBLAS_FIX_OFFSET = 173
} RVN_CBLAS_OFFSET;
/* Compact formats: packs as wide as 128, 256 or 512 bits of real parts
   (4, 8, 16 matrices in single precision, 2, 4, 8 in double). */
typedef RVN_CBLAS_ENUM(RVN_COMPACT_FORMAT) {
  RVN_COMPACT_128 = 181,
  RVN_COMPACT_256 = 182,
  RVN_COMPACT_512 = 183
} RVN_COMPACT_FORMAT;
#undef RVN_CBLAS_ENUM

#ifdef __cplusplus
extern "C" {
#endif

/* Error reporting: the routine name and the error position; both hand the
   report to the replaceable xerbla chain. */
void cblas_xerbla(const char *name, int32_t position);
void cblas_xerbla_malloc_error(const char *name);

#include "cblas/declarations.h" /* written by the build from cblas/routines.rows */

/* The compact format that suits the running processor. */
RVN_COMPACT_FORMAT rvn_get_format_compact(void);

#ifdef __cplusplus
}
#endif
#endif
