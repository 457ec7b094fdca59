/* Precision sets and argument kinds of the C LAPACK interface tables.
   Plain C: the public header and the export list expand the same rows.

   RVN_LKP_<SET>(M, ...) expands M(p, ...) for each precision letter p of
   the set. RVN_LK_T(p, kind) is the C type of an argument of that kind in
   precision p:
     L   the matrix layout, int        C   an option letter, char
     I   an API integer                CE / WE  element array, read / written
     CR  real array, read             WR  real array, written
     S   element scalar by value      RS  real scalar by value
     IA / CIA  API integer (or logical) array, written / read
     WLE / CLE  array of the element one precision lower, written / read
     WHE / CHE  array of the element one precision higher, written / read
     WC  the address of an option letter the core may write
     HIA / HWR  API integer / real array only the high level takes
     SEL  the caller's eigenvalue selection function (the types of rvn_types.h)
     PIA  a high-level argument that the middle level takes after its
          work arrays (listed as HIA in ARGS and as PIA in WARGS)
     HI / PI  the same for an API integer by value (HI in ARGS, PI in
          WARGS)
   The element type of p is RVN_LK_E_<p>, its real type RVN_LK_R_<p>. */
#ifndef RVN_LAPACKE_PRECISIONS_H
#define RVN_LAPACKE_PRECISIONS_H

#include "rvn/pp.h"
/* The types come from rvn_types.h, which the includer provides. */

#define RVN_LKP_SDCZ(M, ...) M(s, __VA_ARGS__) M(d, __VA_ARGS__) M(c, __VA_ARGS__) M(z, __VA_ARGS__)
#define RVN_LKP_SD(M, ...) M(s, __VA_ARGS__) M(d, __VA_ARGS__)
#define RVN_LKP_CZ(M, ...) M(c, __VA_ARGS__) M(z, __VA_ARGS__)
#define RVN_LKP_C(M, ...) M(c, __VA_ARGS__)
#define RVN_LKP_S(M, ...) M(s, __VA_ARGS__)
#define RVN_LKP_D(M, ...) M(d, __VA_ARGS__)
#define RVN_LKP_Z(M, ...) M(z, __VA_ARGS__)
#define RVN_LKP_SDC(M, ...) M(s, __VA_ARGS__) M(d, __VA_ARGS__) M(c, __VA_ARGS__)
#define RVN_LKP_SZ(M, ...) M(s, __VA_ARGS__) M(z, __VA_ARGS__)
#define RVN_LKP_DC(M, ...) M(d, __VA_ARGS__) M(c, __VA_ARGS__)

#define RVN_LK_E_s float
#define RVN_LK_E_d double
#define RVN_LK_E_c RVN_Complex8
#define RVN_LK_E_z RVN_Complex16
#define RVN_LK_R_s float
#define RVN_LK_R_d double
#define RVN_LK_R_c float
#define RVN_LK_R_z double

#define RVN_LK_T_L(p) int
#define RVN_LK_T_C(p) char
#define RVN_LK_T_I(p) rvn_int
#define RVN_LK_T_CE(p) const RVN_LK_E_##p *
#define RVN_LK_T_WE(p) RVN_LK_E_##p *
#define RVN_LK_T_CR(p) const RVN_LK_R_##p *
#define RVN_LK_T_WR(p) RVN_LK_R_##p *
#define RVN_LK_T_S(p) RVN_LK_E_##p
#define RVN_LK_T_RS(p) RVN_LK_R_##p
#define RVN_LK_T_IA(p) rvn_int *
#define RVN_LK_T_CIA(p) const rvn_int *
#define RVN_LK_T_WLE(p) RVN_LK_LO_##p *
#define RVN_LK_T_CLE(p) const RVN_LK_LO_##p *
#define RVN_LK_T_WC(p) char *
#define RVN_LK_T_WHE(p) RVN_LK_HI_##p *
#define RVN_LK_T_CHE(p) const RVN_LK_HI_##p *
#define RVN_LK_T_HIA(p) rvn_int *
#define RVN_LK_T_PIA(p) rvn_int *
#define RVN_LK_T_HWR(p) RVN_LK_R_##p *
#define RVN_LK_T_GSEL(p) RVN_LK_GSEL_##p
#define RVN_LK_T_HI(p) rvn_int
#define RVN_LK_T_PI(p) rvn_int
#define RVN_LK_T_SEL(p) RVN_LK_SEL_##p
#define RVN_LK_SEL_s rvn_sselect2
#define RVN_LK_SEL_d rvn_dselect2
#define RVN_LK_SEL_c rvn_cselect1
#define RVN_LK_SEL_z rvn_zselect1
#define RVN_LK_T(p, kind) RVN_LK_T_##kind(p)

/* Whether the middle level takes an argument of the kind too: the HIA and
   HWR arrays (an API integer or real array written) belong to the high
   level only, which fills them from its work arrays. */
#define RVN_LK_MID_L 1
#define RVN_LK_MID_C 1
#define RVN_LK_MID_I 1
#define RVN_LK_MID_CE 1
#define RVN_LK_MID_WE 1
#define RVN_LK_MID_CR 1
#define RVN_LK_MID_WR 1
#define RVN_LK_MID_S 1
#define RVN_LK_MID_RS 1
#define RVN_LK_MID_IA 1
#define RVN_LK_MID_CIA 1
#define RVN_LK_MID_WLE 1
#define RVN_LK_MID_CLE 1
#define RVN_LK_MID_WC 1
#define RVN_LK_MID_WHE 1
#define RVN_LK_MID_CHE 1
#define RVN_LK_MID_HIA 0
#define RVN_LK_MID_PIA 1
#define RVN_LK_MID_HWR 0
#define RVN_LK_MID_GSEL 1

/* The selection function of a generalized eigenvalue by precision (the
   types are those of rvn_types.h, which lapacke.h also names
   LAPACK_S_SELECT3 ...). */
#define RVN_LK_GSEL_s rvn_sselect3
#define RVN_LK_GSEL_d rvn_dselect3
#define RVN_LK_GSEL_c rvn_cselect2
#define RVN_LK_GSEL_z rvn_zselect2
#define RVN_LK_MID_HI 0
#define RVN_LK_MID_PI 1
#define RVN_LK_MID_SEL 1

/* The element type one precision lower (mixed-precision solvers). */
#define RVN_LK_LO_d float
#define RVN_LK_LO_z RVN_Complex8
/* The element type one precision higher. */
#define RVN_LK_HI_s double
#define RVN_LK_HI_c RVN_Complex16

/* Parameter and argument lists of a utility row. */
#define RVN_LK_PARAM_(p, kind, name) RVN_LK_T(p, kind) name
#define RVN_LK_PARAMS(p, ...) RVN_PP_FOR_EACH_C(RVN_LK_PARAM_, p, RVN_PP_COMMA, __VA_ARGS__)
#define RVN_LK_NAME_(kind, name) name
#define RVN_LK_NAMES(...) RVN_PP_FOR_EACH(RVN_LK_NAME_, RVN_PP_COMMA, __VA_ARGS__)

/* Routine rows (the lapacke tables): the high-level and the middle-level
   parameter lists. ARGS and WARGS are parenthesised lists of
   (kind, argument), either possibly empty; a routine with a layout takes
   it first. */
#define RVN_LKR_P_(p, kind, name) , RVN_LK_T(p, kind) name
#define RVN_LKR_PLIST1(p, L) RVN_LKR_PLIST1_(p, RVN_PP_UNPACK L)
#define RVN_LKR_PLIST1_(p, ...) __VA_OPT__(RVN_PP_FOR_EACH_C(RVN_LKR_P_, p, RVN_PP_NOTHING, __VA_ARGS__))
#define RVN_LKR_DROP1_(x, ...) __VA_ARGS__
#define RVN_LKR_DROP1(...) RVN_LKR_DROP1_(__VA_ARGS__)
#define RVN_LKR_PM_(p, kind, name) RVN_PP_CAT(RVN_LKR_PM_, RVN_LK_MID_##kind)(p, kind, name)
#define RVN_LKR_PM_1(p, kind, name) , RVN_LK_T(p, kind) name
#define RVN_LKR_PM_0(p, kind, name)
#define RVN_LKR_PLISTM(p, L) RVN_LKR_PLISTM_(p, RVN_PP_UNPACK L)
#define RVN_LKR_PLISTM_(p, ...) __VA_OPT__(RVN_PP_FOR_EACH_C(RVN_LKR_PM_, p, RVN_PP_NOTHING, __VA_ARGS__))
/* High level: ARGS; middle level: ARGS without the high-level-only kinds,
   then WARGS. */
#define RVN_LKR_HPARAMS_STATUS(p, ARGS) int matrix_layout RVN_LKR_PLIST1(p, ARGS)
#define RVN_LKR_HPARAMS_NOLAYOUT(p, ARGS) RVN_LKR_DROP1(RVN_LKR_PLIST1(p, ARGS))
#define RVN_LKR_MPARAMS_STATUS(p, ARGS, WARGS) int matrix_layout RVN_LKR_PLISTM(p, ARGS) RVN_LKR_PLIST1(p, WARGS)
#define RVN_LKR_MPARAMS_NOLAYOUT(p, ARGS, WARGS) RVN_LKR_DROP1(RVN_LKR_PLISTM(p, ARGS) RVN_LKR_PLIST1(p, WARGS))
#define RVN_LKR_HPARAMS_REAL RVN_LKR_HPARAMS_STATUS
#define RVN_LKR_MPARAMS_REAL RVN_LKR_MPARAMS_STATUS
#define RVN_LKR_HPARAMS_NOLAYOUT_REAL RVN_LKR_HPARAMS_NOLAYOUT
#define RVN_LKR_MPARAMS_NOLAYOUT_REAL RVN_LKR_MPARAMS_NOLAYOUT
#define RVN_LKR_HPARAMS(p, VAR, ARGS) RVN_LKR_HPARAMS_##VAR(p, ARGS)
#define RVN_LKR_MPARAMS(p, VAR, ARGS, WARGS) RVN_LKR_MPARAMS_##VAR(p, ARGS, WARGS)
/* The result of a routine of each variant. */
#define RVN_LKR_RESULT_STATUS(p) rvn_int
#define RVN_LKR_RESULT_NOLAYOUT(p) rvn_int
#define RVN_LKR_RESULT_REAL(p) RVN_LK_R_##p
#define RVN_LKR_RESULT_NOLAYOUT_REAL(p) RVN_LK_R_##p
#define RVN_LKR_RESULT(p, VAR) RVN_LKR_RESULT_##VAR(p)

/* The exported name of a utility row in precision p. */
#define RVN_LK_UNAME(p, suffix) LAPACKE_##p##suffix

/* The library's own extensions, exported as LAPACKE_rvn_<p><routine>: their
   precision sets hand each row the token rvn_<p> in place of the letter,
   which every reader pastes where it pastes a letter (names, types). The
   core they call is the extension wrapper named by that token (core kind
   EXT in lapacke/frame.hpp). */
#define RVN_LKP_EXT_SDCZ(M, ...) M(rvn_s, __VA_ARGS__) M(rvn_d, __VA_ARGS__) M(rvn_c, __VA_ARGS__) M(rvn_z, __VA_ARGS__)
#define RVN_LK_E_rvn_s RVN_LK_E_s
#define RVN_LK_E_rvn_d RVN_LK_E_d
#define RVN_LK_E_rvn_c RVN_LK_E_c
#define RVN_LK_E_rvn_z RVN_LK_E_z
#define RVN_LK_R_rvn_s RVN_LK_R_s
#define RVN_LK_R_rvn_d RVN_LK_R_d
#define RVN_LK_R_rvn_c RVN_LK_R_c
#define RVN_LK_R_rvn_z RVN_LK_R_z
/* Variant OWN: a row whose two levels are written by hand in its table's
   source (the frame declares only its core); its names and parameter
   lists are those of a STATUS row. */
#define RVN_LKR_HPARAMS_OWN RVN_LKR_HPARAMS_STATUS
#define RVN_LKR_MPARAMS_OWN RVN_LKR_MPARAMS_STATUS
#define RVN_LKR_RESULT_OWN(p) rvn_int

#endif
