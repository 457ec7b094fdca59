// DSS on top of the direct solver: create, define the structure, reorder,
// factor, solve, statistics and delete, the state behind the caller's
// handle.
#include <chrono>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "export.hpp"
#include "rvn/core/solvers.h"
#include "rvn/solver_types.h"
#include "solvers/direct.hpp"
#include "solvers/sparse_lu.hpp"

namespace rvn::standin::solvers {
namespace {

// Option values and results of the DSS interface.
constexpr int64_t kSinglePrecision = RVN_DSS_SINGLE_PRECISION, kZeroBased = RVN_DSS_ZERO_BASED_INDEXING;
constexpr int64_t kTransposeSolve = RVN_DSS_TRANSPOSE_SOLVE, kConjugateSolve = RVN_DSS_CONJUGATE_SOLVE;
// kField masks the three bits that select a kind, with values from 0x40 to 0x1c0 in steps of 0x40.
// The other three mark which option group those bits belong to, so the same field reads
// differently in each call.
constexpr int64_t kStructureBit = 0x20000000, kFactorBit = 0x08000000, kOrderBit = 0x10000000, kField = 0x1c0;
constexpr int64_t kSuccess = RVN_DSS_SUCCESS, kZeroPivot = RVN_DSS_ZERO_PIVOT, kOutOfMemory = RVN_DSS_OUT_OF_MEMORY,
                  kFailure = RVN_DSS_FAILURE, kRowErr = RVN_DSS_ROW_ERR, kColErr = RVN_DSS_COL_ERR,
                  kTooFew = RVN_DSS_TOO_FEW_VALUES, kTooMany = RVN_DSS_TOO_MANY_VALUES, kNotSquare = RVN_DSS_NOT_SQUARE,
                  kStateErr = RVN_DSS_STATE_ERR, kInvalidOption = RVN_DSS_INVALID_OPTION,
                  kStatInvalidString = RVN_DSS_STATISTICS_INVALID_STRING;

// The order of the values matters: reorder and factor compare stages with <, so a new stage must
// go in at its place in the sequence.
enum class Stage { Created, Structured, Reordered, Factored };

// Everything behind one caller handle: allocated by create, advanced through the stages by the
// later calls and freed by delete. It keeps its own copy of the pattern, because reordering,
// factorisation and solve all pass ia and ja to the solver again.
struct Dss {
  bool single = false;
  // Index of the first row and column, 0 or 1. ia and ja stay in the caller's base.
  int base = 1;
  Stage stage = Stage::Created;
  int64_t structure = 0;  // 1 symmetric, 2 symmetric structure, 3 unsymmetric
  bool complex = false;
  // mtype is provisional after reorder and final after factor, which derives it from the structure
  // and the option's kind.
  int64_t n = 0, mtype = 0;
  std::vector<int64_t> ia, ja;
  void* pt[64] = {};
  int64_t iparm[64] = {};
  // Seconds spent in the last reorder, factor and solve, in that order; zero until the step has
  // run.
  double times[3] = {};
  int64_t factor_nnz = 0;
  // A non-null pt[0] is taken as the sign that the solver holds memory for this handle. Phase -1
  // then releases it, before the vectors and iparm go away. The error is dropped, as a destructor
  // has nobody to report it to.
  ~Dss() {
    if (pt[0]) {
      int64_t one = 1, phase = -1, err = 0;
      pardiso_run(pt, &one, &one, &mtype, &phase, &n, nullptr, nullptr, nullptr, nullptr, &one, iparm, nullptr,
                  nullptr, nullptr, &err, Prec::FromIparm, Field::FromType);
    }
  }
};

// The solver's zero pivot is matched as the literal -4 because kZeroPivot means the DSS result in
// this namespace and hides the solver's constant of the same name. Errors without a DSS
// counterpart here become kFailure.
int64_t from_pardiso(int64_t e) {
  return e == 0 ? kSuccess : e == kNoMemory ? kOutOfMemory : e == -4 ? kZeroPivot : kFailure;
}

// Runs solver phases on the stored pattern. The precision travels in iparm[27], rewritten on every
// call: an explicit Single or Double wins, and FromIparm falls back to the choice made at create.
// A handle created single but called with Double therefore gets 0.
int64_t run(Dss* d, int64_t phase, const void* a, int64_t nrhs, void* b, void* x, Prec prec) {
  int64_t one = 1, err = 0;
  d->iparm[27] = (prec == Prec::Single || (prec == Prec::FromIparm && d->single)) ? 1 : 0;
  pardiso_run(d->pt, &one, &one, &d->mtype, &phase, &d->n, a, d->ia.data(), d->ja.data(), nullptr, &nrhs, d->iparm,
              nullptr, b, x, &err, Prec::FromIparm, Field::FromType);
  return from_pardiso(err);
}

double since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Accepts a handle that is already factored, so new values on the same pattern need no new
// reorder. The values must be of the kind, real or complex, that the structure was defined with.
int64_t factor(void** handle, const int64_t* opt, const void* values, bool complex, Prec prec) {
  if (!handle || !*handle || !opt) return kStateErr;
  auto* d = static_cast<Dss*>(*handle);
  if (d->stage < Stage::Reordered) return kStateErr;
  if (d->complex != complex) return kStateErr;
  // Without kFactorBit the field is ignored and 0x40 applies. With the bit set and an empty field,
  // kind is 0 and the option is refused.
  const int64_t kind = (*opt & kFactorBit) ? (*opt & kField) : 0x40;  // positive definite by default
  if (kind != 0x40 && kind != 0x80 && kind != 0xc0 && kind != 0x100) return kInvalidOption;
  // The kind matters for symmetric structures alone. A real one gets -2 for 0x80 and otherwise 2;
  // a complex one gets 4 for 0xc0, -4 for 0x100 and otherwise 6. Structures 2 and 3 give 1 and 11
  // for real values, 3 and 13 for complex.
  if (!complex) d->mtype = d->structure == 1 ? (kind == 0x80 ? -2 : 2) : d->structure == 2 ? 1 : 11;
  else d->mtype = d->structure == 1 ? (kind == 0xc0 ? 4 : kind == 0x100 ? -4 : 6) : d->structure == 2 ? 3 : 13;
  // The matrix type is known only now: analyse again under it.
  auto t = std::chrono::steady_clock::now();
  // Phase 12 is analysis plus factorisation, so the factor time includes the second analysis. No
  // right-hand side takes part, and the count of 1 merely fills the argument.
  int64_t rc = run(d, 12, values, 1, nullptr, nullptr, prec);
  d->times[1] = since(t);
  if (rc != kSuccess) return rc;
  // Kept apart from iparm because statistics derives its memory figures from it later.
  d->factor_nnz = d->iparm[17];
  d->stage = Stage::Factored;
  return kSuccess;
}

int64_t solve(void** handle, const int64_t* opt, const void* rhs, const int64_t* nrhs, void* sol, bool complex,
              Prec prec) {
  if (!handle || !*handle || !opt || !nrhs || !rhs || !sol) return kStateErr;
  auto* d = static_cast<Dss*>(*handle);
  if (d->stage != Stage::Factored || d->complex != complex) return kStateErr;
  if (*nrhs < 1) return kInvalidOption;
  // The conjugate bit is tested first, so it wins when both are set. The value is put back to 0
  // after the run, even a failed one, so that it does not carry over into a later factorisation.
  d->iparm[11] = (*opt & kConjugateSolve) ? 1 : (*opt & kTransposeSolve) ? 2 : 0;
  auto t = std::chrono::steady_clock::now();
  // The solver reads the right-hand sides and writes the solutions.
  int64_t rc = run(d, 33, nullptr, *nrhs, const_cast<void*>(rhs), sol, prec);
  d->times[2] = since(t);
  d->iparm[11] = 0;
  return rc;
}

}  // namespace
}  // namespace rvn::standin::solvers

using namespace rvn::standin::solvers;

// A null opt counts as 0, which gives double precision and one-based indexing. The old content of
// *handle is overwritten unread, so a live handle must be deleted first.
RVN_CORE_EXPORT rvn_int rvn_pds_dss_create(void** handle, const rvn_int* opt) {
  if (!handle) return kFailure;
  auto* d = new (std::nothrow) Dss;
  if (!d) return kOutOfMemory;
  const int64_t o = opt ? *opt : 0;
  d->single = (o & kSinglePrecision) != 0;
  d->base = (o & kZeroBased) ? 0 : 1;
  d->iparm[0] = 1;
  // Tells the solver the index base, which lets ia and ja be passed on without shifting them.
  d->iparm[34] = d->base == 0 ? 1 : 0;
  *handle = d;
  return kSuccess;
}

// Works once per handle, since it needs the Created stage. The arrays are checked completely
// before they are copied, and the stage moves on last.
RVN_CORE_EXPORT rvn_int rvn_pds_dss_define_structure(void** handle, const rvn_int* opt, const rvn_int* row_index,
                                                     const rvn_int* n_rows, const rvn_int* n_cols,
                                                     const rvn_int* columns, const rvn_int* n_nonzeros) {
  if (!handle || !*handle || !opt || !n_rows || !n_cols || !n_nonzeros) return kStateErr;
  auto* d = static_cast<Dss*>(*handle);
  if (d->stage != Stage::Created) return kStateErr;
  if (!(*opt & kStructureBit)) return kInvalidOption;
  // structure and complex are set before the remaining checks. If one of those fails the stage is
  // still Created, and a corrected call sets both again.
  switch (*opt & kField) {
    case 0x40: d->structure = 1; d->complex = false; break;
    case 0x80: d->structure = 2; d->complex = false; break;
    case 0xc0: d->structure = 3; d->complex = false; break;
    case 0x100: d->structure = 1; d->complex = true; break;
    case 0x140: d->structure = 2; d->complex = true; break;
    case 0x180: d->structure = 3; d->complex = true; break;
    default: return kInvalidOption;
  }
  const int64_t n = *n_rows;
  if (n != *n_cols) return kNotSquare;
  if (n <= 0 || !row_index || !columns) return kRowErr;
  if (row_index[0] != d->base) return kRowErr;
  // Equal neighbours are allowed and mean an empty row.
  for (int64_t i = 0; i < n; ++i)
    if (row_index[i + 1] < row_index[i]) return kRowErr;
  // The count comes from the row index and must match the caller's before columns is read, as it
  // bounds that loop. One-based {1, 3, 4} gives 4 - 1 = 3 entries: a stated 4 returns kTooFew, a
  // stated 2 kTooMany.
  const int64_t nnz = row_index[n] - d->base;
  if (nnz < *n_nonzeros) return kTooFew;
  if (nnz > *n_nonzeros) return kTooMany;
  for (int64_t k = 0; k < nnz; ++k)
    if (columns[k] - d->base < 0 || columns[k] - d->base >= n) return kColErr;
  // The structure test sits in the loop condition, so other structures skip the loop. With
  // one-based indices, column 1 in the second row gives 0 < 1 and is refused, while the diagonal
  // passes.
  for (int64_t i = 0; i < n && d->structure == 1; ++i)
    for (int64_t k = row_index[i] - d->base; k < row_index[i + 1] - d->base; ++k)
      if (columns[k] - d->base < i) return kColErr;  // the upper triangle only
  try {
    d->ia.assign(row_index, row_index + n + 1);
    d->ja.assign(columns, columns + nnz);
  } catch (const std::bad_alloc&) {  // the handle stays as it was: created, no structure
    d->ia.clear();
    d->ja.clear();
    return kOutOfMemory;
  }
  d->n = n;
  d->stage = Stage::Structured;
  return kSuccess;
}

// Also allowed after a factorisation. Success then sets the stage back to Reordered, so solve
// refuses until factor has run again.
RVN_CORE_EXPORT rvn_int rvn_pds_dss_reorder(void** handle, const rvn_int* opt, rvn_int* perm) {
  if (!handle || !*handle || !opt) return kStateErr;
  auto* d = static_cast<Dss*>(*handle);
  if (d->stage < Stage::Structured) return kStateErr;
  // The bit 0x100 asks for the permutation only together with kOrderBit; 0x100 alone is ignored.
  const bool get = (*opt & kOrderBit) && (*opt & 0x100);
  auto t = std::chrono::steady_clock::now();
  // A structural analysis under the structure's widest matrix type; the
  // factorisation analyses again under the type it is given.
  d->mtype = d->complex ? (d->structure == 3 ? 13 : 3) : (d->structure == 3 ? 11 : 1);
  // Replaces the type just chosen when the structure is symmetric, because types 1 and 3 belong to
  // structure 2 here.
  if (d->structure == 1) d->mtype = d->complex ? 6 : -2;
  d->iparm[4] = (get && perm) ? 2 : 0;
  int64_t one = 1, phase = 11, err = 0;
  pardiso_run(d->pt, &one, &one, &d->mtype, &phase, &d->n, nullptr, d->ia.data(), d->ja.data(), perm, &one, d->iparm,
              nullptr, nullptr, nullptr, &err, Prec::FromIparm, Field::FromType, false);
  // Cleared before the error check, so a failed reorder leaves no permutation request behind for
  // the factorisation.
  d->iparm[4] = 0;
  d->times[0] = since(t);
  if (err) return from_pardiso(err);
  d->stage = Stage::Reordered;
  return kSuccess;
}

// The six factor entries differ in element kind and precision alone: the plain names follow the
// handle's precision, _d and _s override it for the call.
RVN_CORE_EXPORT rvn_int rvn_pds_dss_factor_real(void** handle, const rvn_int* opt, const void* values) {
  return factor(handle, opt, values, false, Prec::FromIparm);
}
RVN_CORE_EXPORT rvn_int rvn_pds_dss_factor_real_d(void** handle, const rvn_int* opt, const void* values) {
  return factor(handle, opt, values, false, Prec::Double);
}
RVN_CORE_EXPORT rvn_int rvn_pds_dss_factor_real_s(void** handle, const rvn_int* opt, const void* values) {
  return factor(handle, opt, values, false, Prec::Single);
}
RVN_CORE_EXPORT rvn_int rvn_pds_dss_factor_complex(void** handle, const rvn_int* opt, const void* values) {
  return factor(handle, opt, values, true, Prec::FromIparm);
}
RVN_CORE_EXPORT rvn_int rvn_pds_dss_factor_complex_d(void** handle, const rvn_int* opt, const void* values) {
  return factor(handle, opt, values, true, Prec::Double);
}
RVN_CORE_EXPORT rvn_int rvn_pds_dss_factor_complex_s(void** handle, const rvn_int* opt, const void* values) {
  return factor(handle, opt, values, true, Prec::Single);
}

// The solve entries follow the same naming, and their element kind must match the handle's or
// solve returns kStateErr.
RVN_CORE_EXPORT rvn_int rvn_pds_dss_solve_real(void** handle, const rvn_int* opt, const void* rhs, const rvn_int* nrhs,
                                               void* sol) {
  return solve(handle, opt, rhs, nrhs, sol, false, Prec::FromIparm);
}
RVN_CORE_EXPORT rvn_int rvn_pds_dss_solve_real_d(void** handle, const rvn_int* opt, const void* rhs,
                                                 const rvn_int* nrhs, void* sol) {
  return solve(handle, opt, rhs, nrhs, sol, false, Prec::Double);
}
RVN_CORE_EXPORT rvn_int rvn_pds_dss_solve_real_s(void** handle, const rvn_int* opt, const void* rhs,
                                                 const rvn_int* nrhs, void* sol) {
  return solve(handle, opt, rhs, nrhs, sol, false, Prec::Single);
}
RVN_CORE_EXPORT rvn_int rvn_pds_dss_solve_complex(void** handle, const rvn_int* opt, const void* rhs,
                                                  const rvn_int* nrhs, void* sol) {
  return solve(handle, opt, rhs, nrhs, sol, true, Prec::FromIparm);
}
RVN_CORE_EXPORT rvn_int rvn_pds_dss_solve_complex_d(void** handle, const rvn_int* opt, const void* rhs,
                                                    const rvn_int* nrhs, void* sol) {
  return solve(handle, opt, rhs, nrhs, sol, true, Prec::Double);
}
RVN_CORE_EXPORT rvn_int rvn_pds_dss_solve_complex_s(void** handle, const rvn_int* opt, const void* rhs,
                                                    const rvn_int* nrhs, void* sol) {
  return solve(handle, opt, rhs, nrhs, sol, true, Prec::Single);
}

// Statistics by comma-separated name. The determinant comes from the
// factorisation (UMFPACK's, or the product of the Cholesky pivots); the
// inertia of a definite matrix is all positive and of an indefinite one
// is counted from D; where the engine gives neither, a failure.
RVN_CORE_EXPORT rvn_int rvn_pds_dss_statistics(void** handle, const rvn_int* opt, const char* names, double* values) {
  // opt is not read. Results go out in the order of the names, and those written before a bad name
  // stay in values.
  if (!handle || !*handle || !names || !values) return kStateErr;
  auto* d = static_cast<Dss*>(*handle);
  // Reads at most 512 characters, so a longer list is cut there.
  std::string all(names, strnlen(names, 512));
  size_t pos = 0;
  double* out = values;
  // The <= lets an empty last word through to be refused: "flops" ends with pos 6 > 5, but
  // "flops," comes round again with pos 6 and an empty word, which is an invalid string. An empty
  // list fails likewise.
  while (pos <= all.size()) {
    size_t end = all.find(',', pos);
    if (end == std::string::npos) end = all.size();
    std::string w = all.substr(pos, end - pos);
    while (!w.empty() && (w.back() == ' ' || w.back() == '\0')) w.pop_back();
    while (!w.empty() && w.front() == ' ') w.erase(0, 1);
    // The cast matters because tolower is undefined for negative char values other than EOF.
    for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The three memory names share one estimate from the factor's entry count, in whole units of
    // 1024 and rounded up by one: 1000 entries give 16000 / 1024 + 1 = 16 for real, 24 for
    // complex.
    if (w == "reordertime") *out++ = d->times[0];
    else if (w == "factortime") *out++ = d->times[1];
    else if (w == "solvetime") *out++ = d->times[2];
    else if (w == "peakmem" || w == "factormem" || w == "solvemem")
      *out++ = static_cast<double>(d->factor_nnz * (d->complex ? 24 : 16) / 1024 + 1);
    else if (w == "flops") *out++ = static_cast<double>(d->iparm[18]) * 1e6;
    else if (w == "determinant" || w == "inertia") {
      const Factor* f = d->stage == Stage::Factored ? factor_of(d->pt, 1) : nullptr;
      if (!f) return kStateErr;
      if (w == "determinant") {
        // det = values[1] (+ i values[2]) * 10^values[0]
        double m[2] = {0, 0}, e = 0;
        if (!f->determinant(m, e)) return kFailure;
        *out++ = e;
        *out++ = m[0];
        // A complex determinant takes three slots instead of two, which shifts the results after
        // it. In "determinant,flops" the flops land in values[2] for real and values[3] for
        // complex.
        if (d->complex) *out++ = m[1];
      } else {
        // positive, negative and zero eigenvalues
        int64_t pos = d->n, neg = 0;
        // Types 2 and 4 skip the engine and keep the starting counts, n positive and none
        // negative. Otherwise the zeros are what remains: n = 5 with 3 positive and 1 negative
        // leaves 1.
        if (d->mtype != 2 && d->mtype != 4 && !f->inertia(pos, neg)) return kFailure;
        *out++ = static_cast<double>(pos);
        *out++ = static_cast<double>(neg);
        *out++ = static_cast<double>(d->n - pos - neg);
      }
    }
    else return kStatInvalidString;
    // This is the cursor into the names; the pos of the inertia branch is a separate variable that
    // ends with its block.
    pos = end + 1;
  }
  return kSuccess;
}

// The destructor releases the solver's memory. Nulling the handle makes a second delete, or
// another call through it, return kStateErr.
RVN_CORE_EXPORT rvn_int rvn_pds_dss_delete(void** handle, const rvn_int*) {
  if (!handle || !*handle) return kStateErr;
  delete static_cast<Dss*>(*handle);
  *handle = nullptr;
  return kSuccess;
}
