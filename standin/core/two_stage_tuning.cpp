// The tuning query of the core's two-stage reductions and eigensolvers.
// Reference LAPACK lets a program replace ILAENV2STAGE with its own (the
// reference test programs do, to choose block sizes and to test the error
// exits with workspaces sized for them); the core's two-stage routines ask
// here, and a replacement defined by the main program answers in place of
// the core's own parameters. A definition in any shared library (the
// layer's, a LAPACK's) is not taken: it would lead back here.
#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <cstdint>

#include "rvn_types.h"

extern "C" rvn_int iparam2stage_(const rvn_int* ispec, const char* name, const char* opts, const rvn_int* ni,
                                 const rvn_int* nbi, const rvn_int* ibi, const rvn_int* nxi, size_t name_len,
                                 size_t opts_len);

namespace {

using ilaenv2stage_fn = rvn_int (*)(const rvn_int*, const char*, const char*, const rvn_int*, const rvn_int*,
                                    const rvn_int*, const rvn_int*, size_t, size_t);

// Whether an address lies in a loaded segment of the main program (the
// first object the loader reports).
bool in_main_program(const void* address) {
  struct Probe {
    uintptr_t address;
    bool first = true, found = false;
  } probe{reinterpret_cast<uintptr_t>(address)};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        Probe& p = *static_cast<Probe*>(data);
        if (!p.first) return 1;
        p.first = false;
        for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_LOAD) continue;
          const uintptr_t start = info->dlpi_addr + ph.p_vaddr;
          if (p.address >= start && p.address < start + ph.p_memsz) p.found = true;
        }
        return 1;
      },
      &probe);
  return probe.found;
}

ilaenv2stage_fn program_replacement() {
  static const ilaenv2stage_fn fn = []() -> ilaenv2stage_fn {
    void* sym = dlsym(RTLD_DEFAULT, "ilaenv2stage_");
    return sym && in_main_program(sym) ? reinterpret_cast<ilaenv2stage_fn>(sym) : nullptr;
  }();
  return fn;
}

}  // namespace

// Fortran-convention name, hidden inside the core: the core's two-stage
// routines resolve their calls here.
extern "C" rvn_int ilaenv2stage_(const rvn_int* ispec, const char* name, const char* opts, const rvn_int* n1,
                                 const rvn_int* n2, const rvn_int* n3, const rvn_int* n4, size_t name_len,
                                 size_t opts_len) {
  if (ilaenv2stage_fn replacement = program_replacement())
    return replacement(ispec, name, opts, n1, n2, n3, n4, name_len, opts_len);
  // ISPEC 1 to 5 select the parameters 17 to 21 of iparam2stage.
  if (*ispec < 1 || *ispec > 5) return -1;
  const rvn_int iispec = 16 + *ispec;
  return iparam2stage_(&iispec, name, opts, n1, n2, n3, n4, name_len, opts_len);
}
