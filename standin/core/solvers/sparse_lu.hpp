// The sparse LU factorisation the direct solver, DSS and the sparse
// eigensolver drivers compute with: a full square CSR matrix (rows sorted,
// duplicates summed), real or complex (interleaved pairs), factored by
// KLU with 64-bit indices. KLU reads our CSR arrays as the compressed
// columns of the transpose, so each solve picks the transposed form.
#pragma once
#include <cstdint>
#include <vector>

namespace rvn::standin::solvers {

enum class Sym { None, Symmetric, Hermitian };

struct Csr {
  int64_t n = 0;
  bool complex = false;
  std::vector<int64_t> ptr, idx;
  std::vector<double> val;  // nnz values, or 2 * nnz interleaved
};

// Full matrix from a caller's CSR (base 0 or 1), values double or float
// (or null: structure only); for sym != None only the upper triangle is
// given and the lower one is its mirror (conjugated when Hermitian).
// Returns false when the structure is not a valid one.
bool build_full(int64_t n, const int64_t* ia, const int64_t* ja, const void* a, bool complex, bool single,
                int base, Sym sym, Csr& out);

// op: 0 solves A x = b, 1 A^T x = b, 2 A^H x = b.
class SparseLU {
 public:
  SparseLU();
  ~SparseLU();
  SparseLU(const SparseLU&) = delete;
  SparseLU& operator=(const SparseLU&) = delete;
  bool analyze(const Csr& m);
  // 0 success, 1 singular, -1 failure (no analysis, out of memory).
  int factor(const Csr& m);
  bool solve(int op, int64_t nrhs, double* b, int64_t ldb);  // b interleaved when complex
  bool analyzed() const { return symbolic_ != nullptr; }
  bool factored() const { return numeric_ != nullptr; }
  void release_factor();
  void release_analysis();  // and the factor
  int64_t factor_nonzeros() const;
  const int64_t* column_order() const;  // the fill-reducing order, 0-based
  double flops() const;

 private:
  void* common_;
  void* symbolic_ = nullptr;
  void* numeric_ = nullptr;
  bool complex_ = false;
  int64_t n_ = 0;
};

}  // namespace rvn::standin::solvers
