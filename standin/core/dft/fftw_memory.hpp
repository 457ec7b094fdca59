// FFTW's allocations in the core. FFTW's archives are linked with their
// memalign and free renamed rvn_dft_fftw_memalign and rvn_dft_fftw_free,
// so every block FFTW allocates (plans, twiddles, its planner's tables,
// buffers while it computes) comes from there and goes back there. FFTW
// ends the process when an allocation fails; a call made through
// recoverable() instead returns false where one failed on its own thread
// or in a job of a threaded plan it runs (see below):
// the allocator jumps back to it from inside FFTW, whose planner lock (the
// hooks installed here) is released on the way.
//
// What a jump leaves behind: nothing of the interrupted call. The blocks
// it had made are released, the references it had taken to FFTW's shared
// twiddle and Rader tables given back first (the core's wrappers of
// FFTW's entries for them note each one), and the planners' tables of
// solutions, which may be empty after a planning, are made again before
// FFTW plans next. A threaded plan's jobs run on the core's loop driver,
// each with a way back of its own in a recoverable call: the call is
// taken back once all its jobs have ended (install_loop_driver).
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace rvn::standin {
// The core's test control's answer for a block allocated outside its
// services (services.cpp): true when the test asks for it to fail.
bool allocation_refused_by_test(uint64_t bytes);
}  // namespace rvn::standin

namespace rvn::dft {

struct Block;

// A reference the call took to an entry of FFTW's shared tables: a
// twiddle record or a Rader table (with the list that holds it).
struct SharedRef {
  int precision;  // 0 single, 1 double
  bool rader;
  void* entry;
  void* list;
};

struct Recovery {
  std::jmp_buf point;
  Recovery* previous;
  Block* blocks = nullptr;  // FFTW's blocks made in the call and not yet released
  static constexpr int kRefs = 256;
  SharedRef refs[kRefs];
  int ref_count = 0;
  // A reference that could not be noted, or a call whose blocks are FFTW's
  // however it ends: a jump releases nothing of it (and the blocks it
  // makes from then on are not listed).
  bool untracked = false;
  // Whether a block has ever been put in the list (by this thread, or by
  // a job of a threaded plan, which ends before the call goes on): a list
  // never given one has nothing to hand over, and no other thread touches
  // it.
  bool linked = false;
};

// The calling thread's innermost recovery point.
Recovery*& recovery();
// After a jump: the planner lock released if this thread held it, and the
// planners' tables made whole (see planners_whole).
void recovered();
// The blocks and references of a call that returned, handed to the call
// around it (or kept by FFTW, outermost); of one that was jumped out of,
// given back.
void kept(Recovery& r);
void discarded(Recovery& r);
// Whether FFTW's planners can plan: true unless a jump left their tables
// broken and making them again fails for want of memory too.
bool planners_whole();
// Makes FFTW's planners of both precisions safe for concurrent callers.
void install_planner_hooks();
// Runs the parallel loops of FFTW's threaded plans of both precisions on
// the core's own workers (before any threaded plan is made).
void install_loop_driver();
// The lock under which every user of FFTW in the core (descriptors,
// convolution, trigonometric transforms, Poisson solvers) sets FFTW's
// thread count and plans: the count is FFTW's one global setting, which
// a plan takes when it is made.
std::mutex& planning_lock();
// Makes FFTW's threads and the planner's own tables of one precision
// (single or double) once, on the first planning of that precision by any
// user of FFTW in the core rather than when the core is loaded (a program
// that never transforms never pays for them, one that transforms in double
// precision never for the single one); called under planning_lock(),
// before the thread count is set. False when memory could not be had: the
// precision is left as it was before (nothing of it made), and a later
// call tries again. Without an argument, both precisions.
bool threads_ready(bool single);
bool threads_ready();

// Runs f, which calls FFTW and holds nothing that needs a destructor;
// false when an allocation failed inside. Where it returns true and
// allocated is given, *allocated tells whether f made a block of FFTW's
// (on this thread or in a job of a threaded plan) or took a reference to
// its shared tables.
template <class F>
bool recoverable(F f, bool* allocated = nullptr) {
  if (!planners_whole()) return false;
  Recovery*& current = recovery();
  Recovery r;
  r.previous = current;
  if (setjmp(r.point) != 0) {
    current = r.previous;
    recovered();
    discarded(r);
    return false;
  }
  current = &r;
  f();
  current = r.previous;
  if (allocated != nullptr) *allocated = r.linked || r.ref_count > 0 || r.untracked;
  kept(r);
  return true;
}

}  // namespace rvn::dft
