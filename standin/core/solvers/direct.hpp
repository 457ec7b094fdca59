// The direct solver's engine, shared by the solver entries and DSS.
#pragma once
#include <cstdint>

#include "rvn/solver_types.h"

namespace rvn::standin::solvers {

// Precision as the entry's letter group fixes it, or from iparm(28).
enum class Prec { FromIparm, Double, Single };
// Element kind as the letter group fixes it, or from the matrix type.
enum class Field { FromType, Real, Complex };

// Matrix types: real 1, 2, -2, 11; complex 3, 4, -4, 6, 13.
inline bool complex_type(int64_t t) { return t == 3 || t == 4 || t == -4 || t == 6 || t == 13; }
inline bool known_type(int64_t t) {
  return t == 1 || t == 2 || t == -2 || t == 11 || t == 3 || t == 4 || t == -4 || t == 6 || t == 13;
}

// The steps a phase value asks for.
struct Steps {
  bool analysis, factor, solve;
  bool any() const { return analysis || factor || solve; }
};
inline Steps steps_of(int64_t phase) {
  return {phase == 11 || phase == 12 || phase == 13, phase == 12 || phase == 13 || phase == 22 || phase == 23,
          phase == 13 || phase == 23 || phase == 33};
}

// Reports a solver's progress (step in percent) through the installed
// progress adapter; nonzero asks it to stop.
extern "C" int rvn_standin_progress(int64_t step, const char* stage);

// Error values of the direct solver.
constexpr int64_t kInconsistent = RVN_PARDISO_INCONSISTENT_INPUT, kNoMemory = RVN_PARDISO_NOT_ENOUGH_MEMORY,
                  kReorder = RVN_PARDISO_REORDERING_FAILED, kZeroPivot = RVN_PARDISO_ZERO_PIVOT,
                  kNotComputed = RVN_PARDISO_NOT_COMPUTED, kInterrupted = RVN_PARDISO_INTERRUPTED;

// engine_analysis false: the analysis phase builds the pattern only, and
// leaves the engine's analysis to the factorisation (DSS, whose matrix
// type is known only then).
void pardiso_run(void** pt, const int64_t* maxfct, const int64_t* mnum, const int64_t* mtype, const int64_t* phase,
                 const int64_t* n, const void* a, const int64_t* ia, const int64_t* ja, int64_t* perm,
                 const int64_t* nrhs, int64_t* iparm, const int64_t* msglvl, void* b, void* x, int64_t* error,
                 Prec prec, Field field, bool engine_analysis = true);

// The handle's state kept in, taken from and removed from a directory.
void handle_store(void** pt, const char* dirname, int64_t* error);
void handle_restore(void** pt, const char* dirname, int64_t* error);
void handle_delete(const char* dirname, int64_t* error);

class Factor;
struct Csr;
// The factorisation of matrix number mnum behind a handle, and the matrix
// it was made from, whether the caller's values are single precision and
// whether the caller asked for scaling (null when there is none).
const Factor* factor_of(void* const* pt, int64_t mnum, const Csr** matrix = nullptr, bool* single = nullptr,
                        bool* scaled = nullptr);

// Default control values for a matrix type (64 entries).
void pardiso_defaults(int64_t mtype, int64_t* iparm);

}  // namespace rvn::standin::solvers
