// Pooled and group means and covariances, partial covariance and
// correlation (from the task's covariance matrix), and correlation
// parametrization.

#include "ss_task.hpp"

using namespace rvn::standin::ss;

namespace {

// Pooled and group estimates: observation j belongs to group g[j]
// (0 to G - 1). Group means (G rows of dim) and, for each group whose
// entry of the group-covariance indices is nonzero, its covariance (dim by
// dim, the groups one after another); the pooled mean over all
// observations and the pooled covariance, the sum of the groups' squared
// deviations over N - G.
template <class T>
int32_t pooled(const Task& t, uint64_t mask) {
  const View<T> v(t);
  const void* g = t.field[fGroups];
  // The group array is mandatory: a null pointer ends with an error and is not read as one single
  // group.
  if (g == nullptr) return VSL_SS_ERROR_BAD_GROUP_INDC;
  if (const int32_t st = missing_output(t, mask,
                                        {{VSL_SS_POOLED_MEAN, fPooledMean}, {VSL_SS_POOLED_COV, fPooledCov},
                                         {VSL_SS_GROUP_MEAN, fGroupMeans}, {VSL_SS_GROUP_COV, fGroupCovs}});
      st != 0)
    return st;
  // Width in bytes of one entry of the integer arrays. The group indices and the covariance
  // selection below are both walked with it, so it has to agree with the task's integer width.
  const size_t step = t.head.int_width ? 8 : 4;
  const auto group = [&](rvn_int j) { return int_at(t, static_cast<const char*>(g) + j * step, -1); };
  rvn_int ngroups = 0;
  // This scan rejects negative indices before anything is sized or written, since k later indexes
  // the arrays directly. G is the largest index plus one: indices 0, 2, 2 give G = 3, with group 1
  // empty.
  for (rvn_int j = 0; j < v.n; ++j) {
    if (group(j) < 0) return VSL_SS_ERROR_BAD_GROUP_INDC;
    ngroups = std::max(ngroups, group(j) + 1);
  }
  const auto p = static_cast<size_t>(v.p), G = static_cast<size_t>(ngroups);
  // dev holds one p by p block per group. Entry (a, b) of group k sits at (k * p + a) * p + b,
  // which is the k * p * p + a used by the output loops once a runs over the whole block.
  std::vector<double> count(cells(G), 0), mean(cells(G, p), 0), total(cells(p), 0), dev(cells(G, p, p), 0);
  for (rvn_int j = 0; j < v.n; ++j) {
    const auto k = static_cast<size_t>(group(j));
    count[k] += 1;
    for (size_t i = 0; i < p; ++i) {
      mean[k * p + i] += v.at(static_cast<rvn_int>(i), j);
      total[i] += v.at(static_cast<rvn_int>(i), j);
    }
  }
  // The lower bound of 1 keeps an empty group's mean at 0 instead of dividing 0 by 0.
  for (size_t k = 0; k < G; ++k)
    for (size_t i = 0; i < p; ++i) mean[k * p + i] /= std::max(count[k], 1.0);
  // A second pass over the data, because the deviations need the finished group means. Both
  // triangles are accumulated, so each block is full storage.
  for (rvn_int j = 0; j < v.n; ++j) {
    const auto k = static_cast<size_t>(group(j));
    for (size_t a = 0; a < p; ++a)
      for (size_t b = 0; b < p; ++b)
        dev[(k * p + a) * p + b] += (v.at(static_cast<rvn_int>(a), j) - mean[k * p + a]) *
                                     (v.at(static_cast<rvn_int>(b), j) - mean[k * p + b]);
  }
  if (mask & VSL_SS_POOLED_MEAN)
    for (size_t i = 0; i < p; ++i) v.put(fPooledMean, static_cast<rvn_int>(i), total[i] / static_cast<double>(v.n));
  if (mask & VSL_SS_GROUP_MEAN)
    for (size_t k = 0; k < G * p; ++k) v.put(fGroupMeans, static_cast<rvn_int>(k), mean[k]);
  if (mask & VSL_SS_POOLED_COV) {
    // N - G must be positive to serve as a divisor. Any means asked for have already been stored
    // when this error is returned.
    if (static_cast<double>(v.n) <= static_cast<double>(G)) return VSL_SS_ERROR_BAD_OBSERV_N;
    for (size_t a = 0; a < p * p; ++a) {
      double sum = 0;
      // Deviations are taken from each group's own mean, so differences between groups do not
      // enter. With p = 1 and groups {1, 3} and {5, 9}, the sums are 2 and 8, and the result is 10
      // / (4 - 2) = 5.
      for (size_t k = 0; k < G; ++k) sum += dev[k * p * p + a];
      v.put(fPooledCov, static_cast<rvn_int>(a), sum / static_cast<double>(v.n - ngroups));
    }
  }
  if (mask & VSL_SS_GROUP_COV) {
    const void* want = t.field[fGroupCovIndices];
    size_t slot = 0;
    for (size_t k = 0; k < G; ++k) {
      // A null selection array means every group is wanted.
      if (want != nullptr && int_at(t, static_cast<const char*>(want) + k * step, 1) == 0) continue;
      // Results are packed by slot, not by group number: a selection of 1, 0, 1 puts group 2 in
      // the second block. The divisor is at least 1, so a group with one observation or none
      // yields zeros.
      for (size_t a = 0; a < p * p; ++a)
        v.put(fGroupCovs, static_cast<rvn_int>(slot * p * p + a), dev[k * p * p + a] / std::max(count[k] - 1, 1.0));
      ++slot;
    }
  }
  return VSL_STATUS_OK;
}

// Partial covariance and correlation of the variables marked 1 in the
// partial-covariance indices given those marked -1, from the covariance
// matrix of the task (full storage): S_yy - S_yz S_zz^-1 S_zy, by
// Gaussian elimination on S_zz; results full, y by y.
template <class T>
int32_t partial(const Task& t, uint64_t mask) {
  const rvn_int p = int_at(t, t.head.dimension, 0);
  const T* cov = static_cast<const T*>(t.field[fCov]);
  const void* idx = t.field[fPartialIdx];
  if (cov == nullptr || idx == nullptr) return VSL_SS_ERROR_BAD_OUTPUT_ADDR;
  if (const int32_t st =
          missing_output(t, mask, {{VSL_SS_PARTIAL_COV, fPartialCov}, {VSL_SS_PARTIAL_COR, fPartialCor}});
      st != 0)
    return st;
  const size_t step = t.head.int_width ? 8 : 4;
  std::vector<rvn_int> y, z;
  for (rvn_int i = 0; i < p; ++i) {
    const rvn_int k = int_at(t, static_cast<const char*>(idx) + i * step, 0);
    // Variables marked with other values join neither list and have no effect on the result. The
    // order within y and z fixes the row order of everything below.
    if (k == 1) y.push_back(i);
    if (k == -1) z.push_back(i);
  }
  const size_t ny = y.size(), nz = z.size();
  // X = S_zz^-1 S_zy, solved in place with partial pivoting.
  std::vector<double> a(cells(nz, nz)), x(cells(nz, ny));
  for (size_t r = 0; r < nz; ++r) {
    for (size_t c = 0; c < nz; ++c) a[r * nz + c] = cov[z[r] * p + z[c]];
    for (size_t c = 0; c < ny; ++c) x[r * ny + c] = cov[z[r] * p + y[c]];
  }
  for (size_t col = 0; col < nz; ++col) {
    // The largest remaining entry of the column becomes the pivot, which limits the growth of
    // rounding errors. If even that entry is exactly zero, S_zz cannot be solved and nothing has
    // been stored yet.
    size_t piv = col;
    for (size_t r = col + 1; r < nz; ++r)
      if (std::fabs(a[r * nz + col]) > std::fabs(a[piv * nz + col])) piv = r;
    if (a[piv * nz + col] == 0) return VSL_SS_ERROR_BAD_PARAMETER;
    // Whole rows of both sides are exchanged. This reorders equations and not unknowns, so row k
    // of x still belongs to z[k].
    for (size_t c = 0; c < nz; ++c) std::swap(a[col * nz + c], a[piv * nz + c]);
    for (size_t c = 0; c < ny; ++c) std::swap(x[col * ny + c], x[piv * ny + c]);
    // Rows above and below the pivot are both cleared, leaving a diagonal and no back
    // substitution. The pivot rows are not scaled to 1, so the division by a[k * nz + k] is left
    // to the sum that forms pc.
    for (size_t r = 0; r < nz; ++r) {
      if (r == col) continue;
      const double f = a[r * nz + col] / a[col * nz + col];
      for (size_t c = 0; c < nz; ++c) a[r * nz + c] -= f * a[col * nz + c];
      for (size_t c = 0; c < ny; ++c) x[r * ny + c] -= f * x[col * ny + c];
    }
  }
  std::vector<double> pc(cells(ny, ny));
  for (size_t r = 0; r < ny; ++r)
    for (size_t c = 0; c < ny; ++c) {
      // With one y and one z, S_yy = S_zz = 1 and S_yz = 0.5, this gives 1 - 0.5 * 0.5 = 0.75.
      // With no z variables it is simply S_yy.
      double v = cov[y[r] * p + y[c]];
      for (size_t k = 0; k < nz; ++k) v -= cov[y[r] * p + z[k]] * x[k * ny + c] / a[k * nz + k];
      pc[r * ny + c] = v;
    }
  T* out_cov = static_cast<T*>(const_cast<void*>(t.field[fPartialCov]));
  T* out_cor = static_cast<T*>(const_cast<void*>(t.field[fPartialCor]));
  for (size_t r = 0; r < ny; ++r)
    for (size_t c = 0; c < ny; ++c) {
      if ((mask & VSL_SS_PARTIAL_COV) && out_cov) out_cov[r * ny + c] = static_cast<T>(pc[r * ny + c]);
      if ((mask & VSL_SS_PARTIAL_COR) && out_cor)
        out_cor[r * ny + c] = static_cast<T>(pc[r * ny + c] / std::sqrt(pc[r * ny + r] * pc[c * ny + c]));
    }
  return VSL_STATUS_OK;
}

// The nearest correlation matrix by spectral clipping: the eigenvalues of
// the given correlation matrix (full storage, by cyclic Jacobi rotations)
// below a small positive floor raised to it, the matrix rebuilt and scaled
// back to a unit diagonal.
template <class T>
int32_t parametrize(const Task& t) {
  const rvn_int p = int_at(t, t.head.dimension, 0);
  const T* cor = static_cast<const T*>(t.field[fParamCor]);
  T* out = static_cast<T*>(const_cast<void*>(t.field[fParamOut]));
  if (cor == nullptr || out == nullptr) return VSL_SS_ERROR_BAD_OUTPUT_ADDR;
  const auto n = static_cast<size_t>(p);
  std::vector<double> a(cells(n, n)), v(cells(n, n), 0.0);
  // The input is read only here and out is written only in the last loop, so both may be the same
  // array.
  for (size_t i = 0; i < n * n; ++i) a[i] = cor[i];
  for (size_t i = 0; i < n; ++i) v[i * n + i] = 1;
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) off += a[i * n + j] * a[i * n + j];
    // off sums the squares above the diagonal, so the bound corresponds to entries of roughly
    // 1e-15. The sweep limit ends the loop if that is not reached.
    if (off < 1e-30) break;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) {
        // An entry that is already zero needs no rotation, and theta would divide by it.
        if (a[i * n + j] == 0) continue;
        const double theta = (a[j * n + j] - a[i * n + i]) / (2 * a[i * n + j]);
        // The tangent of smaller size, at most 1, of the two that zero a(i, j). For unit diagonal
        // entries and 0.5 between them, theta = 0, tn = 1, and the diagonal becomes 0.5 and 1.5.
        const double tn = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(tn * tn + 1), s = tn * c;
        // Columns i and j first, then rows i and j of that result: together J' A J, which keeps a
        // symmetric and its eigenvalues unchanged.
        for (size_t k = 0; k < n; ++k) {
          const double aki = a[k * n + i], akj = a[k * n + j];
          a[k * n + i] = c * aki - s * akj;
          a[k * n + j] = s * aki + c * akj;
        }
        for (size_t k = 0; k < n; ++k) {
          const double aik = a[i * n + k], ajk = a[j * n + k];
          a[i * n + k] = c * aik - s * ajk;
          a[j * n + k] = s * aik + c * ajk;
        }
        // The same rotation on the columns of v, so that column k ends as the eigenvector for a(k,
        // k).
        for (size_t k = 0; k < n; ++k) {
          const double vki = v[k * n + i], vkj = v[k * n + j];
          v[k * n + i] = c * vki - s * vkj;
          v[k * n + j] = s * vki + c * vkj;
        }
      }
  }
  // The floor also keeps the diagonal of b positive for the square root below. An off-diagonal 1.2
  // in a 2 by 2 matrix has eigenvalues 2.2 and -0.2; the latter is raised to 1e-8, and the
  // rescaled off-diagonal comes out just under 1.
  constexpr double kFloor = 1e-8;
  std::vector<double> b(cells(n, n), 0.0);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      for (size_t k = 0; k < n; ++k) b[i * n + j] += v[i * n + k] * std::max(a[k * n + k], kFloor) * v[j * n + k];
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      out[i * n + j] = static_cast<T>(b[i * n + j] / std::sqrt(b[i * n + i] * b[j * n + j]));
  return VSL_STATUS_OK;
}

}  // namespace

// The entries in double.
RVN_RNG_EXPORT int32_t _vsldSSPooledCovariance(void* task, uint64_t mask, rvn_int method, const void*) {
  // An unknown method is refused before the task is touched.
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return pooled<double>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vsldSSPartialCovariance(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return partial<double>(t, mask); });
}
// The estimate mask is ignored: there is a single result, stored whenever its address is set.
RVN_RNG_EXPORT int32_t _vsldSSCorParametrization(void* task, uint64_t, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return parametrize<double>(t); });
}

// The entries in float.
RVN_RNG_EXPORT int32_t _vslsSSPooledCovariance(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return pooled<float>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vslsSSPartialCovariance(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return partial<float>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vslsSSCorParametrization(void* task, uint64_t, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return parametrize<float>(t); });
}
