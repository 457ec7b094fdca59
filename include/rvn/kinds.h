/* Argument kinds of the interface tables.

   Each table row lists its arguments as (KIND, name) pairs. A kind fixes the
   C type of the by-address argument, its conversion in the verbose trace line
   and whether it carries a hidden length argument:

     I    API integer, read               "%lli"   const rvn_int*
     IW   API integer, written            "%lli"   rvn_int*
     C    option letter                   "%c"     const char*, one hidden length
     F/D/CX/Z      float, double, single and double complex data, read    "%p"
     FW/DW/CXW/ZW  the same, written                                      "%p"
     V/VW          untyped data, read / written                           "%p"
     IA/IAW        API integer arrays, read / written                     "%p"
     CG   per-group option letters, one byte per group   "%c" of group 1, one hidden length
     IG   per-group API integers, read                    "%lli" of group 1
          (batched rows: the trace reads group 1 only when the group count is positive)
     S8/U8/S16     signed 8-bit, unsigned 8-bit, signed 16-bit integer data  "%p"
     S32/S32W      signed 32-bit integer data, read / written                "%p"
*/
#ifndef RVN_KINDS_H
#define RVN_KINDS_H

#include "rvn_types.h"
#include "rvn/pp.h"

#define RVN_KT_I const rvn_int *
#define RVN_KT_IW rvn_int *
#define RVN_KT_C const char *
#define RVN_KT_F const float *
#define RVN_KT_FW float *
#define RVN_KT_D const double *
#define RVN_KT_DW double *
#define RVN_KT_CX const RVN_Complex8 *
#define RVN_KT_CXW RVN_Complex8 *
#define RVN_KT_Z const RVN_Complex16 *
#define RVN_KT_ZW RVN_Complex16 *
#define RVN_KT_V const void *
#define RVN_KT_VW void *
#define RVN_KT_IA const rvn_int *
#define RVN_KT_IAW rvn_int *
#define RVN_KT_CG const char *
#define RVN_KT_IG const rvn_int *
#define RVN_KT_S8 const int8_t *
#define RVN_KT_U8 const uint8_t *
#define RVN_KT_S16 const int16_t *
#define RVN_KT_S32 const int32_t *
#define RVN_KT_S32W int32_t *

/* Trace conversion class: i integer value, c letter, p address. */
#define RVN_KC_I 'i'
#define RVN_KC_IW 'i'
#define RVN_KC_C 'c'
#define RVN_KC_F 'p'
#define RVN_KC_FW 'p'
#define RVN_KC_D 'p'
#define RVN_KC_DW 'p'
#define RVN_KC_CX 'p'
#define RVN_KC_CXW 'p'
#define RVN_KC_Z 'p'
#define RVN_KC_ZW 'p'
#define RVN_KC_V 'p'
#define RVN_KC_VW 'p'
#define RVN_KC_IA 'p'
#define RVN_KC_IAW 'p'
#define RVN_KC_CG 'c'
#define RVN_KC_IG 'i'
#define RVN_KC_S8 'p'
#define RVN_KC_U8 'p'
#define RVN_KC_S16 'p'
#define RVN_KC_S32 'p'
#define RVN_KC_S32W 'p'

/* Hidden length arguments: one per option letter, after the last declared
   argument. RVN_KH_<kind> expands to the leading-comma parameter type. */
#define RVN_KH_I
#define RVN_KH_IW
#define RVN_KH_C , int32_t
#define RVN_KH_F
#define RVN_KH_FW
#define RVN_KH_D
#define RVN_KH_DW
#define RVN_KH_CX
#define RVN_KH_CXW
#define RVN_KH_Z
#define RVN_KH_ZW
#define RVN_KH_V
#define RVN_KH_VW
#define RVN_KH_IA
#define RVN_KH_IAW
#define RVN_KH_CG , int32_t
#define RVN_KH_IG
#define RVN_KH_S8
#define RVN_KH_U8
#define RVN_KH_S16
#define RVN_KH_S32
#define RVN_KH_S32W

/* Parameter list of a row: "const rvn_int *n, const float *x, ..." */
#define RVN_PARAM_(k, n) RVN_KT_##k n
#define RVN_PARAMS(...) RVN_PP_FOR_EACH(RVN_PARAM_, RVN_PP_COMMA, __VA_ARGS__)
/* Parameter types only (for prototypes without names). */
#define RVN_PTYPE_(k, n) RVN_KT_##k
#define RVN_PTYPES(...) RVN_PP_FOR_EACH(RVN_PTYPE_, RVN_PP_COMMA, __VA_ARGS__)
/* The hidden length parameters of a row, each with a leading comma. */
#define RVN_HPARAM_(k, n) RVN_KH_##k
#define RVN_HPARAMS(...) RVN_PP_FOR_EACH(RVN_HPARAM_, RVN_PP_NOTHING, __VA_ARGS__)
/* Argument names of a row: "n, x, incx" */
#define RVN_ARG_(k, n) n
#define RVN_ARGS(...) RVN_PP_FOR_EACH(RVN_ARG_, RVN_PP_COMMA, __VA_ARGS__)

#endif

#ifndef RVN_KINDS_RESULTS
#define RVN_KINDS_RESULTS
/* Result kinds of a row, as the C type the entry returns. */
#define RVN_RT_void void
#define RVN_RT_float float
#define RVN_RT_double double
#define RVN_RT_rvn_int rvn_int
#define RVN_RT_int32 int32_t
#define RVN_RT_ADDR void *
#define RVN_RT_HRP void
#define RVN_RESULT(R) RVN_RT_##R
#endif

#ifndef RVN_KINDS_BYVALUE
#define RVN_KINDS_BYVALUE
/* Kinds of the C-convention and function-pointer arguments:
     IV    API integer by value                          "%lli"   rvn_int
     I4V   32-bit integer by value (layout, uplo and format values)
                                                         "%lli"   int32_t, widened for the trace
     SELS  selection function of real eigenvalue pairs   "%p"     rvn_sselect3
     SELC  selection function of complex eigenvalues     "%p"     rvn_cselect2
     SELC1 selection function of one complex eigenvalue  "%p"     rvn_cselect1
   A selection function returns a logical as an API integer. */
typedef rvn_int (*rvn_sselect3)(const float *, const float *, const float *);
typedef rvn_int (*rvn_cselect2)(const RVN_Complex8 *, const RVN_Complex8 *);
typedef rvn_int (*rvn_cselect1)(const RVN_Complex8 *);
#define RVN_KT_IV rvn_int
#define RVN_KT_I4V int32_t
#define RVN_KT_SELS rvn_sselect3
#define RVN_KT_SELC rvn_cselect2
#define RVN_KT_SELC1 rvn_cselect1
#define RVN_KC_IV 'i'
#define RVN_KC_I4V 'i'
#define RVN_KC_SELS 'p'
#define RVN_KC_SELC 'p'
#define RVN_KC_SELC1 'p'
#define RVN_KH_IV
#define RVN_KH_I4V
#define RVN_KH_SELS
#define RVN_KH_SELC
#define RVN_KH_SELC1
#endif
