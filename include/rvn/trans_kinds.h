/* Argument kinds of the matrix transposition table (rvn/transpose.def).
   Per precision letter p and its element type T:
     kind   C convention  Fortran convention  a Fortran variant passes on
     TL     char          const char *        the first character
     TI     rvn_int       const rvn_int *     the integer
     TS_p   T             const T *           the element
     TA_p   const T *     const T *           the address itself
     TW_p   T *           T *                 the address itself
   A Fortran-convention variant also takes one hidden length per letter.
   Each kind is a form and a precision; the types are those of
   rvn/kinds.h. */
#ifndef RVN_TRANS_KINDS_H
#define RVN_TRANS_KINDS_H

#include "rvn/kinds.h"

#define RVN_TRK_TL (LETTER, none)
#define RVN_TRK_TI (INT, none)
#define RVN_TRK_TS_s (SCALAR, s)
#define RVN_TRK_TA_s (IN, s)
#define RVN_TRK_TW_s (OUT, s)
#define RVN_TRK_TS_d (SCALAR, d)
#define RVN_TRK_TA_d (IN, d)
#define RVN_TRK_TW_d (OUT, d)
#define RVN_TRK_TS_c (SCALAR, c)
#define RVN_TRK_TA_c (IN, c)
#define RVN_TRK_TW_c (OUT, c)
#define RVN_TRK_TS_z (SCALAR, z)
#define RVN_TRK_TA_z (IN, z)
#define RVN_TRK_TW_z (OUT, z)

/* Each form's type in the C and in the Fortran convention (kinds of
   rvn/kinds.h; the kinds C and I by their full names, which no macro of
   the includer's, such as I of <complex.h>, replaces), the value a
   Fortran variant passes on, its hidden length. */
#define RVN_TRK_C_LETTER(p) RVN_KTYPE(CV)
#define RVN_TRK_C_INT(p) RVN_KTYPE(IV)
#define RVN_TRK_C_SCALAR(p) RVN_ELEM(p)
#define RVN_TRK_C_IN(p) RVN_KTYPE_OF(RVN_PK_E(p))
#define RVN_TRK_C_OUT(p) RVN_KTYPE_OF(RVN_PK_EW(p))
#define RVN_TRK_F_LETTER(p) RVN_KAPPLY_(RVN_PP_PICK_0, RVN_KIND_C)
#define RVN_TRK_F_INT(p) RVN_KAPPLY_(RVN_PP_PICK_0, RVN_KIND_I)
#define RVN_TRK_F_SCALAR(p) RVN_KTYPE_OF(RVN_PK_E(p))
#define RVN_TRK_F_IN(p) RVN_KTYPE_OF(RVN_PK_E(p))
#define RVN_TRK_F_OUT(p) RVN_KTYPE_OF(RVN_PK_EW(p))
#define RVN_TRK_LOAD_LETTER(x) *x
#define RVN_TRK_LOAD_INT(x) *x
#define RVN_TRK_LOAD_SCALAR(x) *x
#define RVN_TRK_LOAD_IN(x) x
#define RVN_TRK_LOAD_OUT(x) x
#define RVN_TRK_H_LETTER(n) , int32_t n##_len
#define RVN_TRK_HA_LETTER(n) , n##_len
#define RVN_TRK_H_INT(n)
#define RVN_TRK_HA_INT(n)
#define RVN_TRK_H_SCALAR(n)
#define RVN_TRK_HA_SCALAR(n)
#define RVN_TRK_H_IN(n)
#define RVN_TRK_HA_IN(n)
#define RVN_TRK_H_OUT(n)
#define RVN_TRK_HA_OUT(n)

/* The form and the precision of kind k; the facet m of its form, applied
   to its precision (a type) or to the argument name n. */
#define RVN_TRK_FORM_(k) RVN_KAPPLY_(RVN_TRK_PICK_FORM_, RVN_TRK_##k)
#define RVN_TRK_PREC_(k) RVN_KAPPLY_(RVN_TRK_PICK_PREC_, RVN_TRK_##k)
#define RVN_TRK_PICK_FORM_(form, p) form
#define RVN_TRK_PICK_PREC_(form, p) p
#define RVN_TRK_TYPE_(cv, k) RVN_TRK_APPLY_(cv, RVN_TRK_FORM_(k), RVN_TRK_PREC_(k))
#define RVN_TRK_ON_(m, k, n) RVN_TRK_APPLY_(m, RVN_TRK_FORM_(k), n)
#define RVN_TRK_APPLY_(m, form, x) RVN_TRK_APPLY2_(m, form, x)
#define RVN_TRK_APPLY2_(m, form, x) RVN_TRK_##m##_##form(x)

/* Lists of a row's items. */
#define RVN_TRK_CP_(k, n) RVN_TRK_TYPE_(C, k) n
#define RVN_TRK_FP_(k, n) RVN_TRK_TYPE_(F, k) n
#define RVN_TRK_CT_(k, n) RVN_TRK_TYPE_(C, k)
#define RVN_TRK_LD_(k, n) RVN_TRK_ON_(LOAD, k, n)
#define RVN_TRK_NM_(k, n) n
#define RVN_TRK_H_(k, n) RVN_TRK_ON_(H, k, n)
#define RVN_TRK_HA_(k, n) RVN_TRK_ON_(HA, k, n)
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
