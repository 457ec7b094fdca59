// FFTW's allocator and planner hooks in the core (see fftw_memory.hpp).
#include "dft/fftw_memory.hpp"

#include <malloc.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>

#include "export.hpp"
#include "fork_locks.hpp"

// FFTW's own entry (the header included here is the layer's).
extern "C" void fftw_set_planner_hooks(void (*before)(void), void (*after)(void));
extern "C" void fftwf_set_planner_hooks(void (*before)(void), void (*after)(void));
extern "C" void fftw_forget_wisdom(void);
extern "C" void fftwf_forget_wisdom(void);
extern "C" int fftw_init_threads(void);
extern "C" int fftwf_init_threads(void);
extern "C" void fftw_cleanup(void);
extern "C" void fftwf_cleanup(void);
// FFTW's parallel loops handed to a driver of the caller's (3.3.9 on).
using rvn_fftw_parallel_loop = void (*)(void* (*work)(char*), char* jobs, size_t size, int count, void* data);
extern "C" void fftw_threads_set_callback(rvn_fftw_parallel_loop loop, void* data);
extern "C" void fftwf_threads_set_callback(rvn_fftw_parallel_loop loop, void* data);
// FFTW's internal entries that take and give back references to its shared
// twiddle records and Rader tables, wrapped at link time (--wrap) so that
// the core notes each reference a recoverable call takes.
extern "C" {
void __real_fftw_twiddle_awake(int wakefulness, void** twid, const void* instr, ptrdiff_t n, ptrdiff_t r, ptrdiff_t m);
void __real_fftwf_twiddle_awake(int wakefulness, void** twid, const void* instr, ptrdiff_t n, ptrdiff_t r, ptrdiff_t m);
void __real_fftw_rader_tl_insert(ptrdiff_t k1, ptrdiff_t k2, ptrdiff_t k3, void* omega, void** list);
void __real_fftwf_rader_tl_insert(ptrdiff_t k1, ptrdiff_t k2, ptrdiff_t k3, void* omega, void** list);
void* __real_fftw_rader_tl_find(ptrdiff_t k1, ptrdiff_t k2, ptrdiff_t k3, void* list);
void* __real_fftwf_rader_tl_find(ptrdiff_t k1, ptrdiff_t k2, ptrdiff_t k3, void* list);
void __real_fftw_rader_tl_delete(void* omega, void** list);
void __real_fftwf_rader_tl_delete(void* omega, void** list);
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

// The head in front of each of FFTW's blocks: the allocation it sits in
// and, while the call that made it is open, its place in that call's list.
struct Block {
  void* raw;
  Block* prev;
  Block* next;
  std::atomic<Recovery*> owner;
};

namespace {

// The blocks' lists, which a block's release on another thread may touch.
std::mutex g_lists;

void unlink(Block* b, Recovery* from) {
  if (b->prev) b->prev->next = b->next;
  else from->blocks = b->next;
  if (b->next) b->next->prev = b->prev;
  b->prev = b->next = nullptr;
}

// The blocks and references of r handed to the call around it, or, with
// none, to FFTW for good.
void hand_over(Recovery& r, Recovery* to) {
  if (r.linked) {
    std::lock_guard<std::mutex> hold(g_lists);
    if (to && r.blocks) to->linked = true;
    for (Block* b = r.blocks; b != nullptr;) {
      Block* next = b->next;
      b->owner.store(to, std::memory_order_relaxed);
      b->prev = nullptr;
      b->next = to ? to->blocks : nullptr;
      if (to) {
        if (to->blocks) to->blocks->prev = b;
        to->blocks = b;
      }
      b = next;
    }
    r.blocks = nullptr;
  }
  if (to) {
    to->untracked = to->untracked || r.untracked;
    for (int i = 0; i < r.ref_count; ++i) {
      if (to->ref_count == Recovery::kRefs) {
        to->untracked = true;
        break;
      }
      to->refs[to->ref_count++] = r.refs[i];
    }
  }
  r.ref_count = 0;
}

void note_ref(int precision, bool rader, void* entry, void* list) {
  Recovery* r = t_recovery;
  if (r == nullptr || entry == nullptr) return;
  if (rader && list == nullptr) {  // a list never seen: nothing can be given back
    r->untracked = true;
    return;
  }
  if (r->ref_count == Recovery::kRefs) {
    r->untracked = true;
    return;
  }
  r->refs[r->ref_count++] = SharedRef{precision, rader, entry, list};
}

// A reference given back by FFTW itself: the latest such note of an open
// call on this thread is dropped.
void drop_ref(int precision, bool rader, void* entry) {
  for (Recovery* r = t_recovery; r != nullptr; r = r->previous) {
    for (int i = r->ref_count; i-- > 0;) {
      const SharedRef& s = r->refs[i];
      if (s.precision == precision && s.rader == rader && s.entry == entry) {
        for (int j = i + 1; j < r->ref_count; ++j) r->refs[j - 1] = r->refs[j];
        --r->ref_count;
        return;
      }
    }
  }
}

constexpr int kSleepy = 0;  // FFTW's wakefulness that releases

// The lists of Rader tables (one per module that keeps them), as their
// insertions name them; read and written under FFTW's planner lock.
constexpr int kLists = 8;
void** g_rader_lists[kLists] = {};

void known_list(void** list) {
  for (void**& l : g_rader_lists) {
    if (l == list) return;
    if (l == nullptr) {
      l = list;
      return;
    }
  }
}

// The list whose head is head; null (nothing given back) if none is known.
void* list_holding(void* head) {
  for (void** l : g_rader_lists)
    if (l != nullptr && *l == head) return l;
  return nullptr;
}

void give_back(const SharedRef& s) {
  void* entry = s.entry;
  if (s.rader) {
    (s.precision ? __real_fftw_rader_tl_delete : __real_fftwf_rader_tl_delete)(entry, static_cast<void**>(s.list));
  } else {
    (s.precision ? __real_fftw_twiddle_awake : __real_fftwf_twiddle_awake)(kSleepy, &entry, nullptr, 0, 0, 0);
  }
}

}  // namespace

Recovery*& recovery() { return t_recovery; }

void kept(Recovery& r) { hand_over(r, r.previous); }

// The references first (FFTW frees the entries that no plan uses any more,
// under its planner lock, as its own releases do), then every block left.
void discarded(Recovery& r) {
  if (r.untracked) {  // a reference not noted: what is left may be in use
    hand_over(r, nullptr);
    return;
  }
  if (r.ref_count > 0) {
    before_planner();
    for (int i = r.ref_count; i-- > 0;) give_back(r.refs[i]);
    after_planner();
    r.ref_count = 0;
  }
  Block* list;
  {
    std::lock_guard<std::mutex> hold(g_lists);
    list = r.blocks;
    r.blocks = nullptr;
    for (Block* b = list; b != nullptr; b = b->next) b->owner.store(nullptr, std::memory_order_relaxed);
  }
  while (list != nullptr) {
    Block* next = list->next;
    free(list->raw);
    list = next;
  }
}

std::mutex& planning_lock() {
  static std::mutex m;
  return m;
}

namespace {
// Whether a precision's threads and planner tables are made: single 0,
// double 1.
std::atomic<bool> g_threads_ready[2] = {};
}  // namespace

bool threads_ready(bool single) {
  std::atomic<bool>& ready = g_threads_ready[single ? 0 : 1];
  if (ready.load(std::memory_order_acquire)) return true;
  if (recoverable([single] {
        // What it makes is FFTW's planner's from the start: kept where it fails.
        recovery()->untracked = true;
        if (single) fftwf_init_threads();
        else fftw_init_threads();
      }))
    ready.store(true, std::memory_order_release);
  else if (single) {
    // A planner left half made would plan without the solvers it lacks:
    // no plan of the precision exists before this succeeds, so everything
    // FFTW holds of it is released and the next call makes it all again.
    fftwf_cleanup();
  } else {
    fftw_cleanup();
  }
  return ready.load(std::memory_order_relaxed);
}

bool threads_ready() { return threads_ready(false) && threads_ready(true); }

// FFTW empties a table of solutions before it allocates the table's new
// block (at the end of every planning), so a jump can leave a planner with
// a table of no entries at all, which its next planning divides by. The
// planners' solutions are forgotten, which makes every table again; plans
// keep working. Under the planner lock, with a way back of its own.
bool planners_whole() {
  if (!g_tables_suspect.load(std::memory_order_acquire)) return true;
  // The tables it makes are FFTW's from the start, also where it fails
  // half-way (one may be in place already).
  Recovery r;
  r.previous = t_recovery;
  r.untracked = true;
  if (setjmp(r.point) != 0) {
    t_recovery = r.previous;
    if (t_holds_planner) after_planner();
    hand_over(r, nullptr);
    return false;
  }
  t_recovery = &r;
  before_planner();
  // A precision not yet made has no tables (and forgetting would make them).
  if (g_threads_ready[1].load(std::memory_order_acquire)) fftw_forget_wisdom();
  if (g_threads_ready[0].load(std::memory_order_acquire)) fftwf_forget_wisdom();
  after_planner();
  t_recovery = r.previous;
  hand_over(r, nullptr);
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

// ---------------------------------------------------------------- parallel loops
//
// FFTW's threaded plans run their jobs through the core's loop driver, so
// that each job has a way back of its own. In a call with a way back (a
// recoverable call), each job runs as one too: a job whose allocation
// fails gives back what it made and marks the loop failed, the jobs not
// yet begun are left, and the calling thread takes its own way back once
// every job begun has ended; the blocks of the jobs that finished are the
// call's. Without a
// way back the jobs run as they are (FFTW ends the process where one of
// them cannot allocate, as it always did).
//
// The caller runs jobs itself, as many as it takes, and asks the workers
// for the rest: a worker between loops, or a new one where none is free.
// A worker that cannot be made leaves its jobs to the caller, and after a
// fork the child starts with no workers.
namespace {

// One parallel loop, on its caller's stack; only trivially destructible
// members, since the caller may jump out of the frame that holds it.
struct Loop {
  void* (*work)(char*);
  char* jobs;
  size_t size;
  int count;
  Recovery* outer;  // the caller's way back, or null
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  // Under the pool's lock: the helpers still asked for, those at work
  // (read without it by the caller waiting for them), and the next loop
  // that asks for helpers.
  int wanted = 0;
  std::atomic<int> attached{0};
  Loop* later = nullptr;
};

// Hands the blocks and references of a finished job to the call: jobs end
// on several threads at once.
std::mutex g_handing;

void run_job(Loop& l, int i) {
  char* const job = l.jobs + static_cast<size_t>(i) * l.size;
  if (l.outer == nullptr) {
    l.work(job);
    return;
  }
  Recovery r;
  r.previous = nullptr;
  Recovery* const around = t_recovery;  // the caller's, or a nesting job's
  if (setjmp(r.point) != 0) {
    t_recovery = around;
    discarded(r);
    l.failed.store(true, std::memory_order_relaxed);
    return;
  }
  t_recovery = &r;
  l.work(job);
  t_recovery = around;
  std::lock_guard<std::mutex> hold(g_handing);
  hand_over(r, l.outer);
}

// Takes the loop's jobs one after another until none is left; after a
// failure the jobs left are not run.
void run_jobs(Loop& l) {
  for (int i; (i = l.next.fetch_add(1, std::memory_order_relaxed)) < l.count;)
    if (!l.failed.load(std::memory_order_relaxed)) run_job(l, i);
}

struct Pool {
  std::mutex lock;
  std::condition_variable wake, released;
  Loop* open = nullptr;  // loops asking for helpers
  int workers = 0;       // made or being made
  int busy = 0;          // at work on a loop
  int sleeping = 0;      // waiting for a loop
  int unclaimed = 0;     // helpers asked for and not yet come

  Loop* claim() {
    for (Loop* l = open; l != nullptr; l = l->later)
      if (l->wanted > 0) {
        --l->wanted;
        --unclaimed;
        ++l->attached;
        return l;
      }
    return nullptr;
  }

  // A worker between loops looks out for the next one a little while
  // before it sleeps (the loops of one transform follow each other
  // closely); the caller waits for its helpers the same way.
  std::atomic<unsigned> asked{0};  // loops asked for, ever
  static constexpr auto kWatch = std::chrono::microseconds(50);

  template <class Done>
  static bool watch(Done done) {
    const auto until = std::chrono::steady_clock::now() + kWatch;
    for (int k = 1;; ++k) {
      if (done()) return true;
      __builtin_ia32_pause();
      if (k % 64 == 0 && std::chrono::steady_clock::now() > until) return false;
    }
  }

  [[noreturn]] void serve() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      if (Loop* l = claim()) {
        ++busy;
        hold.unlock();
        run_jobs(*l);
        hold.lock();
        --busy;
        if (l->attached.fetch_sub(1, std::memory_order_release) == 1) released.notify_all();
        continue;
      }
      const unsigned seen = asked.load(std::memory_order_relaxed);
      hold.unlock();
      const bool more = watch([&] { return asked.load(std::memory_order_relaxed) != seen; });
      hold.lock();
      if (more || asked.load(std::memory_order_relaxed) != seen) continue;
      ++sleeping;
      wake.wait(hold);
      --sleeping;
    }
  }

  // Asks for n helpers of l; returns how many workers are to be made for
  // them (counted already: a worker not yet started is free).
  int ask(Loop& l, int n) {
    std::lock_guard<std::mutex> hold(lock);
    const int free = workers - busy - unclaimed;
    l.wanted = n;
    l.later = open;
    open = &l;
    unclaimed += n;
    asked.fetch_add(1, std::memory_order_relaxed);
    if (sleeping > 0) wake.notify_all();
    const int more = free >= n ? 0 : n - (free > 0 ? free : 0);
    workers += more;
    return more;
  }

  void unmade() {
    std::lock_guard<std::mutex> hold(lock);
    --workers;
  }

  // No more helpers for l; returns once none is at work on it.
  void close(Loop& l) {
    std::unique_lock<std::mutex> hold(lock);
    unclaimed -= l.wanted;
    l.wanted = 0;
    for (Loop** at = &open; *at != nullptr; at = &(*at)->later)
      if (*at == &l) {
        *at = l.later;
        break;
      }
    const auto alone = [&] { return l.attached.load(std::memory_order_acquire) == 0; };
    if (alone()) return;
    hold.unlock();
    const bool done = watch(alone);
    hold.lock();
    if (!done) released.wait(hold, alone);
  }
};

alignas(Pool) unsigned char g_pool_storage[sizeof(Pool)];
Pool* g_pool = nullptr;

// A child of a fork has none of its parent's workers: a pool of its own.
void fresh_pool() { g_pool = new (g_pool_storage) Pool; }

void make_worker() {
  try {
    std::thread([] { g_pool->serve(); }).detach();
  } catch (...) {  // no thread (or no memory for one): the caller runs its jobs
    g_pool->unmade();
  }
}

void parallel_loop(void* (*work)(char*), char* jobs, size_t size, int count, void*) {
  Loop l;
  l.work = work;
  l.jobs = jobs;
  l.size = size;
  l.count = count;
  l.outer = t_recovery;
  const int helpers = count - 1;
  if (helpers > 0)
    for (int k = g_pool->ask(l, helpers); k > 0; --k) make_worker();
  run_jobs(l);
  if (helpers > 0) g_pool->close(l);
  if (l.failed.load(std::memory_order_relaxed)) std::longjmp(l.outer->point, 1);
}

}  // namespace

// A fork waits until no other thread plans or hands blocks over, so that
// the child finds the planners and the blocks' lists whole and these locks
// free.
const bool g_fork_safe = rvn_fork::guard(planning_lock(), rvn_fork::kPlanning) &&
                         rvn_fork::guard(planner_mutex(), rvn_fork::kPlanner) &&
                         rvn_fork::guard(g_handing, rvn_fork::kPlanner) && rvn_fork::guard(g_lists, rvn_fork::kPlanner);

void install_loop_driver() {
  fresh_pool();
  pthread_atfork(nullptr, nullptr, &fresh_pool);
  fftw_threads_set_callback(&parallel_loop, nullptr);
  fftwf_threads_set_callback(&parallel_loop, nullptr);
}

}  // namespace rvn::dft

// FFTW's memalign and free. Each block carries a head in front, the
// block aligned by hand within a plain allocation (the C library's
// memalign splits its chunks for every alignment above its own, at many
// times a plain allocation's cost, and FFTW's planner makes hundreds of
// blocks when it is first made); a block made in a recoverable call is in
// that call's list until it is released or the call returns, unless the
// call's blocks are FFTW's however it ends (untracked: a jump releases
// none of them, so none is listed). The core's test control of
// allocation failures counts these blocks too.
extern "C" void* rvn_dft_fftw_memalign(size_t alignment, size_t bytes) {
  using rvn::dft::Block;
  constexpr size_t kPlain = alignof(std::max_align_t);  // what the C library's malloc aligns to
  if (alignment < kPlain) alignment = kPlain;
  if (alignment & (alignment - 1)) return nullptr;  // not a power of two (FFTW asks for none)
  const size_t extra = sizeof(Block) + alignment - kPlain;
  void* raw = nullptr;
  if (!rvn::standin::allocation_refused_by_test(bytes) && bytes <= SIZE_MAX - extra) raw = malloc(bytes + extra);
  rvn::dft::Recovery* r = rvn::dft::t_recovery;
  if (raw == nullptr) {
    if (r != nullptr) std::longjmp(r->point, 1);
    return nullptr;
  }
  const uintptr_t first = (reinterpret_cast<uintptr_t>(raw) + sizeof(Block) + alignment - 1) & ~(alignment - 1);
  Block* b = reinterpret_cast<Block*>(first) - 1;
  b->raw = raw;
  b->prev = b->next = nullptr;
  if (r == nullptr || r->untracked) {
    b->owner.store(nullptr, std::memory_order_relaxed);
    return b + 1;
  }
  b->owner.store(r, std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> hold(rvn::dft::g_lists);
    r->linked = true;
    b->next = r->blocks;
    if (r->blocks) r->blocks->prev = b;
    r->blocks = b;
  }
  return b + 1;
}

extern "C" void rvn_dft_fftw_free(void* p) {
  using rvn::dft::Block;
  if (p == nullptr) return;
  Block* b = static_cast<Block*>(p) - 1;
  if (b->owner.load(std::memory_order_relaxed) != nullptr) {
    std::lock_guard<std::mutex> hold(rvn::dft::g_lists);
    if (rvn::dft::Recovery* r = b->owner.load(std::memory_order_relaxed)) rvn::dft::unlink(b, r);
  }
  free(b->raw);
}

// The wrapped entries of FFTW's shared tables (see above). A Rader table
// found is noted with the address of the list that holds it, which the
// insertions into that list have shown.
// precision is 1 for double, 0 for single; real the wrapped routine.
namespace rvn::dft {
namespace {
template <int precision, auto real>
void twiddle_awake(int w, void** twid, const void* instr, ptrdiff_t n, ptrdiff_t r, ptrdiff_t m) {
  if (w == kSleepy) drop_ref(precision, false, *twid);
  real(w, twid, instr, n, r, m);
  if (w != kSleepy) note_ref(precision, false, *twid, nullptr);
}
template <int precision, auto real>
void rader_tl_insert(ptrdiff_t k1, ptrdiff_t k2, ptrdiff_t k3, void* omega, void** list) {
  known_list(list);
  real(k1, k2, k3, omega, list);
  note_ref(precision, true, omega, list);
}
template <int precision, auto real>
void* rader_tl_find(ptrdiff_t k1, ptrdiff_t k2, ptrdiff_t k3, void* list) {
  void* omega = real(k1, k2, k3, list);
  if (omega != nullptr) note_ref(precision, true, omega, list_holding(list));
  return omega;
}
template <int precision, auto real>
void rader_tl_delete(void* omega, void** list) {
  drop_ref(precision, true, omega);
  real(omega, list);
}
}  // namespace
}  // namespace rvn::dft

extern "C" {
void __wrap_fftw_twiddle_awake(int w, void** twid, const void* instr, ptrdiff_t n, ptrdiff_t r, ptrdiff_t m) {
  rvn::dft::twiddle_awake<1, __real_fftw_twiddle_awake>(w, twid, instr, n, r, m);
}
void __wrap_fftw_rader_tl_insert(ptrdiff_t k1, ptrdiff_t k2, ptrdiff_t k3, void* omega, void** list) {
  rvn::dft::rader_tl_insert<1, __real_fftw_rader_tl_insert>(k1, k2, k3, omega, list);
}
void* __wrap_fftw_rader_tl_find(ptrdiff_t k1, ptrdiff_t k2, ptrdiff_t k3, void* list) {
  return rvn::dft::rader_tl_find<1, __real_fftw_rader_tl_find>(k1, k2, k3, list);
}
void __wrap_fftw_rader_tl_delete(void* omega, void** list) {
  rvn::dft::rader_tl_delete<1, __real_fftw_rader_tl_delete>(omega, list);
}
void __wrap_fftwf_twiddle_awake(int w, void** twid, const void* instr, ptrdiff_t n, ptrdiff_t r, ptrdiff_t m) {
  rvn::dft::twiddle_awake<0, __real_fftwf_twiddle_awake>(w, twid, instr, n, r, m);
}
void __wrap_fftwf_rader_tl_insert(ptrdiff_t k1, ptrdiff_t k2, ptrdiff_t k3, void* omega, void** list) {
  rvn::dft::rader_tl_insert<0, __real_fftwf_rader_tl_insert>(k1, k2, k3, omega, list);
}
void* __wrap_fftwf_rader_tl_find(ptrdiff_t k1, ptrdiff_t k2, ptrdiff_t k3, void* list) {
  return rvn::dft::rader_tl_find<0, __real_fftwf_rader_tl_find>(k1, k2, k3, list);
}
void __wrap_fftwf_rader_tl_delete(void* omega, void** list) {
  rvn::dft::rader_tl_delete<0, __real_fftwf_rader_tl_delete>(omega, list);
}
}
