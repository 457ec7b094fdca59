// The frame's out-of-line paths: argument reports, the table-index notice,
// table lookups, and whether the loader's services are this library's own.

#include "frame.hpp"
#include "rvn/bound.hpp"

namespace rvn::vml {

// Slow paths that the inline frame falls back on. Both ownership answers start as unknown and are
// settled here by comparing bound addresses, while table and index lookups fill a function's own
// Caches, so later calls skip them. Failures reach the caller only through the VML error status.
constinit std::atomic<Services> services{Services::unknown};
constinit std::atomic<Services> mode_setter{Services::unknown};

// One replaced name among the three is enough to make the whole answer replaced.
bool find_own_services() {
  const bool own = bound(&rvn_vml_serv_load_vml_dll) == bound(&rvn_vml_own_load_vml_dll) &&
                   bound(&rvn_vml_serv_cpu_detect) == bound(&rvn_vml_own_cpu_detect) &&
                   bound(&rvn_vml_serv_get_dll_handle) == bound(&rvn_vml_own_get_dll_handle);
  services.store(own ? Services::own : Services::replaced, std::memory_order_relaxed);
  return own;
}

// Kept apart from the loader's answer, so a program that defines only VMLSETMODE_ does not change
// that one.
bool find_own_mode_setter() {
  const bool own = bound(&VMLSETMODE_) == bound(&rvn_vml_own_set_mode);
  mode_setter.store(own ? Services::own : Services::replaced, std::memory_order_relaxed);
  return own;
}

// A null y in one_arg arrives here as position 3; the name's length is counted up to kNameBound,
// 25.
void report(const char* name, rvn_int position, int32_t status) {
  cdecl_xerbla(name, &position, static_cast<int32_t>(rvn_serv_strnlen_s(name, kNameBound)));
  VMLSETERRSTATUS_(&status);
}

void notice() {
  const int32_t status = RVN_VML_STATUS_INDEX_NOTICE;
  VMLSETERRSTATUS_(&status);
}

void missing_kernel() {
  const int32_t status = RVN_VML_STATUS_NOKERNEL;
  VMLSETERRSTATUS_(&status);
}

// A failed lookup is not cached: if only the constant table is missing, the kernel table stays
// stored and the next call retries just the constant one.
bool resolve_tables(Caches& c, const Names& names) {
  if (c.ttab.load(std::memory_order_relaxed) == nullptr) {
    auto* t = static_cast<void* const*>(rvn_vml_serv_load_vml_func(names.ttab));
    if (t == nullptr) return false;
    c.ttab.store(t, std::memory_order_relaxed);
  }
  if (c.ctab.load(std::memory_order_relaxed) == nullptr) {
    auto* t = static_cast<const float*>(rvn_vml_serv_load_vml_func(names.ctab));
    if (t == nullptr) return false;
    c.ctab.store(t, std::memory_order_relaxed);
  }
  return true;
}

// On null the cache stays empty, and with_index restores the previous mode before reporting.
IndexEntry resolve_index(Caches& c) {
  auto fn = reinterpret_cast<IndexEntry>(rvn_vml_serv_load_vml_func(kIndexEntry));
  if (fn != nullptr) c.func_adr1.store(fn, std::memory_order_relaxed);
  return fn;
}

}  // namespace rvn::vml
