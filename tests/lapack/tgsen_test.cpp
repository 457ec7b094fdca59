// The reordering of a generalized Schur form with its condition estimates
// (?tgsen), through the layer and the core stand-in, with the workspace
// its query answers: the projection norms PL, PR and the separation
// estimates DIF come back in range and as with ample workspace, and the
// inner Sylvester solves refuse nothing.
#include <gtest/gtest.h>

#include <complex>
#include <random>
#include <string>
#include <vector>

#include "rvn_lapack.h"

namespace {

template <class T>
constexpr auto tgsen_of() {
  if constexpr (std::is_same_v<T, float>) return &stgsen;
  else if constexpr (std::is_same_v<T, double>) return &dtgsen;
  else if constexpr (std::is_same_v<T, RVN_Complex8>) return &ctgsen;
  else return &ztgsen;
}
template <class T>
using real_of = std::conditional_t<std::is_same_v<T, float> || std::is_same_v<T, RVN_Complex8>, float, double>;

template <class T>
constexpr bool is_complex = std::is_same_v<T, RVN_Complex8> || std::is_same_v<T, RVN_Complex16>;

template <class T>
T element(double re, double im) {
  using R = real_of<T>;
  if constexpr (is_complex<T>) return T{static_cast<R>(re), static_cast<R>(im)};
  else return static_cast<T>(re);
}

struct Estimates {
  rvn_int info = -99, m = -1;
  double pl = 0, pr = 0, dif[2] = {0, 0};
  std::string printed;
};

// One call on a fixed upper-triangular pair of order 12, selecting every
// other eigenvalue (m = 6, so that the projections' 2m(n - m) is the whole
// workspace the query answers, in every precision); extra elements added
// to the workspace sizes the query answers.
template <class T>
Estimates run(rvn_int ijob, rvn_int extra) {
  using R = real_of<T>;
  const rvn_int n = 12, one = 1;
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<T> a(n * n, element<T>(0, 0)), b(n * n, element<T>(0, 0)), q(n * n, element<T>(0, 0)),
      z(n * n, element<T>(0, 0));
  for (rvn_int j = 0; j < n; ++j) {
    for (rvn_int i = 0; i < j; ++i) {
      a[i + j * n] = element<T>(u(gen), u(gen));
      b[i + j * n] = element<T>(u(gen), u(gen));
    }
    a[j + j * n] = element<T>(1.0 + j, 0.5 * j);
    b[j + j * n] = element<T>(1.0 + 0.25 * j, 0);
    q[j + j * n] = z[j + j * n] = element<T>(1, 0);
  }
  std::vector<rvn_int> select(n);
  for (rvn_int i = 0; i < n; ++i) select[i] = i % 2 == 0;
  std::vector<T> alpha(n), alphai(n), beta(n);
  Estimates e;
  R pl = 0, pr = 0, dif[2] = {0, 0};
  T wq = element<T>(0, 0);
  rvn_int iwq = 0, query = -1;
  auto call = [&](T* work, const rvn_int* lwork, rvn_int* iwork, const rvn_int* liwork) {
    if constexpr (is_complex<T>)
      tgsen_of<T>()(&ijob, &one, &one, select.data(), &n, a.data(), &n, b.data(), &n, alpha.data(), beta.data(), q.data(), &n,
                  z.data(), &n, &e.m, &pl, &pr, dif, work, lwork, iwork, liwork, &e.info);
    else
      tgsen_of<T>()(&ijob, &one, &one, select.data(), &n, a.data(), &n, b.data(), &n, alpha.data(), alphai.data(),
                  beta.data(), q.data(), &n, z.data(), &n, &e.m, &pl, &pr, dif, work, lwork, iwork, liwork, &e.info);
  };
  call(&wq, &query, &iwq, &query);
  if (e.info != 0) return e;
  double wanted;
  if constexpr (is_complex<T>) wanted = wq.real;
  else wanted = wq;
  const rvn_int lwork = static_cast<rvn_int>(wanted) + extra, liwork = iwq + extra;
  std::vector<T> work(static_cast<size_t>(lwork), element<T>(0, 0));
  std::vector<rvn_int> iwork(static_cast<size_t>(liwork), 0);
  testing::internal::CaptureStdout();
  call(work.data(), &lwork, iwork.data(), &liwork);
  e.printed = testing::internal::GetCapturedStdout();
  e.pl = pl, e.pr = pr, e.dif[0] = dif[0], e.dif[1] = dif[1];
  return e;
}

template <class T>
void check_estimates() {
  using R = real_of<T>;
  const double tol = std::is_same_v<R, float> ? 1e-4 : 1e-12;
  for (rvn_int ijob = 1; ijob <= 5; ++ijob) {
    SCOPED_TRACE("ijob " + std::to_string(ijob));
    const Estimates exact = run<T>(ijob, 0), ample = run<T>(ijob, 1000);
    ASSERT_EQ(exact.info, 0);
    ASSERT_EQ(ample.info, 0);
    EXPECT_EQ(exact.m, 6);
    EXPECT_EQ(exact.printed, "");
    const bool norms = ijob == 1 || ijob == 4 || ijob == 5, separations = ijob >= 2;
    if (norms) {
      EXPECT_GT(exact.pl, 0);
      EXPECT_LE(exact.pl, 1);
      EXPECT_GT(exact.pr, 0);
      EXPECT_LE(exact.pr, 1);
      EXPECT_NEAR(exact.pl, ample.pl, tol * ample.pl);
      EXPECT_NEAR(exact.pr, ample.pr, tol * ample.pr);
    }
    if (separations) {
      for (int k = 0; k < 2; ++k) {
        EXPECT_GT(exact.dif[k], 0) << "dif " << k + 1;
        EXPECT_NEAR(exact.dif[k], ample.dif[k], tol * ample.dif[k]) << "dif " << k + 1;
      }
    }
  }
}

TEST(LapackTgsen, EstimatesWithTheQueriedWorkspaceSingle) { check_estimates<float>(); }
TEST(LapackTgsen, EstimatesWithTheQueriedWorkspaceDouble) { check_estimates<double>(); }
TEST(LapackTgsen, EstimatesWithTheQueriedWorkspaceComplex) { check_estimates<RVN_Complex8>(); }
TEST(LapackTgsen, EstimatesWithTheQueriedWorkspaceDoubleComplex) { check_estimates<RVN_Complex16>(); }

}  // namespace
