// Missing values (EM and multiple imputation).

#include "ss_linear.hpp"

using namespace rvn::standin::ss;

// The stream kernels of this library, for the imputations' draws.
extern "C" int32_t __vslNewStreamEx(void** stream, int32_t brng, int32_t n, const uint32_t* words);
extern "C" int32_t __vslDeleteStream(void** stream);
extern "C" int32_t _vsldRngGaussian(int32_t method, void* stream, int32_t n, double* r, double a, double sigma);
extern "C" int32_t _vsldRngGamma(int32_t method, void* stream, int32_t n, double* r, double alpha, double a,
                                 double beta);

namespace {

// The conditional normal law of the missing coordinates of one
// observation given the observed ones: its mean (written into the row)
// and the Cholesky factor of its covariance.
struct Conditional {
  std::vector<size_t> obs, mis;
  std::vector<double> factor;  // mis by mis
};
bool conditional(const double* row, const std::vector<char>& missing, const std::vector<double>& mu,
                 const std::vector<double>& sigma, size_t q, double* completed, Conditional& c) {
  c.obs.clear();
  c.mis.clear();
  for (size_t k = 0; k < q; ++k) (missing[k] ? c.mis : c.obs).push_back(k);
  const size_t no = c.obs.size(), nm = c.mis.size();
  for (size_t k = 0; k < q; ++k) completed[k] = row[k];
  if (nm == 0) return true;
  // Solve Sigma_OO [B' | r] = [Sigma_OM | x_O - mu_O].
  std::vector<double> soo(cells(no, no)), rhs(cells(no, nm + 1));
  for (size_t a = 0; a < no; ++a) {
    for (size_t b = 0; b < no; ++b) soo[a * no + b] = sigma[c.obs[a] * q + c.obs[b]];
    for (size_t m = 0; m < nm; ++m) rhs[a * (nm + 1) + m] = sigma[c.obs[a] * q + c.mis[m]];
    rhs[a * (nm + 1) + nm] = row[c.obs[a]] - mu[c.obs[a]];
  }
  if (no > 0 && !cholesky(soo, no)) return false;
  for (size_t col = 0; col <= nm; ++col) {
    for (size_t a = 0; a < no; ++a) {
      double t = rhs[a * (nm + 1) + col];
      for (size_t k = 0; k < a; ++k) t -= soo[a * no + k] * rhs[k * (nm + 1) + col];
      rhs[a * (nm + 1) + col] = t / soo[a * no + a];
    }
    for (size_t a = no; a-- > 0;) {
      double t = rhs[a * (nm + 1) + col];
      for (size_t k = a + 1; k < no; ++k) t -= soo[k * no + a] * rhs[k * (nm + 1) + col];
      rhs[a * (nm + 1) + col] = t / soo[a * no + a];
    }
  }
  c.factor.assign(cells(nm, nm), 0.0);
  for (size_t m = 0; m < nm; ++m) {
    double v = mu[c.mis[m]];
    for (size_t a = 0; a < no; ++a) v += sigma[c.mis[m] * q + c.obs[a]] * rhs[a * (nm + 1) + nm];
    completed[c.mis[m]] = v;
    for (size_t l = 0; l < nm; ++l) {
      double s = sigma[c.mis[m] * q + c.mis[l]];
      for (size_t a = 0; a < no; ++a) s -= sigma[c.mis[m] * q + c.obs[a]] * rhs[a * (nm + 1) + l];
      c.factor[m * nm + l] = s;
    }
  }
  // A conditional variance of zero (a coordinate the others determine)
  // leaves that coordinate at its mean.
  for (size_t m = 0; m < nm; ++m) c.factor[m * nm + m] += 1e-300;
  return cholesky(c.factor, nm);
}

// The EM iterations of the model from the start mu, sigma, until the
// largest change is within accuracy relative to the estimates' size. False
// where an observation's conditional law cannot be formed.
bool em_iterations(const std::vector<double>& x, const std::vector<char>& miss, size_t N, size_t Q, int iterations,
                   double accuracy, std::vector<double>& mu, std::vector<double>& sigma) {
  std::vector<double> row(Q);
  std::vector<char> rmiss(Q);
  Conditional cond;
  for (int it = 0; it < iterations; ++it) {
    std::vector<double> s1(Q, 0.0), s2(cells(Q, Q), 0.0);
    for (size_t j = 0; j < N; ++j) {
      std::copy(miss.begin() + static_cast<std::ptrdiff_t>(j * Q), miss.begin() + static_cast<std::ptrdiff_t>((j + 1) * Q), rmiss.begin());
      if (!conditional(&x[j * Q], rmiss, mu, sigma, Q, row.data(), cond)) return false;
      for (size_t a = 0; a < Q; ++a) {
        s1[a] += row[a];
        for (size_t b = 0; b < Q; ++b) s2[a * Q + b] += row[a] * row[b];
      }
      const size_t nm = cond.mis.size();
      for (size_t a = 0; a < nm; ++a)
        for (size_t b = 0; b < nm; ++b) {
          double c = 0;
          for (size_t k = 0; k <= std::min(a, b); ++k) c += cond.factor[a * nm + k] * cond.factor[b * nm + k];
          s2[cond.mis[a] * Q + cond.mis[b]] += c;
        }
    }
    double change = 0, size = 0;
    for (size_t a = 0; a < Q; ++a) {
      const double nm = s1[a] / static_cast<double>(N);
      change = std::max(change, std::fabs(nm - mu[a]));
      size = std::max(size, std::fabs(nm));
      mu[a] = nm;
    }
    for (size_t a = 0; a < Q; ++a)
      for (size_t b = 0; b < Q; ++b) {
        const double ns = s2[a * Q + b] / static_cast<double>(N) - mu[a] * mu[b];
        change = std::max(change, std::fabs(ns - sigma[a * Q + b]));
        size = std::max(size, std::fabs(ns));
        sigma[a * Q + b] = ns;
      }
    if (change <= accuracy * (1 + size)) break;
  }
  return true;
}

// count standard normal numbers from the stream into z.
void standard_normals(void* stream, double* z, size_t count) {
  if (count > 0) _vsldRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, stream, static_cast<int32_t>(count), z, 0.0, 1.0);
}

// The P-step of data augmentation: Sigma from the inverse Wishart law of
// n - 1 degrees and the completed data's scatter, then the mean given Sigma,
// drawn from the stream. False where the scatter or the draw is not
// positive definite.
bool posterior_draw(void* stream, const std::vector<double>& completed, size_t N, size_t Q, std::vector<double>& z,
                    std::vector<double>& mu_c, std::vector<double>& sigma_c) {
  std::vector<double> mean(Q, 0.0), scatter(cells(Q, Q), 0.0);
  for (size_t j = 0; j < N; ++j)
    for (size_t a = 0; a < Q; ++a) mean[a] += completed[j * Q + a] / static_cast<double>(N);
  for (size_t j = 0; j < N; ++j)
    for (size_t a = 0; a < Q; ++a)
      for (size_t b = 0; b < Q; ++b)
        scatter[a * Q + b] += (completed[j * Q + a] - mean[a]) * (completed[j * Q + b] - mean[b]);
  // W = (L A)(L A)' ~ Wishart(n - 1, scatter^-1), L L' = scatter^-1
  // (from the factor U of the scatter, L = U^-T); Sigma = W^-1 =
  // (U' A^-T)(A^-1 U) with A lower, A_ii^2 chi-square of n - 1 - i.
  std::vector<double> u = scatter;
  if (!cholesky(u, Q)) return false;
  std::vector<double> a(cells(Q, Q), 0.0);
  standard_normals(stream, z.data(), Q * (Q - 1) / 2);
  for (size_t i = 0, at = 0; i < Q; ++i) {
    double g = 0;
    _vsldRngGamma(0, stream, 1, &g, (static_cast<double>(N) - 1 - static_cast<double>(i)) / 2, 0.0, 2.0);
    a[i * Q + i] = std::sqrt(g);
    for (size_t k = 0; k < i; ++k) a[i * Q + k] = z[at++];
  }
  // Sigma = G G' with G = U A^-T: solve G A' = U by columns.
  std::vector<double> g(cells(Q, Q), 0.0);
  for (size_t r = 0; r < Q; ++r)
    for (size_t c = Q; c-- > 0;) {
      double s = u[r * Q + c];
      for (size_t k = c + 1; k < Q; ++k) s -= g[r * Q + k] * a[k * Q + c];
      g[r * Q + c] = s / a[c * Q + c];
    }
  for (size_t r = 0; r < Q; ++r)
    for (size_t c = 0; c < Q; ++c) {
      double s = 0;
      for (size_t k = 0; k < Q; ++k) s += g[r * Q + k] * g[c * Q + k];
      sigma_c[r * Q + c] = s;
    }
  std::vector<double> f = sigma_c;
  if (!cholesky(f, Q)) return false;
  standard_normals(stream, z.data(), Q);
  for (size_t r = 0; r < Q; ++r) {
    double e = 0;
    for (size_t k = 0; k <= r; ++k) e += f[r * Q + k] * z[k];
    mu_c[r] = mean[r] + e / std::sqrt(static_cast<double>(N));
  }
  return true;
}

// The estimator's parameters (VSL_SS_MI_PARAMS_N of them, in this order).
struct Imputation {
  double em_iter, da_iter, accuracy, copies, marker, seed;
};

// The parameters read and tested; no prior is taken. Answers the status.
template <class T>
int32_t read_imputation(const Task& t, Imputation& s) {
  const rvn_int np = int_at(t, t.field[fMvN], 0);
  const T* params = static_cast<const T*>(t.field[fMvParams]);
  if (np < VSL_SS_MI_PARAMS_N || params == nullptr) return VSL_SS_ERROR_BAD_PARAMETER;
  s = Imputation{params[0], params[1], params[2], params[3], params[4], params[5]};
  if (!(s.em_iter >= 1 && s.em_iter <= 1e6) || !(s.da_iter >= 0 && s.da_iter <= 1e6) || !(s.accuracy > 0) ||
      !(s.copies >= 0 && s.copies <= 1e6) || !(s.seed >= 0 && s.seed < 4294967296.0) ||
      int_at(t, t.field[fMvPriorN], 0) != 0)
    return VSL_SS_ERROR_BAD_PARAMETER;
  return VSL_STATUS_OK;
}

// The observations, observation after observation: x the values (zero
// where missing), miss which are missing (equal to the marker, or NaN where
// the marker is NaN), missing how many are.
struct Observed {
  size_t n, q;
  std::vector<double> x;
  std::vector<char> miss;
  size_t missing = 0;
};

template <class T>
Observed read_observed(const View<T>& v, double marker) {
  const bool nan_marks = std::isnan(marker);
  Observed o{static_cast<size_t>(v.n), static_cast<size_t>(v.p), {}, {}};
  const size_t N = o.n, Q = o.q;
  o.x.resize(cells(N, Q));
  o.miss.resize(cells(N, Q));
  for (size_t j = 0; j < N; ++j)
    for (size_t k = 0; k < Q; ++k) {
      const double e = v.at(static_cast<rvn_int>(k), static_cast<rvn_int>(j));
      o.miss[j * Q + k] = nan_marks ? std::isnan(e) : e == marker;
      o.missing += o.miss[j * Q + k];
      o.x[j * Q + k] = o.miss[j * Q + k] ? 0.0 : e;
    }
  return o;
}

// The start of the EM iterations: the caller's initial estimates (the mean,
// then the covariance's lower triangle by rows) where all P are given, or
// each variable's observed mean and variance. False where a variable has
// fewer than two observed values.
template <class T>
bool start_estimates(const Task& t, const Observed& o, size_t P, std::vector<double>& mu, std::vector<double>& sigma) {
  const size_t N = o.n, Q = o.q;
  const T* init = static_cast<const T*>(t.field[fMvInit]);
  if (init != nullptr && int_at(t, t.field[fMvInitN], 0) >= static_cast<rvn_int>(P)) {
    for (size_t k = 0; k < Q; ++k) mu[k] = init[k];
    for (size_t a = 0, at = Q; a < Q; ++a)
      for (size_t b = 0; b <= a; ++b, ++at) sigma[a * Q + b] = sigma[b * Q + a] = init[at];
    return true;
  }
  for (size_t k = 0; k < Q; ++k) {
    double s = 0, s2 = 0, c = 0;
    for (size_t j = 0; j < N; ++j)
      if (!o.miss[j * Q + k]) s += o.x[j * Q + k], s2 += o.x[j * Q + k] * o.x[j * Q + k], c += 1;
    if (c < 2) return false;
    mu[k] = s / c;
    sigma[k * Q + k] = std::max(s2 / c - mu[k] * mu[k], 1e-12);
  }
  return true;
}

// The caller's estimates array: slot after slot of P values, the mean and
// the covariance's lower triangle by rows; a slot it has no room for is
// not stored.
template <class T>
struct EstimateSlots {
  T* out;
  rvn_int room;
  size_t q, per_slot;
  void put(size_t slot, const std::vector<double>& mean, const std::vector<double>& cov) const {
    if (out == nullptr || static_cast<size_t>(room) < (slot + 1) * per_slot) return;
    T* e = out + slot * per_slot;
    for (size_t k = 0; k < q; ++k) e[k] = static_cast<T>(mean[k]);
    for (size_t a = 0, at = q; a < q; ++a)
      for (size_t b = 0; b <= a; ++b, ++at) e[at] = static_cast<T>(cov[a * q + b]);
  }
};

// The I-step of data augmentation: every observation completed with its
// missing values drawn from their conditional law under mu, sigma. False
// where a conditional law cannot be formed.
bool impute_step(void* stream, const Observed& o, const std::vector<double>& mu, const std::vector<double>& sigma,
                 std::vector<double>& completed, std::vector<double>& z, std::vector<char>& rmiss, Conditional& cond) {
  const size_t N = o.n, Q = o.q;
  for (size_t j = 0; j < N; ++j) {
    std::copy(o.miss.begin() + static_cast<std::ptrdiff_t>(j * Q), o.miss.begin() + static_cast<std::ptrdiff_t>((j + 1) * Q), rmiss.begin());
    if (!conditional(&o.x[j * Q], rmiss, mu, sigma, Q, &completed[j * Q], cond)) return false;
    const size_t nm = cond.mis.size();
    standard_normals(stream, z.data(), nm);
    for (size_t a = 0; a < nm; ++a) {
      double e = 0;
      for (size_t k = 0; k <= a; ++k) e += cond.factor[a * nm + k] * z[k];
      completed[j * Q + cond.mis[a]] += e;
    }
  }
  return true;
}

// Data augmentation, copy after copy, on one MT19937 stream of the seed:
// each copy starts from the EM estimates mu, sigma and alternates T times
// the I-step and the P-step, then keeps a last I-step's missing values (in
// simulated, in storage order) and its last mean and covariance draw (in
// the estimates' slot after the EM one). Answers the status.
template <class T>
int32_t augment(const Imputation& s, const Observed& o, const std::vector<double>& mu,
                const std::vector<double>& sigma, T* simulated, const EstimateSlots<T>& estimates) {
  const size_t N = o.n, Q = o.q, m = static_cast<size_t>(s.copies);
  const int iterations = static_cast<int>(s.da_iter);
  void* stream = nullptr;
  const auto word = static_cast<uint32_t>(s.seed);
  if (__vslNewStreamEx(&stream, VSL_BRNG_MT19937, 1, &word) != 0) return VSL_SS_ERROR_ALLOCATION_FAILURE;
  int32_t status = VSL_STATUS_OK;
  std::vector<double> completed(cells(N, Q)), z(cells(Q, Q + 1));
  std::vector<char> rmiss(Q);
  Conditional cond;
  for (size_t copy = 0; copy < m && status == 0; ++copy) {
    std::vector<double> mu_c = mu, sigma_c = sigma;
    for (int it = 0; it <= iterations; ++it) {
      if (!impute_step(stream, o, mu_c, sigma_c, completed, z, rmiss, cond)) {
        status = VSL_SS_ERROR_BAD_OBSERV_N;
        break;
      }
      if (it == iterations) break;
      if (!posterior_draw(stream, completed, N, Q, z, mu_c, sigma_c)) {
        status = VSL_SS_ERROR_BAD_OBSERV_N;
        break;
      }
    }
    if (status != 0) break;
    size_t at = copy * o.missing;
    for (size_t j = 0; j < N; ++j)
      for (size_t k = 0; k < Q; ++k)
        if (o.miss[j * Q + k]) simulated[at++] = static_cast<T>(completed[j * Q + k]);
    estimates.put(1 + copy, mu_c, sigma_c);
  }
  __vslDeleteStream(&stream);
  return status;
}

// Missing values of the multivariate normal model: the maximum-likelihood
// mean and covariance by the EM algorithm, then m multiple imputations by
// data augmentation (Schafer, 1997) from them: each copy alternates T
// times drawing the missing values from their conditional laws and the
// mean and covariance from their posterior under the non-informative
// prior (an inverse Wishart draw by Bartlett's decomposition); the copy
// keeps its last draw of the missing values.
//
// Parameters (VSL_SS_MI_PARAMS_N): largest number of EM iterations, data
// augmentation iterations T, EM accuracy, number of copies m, the value
// that marks a missing observation (NaN: NaN marks it), the seed of the
// MT19937 stream of the draws. Optional initial estimates: the mean, then
// the covariance's lower triangle by rows. Results: the imputed values,
// m copies of one value per missing entry in storage order; the estimates,
// the EM mean and covariance (same layout), then, where there is room,
// each copy's last mean and covariance draw. No prior is taken.
template <class T>
int32_t missing_values(const Task& t) {
  const View<T> v(t);
  Imputation s{};
  if (const int32_t st = read_imputation<T>(t, s); st != VSL_STATUS_OK) return st;
  const Observed o = read_observed(v, s.marker);
  const size_t Q = o.q, P = Q + cells(Q, Q + 1) / 2, m = static_cast<size_t>(s.copies);
  T* simulated = v.out(fMvSimul);
  const EstimateSlots<T> estimates{v.out(fMvEst), int_at(t, t.field[fMvEstN], 0), Q, P};
  const rvn_int nsim = int_at(t, t.field[fMvSimulN], 0), nest = estimates.room;
  if ((m > 0 && o.missing > 0 && (simulated == nullptr || static_cast<size_t>(nsim) < m * o.missing)) ||
      (estimates.out != nullptr && static_cast<size_t>(nest) < P) || (estimates.out == nullptr && nest > 0))
    return VSL_SS_ERROR_BAD_OUTPUT_ADDR;
  std::vector<double> mu(Q, 0.0), sigma(cells(Q, Q), 0.0);
  if (!start_estimates<T>(t, o, P, mu, sigma)) return VSL_SS_ERROR_BAD_OBSERV_N;
  if (!em_iterations(o.x, o.miss, o.n, Q, static_cast<int>(s.em_iter), s.accuracy, mu, sigma))
    return VSL_SS_ERROR_BAD_OBSERV_N;
  estimates.put(0, mu, sigma);
  if (m == 0 || o.missing == 0) return VSL_STATUS_OK;
  return augment(s, o, mu, sigma, simulated, estimates);
}

}  // namespace

// The entries in double.
RVN_RNG_EXPORT int32_t _vsldSSMissingValues(void* task, uint64_t, rvn_int method, const void*) {
  if (method != VSL_SS_METHOD_MI) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return missing_values<double>(t); });
}

// The entries in float.
RVN_RNG_EXPORT int32_t _vslsSSMissingValues(void* task, uint64_t, rvn_int method, const void*) {
  if (method != VSL_SS_METHOD_MI) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return missing_values<float>(t); });
}
