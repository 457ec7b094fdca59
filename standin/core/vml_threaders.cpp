// The core stand-in's vector-math threaders of double and complex precision
// and of more than one input or output. Like the single-precision one, each
// runs its chunk on the calling thread, so that the status a kernel sets
// lands in the caller's per-thread state; the kernel library's handle and
// the constant-table entry have no use here.

#include "export.hpp"
#include "rvn/core/vml.h"
#include "standin/vml/kernel_types.h"

RVN_CORE_EXPORT void rvn_vml_serv_threader_d_1i_1o(const void* kernel, int32_t n, const double* a, double* y,
                                                   void* handle, float constant) {
  reinterpret_cast<rvn_vml_kernel_d_1i_1o>(kernel)(n, a, y);
}
RVN_CORE_EXPORT void rvn_vml_serv_threader_c_1i_1o(const void* kernel, int32_t n, const RVN_Complex8* a,
                                                   RVN_Complex8* y, void* handle, float constant) {
  reinterpret_cast<rvn_vml_kernel_c_1i_1o>(kernel)(n, a, y);
}
RVN_CORE_EXPORT void rvn_vml_serv_threader_z_1i_1o(const void* kernel, int32_t n, const RVN_Complex16* a,
                                                   RVN_Complex16* y, void* handle, float constant) {
  reinterpret_cast<rvn_vml_kernel_z_1i_1o>(kernel)(n, a, y);
}
RVN_CORE_EXPORT void rvn_vml_serv_threader_s_1i_c_1o(const void* kernel, int32_t n, const float* a, RVN_Complex8* y,
                                                     void* handle, float constant) {
  reinterpret_cast<rvn_vml_kernel_s_1i_c_1o>(kernel)(n, a, y);
}
RVN_CORE_EXPORT void rvn_vml_serv_threader_d_1i_z_1o(const void* kernel, int32_t n, const double* a, RVN_Complex16* y,
                                                     void* handle, float constant) {
  reinterpret_cast<rvn_vml_kernel_d_1i_z_1o>(kernel)(n, a, y);
}
RVN_CORE_EXPORT void rvn_vml_serv_threader_c_1i_s_1o(const void* kernel, int32_t n, const RVN_Complex8* a, float* y,
                                                     void* handle, float constant) {
  reinterpret_cast<rvn_vml_kernel_c_1i_s_1o>(kernel)(n, a, y);
}
RVN_CORE_EXPORT void rvn_vml_serv_threader_z_1i_d_1o(const void* kernel, int32_t n, const RVN_Complex16* a, double* y,
                                                     void* handle, float constant) {
  reinterpret_cast<rvn_vml_kernel_z_1i_d_1o>(kernel)(n, a, y);
}

RVN_CORE_EXPORT void rvn_vml_serv_threader_s_2i_1o(const void* kernel, int32_t n, const float* a, const float* b,
                                                   float* y, void* handle, float constant) {
  reinterpret_cast<rvn_vml_kernel_s_2i_1o>(kernel)(n, a, b, y);
}
RVN_CORE_EXPORT void rvn_vml_serv_threader_d_2i_1o(const void* kernel, int32_t n, const double* a, const double* b,
                                                   double* y, void* handle, float constant) {
  reinterpret_cast<rvn_vml_kernel_d_2i_1o>(kernel)(n, a, b, y);
}
RVN_CORE_EXPORT void rvn_vml_serv_threader_c_2i_1o(const void* kernel, int32_t n, const RVN_Complex8* a,
                                                   const RVN_Complex8* b, RVN_Complex8* y, void* handle,
                                                   float constant) {
  reinterpret_cast<rvn_vml_kernel_c_2i_1o>(kernel)(n, a, b, y);
}
RVN_CORE_EXPORT void rvn_vml_serv_threader_z_2i_1o(const void* kernel, int32_t n, const RVN_Complex16* a,
                                                   const RVN_Complex16* b, RVN_Complex16* y, void* handle,
                                                   float constant) {
  reinterpret_cast<rvn_vml_kernel_z_2i_1o>(kernel)(n, a, b, y);
}

RVN_CORE_EXPORT void rvn_vml_serv_threader_s_cs_2i_s_1o(const void* kernel, int32_t n, const float* a, float* y,
                                                        void* handle, float b, float constant) {
  reinterpret_cast<rvn_vml_kernel_s_cs_2i_s_1o>(kernel)(n, a, b, y);
}
RVN_CORE_EXPORT void rvn_vml_serv_threader_d_cd_2i_d_1o(const void* kernel, int32_t n, const double* a, double* y,
                                                        void* handle, double b, float constant) {
  reinterpret_cast<rvn_vml_kernel_d_cd_2i_d_1o>(kernel)(n, a, b, y);
}
RVN_CORE_EXPORT void rvn_vml_serv_threader_c_cc_2i_c_1o(const void* kernel, int32_t n, const RVN_Complex8* a,
                                                        RVN_Complex8* y, void* handle, RVN_Complex8 b,
                                                        float constant) {
  reinterpret_cast<rvn_vml_kernel_c_cc_2i_c_1o>(kernel)(n, a, b, y);
}
RVN_CORE_EXPORT void rvn_vml_serv_threader_z_cz_2i_z_1o(const void* kernel, int32_t n, const RVN_Complex16* a,
                                                        RVN_Complex16* y, void* handle, double b_real,
                                                        double b_imag, float constant) {
  reinterpret_cast<rvn_vml_kernel_z_cz_2i_z_1o>(kernel)(n, a, RVN_Complex16{b_real, b_imag}, y);
}

RVN_CORE_EXPORT void rvn_vml_serv_threader_s_1i_2o(const void* kernel, int32_t n, const float* a, float* y1,
                                                   float* y2, void* handle, float constant) {
  reinterpret_cast<rvn_vml_kernel_s_1i_2o>(kernel)(n, a, y1, y2);
}
RVN_CORE_EXPORT void rvn_vml_serv_threader_d_1i_2o(const void* kernel, int32_t n, const double* a, double* y1,
                                                   double* y2, void* handle, float constant) {
  reinterpret_cast<rvn_vml_kernel_d_1i_2o>(kernel)(n, a, y1, y2);
}

RVN_CORE_EXPORT void rvn_vml_serv_threader_s_6i_1o(const void* kernel, int32_t n, const float* a, const float* b,
                                                   float* y, void* handle, float k1, float k2, float k3, float k4,
                                                   float constant) {
  reinterpret_cast<rvn_vml_kernel_s_6i_1o>(kernel)(n, a, b, k1, k2, k3, k4, y);
}
RVN_CORE_EXPORT void rvn_vml_serv_threader_d_6i_1o(const void* kernel, int32_t n, const double* a,
                                                   const double* b, double* y, void* handle, double k1, double k2,
                                                   double k3, double k4, float constant) {
  reinterpret_cast<rvn_vml_kernel_d_6i_1o>(kernel)(n, a, b, k1, k2, k3, k4, y);
}
