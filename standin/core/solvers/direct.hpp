// The direct solver's engine, shared by the solver entries and DSS.
#pragma once
#include <cstdint>

namespace rvn::standin::solvers {

// Precision as the entry's letter group fixes it, or from iparm(28).
enum class Prec { FromIparm, Double, Single };
// Element kind as the letter group fixes it, or from the matrix type.
enum class Field { FromType, Real, Complex };

// Error values of the direct solver.
constexpr int64_t kInconsistent = -1, kNoMemory = -2, kReorder = -3, kZeroPivot = -4, kNotComputed = -5;

void pardiso_run(void** pt, const int64_t* maxfct, const int64_t* mnum, const int64_t* mtype, const int64_t* phase,
                 const int64_t* n, const void* a, const int64_t* ia, const int64_t* ja, int64_t* perm,
                 const int64_t* nrhs, int64_t* iparm, const int64_t* msglvl, void* b, void* x, int64_t* error,
                 Prec prec, Field field);

// The handle's state kept in, taken from and removed from a directory.
void handle_store(void** pt, const char* dirname, int64_t* error);
void handle_restore(void** pt, const char* dirname, int64_t* error);
void handle_delete(const char* dirname, int64_t* error);

// Default control values for a matrix type (64 entries).
void pardiso_defaults(int64_t mtype, int64_t* iparm);

}  // namespace rvn::standin::solvers
