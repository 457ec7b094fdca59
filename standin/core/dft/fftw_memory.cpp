// FFTW's allocator and planner hooks in the core (see fftw_memory.hpp).
#include "dft/fftw_memory.hpp"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "export.hpp"

// FFTW's own entry (the header included here is the layer's).
extern "C" void fftw_set_planner_hooks(void (*before)(void), void (*after)(void));
extern "C" void fftwf_set_planner_hooks(void (*before)(void), void (*after)(void));
extern "C" void fftw_forget_wisdom(void);
extern "C" void fftwf_forget_wisdom(void);

namespace rvn::standin {
bool allocation_refused_by_test(uint64_t bytes);
}

namespace rvn::dft {
namespace {

std::mutex& planner_mutex() {
  static std::mutex m;
  return m;
}
thread_local bool t_holds_planner = false;
thread_local Recovery* t_recovery = nullptr;
// Set by a jump out of FFTW, cleared once the planners' tables are whole.
std::atomic<bool> g_tables_suspect{false};

void before_planner() {
  planner_mutex().lock();
  t_holds_planner = true;
}
void after_planner() {
  t_holds_planner = false;
  planner_mutex().unlock();
}

}  // namespace

Recovery*& recovery() { return t_recovery; }

std::mutex& planning_lock() {
  static std::mutex m;
  return m;
}

// FFTW empties a table of solutions before it allocates the table's new
// block (at the end of every planning), so a jump can leave a planner with
// a table of no entries at all, which its next planning divides by. The
// planners' solutions are forgotten, which makes every table again; plans
// keep working. Under the planner lock, with a way back of its own.
bool planners_whole() {
  if (!g_tables_suspect.load(std::memory_order_acquire)) return true;
  Recovery r;
  r.previous = t_recovery;
  if (setjmp(r.point) != 0) {
    t_recovery = r.previous;
    if (t_holds_planner) after_planner();
    return false;
  }
  t_recovery = &r;
  before_planner();
  fftw_forget_wisdom();
  fftwf_forget_wisdom();
  after_planner();
  t_recovery = r.previous;
  g_tables_suspect.store(false, std::memory_order_release);
  return true;
}

void recovered() {
  if (t_holds_planner) after_planner();
  g_tables_suspect.store(true, std::memory_order_release);
  planners_whole();
}

void install_planner_hooks() {
  fftw_set_planner_hooks(&before_planner, &after_planner);
  fftwf_set_planner_hooks(&before_planner, &after_planner);
}

}  // namespace rvn::dft

// FFTW's memalign. The core's test control of allocation failures counts
// these blocks too.
extern "C" void* rvn_dft_fftw_memalign(size_t alignment, size_t bytes) {
  void* p = rvn::standin::allocation_refused_by_test(bytes) ? nullptr : memalign(alignment, bytes);
  if (p == nullptr && rvn::dft::t_recovery != nullptr) std::longjmp(rvn::dft::t_recovery->point, 1);
  return p;
}
