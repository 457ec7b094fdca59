// Unsymmetric LU on UMFPACK (umfpack_dl_* and umfpack_zl_*, the complex
// values interleaved). Our CSR arrays are the compressed columns of
// M = A^T, so A x = b is M^T x = b.
#include <suitesparse/umfpack.h>

#include <cstring>
#include <vector>

#include "solvers/sparse_lu.hpp"

namespace rvn::standin::solvers {

UmfLU::~UmfLU() { free_all(); }

void UmfLU::release_factor() {
  if (!numeric_) return;
  if (m_.complex)
    umfpack_zl_free_numeric(&numeric_);
  else
    umfpack_dl_free_numeric(&numeric_);
  numeric_ = nullptr;
}

void UmfLU::free_all() {
  release_factor();
  if (!symbolic_) return;
  if (m_.complex)
    umfpack_zl_free_symbolic(&symbolic_);
  else
    umfpack_dl_free_symbolic(&symbolic_);
  symbolic_ = nullptr;
}

const double* UmfLU::control() {
  if (control_.empty()) {
    control_.resize(UMFPACK_CONTROL);
    umfpack_dl_defaults(control_.data());  // the same values for both kinds
    if (sym_ != Sym::None) control_[UMFPACK_STRATEGY] = UMFPACK_STRATEGY_SYMMETRIC;
  }
  return control_.data();
}

bool UmfLU::analyze(const Csr& m) {
  free_all();
  m_ = m;
  const int64_t* p = m_.ptr.data();
  const int64_t* i = m_.idx.data();
  const double* x = m_.val.empty() ? nullptr : m_.val.data();
  const int64_t st = m_.complex ? umfpack_zl_symbolic(m_.n, m_.n, p, i, x, nullptr, &symbolic_, control(), nullptr)
                                : umfpack_dl_symbolic(m_.n, m_.n, p, i, x, &symbolic_, control(), nullptr);
  status_ = st;
  return st == UMFPACK_OK && symbolic_;
}

bool UmfLU::out_of_memory() const { return status_ == UMFPACK_ERROR_out_of_memory; }

int UmfLU::factor(const Csr& m) {
  if (!symbolic_ || m.n != m_.n || m.complex != m_.complex) return -1;
  release_factor();
  m_.val = m.val;
  double info[UMFPACK_INFO];
  const int64_t st =
      m_.complex ? umfpack_zl_numeric(m_.ptr.data(), m_.idx.data(), m_.val.data(), nullptr, symbolic_, &numeric_,
                                      control(), info)
                 : umfpack_dl_numeric(m_.ptr.data(), m_.idx.data(), m_.val.data(), symbolic_, &numeric_, control(),
                                      info);
  status_ = st;
  if (st == UMFPACK_WARNING_singular_matrix) {
    release_factor();
    return 1;
  }
  if (st != UMFPACK_OK) {
    release_factor();
    return -1;
  }
  nnz_ = static_cast<int64_t>(info[UMFPACK_LNZ] + info[UMFPACK_UNZ]);
  flops_ = info[UMFPACK_FLOPS];
  return 0;
}

bool UmfLU::run(int sys, double* x, const double* rhs) const {
  status_ = m_.complex ? umfpack_zl_solve(sys, m_.ptr.data(), m_.idx.data(), m_.val.data(), nullptr, x, nullptr, rhs,
                                          nullptr, numeric_, nullptr, nullptr)
                       : umfpack_dl_solve(sys, m_.ptr.data(), m_.idx.data(), m_.val.data(), x, rhs, numeric_, nullptr,
                                          nullptr);
  return status_ == UMFPACK_OK;
}

bool UmfLU::scale(double* x, const double* rhs) const {
  status_ = m_.complex ? umfpack_zl_scale(x, nullptr, rhs, nullptr, numeric_) : umfpack_dl_scale(x, rhs, numeric_);
  return status_ == UMFPACK_OK;
}

// Each column of b through the steps, conjugated around them when conj.
template <class Steps>
bool UmfLU::each_column(int64_t nrhs, double* b, int64_t ldb, bool conj, Steps steps) const {
  const int64_t n = m_.n, w = m_.complex ? 2 : 1;
  std::vector<double> x(static_cast<size_t>(w * n)), rhs(static_cast<size_t>(w * n));
  conj = conj && m_.complex;
  for (int64_t k = 0; k < nrhs; ++k) {
    double* col = b + w * k * ldb;
    for (int64_t r = 0; r < w * n; ++r) rhs[r] = conj && r % 2 ? -col[r] : col[r];
    if (!steps(x.data(), rhs.data())) return false;
    for (int64_t r = 0; r < w * n; ++r) col[r] = conj && r % 2 ? -x[r] : x[r];
  }
  return true;
}

bool UmfLU::solve(int op, int64_t nrhs, double* b, int64_t ldb) {
  if (!numeric_) return false;
  // A x = b: M^T x = b (the plain transpose, also when complex); A^T x = b:
  // M x = b; A^H x = b: conj(M) x = b, solved as M conj(x) = conj(b).
  const int sys = op == 0 ? (m_.complex ? UMFPACK_Aat : UMFPACK_At) : UMFPACK_A;
  return each_column(nrhs, b, ldb, op == 2, [&](double* x, double* rhs) { return run(sys, x, rhs); });
}

// UMFPACK factors P R M Q = L U, R the row scaling. With M = A^T,
// A = Q U^T L^T P R^-1: A x = b is forward Q U^T y = b, backward
// L^T P z = y and x = R z. A^T = R^-1 P^T L U Q^T: A^T x = b is forward
// P^T L y = R b, backward U Q^T x = y; A^H x = b is that on conjugated
// values. U holds the pivots, so the diagonal part leaves b as it is.
bool UmfLU::solve_part(int part, int op, int64_t nrhs, double* b, int64_t ldb) {
  if (!numeric_ || part < 1 || part > 3) return false;
  if (part == 2) return true;
  const bool of_m = op != 0, forward = part == 1;
  const int sys = of_m ? (forward ? UMFPACK_Pt_L : UMFPACK_U_Qt)
                       : forward ? (m_.complex ? UMFPACK_Q_Uat : UMFPACK_Q_Ut)
                                 : (m_.complex ? UMFPACK_Lat_P : UMFPACK_Lt_P);
  const size_t bytes = static_cast<size_t>((m_.complex ? 2 : 1) * m_.n) * sizeof(double);
  // Two buffers: rhs in, the result left in x (rhs may be overwritten).
  return each_column(nrhs, b, ldb, op == 2, [&](double* x, double* rhs) {
    if (of_m && forward) {  // R b, then the solve
      if (!scale(x, rhs) || !run(sys, rhs, x)) return false;
      std::memcpy(x, rhs, bytes);
      return true;
    }
    if (!run(sys, x, rhs)) return false;
    if (of_m) return true;
    if (!forward) {  // then R z
      if (!scale(rhs, x)) return false;
      std::memcpy(x, rhs, bytes);
    }
    return true;
  });
}

bool UmfLU::determinant(double mantissa[2], double& exponent) const {
  if (!numeric_) return false;
  mantissa[1] = 0;
  const int64_t st = m_.complex ? umfpack_zl_get_determinant(&mantissa[0], &mantissa[1], &exponent, numeric_, nullptr)
                                : umfpack_dl_get_determinant(&mantissa[0], &exponent, numeric_, nullptr);
  return st == UMFPACK_OK || st == UMFPACK_WARNING_singular_matrix;
}

// P R M Q = L U: U's diagonal holds the pivots of the scaled rows. Those
// of M itself are the pivots of P M Q = (D^-1 L D) (D^-1 U), D = P R P^T:
// pivot k divided by the scale factor of row P[k].
bool UmfLU::pivots(std::vector<double>& d, bool scaled) const {
  if (!numeric_) return false;
  const int64_t n = m_.n;
  const size_t count = static_cast<size_t>(n);
  std::vector<int64_t> p(count);
  std::vector<double> re(count), im(count), rs(count);
  int64_t recip = 0;
  const int64_t st =
      m_.complex ? umfpack_zl_get_numeric(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          p.data(), nullptr, re.data(), im.data(), &recip, rs.data(), numeric_)
                 : umfpack_dl_get_numeric(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, p.data(), nullptr,
                                          re.data(), &recip, rs.data(), numeric_);
  if (st != UMFPACK_OK) return false;
  d.assign(m_.complex ? 2 * count : count, 0.0);
  for (size_t k = 0; k < count; ++k) {
    double f = 1;
    if (!scaled) {
      const double r = rs[static_cast<size_t>(p[k])];
      f = recip ? 1 / r : r;
    }
    if (m_.complex) {
      d[2 * k] = re[k] * f;
      d[2 * k + 1] = im[k] * f;
    } else {
      d[k] = re[k] * f;
    }
  }
  return true;
}

// P R M Q = L U with Q = P^T and R a positive diagonal: P M P^T =
// (P R^-1 P^T) L U, whose L D L^H form has D = (P R^-1 P^T) diag(U), so
// the real parts of U's diagonal carry the signs of D. M is A^T, whose
// inertia is A's.
bool UmfLU::inertia(int64_t& positive, int64_t& negative) const {
  if (!numeric_ || sym_ == Sym::None || (sym_ == Sym::Symmetric && m_.complex)) return false;
  const int64_t n = m_.n;
  std::vector<int64_t> p(static_cast<size_t>(n)), q(static_cast<size_t>(n));
  std::vector<double> re(static_cast<size_t>(n)), im(static_cast<size_t>(n));
  const int64_t st =
      m_.complex ? umfpack_zl_get_numeric(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          p.data(), q.data(), re.data(), im.data(), nullptr, nullptr, numeric_)
                 : umfpack_dl_get_numeric(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, p.data(), q.data(),
                                          re.data(), nullptr, nullptr, numeric_);
  if (st != UMFPACK_OK || p != q) return false;
  positive = negative = 0;
  for (double v : re) {
    if (v > 0) ++positive;
    if (v < 0) ++negative;
  }
  return true;
}

}  // namespace rvn::standin::solvers
