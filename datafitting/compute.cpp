// Data fitting: spline construction, interpolation, integration and cell
// search. Each routine checks its arguments and the task's fields (unless
// the task's check-skip flag says otherwise, routine by routine), returns
// its own status at the first failure, and otherwise calls its kernel with
// the name variant's own threading table. Every name variant keeps its own
// kernel caches.
#include "vsl/frame.hpp"

namespace {

enum : int32_t {
  kNullTask = -1000,
  kBadMethod = -1002,
  kBadComputation = -1003,
  kNullValues = -1008,
  kBadValuesHint = -1009,
  kBadOrder = -1010,
  kBadType = -1011,
  kBadConditionType = -1012,
  kNullConditions = -1013,
  kNullCoefficients = -1016,
  kBadSiteCount = -1021,
  kNullSites = -1022,
  kBadSiteHint = -1023,
  kOrdersWithoutCount = -1024,
  kBadOrderCount = -1025,
  kNullResults = -1027,
  kNullCells = -1029,
  kBadIntervalCount = -1030,
  kNullLeft = -1031,
  kNullRight = -1032,
  kNullIntegrals = -1033,
};

using Head = rvn_df_task_head;
const Head* head(const void* task) { return static_cast<const Head*>(task); }

constexpr rvn_vsl_threading kThreading = {rvn_df_serv_threader_for, rvn_df_serv_threader_for_ordered,
                                          rvn_df_serv_threader_sections, rvn_df_serv_threader_ordered,
                                          rvn_df_serv_threader_get_num_threads_limit};

// The evaluation kernels by precision.
template <char P>
struct Names;
template <>
struct Names<'d'> {
  static constexpr const char* interpolate = "rvn_df_kernel_dDFInterpolate1D";
  static constexpr const char* integrate = "rvn_df_kernel_dDFIntegrate1D";
  static constexpr const char* search = "rvn_df_kernel_dDFSearch1D";
};
template <>
struct Names<'s'> {
  static constexpr const char* interpolate = "rvn_df_kernel_sDFInterpolate1D";
  static constexpr const char* integrate = "rvn_df_kernel_sDFIntegrate1D";
  static constexpr const char* search = "rvn_df_kernel_sDFSearch1D";
};

// The construction kernels: [0] linear, [1] quadratic, [2 + i] the i-th
// cubic type of the records (datafitting/routines.rows).
struct Cubic {
  rvn_int type;
  rvn_int condition;  // the condition type the spline needs, or -1 for none
  const char* kernel[2];
};
#include "datafitting/splines.inc" /* written by the build from datafitting/routines.rows */
constexpr int kCubicCount = sizeof kCubic / sizeof kCubic[0];
constexpr int kConstructKernels = 2 + kCubicCount;

constexpr int precision_index(char p) { return p == 'd' ? 0 : 1; }

// ---------------------------------------------------------------- construction

struct ConstructVariant {
  rvn::vsl::Cache cache[kConstructKernels];
};

bool entries_present(const void* const* table, rvn_int n) {
  for (rvn_int i = 0; i < n; ++i)
    if (table[i] == nullptr) return false;
  return true;
}

template <char P>
int32_t construct(ConstructVariant& v, void* task, rvn_int format, rvn_int method) {
  if (task == nullptr) return kNullTask;
  const Head* t = head(task);
  if (t->skip_checks == 0) {
    if (format != 0 || method != 0) return kBadMethod;
    const rvn_int n = t->nfunctions > 0 ? t->nfunctions : 1;
    if (t->coefficients == nullptr || !entries_present(t->coefficients, n)) return kNullCoefficients;
    if (t->values == nullptr) return kNullValues;
    switch (t->values_hint) {
      case 0:
      case 0x10:
      case 0x80:
        if (!entries_present(t->values, n)) return kNullValues;
        break;
      case 0x20:
        if (t->values[0] == nullptr) return kNullValues;
        break;
      default: return kBadValuesHint;
    }
  }
  int k = -1;
  if (t->order == kOrders[0]) {
    k = 0;
  } else if (t->order == kOrders[1]) {
    if (t->type != 0 && t->type != 1) return kBadType;
    k = 1;
  } else if (t->order == 4) {
    for (int i = 0; i < kCubicCount; ++i) {
      if (kCubic[i].type != t->type) continue;
      if (kCubic[i].condition >= 0) {
        if (t->condition_values == nullptr) return kNullConditions;
        if (t->condition_type != kCubic[i].condition) return kBadConditionType;
      }
      k = 2 + i;
    }
    if (k < 0) return kBadType;
  } else {
    return kBadOrder;
  }
  const char* name = k < 2 ? kOrderKernel[precision_index(P)][k] : kCubic[k - 2].kernel[precision_index(P)];
  return rvn::vsl::call(v.cache[k], name, task, format, method, &kThreading);
}

// ---------------------------------------------------------------- evaluation

struct EvalVariant {
  rvn::vsl::Cache main;    // interpolation or integration
  rvn::vsl::Cache search;  // cell search
};

// The caller's call-backs of an Ex form, null in the plain forms.
struct Callbacks {
  void *le = nullptr, *le_params = nullptr, *re = nullptr, *re_params = nullptr;
  void *fn = nullptr, *fn_params = nullptr, *search = nullptr, *search_params = nullptr;
};

bool site_hint_ok(rvn_int h) { return h == 0 || h == 1 || h == 4 || h == 0x40; }
bool needs_coefficients(const Head* t) { return t->type < 6 || t->type > 8; }

// The coefficient test of interpolation and integration: a missing table
// is excused in the Ex forms by the three evaluation call-backs; a present
// one must have every entry.
int32_t coefficients_ok(const Head* t, bool ex, const Callbacks& cb, rvn_int n) {
  if (!needs_coefficients(t)) return 0;
  if (t->coefficients == nullptr) {
    if (ex && cb.le != nullptr && cb.fn != nullptr && cb.re != nullptr) return 0;
    return kNullCoefficients;
  }
  return entries_present(t->coefficients, n) ? 0 : kNullCoefficients;
}

template <char P, class T>
int32_t search(EvalVariant& v, bool ex, void* task, rvn_int method, rvn_int nsite, const T* site, rvn_int sitehint,
               const T* datahint, rvn_int* cell, void* cb, void* cb_params) {
  return rvn::vsl::call(v.search, Names<P>::search, task, method, nsite, site, sitehint, datahint, cell, cb,
                        cb_params, &kThreading);
}

template <char P, class T>
int32_t interpolate(EvalVariant& v, bool ex, void* task, rvn_int type, rvn_int method, rvn_int nsite, const T* site,
                    rvn_int sitehint, rvn_int ndorder, const rvn_int* dorder, const T* datahint, T* r,
                    rvn_int rhint, rvn_int* cell, const Callbacks& cb) {
  if (task == nullptr) return kNullTask;
  const Head* t = head(task);
  const bool checks = t->skip_checks == 0;
  if (checks) {
    if ((type & 7) == 0) return kBadComputation;
    if (method != 1) return kBadMethod;
    if (site == nullptr) return kNullSites;
    if (nsite <= 0) return kBadSiteCount;
    if (!site_hint_ok(sitehint)) return kBadSiteHint;
  }
  const bool user_cells = (type & 4) != 0;
  if (!user_cells && (type & 1) == 0) {
    if ((type & 2) == 0) return kBadComputation;
    if (checks && cell == nullptr) return kNullCells;
    return search<P>(v, ex, task, method, nsite, site, sitehint, datahint, cell, cb.search, cb.search_params);
  }
  if (const int32_t st = coefficients_ok(t, ex, cb, t->nfunctions); st != 0) return st;
  if (r == nullptr) return kNullResults;
  if (ndorder > 0 && dorder == nullptr) return kBadOrderCount;
  if (ndorder <= 0 && dorder != nullptr) return kOrdersWithoutCount;
  if (ndorder < 0) return kBadOrderCount;
  if ((type & 2) != 0 && checks && cell == nullptr) return kNullCells;
  void* s = user_cells ? nullptr : cb.search;
  void* sp = user_cells ? nullptr : cb.search_params;
  return rvn::vsl::call(v.main, Names<P>::interpolate, task, user_cells ? rvn_int{4} : type, method, nsite, site,
                        sitehint, ndorder, dorder, datahint, r, rhint, cell, cb.le, cb.le_params, cb.re,
                        cb.re_params, cb.fn, cb.fn_params, s, sp, &kThreading);
}

template <char P, class T>
int32_t integrate(EvalVariant& v, bool ex, void* task, rvn_int method, rvn_int nlim, const T* llim, rvn_int llimhint,
                  const T* rlim, rvn_int rlimhint, const T* ldatahint, const T* rdatahint, T* r, rvn_int rhint,
                  const Callbacks& cb) {
  if (task == nullptr) return kNullTask;
  const Head* t = head(task);
  if (t->skip_checks == 0) {
    if (method != 1) return kBadMethod;
    if (nlim <= 0) return kBadIntervalCount;
    if (llim == nullptr) return kNullLeft;
    if (rlim == nullptr) return kNullRight;
    if (r == nullptr) return kNullIntegrals;
    if (t->order < 0) return kBadOrder;
    const rvn_int n = t->nfunctions == 0 ? 1 : t->nfunctions;
    if (const int32_t st = coefficients_ok(t, ex, cb, n); st != 0) return st;
  }
  return rvn::vsl::call(v.main, Names<P>::integrate, task, method, nlim, llim, llimhint, rlim, rlimhint, ldatahint,
                        rdatahint, r, rhint, cb.le, cb.le_params, cb.re, cb.re_params, cb.fn, cb.fn_params,
                        cb.search, cb.search_params, &kThreading);
}

template <char P, class T>
int32_t search_cells(EvalVariant& v, bool ex, void* task, rvn_int method, rvn_int nsite, const T* site,
                     rvn_int sitehint, const T* datahint, rvn_int* cell, void* cb, void* cb_params) {
  if (task == nullptr) return kNullTask;
  if (head(task)->skip_checks == 0) {
    if (method != 0) return kBadMethod;
    if (site == nullptr) return kNullSites;
    if (nsite <= 0) return kBadSiteCount;
    if (!site_hint_ok(sitehint)) return kBadSiteHint;
    if (cell == nullptr) return kNullCells;
  }
  return search<P>(v, ex, task, method, nsite, site, sitehint, datahint, cell, cb, cb_params);
}

}  // namespace

// The entries of both precisions, each calling its template above with its
// own kernel caches: the C convention by value, the Fortran convention by
// address (the hints and the derivative-order count read 0 through a null
// address).
#include "datafitting/evaluation.inc" /* written by the build from datafitting/routines.rows */
