// The basic estimates (moments, sums, skewness, kurtosis, variation,
// covariance, correlation, cross-products) of a sample large enough for
// several blocks and a partial one, in both observation storages, with and
// without weights, with every variable or some left out by the indices, in
// double and single precision, on data near 0 and on data with a large
// common offset, each estimate asked for alone and all together, against
// the two-pass formulas computed here in long double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "rvn_vsl.h"

namespace {

// 1237 is prime, so no block size from 2 to 1236 divides it and a partial block is left whatever
// size is used.
constexpr rvn_int kP = 5, kN = 1237;
// Fills every output before the computation. It is exact in float as well as double, so an
// untouched cell can be compared for equality.
constexpr double kUntouched = -777;

// Lets check_case be written once for both precisions. The primary template has no definition, so
// any other type fails to compile.
template <class T>
struct Api;
template <>
struct Api<double> {
  static constexpr auto new_task = vsldSSNewTask;
  static constexpr auto edit = vsldSSEditTask;
  static constexpr auto compute = vsldSSCompute;
};
template <>
struct Api<float> {
  static constexpr auto new_task = vslsSSNewTask;
  static constexpr auto edit = vslsSSEditTask;
  static constexpr auto compute = vslsSSCompute;
};

// What the plain formulas give for one variable, from the values as stored.
struct Reference {
  // The index is the power, so element 0 of both arrays stays unused. var is the unbiased
  // variance, not cen[2] over the weight sum.
  long double mean, raw[5], cen[5], var;  // raw and central sums of powers 1 to 4, weighted
};

struct Sample {
  // Holds the values after rounding to the tested precision, widened again, so the reference works
  // on the very numbers the library is given.
  std::vector<long double> value[kP];  // value[i][j], observation j of variable i
  std::vector<long double> weight;
  // The sum of the weights and the sum of their squares, both needed for the unbiased denominator.
  long double wsum = 0, w2 = 0;
};

// Skewed, correlated variables of different scales around offset + i.
template <class T>
Sample make_sample(double offset, bool weighted) {
  Sample s;
  // The fixed seed makes every call with the same arguments build the same sample, so a failing
  // case can be repeated.
  uint64_t state = 12345;
  auto uniform = [&] {
    // The 64-bit product wraps by design of the generator. The top 53 bits times 2^-53 give a
    // double in [0, 1).
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<double>(state >> 11) * 0x1p-53;
  };
  for (auto& v : s.value) v.resize(kN);
  s.weight.resize(kN);
  for (rvn_int j = 0; j < kN; ++j) {
    // One draw shared by all the variables of an observation is what correlates them; the squared
    // u below skews each one. Variable 4 at offset 0 thus lies between 4 and 9.5.
    const double common = uniform();
    for (rvn_int i = 0; i < kP; ++i) {
      const double u = uniform();
      const double x = offset + static_cast<double>(i) + 0.5 * common + static_cast<double>(i + 1) * u * u;
      s.value[i][static_cast<size_t>(j)] = static_cast<T>(x);
    }
    // Weights run from 0.25 to 2.25. Without weights no number is drawn here, so from the second
    // observation on the values differ from those of the weighted sample.
    s.weight[static_cast<size_t>(j)] = weighted ? static_cast<T>(0.25 + 2 * uniform()) : 1;
  }
  for (long double w : s.weight) s.wsum += w, s.w2 += w * w;
  return s;
}

// Two passes, because the central sums need the finished mean. In each, t starts at weight times
// value and gains one factor per turn, so turn e adds the e-th power.
Reference reference(const Sample& s, rvn_int i) {
  Reference r{};
  const auto& x = s.value[i];
  for (size_t j = 0; j < x.size(); ++j)
    for (long double e = 1, t = s.weight[j] * x[j]; e <= 4; ++e, t *= x[j]) r.raw[static_cast<int>(e)] += t;
  r.mean = r.raw[1] / s.wsum;
  for (size_t j = 0; j < x.size(); ++j) {
    const long double d = x[j] - r.mean;
    for (long double e = 1, t = s.weight[j] * d; e <= 4; ++e, t *= d) r.cen[static_cast<int>(e)] += t;
  }
  // Without weights both sums are 1237, and the denominator is 1237 - 1237 / 1237 = 1236, the
  // usual n - 1.
  r.var = r.cen[2] / (s.wsum - s.w2 / s.wsum);
  return r;
}

// The means in r must already be filled in for a and b. For a == b the result is the variable's
// second central sum.
long double cross(const Sample& s, const Reference* r, rvn_int a, rvn_int b) {
  long double c = 0;
  for (size_t j = 0; j < s.weight.size(); ++j)
    c += s.weight[j] * (s.value[a][j] - r[a].mean) * (s.value[b][j] - r[b].mean);
  return c;
}

// The place of entry (a, b), a >= b, of a symmetric matrix in a storage.
size_t place(rvn_int storage, rvn_int a, rvn_int b) {
  // Lower packed goes row by row: (2, 1) follows the three entries of rows 0 and 1 and is at 3 + 1
  // = 4.
  if (storage == VSL_SS_MATRIX_STORAGE_L_PACKED) return static_cast<size_t>(a * (a + 1) / 2 + b);
  // Upper packed stores the pair as row b, column a: (3, 1) is at 5 - 0 + 2 = 7, as row 0 takes
  // places 0 to 4 and row 1 starts at 5.
  if (storage == VSL_SS_MATRIX_STORAGE_U_PACKED) return static_cast<size_t>(b * kP - b * (b - 1) / 2 + (a - b));
  // The full matrix's lower half; its mirror place is worked out by the caller.
  return static_cast<size_t>(a * kP + b);
}

// Every output of the basic estimates, its edit code and estimate bit.
enum Out { oMean, o2R, o3R, o4R, o2C, o3C, o4C, oSkew, oKurt, oVar, oSum, o2RS, o3RS, o4RS, o2CS, o3CS, o4CS, oCov, oCor, oCp, kOuts };
// Both tables are indexed by Out and must keep its order. The checks also rely on powers 2 to 4
// being neighbours (o2R + 1 is o3R) and on the matrices coming last, from oCov on.
const rvn_int kCodes[kOuts] = {VSL_SS_ED_MEAN,     VSL_SS_ED_2R_MOM, VSL_SS_ED_3R_MOM,  VSL_SS_ED_4R_MOM,  VSL_SS_ED_2C_MOM,
                               VSL_SS_ED_3C_MOM,   VSL_SS_ED_4C_MOM, VSL_SS_ED_SKEWNESS, VSL_SS_ED_KURTOSIS, VSL_SS_ED_VARIATION,
                               VSL_SS_ED_SUM,      VSL_SS_ED_2R_SUM, VSL_SS_ED_3R_SUM,  VSL_SS_ED_4R_SUM,  VSL_SS_ED_2C_SUM,
                               VSL_SS_ED_3C_SUM,   VSL_SS_ED_4C_SUM, VSL_SS_ED_COV,     VSL_SS_ED_COR,     VSL_SS_ED_CP};
const uint64_t kBits[kOuts] = {VSL_SS_MEAN,     VSL_SS_2R_MOM,   VSL_SS_3R_MOM,   VSL_SS_4R_MOM,   VSL_SS_2C_MOM,
                               VSL_SS_3C_MOM,   VSL_SS_4C_MOM,   VSL_SS_SKEWNESS, VSL_SS_KURTOSIS, VSL_SS_VARIATION,
                               VSL_SS_SUM,      VSL_SS_2R_SUM,   VSL_SS_3R_SUM,   VSL_SS_4R_SUM,   VSL_SS_2C_SUM,
                               VSL_SS_3C_SUM,   VSL_SS_4C_SUM,   VSL_SS_COV,      VSL_SS_COR,      VSL_SS_CP};

// Runs one computation and checks both what it wrote and what it left alone. A failed ASSERT
// leaves this function only, so check_all goes on with its next combination.
template <class T>
void check_case(rvn_int storage, bool weighted, bool some, double offset, rvn_int matrix_storage, uint64_t mask,
                double tol) {
  const Sample s = make_sample<T>(offset, weighted);
  std::vector<T> x(static_cast<size_t>(kP * kN)), w(static_cast<size_t>(kN));
  for (rvn_int i = 0; i < kP; ++i)
    for (rvn_int j = 0; j < kN; ++j)
      x[static_cast<size_t>(storage == VSL_SS_MATRIX_STORAGE_ROWS ? i * kN + j : j * kP + i)] =
          static_cast<T>(s.value[i][static_cast<size_t>(j)]);
  for (rvn_int j = 0; j < kN; ++j) w[static_cast<size_t>(j)] = static_cast<T>(s.weight[static_cast<size_t>(j)]);
  // A zero leaves the variable out; with some set, these are variables 1 and 3.
  const rvn_int indices[kP] = {1, some ? 0 : 1, 1, some ? 0 : 1, 1};
  rvn_int p = kP, n = kN, ms = matrix_storage;
  void* task = nullptr;
  ASSERT_EQ(Api<T>::new_task(&task, &p, &n, &storage, x.data(), weighted ? w.data() : nullptr, indices), 0);
  std::vector<T> out[kOuts];
  for (int o = 0; o < kOuts; ++o) {
    // Every output is registered whatever the mask, so a result nobody asked for lands in a
    // prefilled buffer and is noticed. Matrices get 25 cells even in packed storage, which uses
    // 15, so writing past the packed end shows too.
    out[o].assign(o >= oCov ? kP * kP : kP, static_cast<T>(kUntouched));
    ASSERT_EQ(Api<T>::edit(task, kCodes[o], out[o].data()), 0);
  }
  for (rvn_int code : {VSL_SS_ED_COV_STORAGE, VSL_SS_ED_COR_STORAGE, VSL_SS_ED_CP_STORAGE})
    ASSERT_EQ(Api<T>::edit(task, code, &ms), 0);
  ASSERT_EQ(Api<T>::compute(task, mask, VSL_SS_METHOD_FAST), 0);
  vslSSDeleteTask(&task);

  Reference r[kP];
  for (rvn_int i = 0; i < kP; ++i) r[i] = reference(s, i);
  // Each estimate within tol of the formula's value, on the scale of its
  // magnitude or, for what is central, of the spread's.
  auto expect = [&](const T* got, size_t at, long double want, long double scale, const std::string& what) {
    // A purely relative bound would fail for quantities that cancel to nearly 0, such as a third
    // central moment; scale gives those an absolute allowance. For a correlation of 0.5 with scale
    // 1 and tol 1e-12 the allowed error is 1.5e-12.
    EXPECT_LE(std::fabs(static_cast<long double>(got[at]) - want), tol * (std::fabs(want) + scale))
        << what << " at " << at << ": " << got[at] << " for " << static_cast<double>(want);
  };
  // Asking for any of the three matrices writes the means as well, even without the mean's own
  // bit.
  const bool mean_written = (mask & (VSL_SS_MEAN | VSL_SS_COV | VSL_SS_COR | VSL_SS_CP)) != 0;
  for (rvn_int i = 0; i < kP; ++i) {
    const auto k = static_cast<size_t>(i);
    const bool used = indices[i] != 0;
    for (int o = 0; o < oCov; ++o) {
      const bool asked = (mask & kBits[o]) != 0 || (o == oMean && mean_written);
      if (!used || !asked) EXPECT_EQ(out[o][k], static_cast<T>(kUntouched)) << "output " << o << " of variable " << i;
    }
    if (!used) continue;
    const Reference& q = r[i];
    // The spread used for scaling divides by the plain weight sum, unlike the unbiased variance in
    // q.var.
    const long double sd = std::sqrt(q.cen[2] / s.wsum), W = s.wsum;
    const std::string v = " of variable " + std::to_string(i);
    auto asked = [&](int o) { return (mask & kBits[o]) != 0; };
    if (mean_written) expect(out[oMean].data(), k, q.mean, 0, "mean" + v);
    for (int e = 2; e <= 4; ++e) {
      if (asked(o2R + e - 2)) expect(out[o2R + e - 2].data(), k, q.raw[e] / W, 0, "raw moment" + v);
      if (asked(o2RS + e - 2)) expect(out[o2RS + e - 2].data(), k, q.raw[e], 0, "raw sum" + v);
      // W times sd to the power e has the size of a central sum of that power, so odd sums near 0
      // are still judged by the spread.
      if (asked(o2CS + e - 2)) expect(out[o2CS + e - 2].data(), k, q.cen[e], W * std::pow(sd, e), "central sum" + v);
    }
    if (asked(oSum)) expect(out[oSum].data(), k, q.raw[1], 0, "sum" + v);
    // The second central moment is the unbiased variance, while the third and fourth below divide
    // by the weight sum.
    if (asked(o2C)) expect(out[o2C].data(), k, q.var, 0, "variance" + v);
    if (asked(o3C)) expect(out[o3C].data(), k, q.cen[3] / W, std::pow(sd, 3), "third central moment" + v);
    if (asked(o4C)) expect(out[o4C].data(), k, q.cen[4] / W, 0, "fourth central moment" + v);
    const long double m2 = q.cen[2] / W;
    // Skewness and kurtosis are built on m2, the second moment over the weight sum, and not on the
    // unbiased variance. Their scale of 1 matters when the result, or the kurtosis after
    // subtracting 3, is close to 0.
    if (asked(oSkew)) expect(out[oSkew].data(), k, (q.cen[3] / W) / std::pow(m2, 1.5L), 1, "skewness" + v);
    if (asked(oKurt)) expect(out[oKurt].data(), k, (q.cen[4] / W) / (m2 * m2) - 3, 1, "kurtosis" + v);
    if (asked(oVar)) expect(out[oVar].data(), k, std::sqrt(q.var) / q.mean, 0, "variation" + v);
  }
  // The matrices: the used pairs in the storage asked for, nothing else written.
  for (int o : {oCov, oCor, oCp}) {
    // Marks the cells that were due, so that the last loop can demand the fill value in all the
    // others: left-out variables, the unused packed tail, or the whole array if the matrix was not
    // asked for.
    std::vector<bool> written(static_cast<size_t>(kP * kP), false);
    if (mask & kBits[o])
      for (rvn_int a = 0; a < kP; ++a)
        for (rvn_int b = 0; b <= a; ++b) {
          if (indices[a] == 0 || indices[b] == 0) continue;
          // In a correlation the normalisation cancels, so the plain central sums are enough: on
          // the diagonal c equals sab and the result is 1.
          const long double c = cross(s, r, a, b), sab = std::sqrt(r[a].cen[2] * r[b].cen[2]);
          const long double unbiased = s.wsum - s.w2 / s.wsum;
          const long double want = o == oCov ? c / unbiased : o == oCp ? c : c / sab;
          const long double scale = o == oCov ? sab / unbiased : o == oCp ? sab : 1;
          const std::string what = std::string(o == oCov ? "covariance" : o == oCor ? "correlation" : "cross-product") +
                                   " (" + std::to_string(a) + ", " + std::to_string(b) + ")";
          // Full storage must hold both (a, b) and its mirror image. In packed storage the second
          // place repeats the first, which merely checks that cell twice.
          for (size_t at : {place(matrix_storage, a, b), matrix_storage == VSL_SS_MATRIX_STORAGE_FULL
                                                              ? static_cast<size_t>(b * kP + a)
                                                              : place(matrix_storage, a, b)}) {
            expect(out[o].data(), at, want, scale, what);
            written[at] = true;
          }
        }
    for (size_t at = 0; at < written.size(); ++at)
      if (!written[at]) EXPECT_EQ(out[o][at], static_cast<T>(kUntouched)) << "matrix " << o << " at " << at;
  }
}

template <class T>
void check_all(double offset, double tol) {
  uint64_t all = 0;
  for (uint64_t b : kBits) all |= b;
  // Single estimates and small mixes show whether a result depends on something that is computed
  // only when another estimate is requested too.
  const uint64_t masks[] = {all,
                            VSL_SS_MEAN,
                            VSL_SS_2C_MOM,
                            VSL_SS_SUM | VSL_SS_2R_SUM,
                            VSL_SS_3C_MOM | VSL_SS_4C_SUM,
                            VSL_SS_MEAN | VSL_SS_SKEWNESS,
                            VSL_SS_KURTOSIS | VSL_SS_VARIATION,
                            VSL_SS_4R_MOM | VSL_SS_3R_SUM,
                            VSL_SS_COV,
                            VSL_SS_COR | VSL_SS_2C_SUM,
                            VSL_SS_CP | VSL_SS_3C_MOM};
  // 24 combinations of layout, weights, indices and matrix storage times 11 masks make 264
  // computations per call.
  for (rvn_int storage : {VSL_SS_MATRIX_STORAGE_ROWS, VSL_SS_MATRIX_STORAGE_COLS})
    for (bool weighted : {false, true})
      for (bool some : {false, true})
        for (rvn_int ms : {VSL_SS_MATRIX_STORAGE_FULL, VSL_SS_MATRIX_STORAGE_L_PACKED, VSL_SS_MATRIX_STORAGE_U_PACKED})
          for (uint64_t mask : masks) {
            SCOPED_TRACE(std::string(storage == VSL_SS_MATRIX_STORAGE_ROWS ? "rows" : "columns") +
                         (weighted ? ", weighted" : "") + (some ? ", variables 1 and 3 left out" : "") +
                         ", matrix storage " + std::to_string(ms) + ", mask " + std::to_string(mask));
            check_case<T>(storage, weighted, some, offset, ms, mask, tol);
          }
}

TEST(BasicEstimates, DoubleNearZero) { check_all<double>(0, 1e-12); }
// At an offset of 1e8 a one-pass sum of squares would lose every digit of
// the spread; the deviations keep it, as far as the mean's own rounding
// (some 1e-15 of the offset) allows.
TEST(BasicEstimates, DoubleAtALargeOffset) { check_all<double>(1e8, 2e-6); }
TEST(BasicEstimates, SingleNearZero) { check_all<float>(0, 2e-6); }
// Floats near 3000 are about 0.00024 apart. That rounding is not counted as an error, since the
// reference starts from the rounded values.
TEST(BasicEstimates, SingleAtAnOffset) { check_all<float>(3000, 2e-6); }

// Many variables: blocks of fewer observations, the columns copied block
// by block rather than summed where they lie.
TEST(BasicEstimates, ManyVariables) {
  // With 600 variables and 130 observations the covariance matrix is singular, which does not
  // matter to estimates that invert nothing.
  constexpr rvn_int p = 600, n = 130;
  std::vector<double> rows(p * n), cols(p * n);
  uint64_t state = 99;
  for (rvn_int i = 0; i < p; ++i)
    for (rvn_int j = 0; j < n; ++j) {
      state = state * 6364136223846793005u + 1442695040888963407u;
      // Levels from 0 to 6000 with a spread of 1 to 5 on top, so the deviations are small beside
      // most of the values.
      const double x = 1e3 * static_cast<double>(i % 7) + static_cast<double>(state >> 11) * 0x1p-53 * (1 + i % 5);
      // The same sample in both layouts, so one reference, taken from rows, serves both storages.
      rows[static_cast<size_t>(i * n + j)] = cols[static_cast<size_t>(j * p + i)] = x;
    }
  for (rvn_int storage : {VSL_SS_MATRIX_STORAGE_ROWS, VSL_SS_MATRIX_STORAGE_COLS}) {
    const std::vector<double>& x = storage == VSL_SS_MATRIX_STORAGE_ROWS ? rows : cols;
    rvn_int dim = p, obs = n, full = VSL_SS_MATRIX_STORAGE_FULL;
    std::vector<double> mean(p), var(p), cov(p * p);
    void* task = nullptr;
    ASSERT_EQ(vsldSSNewTask(&task, &dim, &obs, &storage, x.data(), nullptr, nullptr), 0);
    ASSERT_EQ(vsldSSEditMoments(task, mean.data(), nullptr, nullptr, nullptr, var.data(), nullptr, nullptr), 0);
    // Registers the same mean array a second time; the correlation outputs are left null because
    // the mask does not ask for them.
    ASSERT_EQ(vsldSSEditCovCor(task, mean.data(), cov.data(), &full, nullptr, nullptr), 0);
    ASSERT_EQ(vsldSSCompute(task, VSL_SS_MEAN | VSL_SS_2C_MOM | VSL_SS_COV, VSL_SS_METHOD_FAST), 0);
    vslSSDeleteTask(&task);
    std::vector<long double> m(p, 0), d(static_cast<size_t>(p * n));
    for (rvn_int i = 0; i < p; ++i) {
      for (rvn_int j = 0; j < n; ++j) m[static_cast<size_t>(i)] += rows[static_cast<size_t>(i * n + j)];
      m[static_cast<size_t>(i)] /= n;
      for (rvn_int j = 0; j < n; ++j)
        d[static_cast<size_t>(i * n + j)] = rows[static_cast<size_t>(i * n + j)] - m[static_cast<size_t>(i)];
    }
    for (rvn_int a = 0; a < p; ++a) {
      // An absolute bound scaled by 7e3, which is above the largest value, about 6005.
      EXPECT_NEAR(mean[static_cast<size_t>(a)], static_cast<double>(m[static_cast<size_t>(a)]), 1e-12 * 7e3);
      for (rvn_int b = 0; b <= a; ++b) {
        long double c = 0;
        for (rvn_int j = 0; j < n; ++j) c += d[static_cast<size_t>(a * n + j)] * d[static_cast<size_t>(b * n + j)];
        c /= n - 1;
        // An absolute 1e-12 is enough here because no deviation exceeds 5 in size, however high
        // the variable's level.
        EXPECT_NEAR(cov[static_cast<size_t>(a * p + b)], static_cast<double>(c), 1e-12) << a << ", " << b;
        // The two halves have to be equal to the last bit, not just within the tolerance.
        EXPECT_EQ(cov[static_cast<size_t>(a * p + b)], cov[static_cast<size_t>(b * p + a)]);
        // The variance comes from the moments output and has to agree with the covariance
        // diagonal's reference, which divides by 129.
        if (a == b) EXPECT_NEAR(var[static_cast<size_t>(a)], static_cast<double>(c), 1e-12) << a;
      }
    }
  }
}

}  // namespace
