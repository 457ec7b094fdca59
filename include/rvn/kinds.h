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

#ifndef RVN_KINDS_LAPACK_EXTRA
#define RVN_KINDS_LAPACK_EXTRA
/* More kinds of the LAPACK rows:
     S     character string whose caller's hidden length reaches the core
           "%c" (its first character)   const char*; the wrapper declares the
           caller's length as a 32-bit integer and hands it on widened with
           its sign to 64 bits
     I4VZ  32-bit integer by value, traced zero-extended ("%lli" of 0 to 2^32-1)
     SELS2 selection function of real eigenvalues given by two floats   "%p"
     SELD3 selection function of generalized real eigenvalues, three doubles
     SELZ2 selection function of generalized complex eigenvalues, two
           double complex values
   Result kinds:
     I32S  the core returns a 32-bit value; the wrapper returns it widened
           with its sign to an API integer
     CHR   a character function: the wrapper and the core take the caller's
           result buffer and its 32-bit length before the declared arguments
           and return nothing */
typedef rvn_int (*rvn_sselect2)(const float *, const float *);
typedef rvn_int (*rvn_dselect3)(const double *, const double *, const double *);
typedef rvn_int (*rvn_zselect2)(const RVN_Complex16 *, const RVN_Complex16 *);
#define RVN_KT_S const char *
#define RVN_KT_I4VZ int32_t
#define RVN_KT_SELS2 rvn_sselect2
#define RVN_KT_SELD3 rvn_dselect3
#define RVN_KT_SELZ2 rvn_zselect2
#define RVN_KC_S 'c'
#define RVN_KC_I4VZ 'i'
#define RVN_KC_SELS2 'p'
#define RVN_KC_SELD3 'p'
#define RVN_KC_SELZ2 'p'
#define RVN_KH_S , int64_t
#define RVN_KH_I4VZ
#define RVN_KH_SELS2
#define RVN_KH_SELD3
#define RVN_KH_SELZ2

/* Kinds whose caller's hidden length the wrapper declares and passes on. */
#define RVN_KL_S ~, 1
#define RVN_KL_SECOND_(a, b, ...) b
#define RVN_KL_SECOND(...) RVN_KL_SECOND_(__VA_ARGS__)
#define RVN_KL_OF(k) RVN_KL_SECOND(RVN_KL_##k, 0, ~)
/* The wrapper's declared caller lengths: ", int32_t name_len" each. */
#define RVN_KLP_1(n) , int32_t n##_len
#define RVN_KLP_0(n)
#define RVN_LPARAM_(k, n) RVN_PP_CAT(RVN_KLP_, RVN_KL_OF(k))(n)
#define RVN_LPARAMS(...) RVN_PP_FOR_EACH(RVN_LPARAM_, RVN_PP_NOTHING, __VA_ARGS__)
#define RVN_KLA_1(n) , n##_len
#define RVN_KLA_0(n)
#define RVN_LARG_(k, n) RVN_PP_CAT(RVN_KLA_, RVN_KL_OF(k))(n)
#define RVN_LARGS(...) RVN_PP_FOR_EACH(RVN_LARG_, RVN_PP_NOTHING, __VA_ARGS__)

#define RVN_RT_I32S rvn_int
#define RVN_RT_CHR void
/* The C type the core entry returns for a result kind. */
#define RVN_CRT_void void
#define RVN_CRT_float float
#define RVN_CRT_double double
#define RVN_CRT_rvn_int rvn_int
#define RVN_CRT_ADDR void *
#define RVN_CRT_HRP void
#define RVN_CRT_I32S int32_t
#define RVN_CRT_CHR void
#define RVN_CORE_RESULT(R) RVN_CRT_##R
/* Leading parameters and arguments of a result kind: the result buffer of
   a character function, each followed by a comma. */
#define RVN_RP_void
#define RVN_RP_float
#define RVN_RP_double
#define RVN_RP_rvn_int
#define RVN_RP_ADDR
#define RVN_RP_HRP
#define RVN_RP_I32S
#define RVN_RP_CHR char *rvn_result, int32_t rvn_result_len,
#define RVN_RESULT_PARAMS(R) RVN_RP_##R
#define RVN_RA_void
#define RVN_RA_float
#define RVN_RA_double
#define RVN_RA_rvn_int
#define RVN_RA_ADDR
#define RVN_RA_HRP
#define RVN_RA_I32S
#define RVN_RA_CHR rvn_result, rvn_result_len,
#define RVN_RESULT_ARGS(R) RVN_RA_##R
#endif
