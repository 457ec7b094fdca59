/* Threader shapes of the vector functions.

   A shape names the precisions of a function's input and output arrays
   (their element types are those of rvn/kinds.h) and the core threader
   that runs its kernels:
     RVN_VML_IN_<shape>, RVN_VML_OUT_<shape>   element types
     rvn_vml_serv_threader_<shape>             the core's threader
   RVN_VML_SHAPES(X) applies X to every shape.
   (Written from tools/rowgen/vocabulary.rows by the build: edit the records there.) */
#ifndef RVN_VML_SHAPES_H
#define RVN_VML_SHAPES_H

/* RVN_ELEM comes from rvn/kinds.h, which the includer provides. */

#define RVN_VML_IN_s_1i_1o RVN_ELEM(s)
#define RVN_VML_OUT_s_1i_1o RVN_ELEM(s)

/* Double and complex precision; the mixed shapes have a real input and a
   complex output or the reverse. */
#define RVN_VML_IN_d_1i_1o RVN_ELEM(d)
#define RVN_VML_OUT_d_1i_1o RVN_ELEM(d)
#define RVN_VML_IN_c_1i_1o RVN_ELEM(c)
#define RVN_VML_OUT_c_1i_1o RVN_ELEM(c)
#define RVN_VML_IN_z_1i_1o RVN_ELEM(z)
#define RVN_VML_OUT_z_1i_1o RVN_ELEM(z)
#define RVN_VML_IN_s_1i_c_1o RVN_ELEM(s)
#define RVN_VML_OUT_s_1i_c_1o RVN_ELEM(c)
#define RVN_VML_IN_d_1i_z_1o RVN_ELEM(d)
#define RVN_VML_OUT_d_1i_z_1o RVN_ELEM(z)
#define RVN_VML_IN_c_1i_s_1o RVN_ELEM(c)
#define RVN_VML_OUT_c_1i_s_1o RVN_ELEM(s)
#define RVN_VML_IN_z_1i_d_1o RVN_ELEM(z)
#define RVN_VML_OUT_z_1i_d_1o RVN_ELEM(d)

#define RVN_VML_SHAPES(X) X(s_1i_1o) \
  X(d_1i_1o) X(c_1i_1o) X(z_1i_1o) X(s_1i_c_1o) X(d_1i_z_1o) X(c_1i_s_1o) X(z_1i_d_1o)

#endif
