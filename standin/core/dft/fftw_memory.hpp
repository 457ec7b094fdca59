// FFTW's allocations in the core. FFTW's archives are linked with their
// memalign renamed rvn_dft_fftw_memalign, so every block FFTW allocates
// (plans, twiddles, its planner's tables, buffers while it computes) comes
// from there. FFTW ends the process when an allocation fails; a call made
// through recoverable() instead returns false where one failed on its own
// thread: the allocator jumps back to it from inside FFTW, whose planner
// lock (the hooks installed here) is released on the way.
//
// What a jump leaves behind: the blocks the interrupted call had allocated
// (they are lost) and, after a planning, tables of solutions that may be
// empty, which are made again before FFTW plans next. A threaded execution
// is not made recoverable: its workers' allocations have no way back.
#pragma once

#include <csetjmp>
#include <mutex>

namespace rvn::dft {

struct Recovery {
  std::jmp_buf point;
  Recovery* previous;
};

// The calling thread's innermost recovery point.
Recovery*& recovery();
// After a jump: the planner lock released if this thread held it, and the
// planners' tables made whole (see planners_whole).
void recovered();
// Whether FFTW's planners can plan: true unless a jump left their tables
// broken and making them again fails for want of memory too.
bool planners_whole();
// Makes FFTW's planners of both precisions safe for concurrent callers.
void install_planner_hooks();
// The lock under which every user of FFTW in the core (descriptors,
// convolution, trigonometric transforms, Poisson solvers) sets FFTW's
// thread count and plans: the count is FFTW's one global setting, which
// a plan takes when it is made.
std::mutex& planning_lock();

// Runs f, which calls FFTW and holds nothing that needs a destructor;
// false when an allocation failed inside.
template <class F>
bool recoverable(F f) {
  if (!planners_whole()) return false;
  Recovery r;
  r.previous = recovery();
  if (setjmp(r.point) != 0) {
    recovery() = r.previous;
    recovered();
    return false;
  }
  recovery() = &r;
  f();
  recovery() = r.previous;
  return true;
}

}  // namespace rvn::dft
