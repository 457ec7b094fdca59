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
     STR  character string               "%c"     const char*, one hidden length: the
          caller's own, which the wrapper takes and passes on unchanged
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
#define RVN_KT_STR const char *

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
#define RVN_KC_STR 'c'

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
#define RVN_KH_STR , int32_t

/* Parameter list of a row: "const rvn_int *n, const float *x, ..." */
#define RVN_PARAM_(k, n) RVN_KT_##k n
#define RVN_PARAMS(...) RVN_PP_FOR_EACH(RVN_PARAM_, RVN_PP_COMMA, __VA_ARGS__)
/* Parameter types only (for prototypes without names). */
#define RVN_PTYPE_(k, n) RVN_KT_##k
#define RVN_PTYPES(...) RVN_PP_FOR_EACH(RVN_PTYPE_, RVN_PP_COMMA, __VA_ARGS__)
/* The hidden length parameters of a row, each with a leading comma. */
#define RVN_HPARAM_(k, n) RVN_KH_##k
#define RVN_HPARAMS(...) RVN_PP_FOR_EACH(RVN_HPARAM_, RVN_PP_NOTHING, __VA_ARGS__)
/* 1 for a kind whose hidden length is the caller's own (STR), 0 otherwise. */
#define RVN_KIND_STR_STR ~, 1
#define RVN_KIND_SECOND_(a, b, ...) b
#define RVN_KIND_SECOND(...) RVN_KIND_SECOND_(__VA_ARGS__)
#define RVN_KIND_IS_STR(k) RVN_KIND_SECOND(RVN_KIND_STR_##k, 0, ~)
#define RVN_KIND_CAT_(a, b) a##b
#define RVN_KIND_CAT(a, b) RVN_KIND_CAT_(a, b)
/* The caller's hidden length parameters that a wrapper takes and passes
   on, each with a leading comma: ", int32_t name_len" per STR argument. */
#define RVN_CPARAM_0(n)
#define RVN_CPARAM_1(n) , int32_t n##_len
#define RVN_CPARAM_(k, n) RVN_KIND_CAT(RVN_CPARAM_, RVN_KIND_IS_STR(k))(n)
#define RVN_CPARAMS(...) RVN_PP_FOR_EACH(RVN_CPARAM_, RVN_PP_NOTHING, __VA_ARGS__)
#define RVN_CARG_0(n)
#define RVN_CARG_1(n) , n##_len
#define RVN_CARG_(k, n) RVN_KIND_CAT(RVN_CARG_, RVN_KIND_IS_STR(k))(n)
#define RVN_CARGS(...) RVN_PP_FOR_EACH(RVN_CARG_, RVN_PP_NOTHING, __VA_ARGS__)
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
   A selection function returns a logical as an API integer. */
typedef rvn_int (*rvn_sselect3)(const float *, const float *, const float *);
typedef rvn_int (*rvn_cselect2)(const RVN_Complex8 *, const RVN_Complex8 *);
#define RVN_KT_IV rvn_int
#define RVN_KT_I4V int32_t
#define RVN_KT_SELS rvn_sselect3
#define RVN_KT_SELC rvn_cselect2
#define RVN_KC_IV 'i'
#define RVN_KC_I4V 'i'
#define RVN_KC_SELS 'p'
#define RVN_KC_SELC 'p'
#define RVN_KH_IV
#define RVN_KH_I4V
#define RVN_KH_SELS
#define RVN_KH_SELC
#endif
