/* The six names of a vector function and the argument list of each.

   RVN_VML_VARIANTS(X, p, P, F, UF, lf, ...) applies X(name, call, ...) to
   the six names of the function F of precision p, the remaining arguments
   handed on to every X:
     v<p><F>        C             count by value
     vm<p><F>       C_MODE        the same, then a VML mode by value
                                  (64-bit, its low 32 bits in force for
                                  this call only)
     V<P><UF>_      FORTRAN       Fortran convention: the count (64-bit)
                                  and the scalars by address
     VM<P><UF>_     FORTRAN_MODE  the same, then the mode (32-bit) by
                                  address
     v<p><lf>_      FORTRAN
     vm<p><lf>_     FORTRAN_MODE
   Every list of names the library has (its definitions, declarations,
   export list and tests) comes from this one.
   (Written from tools/rowgen/vocabulary.rows by the build: edit the records there.)
   A call's parameters: RVN_VML_PARAMS(call, form, p, shape) is the whole
   list: the count, the arrays and scalars of the form, the mode where the
   call has one.
     RVN_ELEM(p)                     element type of the precision letter p
                                     (rvn/kinds.h)
     RVN_VML_CARGS_<form>(p, shape)  parameters after the count of the C
                                     names (and before the mode of vm<p><F>)
     RVN_VML_FARGS_<form>(p, shape)  the same for the Fortran names
   The forms: 1 (one input, one output, of the element types of the
   threader shape, rvn/vml_shapes.h), 2, POWX, 1_2, LINFRAC, and for pack
   and unpack the function part itself (PackI ... UnpackM). */
#ifndef RVN_VML_VARIANTS_H
#define RVN_VML_VARIANTS_H

#include "rvn/vml_shapes.h"

#define RVN_VML_VARIANTS(X, p, P, F, UF, lf, ...) \
  X(v##p##F, C, __VA_ARGS__)                      \
  X(vm##p##F, C_MODE, __VA_ARGS__)                \
  X(V##P##UF##_, FORTRAN, __VA_ARGS__)            \
  X(VM##P##UF##_, FORTRAN_MODE, __VA_ARGS__)      \
  X(v##p##lf##_, FORTRAN, __VA_ARGS__)            \
  X(vm##p##lf##_, FORTRAN_MODE, __VA_ARGS__)

/* The facets of each call: how the count comes, which argument list, the
   mode parameter (with its comma) and whether there is one. */
#define RVN_VML_COUNT_C rvn_int n
#define RVN_VML_COUNT_C_MODE rvn_int n
#define RVN_VML_COUNT_FORTRAN const rvn_int *n
#define RVN_VML_COUNT_FORTRAN_MODE const rvn_int *n
#define RVN_VML_ARGS_C(form, p, S) RVN_VML_CARGS_##form(p, S)
#define RVN_VML_ARGS_C_MODE(form, p, S) RVN_VML_CARGS_##form(p, S)
#define RVN_VML_ARGS_FORTRAN(form, p, S) RVN_VML_FARGS_##form(p, S)
#define RVN_VML_ARGS_FORTRAN_MODE(form, p, S) RVN_VML_FARGS_##form(p, S)
#define RVN_VML_MODE_C
#define RVN_VML_MODE_C_MODE , int64_t mode
#define RVN_VML_MODE_FORTRAN
#define RVN_VML_MODE_FORTRAN_MODE , const int32_t *mode
#define RVN_VML_HAS_MODE_C 0
#define RVN_VML_HAS_MODE_C_MODE 1
#define RVN_VML_HAS_MODE_FORTRAN 0
#define RVN_VML_HAS_MODE_FORTRAN_MODE 1

#define RVN_VML_PARAMS(call, form, p, S) RVN_VML_COUNT_##call, RVN_VML_ARGS_##call(form, p, S) RVN_VML_MODE_##call

#define RVN_VML_CARGS_1(p, S) const RVN_VML_IN_##S *a, RVN_VML_OUT_##S *y
#define RVN_VML_FARGS_1(p, S) const RVN_VML_IN_##S *a, RVN_VML_OUT_##S *y
#define RVN_VML_CARGS_2(p, S) const RVN_ELEM(p) *a, const RVN_ELEM(p) *b, RVN_ELEM(p) *y
#define RVN_VML_FARGS_2(p, S) const RVN_ELEM(p) *a, const RVN_ELEM(p) *b, RVN_ELEM(p) *y
#define RVN_VML_CARGS_POWX(p, S) const RVN_ELEM(p) *a, RVN_ELEM(p) b, RVN_ELEM(p) *y
#define RVN_VML_FARGS_POWX(p, S) const RVN_ELEM(p) *a, const RVN_ELEM(p) *b, RVN_ELEM(p) *y
#define RVN_VML_CARGS_1_2(p, S) const RVN_ELEM(p) *a, RVN_ELEM(p) *y1, RVN_ELEM(p) *y2
#define RVN_VML_FARGS_1_2(p, S) const RVN_ELEM(p) *a, RVN_ELEM(p) *y1, RVN_ELEM(p) *y2
#define RVN_VML_CARGS_LINFRAC(p, S)                                                                     \
  const RVN_ELEM(p) *a, const RVN_ELEM(p) *b, RVN_ELEM(p) k1, RVN_ELEM(p) k2,       \
      RVN_ELEM(p) k3, RVN_ELEM(p) k4, RVN_ELEM(p) *y
#define RVN_VML_FARGS_LINFRAC(p, S)                                                                     \
  const RVN_ELEM(p) *a, const RVN_ELEM(p) *b, const RVN_ELEM(p) *k1,                     \
      const RVN_ELEM(p) *k2, const RVN_ELEM(p) *k3, const RVN_ELEM(p) *k4, RVN_ELEM(p) *y

#define RVN_VML_CARGS_PackI(p, S) const RVN_ELEM(p) *a, rvn_int inc, RVN_ELEM(p) *y
#define RVN_VML_FARGS_PackI(p, S) const RVN_ELEM(p) *a, const rvn_int *inc, RVN_ELEM(p) *y
#define RVN_VML_CARGS_PackV(p, S) const RVN_ELEM(p) *a, const rvn_int *index, RVN_ELEM(p) *y
#define RVN_VML_FARGS_PackV(p, S) const RVN_ELEM(p) *a, const rvn_int *index, RVN_ELEM(p) *y
#define RVN_VML_CARGS_PackM(p, S) const RVN_ELEM(p) *a, const rvn_int *mask, RVN_ELEM(p) *y
#define RVN_VML_FARGS_PackM(p, S) const RVN_ELEM(p) *a, const rvn_int *mask, RVN_ELEM(p) *y
#define RVN_VML_CARGS_UnpackI(p, S) const RVN_ELEM(p) *a, RVN_ELEM(p) *y, rvn_int inc
#define RVN_VML_FARGS_UnpackI(p, S) const RVN_ELEM(p) *a, RVN_ELEM(p) *y, const rvn_int *inc
#define RVN_VML_CARGS_UnpackV(p, S) const RVN_ELEM(p) *a, RVN_ELEM(p) *y, const rvn_int *index
#define RVN_VML_FARGS_UnpackV(p, S) const RVN_ELEM(p) *a, RVN_ELEM(p) *y, const rvn_int *index
#define RVN_VML_CARGS_UnpackM(p, S) const RVN_ELEM(p) *a, RVN_ELEM(p) *y, const rvn_int *mask
#define RVN_VML_FARGS_UnpackM(p, S) const RVN_ELEM(p) *a, RVN_ELEM(p) *y, const rvn_int *mask

#endif
