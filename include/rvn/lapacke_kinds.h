/* Precision sets and argument kinds of the C LAPACK interface tables.
   (Written from tools/rowgen/vocabulary.rows by the build: edit the records there.)
   Plain C: the public header and the export list expand the same rows.

   RVN_LKP_<SET>(M, ...) expands M(p, ...) for each precision letter p of
   the set. RVN_LK_T(p, kind) is the C type of an argument of that kind in
   precision p, RVN_LK_MID(kind) 1 where the middle level takes it too.
   Each kind's row says what it is: a part of the precision's row (P, with
   the part of RVN_PK_<part>, rvn/kinds.h) or a kind of rvn/kinds.h (K),
   then whether the middle level takes it:
     L   the matrix layout, int        C   an option letter, char
     I   an API integer                CE / WE  element array, read / written
     CR  real array, read             WR  real array, written
     S   element scalar by value      RS  real scalar by value
     IA / CIA  API integer (or logical) array, written / read
     WLE / CLE  array of the element one precision lower, written / read
     WHE / CHE  array of the element one precision higher, written / read
     WC  the address of an option letter the core may write
     HIA / HWR  API integer / real array only the high level takes (the
          high level fills it from its work arrays)
     SEL / GSEL  the caller's selection function of an eigenvalue / a
          generalized eigenvalue
     PIA  a high-level argument that the middle level takes after its
          work arrays (listed as HIA in ARGS and as PIA in WARGS)
     HI / PI  the same for an API integer by value (HI in ARGS, PI in
          WARGS) */
#ifndef RVN_LAPACKE_PRECISIONS_H
#define RVN_LAPACKE_PRECISIONS_H

#include "rvn/pp.h"
/* The kinds and precisions are those of rvn/kinds.h, which the includer
   provides. */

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

/*                   what    middle level */
#define RVN_LKK_L    (K, LAYOUT, 1)
#define RVN_LKK_C    (K, CV,     1)
#define RVN_LKK_I    (K, IV,     1)
#define RVN_LKK_CE   (P, E,      1)
#define RVN_LKK_WE   (P, EW,     1)
#define RVN_LKK_CR   (P, R,      1)
#define RVN_LKK_WR   (P, RW,     1)
#define RVN_LKK_S    (P, ES,     1)
#define RVN_LKK_RS   (P, RS,     1)
#define RVN_LKK_IA   (K, IAW,    1)
#define RVN_LKK_CIA  (K, IA,     1)
#define RVN_LKK_WLE  (P, LEW,    1)
#define RVN_LKK_CLE  (P, LE,     1)
#define RVN_LKK_WC   (K, CHW,    1)
#define RVN_LKK_WHE  (P, HEW,    1)
#define RVN_LKK_CHE  (P, HE,     1)
#define RVN_LKK_HIA  (K, IAW,    0)
#define RVN_LKK_PIA  (K, IAW,    1)
#define RVN_LKK_HWR  (P, RW,     0)
#define RVN_LKK_GSEL (P, GSEL,   1)
#define RVN_LKK_HI   (K, IV,     0)
#define RVN_LKK_PI   (K, IV,     1)
#define RVN_LKK_SEL  (P, SEL,    1)

#define RVN_LK_T(p, kind) \
  RVN_LK_T_(p, RVN_KAPPLY_(RVN_LK_PICK_BY_, RVN_LKK_##kind), RVN_KAPPLY_(RVN_LK_PICK_KIND_, RVN_LKK_##kind))
#define RVN_LK_T_(p, by, k) RVN_LK_T2_(p, by, k)
#define RVN_LK_T2_(p, by, k) RVN_LK_BY_##by(k, p)
#define RVN_LK_BY_P(k, p) RVN_KTYPE_OF(RVN_PK_##k(p))
#define RVN_LK_BY_K(k, p) RVN_KTYPE(k)
#define RVN_LK_MID(kind) RVN_KAPPLY_(RVN_LK_PICK_MID_, RVN_LKK_##kind)
#define RVN_LK_PICK_BY_(by, k, mid) by
#define RVN_LK_PICK_KIND_(by, k, mid) k
#define RVN_LK_PICK_MID_(by, k, mid) mid

/* Routine rows (the lapacke tables): the high-level and the middle-level
   parameter lists. ARGS and WARGS are parenthesised lists of
   (kind, argument), either possibly empty; a routine with a layout takes
   it first. */
#define RVN_LKR_P_(p, kind, name) , RVN_LK_T(p, kind) name
#define RVN_LKR_PLIST1(p, L) RVN_LKR_PLIST1_(p, RVN_PP_UNPACK L)
#define RVN_LKR_PLIST1_(p, ...) __VA_OPT__(RVN_PP_FOR_EACH_C(RVN_LKR_P_, p, RVN_PP_NOTHING, __VA_ARGS__))
#define RVN_LKR_DROP1_(x, ...) __VA_ARGS__
#define RVN_LKR_DROP1(...) RVN_LKR_DROP1_(__VA_ARGS__)
#define RVN_LKR_PM_(p, kind, name) RVN_PP_CAT(RVN_LKR_PM_, RVN_LK_MID(kind))(p, kind, name)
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
#define RVN_LKR_RESULT_REAL(p) RVN_REAL(p)
#define RVN_LKR_RESULT_NOLAYOUT_REAL(p) RVN_REAL(p)
#define RVN_LKR_RESULT(p, VAR) RVN_LKR_RESULT_##VAR(p)

/* The library's own extensions, exported as LAPACKE_rvn_<p><routine>: their
   precision sets hand each row the token rvn_<p> in place of the letter,
   which every reader pastes where it pastes a letter (names, types; the
   token reads the precision row of its letter). The
   core they call is the extension wrapper named by that token (core kind
   EXT in lapacke/frame.hpp). */
#define RVN_LKP_EXT_SDCZ(M, ...) M(rvn_s, __VA_ARGS__) M(rvn_d, __VA_ARGS__) M(rvn_c, __VA_ARGS__) M(rvn_z, __VA_ARGS__)
#define RVN_PREC_rvn_s RVN_PREC_s
#define RVN_PREC_rvn_d RVN_PREC_d
#define RVN_PREC_rvn_c RVN_PREC_c
#define RVN_PREC_rvn_z RVN_PREC_z
/* Variant OWN: a row whose two levels are written by hand in its table's
   source (the frame declares only its core); its names and parameter
   lists are those of a STATUS row. */
#define RVN_LKR_HPARAMS_OWN RVN_LKR_HPARAMS_STATUS
#define RVN_LKR_MPARAMS_OWN RVN_LKR_MPARAMS_STATUS
#define RVN_LKR_RESULT_OWN(p) rvn_int

#endif
