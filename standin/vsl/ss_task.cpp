// The summary-statistics tasks: their creation, their editors and their
// deletion.

#include "ss_task.hpp"

using namespace rvn::standin::ss;

namespace {

// The edit codes and the fields they set.
struct Code {
  // An edit code with no row in kCodes and no case in edit_task ends in
  // VSL_SS_ERROR_BAD_PARAMETER.
  int code;
  // An index into Task::field, so it must stay below kFields.
  int field;
};
constexpr Code kCodes[] = {
    {VSL_SS_ED_INDC, fIndices},      {VSL_SS_ED_WEIGHTS, fWeights},   {VSL_SS_ED_MEAN, fMean},
    {VSL_SS_ED_2R_MOM, f2R},         {VSL_SS_ED_3R_MOM, f3R},         {VSL_SS_ED_4R_MOM, f4R},
    {VSL_SS_ED_2C_MOM, f2C},         {VSL_SS_ED_3C_MOM, f3C},         {VSL_SS_ED_4C_MOM, f4C},
    {VSL_SS_ED_KURTOSIS, fKurt},     {VSL_SS_ED_SKEWNESS, fSkew},     {VSL_SS_ED_MIN, fMin},
    {VSL_SS_ED_MAX, fMax},           {VSL_SS_ED_VARIATION, fVar},     {VSL_SS_ED_COV, fCov},
    {VSL_SS_ED_COV_STORAGE, fCovStorage}, {VSL_SS_ED_COR, fCor},     {VSL_SS_ED_COR_STORAGE, fCorStorage},
    {VSL_SS_ED_QUANT_ORDER_N, fQuantN}, {VSL_SS_ED_QUANT_ORDER, fQuantOrder}, {VSL_SS_ED_QUANT_QUANTILES, fQuants},
    {VSL_SS_ED_ORDER_STATS, fOrderStats}, {VSL_SS_ED_SUM, fSum},     {VSL_SS_ED_2R_SUM, f2RS},
    {VSL_SS_ED_3R_SUM, f3RS},        {VSL_SS_ED_4R_SUM, f4RS},        {VSL_SS_ED_2C_SUM, f2CS},
    {VSL_SS_ED_3C_SUM, f3CS},        {VSL_SS_ED_4C_SUM, f4CS},        {VSL_SS_ED_CP, fCp},
    {VSL_SS_ED_CP_STORAGE, fCpStorage}, {VSL_SS_ED_MDAD, fMdad},     {VSL_SS_ED_MNAD, fMnad},
    {VSL_SS_ED_SORTED_OBSERV, fSorted}, {VSL_SS_ED_SORTED_OBSERV_STORAGE, fSortedStorage},
    {VSL_SS_ED_STREAM_QUANT_ORDER_N, fSqN}, {VSL_SS_ED_STREAM_QUANT_ORDER, fSqOrder},
    {VSL_SS_ED_STREAM_QUANT_QUANTILES, fSqQuants},
    {VSL_SS_ED_GROUP_INDC, fGroups},  {VSL_SS_ED_POOLED_MEAN, fPooledMean}, {VSL_SS_ED_POOLED_COV, fPooledCov},
    {VSL_SS_ED_GROUP_COV_INDC, fGroupCovIndices}, {VSL_SS_ED_GROUP_MEAN, fGroupMeans},
    {VSL_SS_ED_GROUP_COV, fGroupCovs},
};

// Keeps the address and reads nothing through it: the value behind it is read when a kernel builds
// its View. The caller must therefore keep that storage alive until then, and may change the value
// between computations without editing again. A null address is stored too and returns the field
// to its unset meaning, such as weight 1 for every observation.
int32_t edit_task(void* t, rvn_int code, const void* address) {
  if (t == nullptr) return VSL_SS_ERROR_BAD_TASK;
  Task& k = task_of(t);
  // These four describe the observations and live in the task's head, outside the field array, so
  // the table below cannot reach them.
  switch (code) {
    case VSL_SS_ED_DIMEN: k.head.dimension = address; return VSL_STATUS_OK;
    case VSL_SS_ED_OBSERV_N: k.head.observations = address; return VSL_STATUS_OK;
    case VSL_SS_ED_OBSERV: k.head.matrix = address; return VSL_STATUS_OK;
    case VSL_SS_ED_OBSERV_STORAGE: k.head.storage = address; return VSL_STATUS_OK;
    default: break;
  }
  for (const Code& c : kCodes)
    if (c.code == code) {
      k.field[c.field] = address;
      return VSL_STATUS_OK;
    }
  return VSL_SS_ERROR_BAD_PARAMETER;
}

// What creation checks: the dimension, and the observation count and
// layout where they are given (a task of the estimates that need no
// observations may leave them out; computing checks them again).
int32_t check_new_task(const void* dim, const void* n, const void* storage, int32_t width) {
  // Reads an integer by the same rule as int_at, which needs a Task and none exists yet. A nonzero
  // width reads a full rvn_int, zero reads 32 bits, so width must match the integers the caller
  // really passes.
  const auto value = [&](const void* a) { return width ? *static_cast<const rvn_int*>(a) : *static_cast<const int32_t*>(a); };
  // The null test comes first because value() dereferences its argument.
  if (dim == nullptr || value(dim) <= 0) return VSL_SS_ERROR_BAD_DIMEN;
  // A count of 0 passes here; only a negative one is refused.
  if (n != nullptr && value(n) < 0) return VSL_SS_ERROR_BAD_OBSERV_N;
  // A null storage passes and is later taken as rows by View.
  if (storage != nullptr && value(storage) != VSL_SS_MATRIX_STORAGE_ROWS && value(storage) != VSL_SS_MATRIX_STORAGE_COLS)
    return VSL_SS_ERROR_STORAGE_NOT_SUPPORTED;
  return VSL_STATUS_OK;
}

// What each precision's entries share: the new task (inlined into each
// entry).
[[gnu::always_inline]] inline int32_t new_task(void** task, const void* dim, const void* n, const void* storage,
                                               const void* x, const void* w, const void* indices, int32_t width) {
  // Every check precedes the allocation, so a failed creation leaves *task as it was and nothing
  // to free.
  if (task == nullptr) return VSL_SS_ERROR_BAD_TASK;
  if (const int32_t st = check_new_task(dim, n, storage, width); st != 0) return st;
  // The nothrow form turns a failed allocation into a status instead of an exception leaving the
  // exported entry. The empty braces zero the record, so each field starts null, which the kernels
  // take as not given.
  auto* t = new (std::nothrow) Task{};
  if (t == nullptr) return VSL_SS_ERROR_ALLOCATION_FAILURE;
  // The matrix goes before the storage here, the reverse of the parameter order; both are const
  // void*, so swapping them would still compile. The width recorded here also governs the integers
  // that edit_task attaches later.
  t->head = rvn_vsl_ss_task_head{width, dim, n, x, storage};
  t->field[fWeights] = w;
  t->field[fIndices] = indices;
  *task = t;
  return VSL_STATUS_OK;
}

// The fields an editor's parameters set, by the parameters' names in the
// records (the editors themselves are written from the records, a struct
// here an editor, named as its kernel): the same name sets different
// fields in different editors; kNotKept for a parameter no estimate reads.
constexpr int kNotKept = -1;
// fMean is also set by EditCovCor and EditCP: the task has one mean address, and the last editor
// called decides it.
struct EditMoments {
  static constexpr int mean = fMean, r2m = f2R, r3m = f3R, r4m = f4R, c2m = f2C, c3m = f3C, c4m = f4C;
};
struct EditSums {
  static constexpr int sum = fSum, r2s = f2RS, r3s = f3RS, r4s = f4RS, c2s = f2CS, c3s = f3CS, c4s = f4CS;
};
struct EditCovCor {
  static constexpr int mean = fMean, cov = fCov, cov_storage = fCovStorage, cor = fCor, cor_storage = fCorStorage;
};
struct EditCP {
  static constexpr int mean = fMean, sum = fSum, cp = fCp, cp_storage = fCpStorage;
};
struct EditPartialCovCor {
  // The covariance and correlation fields are those of EditCovCor, so either editor replaces the
  // other's addresses.
  static constexpr int p_idx_array = fPartialIdx, cov = fCov, cov_storage = fCovStorage, cor = fCor,
                       cor_storage = fCorStorage, p_cov = fPartialCov, p_cov_storage = kNotKept, p_cor = fPartialCor,
                       p_cor_storage = kNotKept;
};
struct EditQuantiles {
  static constexpr int quant_order_n = fQuantN, quant_order = fQuantOrder, quants = fQuants, order_stats = fOrderStats,
                       order_stats_storage = fOrderStorage;
};
// Has the parameter names of EditQuantiles but fields of its own, so one task can hold both
// requests at once.
struct EditStreamQuantiles {
  static constexpr int quant_order_n = fSqN, quant_order = fSqOrder, quants = fSqQuants, nparams = fSqNParams,
                       params = fSqParams;
};
struct EditPooledCovariance {
  static constexpr int grp_indices = fGroups, pld_mean = fPooledMean, pld_cov = fPooledCov,
                       grp_cov_indices = fGroupCovIndices, grp_means = fGroupMeans, grp_cov = fGroupCovs;
};
struct EditRCov {
  // robust_cov reads params only as far as nparams says: with 2, the breakdown point and rejection
  // probability come from the array, while accuracy and iterations stay at 0.001 and 50. Both
  // rmean and rcov must be set or it returns an error.
  static constexpr int rcov_storage = fRCovStorage, nparams = fRN, params = fRParams, rmean = fRMean, rcov = fRCov;
};
struct EditOutDetect {
  static constexpr int nparams = fOutN, params = fOutParams, w = fOutWeights;
};
struct EditMissingVals {
  static constexpr int nparams = fMvN, params = fMvParams, init_estimates_n = fMvInitN, init_estimates = fMvInit,
                       prior_n = fMvPriorN, prior = fMvPrior, simul_missing_vals_n = fMvSimulN,
                       simul_missing_vals = fMvSimul, estimates_n = fMvEstN, estimates = fMvEst;
};
struct EditMtxParametrz {
  // Here cor is fParamCor, not the fCor of EditCovCor, so this editor leaves that output address
  // alone.
  static constexpr int cor = fParamCor, cor_storage = kNotKept, pcor = fParamOut, pcor_storage = kNotKept;
};

// A field and the address an editor's parameter gives it.
struct Named {
  int field;
  void* value;
};
// Null values are stored like others, so passing null for a parameter clears an address set
// earlier.
int32_t set_named(void* t, std::initializer_list<Named> values) {
  if (t == nullptr) return VSL_SS_ERROR_BAD_TASK;
  // kNotKept is -1 and would index before the start of the array, so the test has to come before
  // the store.
  for (const Named& v : values)
    if (v.field != kNotKept) task_of(t).field[v.field] = v.value;
  return VSL_STATUS_OK;
}

}  // namespace

// The entries in double.
RVN_RNG_EXPORT int32_t __vsldSSNewTask(void** task, const void* dim, const void* n, const void* storage, const void* x,
                                       const void* w, const void* indices, int32_t width) {
  return new_task(task, dim, n, storage, x, w, indices, width);
}
// The task does not record its element type; the compute entry picks it through run<double> or
// run<float>, which is why all the edit entries can share edit_task.
RVN_RNG_EXPORT int32_t __vsldSSEditTask(void* task, rvn_int code, const void* a) { return edit_task(task, code, a); }

// The entries in float.
RVN_RNG_EXPORT int32_t __vslsSSNewTask(void** task, const void* dim, const void* n, const void* storage, const void* x,
                                       const void* w, const void* indices, int32_t width) {
  return new_task(task, dim, n, storage, x, w, indices, width);
}
RVN_RNG_EXPORT int32_t __vslsSSEditTask(void* task, rvn_int code, const void* a) { return edit_task(task, code, a); }

RVN_RNG_EXPORT int32_t __vsliSSEditTask(void* task, rvn_int code, const void* a) { return edit_task(task, code, a); }

RVN_RNG_EXPORT int32_t __vslSSDeleteTask(void** task) {
  // Checks the caller's variable and then the handle in it. Since the handle is nulled below, a
  // second call through the same variable returns this status instead of freeing twice; other
  // copies of the handle are left dangling.
  if (task == nullptr || *task == nullptr) return VSL_SS_ERROR_BAD_TASK;
  // Frees the record alone; the arrays it points to remain the caller's.
  delete static_cast<Task*>(*task);
  *task = nullptr;
  return VSL_STATUS_OK;
}

// The editors of the estimates' fields, both precisions.
#include "vsl/standin_ss_editors.inc"
