#include "solvers/sparse_lu.hpp"

#include <suitesparse/klu.h>

#include <algorithm>
#include <complex>
#include <numeric>

namespace rvn::standin::solvers {

bool build_full(int64_t n, const int64_t* ia, const int64_t* ja, const void* a, bool complex, bool single,
                int base, Sym sym, Csr& out, std::string* why) {
  // The reason for a refusal, with the caller's indices.
  auto refuse = [&](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  auto at = [&](const char* name, int64_t k) { return std::string(name) + "(" + std::to_string(k + base) + ")"; };
  if (n <= 0) return refuse("the order n = " + std::to_string(n) + " is not positive");
  if (!ia || !ja) return refuse("no row pointer array ia or no column index array ja");
  if (ia[0] != base)
    return refuse(at("ia", 0) + " = " + std::to_string(ia[0]) + ", not the index base " + std::to_string(base));
  for (int64_t i = 0; i < n; ++i)
    if (ia[i + 1] < ia[i])
      return refuse("row " + std::to_string(i + base) + ": " + at("ia", i + 1) + " = " + std::to_string(ia[i + 1]) +
                    " is below " + at("ia", i) + " = " + std::to_string(ia[i]));
  auto bad_column = [&](int64_t i, int64_t k) {
    return refuse("row " + std::to_string(i + base) + ": column index " + at("ja", k) + " = " +
                  std::to_string(ja[k]) + " is outside " + std::to_string(base) + ".." + std::to_string(n - 1 + base));
  };
  const int64_t nnz = ia[n] - base;
  const int w = complex ? 2 : 1;
  auto value = [&](int64_t k, int part) -> double {
    if (!a) return 0.0;
    return single ? static_cast<const float*>(a)[w * k + part] : static_cast<const double*>(a)[w * k + part];
  };
  // Rows already ascending, nothing mirrored: taken as they are.
  if (sym == Sym::None) {
    bool sorted = true;
    for (int64_t i = 0; i < n && sorted; ++i)
      for (int64_t k = ia[i] - base; k < ia[i + 1] - base; ++k) {
        const int64_t j = ja[k] - base;
        if (j < 0 || j >= n) return bad_column(i, k);
        if (k > ia[i] - base && j <= ja[k - 1] - base) {
          sorted = false;
          break;
        }
      }
    if (sorted) {
      out.n = n;
      out.complex = complex;
      out.ptr.resize(n + 1);
      out.idx.resize(nnz);
      for (int64_t i = 0; i <= n; ++i) out.ptr[i] = ia[i] - base;
      for (int64_t k = 0; k < nnz; ++k) out.idx[k] = ja[k] - base;
      out.val.resize(w * nnz);
      for (int64_t k = 0; k < nnz; ++k)
        for (int part = 0; part < w; ++part) out.val[w * k + part] = value(k, part);
      return true;
    }
  }
  // Triplets (row, column, position in the input, conjugate).
  struct T { int64_t r, c, k; bool conj; };
  std::vector<T> t;
  t.reserve(sym == Sym::None ? nnz : 2 * nnz);
  for (int64_t i = 0; i < n; ++i)
    for (int64_t k = ia[i] - base; k < ia[i + 1] - base; ++k) {
      int64_t j = ja[k] - base;
      if (j < 0 || j >= n) return bad_column(i, k);
      if (sym != Sym::None && j < i)
        return refuse("row " + std::to_string(i + base) + ": column " + std::to_string(ja[k]) +
                      " lies below the diagonal; a symmetric matrix is given by its upper triangle");
      t.push_back({i, j, k, false});
      if (sym != Sym::None && j != i) t.push_back({j, i, k, sym == Sym::Hermitian});
    }
  std::sort(t.begin(), t.end(), [](const T& x, const T& y) { return x.r != y.r ? x.r < y.r : x.c < y.c; });
  out.n = n;
  out.complex = complex;
  out.ptr.assign(n + 1, 0);
  out.idx.clear();
  out.val.clear();
  for (size_t q = 0; q < t.size(); ++q) {
    double re = value(t[q].k, 0), im = complex ? value(t[q].k, 1) : 0.0;
    if (t[q].conj) im = -im;
    if (!out.idx.empty() && q > 0 && t[q - 1].r == t[q].r && t[q - 1].c == t[q].c) {
      out.val[w * (out.idx.size() - 1)] += re;
      if (complex) out.val[w * (out.idx.size() - 1) + 1] += im;
      continue;
    }
    out.idx.push_back(t[q].c);
    out.val.push_back(re);
    if (complex) out.val.push_back(im);
    ++out.ptr[t[q].r + 1];
  }
  std::partial_sum(out.ptr.begin(), out.ptr.end(), out.ptr.begin());
  return true;
}

#define COMMON static_cast<klu_l_common*>(common_)
#define SYMBOLIC static_cast<klu_l_symbolic*>(symbolic_)
#define NUMERIC static_cast<klu_l_numeric*>(numeric_)

SparseLU::SparseLU() : common_(new klu_l_common) { klu_l_defaults(COMMON); }

SparseLU::~SparseLU() {
  release_analysis();
  delete COMMON;
}

void SparseLU::release_analysis() {
  release_factor();
  if (symbolic_) {
    auto s = SYMBOLIC;
    klu_l_free_symbolic(&s, COMMON);
    symbolic_ = nullptr;
  }
}

void SparseLU::release_factor() {
  if (numeric_) {
    auto p = NUMERIC;
    klu_l_free_numeric(&p, COMMON);
    numeric_ = nullptr;
  }
}

bool SparseLU::analyze(const Csr& m) {
  release_analysis();
  auto* p = const_cast<SuiteSparse_long*>(reinterpret_cast<const SuiteSparse_long*>(m.ptr.data()));
  auto* i = const_cast<SuiteSparse_long*>(reinterpret_cast<const SuiteSparse_long*>(m.idx.data()));
  symbolic_ = klu_l_analyze(m.n, p, i, COMMON);
  complex_ = m.complex;
  n_ = m.n;
  return symbolic_ != nullptr;
}

int SparseLU::factor(const Csr& m) {
  if (!symbolic_ || m.n != n_) return -1;
  release_factor();
  auto* p = const_cast<SuiteSparse_long*>(reinterpret_cast<const SuiteSparse_long*>(m.ptr.data()));
  auto* i = const_cast<SuiteSparse_long*>(reinterpret_cast<const SuiteSparse_long*>(m.idx.data()));
  auto* x = const_cast<double*>(m.val.data());
  numeric_ = complex_ ? klu_zl_factor(p, i, x, SYMBOLIC, COMMON) : klu_l_factor(p, i, x, SYMBOLIC, COMMON);
  if (!numeric_) return COMMON->status == KLU_SINGULAR ? 1 : -1;
  return 0;
}

bool SparseLU::solve(int op, int64_t nrhs, double* b, int64_t ldb) {
  if (!numeric_) return false;
  // The factored matrix is M = A^T.
  if (!complex_) return op == 0 ? klu_l_tsolve(SYMBOLIC, NUMERIC, ldb, nrhs, b, COMMON)
                                : klu_l_solve(SYMBOLIC, NUMERIC, ldb, nrhs, b, COMMON);
  if (op == 0) return klu_zl_tsolve(SYMBOLIC, NUMERIC, ldb, nrhs, b, 0, COMMON);
  if (op == 1) return klu_zl_solve(SYMBOLIC, NUMERIC, ldb, nrhs, b, COMMON);
  // A^H = conj(M): solve M conj(x) = conj(b).
  for (int64_t k = 0; k < nrhs; ++k)
    for (int64_t r = 0; r < n_; ++r) b[2 * (k * ldb + r) + 1] = -b[2 * (k * ldb + r) + 1];
  bool ok = klu_zl_solve(SYMBOLIC, NUMERIC, ldb, nrhs, b, COMMON);
  for (int64_t k = 0; k < nrhs; ++k)
    for (int64_t r = 0; r < n_; ++r) b[2 * (k * ldb + r) + 1] = -b[2 * (k * ldb + r) + 1];
  return ok;
}

bool SparseLU::out_of_memory() const { return COMMON->status == KLU_OUT_OF_MEMORY; }

int64_t SparseLU::factor_nonzeros() const { return numeric_ ? NUMERIC->lnz + NUMERIC->unz : 0; }
const int64_t* SparseLU::column_order() const {
  return symbolic_ ? reinterpret_cast<const int64_t*>(SYMBOLIC->Q) : nullptr;
}
double SparseLU::flops() const {
  // The analysis's estimate.
  return symbolic_ ? SYMBOLIC->est_flops : 0;
}

}  // namespace rvn::standin::solvers
