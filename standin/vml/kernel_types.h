/* Kernels of the stand-in kernel library beyond the shape s_1i_1o, as the
   core's threaders call them: the chunk's count first, then the arrays
   (inputs before outputs) with the scalars where the function has them;
   and the pack and unpack kernels, which the interface calls directly with
   the whole count and a last argument that the stand-in does not read. */
#ifndef RVN_VML_KERNEL_TYPES_H
#define RVN_VML_KERNEL_TYPES_H
#include <stdint.h>
#include "rvn_types.h"
#include "rvn/kinds.h"
#include "rvn/vml_shapes.h"
#ifdef __cplusplus
extern "C" {
#endif

/* One input, one output: y[i] = F(a[i]), the element types those of the
   threader shape (rvn/vml_shapes.h). */
typedef void (*rvn_vml_kernel_d_1i_1o)(int32_t n, const RVN_VML_IN_d_1i_1o *a, RVN_VML_OUT_d_1i_1o *y);
typedef void (*rvn_vml_kernel_c_1i_1o)(int32_t n, const RVN_VML_IN_c_1i_1o *a, RVN_VML_OUT_c_1i_1o *y);
typedef void (*rvn_vml_kernel_z_1i_1o)(int32_t n, const RVN_VML_IN_z_1i_1o *a, RVN_VML_OUT_z_1i_1o *y);
typedef void (*rvn_vml_kernel_s_1i_c_1o)(int32_t n, const RVN_VML_IN_s_1i_c_1o *a, RVN_VML_OUT_s_1i_c_1o *y);
typedef void (*rvn_vml_kernel_d_1i_z_1o)(int32_t n, const RVN_VML_IN_d_1i_z_1o *a, RVN_VML_OUT_d_1i_z_1o *y);
typedef void (*rvn_vml_kernel_c_1i_s_1o)(int32_t n, const RVN_VML_IN_c_1i_s_1o *a, RVN_VML_OUT_c_1i_s_1o *y);
typedef void (*rvn_vml_kernel_z_1i_d_1o)(int32_t n, const RVN_VML_IN_z_1i_d_1o *a, RVN_VML_OUT_z_1i_d_1o *y);

/* Two inputs, one output: y[i] = F(a[i], b[i]). */
typedef void (*rvn_vml_kernel_s_2i_1o)(int32_t n, const float *a, const float *b, float *y);
typedef void (*rvn_vml_kernel_d_2i_1o)(int32_t n, const double *a, const double *b, double *y);
typedef void (*rvn_vml_kernel_c_2i_1o)(int32_t n, const RVN_Complex8 *a, const RVN_Complex8 *b, RVN_Complex8 *y);
typedef void (*rvn_vml_kernel_z_2i_1o)(int32_t n, const RVN_Complex16 *a, const RVN_Complex16 *b, RVN_Complex16 *y);

/* A scalar exponent: y[i] = a[i] to the power b. */
typedef void (*rvn_vml_kernel_s_cs_2i_s_1o)(int32_t n, const float *a, float b, float *y);
typedef void (*rvn_vml_kernel_d_cd_2i_d_1o)(int32_t n, const double *a, double b, double *y);
typedef void (*rvn_vml_kernel_c_cc_2i_c_1o)(int32_t n, const RVN_Complex8 *a, RVN_Complex8 b, RVN_Complex8 *y);
typedef void (*rvn_vml_kernel_z_cz_2i_z_1o)(int32_t n, const RVN_Complex16 *a, RVN_Complex16 b, RVN_Complex16 *y);

/* One input, two outputs. */
typedef void (*rvn_vml_kernel_s_1i_2o)(int32_t n, const float *a, float *y1, float *y2);
typedef void (*rvn_vml_kernel_d_1i_2o)(int32_t n, const double *a, double *y1, double *y2);

/* Linear fraction: y[i] = (k1 a[i] + k2) / (k3 b[i] + k4). */
typedef void (*rvn_vml_kernel_s_6i_1o)(int32_t n, const float *a, const float *b, float k1, float k2, float k3,
                                       float k4, float *y);
typedef void (*rvn_vml_kernel_d_6i_1o)(int32_t n, const double *a, const double *b, double k1, double k2,
                                       double k3, double k4, double *y);

#ifdef __cplusplus
}
#endif
#endif
