// What the summary-statistics kernels share: the task record and its
// fields, the view of its observations, and the run of a compute kernel.
//
// Observations: dim variables by n observations, variable i of
// observation j at x[i n + j] (rows) or x[j dim + i] (columns); weights
// and indices optional (an index of 0 leaves the variable out). Variances
// and covariances are unbiased: sums of weighted squares over
// W - (sum of squared weights) / W.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "kernel_common.hpp"
#include "rng_stream.hpp"

namespace rvn::standin::ss {

enum Field {
  fMean, f2R, f3R, f4R, f2C, f3C, f4C, fKurt, fSkew, fVar, fMin, fMax, fCov, fCovStorage, fCor, fCorStorage,
  fSum, f2RS, f3RS, f4RS, f2CS, f3CS, f4CS, fCp, fCpStorage, fQuantN, fQuantOrder, fQuants, fOrderStats,
  fOrderStorage, fSorted, fSortedStorage, fMdad, fMnad, fSqN, fSqOrder, fSqQuants, fSqNParams, fSqParams,
  fIndices, fWeights, fGroups, fPooledMean, fPooledCov, fGroupCovIndices, fGroupMeans, fGroupCovs, fPartialIdx, fPartialCov, fPartialCor, fParamCor, fParamOut, fOutN, fOutParams, fOutWeights, fRCovStorage, fRN, fRParams, fRMean, fRCov,
  fMvN, fMvParams, fMvInitN, fMvInit, fMvPriorN, fMvPrior, fMvSimulN, fMvSimul, fMvEstN, fMvEst, kFields
};

struct Task {
  rvn_vsl_ss_task_head head;
  const void* field[kFields];
};

inline Task& task_of(void* t) { return *static_cast<Task*>(t); }

// The element count of a work array of a by b (by c) elements; a count
// whose bytes the machine does not have fails as an allocation would.
template <class... N>
size_t cells(N... sizes) {
  size_t total = 1;
  for (const auto v : {static_cast<unsigned long long>(sizes)...})
    if (__builtin_mul_overflow(total, v, &total)) throw std::bad_alloc();
  rvn::standin::rng::require_memory(total, sizeof(double));
  return total;
}

// The methods a compute kernel takes: the declared method codes (each
// kernel computes its estimates its own way under any of them, but for
// outlier detection, which takes BACON alone, and robust covariance, TBS
// alone).
inline bool known_method(rvn_int method) {
  return method == VSL_SS_METHOD_FAST || method == VSL_SS_METHOD_1PASS || method == VSL_SS_METHOD_SQUANTS_ZW ||
         method == VSL_SS_METHOD_SQUANTS_ZW_FAST || method == VSL_SS_METHOD_BACON || method == VSL_SS_METHOD_TBS;
}

inline rvn_int int_at(const Task& t, const void* p, rvn_int otherwise) {
  if (p == nullptr) return otherwise;
  return t.head.int_width ? *static_cast<const rvn_int*>(p) : *static_cast<const int32_t*>(p);
}

template <class T>
struct View {
  const Task& t;
  rvn_int p, n;
  bool rows;
  const T* x;
  const T* w;
  const void* indices;
  View(const Task& task)
      : t(task),
        p(int_at(task, task.head.dimension, 0)),
        n(int_at(task, task.head.observations, 0)),
        rows(int_at(task, task.head.storage, VSL_SS_MATRIX_STORAGE_ROWS) == VSL_SS_MATRIX_STORAGE_ROWS),
        x(static_cast<const T*>(task.head.matrix)),
        w(static_cast<const T*>(task.field[fWeights])),
        indices(task.field[fIndices]) {}
  // Where variable i's value j lies in a p x n matrix stored in rows
  // (each variable's values together) or in columns.
  rvn_int place(bool in_rows, rvn_int i, rvn_int j) const { return in_rows ? i * n + j : j * p + i; }
  // Whether an output's storage field asks for rows (as it does unset).
  bool rows_in(int storage_field) const {
    return int_at(t, t.field[storage_field], VSL_SS_MATRIX_STORAGE_ROWS) == VSL_SS_MATRIX_STORAGE_ROWS;
  }
  double at(rvn_int i, rvn_int j) const { return x[place(rows, i, j)]; }
  double weight(rvn_int j) const { return w ? w[j] : 1.0; }
  bool used(rvn_int i) const { return indices == nullptr || int_at(t, static_cast<const char*>(indices) + i * (t.head.int_width ? 8 : 4), 1) != 0; }
  T* out(int f) const { return static_cast<T*>(const_cast<void*>(t.field[f])); }
  // Stores a symmetric matrix entry (i >= j) in the layout the field gives.
  void store_sym(int f, int storage_field, rvn_int i, rvn_int j, double v) const {
    T* o = out(f);
    if (o == nullptr) return;
    const rvn_int s = int_at(t, t.field[storage_field], VSL_SS_MATRIX_STORAGE_FULL);
    if (s == VSL_SS_MATRIX_STORAGE_L_PACKED) {
      o[i * (i + 1) / 2 + j] = static_cast<T>(v);
    } else if (s == VSL_SS_MATRIX_STORAGE_U_PACKED) {
      o[j * p - j * (j - 1) / 2 + (i - j)] = static_cast<T>(v);
    } else {
      o[i * p + j] = static_cast<T>(v);
      o[j * p + i] = static_cast<T>(v);
    }
  }
  void put(int f, rvn_int i, double v) const {
    if (T* o = out(f)) o[i] = static_cast<T>(v);
  }
};

// An estimate bit and the field that receives it.
struct Output {
  uint64_t bit;
  int field;
};

// The status for an estimate asked for without a place to put it: the
// mean's own status for the mean, the output-address status for others.
inline int32_t missing_output(const Task& t, uint64_t mask, std::initializer_list<Output> outputs) {
  for (const Output& o : outputs)
    if ((mask & o.bit) && t.field[o.field] == nullptr)
      return o.field == fMean ? VSL_SS_ERROR_BAD_MEAN_ADDR : VSL_SS_ERROR_BAD_OUTPUT_ADDR;
  return VSL_STATUS_OK;
}

// The order statistics around (n - 1) q that the quantile of order q reads.
inline std::pair<size_t, size_t> quantile_ranks(size_t n, double q) {
  const auto lo = static_cast<size_t>(std::floor((static_cast<double>(n) - 1) * q));
  return lo + 1 >= n ? std::pair{n - 1, n - 1} : std::pair{lo, lo + 1};
}

// The quantile of order q of values whose order statistics at its two
// ranks stand in their sorted places, interpolating between them.
inline double quantile(const std::vector<double>& s, double q) {
  const double h = (static_cast<double>(s.size()) - 1) * q;
  const auto [lo, hi] = quantile_ranks(s.size(), q);
  if (lo == hi) return s[lo];
  return s[lo] + (h - static_cast<double>(lo)) * (s[hi] - s[lo]);
}

// A compute kernel on a task, or the status of a task whose data could not
// be addressed (its dimension by its observation count) or whose work
// arrays cannot be allocated: no exception leaves it.
template <class T, class F>
int32_t run(void* task, F&& f) {
  Task& t = task_of(task);
  const View<T> v(t);
  size_t bytes = 0;
  if (v.p > 0 && v.n > 0 &&
      (__builtin_mul_overflow(static_cast<size_t>(v.p), static_cast<size_t>(v.n), &bytes) ||
       __builtin_mul_overflow(bytes, sizeof(T), &bytes) || bytes > static_cast<size_t>(PTRDIFF_MAX)))
    return VSL_SS_ERROR_BAD_OBSERV_N;
  return rvn::standin::rng::guarded<VSL_SS_ERROR_ALLOCATION_FAILURE>([&] { return f(t); });
}

}  // namespace rvn::standin::ss
