// The sparse LU factorisation the direct solver, DSS and the sparse
// eigensolver drivers compute with: a full square CSR matrix (rows sorted,
// duplicates summed), real or complex (interleaved pairs), factored by
// KLU with 64-bit indices. KLU reads our CSR arrays as the compressed
// columns of the transpose, so each solve picks the transposed form.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct cholmod_sparse_struct;  // CHOLMOD's matrix record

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
// Returns false when the structure is not a valid one, and says why in
// why (with the caller's indices) when it is given.
bool build_full(int64_t n, const int64_t* ia, const int64_t* ja, const void* a, bool complex, bool single,
                int base, Sym sym, Csr& out, std::string* why = nullptr);

// Where each of a caller's values goes in the full matrix: entry k of the
// caller's arrays at val position pos[k], and its mirror (conjugated when
// conj) at mirror[k] when it lies off the diagonal of a symmetric or
// Hermitian matrix (else -1). Empty pos: the caller's own positions.
struct Placement {
  std::vector<int64_t> pos, mirror;
  bool conj = false;
};

// The full matrix's pattern (out.val left empty) and the placement of the
// caller's values in it, refusing what build_full refuses. Rows already in
// ascending order are taken in one pass; others are sorted.
bool build_pattern(int64_t n, const int64_t* ia, const int64_t* ja, bool complex, int base, Sym sym, Csr& out,
                   Placement& place, std::string* why = nullptr);
// The caller's values (double or float) into out.val as place says,
// duplicates summed.
void place_values(const Placement& place, int64_t nnz, const void* a, bool single, Csr& out);

// A factorisation of the direct solver's engines. op: 0 solves A x = b,
// 1 A^T x = b, 2 A^H x = b.
class Factor {
 public:
  virtual ~Factor() = default;
  virtual bool analyze(const Csr& m) = 0;
  // 0 success, 1 singular (or not positive definite), -1 failure.
  virtual int factor(const Csr& m) = 0;
  virtual bool solve(int op, int64_t nrhs, double* b, int64_t ldb) = 0;  // b interleaved when complex
  // One part of the solve of op(A) x = b in place: 1 forward (the row
  // permutation and scaling, then the lower factor), 2 diagonal, 3
  // backward (the upper factor, then the column permutation and scaling);
  // the three in turn are the whole solve. False where the engine keeps
  // no such parts.
  virtual bool solve_part(int part, int op, int64_t nrhs, double* b, int64_t ldb) { return false; }
  virtual bool factored() const = 0;
  virtual void release_factor() = 0;
  virtual int64_t factor_nonzeros() const = 0;
  virtual double flops() const = 0;
  // Positive and negative eigenvalue counts, when the factorisation gives them.
  virtual bool inertia(int64_t& positive, int64_t& negative) const { return false; }
  // The pivots of the factorisation in elimination order, n values
  // (interleaved pairs when complex): D of L D L^T (the squares of L's
  // diagonal for L L^T), the diagonal of U for an LU. Those of the matrix
  // as it was given, or, when scaled, of the rows the engine scaled.
  virtual bool pivots(std::vector<double>& d, bool scaled = false) const { return false; }
  // det(A) = mantissa * 10^exponent, 1 <= |mantissa| < 10 (complex:
  // mantissa[0] + i mantissa[1]).
  virtual bool determinant(double mantissa[2], double& exponent) const { return false; }
  // Whether the analysis reads the values where it is given them.
  virtual bool analysis_reads_values() const { return false; }
  // What the engine computes, for the messages.
  virtual const char* name() const = 0;
  // Whether the last step that failed failed for want of memory.
  virtual bool out_of_memory() const { return false; }
};

class SparseLU : public Factor {
 public:
  SparseLU();
  ~SparseLU() override;
  SparseLU(const SparseLU&) = delete;
  SparseLU& operator=(const SparseLU&) = delete;
  bool analyze(const Csr& m) override;
  int factor(const Csr& m) override;
  bool solve(int op, int64_t nrhs, double* b, int64_t ldb) override;
  bool analyzed() const { return symbolic_ != nullptr; }
  bool factored() const override { return numeric_ != nullptr; }
  void release_factor() override;
  void release_analysis();  // and the factor
  int64_t factor_nonzeros() const override;
  const int64_t* column_order() const;  // the fill-reducing order, 0-based
  double flops() const override;
  const char* name() const override { return "KLU sparse LU"; }
  bool out_of_memory() const override;

 private:
  void* common_;
  void* symbolic_ = nullptr;
  void* numeric_ = nullptr;
  bool complex_ = false;
  int64_t n_ = 0;
};

// Symmetric and Hermitian factorisations on CHOLMOD with 64-bit indices:
// a supernodal L L^T (L L^H) of a positive definite matrix, or a
// simplicial L D L^T (no pivoting) of a real indefinite one, whose D gives
// the inertia. The matrix given is the full one; only its upper triangle
// is read.
class Cholesky : public Factor {
 public:
  explicit Cholesky(bool ldl);
  ~Cholesky() override;
  Cholesky(const Cholesky&) = delete;
  Cholesky& operator=(const Cholesky&) = delete;
  bool analyze(const Csr& m) override;
  int factor(const Csr& m) override;
  bool solve(int op, int64_t nrhs, double* b, int64_t ldb) override;
  bool solve_part(int part, int op, int64_t nrhs, double* b, int64_t ldb) override;
  bool factored() const override { return factored_; }
  void release_factor() override { factored_ = false; }
  int64_t factor_nonzeros() const override;
  double flops() const override;
  bool inertia(int64_t& positive, int64_t& negative) const override;
  bool pivots(std::vector<double>& d, bool scaled = false) const override;
  bool determinant(double mantissa[2], double& exponent) const override;
  const char* name() const override { return ldl_ ? "CHOLMOD L D L^T" : "CHOLMOD supernodal Cholesky"; }
  bool out_of_memory() const override;

 private:
  // of_a: the system is A's, solved through the factor of conj(A) when complex.
  bool run(int system, int64_t nrhs, double* b, int64_t ldb, bool of_a = true);
  // CHOLMOD's view of the lower triangle of m, whose pattern was analysed.
  ::cholmod_sparse_struct view_of(const Csr& m) const;
  std::vector<int64_t> start_, count_;  // each column's lower part: where it starts, its length
  void* common_;
  void* factor_ = nullptr;
  bool ldl_;
  bool factored_ = false;
  bool complex_ = false;
  int64_t n_ = 0;
};

// LU on UMFPACK (multifrontal, 64-bit indices), real or complex; it reads
// the CSR as the columns of the transpose, as KLU does. For a symmetric or
// Hermitian matrix (sym) it orders A + A^T and prefers diagonal pivots;
// where every pivot stayed on the diagonal, the signs of U's diagonal are
// those of D in P A P^T = L D L^T (L D L^H), which gives the inertia of a
// real symmetric or a Hermitian matrix.
class UmfLU : public Factor {
 public:
  explicit UmfLU(Sym sym = Sym::None) : sym_(sym) {}
  ~UmfLU() override;
  UmfLU(const UmfLU&) = delete;
  UmfLU& operator=(const UmfLU&) = delete;
  bool analyze(const Csr& m) override;
  int factor(const Csr& m) override;
  bool solve(int op, int64_t nrhs, double* b, int64_t ldb) override;
  bool solve_part(int part, int op, int64_t nrhs, double* b, int64_t ldb) override;
  bool factored() const override { return numeric_ != nullptr; }
  void release_factor() override;
  int64_t factor_nonzeros() const override { return nnz_; }
  double flops() const override { return flops_; }
  bool determinant(double mantissa[2], double& exponent) const override;
  bool pivots(std::vector<double>& d, bool scaled = false) const override;
  bool inertia(int64_t& positive, int64_t& negative) const override;
  // UMFPACK's choice of strategy counts the diagonal's nonzero values.
  bool analysis_reads_values() const override { return true; }
  const char* name() const override { return "UMFPACK multifrontal LU"; }
  bool out_of_memory() const override;

 private:
  void free_all();
  // One UMFPACK solve system (x from rhs), and x = R rhs.
  bool run(int sys, double* x, const double* rhs) const;
  // The status of the last UMFPACK call.
  mutable int64_t status_ = 0;
  bool scale(double* x, const double* rhs) const;
  template <class Steps>
  bool each_column(int64_t nrhs, double* b, int64_t ldb, bool conj, Steps steps) const;
  // The control values: the defaults, the symmetric strategy when sym_.
  const double* control();
  Sym sym_;
  std::vector<double> control_;
  void* symbolic_ = nullptr;
  void* numeric_ = nullptr;
  Csr m_;  // the factored matrix, which the refinement steps of a solve read
  int64_t nnz_ = 0;
  double flops_ = 0;
};

// The engine for a matrix type: CHOLMOD's supernodal Cholesky for real
// symmetric and complex Hermitian positive definite matrices, its L D L^T
// for real symmetric indefinite ones, UMFPACK for the others (unsymmetric,
// complex symmetric and Hermitian indefinite).
std::unique_ptr<Factor> make_factor(int64_t mtype);
// The engine of a real symmetric indefinite matrix that has no L D L^T
// without pivoting: UMFPACK's LU with diagonal pivots preferred.
std::unique_ptr<Factor> make_pivoting_factor();

}  // namespace rvn::standin::solvers
