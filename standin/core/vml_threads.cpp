// The pool the vector-math threaders split their chunks over
// (vml_threads.hpp), and the split itself.
//
// The pool's workers are started when a split first needs them and wait
// on a condition variable between splits: a waiting worker takes no
// processor from the library's OpenMP regions or the BLAS engine's
// threads. One split runs on the pool at a time; a split that finds it
// taken runs on its caller's thread. A child of fork has no workers: it
// starts with a pool of its own.

#include "vml_threads.hpp"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <condition_variable>
#include <cstdint>
#include <mutex>

extern "C" {
int32_t rvn_serv_domain_get_max_threads(int32_t domain);
int32_t rvn_serv_get_dynamic(void);
int omp_in_parallel(void);
}

namespace rvn::standin::vml {
namespace {

constexpr int32_t kVectorMathDomain = 3;

// The kernel library's state entries, found through its handle.
struct KernelState {
  void* handle = nullptr;
  int32_t (*set_mode)(int32_t) = nullptr;
  int32_t (*get_mode)(void) = nullptr;
  int32_t (*set_status)(int32_t) = nullptr;
  void* (*get_callback)(void) = nullptr;
};

std::atomic<const KernelState*> g_state{nullptr};

// The entries of the library behind handle; null when one is missing. The
// handle of a process's kernel library does not change once it is loaded.
const KernelState* kernel_state(void* handle) {
  const KernelState* s = g_state.load(std::memory_order_acquire);
  if (s != nullptr && s->handle == handle) return s;
  if (handle == nullptr) return nullptr;
  auto* found = new KernelState{handle,
                                reinterpret_cast<int32_t (*)(int32_t)>(dlsym(handle, "rvn_vml_kernel_SetMode")),
                                reinterpret_cast<int32_t (*)(void)>(dlsym(handle, "rvn_vml_kernel_GetMode")),
                                reinterpret_cast<int32_t (*)(int32_t)>(dlsym(handle, "rvn_vml_kernel_SetErrStatus")),
                                reinterpret_cast<void* (*)(void)>(dlsym(handle, "rvn_vml_kernel_GetErrorCallBack"))};
  if (!found->set_mode || !found->get_mode || !found->set_status || !found->get_callback) {
    delete found;
    return nullptr;
  }
  // Kept for the process (a racing caller's copy as well): a worker may
  // still read the one it was handed.
  g_state.store(found, std::memory_order_release);
  return found;
}

// The more severe of two error statuses (the lower of two positive ones);
// 0 is none.
int32_t worse(int32_t a, int32_t b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return a > 0 && b > 0 ? std::min(a, b) : a;
}

// One split: the pieces, what the workers take from the caller and what
// they give back.
struct Job {
  const void* closure;
  Piece piece;
  int32_t n;
  int32_t size;    // elements a piece, a multiple of kBlock
  int32_t pieces;
  std::atomic<int32_t> next{0};
  std::atomic<int32_t> status{0};
  const KernelState* state;
  std::fenv_t environment;
  int32_t mode;

  // Takes pieces until none is left, each piece's status apart from the
  // thread's own (a later piece's would replace an earlier one's) and the
  // most severe merged into the split's.
  void run_counted() {
    const int32_t before = state->set_status(0);
    int32_t worst = 0;
    for (int32_t k = next.fetch_add(1, std::memory_order_relaxed); k < pieces;
         k = next.fetch_add(1, std::memory_order_relaxed)) {
      const int64_t first = int64_t{k} * size;
      piece(closure, static_cast<int32_t>(first), static_cast<int32_t>(std::min<int64_t>(size, n - first)));
      worst = worse(worst, state->set_status(0));
    }
    state->set_status(before);
    int32_t seen = status.load(std::memory_order_relaxed);
    while (worst != 0 && !status.compare_exchange_weak(seen, worse(seen, worst), std::memory_order_relaxed)) {
    }
  }
  // On a worker: the caller's floating-point environment and mode for the
  // length of its pieces.
  void run_as_caller() {
    std::fenv_t own;
    std::fegetenv(&own);
    std::fesetenv(&environment);
    const int32_t own_mode = state->set_mode(mode);
    run_counted();
    state->set_mode(own_mode);
    std::fesetenv(&own);
  }
};

struct Pool {
  std::mutex mutex;
  std::condition_variable wake;  // a job for the workers
  std::condition_variable idle;  // the last worker left the job
  Job* job = nullptr;
  int32_t seats = 0;    // workers that may still join the job
  int32_t inside = 0;   // workers running the job
  int32_t workers = 0;  // started
  bool taken = false;   // a split holds the pool

  void serve() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return seats > 0; });
      --seats;
      ++inside;
      Job* j = job;
      lock.unlock();
      j->run_as_caller();
      lock.lock();
      if (--inside == 0) idle.notify_one();
    }
  }
};

std::atomic<Pool*> g_pool{new Pool};

void* serve(void* pool) {
  static_cast<Pool*>(pool)->serve();
  return nullptr;
}

// Starts workers until the pool has count; false when none could start.
// Workers leave every signal to the program's own threads.
bool start_workers(Pool& pool, int32_t count) {
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  while (pool.workers < count) {
    pthread_t t;
    if (pthread_create(&t, &attr, &serve, &pool) != 0) break;
    ++pool.workers;
  }
  pthread_attr_destroy(&attr);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return pool.workers > 0;
}

// The child of a fork has only the forking thread: the parent's workers
// and whatever split held its pool are not there.
void pool_in_child() { g_pool.store(new Pool, std::memory_order_relaxed); }
const bool g_fork_safe = pthread_atfork(nullptr, nullptr, &pool_in_child) == 0;

// The threads a split of n elements runs on, the caller's among them.
int32_t team(int32_t n, int32_t threshold) {
  int64_t threads = rvn_serv_domain_get_max_threads(kVectorMathDomain);
  if (rvn_serv_get_dynamic() != 0) {
    if (omp_in_parallel()) return 1;
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) threads = std::min<int64_t>(threads, CPU_COUNT(&allowed));
    threads = std::min<int64_t>(threads, int64_t{n} * 2 / threshold);
  }
  return static_cast<int32_t>(std::clamp<int64_t>(threads, 1, 256));
}

// Whether each output is the same array as each other array of the chunk
// (at the same element size) or apart from it.
bool separable(int32_t n, std::initializer_list<Span> inputs, std::initializer_list<Span> outputs) {
  auto apart = [n](Span x, Span y) {
    const auto p = reinterpret_cast<uintptr_t>(x.address), q = reinterpret_cast<uintptr_t>(y.address);
    if (p == q) return x.element == y.element;
    return p + n * x.element <= q || q + n * y.element <= p;
  };
  for (const Span* y = outputs.begin(); y != outputs.end(); ++y) {
    for (const Span& x : inputs)
      if (!apart(x, *y)) return false;
    for (const Span* z = y + 1; z != outputs.end(); ++z)
      if (!apart(*z, *y)) return false;
  }
  return true;
}

}  // namespace

void split_over_threads(int32_t n, int32_t threshold, void* handle, std::initializer_list<Span> inputs,
                        std::initializer_list<Span> outputs, const void* closure, Piece piece) {
  const int32_t threads = team(n, threshold);
  const KernelState* state = threads > 1 ? kernel_state(handle) : nullptr;
  if (state == nullptr || state->get_callback() != nullptr || !separable(n, inputs, outputs))
    return piece(closure, 0, n);

  Pool& pool = *g_pool.load(std::memory_order_relaxed);
  bool held = false;
  {
    // another caller's split, or no worker to be had: this call alone
    std::lock_guard<std::mutex> lock(pool.mutex);
    held = !pool.taken && start_workers(pool, threads - 1);
    pool.taken = pool.taken || held;
  }
  if (!held) return piece(closure, 0, n);
  {
    // Four pieces a thread, so that a thread the system delays holds up
    // little of the rest.
    const int64_t per = (int64_t{n} + 4 * threads - 1) / (4 * threads);
    const int64_t size = (per + kBlock - 1) / kBlock * kBlock;
    Job job;
    job.closure = closure;
    job.piece = piece;
    job.n = n;
    job.size = static_cast<int32_t>(size);
    job.pieces = static_cast<int32_t>((n + size - 1) / size);
    job.state = state;
    std::fegetenv(&job.environment);
    job.mode = state->get_mode();
    const int32_t helpers = std::min(threads - 1, job.pieces - 1);
    {
      std::lock_guard<std::mutex> lock(pool.mutex);
      pool.job = &job;
      pool.seats = helpers;
    }
    for (int32_t i = 0; i < helpers; ++i) pool.wake.notify_one();
    job.run_counted();
    {
      std::unique_lock<std::mutex> lock(pool.mutex);
      pool.seats = 0;  // every piece is taken: a worker not yet in stays out
      pool.idle.wait(lock, [&] { return pool.inside == 0; });
      pool.job = nullptr;
      pool.taken = false;
    }
    const int32_t status = job.status.load(std::memory_order_relaxed);
    if (status != 0) state->set_status(status);
  }
}

}  // namespace rvn::standin::vml
