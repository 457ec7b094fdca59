// The block-size enquiries of the reference routines the stand-in calls
// (reference_overrides.cmake): a definition of ilaenv_ or ilaenv2stage_
// that the process holds outside the stand-in and the layer (a program's
// own, or a shared LAPACK's) answers, as it would answer a shared
// library's call; otherwise the stand-in's own copy does.
#include <dlfcn.h>

#include <atomic>

#include "export.hpp"
#include "rvn_types.h"

extern "C" {
using rvn_enquiry = rvn_int (*)(const rvn_int*, const char*, const char*, const rvn_int*, const rvn_int*,
                                const rvn_int*, const rvn_int*, int64_t, int64_t);
rvn_int ilaenv_(const rvn_int*, const char*, const char*, const rvn_int*, const rvn_int*, const rvn_int*,
                const rvn_int*, int64_t, int64_t);
rvn_int rvn_ref_ilaenv2stage_(const rvn_int*, const char*, const char*, const rvn_int*, const rvn_int*,
                              const rvn_int*, const rvn_int*, int64_t, int64_t);
}

namespace {

// The process's definition of name, unless it is the stand-in's or the
// layer's (whose enquiry would come back here).
rvn_enquiry outside(const char* name, rvn_enquiry own) {
  void* found = dlsym(RTLD_DEFAULT, name);
  if (!found) return own;
  Dl_info where{}, self{};
  if (!dladdr(found, &where) || !dladdr(reinterpret_cast<void*>(own), &self) || where.dli_fbase == self.dli_fbase)
    return own;
  void* image = dlopen(where.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  const bool layer = image && dlsym(image, "rvn_serv_iface_verbose_mode");
  if (image) dlclose(image);
  return layer ? own : reinterpret_cast<rvn_enquiry>(found);
}

rvn_enquiry resolved(std::atomic<rvn_enquiry>& cache, const char* name, rvn_enquiry own) {
  rvn_enquiry f = cache.load(std::memory_order_relaxed);
  if (!f) {
    f = outside(name, own);
    cache.store(f, std::memory_order_relaxed);
  }
  return f;
}

std::atomic<rvn_enquiry> ilaenv_cache{nullptr};
std::atomic<rvn_enquiry> ilaenv2stage_cache{nullptr};

}  // namespace

extern "C" RVN_CORE_EXPORT rvn_int rvn_si_ilaenv_(const rvn_int* ispec, const char* name, const char* opts,
                                                  const rvn_int* n1, const rvn_int* n2, const rvn_int* n3,
                                                  const rvn_int* n4, int64_t lname, int64_t lopts) {
  return resolved(ilaenv_cache, "ilaenv_", ilaenv_)(ispec, name, opts, n1, n2, n3, n4, lname, lopts);
}

extern "C" RVN_CORE_EXPORT rvn_int rvn_si_ilaenv2stage_(const rvn_int* ispec, const char* name, const char* opts,
                                                        const rvn_int* n1, const rvn_int* n2, const rvn_int* n3,
                                                        const rvn_int* n4, int64_t lname, int64_t lopts) {
  return resolved(ilaenv2stage_cache, "ilaenv2stage_", rvn_ref_ilaenv2stage_)(ispec, name, opts, n1, n2, n3, n4,
                                                                              lname, lopts);
}
