// The eigensolvers: every eigenpair of a symmetric or Hermitian problem
// A x = lambda B x with lambda in [emin, emax]. The full and band drivers
// compute through LAPACK's expert drivers on a full copy; the
// reverse-communication drivers run the contour iteration (quadrature of
// the resolvent on a circle around the interval, Rayleigh-Ritz on the
// filtered subspace), asking the caller to factor and solve shifted
// systems and to multiply; the sparse drivers answer those requests
// themselves with the sparse LU factorisation. Single precision is
// computed in double and rounded.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

#include "export.hpp"
#include "rvn/core/solvers.h"
#include "rvn/solver_types.h"
#include "solvers/sparse_lu.hpp"

using cd = std::complex<double>;

extern "C" {
void dsygvx_(const rvn_int*, const char*, const char*, const char*, const rvn_int*, double*, const rvn_int*, double*,
             const rvn_int*, const double*, const double*, const rvn_int*, const rvn_int*, const double*, rvn_int*,
             double*, double*, const rvn_int*, double*, const rvn_int*, rvn_int*, rvn_int*, rvn_int*, size_t, size_t,
             size_t);
void zhegvx_(const rvn_int*, const char*, const char*, const char*, const rvn_int*, cd*, const rvn_int*, cd*,
             const rvn_int*, const double*, const double*, const rvn_int*, const rvn_int*, const double*, rvn_int*,
             double*, cd*, const rvn_int*, cd*, const rvn_int*, double*, rvn_int*, rvn_int*, rvn_int*, size_t, size_t,
             size_t);
void zheev_(const char*, const char*, const rvn_int*, cd*, const rvn_int*, double*, cd*, const rvn_int*, double*,
            rvn_int*, size_t, size_t);
}

namespace {

// Info values.
constexpr rvn_int kOk = RVN_FEAST_SUCCESS, kNoneFound = RVN_FEAST_NONE_FOUND, kNoConvergence = RVN_FEAST_NO_CONVERGENCE,
                  kSubspaceTooSmall = RVN_FEAST_SUBSPACE_TOO_SMALL, kInternal = RVN_FEAST_INTERNAL_ERROR,
                  kInnerSolver = RVN_FEAST_INNER_SOLVER_FAILED, kNotDefinite = RVN_FEAST_NOT_POSITIVE_DEFINITE,
                  kBadInterval = RVN_FEAST_BAD_INTERVAL, kBadM0 = RVN_FEAST_BAD_M0, kBadN = RVN_FEAST_BAD_N;

void defaults(rvn_int* fpm) {
  std::memset(fpm, 0, 128 * sizeof(rvn_int));
  fpm[1] = 8;   // contour points on the half circle
  fpm[2] = 12;  // tolerance 10^-fpm[2] (double)
  fpm[3] = 20;  // refinement loops at most
  fpm[5] = 1;   // converge on the residuals
  fpm[6] = 5;   // tolerance exponent in single precision
}

template <class R>
double tolerance(const rvn_int* fpm) {
  return std::pow(10.0, -static_cast<double>(sizeof(R) == 4 ? fpm[6] : fpm[2]));
}

// A full Hermitian (or real symmetric) matrix, by columns.
struct Dense {
  rvn_int n;
  std::vector<cd> v;
  cd& at(rvn_int i, rvn_int j) { return v[j * n + i]; }
};

// Fills the other triangle from the one uplo names ('U', 'L'; 'F' full).
void complete(Dense& d, char uplo) {
  for (rvn_int j = 0; j < d.n; ++j)
    for (rvn_int i = 0; i < d.n; ++i) {
      if (uplo == 'U' && i > j) d.at(i, j) = std::conj(d.at(j, i));
      if (uplo == 'L' && i < j) d.at(i, j) = std::conj(d.at(j, i));
    }
}

template <class E>
cd as_cd(const E& e) {
  if constexpr (std::is_same_v<E, cd>) return e;
  else if constexpr (std::is_arithmetic_v<E>) return cd(e, 0);
  else return cd(e.real, e.imag);
}
template <class E>
E from_cd(cd c) {
  if constexpr (std::is_same_v<E, cd>) return c;
  else if constexpr (std::is_arithmetic_v<E>) return static_cast<E>(c.real());
  else {
    using P = std::remove_reference_t<decltype(std::declval<E&>().real)>;
    return E{static_cast<P>(c.real()), static_cast<P>(c.imag())};
  }
}

template <class E>
Dense from_full(rvn_int n, const E* a, rvn_int lda, char uplo) {
  Dense d{n, std::vector<cd>(n * n)};
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i < n; ++i) d.at(i, j) = as_cd(a[j * lda + i]);
  complete(d, uplo);
  return d;
}

// Band storage: kl super-diagonals (uplo 'U', a(kl+i-j, j)), kl
// sub-diagonals ('L', a(i-j, j)), or both ('F', a(kl+i-j, j)).
template <class E>
Dense from_band(rvn_int n, rvn_int kl, const E* a, rvn_int lda, char uplo) {
  Dense d{n, std::vector<cd>(n * n)};
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = std::max<rvn_int>(0, j - kl); i <= std::min(n - 1, j + kl); ++i) {
      if (uplo == 'U' && i <= j) d.at(i, j) = as_cd(a[j * lda + kl + i - j]);
      if (uplo == 'L' && i >= j) d.at(i, j) = as_cd(a[j * lda + i - j]);
      if (uplo == 'F') d.at(i, j) = as_cd(a[j * lda + kl + i - j]);
    }
  complete(d, uplo);
  return d;
}

template <class E>
Dense from_csr(rvn_int n, const E* a, const rvn_int* ia, const rvn_int* ja, char uplo) {
  Dense d{n, std::vector<cd>(n * n)};
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int k = ia[i] - 1; k < ia[i + 1] - 1; ++k) d.at(i, ja[k] - 1) = as_cd(a[k]);
  complete(d, uplo);
  return d;
}

Dense identity(rvn_int n) {
  Dense d{n, std::vector<cd>(n * n)};
  for (rvn_int i = 0; i < n; ++i) d.at(i, i) = 1;
  return d;
}

// The eigenpairs in the interval, in ascending order; info as the drivers
// report it.
struct Pairs {
  std::vector<double> e;
  std::vector<cd> x;  // n by count
  rvn_int info = kOk;
};

Pairs dense_pairs(Dense a, Dense b, double emin, double emax, bool complex) {
  const rvn_int n = a.n, one = 1, il = 0, iu = 0;
  const double abstol = 0;
  rvn_int m = 0, info = 0;
  Pairs p;
  std::vector<double> w(n);
  std::vector<rvn_int> iwork(5 * n), ifail(n);
  // The lower end is excluded by LAPACK: widen it by a rounding unit.
  const double lo = emin - 4 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(emin));
  if (complex) {
    std::vector<cd> z(n * n), work(1);
    std::vector<double> rwork(7 * n);
    rvn_int lwork = -1;
    zhegvx_(&one, "V", "V", "U", &n, a.v.data(), &n, b.v.data(), &n, &lo, &emax, &il, &iu, &abstol, &m, w.data(),
            z.data(), &n, work.data(), &lwork, rwork.data(), iwork.data(), ifail.data(), &info, 1, 1, 1);
    lwork = std::max<rvn_int>(2 * n, static_cast<rvn_int>(work[0].real()));
    work.resize(lwork);
    zhegvx_(&one, "V", "V", "U", &n, a.v.data(), &n, b.v.data(), &n, &lo, &emax, &il, &iu, &abstol, &m, w.data(),
            z.data(), &n, work.data(), &lwork, rwork.data(), iwork.data(), ifail.data(), &info, 1, 1, 1);
    p.x.assign(z.begin(), z.begin() + n * m);
  } else {
    std::vector<double> ar(n * n), br(n * n), z(n * n), work(1);
    for (rvn_int k = 0; k < n * n; ++k) {
      ar[k] = a.v[k].real();
      br[k] = b.v[k].real();
    }
    rvn_int lwork = -1;
    dsygvx_(&one, "V", "V", "U", &n, ar.data(), &n, br.data(), &n, &lo, &emax, &il, &iu, &abstol, &m, w.data(),
            z.data(), &n, work.data(), &lwork, iwork.data(), ifail.data(), &info, 1, 1, 1);
    lwork = std::max<rvn_int>(8 * n, static_cast<rvn_int>(work[0]));
    work.resize(lwork);
    dsygvx_(&one, "V", "V", "U", &n, ar.data(), &n, br.data(), &n, &lo, &emax, &il, &iu, &abstol, &m, w.data(),
            z.data(), &n, work.data(), &lwork, iwork.data(), ifail.data(), &info, 1, 1, 1);
    p.x.assign(z.begin(), z.begin() + n * m);
  }
  if (info > n) p.info = kNotDefinite;
  else if (info != 0) p.info = kInternal;
  p.e.assign(w.begin(), w.begin() + m);
  return p;
}

// Relative residuals |A x - lambda B x| / |B x| (dense).
double residual(const Dense& a, const Dense& b, double lambda, const cd* x) {
  const rvn_int n = a.n;
  double num = 0, den = 0;
  for (rvn_int i = 0; i < n; ++i) {
    cd ax = 0, bx = 0;
    for (rvn_int j = 0; j < n; ++j) {
      ax += a.v[j * n + i] * x[j];
      bx += b.v[j * n + i] * x[j];
    }
    num += std::norm(ax - lambda * bx);
    den += std::norm(bx);
  }
  return den > 0 ? std::sqrt(num / den) / std::max(1.0, std::fabs(lambda)) : 0;
}

// Writes the pairs into the driver's outputs.
template <class R, class E>
void deliver(const Pairs& p, const Dense& a, const Dense& b, rvn_int n, rvn_int m0, R* epsout, rvn_int* loop, R* e,
             E* x, rvn_int* m, R* res, rvn_int* info) {
  const rvn_int found = static_cast<rvn_int>(p.e.size());
  *loop = 0;
  if (p.info != kOk) {
    *m = 0;
    *info = p.info;
    return;
  }
  const rvn_int keep = std::min(found, m0);
  double worst = 0;
  for (rvn_int k = 0; k < keep; ++k) {
    e[k] = static_cast<R>(p.e[k]);
    for (rvn_int i = 0; i < n; ++i) x[k * n + i] = from_cd<E>(p.x[k * n + i]);
    double r = residual(a, b, p.e[k], &p.x[k * n]);
    res[k] = static_cast<R>(r);
    worst = std::max(worst, r);
  }
  *m = keep;
  *epsout = static_cast<R>(worst);
  *info = found > m0 ? kSubspaceTooSmall : found == 0 ? kNoneFound : kOk;
}

// Checks shared by the drivers; false with info set when one fails.
template <class R>
bool arguments_ok(const char* uplo, const rvn_int* n, const rvn_int* fpm, R emin, R emax, const rvn_int* m0,
                  rvn_int* info) {
  if (!info) return false;
  if (!uplo || (*uplo != 'U' && *uplo != 'L' && *uplo != 'F' && *uplo != 'u' && *uplo != 'l' && *uplo != 'f')) {
    *info = -101;
    return false;
  }
  if (!n || *n <= 0) { *info = kBadN; return false; }
  if (!fpm) { *info = kInternal; return false; }
  if (!(emin < emax)) { *info = kBadInterval; return false; }
  if (!m0 || *m0 <= 0 || *m0 > *n) { *info = kBadM0; return false; }
  return true;
}

char up(const char* u) { return static_cast<char>(std::toupper(static_cast<unsigned char>(*u))); }


// ---------------------------------------------------------------- contour
// The reverse-communication iteration. ijob on return: 10 factor
// ze B - A, 11 solve (ze B - A) Y = workc in place (n by m0), 30 work = A q
// and 40 work = B q for the columns fpm[23] (1-based) to fpm[23] +
// fpm[24] - 1, 0 done. The iteration's state lives behind fpm[127] from
// the first call (ijob -1) to the last.
struct Contour {
  int stage = 0;
  rvn_int n = 0, m0 = 0, points = 0, e = 0, loop = 0, k = 0;
  bool complex = false;
  double emin = 0, emax = 0;
  std::vector<cd> Y, BY, Q, AQ, X, AX;
  std::vector<double> lam;
  std::vector<double> nodes, weights;
  double last = 0;  // the previous loop's worst residual
};

// Gauss-Legendre nodes and weights on (-1, 1).
void gauss_legendre(rvn_int n, std::vector<double>& x, std::vector<double>& w) {
  x.resize(n);
  w.resize(n);
  for (rvn_int i = 0; i < n; ++i) {
    double z = std::cos(M_PI * (i + 0.75) / (n + 0.5)), dp = 0;
    for (int it = 0; it < 100; ++it) {
      double p0 = 1, p1 = 0;
      for (rvn_int j = 0; j < n; ++j) {
        double p2 = p1;
        p1 = p0;
        p0 = ((2.0 * j + 1) * z * p1 - j * p2) / (j + 1);
      }
      dp = n * (z * p0 - p1) / (z * z - 1);
      double dz = p0 / dp;
      z -= dz;
      if (std::fabs(dz) < 1e-15) break;
    }
    x[i] = z;
    w[i] = 2 / ((1 - z * z) * dp * dp);
  }
}

// Contour point e: the upper half circle for real problems, the whole
// circle (upper half, then lower) for complex ones; its factor in the
// quadrature of the projector.
void point(const Contour& c, rvn_int e, cd& z, cd& factor) {
  const rvn_int half = static_cast<rvn_int>(c.nodes.size());
  const bool lower = e >= half;
  const rvn_int i = lower ? e - half : e;
  const double r0 = 0.5 * (c.emin + c.emax), r = 0.5 * (c.emax - c.emin);
  double theta = 0.5 * M_PI * (1 - c.nodes[i]);
  if (lower) theta += M_PI;
  cd rot = std::polar(r, theta);
  z = r0 + rot;
  factor = (c.complex ? 0.25 : 0.5) * c.weights[i] * rot;
}

// Hermitian eigendecomposition of an order-k matrix (by columns).
bool heev(rvn_int k, std::vector<cd>& a, std::vector<double>& w) {
  w.resize(k);
  if (k == 0) return true;
  rvn_int lwork = -1, info = 0;
  std::vector<cd> work(1);
  std::vector<double> rwork(std::max<rvn_int>(1, 3 * k - 2));
  zheev_("V", "U", &k, a.data(), &k, w.data(), work.data(), &lwork, rwork.data(), &info, 1, 1);
  lwork = std::max<rvn_int>(2 * k, static_cast<rvn_int>(work[0].real()));
  work.resize(lwork);
  zheev_("V", "U", &k, a.data(), &k, w.data(), work.data(), &lwork, rwork.data(), &info, 1, 1);
  return info == 0;
}

// Q^H P for n by a and n by b column blocks.
std::vector<cd> project(rvn_int n, rvn_int a, const std::vector<cd>& Q, rvn_int b, const std::vector<cd>& P) {
  std::vector<cd> out(a * b);
  for (rvn_int j = 0; j < b; ++j)
    for (rvn_int i = 0; i < a; ++i) {
      cd s = 0;
      for (rvn_int r = 0; r < n; ++r) s += std::conj(Q[i * n + r]) * P[j * n + r];
      out[j * a + i] = s;
    }
  return out;
}

// Orthonormal columns (n by m) in place: Gram-Schmidt twice over each
// column. A column the others (nearly) span is replaced by a random one
// made orthogonal to them, so that the Rayleigh-Ritz matrices stay as
// well conditioned as B: the filtered columns of the eigenvectors far
// outside the interval are tiny, and their Gram matrix alone would lose
// half the digits of the Ritz vectors.
void orthonormalize(rvn_int n, rvn_int m, std::vector<cd>& Q, bool complex, uint64_t seed) {
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  auto column_norm = [&](const cd* v) {
    double s = 0;
    for (rvn_int r = 0; r < n; ++r) s += std::norm(v[r]);
    return std::sqrt(s);
  };
  for (rvn_int j = 0; j < m; ++j) {
    cd* v = &Q[j * n];
    for (int attempt = 0; attempt < 4; ++attempt) {
      const double before = column_norm(v);
      for (int pass = 0; pass < 2; ++pass)
        for (rvn_int i = 0; i < j; ++i) {
          const cd* q = &Q[i * n];
          cd d = 0;
          for (rvn_int r = 0; r < n; ++r) d += std::conj(q[r]) * v[r];
          for (rvn_int r = 0; r < n; ++r) v[r] -= d * q[r];
        }
      const double after = column_norm(v);
      if (before > 0 && after > 1e-10 * before) {
        for (rvn_int r = 0; r < n; ++r) v[r] /= after;
        break;
      }
      for (rvn_int r = 0; r < n; ++r) v[r] = cd(u(gen), complex ? u(gen) : 0.0);
    }
  }
}

// One loop's reduced problem: Q^H A Q and Q^H B Q into aq and sq, B's
// well-conditioned part kept, and the Ritz pairs of what remains into c.k,
// c.lam and c.X. Answers 0, or the info value that ends the run.
template <class E>
rvn_int rayleigh_ritz(Contour& c, rvn_int n, rvn_int m0, const std::vector<cd>& BQ, E* aq, E* sq) {
  std::vector<cd> A = project(n, m0, c.Q, m0, c.AQ), B = project(n, m0, c.Q, m0, BQ);
  for (rvn_int k = 0; k < m0 * m0; ++k) {
    aq[k] = from_cd<E>(A[k]);
    sq[k] = from_cd<E>(B[k]);
  }
  // B = U S U^H; keep the well-conditioned part, T = U S^-1/2.
  std::vector<double> s;
  std::vector<cd> U = B;
  if (!heev(m0, U, s)) return RVN_FEAST_REDUCED_PROBLEM_FAILED;
  const double smax = s.empty() ? 0 : std::max(std::fabs(s.front()), std::fabs(s.back()));
  std::vector<rvn_int> keep;
  for (rvn_int i = 0; i < m0; ++i)
    if (s[i] > 1e-13 * smax) keep.push_back(i);
  const rvn_int k = static_cast<rvn_int>(keep.size());
  if (k == 0 || !(smax > 0)) return kNotDefinite;
  std::vector<cd> T(m0 * k);
  for (rvn_int j = 0; j < k; ++j)
    for (rvn_int i = 0; i < m0; ++i) T[j * m0 + i] = U[keep[j] * m0 + i] / std::sqrt(s[keep[j]]);
  std::vector<cd> AT(m0 * k), Cm(k * k);
  for (rvn_int j = 0; j < k; ++j)
    for (rvn_int i = 0; i < m0; ++i) {
      cd v = 0;
      for (rvn_int r = 0; r < m0; ++r) v += A[r * m0 + i] * T[j * m0 + r];
      AT[j * m0 + i] = v;
    }
  Cm = project(m0, k, T, k, AT);
  std::vector<double> w;
  if (!heev(k, Cm, w)) return RVN_FEAST_REDUCED_PROBLEM_FAILED;
  c.k = k;
  c.lam = w;
  c.X.assign(n * k, 0.0);
  for (rvn_int j = 0; j < k; ++j) {
    std::vector<cd> v(m0, 0.0);
    for (rvn_int i = 0; i < m0; ++i)
      for (rvn_int r = 0; r < k; ++r) v[i] += T[r * m0 + i] * Cm[j * k + r];
    for (rvn_int i = 0; i < m0; ++i)
      for (rvn_int r = 0; r < n; ++r) c.X[j * n + r] += c.Q[i * n + r] * v[i];
  }
  return 0;
}

// The relative residual of each Ritz pair of the loop, and which pairs are
// inside the interval (converged enough to count) and outside; worst is the
// largest residual inside.
std::vector<double> residuals(const Contour& c, rvn_int n, const std::vector<cd>& BX, std::vector<rvn_int>& inside,
                              std::vector<rvn_int>& outside, double& worst) {
  std::vector<double> r(c.k);
  for (rvn_int j = 0; j < c.k; ++j) {
    double num = 0, den = 0;
    for (rvn_int i = 0; i < n; ++i) {
      num += std::norm(c.AX[j * n + i] - c.lam[j] * BX[j * n + i]);
      den += std::norm(BX[j * n + i]);
    }
    r[j] = den > 0 ? std::sqrt(num / den) / std::max({1.0, std::fabs(c.emin), std::fabs(c.emax)}) : 1;
    // A Ritz value inside whose residual is still large is not yet an
    // eigenvalue: it is counted out until it converges.
    const bool in = c.lam[j] >= c.emin && c.lam[j] <= c.emax && r[j] < 1e-4;
    (in ? inside : outside).push_back(j);
    if (in) worst = std::max(worst, r[j]);
  }
  return r;
}

// The run's answer in the caller's arrays: the pairs inside first, then the
// others, the rest of the m0 places zero.
template <class R, class E>
void hand_back(const Contour& c, rvn_int n, rvn_int m0, const std::vector<double>& r,
               const std::vector<rvn_int>& inside, const std::vector<rvn_int>& outside, R* lambda, R* res, E* q) {
  std::vector<rvn_int> order(inside);
  order.insert(order.end(), outside.begin(), outside.end());
  for (rvn_int j = 0; j < m0; ++j) {
    lambda[j] = 0;
    res[j] = 0;
  }
  for (rvn_int t = 0; t < static_cast<rvn_int>(order.size()); ++t) {
    lambda[t] = static_cast<R>(c.lam[order[t]]);
    res[t] = static_cast<R>(r[order[t]]);
    for (rvn_int i = 0; i < n; ++i) q[t * n + i] = from_cd<E>(c.X[order[t] * n + i]);
  }
}

// The run's arguments before anything is made.
template <class R>
rvn_int refuse_contour(rvn_int n, R emin, R emax, rvn_int m0, const rvn_int* fpm) {
  if (n <= 0) return kBadN;
  if (!(emin < emax)) return kBadInterval;
  if (m0 <= 0 || m0 > n) return kBadM0;
  if (fpm[1] < 1 || fpm[1] > 64) return RVN_FEAST_BAD_CONTOUR_POINTS;
  return 0;
}

// A new run: the quadrature of the contour and the first subspace, the
// caller's own (fpm[4] = 1) or random columns.
template <class R, class E>
Contour* new_contour(rvn_int n, rvn_int m0, bool complex, R emin, R emax, const rvn_int* fpm, const E* q) {
  auto owned = std::make_unique<Contour>();
  Contour* c = owned.get();
  c->n = n;
  c->m0 = m0;
  c->complex = complex;
  c->emin = emin;
  c->emax = emax;
  gauss_legendre(fpm[1], c->nodes, c->weights);
  c->points = complex ? 2 * fpm[1] : fpm[1];
  c->Y.resize(n * m0);
  std::mt19937_64 gen(12345);
  std::uniform_real_distribution<double> u(-1, 1);
  for (rvn_int k = 0; k < n * m0; ++k)
    c->Y[k] = fpm[4] == 1 ? as_cd(q[k]) : cd(u(gen), complex ? u(gen) : 0.0);
  return owned.release();
}

// The quadrature's term of the current point, its weight times the solve's
// result there (workc), added into Q (the real part alone for a real
// problem); then the next point.
template <class C>
void accumulate_point(Contour& c, rvn_int n, rvn_int m0, const C* workc, bool complex) {
  cd z, f;
  point(c, c.e, z, f);
  for (rvn_int k = 0; k < n * m0; ++k) {
    cd v = f * as_cd(workc[k]);
    c.Q[k] += complex ? v : cd(v.real(), 0.0);
  }
  ++c.e;
}

// Whether the loops counted reach the limit of fpm[3] (at least one).
bool at_loop_limit(const Contour& c, const rvn_int* fpm) { return c.loop >= std::max<rvn_int>(1, fpm[3]); }

// Whether the run has converged after this loop (worst the largest
// residual of the found pairs inside): below the tolerance, or stalled
// within a hundred times of it (rounding keeps the residual there). Below
// the tolerance the loops go on while a loop still gains a digit, up to the
// rounding level, as long as the loop limit allows. The loop's residual is
// kept for the next loop's test.
template <class R>
bool loop_converged(Contour& c, double worst, rvn_int found, const rvn_int* fpm) {
  const double tol = tolerance<R>(fpm);
  const bool below = found > 0 && worst < tol;
  const bool last_loop = at_loop_limit(c, fpm);
  const bool settled = worst < 64 * std::numeric_limits<double>::epsilon() || (c.loop > 1 && worst > 0.1 * c.last);
  const bool converged =
      (below && (settled || last_loop)) ||
      (found > 0 && c.loop > 1 && worst < 100 * tol && worst > 0.5 * c.last);
  c.last = worst;
  return converged;
}

// The next loop's subspace: B X, filled up with random columns.
void next_subspace(Contour& c, rvn_int n, rvn_int m0, bool complex) {
  std::mt19937_64 gen(777 + c.loop);
  std::uniform_real_distribution<double> u(-1, 1);
  for (rvn_int j = 0; j < m0; ++j)
    for (rvn_int i = 0; i < n; ++i)
      c.Y[j * n + i] = j < c.k ? c.X[j * n + i] : cd(u(gen), complex ? u(gen) : 0.0);
}

// The end of a loop, given B X: the residuals and the loop counted; a run
// that ends hands its pairs back with its info and answers true, any other
// makes the next loop's subspace.
template <class R, class E>
bool end_loop(Contour& c, rvn_int n, rvn_int m0, const std::vector<cd>& bx, const rvn_int* fpm, R* epsout,
              rvn_int* loop, R* lambda, E* q, rvn_int* m, R* res, rvn_int* info, bool complex) {
  std::vector<rvn_int> inside, outside;
  double worst = 0;
  const std::vector<double> r = residuals(c, n, bx, inside, outside, worst);
  ++*loop;
  ++c.loop;
  *epsout = static_cast<R>(worst);
  const rvn_int found = static_cast<rvn_int>(inside.size());
  const bool last_loop = at_loop_limit(c, fpm);
  const bool converged = loop_converged<R>(c, worst, found, fpm);
  const bool empty = found == 0 && c.loop >= 2;
  if (converged || empty || last_loop) {
    hand_back(c, n, m0, r, inside, outside, lambda, res, q);
    *m = found;
    *info = found == 0 ? kNoneFound : !converged ? kNoConvergence : (found == m0 ? kSubspaceTooSmall : kOk);
    return true;
  }
  next_subspace(c, n, m0, complex);
  return false;
}

template <class R, class E, class C>
void contour_step_of(rvn_int* ijob, rvn_int n, C* ze, E* work, C* workc, E* aq, E* sq, rvn_int* fpm, R* epsout,
                  rvn_int* loop, R emin, R emax, rvn_int m0, R* lambda, E* q, rvn_int* m, R* res, rvn_int* info,
                  bool complex) {
  auto* c = reinterpret_cast<Contour*>(fpm[127]);
  enum { Start, ByDone, Point, Solve, Accumulate, RayleighRitz, AqDone, BqDone, AxDone, BxDone };
  auto give = [&](const std::vector<cd>& v, rvn_int cols, rvn_int job, int next) {
    for (rvn_int k = 0; k < cols * n; ++k) q[k] = from_cd<E>(v[k]);
    fpm[23] = 1;
    fpm[24] = cols;
    *ijob = job;
    c->stage = next;
  };
  auto take = [&](rvn_int cols) {
    std::vector<cd> v(cols * n);
    for (rvn_int k = 0; k < cols * n; ++k) v[k] = as_cd(work[k]);
    return v;
  };
  if (*ijob == -1) {
    delete c;
    fpm[127] = 0;
    if (!info) return;
    if (const rvn_int refused = refuse_contour(n, emin, emax, m0, fpm)) { *info = refused; *ijob = 0; return; }
    c = new_contour(n, m0, complex, emin, emax, fpm, q);
    fpm[127] = reinterpret_cast<rvn_int>(c);
    *loop = 0;
  }
  if (!c) {
    if (info) *info = kInternal;
    *ijob = 0;
    return;
  }
  for (;;) switch (c->stage) {
      case Start:
        give(c->Y, m0, 40, ByDone);
        return;
      case ByDone:
        c->BY = take(m0);
        c->Q.assign(n * m0, 0.0);
        c->e = 0;
        c->stage = Point;
        break;
      case Point: {
        if (c->e == c->points) { c->stage = RayleighRitz; break; }
        cd z, f;
        point(*c, c->e, z, f);
        *ze = from_cd<C>(z);
        for (rvn_int k = 0; k < n * m0; ++k) workc[k] = from_cd<C>(c->BY[k]);
        *ijob = 10;
        c->stage = Solve;
        return;
      }
      case Solve:
        *ijob = 11;
        c->stage = Accumulate;
        return;
      case Accumulate:
        accumulate_point(*c, n, m0, workc, complex);
        c->stage = Point;
        break;
      case RayleighRitz:
        orthonormalize(n, m0, c->Q, complex, 4242 + c->loop);
        give(c->Q, m0, 30, AqDone);
        return;
      case AqDone:
        c->AQ = take(m0);
        give(c->Q, m0, 40, BqDone);
        return;
      case BqDone: {
        const rvn_int failed = rayleigh_ritz(*c, n, m0, take(m0), aq, sq);
        if (failed == kNotDefinite) {
          delete c;
          fpm[127] = 0;
        }
        if (failed) { *info = failed; *ijob = 0; return; }
        give(c->X, c->k, 30, AxDone);
        return;
      }
      case AxDone:
        c->AX = take(c->k);
        give(c->X, c->k, 40, BxDone);
        return;
      case BxDone:
        if (end_loop(*c, n, m0, take(c->k), fpm, epsout, loop, lambda, q, m, res, info, complex)) {
          *ijob = 0;
          delete c;
          fpm[127] = 0;
          return;
        }
        c->stage = Start;
        break;
      default:
        *info = kInternal;
        *ijob = 0;
        return;
    }
}

// A step whose work arrays cannot be had ends the run: the state goes, and
// the caller is told the internal error with nothing more to do.
template <class R, class E, class C>
void contour_step(rvn_int* ijob, rvn_int n, C* ze, E* work, C* workc, E* aq, E* sq, rvn_int* fpm, R* epsout,
                  rvn_int* loop, R emin, R emax, rvn_int m0, R* lambda, E* q, rvn_int* m, R* res, rvn_int* info,
                  bool complex) {
  try {
    contour_step_of<R, E, C>(ijob, n, ze, work, workc, aq, sq, fpm, epsout, loop, emin, emax, m0, lambda, q, m, res,
                             info, complex);
  } catch (const std::bad_alloc&) {
    delete reinterpret_cast<Contour*>(fpm[127]);
    fpm[127] = 0;
    if (info) *info = kInternal;
    *ijob = 0;
  }
}

// ----------------------------------------------------------------- sparse
// A full CSR (complex values) from a caller's one-based CSR under uplo.
template <class E>
bool full_csr(rvn_int n, const E* a, const rvn_int* ia, const rvn_int* ja, char uplo,
              std::vector<std::tuple<rvn_int, rvn_int, cd>>& t) {
  if (!a || !ia || !ja || ia[0] != 1) return false;
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int k = ia[i] - 1; k < ia[i + 1] - 1; ++k) {
      rvn_int j = ja[k] - 1;
      if (j < 0 || j >= n) return false;
      cd v = as_cd(a[k]);
      if ((uplo == 'U' && j < i) || (uplo == 'L' && j > i)) continue;
      t.emplace_back(i, j, v);
      if (uplo != 'F' && i != j) t.emplace_back(j, i, std::conj(v));
    }
  return true;
}

rvn::standin::solvers::Csr assemble(rvn_int n, std::vector<std::tuple<rvn_int, rvn_int, cd>> t) {
  std::sort(t.begin(), t.end(), [](const auto& x, const auto& y) {
    return std::get<0>(x) != std::get<0>(y) ? std::get<0>(x) < std::get<0>(y) : std::get<1>(x) < std::get<1>(y);
  });
  rvn::standin::solvers::Csr c;
  c.n = n;
  c.complex = true;
  c.ptr.assign(n + 1, 0);
  for (size_t q = 0; q < t.size(); ++q) {
    auto [r, col, v] = t[q];
    if (q > 0 && std::get<0>(t[q - 1]) == r && std::get<1>(t[q - 1]) == col) {
      c.val[c.val.size() - 2] += v.real();
      c.val.back() += v.imag();
      continue;
    }
    c.idx.push_back(col);
    c.val.push_back(v.real());
    c.val.push_back(v.imag());
    ++c.ptr[r + 1];
  }
  std::partial_sum(c.ptr.begin(), c.ptr.end(), c.ptr.begin());
  return c;
}

void csr_times(const rvn::standin::solvers::Csr& m, const cd* x, cd* y) {
  for (rvn_int i = 0; i < m.n; ++i) {
    cd s = 0;
    for (rvn_int k = m.ptr[i]; k < m.ptr[i + 1]; ++k) s += cd(m.val[2 * k], m.val[2 * k + 1]) * x[m.idx[k]];
    y[i] = s;
  }
}

template <class R, class E>
void sparse_driver(char uplo, rvn_int n, const E* a, const rvn_int* ia, const rvn_int* ja, const E* b,
                   const rvn_int* ib, const rvn_int* jb, rvn_int* fpm, R* epsout, rvn_int* loop, R emin, R emax,
                   rvn_int m0, R* e, E* x, rvn_int* m, R* res, rvn_int* info, bool complex) {
  using namespace rvn::standin::solvers;
  fpm[127] = 0;
  std::vector<std::tuple<rvn_int, rvn_int, cd>> ta, tb;
  if (!full_csr(n, a, ia, ja, uplo, ta)) { *info = -103; return; }
  if (b) {
    if (!full_csr(n, b, ib, jb, uplo, tb)) { *info = -106; return; }
  } else {
    for (rvn_int i = 0; i < n; ++i) tb.emplace_back(i, i, 1.0);
  }
  Csr A = assemble(n, ta), B = assemble(n, tb);
  // The shifted matrices share one pattern: A's and B's together.
  std::vector<std::tuple<rvn_int, rvn_int, cd>> pattern;
  for (auto& [r, c, v] : ta) pattern.emplace_back(r, c, 0.0);
  for (auto& [r, c, v] : tb) pattern.emplace_back(r, c, 0.0);
  Csr M = assemble(n, pattern);
  SparseLU lu;
  // The sparse LU's want of memory is the drivers' one status for it.
  if (!lu.analyze(M)) { *info = lu.out_of_memory() ? kInternal : kInnerSolver; return; }
  std::vector<cd> work(n * m0), workc(n * m0), aq(m0 * m0), sq(m0 * m0), q(n * m0);
  std::vector<double> lam(m0), r(m0);
  double eps = 0;
  cd ze;
  rvn_int ijob = -1, mm = 0;
  for (;;) {
    contour_step<double, cd, cd>(&ijob, n, &ze, work.data(), workc.data(), aq.data(), sq.data(), fpm, &eps, loop, emin,
                                 emax, m0, lam.data(), q.data(), &mm, r.data(), info, complex);
    if (ijob == 0) break;
    if (ijob == 10) {
      std::vector<std::tuple<rvn_int, rvn_int, cd>> tz;
      for (auto& [rr, c, v] : tb) tz.emplace_back(rr, c, ze * v);
      for (auto& [rr, c, v] : ta) tz.emplace_back(rr, c, -v);
      for (auto& [rr, c, v] : pattern) tz.emplace_back(rr, c, 0.0);
      Csr Z = assemble(n, tz);
      if (lu.factor(Z) != 0) {
        *info = lu.out_of_memory() ? kInternal : kInnerSolver;
        delete reinterpret_cast<Contour*>(fpm[127]);
        fpm[127] = 0;
        return;
      }
    } else if (ijob == 11) {
      lu.solve(0, m0, reinterpret_cast<double*>(workc.data()), n);
    } else if (ijob == 30 || ijob == 40) {
      const Csr& P = ijob == 30 ? A : B;
      for (rvn_int j = fpm[23] - 1; j < fpm[23] - 1 + fpm[24]; ++j) csr_times(P, &q[j * n], &work[j * n]);
    }
  }
  if (*info != kOk && *info != kSubspaceTooSmall && *info != kNoConvergence) {
    *m = 0;
    return;
  }
  *m = mm;
  *epsout = static_cast<R>(eps);
  for (rvn_int j = 0; j < m0; ++j) {
    e[j] = static_cast<R>(lam[j]);
    res[j] = static_cast<R>(r[j]);
    for (rvn_int i = 0; i < n; ++i) {
      cd v = q[j * n + i];
      if (!complex) {
        // Real problems: a real vector, up to the sign.
        v = cd(v.real(), 0);
      }
      x[j * n + i] = from_cd<E>(v);
    }
  }
}

}  // namespace

RVN_CORE_EXPORT void rvn_feast_feastinit(rvn_int* fpm) {
  if (fpm) defaults(fpm);
}

namespace {

// A driver whose work arrays cannot be had answers the internal error with
// no pair found; the sparse drivers' contour state goes with it.
template <class F>
void guarded(rvn_int* fpm, rvn_int* m, rvn_int* info, F&& run) noexcept {
  try {
    run();
  } catch (const std::bad_alloc&) {
    if (fpm) {
      delete reinterpret_cast<Contour*>(fpm[127]);
      fpm[127] = 0;
    }
    if (m) *m = 0;
    if (info) *info = kInternal;
  }
}

// A band of kl diagonals each side (uplo 'F') or on one side in ld rows:
// false with info set to at (kl outside 0 to n - 1) or at - 2 (ld too
// small) where it cannot be.
bool band_ok(const char* uplo, rvn_int n, rvn_int kl, rvn_int ld, rvn_int at, rvn_int* info) {
  if (kl < 0 || kl >= n) {
    *info = at;
    return false;
  }
  if (ld < (up(uplo) == 'F' ? 2 * kl + 1 : kl + 1)) {
    *info = at - 2;
    return false;
  }
  return true;
}

// The full, band and sparse drivers over the precision: R the real type, E
// the element type, C whether the problem is complex.
template <class R, class E, bool C>
inline void full_ev(const char* uplo, const rvn_int* n, const E* a, const rvn_int* lda, rvn_int* fpm, R* epsout,
                    rvn_int* loop, const R* emin, const R* emax, const rvn_int* m0, R* e, E* x, rvn_int* m, R* res,
                    rvn_int* info) {
  guarded(nullptr, m, info, [&] {
    if (!arguments_ok<R>(uplo, n, fpm, *emin, *emax, m0, info)) return;
    if (*lda < *n) {
      *info = -104;
      return;
    }
    Dense A = from_full(*n, a, *lda, up(uplo)), B = identity(*n);
    deliver(dense_pairs(A, B, *emin, *emax, C), A, B, *n, *m0, epsout, loop, e, x, m, res, info);
  });
}
template <class R, class E, bool C>
inline void full_gv(const char* uplo, const rvn_int* n, const E* a, const rvn_int* lda, const E* b, const rvn_int* ldb,
                    rvn_int* fpm, R* epsout, rvn_int* loop, const R* emin, const R* emax, const rvn_int* m0, R* e, E* x,
                    rvn_int* m, R* res, rvn_int* info) {
  guarded(nullptr, m, info, [&] {
    if (!arguments_ok<R>(uplo, n, fpm, *emin, *emax, m0, info)) return;
    if (*lda < *n) {
      *info = -104;
      return;
    }
    if (*ldb < *n) {
      *info = -106;
      return;
    }
    Dense A = from_full(*n, a, *lda, up(uplo)), B = from_full(*n, b, *ldb, up(uplo));
    deliver(dense_pairs(A, B, *emin, *emax, C), A, B, *n, *m0, epsout, loop, e, x, m, res, info);
  });
}
template <class R, class E, bool C>
inline void band_ev(const char* uplo, const rvn_int* n, const rvn_int* kla, const E* a, const rvn_int* lda,
                    rvn_int* fpm, R* epsout, rvn_int* loop, const R* emin, const R* emax, const rvn_int* m0, R* e, E* x,
                    rvn_int* m, R* res, rvn_int* info) {
  guarded(nullptr, m, info, [&] {
    if (!arguments_ok<R>(uplo, n, fpm, *emin, *emax, m0, info)) return;
    if (!band_ok(uplo, *n, *kla, *lda, -103, info)) return;
    Dense A = from_band(*n, *kla, a, *lda, up(uplo)), B = identity(*n);
    deliver(dense_pairs(A, B, *emin, *emax, C), A, B, *n, *m0, epsout, loop, e, x, m, res, info);
  });
}
template <class R, class E, bool C>
inline void band_gv(const char* uplo, const rvn_int* n, const rvn_int* kla, const E* a, const rvn_int* lda,
                    const rvn_int* klb, const E* b, const rvn_int* ldb, rvn_int* fpm, R* epsout, rvn_int* loop,
                    const R* emin, const R* emax, const rvn_int* m0, R* e, E* x, rvn_int* m, R* res, rvn_int* info) {
  guarded(nullptr, m, info, [&] {
    if (!arguments_ok<R>(uplo, n, fpm, *emin, *emax, m0, info)) return;
    if (!band_ok(uplo, *n, *kla, *lda, -103, info)) return;
    if (!band_ok(uplo, *n, *klb, *ldb, -106, info)) return;
    Dense A = from_band(*n, *kla, a, *lda, up(uplo)), B = from_band(*n, *klb, b, *ldb, up(uplo));
    deliver(dense_pairs(A, B, *emin, *emax, C), A, B, *n, *m0, epsout, loop, e, x, m, res, info);
  });
}
template <class R, class E, bool C>
inline void csr_ev(const char* uplo, const rvn_int* n, const E* a, const rvn_int* ia, const rvn_int* ja, rvn_int* fpm,
                   R* epsout, rvn_int* loop, const R* emin, const R* emax, const rvn_int* m0, R* e, E* x, rvn_int* m,
                   R* res, rvn_int* info) {
  guarded(fpm, m, info, [&] {
    if (!arguments_ok<R>(uplo, n, fpm, *emin, *emax, m0, info)) return;
    sparse_driver<R, E>(up(uplo), *n, a, ia, ja, nullptr, nullptr, nullptr, fpm, epsout, loop, *emin, *emax, *m0, e, x, m,
                        res, info, C);
  });
}
template <class R, class E, bool C>
inline void csr_gv(const char* uplo, const rvn_int* n, const E* a, const rvn_int* ia, const rvn_int* ja, const E* b,
            const rvn_int* ib, const rvn_int* jb, rvn_int* fpm, R* epsout, rvn_int* loop, const R* emin, const R* emax,
            const rvn_int* m0, R* e, E* x, rvn_int* m, R* res, rvn_int* info) {
  guarded(fpm, m, info, [&] {
    if (!arguments_ok<R>(uplo, n, fpm, *emin, *emax, m0, info)) return;
    sparse_driver<R, E>(up(uplo), *n, a, ia, ja, b, ib, jb, fpm, epsout, loop, *emin, *emax, *m0, e, x, m, res, info, C);
  });
}

// The RCI form: C the complex type of the contour points.
template <class R, class E, class C, bool cplx>
inline void rci(rvn_int* ijob, const rvn_int* n, C* ze, E* work, C* workc, E* aq, E* sq, rvn_int* fpm, R* epsout,
         rvn_int* loop, const R* emin, const R* emax, const rvn_int* m0, R* lambda, E* q, rvn_int* m, R* res,
         rvn_int* info) {
  contour_step<R, E, C>(ijob, *n, ze, work, workc, aq, sq, fpm, epsout, loop, *emin, *emax, *m0, lambda, q, m, res,
                        info, cplx);
}

}  // namespace

// The entries of each precision (solvers_gen.py writes them from the
// records' body: clauses), each handing its arguments to its driver above.
#include "solvers/core_feast.inc"
