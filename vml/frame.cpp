// The frame's out-of-line paths: argument reports, the table-index notice
// and table lookups.

#include "frame.hpp"

namespace rvn::vml {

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

IndexEntry resolve_index(Caches& c) {
  auto fn = reinterpret_cast<IndexEntry>(rvn_vml_serv_load_vml_func(kIndexEntry));
  if (fn != nullptr) c.func_adr1.store(fn, std::memory_order_relaxed);
  return fn;
}

}  // namespace rvn::vml
