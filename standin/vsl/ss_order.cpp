// Minimum and maximum, sorting, absolute deviations, quantiles and order
// statistics, and streaming quantiles (computed exactly over the
// observations given).

#include "ss_task.hpp"

using namespace rvn::standin::ss;

namespace {

// Copies variable i into a fresh vector of n doubles, whatever T is, so callers can sort or
// partition it in place without touching the task's observations.
template <class T>
std::vector<double> variable(const View<T>& v, rvn_int i) {
  std::vector<double> s(cells(v.n));
  for (rvn_int j = 0; j < v.n; ++j) s[static_cast<size_t>(j)] = v.at(i, j);
  return s;
}

// Ascending order is what lets a caller read s[j] as the order statistic of rank j, counted from
// 0.
template <class T>
std::vector<double> sorted_variable(const View<T>& v, rvn_int i) {
  std::vector<double> s = variable(v, i);
  std::sort(s.begin(), s.end());
  return s;
}

// Puts the order statistics of the given ascending, distinct ranks in
// their sorted places, each range split at its middle rank: O(n log k)
// for k ranks, where a sort costs O(n log n).
void select_ranks(double* first, double* last, const size_t* rank, const size_t* rank_end, size_t base) {
  if (rank == rank_end) return;
  const size_t* mid = rank + (rank_end - rank) / 2;
  // Ranks count from the start of the whole array, while first moves right as the recursion
  // descends, so base, the rank of *first, is subtracted. With 10 values and ranks 2, 5, 7, the
  // first split places rank 5; the right half then starts at base 6 and finds rank 7 at first + 1.
  double* at = first + (*mid - base);
  std::nth_element(first, at, last);
  // After nth_element nothing left of at exceeds it and nothing right of it is smaller, so the two
  // sides can be handled independently. The right side starts at *mid + 1, which is why ranks must
  // be distinct: a second copy of *mid would fall below the new base and the unsigned subtraction
  // would wrap.
  select_ranks(first, at, rank, mid, base);
  select_ranks(at + 1, last, mid + 1, rank_end, *mid + 1);
}

template <class T>
int32_t minmax(const Task& t, uint64_t mask) {
  if (const int32_t st = missing_output(t, mask, {{VSL_SS_MIN, fMin}, {VSL_SS_MAX, fMax}}); st != 0) return st;
  const View<T> v(t);
  for (rvn_int i = 0; i < v.p; ++i) {
    // Skipped variables keep whatever their output entries held. The check on n also guards the
    // read of observation 0 that seeds both extremes.
    if (!v.used(i) || v.n <= 0) continue;
    double lo = v.at(i, 0), hi = lo;
    for (rvn_int j = 1; j < v.n; ++j) {
      lo = std::min(lo, v.at(i, j));
      hi = std::max(hi, v.at(i, j));
    }
    if (mask & VSL_SS_MIN) v.put(fMin, i, lo);
    if (mask & VSL_SS_MAX) v.put(fMax, i, hi);
  }
  return VSL_STATUS_OK;
}

// Serves both the plain and the streaming quantiles: qbit is the mask bit that asks for them, and
// the three field numbers say where their count, orders and results lie.
template <class T>
int32_t quantiles(const Task& t, uint64_t mask, uint64_t qbit, int nfield, int ofield, int qfield) {
  const View<T> v(t);
  const rvn_int nq = int_at(t, t.field[nfield], 0);
  const T* order = static_cast<const T*>(t.field[ofield]);
  const bool want_q = (mask & qbit) != 0;
  // Tested only when quantiles are asked for, so order statistics alone need no orders. It also
  // comes before the loop that reads order[k].
  if (want_q && (nq <= 0 || order == nullptr)) return VSL_SS_ERROR_BAD_QUANT_ORDER;
  if (const int32_t st = missing_output(
          t, mask, {{qbit, qfield}, {VSL_SS_ORDER_STATS, fOrderStats}});
      st != 0)
    return st;
  // Written as a negated range test so that a NaN order, for which both comparisons are false, is
  // refused too.
  for (rvn_int k = 0; want_q && k < nq; ++k)
    if (!(order[k] >= 0 && order[k] <= 1)) return VSL_SS_ERROR_BAD_QUANT_ORDER;
  // The quantiles alone need only their order statistics in place.
  std::vector<size_t> ranks;
  // The layout of the order statistics is taken from their own storage field, apart from that of
  // the observations.
  const bool whole = (mask & VSL_SS_ORDER_STATS) != 0, os_rows = v.rows_in(fOrderStorage);
  if (want_q && !whole && v.n > 0) {
    for (rvn_int k = 0; k < nq; ++k) {
      // The ranks depend only on n and the orders, so they are worked out once and reused for each
      // variable. Both ranks of a pair must be in place before quantile reads the values.
      const auto [lo, hi] = quantile_ranks(cells(v.n), static_cast<double>(order[k]));
      ranks.push_back(lo);
      ranks.push_back(hi);
    }
    // The orders may come in any sequence and may share ranks, while select_ranks needs them
    // ascending and distinct.
    std::sort(ranks.begin(), ranks.end());
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
  }
  for (rvn_int i = 0; (want_q || whole) && i < v.p; ++i) {
    if (!v.used(i) || v.n <= 0) continue;
    // Order statistics output all n values and so need the full sort, which then serves the
    // quantiles as well. Otherwise only the entries at the chosen ranks are in their sorted
    // places, and the rest of s must not be read as sorted.
    std::vector<double> s = whole ? sorted_variable(v, i) : variable(v, i);
    if (!whole) select_ranks(s.data(), s.data() + s.size(), ranks.data(), ranks.data() + ranks.size(), 0);
    // Each variable owns nq consecutive results, indexed by its original number, so unused
    // variables leave gaps. With nq = 3, variable 2's second quantile goes to o[7].
    if (want_q)
      if (T* o = v.out(qfield))
        for (rvn_int k = 0; k < nq; ++k) o[i * nq + k] = static_cast<T>(quantile(s, order[k]));
    if (mask & VSL_SS_ORDER_STATS)
      if (T* o = v.out(fOrderStats))
        for (rvn_int j = 0; j < v.n; ++j) o[v.place(os_rows, i, j)] = static_cast<T>(s[static_cast<size_t>(j)]);
  }
  return VSL_STATUS_OK;
}

// The streaming quantiles' parameters (the accuracy first): a number
// that is not a number is refused.
template <class T>
int32_t stream_parameters(const Task& t) {
  const rvn_int n = int_at(t, t.field[fSqNParams], 0);
  const T* params = static_cast<const T*>(t.field[fSqParams]);
  // Absent parameters are accepted: a null pointer or a count of 0 skips the loop.
  for (rvn_int k = 0; params != nullptr && k < n; ++k)
    if (std::isnan(params[k])) return VSL_SS_ERROR_BAD_PARAMETER;
  return VSL_STATUS_OK;
}

// The mask is ignored, so the output array is required on every call. With no observations the
// inner loop writes nothing.
template <class T>
int32_t sort(const Task& t, uint64_t) {
  const View<T> v(t);
  T* o = v.out(fSorted);
  if (o == nullptr) return VSL_SS_ERROR_BAD_OUTPUT_ADDR;
  const bool rows = v.rows_in(fSortedStorage);
  for (rvn_int i = 0; i < v.p; ++i) {
    if (!v.used(i)) continue;
    const auto s = sorted_variable(v, i);
    for (rvn_int j = 0; j < v.n; ++j) o[v.place(rows, i, j)] = static_cast<T>(s[static_cast<size_t>(j)]);
  }
  return VSL_STATUS_OK;
}

// For 1, 2, 3, 4, 10 the median is 3, the deviations from it sort to 0, 1, 1, 2, 7, and their
// median is 1. The mean is 4, and the mean deviation from it is 12 / 5 = 2.4.
template <class T>
int32_t mad(const Task& t, uint64_t mask) {
  if (const int32_t st = missing_output(t, mask, {{VSL_SS_MDAD, fMdad}, {VSL_SS_MNAD, fMnad}}); st != 0) return st;
  const View<T> v(t);
  for (rvn_int i = 0; i < v.p; ++i) {
    if (!v.used(i) || v.n <= 0) continue;
    const auto s = sorted_variable(v, i);
    if (mask & VSL_SS_MDAD) {
      const double med = quantile(s, 0.5);
      std::vector<double> d(s.size());
      for (size_t j = 0; j < s.size(); ++j) d[j] = std::fabs(s[j] - med);
      // Deviations of sorted values fall towards the median and rise after it, so they need a sort
      // of their own before quantile reads them.
      std::sort(d.begin(), d.end());
      v.put(fMdad, i, quantile(d, 0.5));
    }
    if (mask & VSL_SS_MNAD) {
      double m = 0;
      for (double x : s) m += x;
      m /= static_cast<double>(s.size());
      double a = 0;
      for (double x : s) a += std::fabs(x - m);
      v.put(fMnad, i, a / static_cast<double>(s.size()));
    }
  }
  return VSL_STATUS_OK;
}

}  // namespace

// The entries in double.
RVN_RNG_EXPORT int32_t _vsldSSMinmax(void* task, uint64_t mask, rvn_int method, const void*) {
  // The method is only checked, not passed on: each accepted method runs the same computation.
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return minmax<double>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vsldSSSort(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return sort<double>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vsldSSMAD(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return mad<double>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vsldSSQuantiles(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task,
                     [&](Task& t) { return quantiles<double>(t, mask, VSL_SS_QUANTS, fQuantN, fQuantOrder, fQuants); });
}
RVN_RNG_EXPORT int32_t _vsldSSStreamQuantiles(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  // The parameters are checked before run is entered, so a NaN among them is reported ahead of any
  // error found inside it.
  if (const int32_t st = stream_parameters<double>(task_of(task)); st != 0) return st;
  return run<double>(task, [&](Task& t) {
    // Clearing the order statistics bit keeps this entry from writing them or sorting in full; it
    // places only the ranks the quantiles need.
    return quantiles<double>(t, mask & ~VSL_SS_ORDER_STATS, VSL_SS_STREAM_QUANTS, fSqN, fSqOrder, fSqQuants);
  });
}

// The entries in float.
RVN_RNG_EXPORT int32_t _vslsSSMinmax(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  // The float entries still compute in double; results are narrowed when stored.
  return run<float>(task, [&](Task& t) { return minmax<float>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vslsSSSort(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return sort<float>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vslsSSMAD(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return mad<float>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vslsSSQuantiles(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task,
                    [&](Task& t) { return quantiles<float>(t, mask, VSL_SS_QUANTS, fQuantN, fQuantOrder, fQuants); });
}
RVN_RNG_EXPORT int32_t _vslsSSStreamQuantiles(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  // The template type must match the entry's, since it decides how the parameter array is read.
  if (const int32_t st = stream_parameters<float>(task_of(task)); st != 0) return st;
  return run<float>(task, [&](Task& t) {
    return quantiles<float>(t, mask & ~VSL_SS_ORDER_STATS, VSL_SS_STREAM_QUANTS, fSqN, fSqOrder, fSqQuants);
  });
}
