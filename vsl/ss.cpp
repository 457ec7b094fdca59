// Summary statistics: the compute routines, which check the task's basic
// inputs and then run the compute kernels of the estimate mask's groups in
// their fixed order (the groups and kernels: the [compute.def] records of
// vsl/routines.rows). The task routines and the compute routines' names are
// generated from the [ss.def] records.
#include "vsl/frame.hpp"
#include "vsl/ss_groups.hpp"

namespace {

enum : int32_t {
  kNullTask = -4031,
  kBadDimension = -4001,
  kBadObservations = -4002,
  kNullMatrix = -4032,
  kNullStorage = -4044,
  kBadStorage = -4003,
};
constexpr rvn_int kRows = 0x10000, kColumns = 0x20000;
// The groups computed without the observation checks: the records' exempt ones.
using rvn::vsl::ss::kExempt;

// An integer of the task, 64-bit or 32-bit by the task's width flag.
rvn_int task_int(const rvn_vsl_ss_task_head* t, const void* at) {
  if (t->int_width != 0) return *static_cast<const rvn_int*>(at);
  return *static_cast<const int32_t*>(at);
}

// The layer's own checks; 0 when the task may be computed.
int32_t validate(const void* task, uint64_t mask) {
  if (task == nullptr) return kNullTask;
  const auto* t = static_cast<const rvn_vsl_ss_task_head*>(task);
  if (t->dimension == nullptr || task_int(t, t->dimension) <= 0) return kBadDimension;
  if ((mask & kExempt) == 0) {
    if (t->observations == nullptr || task_int(t, t->observations) <= 0) return kBadObservations;
    if (t->matrix == nullptr) return kNullMatrix;
    if (t->storage == nullptr) return kNullStorage;
    const rvn_int storage = task_int(t, t->storage);
    if (storage != kRows && storage != kColumns) return kBadStorage;
  }
  return 0;
}

using rvn::vsl::ss::kAlone;
using rvn::vsl::ss::kGroupMask;
using rvn::vsl::ss::kGroups;
using rvn::vsl::ss::Kernels;

// The caches of one name variant, and its own threading table.
struct Variant {
  rvn::vsl::Cache cache[kGroups + 1];
  const rvn_vsl_threading* threading;
};

template <char P>
int32_t dispatch(Variant& v, void* task, uint64_t mask, rvn_int method) {
  if (const int32_t st = validate(task, mask); st != 0) return st;
  const auto run = [&](int g) {
    return rvn::vsl::call(v.cache[g], Kernels<P>::name[g], task, mask, method, v.threading);
  };
  if (mask & kAlone) return run(kGroups);
  int32_t status = 0;
  for (int g = 0; g < kGroups; ++g) {
    if ((mask & kGroupMask[g]) == 0) continue;
    status = run(g);
    if (status < 0) return status;
  }
  return status;
}

// The body of name N (0 the C-convention name, 1 and 2 the Fortran-convention
// names) of precision P, with the name's own variant and threading table.
template <char P, int N>
[[gnu::always_inline]] inline int32_t compute(void* task, uint64_t mask, rvn_int method) {
  static constexpr rvn_vsl_threading threading = {
      rvn_vsl_serv_threader_for, rvn_vsl_serv_threader_for_ordered, rvn_vsl_serv_threader_sections,
      rvn_vsl_serv_threader_ordered, rvn_vsl_serv_threader_get_num_threads_limit};
  static constinit Variant v{{}, &threading};
  return dispatch<P>(v, task, mask, method);
}

}  // namespace

// The six names (the [ss.def] record of vsl/routines.rows), each reading its
// arguments and entering its body above.
#include "vsl/ss_hand.inc" /* written by the build from vsl/routines.rows */
