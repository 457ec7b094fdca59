// Entries this core does not compute: each answers with its family's error
// value (the direct solver's error argument, the trust-region's invalid
// option, the iterative solvers' request code, the eigensolver's info), never
// a success.
#include <cstring>
#include <tuple>
#include <type_traits>

#include "export.hpp"
#include "rvn/core/solvers.h"
#include "solvers/direct.hpp"

using rvn::standin::solvers::kNotComputed;

#define RVT_EXPORT7(l) \
  RVN_CORE_EXPORT void rvn_pds_##l(void**, void*, rvn_int*, rvn_int*, const rvn_int*, const rvn_int*, rvn_int* e) { \
    if (e) *e = kNotComputed;                                                                          \
  }
RVT_EXPORT7(pardiso_export)
RVT_EXPORT7(pardiso_export_c)
RVT_EXPORT7(pardiso_export_d)
RVT_EXPORT7(pardiso_export_s)
RVT_EXPORT7(pardiso_export_z)
#define RVT_GETDIAG(l) \
  RVN_CORE_EXPORT int32_t rvn_pds_##l(void**, void*, void*, const rvn_int*, rvn_int* e) { \
    if (e) *e = kNotComputed;                                                             \
    return static_cast<int32_t>(kNotComputed);                                            \
  }
RVT_GETDIAG(pardiso_getdiag)
RVT_GETDIAG(pardiso_getdiag_d)
RVT_GETDIAG(pardiso_getdiag_z)
#define RVT_HANDLE(l) \
  RVN_CORE_EXPORT void rvn_pds_##l(void**, const char*, rvn_int* e) { if (e) *e = kNotComputed; }
RVT_HANDLE(pardiso_handle_store)
RVT_HANDLE(pardiso_handle_store_64)
RVT_HANDLE(pardiso_handle_restore)
RVT_HANDLE(pardiso_handle_restore_64)
RVN_CORE_EXPORT void rvn_pds_pardiso_handle_delete(const char*, rvn_int* e) { if (e) *e = kNotComputed; }
RVN_CORE_EXPORT void rvn_pds_pardiso_handle_delete_64(const char*, rvn_int* e) { if (e) *e = kNotComputed; }

namespace {
// Sets the entry's last argument, an error or info value, when it is one.
template <class... A>
void fail_last(rvn_int value, A... a) {
  auto last = std::get<sizeof...(A) - 1>(std::make_tuple(a...));
  if constexpr (std::is_same_v<decltype(last), rvn_int*>) {
    if (last) *last = value;
  }
}
}  // namespace

// Weak answers from the tables for every trust-region, cluster and
// eigensolver entry; the entries computed elsewhere in this core replace
// them.
#define RVN_SOLVER(l, U, spelling, names, core, hooks, tail, R, ...) RVT_PENDING_##core(l, tail, R, __VA_ARGS__)
#define RVT_PENDING_pds(l, tail, R, ...)                                                                  \
  extern "C" __attribute__((weak, visibility("default"))) void rvn_pds_##l(RVN_PARAMS(__VA_ARGS__)) {   \
    fail_last(kNotComputed, RVN_ARGS(__VA_ARGS__));                                                      \
  }
#define RVT_PENDING_trs(l, tail, R, ...)                                                                  \
  extern "C" __attribute__((weak, visibility("default"))) rvn_int rvn_trs_##l(RVN_PARAMS(__VA_ARGS__)) { \
    return 1502; /* invalid option */                                                                    \
  }
#define RVT_PENDING_feast(l, tail, R, ...)                                                                \
  extern "C" __attribute__((weak, visibility("default"))) void rvn_feast_##l(                             \
      RVN_PARAMS(__VA_ARGS__) RVN_SOLVER_TAIL_PARAM_##tail) {                                            \
    fail_last(-1, RVN_ARGS(__VA_ARGS__));                                                                \
  }
#include "solvers/cluster.def"
#include "solvers/trust_region.def"
#include "solvers/feast.def"
#undef RVN_SOLVER

