/* Argument kinds of the matrix transposition table (rvn/transpose.def).
   Per precision letter p and its element type T:
     kind   C convention  Fortran convention  a Fortran variant passes on
     TL     char          const char *        the first character
     TI     rvn_int       const rvn_int *     the integer
     TS_p   T             const T *           the element
     TA_p   const T *     const T *           the address itself
     TW_p   T *           T *                 the address itself
   A Fortran-convention variant also takes one hidden length per letter. */
#ifndef RVN_TRANS_KINDS_H
#define RVN_TRANS_KINDS_H

#include "rvn/pp.h"
#include "rvn_types.h"

#define RVN_TRK_C_TL char
#define RVN_TRK_C_TI rvn_int
#define RVN_TRK_F_TL const char *
#define RVN_TRK_F_TI const rvn_int *
#define RVN_TRK_LOAD_TL(x) *x
#define RVN_TRK_LOAD_TI(x) *x
#define RVN_TRK_C_TS_s float
#define RVN_TRK_C_TA_s const float *
#define RVN_TRK_C_TW_s float *
#define RVN_TRK_F_TS_s const float *
#define RVN_TRK_F_TA_s const float *
#define RVN_TRK_F_TW_s float *
#define RVN_TRK_LOAD_TS_s(x) *x
#define RVN_TRK_LOAD_TA_s(x) x
#define RVN_TRK_LOAD_TW_s(x) x
#define RVN_TRK_C_TS_d double
#define RVN_TRK_C_TA_d const double *
#define RVN_TRK_C_TW_d double *
#define RVN_TRK_F_TS_d const double *
#define RVN_TRK_F_TA_d const double *
#define RVN_TRK_F_TW_d double *
#define RVN_TRK_LOAD_TS_d(x) *x
#define RVN_TRK_LOAD_TA_d(x) x
#define RVN_TRK_LOAD_TW_d(x) x
#define RVN_TRK_C_TS_c RVN_Complex8
#define RVN_TRK_C_TA_c const RVN_Complex8 *
#define RVN_TRK_C_TW_c RVN_Complex8 *
#define RVN_TRK_F_TS_c const RVN_Complex8 *
#define RVN_TRK_F_TA_c const RVN_Complex8 *
#define RVN_TRK_F_TW_c RVN_Complex8 *
#define RVN_TRK_LOAD_TS_c(x) *x
#define RVN_TRK_LOAD_TA_c(x) x
#define RVN_TRK_LOAD_TW_c(x) x
#define RVN_TRK_C_TS_z RVN_Complex16
#define RVN_TRK_C_TA_z const RVN_Complex16 *
#define RVN_TRK_C_TW_z RVN_Complex16 *
#define RVN_TRK_F_TS_z const RVN_Complex16 *
#define RVN_TRK_F_TA_z const RVN_Complex16 *
#define RVN_TRK_F_TW_z RVN_Complex16 *
#define RVN_TRK_LOAD_TS_z(x) *x
#define RVN_TRK_LOAD_TA_z(x) x
#define RVN_TRK_LOAD_TW_z(x) x

/* One hidden length per letter, named after it: ", int32_t ordering_len". */
#define RVN_TRK_H_(k, n) RVN_PP_CAT(RVN_TRK_H_IS_, k)(n)
#define RVN_TRK_H_IS_TL(n) , int32_t n##_len
#define RVN_TRK_HA_(k, n) RVN_PP_CAT(RVN_TRK_HA_IS_, k)(n)
#define RVN_TRK_HA_IS_TL(n) , n##_len
#define RVN_TRK_H_IS_TI(n)
#define RVN_TRK_HA_IS_TI(n)
#define RVN_TRK_H_IS_TS_s(n)
#define RVN_TRK_HA_IS_TS_s(n)
#define RVN_TRK_H_IS_TA_s(n)
#define RVN_TRK_HA_IS_TA_s(n)
#define RVN_TRK_H_IS_TW_s(n)
#define RVN_TRK_HA_IS_TW_s(n)
#define RVN_TRK_H_IS_TS_d(n)
#define RVN_TRK_HA_IS_TS_d(n)
#define RVN_TRK_H_IS_TA_d(n)
#define RVN_TRK_HA_IS_TA_d(n)
#define RVN_TRK_H_IS_TW_d(n)
#define RVN_TRK_HA_IS_TW_d(n)
#define RVN_TRK_H_IS_TS_c(n)
#define RVN_TRK_HA_IS_TS_c(n)
#define RVN_TRK_H_IS_TA_c(n)
#define RVN_TRK_HA_IS_TA_c(n)
#define RVN_TRK_H_IS_TW_c(n)
#define RVN_TRK_HA_IS_TW_c(n)
#define RVN_TRK_H_IS_TS_z(n)
#define RVN_TRK_HA_IS_TS_z(n)
#define RVN_TRK_H_IS_TA_z(n)
#define RVN_TRK_HA_IS_TA_z(n)
#define RVN_TRK_H_IS_TW_z(n)
#define RVN_TRK_HA_IS_TW_z(n)

/* Lists of a row's items. */
#define RVN_TRK_CP_(k, n) RVN_TRK_C_##k n
#define RVN_TRK_FP_(k, n) RVN_TRK_F_##k n
#define RVN_TRK_CT_(k, n) RVN_TRK_C_##k
#define RVN_TRK_LD_(k, n) RVN_TRK_LOAD_##k(n)
#define RVN_TRK_NM_(k, n) n
/* C-convention parameters, Fortran-convention parameters (hidden lengths
   not included), C-convention types, the values a Fortran variant passes,
   the names; the hidden length parameters and their names. */
#define RVN_TRK_CPARAMS(...) RVN_PP_FOR_EACH(RVN_TRK_CP_, RVN_PP_COMMA, __VA_ARGS__)
#define RVN_TRK_FPARAMS(...) RVN_PP_FOR_EACH(RVN_TRK_FP_, RVN_PP_COMMA, __VA_ARGS__)
#define RVN_TRK_CTYPES(...) RVN_PP_FOR_EACH(RVN_TRK_CT_, RVN_PP_COMMA, __VA_ARGS__)
#define RVN_TRK_LOADS(...) RVN_PP_FOR_EACH(RVN_TRK_LD_, RVN_PP_COMMA, __VA_ARGS__)
#define RVN_TRK_NAMES(...) RVN_PP_FOR_EACH(RVN_TRK_NM_, RVN_PP_COMMA, __VA_ARGS__)
#define RVN_TRK_HPARAMS(...) RVN_PP_FOR_EACH(RVN_TRK_H_, RVN_PP_NOTHING, __VA_ARGS__)
#define RVN_TRK_HNAMES(...) RVN_PP_FOR_EACH(RVN_TRK_HA_, RVN_PP_NOTHING, __VA_ARGS__)

#endif
