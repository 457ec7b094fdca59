/* Threader shapes of the vector functions.

   A shape names the element types of a function's input and output arrays
   and the core threader that runs its kernels:
     RVN_VML_IN_<shape>, RVN_VML_OUT_<shape>   element types
     rvn_vml_serv_threader_<shape>             the core's threader
   RVN_VML_SHAPES(X) applies X to every shape. */
#ifndef RVN_VML_SHAPES_H
#define RVN_VML_SHAPES_H

#define RVN_VML_IN_s_1i_1o float
#define RVN_VML_OUT_s_1i_1o float

/* Double and complex precision; the mixed shapes have a real input and a
   complex output or the reverse. Complex elements are RVN_Complex8 and
   RVN_Complex16 of rvn_types.h. */
#define RVN_VML_IN_d_1i_1o double
#define RVN_VML_OUT_d_1i_1o double
#define RVN_VML_IN_c_1i_1o RVN_Complex8
#define RVN_VML_OUT_c_1i_1o RVN_Complex8
#define RVN_VML_IN_z_1i_1o RVN_Complex16
#define RVN_VML_OUT_z_1i_1o RVN_Complex16
#define RVN_VML_IN_s_1i_c_1o float
#define RVN_VML_OUT_s_1i_c_1o RVN_Complex8
#define RVN_VML_IN_d_1i_z_1o double
#define RVN_VML_OUT_d_1i_z_1o RVN_Complex16
#define RVN_VML_IN_c_1i_s_1o RVN_Complex8
#define RVN_VML_OUT_c_1i_s_1o float
#define RVN_VML_IN_z_1i_d_1o RVN_Complex16
#define RVN_VML_OUT_z_1i_d_1o double

#define RVN_VML_SHAPES(X) X(s_1i_1o) \
  X(d_1i_1o) X(c_1i_1o) X(z_1i_1o) X(s_1i_c_1o) X(d_1i_z_1o) X(c_1i_s_1o) X(z_1i_d_1o)

#endif
