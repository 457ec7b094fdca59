// The FFTW3 settings record, version strings, memory entries, the generic
// execute and destroy, the thread and time-limit settings, and the wisdom,
// printing and cost entries, which are accepted and do nothing.
#include "dft/fftw.hpp"

using rvn::fftw::Plan;
using rvn::fftw::record;
using rvn::fftw::run;

namespace {

void delete_plan(Plan* p) {
  if (p == nullptr) return;
  if (p->spar) fftw_free(p->spar);
  if (p->dpar) fftw_free(p->dpar);
  if (p->ipar) fftw_free(p->ipar);
  if (p->descriptor) DftiFreeDescriptor(&p->descriptor);
  fftw_free(p);
}

void* new_plan() {
  Plan* p = static_cast<Plan*>(fftw_malloc(sizeof(Plan)));
  if (p == nullptr) return nullptr;
  *p = Plan{};
  p->destroy = &delete_plan;
  return p;
}

// count × size, or nothing when the product does not fit.
void* alloc_elements(size_t count, size_t size) {
  if (count > SIZE_MAX / size) return nullptr;
  return RVN_malloc(count * size, fftw3_rvn.alignment);
}

}  // namespace

extern "C" {

RVN_EXPORT struct fftw3_rvn_settings fftw3_rvn = {0, 1, 0.0, 1, &new_plan, 64};

RVN_EXPORT extern const char fftw_version[] = "FFTW 3.3.4 wrappers to Quarn(R) RVN";
RVN_EXPORT extern const char fftwf_version[] = "FFTW 3.3.4 wrappers to Quarn(R) RVN";
RVN_EXPORT extern const char fftw_cc[] = "";
RVN_EXPORT extern const char fftwf_cc[] = "";
RVN_EXPORT extern const char fftw_codelet_optim[] = "";
RVN_EXPORT extern const char fftwf_codelet_optim[] = "";

}  // extern "C"

namespace rvn::fftw {
RVN_COLD void failed_execution(rvn_int status) {
  rvn_serv_print(1, rvn::dft::message_number(static_cast<uint64_t>(status)), 0);
  rvn_serv_iface_exit(1);
}
}  // namespace rvn::fftw

// Both precisions: X(name) the entry's name, R the real type, C the complex.
#define RVN_FFTW_SERVICES(X, R, C)                                                                  \
  RVN_EXPORT void* X(malloc)(size_t n) { return RVN_malloc(n, fftw3_rvn.alignment); }               \
  RVN_EXPORT void X(free)(void* p) { RVN_free(p); }                                                 \
  RVN_EXPORT R* X(alloc_real)(size_t n) { return static_cast<R*>(alloc_elements(n, sizeof(R))); }   \
  RVN_EXPORT C* X(alloc_complex)(size_t n) { return static_cast<C*>(alloc_elements(n, sizeof(C))); } \
  RVN_EXPORT int X(alignment_of)(R* p) { return static_cast<int>(reinterpret_cast<uintptr_t>(p) & 63u); } \
  RVN_EXPORT void X(execute)(const X(plan) p) {                                                     \
    if (p != nullptr && record(p)->execute != nullptr) run(record(p));                              \
  }                                                                                                 \
  RVN_EXPORT void X(destroy_plan)(X(plan) p) {                                                      \
    if (p != nullptr && record(p)->destroy != nullptr) record(p)->destroy(record(p));               \
  }                                                                                                 \
  RVN_EXPORT int X(init_threads)(void) {                                                            \
    fftw3_rvn.nthreads = RVN_Domain_Get_Max_Threads(2);                                             \
    return 1;                                                                                       \
  }                                                                                                 \
  RVN_EXPORT void X(plan_with_nthreads)(int n) { fftw3_rvn.nthreads = n; }                          \
  RVN_EXPORT void X(cleanup_threads)(void) { fftw3_rvn.nthreads = 1; }                              \
  RVN_EXPORT void X(set_timelimit)(double t) { fftw3_rvn.timelimit = t; }                           \
  RVN_EXPORT void X(cleanup)(void) {}                                                               \
  RVN_EXPORT void X(export_wisdom)(X(write_char_func), void*) {}                                    \
  RVN_EXPORT void X(export_wisdom_to_file)(FILE*) {}                                                \
  RVN_EXPORT void X(forget_wisdom)(void) {}                                                         \
  RVN_EXPORT int X(export_wisdom_to_filename)(const char*) { return 0; }                            \
  RVN_EXPORT char* X(export_wisdom_to_string)(void) { return nullptr; }                             \
  RVN_EXPORT int X(import_wisdom)(X(read_char_func), void*) { return 0; }                           \
  RVN_EXPORT int X(import_wisdom_from_file)(FILE*) { return 0; }                                    \
  RVN_EXPORT int X(import_wisdom_from_filename)(const char*) { return 0; }                          \
  RVN_EXPORT int X(import_wisdom_from_string)(const char*) { return 0; }                            \
  RVN_EXPORT int X(import_system_wisdom)(void) { return 0; }                                        \
  RVN_EXPORT void X(print_plan)(const X(plan)) {}                                                   \
  RVN_EXPORT void X(fprint_plan)(const X(plan), FILE*) {}                                           \
  RVN_EXPORT char* X(sprint_plan)(const X(plan)) { return nullptr; }                                \
  RVN_EXPORT double X(cost)(const X(plan)) { return 0.0; }                                          \
  RVN_EXPORT double X(estimate_cost)(const X(plan)) { return 0.0; }                                 \
  RVN_EXPORT void X(flops)(const X(plan), double*, double*, double*) {}

#define RVN_FFTW_D(name) fftw_##name
#define RVN_FFTW_S(name) fftwf_##name
extern "C" {
RVN_FFTW_SERVICES(RVN_FFTW_D, double, fftw_complex)
RVN_FFTW_SERVICES(RVN_FFTW_S, float, fftwf_complex)
}
