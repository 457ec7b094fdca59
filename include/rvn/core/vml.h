/* Vector math between the interface layer and the core: the core entries
   that the loader, the CPU tier detection and the vector-function wrappers
   call, and the loader's own entries, which the layer exports. Core
   entries are resolved by name from whatever image defines them; the lock
   object is bound when the library is loaded. Both the layer and the core
   stand-in include this header. */
#ifndef RVN_CORE_VML_H
#define RVN_CORE_VML_H

#include <stddef.h>
#include <stdint.h>
#include "rvn/kinds.h"
#include "rvn/vml_shapes.h"
#include "rvn_types.h"
#include "rvn/core/service.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Threaders: each runs one count chunk of a kernel from the kernel
   library. Integer and address arguments first (the kernel, the 32-bit
   count, the chunk's arrays, inputs before outputs, the kernel library's
   handle), then the floating-point ones (the function's scalars, last the
   constant-table entry).

   One input, one output: the shapes of rvn/vml_shapes.h. */
#define RVN_VML_THREADER_DECL(S)                                                            \
  void rvn_vml_serv_threader_##S(const void *kernel, int32_t n, const RVN_VML_IN_##S *a,     \
                                 RVN_VML_OUT_##S *y, void *handle, float constant);
RVN_VML_SHAPES(RVN_VML_THREADER_DECL)
#undef RVN_VML_THREADER_DECL

/* Two inputs, one output: s_2i_1o, d_2i_1o, c_2i_1o, z_2i_1o. */
#define RVN_VML_THREADER_2I_1O(S, T)                                                             \
  void rvn_vml_serv_threader_##S(const void *kernel, int32_t n, const T *a, const T *b, T *y, void *handle, \
                                 float constant);
RVN_VML_THREADER_2I_1O(s_2i_1o, float)
RVN_VML_THREADER_2I_1O(d_2i_1o, double)
RVN_VML_THREADER_2I_1O(c_2i_1o, RVN_Complex8)
RVN_VML_THREADER_2I_1O(z_2i_1o, RVN_Complex16)
#undef RVN_VML_THREADER_2I_1O

/* A vector and a scalar exponent; the double complex exponent comes as two
   doubles, real part first. */
void rvn_vml_serv_threader_s_cs_2i_s_1o(const void *kernel, int32_t n, const float *a, float *y, void *handle,
                                        float b, float constant);
void rvn_vml_serv_threader_d_cd_2i_d_1o(const void *kernel, int32_t n, const double *a, double *y, void *handle,
                                        double b, float constant);
void rvn_vml_serv_threader_c_cc_2i_c_1o(const void *kernel, int32_t n, const RVN_Complex8 *a, RVN_Complex8 *y,
                                        void *handle, RVN_Complex8 b, float constant);
void rvn_vml_serv_threader_z_cz_2i_z_1o(const void *kernel, int32_t n, const RVN_Complex16 *a, RVN_Complex16 *y,
                                        void *handle, double b_real, double b_imag, float constant);

/* One input, two outputs. */
void rvn_vml_serv_threader_s_1i_2o(const void *kernel, int32_t n, const float *a, float *y1, float *y2,
                                   void *handle, float constant);
void rvn_vml_serv_threader_d_1i_2o(const void *kernel, int32_t n, const double *a, double *y1, double *y2,
                                   void *handle, float constant);

/* Two inputs and four coefficients, one output. */
void rvn_vml_serv_threader_s_6i_1o(const void *kernel, int32_t n, const float *a, const float *b, float *y,
                                   void *handle, float k1, float k2, float k3, float k4, float constant);
void rvn_vml_serv_threader_d_6i_1o(const void *kernel, int32_t n, const double *a, const double *b, double *y,
                                   void *handle, double k1, double k2, double k3, double k4, float constant);

/* The loader and the CPU tier, exported by the interface layer. */
int32_t rvn_vml_serv_cpu_detect(void);
void rvn_vml_serv_load_vml_dll(void);
void *rvn_vml_serv_load_vml_func(const char *name);
void *rvn_vml_serv_get_dll_handle(void);

#ifdef __cplusplus
}
#endif
#endif
