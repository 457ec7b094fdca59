/* Element types and argument lists of the vector functions with more than
   one input or output, scalar arguments, or the pack and unpack forms.

   RVN_VML_ELEM_<p>             element type of the precision letter p
   RVN_VML_CARGS_<form>(T)      parameters after the count of the
                                C-convention names (v<p><F>, and vm<p><F>
                                before its mode)
   RVN_VML_FARGS_<form>(T)      the same for the Fortran-convention names:
                                scalars by address
   The forms are those of the row macros of rvn/vml2.def (2, POWX, 1_2,
   LINFRAC) and, for pack and unpack, the function part itself (PackI ...
   UnpackM). */
#ifndef RVN_VML2_SHAPES_H
#define RVN_VML2_SHAPES_H

#define RVN_VML_ELEM_s float
#define RVN_VML_ELEM_d double
#define RVN_VML_ELEM_c RVN_Complex8
#define RVN_VML_ELEM_z RVN_Complex16

#define RVN_VML_CARGS_2(T) const T *a, const T *b, T *y
#define RVN_VML_FARGS_2(T) const T *a, const T *b, T *y
#define RVN_VML_CARGS_POWX(T) const T *a, T b, T *y
#define RVN_VML_FARGS_POWX(T) const T *a, const T *b, T *y
#define RVN_VML_CARGS_1_2(T) const T *a, T *y1, T *y2
#define RVN_VML_FARGS_1_2(T) const T *a, T *y1, T *y2
#define RVN_VML_CARGS_LINFRAC(T) const T *a, const T *b, T k1, T k2, T k3, T k4, T *y
#define RVN_VML_FARGS_LINFRAC(T) \
  const T *a, const T *b, const T *k1, const T *k2, const T *k3, const T *k4, T *y

#define RVN_VML_CARGS_PackI(T) const T *a, rvn_int inc, T *y
#define RVN_VML_FARGS_PackI(T) const T *a, const rvn_int *inc, T *y
#define RVN_VML_CARGS_PackV(T) const T *a, const rvn_int *index, T *y
#define RVN_VML_FARGS_PackV(T) const T *a, const rvn_int *index, T *y
#define RVN_VML_CARGS_PackM(T) const T *a, const rvn_int *mask, T *y
#define RVN_VML_FARGS_PackM(T) const T *a, const rvn_int *mask, T *y
#define RVN_VML_CARGS_UnpackI(T) const T *a, T *y, rvn_int inc
#define RVN_VML_FARGS_UnpackI(T) const T *a, T *y, const rvn_int *inc
#define RVN_VML_CARGS_UnpackV(T) const T *a, T *y, const rvn_int *index
#define RVN_VML_FARGS_UnpackV(T) const T *a, T *y, const rvn_int *index
#define RVN_VML_CARGS_UnpackM(T) const T *a, T *y, const rvn_int *mask
#define RVN_VML_FARGS_UnpackM(T) const T *a, T *y, const rvn_int *mask

#endif
