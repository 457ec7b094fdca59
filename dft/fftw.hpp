// What the FFTW3 sources share: the plan record, the precision traits
// that name each precision's exported entries (every call between entries
// goes through these names), and the settings record.
#pragma once

#include <fftw3.h>

#include <cstdint>

#include "dft/dfti.hpp"
#include "rvn/core/pde.h"
#include "rvn_service.h"

extern "C" {
#define RVN_PDETT(l, U, n) RVN_EXPORT void l(RVN_PDE_PARAMS(n));
#include "pde/trig.def"
#undef RVN_PDETT
}

namespace rvn::fftw {

// The plan record: eleven pointer-sized slots.
struct Plan {
  rvn_dfti_node* descriptor;
  void* data[4];
  rvn_int* ipar;
  double* dpar;
  float* spar;
  rvn_int (*execute)(Plan*);
  void (*destroy)(Plan*);
  void* spare;
};
static_assert(sizeof(Plan) == 11 * sizeof(void*), "eleven slots");

template <class R>
struct Prec;

#define RVN_FFTW_PREC(R, P, C, L, TT, PAR)                                                                      \
  template <>                                                                                           \
  struct Prec<R> {                                                                                      \
    using plan = P##plan;                                                                               \
    using cpx = C;                                                                                      \
    using iodim = P##iodim;                                                                             \
    using iodim64 = P##iodim64;                                                                         \
    using kind = P##r2r_kind;                                                                           \
    static constexpr auto create_1d = &DftiCreateDescriptor_##L##_1d;                                   \
    static constexpr auto create_md = &DftiCreateDescriptor_##L##_md;                                   \
    static constexpr auto malloc = &P##malloc;                                                          \
    static constexpr auto guru64_dft = &P##plan_guru64_dft;                                             \
    static constexpr auto guru64_r2c = &P##plan_guru64_dft_r2c;                                         \
    static constexpr auto guru64_c2r = &P##plan_guru64_dft_c2r;                                         \
    static constexpr auto guru64_split = &P##plan_guru64_split_dft;                                     \
    static constexpr auto guru64_split_r2c = &P##plan_guru64_split_dft_r2c;                             \
    static constexpr auto guru64_split_c2r = &P##plan_guru64_split_dft_c2r;                             \
    static constexpr auto guru64_r2r = &P##plan_guru64_r2r;                                             \
    static constexpr auto plan_dft = &P##plan_dft;                                                      \
    static constexpr auto plan_r2c = &P##plan_dft_r2c;                                                  \
    static constexpr auto plan_c2r = &P##plan_dft_c2r;                                                  \
    static constexpr auto plan_r2r = &P##plan_r2r;                                                      \
    static constexpr auto tt_init = &TT##_init_trig_transform;                                          \
    static constexpr auto tt_commit = &TT##_commit_trig_transform;                                      \
    static constexpr auto tt_forward = &TT##_forward_trig_transform;                                    \
    static constexpr auto tt_backward = &TT##_backward_trig_transform;                                  \
    static R*& par(Plan* p) { return p->PAR; }                                                          \
  };
RVN_FFTW_PREC(double, fftw_, fftw_complex, d, d, dpar)
RVN_FFTW_PREC(float, fftwf_, fftwf_complex, s, s, spar)
#undef RVN_FFTW_PREC
inline Plan* record(const void* p) { return reinterpret_cast<Plan*>(const_cast<void*>(p)); }

// A fresh record from the settings' constructor.
inline Plan* constructed() { return static_cast<Plan*>(fftw3_rvn.constructor()); }

// Refusal after the constructor: the record's own destroy slot.
inline std::nullptr_t refuse(Plan* p) {
  p->destroy(p);
  return nullptr;
}

// The DFTI status rule of the planners: success, or a status that the
// class test for 0 accepts.
inline bool accepted(rvn_int status) { return status == 0 || DftiErrorClass(status, 0) != 0; }

}  // namespace rvn::fftw
