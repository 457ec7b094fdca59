// The summary-statistics tasks: their creation, their editors and their
// deletion.

#include "ss_task.hpp"

using namespace rvn::standin::ss;

namespace {

// The edit codes and the fields they set.
struct Code {
  int code;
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

int32_t set_fields(void* t, std::initializer_list<int> fields, void* const* values) {
  if (t == nullptr) return VSL_SS_ERROR_BAD_TASK;
  int i = 0;
  for (int f : fields) task_of(t).field[f] = values[i++];
  return VSL_STATUS_OK;
}

int32_t edit_task(void* t, rvn_int code, const void* address) {
  if (t == nullptr) return VSL_SS_ERROR_BAD_TASK;
  Task& k = task_of(t);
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
  const auto value = [&](const void* a) { return width ? *static_cast<const rvn_int*>(a) : *static_cast<const int32_t*>(a); };
  if (dim == nullptr || value(dim) <= 0) return VSL_SS_ERROR_BAD_DIMEN;
  if (n != nullptr && value(n) < 0) return VSL_SS_ERROR_BAD_OBSERV_N;
  if (storage != nullptr && value(storage) != VSL_SS_MATRIX_STORAGE_ROWS && value(storage) != VSL_SS_MATRIX_STORAGE_COLS)
    return VSL_SS_ERROR_STORAGE_NOT_SUPPORTED;
  return VSL_STATUS_OK;
}

// What each precision's entries share: the new task, and the editing of
// the task's fields by the arguments in the order of the entry's
// parameters (inlined into each entry). The estimates' entries take the
// task's own run of their precision's compute kernel.
[[gnu::always_inline]] inline int32_t new_task(void** task, const void* dim, const void* n, const void* storage,
                                               const void* x, const void* w, const void* indices, int32_t width) {
  if (task == nullptr) return VSL_SS_ERROR_BAD_TASK;
  if (const int32_t st = check_new_task(dim, n, storage, width); st != 0) return st;
  auto* t = new (std::nothrow) Task{};
  if (t == nullptr) return VSL_SS_ERROR_ALLOCATION_FAILURE;
  t->head = rvn_vsl_ss_task_head{width, dim, n, x, storage};
  t->field[fWeights] = w;
  t->field[fIndices] = indices;
  *task = t;
  return VSL_STATUS_OK;
}
[[gnu::always_inline]] inline int32_t edit_moments(void* task, void* a2, void* a3, void* a4, void* a5, void* a6,
                                                   void* a7, void* a8) {
  void* v[] = {a2, a3, a4, a5, a6, a7, a8};
  return set_fields(task, {fMean, f2R, f3R, f4R, f2C, f3C, f4C}, v);
}
[[gnu::always_inline]] inline int32_t edit_sums(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                                void* a8) {
  void* v[] = {a2, a3, a4, a5, a6, a7, a8};
  return set_fields(task, {fSum, f2RS, f3RS, f4RS, f2CS, f3CS, f4CS}, v);
}
[[gnu::always_inline]] inline int32_t edit_cov_cor(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  void* v[] = {a2, a3, a4, a5, a6};
  return set_fields(task, {fMean, fCov, fCovStorage, fCor, fCorStorage}, v);
}
[[gnu::always_inline]] inline int32_t edit_cp(void* task, void* a2, void* a3, void* a4, void* a5) {
  void* v[] = {a2, a3, a4, a5};
  return set_fields(task, {fMean, fSum, fCp, fCpStorage}, v);
}
[[gnu::always_inline]] inline int32_t edit_quantiles(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  void* v[] = {a2, a3, a4, a5, a6};
  return set_fields(task, {fQuantN, fQuantOrder, fQuants, fOrderStats, fOrderStorage}, v);
}
[[gnu::always_inline]] inline int32_t edit_pooled_covariance(void* task, void* a2, void* a3, void* a4, void* a5,
                                                             void* a6, void* a7) {
  void* v[] = {a2, a3, a4, a5, a6, a7};
  return set_fields(task, {fGroups, fPooledMean, fPooledCov, fGroupCovIndices, fGroupMeans, fGroupCovs}, v);
}
[[gnu::always_inline]] inline int32_t edit_partial_cov_cor(void* task, void* a2, void* a3, void* a4, void* a5, void* a6,
                                                           void* a7, void* a8, void* a9, void* a10) {
  void* v[] = {a2, a3, a4, a5, a6, a7, a9};
  return set_fields(task, {fPartialIdx, fCov, fCovStorage, fCor, fCorStorage, fPartialCov, fPartialCor}, v);
}
[[gnu::always_inline]] inline int32_t edit_mtx_parametrz(void* task, void* a2, void* a3, void* a4, void* a5) {
  void* v[] = {a2, a4};
  return set_fields(task, {fParamCor, fParamOut}, v);
}
[[gnu::always_inline]] inline int32_t edit_stream_quantiles(void* task, void* a2, void* a3, void* a4, void* a5,
                                                            void* a6) {
  void* v[] = {a2, a3, a4, a5, a6};
  return set_fields(task, {fSqN, fSqOrder, fSqQuants, fSqNParams, fSqParams}, v);
}
// Kept by no field: their estimates are not computed.
[[gnu::always_inline]] inline int32_t edit_rcov(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  void* v[] = {a2, a3, a4, a5, a6};
  return set_fields(task, {fRCovStorage, fRN, fRParams, fRMean, fRCov}, v);
}
[[gnu::always_inline]] inline int32_t edit_out_detect(void* task, void* a2, void* a3, void* a4) {
  void* v[] = {a2, a3, a4};
  return set_fields(task, {fOutN, fOutParams, fOutWeights}, v);
}
[[gnu::always_inline]] inline int32_t edit_missing_vals(void* task, void* a2, void* a3, void* a4, void* a5, void* a6,
                                                        void* a7, void* a8, void* a9, void* a10, void* a11) {
  void* v[] = {a2, a3, a4, a5, a6, a7, a8, a9, a10, a11};
  return set_fields(task,
                    {fMvN, fMvParams, fMvInitN, fMvInit, fMvPriorN, fMvPrior, fMvSimulN, fMvSimul, fMvEstN, fMvEst}, v);
}


}  // namespace

// The entries in double.
RVN_RNG_EXPORT int32_t __vsldSSNewTask(void** task, const void* dim, const void* n, const void* storage, const void* x,
                                       const void* w, const void* indices, int32_t width) {
  return new_task(task, dim, n, storage, x, w, indices, width);
}
RVN_RNG_EXPORT int32_t __vsldSSEditTask(void* task, rvn_int code, const void* a) { return edit_task(task, code, a); }
RVN_RNG_EXPORT int32_t __vsldSSEditMoments(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                           void* a8) {
  return edit_moments(task, a2, a3, a4, a5, a6, a7, a8);
}
RVN_RNG_EXPORT int32_t __vsldSSEditSums(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                        void* a8) {
  return edit_sums(task, a2, a3, a4, a5, a6, a7, a8);
}
RVN_RNG_EXPORT int32_t __vsldSSEditCovCor(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_cov_cor(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t __vsldSSEditCP(void* task, void* a2, void* a3, void* a4, void* a5) {
  return edit_cp(task, a2, a3, a4, a5);
}
RVN_RNG_EXPORT int32_t __vsldSSEditQuantiles(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_quantiles(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t __vsldSSEditPooledCovariance(void* task, void* a2, void* a3, void* a4, void* a5, void* a6,
                                                    void* a7) {
  return edit_pooled_covariance(task, a2, a3, a4, a5, a6, a7);
}
RVN_RNG_EXPORT int32_t __vsldSSEditPartialCovCor(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                                 void* a8, void* a9, void* a10) {
  return edit_partial_cov_cor(task, a2, a3, a4, a5, a6, a7, a8, a9, a10);
}
RVN_RNG_EXPORT int32_t __vsldSSEditMtxParametrz(void* task, void* a2, void* a3, void* a4, void* a5) {
  return edit_mtx_parametrz(task, a2, a3, a4, a5);
}
RVN_RNG_EXPORT int32_t __vsldSSEditStreamQuantiles(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_stream_quantiles(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t __vsldSSEditRCov(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_rcov(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t __vsldSSEditOutDetect(void* task, void* a2, void* a3, void* a4) {
  return edit_out_detect(task, a2, a3, a4);
}
RVN_RNG_EXPORT int32_t __vsldSSEditMissingVals(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                               void* a8, void* a9, void* a10, void* a11) {
  return edit_missing_vals(task, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}

// The entries in float.
RVN_RNG_EXPORT int32_t __vslsSSNewTask(void** task, const void* dim, const void* n, const void* storage, const void* x,
                                       const void* w, const void* indices, int32_t width) {
  return new_task(task, dim, n, storage, x, w, indices, width);
}
RVN_RNG_EXPORT int32_t __vslsSSEditTask(void* task, rvn_int code, const void* a) { return edit_task(task, code, a); }
RVN_RNG_EXPORT int32_t __vslsSSEditMoments(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                           void* a8) {
  return edit_moments(task, a2, a3, a4, a5, a6, a7, a8);
}
RVN_RNG_EXPORT int32_t __vslsSSEditSums(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                        void* a8) {
  return edit_sums(task, a2, a3, a4, a5, a6, a7, a8);
}
RVN_RNG_EXPORT int32_t __vslsSSEditCovCor(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_cov_cor(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t __vslsSSEditCP(void* task, void* a2, void* a3, void* a4, void* a5) {
  return edit_cp(task, a2, a3, a4, a5);
}
RVN_RNG_EXPORT int32_t __vslsSSEditQuantiles(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_quantiles(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t __vslsSSEditPooledCovariance(void* task, void* a2, void* a3, void* a4, void* a5, void* a6,
                                                    void* a7) {
  return edit_pooled_covariance(task, a2, a3, a4, a5, a6, a7);
}
RVN_RNG_EXPORT int32_t __vslsSSEditPartialCovCor(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                                 void* a8, void* a9, void* a10) {
  return edit_partial_cov_cor(task, a2, a3, a4, a5, a6, a7, a8, a9, a10);
}
RVN_RNG_EXPORT int32_t __vslsSSEditMtxParametrz(void* task, void* a2, void* a3, void* a4, void* a5) {
  return edit_mtx_parametrz(task, a2, a3, a4, a5);
}
RVN_RNG_EXPORT int32_t __vslsSSEditStreamQuantiles(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_stream_quantiles(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t __vslsSSEditRCov(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_rcov(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t __vslsSSEditOutDetect(void* task, void* a2, void* a3, void* a4) {
  return edit_out_detect(task, a2, a3, a4);
}
RVN_RNG_EXPORT int32_t __vslsSSEditMissingVals(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                               void* a8, void* a9, void* a10, void* a11) {
  return edit_missing_vals(task, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}

RVN_RNG_EXPORT int32_t __vsliSSEditTask(void* task, rvn_int code, const void* a) { return edit_task(task, code, a); }

RVN_RNG_EXPORT int32_t __vslSSDeleteTask(void** task) {
  if (task == nullptr || *task == nullptr) return VSL_SS_ERROR_BAD_TASK;
  delete static_cast<Task*>(*task);
  *task = nullptr;
  return VSL_STATUS_OK;
}
