// The symmetric factorisations on CHOLMOD (cholmod_l_*, 64-bit indices).
#include <suitesparse/cholmod.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine_threads.hpp"
#include "solvers/sparse_lu.hpp"

namespace rvn::standin::solvers {

namespace {
// CHOLMOD's records behind the class's untyped members.
cholmod_common* as_common(void* p) { return static_cast<cholmod_common*>(p); }
cholmod_factor* as_factor(void* p) { return static_cast<cholmod_factor*>(p); }
}  // namespace

Cholesky::Cholesky(bool ldl) : common_(new cholmod_common), ldl_(ldl) {
  cholmod_l_start(as_common(common_));
  as_common(common_)->print = 0;
  as_common(common_)->error_handler = nullptr;
  if (ldl_) {
    as_common(common_)->supernodal = CHOLMOD_SIMPLICIAL;
    as_common(common_)->final_ll = false;
  } else {
    as_common(common_)->supernodal = CHOLMOD_SUPERNODAL;
  }
}

Cholesky::~Cholesky() {
  if (factor_) {
    auto* f = as_factor(factor_);
    cholmod_l_free_factor(&f, as_common(common_));
  }
  cholmod_l_finish(as_common(common_));
  delete as_common(common_);
}

// The full CSR read as compressed columns is the same matrix when
// symmetric, its conjugate when Hermitian. CHOLMOD is handed its lower
// triangle in place: column r from its diagonal on (the rows ascend), an
// unpacked matrix whose column starts and counts the analysis keeps.
// From the lower triangle its factorisation makes the permuted upper
// one in a single transpose.
cholmod_sparse Cholesky::view_of(const Csr& m) const {
  cholmod_sparse a{};
  a.nrow = a.ncol = static_cast<size_t>(m.n);
  a.nzmax = m.idx.size();
  a.p = const_cast<int64_t*>(start_.data());
  a.nz = const_cast<int64_t*>(count_.data());
  a.i = const_cast<int64_t*>(m.idx.data());
  a.x = m.val.empty() ? nullptr : const_cast<double*>(m.val.data());
  a.stype = -1;
  a.itype = CHOLMOD_LONG;
  a.xtype = m.val.empty() ? CHOLMOD_PATTERN : m.complex ? CHOLMOD_COMPLEX : CHOLMOD_REAL;
  a.dtype = CHOLMOD_DOUBLE;
  a.sorted = true;
  a.packed = false;
  return a;
}

bool Cholesky::analyze(const Csr& m) {
  if (m.complex && ldl_) return false;
  if (factor_) {
    auto* f = as_factor(factor_);
    cholmod_l_free_factor(&f, as_common(common_));
    factor_ = nullptr;
  }
  factored_ = false;
  start_.resize(static_cast<size_t>(m.n) + 1);
  count_.resize(static_cast<size_t>(m.n));
  const int64_t* idx = m.idx.data();
  for (int64_t r = 0; r < m.n; ++r) {
    start_[r] = std::lower_bound(idx + m.ptr[r], idx + m.ptr[r + 1], r) - idx;
    count_[r] = m.ptr[r + 1] - start_[r];
  }
  start_[m.n] = m.ptr[m.n];
  cholmod_sparse a = view_of(m);
  factor_ = cholmod_l_analyze(&a, as_common(common_));
  n_ = m.n;
  complex_ = m.complex;
  return factor_ != nullptr;
}

int Cholesky::factor(const Csr& m) {
  if (!factor_ || m.n != n_ || m.complex != complex_) return -1;
  cholmod_sparse a = view_of(m);
  factored_ = false;
  const rvn_si::EngineThreads threads;
  const rvn_si::SerialRegions regions;
  if (!cholmod_l_factorize(&a, as_factor(factor_), as_common(common_))) return -1;
  if (as_common(common_)->status == CHOLMOD_NOT_POSDEF) return 1;
  if (as_common(common_)->status < CHOLMOD_OK) return -1;
  factored_ = true;
  return 0;
}

// A complex factor is of conj(A) = M: each system of A is solved as M's
// on conjugated values (A y = c as M conj(y) = conj(c), and likewise for
// each part).
bool Cholesky::run(int system, int64_t nrhs, double* b, int64_t ldb, bool of_a) {
  const int64_t w = complex_ ? 2 : 1;
  auto conjugate = [&] {
    if (complex_ && of_a)
      for (int64_t k = 0; k < nrhs; ++k)
        for (int64_t r = 0; r < n_; ++r) b[w * (k * ldb + r) + 1] = -b[w * (k * ldb + r) + 1];
  };
  cholmod_dense in{};
  in.nrow = static_cast<size_t>(n_);
  in.ncol = static_cast<size_t>(nrhs);
  in.d = static_cast<size_t>(ldb);
  in.nzmax = in.d * in.ncol;
  in.x = b;
  in.xtype = complex_ ? CHOLMOD_COMPLEX : CHOLMOD_REAL;
  in.dtype = CHOLMOD_DOUBLE;
  conjugate();
  // The supernodal solve's workspaces are made here at the sizes it asks
  // for, so that it finds them: CHOLMOD's own making of them goes on
  // after a failed allocation.
  cholmod_dense* y = nullptr;
  cholmod_dense* e = nullptr;
  cholmod_dense* out = nullptr;
  const rvn_si::EngineThreads threads;
  bool ok = true;
  if (as_factor(factor_)->is_super) {
    const size_t rows = static_cast<size_t>(nrhs) * as_factor(factor_)->maxesize;
    ok = cholmod_l_ensure_dense(&y, static_cast<size_t>(n_), static_cast<size_t>(nrhs), static_cast<size_t>(n_),
                                as_factor(factor_)->xtype, as_common(common_)) &&
         cholmod_l_ensure_dense(&e, rows, 1, rows, as_factor(factor_)->xtype, as_common(common_));
  }
  ok = ok && cholmod_l_solve2(system, as_factor(factor_), &in, nullptr, &out, nullptr, &y, &e, as_common(common_));
  if (ok)
    for (int64_t k = 0; k < nrhs; ++k)
      std::memcpy(b + w * k * ldb, static_cast<double*>(out->x) + w * k * static_cast<int64_t>(out->d),
                  static_cast<size_t>(w * n_) * sizeof(double));
  conjugate();
  cholmod_l_free_dense(&out, as_common(common_));
  cholmod_l_free_dense(&y, as_common(common_));
  cholmod_l_free_dense(&e, as_common(common_));
  return ok;
}

bool Cholesky::solve(int op, int64_t nrhs, double* b, int64_t ldb) {
  // A is symmetric or Hermitian: A^T x = b is A x = b (real) or
  // conj(A) x = b, which is M x = b itself (complex); A^H = A.
  return factored_ && run(CHOLMOD_A, nrhs, b, ldb, !(complex_ && op == 1));
}

bool Cholesky::solve_part(int part, int op, int64_t nrhs, double* b, int64_t ldb) {
  if (!factored_) return false;
  const bool of_a = !(complex_ && op == 1);  // as in solve
  switch (part) {
    case 1:
      return run(CHOLMOD_P, nrhs, b, ldb, of_a) && run(CHOLMOD_L, nrhs, b, ldb, of_a);
    case 2:
      return run(CHOLMOD_D, nrhs, b, ldb, of_a);
    case 3:
      return run(CHOLMOD_Lt, nrhs, b, ldb, of_a) && run(CHOLMOD_Pt, nrhs, b, ldb, of_a);
    default:
      return false;
  }
}

int64_t Cholesky::factor_nonzeros() const { return factored_ ? static_cast<int64_t>(as_common(common_)->lnz) : 0; }
double Cholesky::flops() const { return factored_ ? as_common(common_)->fl : 0; }

bool Cholesky::pivots(std::vector<double>& d, bool) const {
  if (!factored_) return false;
  const cholmod_factor* f = as_factor(factor_);
  d.assign(static_cast<size_t>(complex_ ? 2 * n_ : n_), 0.0);
  if (f->is_super) {
    // L L^T: the diagonal of L in each supernode's dense block, squared
    // back to the pivot of A's elimination.
    const auto* super = static_cast<const int64_t*>(f->super);
    const auto* pi = static_cast<const int64_t*>(f->pi);
    const auto* px = static_cast<const int64_t*>(f->px);
    const auto* x = static_cast<const double*>(f->x);
    for (size_t s = 0; s < f->nsuper; ++s) {
      const int64_t k1 = super[s], k2 = super[s + 1], rows = pi[s + 1] - pi[s];
      for (int64_t k = k1; k < k2; ++k) {
        const double l = x[(complex_ ? 2 : 1) * (px[s] + (k - k1) * rows + (k - k1))];
        d[static_cast<size_t>(complex_ ? 2 * k : k)] = l * l;
      }
    }
    return true;
  }
  const auto* p = static_cast<const int64_t*>(f->p);
  const auto* x = static_cast<const double*>(f->x);
  for (int64_t j = 0; j < n_; ++j) {
    const double v = x[p[j]];  // the diagonal leads each column
    d[static_cast<size_t>(j)] = f->is_ll ? v * v : v;
  }
  return true;
}

bool Cholesky::inertia(int64_t& positive, int64_t& negative) const {
  std::vector<double> d;
  if (!pivots(d)) return false;
  positive = negative = 0;
  if (complex_) {
    positive = n_;  // Hermitian positive definite
    return true;
  }
  for (double v : d) {
    if (v > 0) ++positive;
    if (v < 0) ++negative;
  }
  return true;
}

bool Cholesky::determinant(double mantissa[2], double& exponent) const {
  std::vector<double> d;
  if (!pivots(d)) return false;
  // The product of the pivots, its power of ten kept apart.
  double m = 1, e = 0;
  for (size_t k = 0; k < d.size(); k += complex_ ? 2 : 1) {
    const double v = d[k];
    m *= v;
    if (m == 0) break;
    const double shift = std::floor(std::log10(std::fabs(m)));
    m /= std::pow(10.0, shift);
    e += shift;
  }
  mantissa[0] = m;
  mantissa[1] = 0;
  exponent = m == 0 ? 0 : e;
  return true;
}

bool Cholesky::out_of_memory() const { return as_common(common_)->status == CHOLMOD_OUT_OF_MEMORY; }

std::unique_ptr<Factor> make_factor(int64_t mtype) {
  if (mtype == 2 || mtype == 4) return std::make_unique<Cholesky>(false);
  if (mtype == -2) return std::make_unique<Cholesky>(true);
  if (mtype == 6) return std::make_unique<UmfLU>(Sym::Symmetric);
  if (mtype == -4) return std::make_unique<UmfLU>(Sym::Hermitian);
  return std::make_unique<UmfLU>();
}

std::unique_ptr<Factor> make_pivoting_factor() { return std::make_unique<UmfLU>(Sym::Symmetric); }

}  // namespace rvn::standin::solvers
