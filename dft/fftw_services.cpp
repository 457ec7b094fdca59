// The FFTW3 settings record, version strings, memory entries, the generic
// execute and destroy, the thread and time-limit settings, and the wisdom,
// printing and cost entries, which are accepted and do nothing (their
// records say none: the definitions of fftw_services.inc).
#include "dft/fftw.hpp"

using rvn::fftw::Plan;
using rvn::fftw::Prec;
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

namespace {

// The entries' bodies, one template each over the precision; the
// definitions of both precisions (build/gen/dft/fftw_services.inc) call
// them, and define the entries accepted that do nothing.
namespace entry {

template <class R>
using P = typename Prec<R>::plan;

template <class R>
void* malloc(size_t n) {
  return RVN_malloc(n, fftw3_rvn.alignment);
}
template <class R>
void free(void* p) {
  RVN_free(p);
}
template <class R>
R* alloc_real(size_t n) {
  return static_cast<R*>(alloc_elements(n, sizeof(R)));
}
template <class R>
auto* alloc_complex(size_t n) {
  using C = typename Prec<R>::complex;
  return static_cast<C*>(alloc_elements(n, sizeof(C)));
}
template <class R>
int alignment_of(R* p) {
  return static_cast<int>(reinterpret_cast<uintptr_t>(p) & 63u);
}
template <class R>
void execute(const P<R> p) {
  if (p != nullptr && record(p)->execute != nullptr) run(record(p));
}
template <class R>
void destroy_plan(P<R> p) {
  if (p != nullptr && record(p)->destroy != nullptr) record(p)->destroy(record(p));
}
template <class R>
int init_threads() {
  fftw3_rvn.nthreads = RVN_Domain_Get_Max_Threads(2);
  return 1;
}
template <class R>
void plan_with_nthreads(int n) {
  fftw3_rvn.nthreads = n;
}
template <class R>
void cleanup_threads() {
  fftw3_rvn.nthreads = 1;
}
template <class R>
void set_timelimit(double t) {
  fftw3_rvn.timelimit = t;
}

}  // namespace entry

}  // namespace

#include "dft/fftw_services.inc" /* written by the build from dft/routines.rows */
