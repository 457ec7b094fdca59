// The direct solver: analysis, factorisation, solve and release phases of
// real and complex, symmetric, Hermitian and unsymmetric matrices in CSR,
// the state kept behind the caller's handle array (its first entry). The
// factorisations are the engines' of sparse_lu.hpp: CHOLMOD's Cholesky for
// the positive definite types and its L D L^T for the real symmetric
// indefinite one, UMFPACK's LU for the others and for the symmetric
// indefinite matrices that need pivots.
//
// Phase 11 builds the full pattern and where each of the caller's values
// goes in it, and keeps the engine's ordering and symbolic factorisation
// of that pattern (made with the values where the engine's analysis reads
// them and the call gives them). Phase 22 is numeric only: it places the
// values in the kept pattern (without building it again when the arrays
// are the analysed ones) and factors with the kept analysis, or with the
// engine this matrix number factored with before; a real symmetric
// indefinite matrix that has no L D L^T without pivots is factored again
// by the pivoting LU. Phase 33 solves (331 to 333 its forward, diagonal
// and backward parts, where the engine keeps them apart), phase 0 releases
// one matrix number's factors and -1 the whole state. Where iparm[4] is 2,
// phase 11 also returns in perm the fill-reducing order of KLU's analysis
// of the pattern. The handle's state can be stored in a file and restored,
// which factors again, and the file deleted. With message level 1 each
// phase prints one line, a failed one why it failed.
#include "solvers/direct.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "export.hpp"
#include "rvn/core/solvers.h"
#include "solvers/sparse_lu.hpp"

namespace rvn::standin::solvers {
namespace {

Sym symmetry(int64_t t) {
  if (t == 2 || t == -2 || t == 6) return Sym::Symmetric;
  if (t == 4 || t == -4) return Sym::Hermitian;
  return Sym::None;
}

struct State {
  int64_t mtype = 0, n = 0, maxfct = 0;
  bool single = false;
  int base = 1;
  Csr pattern;
  bool analysed = false;
  // The caller's structure as analysed, and where its values go in the
  // whole matrix: a factorisation given the same arrays places its values
  // without building the pattern again.
  std::vector<int64_t> given_ia, given_ja;
  Placement place;
  // The engine's analysis of the pattern (ordering and symbolic
  // factorisation), until a matrix number takes it.
  std::unique_ptr<Factor> analysis;
  std::vector<std::unique_ptr<Factor>> factors;  // one per matrix number
  std::vector<char> reusable;                       // its engine's analysis is of the pattern, kept
  std::vector<Csr> matrices;                        // what each was factored from
  std::vector<char> scaled;                         // whether its caller asked for scaling
};

State* state_of(void** pt) { return static_cast<State*>(pt[0]); }

}  // namespace

const Factor* factor_of(void* const* pt, int64_t mnum, const Csr** matrix, bool* single, bool* scaled) {
  const State* st = pt ? static_cast<const State*>(pt[0]) : nullptr;
  if (!st || mnum < 1 || mnum > st->maxfct) return nullptr;
  const auto& f = st->factors[static_cast<size_t>(mnum - 1)];
  if (!f || !f->factored()) return nullptr;
  if (matrix) *matrix = &st->matrices[static_cast<size_t>(mnum - 1)];
  if (single) *single = st->single;
  if (scaled) *scaled = st->scaled[static_cast<size_t>(mnum - 1)] != 0;
  return f.get();
}

void pardiso_defaults(int64_t mtype, int64_t* iparm) {
  std::memset(iparm, 0, 64 * sizeof(int64_t));
  const bool sym = symmetry(mtype) != Sym::None;
  iparm[0] = 1;   // not the defaults
  iparm[1] = 2;   // nested-dissection ordering
  iparm[7] = 2;   // refinement steps at most
  iparm[9] = sym ? 8 : 13;
  iparm[10] = sym ? 0 : 1;
  iparm[12] = sym ? 0 : 1;
  iparm[17] = -1;
  iparm[18] = -1;
  iparm[20] = (mtype == -2 || mtype == -4 || mtype == 6) ? 1 : 0;
}

namespace {

// What an error value means when no finer reason was found.
const char* meaning(int64_t e) {
  switch (e) {
    case kInconsistent: return "the input is inconsistent";
    case kNoMemory: return "not enough memory";
    case kReorder: return "the reordering failed";
    case kZeroPivot: return "zero pivot: the numerical factorisation failed";
    case kNotComputed: return "not computed by this engine";
    case kInterrupted: return "stopped by the progress routine";
    default: return "failed";
  }
}

void run_phase(void** pt, const int64_t* maxfct_p, const int64_t* mnum_p, const int64_t* mtype_p,
               const int64_t* phase_p, const int64_t* n_p, const void* a, const int64_t* ia, const int64_t* ja,
               int64_t* perm, const int64_t* nrhs_p, int64_t* iparm, const int64_t* msglvl, void* b, void* x,
               int64_t* error, Prec prec, Field field, bool engine_analysis, std::string& why);

}  // namespace

// With the message level 1 a failed phase says why, in one line. A failed
// allocation answers error -2.
void pardiso_run(void** pt, const int64_t* maxfct_p, const int64_t* mnum_p, const int64_t* mtype_p,
                 const int64_t* phase_p, const int64_t* n_p, const void* a, const int64_t* ia, const int64_t* ja,
                 int64_t* perm, const int64_t* nrhs_p, int64_t* iparm, const int64_t* msglvl, void* b, void* x,
                 int64_t* error, Prec prec, Field field, bool engine_analysis) {
  if (!error) return;
  std::string why;
  try {
    run_phase(pt, maxfct_p, mnum_p, mtype_p, phase_p, n_p, a, ia, ja, perm, nrhs_p, iparm, msglvl, b, x, error,
              prec, field, engine_analysis, why);
  } catch (const std::bad_alloc&) {  // no exception leaves the entry
    *error = kNoMemory;
  }
  if (*error != 0 && msglvl && *msglvl == 1)
    std::printf("direct solver: phase %lld: error %lld: %s\n", phase_p ? static_cast<long long>(*phase_p) : 0LL,
                static_cast<long long>(*error), why.empty() ? meaning(*error) : why.c_str());
}

namespace {

// What one call of the solver asks, read once from its arguments.
struct Call {
  int64_t mtype, n, maxfct, mnum;
  bool defaults, single, cplx;
  int base;
  const void* a;
  const int64_t *ia, *ja;
  int64_t* iparm;
};

// Phase 11: the pattern, the placement of the values and the engine's
// analysis, kept behind pt for every factorisation of this pattern; the
// column ordering in perm when the caller asks for it (iparm(5) = 2).
// Answers 0 or the error value.
int64_t analyse(void** pt, State*& st, const Call& c, int64_t* perm, bool engine_analysis, std::string& why) {
  const int64_t mtype = c.mtype, n = c.n, maxfct = c.maxfct;
  const bool single = c.single, cplx = c.cplx, defaults = c.defaults;
  const int base = c.base;
  const void* a = c.a;
  const int64_t *ia = c.ia, *ja = c.ja, *iparm = c.iparm;
  if (!st) {
    st = new (std::nothrow) State;
    if (!st) {
      return kNoMemory;
    }
    pt[0] = st;
  }
  st->mtype = mtype;
  st->n = n;
  st->maxfct = maxfct;
  st->single = single;
  st->base = base;
  st->factors.clear();
  st->factors.resize(maxfct);
  st->reusable.assign(maxfct, 0);
  st->matrices.clear();
  st->matrices.resize(maxfct);
  st->scaled.assign(maxfct, 0);
  st->analysed = false;
  st->analysis.reset();
  st->given_ia.clear();
  st->given_ja.clear();
  if (!build_pattern(n, ia, ja, cplx, base, symmetry(mtype), st->pattern, st->place, &why)) {
    return kInconsistent;
  }
  st->given_ia.assign(ia, ia + n + 1);
  st->given_ja.assign(ja, ja + (ia[n] - base));
  st->analysed = true;
  auto f = engine_analysis ? make_factor(mtype) : nullptr;
  if (f && (a || !f->analysis_reads_values())) {
    // The ordering and symbolic factorisation, kept for every
    // factorisation of this pattern; with the values where the engine
    // reads them (else it waits for them, at the first factorisation).
    if (a && f->analysis_reads_values()) place_values(st->place, ia[n] - base, a, single, st->pattern);
    const bool analysed = f->analyze(st->pattern);
    std::vector<double>().swap(st->pattern.val);
    if (!analysed) {
      return f->out_of_memory() ? kNoMemory : kReorder;
    }
    st->analysis = std::move(f);
  }
  if (!defaults && iparm[4] == 2 && perm) {
    SparseLU lu;
    if (!lu.analyze(st->pattern)) {
      return lu.out_of_memory() ? kNoMemory : kReorder;
    }
    for (int64_t i = 0; i < n; ++i) perm[i] = lu.column_order()[i] + base;
  }
  return 0;
}

// Phase 22: matrix number mnum's values in the analysed pattern and its
// factorisation, by the engine analysed at phase 11 where it can; the
// factors' counts and the inertia into iparm. Answers 0 or the error value.
int64_t factorise(State& st, const Call& c, std::string& why) {
  const int64_t mtype = c.mtype, n = c.n, mnum = c.mnum;
  const bool cplx = c.cplx, defaults = c.defaults;
  const void* a = c.a;
  const int64_t *ia = c.ia, *ja = c.ja;
  int64_t* iparm = c.iparm;
  auto& lu = st.factors[mnum - 1];
  Csr& m = st.matrices[mnum - 1];
  if (!a) {
    why = "no matrix values";
    return kInconsistent;
  }
  const int64_t nnz = st.given_ia.empty() || !ia || !ja ? -1 : st.given_ia[n] - st.base;
  if (nnz >= 0 && std::equal(ia, ia + n + 1, st.given_ia.begin()) &&
      std::equal(ja, ja + nnz, st.given_ja.begin())) {
    // The arrays analysed: the values placed in the pattern kept.
    if (m.ptr.size() != st.pattern.ptr.size()) {
      m.ptr = st.pattern.ptr;
      m.idx = st.pattern.idx;
    }
    m.n = n;
    m.complex = cplx;
    place_values(st.place, nnz, a, st.single, m);
  } else {
    Csr given;
    if (!build_full(n, ia, ja, a, cplx, st.single, st.base, symmetry(mtype), given, &why) ||
        given.ptr != st.pattern.ptr || given.idx != st.pattern.idx) {
      if (why.empty()) why = "the structure differs from the one analysed";
      return kInconsistent;
    }
    m = std::move(given);
  }
  if (rvn_standin_progress(0, "Factorization") != 0) {
    return kInterrupted;
  }
  // The engine analysed at phase 11, or the one this matrix number
  // factored with before on the same pattern; a new one otherwise.
  if (!lu || !st.reusable[mnum - 1]) {
    st.reusable[mnum - 1] = 0;
    if (st.analysis) {
      lu = std::move(st.analysis);
    } else {
      lu = make_factor(mtype);
      if (!lu->analyze(m)) {
        const int64_t failed = lu->out_of_memory() ? kNoMemory : kReorder;
        lu.reset();
        return failed;
      }
    }
    st.reusable[mnum - 1] = 1;
  }
  int rc = lu->factor(m);
  if (rc != 0 && mtype == -2 && !lu->out_of_memory()) {
    // No L D L^T without pivoting: the pivoting LU instead, which gives
    // the inertia only where its pivots stayed on the diagonal. The next
    // factorisation tries L D L^T again.
    st.reusable[mnum - 1] = 0;
    lu = make_pivoting_factor();
    rc = lu->analyze(m) ? lu->factor(m) : -1;
  }
  // Scaling as the caller asks (iparm(11), iparm(13)) or as the type's
  // defaults have it.
  st.scaled[mnum - 1] = defaults ? symmetry(mtype) == Sym::None : iparm[10] != 0 || iparm[12] != 0;
  if (rc != 0) {
    why = rc < 0 ? "" : mtype == 2 ? "the matrix is not positive definite" : "the matrix is singular";
    return rc > 0 ? kZeroPivot : kNoMemory;
  }
  if (rvn_standin_progress(100, "Factorization") != 0) {
    lu->release_factor();
    return kInterrupted;
  }
  iparm[17] = lu->factor_nonzeros();
  iparm[18] = static_cast<int64_t>(lu->flops() / 1e6);
  iparm[13] = 0;  // no perturbed pivots
  // Inertia: all positive for the definite types, counted from D for
  // an L D L^T factorisation or from U of an LU with diagonal pivots,
  // unknown (-1) where the pivots left the diagonal.
  int64_t positive = 0, negative = 0;
  if (mtype == 2 || mtype == 4) {
    iparm[21] = n;
    iparm[22] = 0;
  } else if (lu->inertia(positive, negative)) {
    iparm[21] = positive;
    iparm[22] = negative;
  } else if (mtype == -2 || mtype == -4) {
    iparm[21] = iparm[22] = -1;
  }
  iparm[14] = iparm[15] = static_cast<int64_t>((st.pattern.idx.size() * 24 + n * 64) / 1024) + 1;
  iparm[16] = static_cast<int64_t>(lu->factor_nonzeros() * (cplx ? 24 : 16) / 1024) + 1;
  return 0;
}

// Phase 33 (or one of its parts, 331-333): the solve with matrix number
// mnum's factors, in the precision analysed, into x or in place in b.
// Answers 0 or the error value.
int64_t solve_with(State& st, const Call& c, int part, const int64_t* nrhs_p, void* b, void* x, std::string& why) {
  const int64_t mtype = c.mtype, n = c.n, mnum = c.mnum;
  const bool cplx = c.cplx, defaults = c.defaults;
  int64_t* iparm = c.iparm;
  auto& lu = st.factors[mnum - 1];
  if (!lu || !lu->factored()) {
    why = "no factorisation of matrix " + std::to_string(mnum) + ": run phase 22 first";
    return kInconsistent;
  }
  const int64_t nrhs = nrhs_p ? *nrhs_p : 1;
  const bool in_place = !defaults && iparm[5] == 1;
  if (nrhs < 1 || !b || (!in_place && !x)) {
    why = nrhs < 1 ? "nrhs = " + std::to_string(nrhs) + " is below 1" : "no right-hand side or solution array";
    return kInconsistent;
  }
  const int w = cplx ? 2 : 1;
  const int64_t count = w * n * nrhs;
  std::vector<double> work(count);
  if (st.single)
    for (int64_t i = 0; i < count; ++i) work[i] = static_cast<const float*>(b)[i];
  else
    std::memcpy(work.data(), b, count * sizeof(double));
  int op = (!defaults && iparm[11] == 2) ? 1 : (!defaults && iparm[11] == 1) ? (cplx ? 2 : 1) : 0;
  if (part && !lu->solve_part(part, op, nrhs, work.data(), n)) {
    if (lu->out_of_memory()) {
      return kNoMemory;
    }
    // An engine that keeps no separate parts of its solve.
    why = std::string("the ") + lu->name() + " of matrix type " + std::to_string(mtype) +
          " keeps no separate forward and backward solves";
    return kNotComputed;
  }
  if (!part && !lu->solve(op, nrhs, work.data(), n)) {
    return lu->out_of_memory() ? kNoMemory : kZeroPivot;
  }
  void* out = in_place ? b : x;
  if (st.single)
    for (int64_t i = 0; i < count; ++i) static_cast<float*>(out)[i] = static_cast<float>(work[i]);
  else
    std::memcpy(out, work.data(), count * sizeof(double));
  iparm[6] = 0;  // no refinement steps were needed
  return 0;
}

// A phase's request tested before anything is made: the phase, the matrix
// type, the order, the matrix number, and the type's field against the
// entry's. Answers 0 or the error value.
int64_t refuse_request(int64_t phase, int part, int64_t mtype, int64_t n, int64_t maxfct, int64_t mnum, Field field,
                       std::string& why) {
  if (!steps_of(phase).any() && !part) {
    why = "phase " + std::to_string(phase) + " is not a phase of the solver";
    return kInconsistent;
  }
  if (!known_type(mtype) || n <= 0 || maxfct < 1 || mnum < 1 || mnum > maxfct) {
    why = !known_type(mtype) ? "matrix type " + std::to_string(mtype) + " is not a type of the solver"
          : n <= 0           ? "the order n = " + std::to_string(n) + " is not positive"
                             : "matrix number " + std::to_string(mnum) + " is outside 1.." + std::to_string(maxfct);
    return kInconsistent;
  }
  if ((field == Field::Real && complex_type(mtype)) || (field == Field::Complex && !complex_type(mtype))) {
    why = "matrix type " + std::to_string(mtype) + (complex_type(mtype) ? " is complex, this entry real"
                                                                          : " is real, this entry complex");
    return kInconsistent;
  }
  return 0;
}

// What the call asks, with the settings iparm gives (or the defaults):
// the precision, the index base.
Call read_call(int64_t mtype, int64_t n, int64_t maxfct, int64_t mnum, Prec prec, const void* a, const int64_t* ia,
               const int64_t* ja, int64_t* iparm) {
  const bool defaults = iparm[0] == 0;
  const bool single = prec == Prec::Single || (prec == Prec::FromIparm && !defaults && iparm[27] == 1);
  const int base = (!defaults && iparm[34] != 0) ? 0 : 1;
  const bool cplx = complex_type(mtype);
  return Call{mtype, n, maxfct, mnum, defaults, single, cplx, base, a, ia, ja, iparm};
}

// A factorisation or solve needs the analysis of this order, type and
// number of matrices. Answers 0 or the error value.
int64_t refuse_unanalysed(const State* st, const Call& c, std::string& why) {
  if (!st || !st->analysed || st->n != c.n || st->mtype != c.mtype || c.mnum > st->maxfct) {
    why = !st || !st->analysed ? "no analysis: run phase 11 first"
                               : "n, the matrix type or maxfct differ from the analysis";
    return kInconsistent;
  }
  return 0;
}

// The line a phase prints at message level 1.
void print_phase(int64_t phase, int64_t n, const Factor* lu, std::chrono::steady_clock::time_point started) {
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  std::printf("direct solver: phase %lld, n %lld, %s, %lld nonzeros in the factors, %.3f ms\n",
              static_cast<long long>(phase), static_cast<long long>(n), lu ? lu->name() : "not factored",
              static_cast<long long>(lu ? lu->factor_nonzeros() : 0), ms);
}

void run_phase(void** pt, const int64_t* maxfct_p, const int64_t* mnum_p, const int64_t* mtype_p,
               const int64_t* phase_p, const int64_t* n_p, const void* a, const int64_t* ia, const int64_t* ja,
               int64_t* perm, const int64_t* nrhs_p, int64_t* iparm, const int64_t* msglvl, void* b, void* x,
               int64_t* error, Prec prec, Field field, bool engine_analysis, std::string& why) {
  *error = 0;
  if (!pt || !phase_p || !mtype_p || !n_p || !maxfct_p || !mnum_p || !iparm) {
    why = "a null address among pt, maxfct, mnum, mtype, phase, n and iparm";
    *error = kInconsistent;
    return;
  }
  const int64_t phase = *phase_p, mtype = *mtype_p, n = *n_p, maxfct = *maxfct_p, mnum = *mnum_p;
  State* st = state_of(pt);
  if (phase == -1) {
    delete st;
    pt[0] = nullptr;
    return;
  }
  if (phase == 0) {
    if (st && mnum >= 1 && mnum <= st->maxfct && st->factors[mnum - 1]) st->factors[mnum - 1]->release_factor();
    return;
  }
  auto [analysis, factor, solve] = steps_of(phase);
  // The separate forward (331), diagonal (332) and backward (333) steps.
  const int part = phase >= 331 && phase <= 333 ? static_cast<int>(phase - 330) : 0;
  if (part) solve = true;
  if ((*error = refuse_request(phase, part, mtype, n, maxfct, mnum, field, why)) != 0) return;
  const auto started = std::chrono::steady_clock::now();
  const Call call = read_call(mtype, n, maxfct, mnum, prec, a, ia, ja, iparm);
  if (analysis && (*error = analyse(pt, st, call, perm, engine_analysis, why)) != 0) return;
  if ((*error = refuse_unanalysed(st, call, why)) != 0) return;
  if (factor && (*error = factorise(*st, call, why)) != 0) return;
  if (solve && (*error = solve_with(*st, call, part, nrhs_p, b, x, why)) != 0) return;
  if (msglvl && *msglvl == 1) print_phase(phase, n, st->factors[mnum - 1].get(), started);
}

}  // namespace

// The handle's state in a file of the directory: the matrix type, the
// pattern and every factored matrix; a restore factors them again.
namespace {
constexpr uint64_t kMagic = 0x31646e6168737670ULL;
std::string handle_file(const char* dirname) {
  std::string dir = dirname && *dirname ? dirname : ".";
  return dir + "/rvn_direct_handle.bin";
}
template <class T>
void put(std::FILE* f, const std::vector<T>& v, bool& ok) {
  uint64_t n = v.size();
  ok = ok && std::fwrite(&n, sizeof n, 1, f) == 1 && (n == 0 || std::fwrite(v.data(), sizeof(T), n, f) == n);
}
template <class T>
void get(std::FILE* f, std::vector<T>& v, bool& ok) {
  uint64_t n = 0;
  ok = ok && std::fread(&n, sizeof n, 1, f) == 1 && n < (uint64_t{1} << 40);
  if (!ok) return;
  v.resize(n);
  ok = n == 0 || std::fread(v.data(), sizeof(T), n, f) == n;
}
}  // namespace

void handle_store(void** pt, const char* dirname, int64_t* error) {
  if (!error) return;
  State* st = pt ? state_of(pt) : nullptr;
  if (!st || !st->analysed) {
    *error = kInconsistent;
    return;
  }
  std::FILE* f = std::fopen(handle_file(dirname).c_str(), "wb");
  if (!f) {
    *error = -10;
    return;
  }
  int64_t head[6] = {static_cast<int64_t>(kMagic), st->mtype, st->n, st->maxfct, st->single, st->base};
  bool ok = std::fwrite(head, sizeof head, 1, f) == 1;
  put(f, st->pattern.ptr, ok);
  put(f, st->pattern.idx, ok);
  for (int64_t k = 0; k < st->maxfct; ++k) {
    const bool have = st->factors[k] && st->factors[k]->factored();
    std::vector<double> none;
    put(f, have ? st->matrices[k].val : none, ok);
  }
  ok = std::fclose(f) == 0 && ok;
  *error = ok ? 0 : -11;
}

void handle_restore(void** pt, const char* dirname, int64_t* error) {
  if (!error) return;
  if (!pt) {
    *error = kInconsistent;
    return;
  }
  std::FILE* f = std::fopen(handle_file(dirname).c_str(), "rb");
  if (!f) {
    *error = -10;
    return;
  }
  auto st = std::make_unique<State>();
  int64_t head[6];
  bool ok = std::fread(head, sizeof head, 1, f) == 1 && static_cast<uint64_t>(head[0]) == kMagic && head[2] > 0 &&
            head[3] > 0 && head[3] < (int64_t{1} << 20);
  if (ok) {
    st->mtype = head[1];
    st->n = head[2];
    st->maxfct = head[3];
    st->single = head[4] != 0;
    st->base = static_cast<int>(head[5]);
    st->pattern.n = st->n;
    st->pattern.complex = complex_type(st->mtype);
    get(f, st->pattern.ptr, ok);
    get(f, st->pattern.idx, ok);
    ok = ok && st->pattern.ptr.size() == static_cast<size_t>(st->n) + 1;
    st->factors.resize(st->maxfct);
    st->reusable.assign(st->maxfct, 0);
    st->matrices.resize(st->maxfct);
    st->scaled.assign(st->maxfct, 0);
    for (int64_t k = 0; ok && k < st->maxfct; ++k) {
      Csr& m = st->matrices[k];
      get(f, m.val, ok);
      if (!ok || m.val.empty()) continue;
      m.n = st->n;
      m.complex = st->pattern.complex;
      m.ptr = st->pattern.ptr;
      m.idx = st->pattern.idx;
      ok = m.val.size() == m.idx.size() * (m.complex ? 2 : 1);
      if (!ok) break;
      st->factors[k] = make_factor(st->mtype);
      ok = st->factors[k]->analyze(m) && st->factors[k]->factor(m) == 0;
      if (!ok && st->mtype == -2) {
        st->factors[k] = make_pivoting_factor();
        ok = st->factors[k]->analyze(m) && st->factors[k]->factor(m) == 0;
      }
    }
  }
  std::fclose(f);
  if (!ok) {
    *error = -11;
    return;
  }
  st->analysed = true;
  delete state_of(pt);
  pt[0] = st.release();
  *error = 0;
}

void handle_delete(const char* dirname, int64_t* error) {
  if (!error) return;
  *error = std::remove(handle_file(dirname).c_str()) == 0 ? 0 : -10;
}

}  // namespace rvn::standin::solvers

using rvn::standin::solvers::Field;
using rvn::standin::solvers::Prec;

// The solver entries: the letter group fixes precision and element kind;
// the 64-bit forms are the plain ones in this 64-bit interface, the same
// functions under a second name.
RVN_CORE_EXPORT void rvn_pds_pardiso(void** pt, const rvn_int* maxfct, const rvn_int* mnum,
                                     const rvn_int* mtype, const rvn_int* phase, const rvn_int* n, const void* a,
                                     const rvn_int* ia, const rvn_int* ja, rvn_int* perm, const rvn_int* nrhs,
                                     rvn_int* iparm, const rvn_int* msglvl, void* b, void* x, rvn_int* error) {
  rvn::standin::solvers::pardiso_run(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, perm, nrhs, iparm, msglvl, b, x,
                                     error, Prec::FromIparm, Field::FromType);
}
RVN_CORE_EXPORT decltype(rvn_pds_pardiso) rvn_pds_pardiso_64 [[gnu::alias("rvn_pds_pardiso")]];
RVN_CORE_EXPORT void rvn_pds_pardiso_d(void** pt, const rvn_int* maxfct, const rvn_int* mnum,
                                       const rvn_int* mtype, const rvn_int* phase, const rvn_int* n, const void* a,
                                       const rvn_int* ia, const rvn_int* ja, rvn_int* perm, const rvn_int* nrhs,
                                       rvn_int* iparm, const rvn_int* msglvl, void* b, void* x, rvn_int* error) {
  rvn::standin::solvers::pardiso_run(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, perm, nrhs, iparm, msglvl, b, x,
                                     error, Prec::Double, Field::Real);
}
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_d) rvn_pds_pardiso_d_64 [[gnu::alias("rvn_pds_pardiso_d")]];
RVN_CORE_EXPORT void rvn_pds_pardiso_dc(void** pt, const rvn_int* maxfct, const rvn_int* mnum,
                                        const rvn_int* mtype, const rvn_int* phase, const rvn_int* n, const void* a,
                                        const rvn_int* ia, const rvn_int* ja, rvn_int* perm, const rvn_int* nrhs,
                                        rvn_int* iparm, const rvn_int* msglvl, void* b, void* x, rvn_int* error) {
  rvn::standin::solvers::pardiso_run(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, perm, nrhs, iparm, msglvl, b, x,
                                     error, Prec::Double, Field::Complex);
}
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_dc) rvn_pds_pardiso_dc_64 [[gnu::alias("rvn_pds_pardiso_dc")]];
RVN_CORE_EXPORT void rvn_pds_pardiso_s(void** pt, const rvn_int* maxfct, const rvn_int* mnum,
                                       const rvn_int* mtype, const rvn_int* phase, const rvn_int* n, const void* a,
                                       const rvn_int* ia, const rvn_int* ja, rvn_int* perm, const rvn_int* nrhs,
                                       rvn_int* iparm, const rvn_int* msglvl, void* b, void* x, rvn_int* error) {
  rvn::standin::solvers::pardiso_run(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, perm, nrhs, iparm, msglvl, b, x,
                                     error, Prec::Single, Field::Real);
}
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_s) rvn_pds_pardiso_s_64 [[gnu::alias("rvn_pds_pardiso_s")]];
RVN_CORE_EXPORT void rvn_pds_pardiso_sc(void** pt, const rvn_int* maxfct, const rvn_int* mnum,
                                        const rvn_int* mtype, const rvn_int* phase, const rvn_int* n, const void* a,
                                        const rvn_int* ia, const rvn_int* ja, rvn_int* perm, const rvn_int* nrhs,
                                        rvn_int* iparm, const rvn_int* msglvl, void* b, void* x, rvn_int* error) {
  rvn::standin::solvers::pardiso_run(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, perm, nrhs, iparm, msglvl, b, x,
                                     error, Prec::Single, Field::Complex);
}
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_sc) rvn_pds_pardiso_sc_64 [[gnu::alias("rvn_pds_pardiso_sc")]];

// The two-dimensional forms are not computed by this core: one function
// under every name.
RVN_CORE_EXPORT void rvn_pds_pardiso_d_2d(void**, const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*,
                                          const rvn_int*, const void*, const rvn_int*, const rvn_int*, rvn_int*,
                                          const rvn_int*, rvn_int*, const rvn_int*, void*, void*, rvn_int* error) {
  if (error) *error = rvn::standin::solvers::kNotComputed;
}
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_d_2d) rvn_pds_pardiso_d_64_2d [[gnu::alias("rvn_pds_pardiso_d_2d")]];
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_d_2d) rvn_pds_pardiso_dc_2d [[gnu::alias("rvn_pds_pardiso_d_2d")]];
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_d_2d) rvn_pds_pardiso_dc_64_2d [[gnu::alias("rvn_pds_pardiso_d_2d")]];
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_d_2d) rvn_pds_pardiso_s_2d [[gnu::alias("rvn_pds_pardiso_d_2d")]];
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_d_2d) rvn_pds_pardiso_s_64_2d [[gnu::alias("rvn_pds_pardiso_d_2d")]];
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_d_2d) rvn_pds_pardiso_sc_2d [[gnu::alias("rvn_pds_pardiso_d_2d")]];
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_d_2d) rvn_pds_pardiso_sc_64_2d [[gnu::alias("rvn_pds_pardiso_d_2d")]];

RVN_CORE_EXPORT void rvn_pds_pardisoinit(void** pt, const rvn_int* mtype, rvn_int* iparm) {
  if (pt) std::memset(pt, 0, 64 * sizeof(void*));
  if (mtype && iparm) rvn::standin::solvers::pardiso_defaults(*mtype, iparm);
}

RVN_CORE_EXPORT void rvn_pds_pardiso_handle_store(void** pt, const char* dir, rvn_int* error) {
  rvn::standin::solvers::handle_store(pt, dir, error);
}
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_handle_store) rvn_pds_pardiso_handle_store_64
    [[gnu::alias("rvn_pds_pardiso_handle_store")]];
RVN_CORE_EXPORT void rvn_pds_pardiso_handle_restore(void** pt, const char* dir, rvn_int* error) {
  rvn::standin::solvers::handle_restore(pt, dir, error);
}
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_handle_restore) rvn_pds_pardiso_handle_restore_64
    [[gnu::alias("rvn_pds_pardiso_handle_restore")]];
RVN_CORE_EXPORT void rvn_pds_pardiso_handle_delete(const char* dir, rvn_int* error) {
  rvn::standin::solvers::handle_delete(dir, error);
}
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_handle_delete) rvn_pds_pardiso_handle_delete_64
    [[gnu::alias("rvn_pds_pardiso_handle_delete")]];
