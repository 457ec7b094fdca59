/*
 * Turns a caller's CSR arrays, full or upper triangle only, into a zero-based full matrix with
 * ascending rows and merged duplicates, then factors and solves it through KLU. Structure and
 * values are separate steps: build_pattern records where each input entry lands, and place_values
 * can be run again with new values against that record. The solver is then driven in the order
 * analyze, factor, solve. Its KLU calls share one common record, which holds the settings and the
 * status of the last call.
 */
#include "solvers/sparse_lu.hpp"

#include <suitesparse/klu.h>

#include <algorithm>
#include <complex>
#include <cstring>
#include <numeric>

namespace rvn::standin::solvers {

// After a refusal out must not be used: n, complex and val may already be reset while ptr and idx
// still hold earlier contents.
bool build_full(int64_t n, const int64_t* ia, const int64_t* ja, const void* a, bool complex, bool single,
                int base, Sym sym, Csr& out, std::string* why) {
  Placement place;
  if (!build_pattern(n, ia, ja, complex, base, sym, out, place, why)) return false;
  // Counts the caller's entries, not those of out: with base 1 and ia = 1, 3, 4 it is 3, whatever
  // mirrors are added or duplicates merged.
  const int64_t nnz = ia[n] - base;
  if (a)
    place_values(place, nnz, a, single, out);
  else
    out.val.assign(out.idx.size() * (complex ? 2 : 1), 0.0);
  return true;
}

bool build_pattern(int64_t n, const int64_t* ia, const int64_t* ja, bool complex, int base, Sym sym, Csr& out,
                   Placement& place, std::string* why) {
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
  // Pointers that start at the base and never fall keep every k below within 0..nnz-1, so this
  // must pass before ja is read.
  for (int64_t i = 0; i < n; ++i)
    if (ia[i + 1] < ia[i])
      return refuse("row " + std::to_string(i + base) + ": " + at("ia", i + 1) + " = " + std::to_string(ia[i + 1]) +
                    " is below " + at("ia", i) + " = " + std::to_string(ia[i]));
  const int64_t nnz = ia[n] - base;
  out.n = n;
  out.complex = complex;
  out.val.clear();
  place.conj = sym == Sym::Hermitian;
  // One pass: every index in range, none below the diagonal of a
  // symmetric matrix, and whether every row ascends strictly.
  bool sorted = true;
  // The number of mirrors a symmetric matrix needs; without symmetry it only makes the reserve
  // below larger.
  int64_t off_diagonal = 0;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t k = ia[i] - base; k < ia[i + 1] - base; ++k) {
      const int64_t j = ja[k] - base;
      if (j < 0 || j >= n)
        return refuse("row " + std::to_string(i + base) + ": column index " + at("ja", k) + " = " +
                      std::to_string(ja[k]) + " is outside " + std::to_string(base) + ".." +
                      std::to_string(n - 1 + base));
      if (sym != Sym::None && j < i)
        return refuse("row " + std::to_string(i + base) + ": column " + std::to_string(ja[k]) +
                      " lies below the diagonal; a symmetric matrix is given by its upper triangle");
      // An equal neighbour also counts as unsorted, which sends duplicates to the merging path.
      // The first test keeps ja[k - 1] inside the same row.
      if (k > ia[i] - base && j <= ja[k - 1] - base) sorted = false;
      off_diagonal += j != i;
    }
  if (sorted && sym == Sym::None) {  // taken as it is
    out.ptr.resize(n + 1);
    out.idx.resize(nnz);
    for (int64_t i = 0; i <= n; ++i) out.ptr[i] = ia[i] - base;
    for (int64_t k = 0; k < nnz; ++k) out.idx[k] = ja[k] - base;
    place.pos.clear();
    place.mirror.clear();
    return true;
  }
  place.pos.resize(nnz);
  place.mirror.assign(nnz, -1);
  if (sorted) {
    // Ascending upper rows: row r of the whole matrix is the mirrors of
    // the rows above it, which come in ascending order as those rows are
    // read, then its own row.
    out.ptr.assign(n + 1, 0);
    // Row lengths are counted one slot ahead so that the running sum turns them into row starts.
    // Upper rows {0, 1} and {1} count as 0, 2, 2 and sum to 0, 2, 4.
    for (int64_t i = 0; i < n; ++i) {
      out.ptr[i + 1] += ia[i + 1] - ia[i];
      for (int64_t k = ia[i] - base; k < ia[i + 1] - base; ++k)
        if (ja[k] - base != i) ++out.ptr[ja[k] - base + 1];
    }
    std::partial_sum(out.ptr.begin(), out.ptr.end(), out.ptr.begin());
    out.idx.resize(nnz + off_diagonal);
    // The next free slot of each row. When row i is reached, the mirrors from the rows above have
    // already filled its front, so its own entries follow in order.
    std::vector<int64_t> next(out.ptr.begin(), out.ptr.end() - 1);
    for (int64_t i = 0; i < n; ++i)
      for (int64_t k = ia[i] - base; k < ia[i + 1] - base; ++k) {
        const int64_t j = ja[k] - base;
        // With upper rows {0, 1} and {1}, pos becomes 0, 1, 3 and mirror -1, 2, -1.
        out.idx[place.pos[k] = next[i]++] = j;
        if (j != i) out.idx[place.mirror[k] = next[j]++] = i;
      }
    return true;
  }
  // Triplets (row, column, position in the input, mirror), sorted.
  struct T {
    int64_t r, c, k;
    bool mirror;
  };
  std::vector<T> t;
  t.reserve(nnz + off_diagonal);
  for (int64_t i = 0; i < n; ++i)
    for (int64_t k = ia[i] - base; k < ia[i + 1] - base; ++k) {
      const int64_t j = ja[k] - base;
      t.push_back({i, j, k, false});
      if (sym != Sym::None && j != i) t.push_back({j, i, k, true});
    }
  // Ties may come out in any order: each triplet carries its k, and place_values adds duplicates
  // in input order.
  std::sort(t.begin(), t.end(), [](const T& x, const T& y) { return x.r != y.r ? x.r < y.r : x.c < y.c; });
  out.ptr.assign(n + 1, 0);
  out.idx.clear();
  out.idx.reserve(t.size());
  // A row 0 given as columns 2, 0, 2 yields idx 0, 2 and pos 1, 0, 1, so the values 5, 1, 3 become
  // 1, 8.
  for (size_t q = 0; q < t.size(); ++q) {
    // duplicates share one position
    if (q == 0 || t[q - 1].r != t[q].r || t[q - 1].c != t[q].c) {
      out.idx.push_back(t[q].c);
      ++out.ptr[t[q].r + 1];
    }
    (t[q].mirror ? place.mirror : place.pos)[t[q].k] = static_cast<int64_t>(out.idx.size()) - 1;
  }
  std::partial_sum(out.ptr.begin(), out.ptr.end(), out.ptr.begin());
  return true;
}

// Needs the place and out of the same build_pattern call; out.complex decides whether an entry is
// one number or a pair.
void place_values(const Placement& place, int64_t nnz, const void* a, bool single, Csr& out) {
  const int w = out.complex ? 2 : 1;
  auto value = [&](int64_t k, int part) -> double {
    return single ? static_cast<const float*>(a)[w * k + part] : static_cast<const double*>(a)[w * k + part];
  };
  if (place.pos.empty()) {  // the caller's own positions
    out.val.resize(static_cast<size_t>(w * nnz));
    if (!single) {
      std::memcpy(out.val.data(), a, out.val.size() * sizeof(double));
      return;
    }
    for (int64_t k = 0; k < w * nnz; ++k) out.val[k] = static_cast<const float*>(a)[k];
    return;
  }
  // Cleared on each call because the loop adds: old values would otherwise leak into the new sums.
  out.val.assign(out.idx.size() * w, 0.0);
  double* v = out.val.data();
  for (int64_t k = 0; k < nnz; ++k) {
    const int64_t p = place.pos[k], q = place.mirror[k];
    for (int part = 0; part < w; ++part) {
      const double x = value(k, part);
      v[w * p + part] += x;
      // Only the imaginary part changes sign: 3+4i at (0, 1) puts 3-4i at (1, 0) when conj is set.
      if (q >= 0) v[w * q + part] += part == 1 && place.conj ? -x : x;
    }
  }
}

namespace {
// KLU's records behind the class's untyped members.
klu_l_common* as_common(void* p) { return static_cast<klu_l_common*>(p); }
klu_l_symbolic* as_symbolic(void* p) { return static_cast<klu_l_symbolic*>(p); }
klu_l_numeric* as_numeric(void* p) { return static_cast<klu_l_numeric*>(p); }
}  // namespace

SparseLU::SparseLU() : common_(new klu_l_common) { klu_l_defaults(as_common(common_)); }

// The KLU objects go first, since freeing them still needs the common record.
SparseLU::~SparseLU() {
  release_analysis();
  delete as_common(common_);
}

void SparseLU::release_analysis() {
  release_factor();
  if (symbolic_) {
    auto s = as_symbolic(symbolic_);
    klu_l_free_symbolic(&s, as_common(common_));
    symbolic_ = nullptr;
  }
}

void SparseLU::release_factor() {
  if (numeric_) {
    // KLU clears the pointer it is handed, here a local copy, so the member is reset separately.
    auto p = as_numeric(numeric_);
    klu_l_free_numeric(&p, as_common(common_));
    numeric_ = nullptr;
  }
}

bool SparseLU::analyze(const Csr& m) {
  release_analysis();
  // KLU's signature is not const, though it only reads these arrays; the cast relies on
  // SuiteSparse_long being 64 bits wide.
  auto* p = const_cast<SuiteSparse_long*>(reinterpret_cast<const SuiteSparse_long*>(m.ptr.data()));
  auto* i = const_cast<SuiteSparse_long*>(reinterpret_cast<const SuiteSparse_long*>(m.idx.data()));
  symbolic_ = klu_l_analyze(m.n, p, i, as_common(common_));
  complex_ = m.complex;
  n_ = m.n;
  return symbolic_ != nullptr;
}

// m must have the pattern and the real or complex kind given to analyze; only its order is
// compared here. The previous factor is dropped even if the new one fails.
int SparseLU::factor(const Csr& m) {
  if (!symbolic_ || m.n != n_) return -1;
  release_factor();
  auto* p = const_cast<SuiteSparse_long*>(reinterpret_cast<const SuiteSparse_long*>(m.ptr.data()));
  auto* i = const_cast<SuiteSparse_long*>(reinterpret_cast<const SuiteSparse_long*>(m.idx.data()));
  auto* x = const_cast<double*>(m.val.data());
  numeric_ = complex_ ? klu_zl_factor(p, i, x, as_symbolic(symbolic_), as_common(common_))
                      : klu_l_factor(p, i, x, as_symbolic(symbolic_), as_common(common_));
  // Under KLU's defaults a singular matrix also yields null, so the status separates it from other
  // failures.
  if (!numeric_) return as_common(common_)->status == KLU_SINGULAR ? 1 : -1;
  return 0;
}

// Overwrites b with the solution. For complex systems ldb counts pairs: with ldb = 3, the
// imaginary part of row 2 in column 1 is b[11].
bool SparseLU::solve(int op, int64_t nrhs, double* b, int64_t ldb) {
  if (!numeric_) return false;
  // The factored matrix is M = A^T.
  if (!complex_)
    return op == 0 ? klu_l_tsolve(as_symbolic(symbolic_), as_numeric(numeric_), ldb, nrhs, b, as_common(common_))
                   : klu_l_solve(as_symbolic(symbolic_), as_numeric(numeric_), ldb, nrhs, b, as_common(common_));
  // The 0 asks for the plain transpose; a conjugated one would solve with conj(A).
  if (op == 0) return klu_zl_tsolve(as_symbolic(symbolic_), as_numeric(numeric_), ldb, nrhs, b, 0, as_common(common_));
  if (op == 1) return klu_zl_solve(as_symbolic(symbolic_), as_numeric(numeric_), ldb, nrhs, b, as_common(common_));
  // A^H = conj(M): solve M conj(x) = conj(b).
  for (int64_t k = 0; k < nrhs; ++k)
    for (int64_t r = 0; r < n_; ++r) b[2 * (k * ldb + r) + 1] = -b[2 * (k * ldb + r) + 1];
  bool ok = klu_zl_solve(as_symbolic(symbolic_), as_numeric(numeric_), ldb, nrhs, b, as_common(common_));
  // Runs whether or not the solve succeeded, so the signs flipped above are always put back.
  for (int64_t k = 0; k < nrhs; ++k)
    for (int64_t r = 0; r < n_; ++r) b[2 * (k * ldb + r) + 1] = -b[2 * (k * ldb + r) + 1];
  return ok;
}

// Ask right after the failing step, as a later KLU call overwrites the status.
bool SparseLU::out_of_memory() const { return as_common(common_)->status == KLU_OUT_OF_MEMORY; }

// Covers the factors of the diagonal blocks; entries KLU keeps outside those blocks are not
// included.
int64_t SparseLU::factor_nonzeros() const {
  return numeric_ ? as_numeric(numeric_)->lnz + as_numeric(numeric_)->unz : 0;
}
// Points into the analysis, so it dies with release_analysis or the next analyze. It orders the
// columns of the transpose, which are the rows of A.
const int64_t* SparseLU::column_order() const {
  return symbolic_ ? reinterpret_cast<const int64_t*>(as_symbolic(symbolic_)->Q) : nullptr;
}
// Available as soon as analyze succeeds, before any factor exists.
double SparseLU::flops() const {
  // The analysis's estimate.
  return symbolic_ ? as_symbolic(symbolic_)->est_flops : 0;
}

}  // namespace rvn::standin::solvers
