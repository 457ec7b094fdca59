// Services of the core stand-in: verbose mode and trace printer, timers,
// formatting, option letters, environment, aligned memory with accounting,
// callback settings, threading and branch settings, clocks and version.

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include <cpuid.h>
#include <dlfcn.h>
#include <x86intrin.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif

#include "engine_threads.hpp"
#include "export.hpp"
#include "fork_locks.hpp"
#include "rvn/core/service.h"
#include "rvn_standin.h"
#include "trace_format.hpp"

extern "C" {
// OpenBLAS's thread controls (private to the core).
void openblas_set_num_threads(int n);
int openblas_get_num_threads(void);
}

namespace {

// ------------------------------------------------------------ verbose mode
// -2: not yet read from the environment.
std::atomic<int32_t> g_verbose{-2};
std::mutex g_out_mutex;
const bool g_out_fork_safe = rvn_fork::guard(g_out_mutex, rvn_fork::kLeaf);
FILE* g_trace_file = nullptr;  // null: standard output

// A decimal integer in the range of a 32-bit integer, optionally signed
// and surrounded by blanks; anything else (no digits, trailing text, a
// value out of range) gives the fallback.
int32_t env_int(const char* name, int32_t fallback) {
  const char* v = std::getenv(name);
  if (!v) return fallback;
  while (*v == ' ' || *v == '\t') ++v;
  const bool negative = *v == '-';
  if (*v == '-' || *v == '+') ++v;
  if (*v < '0' || *v > '9') return fallback;
  int64_t x = 0;
  for (; *v >= '0' && *v <= '9'; ++v) {
    x = x * 10 + (*v - '0');
    if (x > int64_t{INT32_MAX} + 1) return fallback;
  }
  while (*v == ' ' || *v == '\t') ++v;
  if (*v != '\0') return fallback;
  if (negative) x = -x;
  if (x < INT32_MIN || x > INT32_MAX) return fallback;
  return static_cast<int32_t>(x);
}

int32_t* verbose_cell() {
  int32_t expected = -2;
  if (g_verbose.load(std::memory_order_acquire) == -2) {
    g_verbose.compare_exchange_strong(expected, env_int("RVN_VERBOSE", 0));
  }
  // The layer reads the mode through this address with relaxed atomic loads.
  return reinterpret_cast<int32_t*>(&g_verbose);
}

// ----------------------------------------------------------------- memory
// Every block carries its header just below the address handed out: the
// C library's block it sits in, the size asked for and the alignment, and
// the size of the C library's block, which can exceed what this block
// needs when a kept block is used again.
struct BlockHeader {
  void* raw;
  uint64_t bytes;
  uint64_t capacity;
  int32_t alignment;
  uint32_t magic;
};
constexpr uint32_t kMagic = 0x52564e42u;
std::atomic<int64_t> g_fail_countdown{0};
std::atomic<int64_t> g_live_blocks{0};
std::atomic<int64_t> g_live_bytes{0};
std::atomic<int64_t> g_peak_bytes{0};
std::atomic<uint64_t> g_memory_limit{0};  // 0: no limit

bool allocation_refused(uint64_t bytes) {
  int64_t c = g_fail_countdown.load();
  while (c > 0) {
    if (g_fail_countdown.compare_exchange_weak(c, c - 1)) return c == 1;
  }
  uint64_t limit = g_memory_limit.load();
  return limit != 0 && static_cast<uint64_t>(g_live_bytes.load()) + bytes > limit;
}

// Kept memory is poisoned for the address sanitizer while it waits, so
// that a use after release is still found.
void set_poisoned(void* p, uint64_t bytes, bool poisoned) {
#ifdef __SANITIZE_ADDRESS__
  if (poisoned) ASAN_POISON_MEMORY_REGION(p, bytes);
  else ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
  (void)p, (void)bytes, (void)poisoned;
#endif
}

// Fast memory management: large blocks released are kept, first by the
// releasing thread, then in a pool that every thread shares, and given to
// the next allocation of about their size. A fresh large block from the C
// library is new pages, each costing a fault on its first touch; a kept
// one is already there. Both kinds of pool are bounded in blocks and in
// bytes; the free-buffers services give the kept blocks back to the C
// library, and disabling fast memory management does so and keeps none
// from then on, as does a memory limit (kept memory would not count in
// it). Kept blocks are not in use: the statistics count them nowhere.
constexpr uint64_t kKeptMinimum = uint64_t{1} << 20;  // C library blocks from 1 MiB
std::atomic<bool> g_fast_mm{true};
std::atomic<int64_t> g_kept_blocks{0};
std::atomic<int64_t> g_kept_bytes{0};

struct Kept {
  void* raw;
  uint64_t capacity;
};

void free_kept(Kept block) {
  set_poisoned(block.raw, block.capacity, false);
  std::free(block.raw);
}

class Pool {
 public:
  static constexpr int kSlots = 8;
  constexpr Pool(int slots, uint64_t bytes) : max_count_(slots), max_bytes_(bytes) {}

  // The smallest kept block of capacity from need to twice need, taken
  // out of the pool; null when there is none.
  void* take(uint64_t need, uint64_t* capacity) {
    std::lock_guard<std::mutex> lock(mutex_);
    int best = -1;
    for (int i = 0; i < count_; ++i) {
      const uint64_t c = kept_[i].capacity;
      if (c >= need && c / 2 <= need && (best < 0 || c < kept_[best].capacity)) best = i;
    }
    if (best < 0) return nullptr;
    const Kept k = kept_[best];
    remove(best);
    *capacity = k.capacity;
    return k.raw;
  }

  bool holds(uint64_t capacity) const { return capacity <= max_bytes_; }

  // Across a fork only (take_every_pool).
  void lock() { mutex_.lock(); }
  void unlock() { mutex_.unlock(); }

  // Keeps a block the pool holds; the oldest blocks make room and come
  // back in evicted, their number the result.
  int keep(Kept block, Kept (&evicted)[kSlots]) {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    while (count_ == max_count_ || bytes_ + block.capacity > max_bytes_) {
      evicted[n++] = kept_[0];
      remove(0);
    }
    kept_[count_++] = block;
    bytes_ += block.capacity;
    g_kept_blocks.fetch_add(1);
    g_kept_bytes.fetch_add(static_cast<int64_t>(block.capacity));
    return n;
  }

  // The newest kept block, taken out; false when there is none.
  bool pop(Kept* block) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ == 0) return false;
    *block = kept_[count_ - 1];
    remove(count_ - 1);
    return true;
  }

  // Every kept block back to the C library.
  void drain() {
    Kept k;
    while (pop(&k)) free_kept(k);
  }

 private:
  void remove(int i) {
    bytes_ -= kept_[i].capacity;
    g_kept_blocks.fetch_sub(1);
    g_kept_bytes.fetch_sub(static_cast<int64_t>(kept_[i].capacity));
    for (int j = i + 1; j < count_; ++j) kept_[j - 1] = kept_[j];
    --count_;
  }

  std::mutex mutex_;
  Kept kept_[kSlots] = {};
  int count_ = 0;
  uint64_t bytes_ = 0;
  const int max_count_;
  const uint64_t max_bytes_;
};

// Left in place at exit: what it keeps stays reachable.
Pool g_shared_pool{Pool::kSlots, uint64_t{256} << 20};

// Kept in the shared pool (its oldest blocks given back to make room), or
// given back when it is larger than the pool holds.
void keep_shared(Kept block) {
  if (!g_shared_pool.holds(block.capacity)) return free_kept(block);
  Kept evicted[Pool::kSlots];
  const int n = g_shared_pool.keep(block, evicted);
  for (int i = 0; i < n; ++i) free_kept(evicted[i]);
}

// The pool of one thread, known to the free-buffers service through the
// list of every thread's pool. At the thread's end its blocks go to the
// shared pool.
thread_local bool t_pool_gone = false;
std::mutex g_thread_pools_mutex;
class ThreadPool;
ThreadPool* g_thread_pools = nullptr;

class ThreadPool : public Pool {
 public:
  ThreadPool() : Pool(4, uint64_t{128} << 20) {
    std::lock_guard<std::mutex> lock(g_thread_pools_mutex);
    next_ = g_thread_pools;
    if (next_) next_->prev_ = this;
    g_thread_pools = this;
  }
  ~ThreadPool() {
    t_pool_gone = true;
    {
      std::lock_guard<std::mutex> lock(g_thread_pools_mutex);
      if (prev_) prev_->next_ = next_;
      else g_thread_pools = next_;
      if (next_) next_->prev_ = prev_;
    }
    Kept k;
    while (pop(&k)) keep_shared(k);
  }
  ThreadPool* next() const { return next_; }

 private:
  ThreadPool* prev_ = nullptr;
  ThreadPool* next_ = nullptr;
};

// The calling thread's pool; null once the thread's pool is gone.
ThreadPool* thread_pool() {
  if (t_pool_gone) return nullptr;
  static thread_local ThreadPool pool;
  return &pool;
}

bool keeping() { return g_fast_mm.load(std::memory_order_relaxed) && g_memory_limit.load() == 0; }

void* take_kept(uint64_t need, uint64_t* capacity) {
  if (ThreadPool* own = thread_pool()) {
    if (void* raw = own->take(need, capacity)) return raw;
  }
  return g_shared_pool.take(need, capacity);
}

void give_back(void* raw, uint64_t capacity) {
  if (capacity < kKeptMinimum || !keeping()) {
    std::free(raw);
    return;
  }
  set_poisoned(raw, capacity, true);
  const Kept block{raw, capacity};
  ThreadPool* own = thread_pool();
  if (!own || !own->holds(capacity)) return keep_shared(block);
  Kept evicted[Pool::kSlots];
  const int n = own->keep(block, evicted);
  for (int i = 0; i < n; ++i) keep_shared(evicted[i]);
}

// A fork waits until no other thread is taking or keeping a block: the
// list of the threads' pools, each pool, then the shared one.
void take_every_pool(void*) {
  g_thread_pools_mutex.lock();
  for (ThreadPool* p = g_thread_pools; p; p = p->next()) p->lock();
  g_shared_pool.lock();
}
void give_every_pool(void*) {
  g_shared_pool.unlock();
  for (ThreadPool* p = g_thread_pools; p; p = p->next()) p->unlock();
  g_thread_pools_mutex.unlock();
}
const bool g_pools_fork_safe = rvn_fork::guard(nullptr, &take_every_pool, &give_every_pool, rvn_fork::kMemory);

void free_every_buffer() {
  {
    std::lock_guard<std::mutex> lock(g_thread_pools_mutex);
    for (ThreadPool* p = g_thread_pools; p; p = p->next()) p->drain();
  }
  g_shared_pool.drain();
}

void* aligned_block(uint64_t bytes, int32_t alignment) {
  uint64_t align = alignment > 0 ? static_cast<uint64_t>(alignment) : 64;
  if (align & (align - 1)) align = 64;  // not a power of two
  if (align < alignof(BlockHeader)) align = alignof(BlockHeader);
  if (allocation_refused(bytes)) return nullptr;
  const uint64_t extra = align + sizeof(BlockHeader);
  if (bytes > UINT64_MAX - extra) return nullptr;
  const uint64_t need = bytes + extra;
  uint64_t capacity = need;
  void* raw = need >= kKeptMinimum && keeping() ? take_kept(need, &capacity) : nullptr;
  if (raw) {
    set_poisoned(raw, capacity, false);
  } else {
    raw = std::malloc(static_cast<size_t>(need));
    capacity = need;
  }
  if (!raw) return nullptr;
  uintptr_t p = reinterpret_cast<uintptr_t>(raw) + sizeof(BlockHeader);
  p = (p + align - 1) & ~static_cast<uintptr_t>(align - 1);
  auto* h = reinterpret_cast<BlockHeader*>(p) - 1;
  *h = BlockHeader{raw, bytes, capacity, static_cast<int32_t>(align), kMagic};
  g_live_blocks.fetch_add(1);
  int64_t live = g_live_bytes.fetch_add(static_cast<int64_t>(bytes)) + static_cast<int64_t>(bytes);
  int64_t peak = g_peak_bytes.load();
  while (live > peak && !g_peak_bytes.compare_exchange_weak(peak, live)) {
  }
  return reinterpret_cast<void*>(p);
}

BlockHeader* header_of(void* block) {
  auto* h = static_cast<BlockHeader*>(block) - 1;
  return h->magic == kMagic ? h : nullptr;
}

void release_block(void* block) {
  if (!block) return;
  BlockHeader* h = header_of(block);
  if (!h) return;  // not ours: leave it alone rather than corrupt the heap
  g_live_blocks.fetch_sub(1);
  g_live_bytes.fetch_sub(static_cast<int64_t>(h->bytes));
  h->magic = 0;
  give_back(h->raw, h->capacity);
}

// -------------------------------------------------------------- callbacks
// The installed adapters, each on its own cache line: the layer installs
// them on every call, from every calling thread, and an unchanged value is
// not stored again, so the lines stay shared instead of moving between
// cores.
alignas(64) std::atomic<rvn_xerbla_fn> g_xerbla_adapter{nullptr};
alignas(64) std::atomic<rvn_progress_fn> g_progress_adapter{nullptr};
alignas(64) std::atomic<rvn_pivot_fn> g_pivot{nullptr};
// A pivot routine the program set through the public setter: kept apart
// from the adapter every solver call installs, and called by the default
// pivot routine at the end of the chain.
alignas(64) std::atomic<rvn_pivot_fn> g_user_pivot{nullptr};

template <class F>
void install(std::atomic<F>& cell, F fn) {
  if (cell.load(std::memory_order_relaxed) != fn) cell.store(fn, std::memory_order_relaxed);
}

// Before any adapter is installed, reports enter the program's chain where
// the layer's adapter would: at cdecl_xerbla, found by name; without a
// layer in the process, the default handler prints them.
rvn_xerbla_fn initial_xerbla_adapter() {
  static std::atomic<rvn_xerbla_fn> found{nullptr};
  rvn_xerbla_fn fn = found.load(std::memory_order_acquire);
  if (!fn) {
    void* sym = dlsym(RTLD_DEFAULT, "cdecl_xerbla");
    fn = sym ? reinterpret_cast<rvn_xerbla_fn>(sym) : &rvn_serv_default_xerbla;
    found.store(fn, std::memory_order_release);
  }
  return fn;
}
std::atomic<rvn_xerbla_fn> g_user_xerbla{nullptr};
std::atomic<rvn_progress_fn> g_user_progress{nullptr};
std::atomic<rvn_exit_handler_fn> g_exit_handler{nullptr};

// ------------------------------------------------------ threads, branches
constexpr int kDomains = 5;  // all, BLAS, FFT, VML, PARDISO
std::atomic<int32_t> g_threads{0};
std::atomic<int32_t> g_domain_threads[kDomains] = {};

// The calling thread's local setting (0: none), counted among the threads
// with one while it is set, also when the thread ends with it set.
struct LocalThreads {
  int32_t n = 0;
  ~LocalThreads() {
    if (n > 0) rvn::standin::local_thread_settings.fetch_sub(1);
  }
};
thread_local LocalThreads t_local_threads;
std::atomic<int32_t> g_dynamic{1};
std::atomic<int32_t> g_stripes{0};
std::atomic<int32_t> g_cbwr{1};  // 1: automatic
std::atomic<int32_t> g_isa{0};
std::atomic<int32_t> g_env_mode{0};
std::atomic<int32_t> g_mpi{0};

int32_t hardware_threads() {
  unsigned n = std::thread::hardware_concurrency();
  return n ? static_cast<int32_t>(n) : 1;
}

// The BLAS domain's count, as the settings decide it: the BLAS domain's
// own, else the all-domain one, else the library-wide count, else 0 (the
// computing library's own default).
int32_t blas_threads_setting() {
  if (int32_t n = g_domain_threads[1].load(); n > 0) return n;
  if (int32_t n = g_domain_threads[0].load(); n > 0) return n;
  return g_threads.load();
}

// The engine's count between calls and for the calls of threads without a
// local setting (engine_threads.hpp); the count of a call in progress is
// not changed under it.
struct CountGate {
  std::mutex mutex;
  std::condition_variable changed;
  std::atomic<int32_t> global{0};  // 0: the engine's own, not yet read; written under the lock
  int32_t running = 0;  // the count the calls inside run at
  int32_t calls = 0;    // the calls inside
};
CountGate g_gate;
thread_local int32_t t_gate_depth = 0;  // this thread's entries inside, nested ones too

// The child of a fork has its forking thread alone: the calls inside and
// the local settings are that thread's, if any.
void gate_in_child() {
  g_gate.calls = t_gate_depth > 0 ? 1 : 0;
  rvn::standin::local_thread_settings.store(t_local_threads.n > 0 ? 1 : 0);
}
const bool g_gate_fork_safe =
    rvn_fork::guard(g_gate.mutex, rvn_fork::kEngineThreads) && pthread_atfork(nullptr, nullptr, &gate_in_child) == 0;

void set_engine_threads(int32_t n) {
  if (openblas_get_num_threads() != n) openblas_set_num_threads(n);
}

// Hands the BLAS domain's count to OpenBLAS, whose pool computes the BLAS
// and LAPACK entries: at once unless calls are inside at a count of their
// own, else when the last of them returns.
void apply_blas_threads() {
  const int32_t n = blas_threads_setting();
  if (n <= 0) return;
  std::lock_guard<std::mutex> lock(g_gate.mutex);
  g_gate.global.store(n);
  if (g_gate.calls == 0) set_engine_threads(n);
}

double read_ghz_from(const char* path, double scale) {
  FILE* f = std::fopen(path, "r");
  if (!f) return 0.0;
  double v = 0.0;
  if (std::fscanf(f, "%lf", &v) != 1) v = 0.0;
  std::fclose(f);
  return v * scale;
}

double cpuinfo_ghz() {
  FILE* f = std::fopen("/proc/cpuinfo", "r");
  if (!f) return 0.0;
  char line[256];
  double mhz = 0.0;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "cpu MHz", 7) == 0) {
      const char* colon = std::strchr(line, ':');
      if (colon) mhz = std::atof(colon + 1);
      break;
    }
  }
  std::fclose(f);
  return mhz / 1000.0;
}

const char* processor_description() {
  static char brand[49] = {0};
  static std::once_flag once;
  std::call_once(once, [] {
    unsigned regs[12] = {0};
    if (__get_cpuid_max(0x80000000u, nullptr) >= 0x80000004u) {
      for (unsigned i = 0; i < 3; ++i)
        __get_cpuid(0x80000002u + i, &regs[4 * i], &regs[4 * i + 1], &regs[4 * i + 2], &regs[4 * i + 3]);
      std::memcpy(brand, regs, 48);
    }
    const char* s = brand;
    while (*s == ' ') ++s;
    if (!*s) std::strcpy(brand, "x86-64 processor");
    else if (s != brand) std::memmove(brand, s, std::strlen(s) + 1);
  });
  return brand;
}

#define RVN_VERSION_TEXT_(x) #x
#define RVN_VERSION_TEXT(x) RVN_VERSION_TEXT_(x)
constexpr const char* kVersionText = "RVN Quarn Library Version " RVN_VERSION_TEXT(RVN_VERSION_MAJOR) "." RVN_VERSION_TEXT(
    RVN_VERSION_MINOR) "." RVN_VERSION_TEXT(RVN_VERSION_UPDATE) " Product Build 20261226 for Linux x86-64, "
                                                                "64-bit integer interface";
#undef RVN_VERSION_TEXT
#undef RVN_VERSION_TEXT_

void trimmed_name(const char* name, int32_t len, int* out_len) {
  size_t n = name ? rvn_serv_strnlen_s(name, len > 0 ? static_cast<size_t>(len) : 0) : 0;
  while (n > 0 && name[n - 1] == ' ') --n;
  *out_len = static_cast<int>(n);
}

}  // namespace

namespace rvn::standin {
std::atomic<int32_t> local_thread_settings{0};

void engine_threads_enter() {
  if (t_gate_depth++ > 0) return;  // an entry of this thread's holds the count already
  std::unique_lock<std::mutex> lock(g_gate.mutex);
  if (g_gate.global.load() == 0) g_gate.global.store(openblas_get_num_threads());
  const int32_t want = t_local_threads.n > 0 ? t_local_threads.n : g_gate.global.load();
  g_gate.changed.wait(lock, [&] { return g_gate.calls == 0 || g_gate.running == want; });
  if (g_gate.calls == 0) set_engine_threads(want);
  g_gate.running = want;
  ++g_gate.calls;
}

void engine_threads_leave() {
  if (--t_gate_depth > 0) return;
  std::lock_guard<std::mutex> lock(g_gate.mutex);
  if (--g_gate.calls > 0) return;
  const int32_t global = g_gate.global.load();
  if (g_gate.running != global) set_engine_threads(global);
  g_gate.running = global;
  g_gate.changed.notify_all();
}

// The test control's answer for a block allocated outside the services
// (FFTW's, in the Fourier transforms).
bool allocation_refused_by_test(uint64_t bytes) { return allocation_refused(bytes); }
}  // namespace rvn::standin

// ============================================================ test control
RVN_CORE_EXPORT void rvn_standin_fail_allocation(int64_t nth) { g_fail_countdown.store(nth > 0 ? nth : 0); }
RVN_CORE_EXPORT int32_t rvn_standin_blas_threads(void) { return openblas_get_num_threads(); }
RVN_CORE_EXPORT int64_t rvn_standin_kept_bytes(int32_t* blocks) {
  if (blocks) *blocks = static_cast<int32_t>(g_kept_blocks.load());
  return g_kept_bytes.load();
}

// ======================================================= verbose, printing
RVN_CORE_EXPORT int32_t* rvn_serv_verbose_mode(void) { return verbose_cell(); }

RVN_CORE_EXPORT int32_t rvn_serv_verbose(int32_t mode) {
  int32_t* cell = verbose_cell();
  int32_t old = __atomic_exchange_n(cell, mode, __ATOMIC_RELAXED);
  return old;
}

RVN_CORE_EXPORT double rvn_serv_dsecnd(void) {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

RVN_CORE_EXPORT float rvn_serv_second(void) { return static_cast<float>(rvn_serv_dsecnd()); }

RVN_CORE_EXPORT void rvn_serv_print_verbose_info(int32_t kind, const char* line, double seconds) {
  std::lock_guard<std::mutex> lock(g_out_mutex);
  FILE* out = g_trace_file ? g_trace_file : stdout;
  char record[1024];
  const size_t n = rvn_standin::trace_record(record, sizeof record, line, seconds);
  if (n < sizeof record - 1) std::fwrite(record, 1, n, out);
  else std::fprintf(out, "RVN_VERBOSE %s %.2fus\n", line ? line : "", seconds * 1e6);  // a long line
  std::fflush(out);
}

RVN_CORE_EXPORT int32_t rvn_serv_verbose_output_file(const char* path) {
  std::lock_guard<std::mutex> lock(g_out_mutex);
  if (g_trace_file) {
    std::fclose(g_trace_file);
    g_trace_file = nullptr;
  }
  if (!path || !*path) return 0;  // back to standard output
  g_trace_file = std::fopen(path, "a");
  return g_trace_file ? 0 : 1;
}

RVN_CORE_EXPORT int32_t rvn_serv_verbose_output_file_mode(int32_t mode) { return 0; }

RVN_CORE_EXPORT int rvn_serv_snprintf_s(char* buf, size_t size, size_t count, const char* fmt, ...) {
  if (!buf || size == 0) return -1;
  size_t bound = count < size ? count + 1 : size;
  va_list ap;
  va_start(ap, fmt);
  int n = rvn_standin::format_trace(buf, bound, fmt, ap);
  va_end(ap);
  return n;
}

// The printer of the C LAPACK interface's messages: standard output.
RVN_CORE_EXPORT int rvn_serv_printf_s(const char* fmt, ...) {
  if (!fmt) return -1;
  va_list ap;
  va_start(ap, fmt);
  int n = std::vprintf(fmt, ap);
  va_end(ap);
  std::fflush(stdout);
  return n;
}

// Option letters are ASCII: compare the first characters without regard to
// case, without going through the locale.
RVN_CORE_EXPORT rvn_int rvn_serv_lsame(const char* a, const char* b, int32_t, int32_t) {
  auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; };
  return upper(static_cast<unsigned char>(*a)) == upper(static_cast<unsigned char>(*b));
}

RVN_CORE_EXPORT size_t rvn_serv_strnlen_s(const char* s, size_t max) { return s ? strnlen(s, max) : 0; }

RVN_CORE_EXPORT int32_t rvn_serv_getenv(const char* name, char* buffer, int32_t size) {
  if (!name) return 0;
  const char* v = std::getenv(name);
  if (!v) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  size_t len = std::strlen(v);
  if (buffer && size > 0) {
    size_t n = len < static_cast<size_t>(size - 1) ? len : static_cast<size_t>(size - 1);
    std::memcpy(buffer, v, n);
    buffer[n] = '\0';
  }
  return static_cast<int32_t>(len);
}

// ================================================================ hooks
RVN_CORE_EXPORT int rvn_serv_set_xerbla_interface(rvn_xerbla_fn adapter) {
  install(g_xerbla_adapter, adapter);
  return 0;
}
RVN_CORE_EXPORT int rvn_serv_set_progress_interface(rvn_progress_fn adapter) {
  install(g_progress_adapter, adapter);
  return 0;
}
RVN_CORE_EXPORT int rvn_serv_set_pardiso_pivot(rvn_pivot_fn fn) {
  // The adapter is whatever the process binds to its name.
  static const rvn_pivot_fn adapter = reinterpret_cast<rvn_pivot_fn>(dlsym(RTLD_DEFAULT, "cdecl_pardiso_pivot"));
  if (fn && fn == adapter) install(g_pivot, fn);
  else g_user_pivot.store(fn, std::memory_order_release);
  return 0;
}

RVN_CORE_EXPORT void rvn_serv_default_xerbla(const char* name, const rvn_int* pos, int32_t len) {
  if (rvn_xerbla_fn user = g_user_xerbla.load()) {
    user(name, pos, len);
    return;
  }
  int n = 0;
  trimmed_name(name, len, &n);
  std::lock_guard<std::mutex> lock(g_out_mutex);
  std::printf("RVN ERROR: Parameter %lld was incorrect on entry to %.*s.\n", pos ? static_cast<long long>(*pos) : 0LL,
              n, name ? name : "");
  std::fflush(stdout);
}

RVN_CORE_EXPORT int rvn_serv_default_progress(const rvn_int* thread, const rvn_int* step, const char* stage,
                                              int32_t len) {
  if (rvn_progress_fn user = g_user_progress.load()) return user(thread, step, stage, len);
  return 0;  // carry on
}

RVN_CORE_EXPORT int rvn_serv_default_pardiso_pivot(const double* aii, double* bii, const double* eps) {
  if (rvn_pivot_fn user = g_user_pivot.load(std::memory_order_acquire)) return user(aii, bii, eps);
  // Replace a tiny pivot by eps with the pivot's sign.
  *bii = *aii < 0 ? -*eps : *eps;
  return 0;
}

RVN_CORE_EXPORT rvn_xerbla_fn rvn_serv_set_xerbla(rvn_xerbla_fn fn) { return g_user_xerbla.exchange(fn); }
RVN_CORE_EXPORT rvn_progress_fn rvn_serv_set_progress(rvn_progress_fn fn) { return g_user_progress.exchange(fn); }
RVN_CORE_EXPORT rvn_exit_handler_fn rvn_serv_set_exit_handler(rvn_exit_handler_fn fn) {
  return g_exit_handler.exchange(fn);
}

// A solver's progress report, through the adapter the layer installed (the
// default routine when none is); nonzero asks the solver to stop.
extern "C" __attribute__((visibility("hidden"))) int rvn_standin_progress(rvn_int step, const char* stage) {
  const rvn_int thread = 0;
  rvn_progress_fn adapter = g_progress_adapter.load(std::memory_order_relaxed);
  const int32_t len = static_cast<int32_t>(std::strlen(stage));
  return (adapter ? adapter : &rvn_serv_default_progress)(&thread, &step, stage, len);
}

namespace {

// Whether the chain that starts at this adapter is the layer's own all the
// way down to the default routine: the adapter is the cdecl_progress of an
// object that also defines the chain's four hops and the layer's setter,
// and no other object (the program, a preloaded library) binds any of
// those names first.
bool layers_own_chain(rvn_progress_fn adapter) {
  static const char* const kNames[] = {"cdecl_progress", "rvn_progress", "rvn_progress_",
                                       "RVN_PROGRESS_",  "RVN_PROGRESS", "rvn_set_progress"};
  Dl_info where{};
  if (!dladdr(reinterpret_cast<void*>(adapter), &where) || !where.dli_fname) return false;
  void* object = dlopen(where.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (!object) return false;
  bool own = reinterpret_cast<void*>(adapter) == dlsym(object, kNames[0]);
  for (const char* name : kNames) {
    void* defined = dlsym(object, name);
    void* bound = dlsym(RTLD_DEFAULT, name);
    Dl_info at{};
    if (!defined || !dladdr(defined, &at) || at.dli_fbase != where.dli_fbase || (bound && bound != defined))
      own = false;
  }
  dlclose(object);
  return own;
}

}  // namespace

// Whether a progress report can reach anything but the default routine
// with no routine registered, which carries on: a routine registered with
// the setter, an adapter of someone else's, or a program's own definition
// of a name in the chain. Where nothing hears them, the long
// factorisations may leave out their reports, and the blocks they report
// at. The verdict for an adapter holds for the process: the names a
// library binds do not change once it is loaded.
extern "C" __attribute__((visibility("hidden"))) bool rvn_standin_progress_heard() {
  if (g_user_progress.load(std::memory_order_relaxed)) return true;
  rvn_progress_fn adapter = g_progress_adapter.load(std::memory_order_relaxed);
  if (!adapter) return false;  // the default routine is called directly
  static std::atomic<rvn_progress_fn> quiet{nullptr}, heard{nullptr};
  if (adapter == quiet.load(std::memory_order_relaxed)) return false;
  if (adapter == heard.load(std::memory_order_relaxed)) return true;
  const bool own = layers_own_chain(adapter);
  (own ? quiet : heard).store(adapter, std::memory_order_relaxed);
  return !own;
}

// Argument errors that OpenBLAS finds reach the adapter the layer installed,
// noted first for the LAPACK entry that watches its routine (lapack.cpp).
namespace rvn_si {
void note_refusal(const char* name, int64_t len, rvn_int position);
}
extern "C" __attribute__((visibility("hidden"))) void xerbla_(const char* name, const rvn_int* info, int64_t len) {
  rvn_si::note_refusal(name, len, *info);
  int32_t n = static_cast<int32_t>(len);
  rvn_xerbla_fn adapter = g_xerbla_adapter.load(std::memory_order_relaxed);
  (adapter ? adapter : initial_xerbla_adapter())(name, info, n);
}

// ================================================================ memory
RVN_CORE_EXPORT void* rvn_serv_allocate(uint64_t bytes, int32_t alignment) { return aligned_block(bytes, alignment); }
RVN_CORE_EXPORT void rvn_serv_deallocate(void* block) { release_block(block); }
RVN_CORE_EXPORT void* rvn_serv_malloc(uint64_t bytes, int32_t alignment) { return aligned_block(bytes, alignment); }
RVN_CORE_EXPORT void rvn_serv_free(void* block) { release_block(block); }

RVN_CORE_EXPORT void* rvn_serv_calloc(uint64_t count, uint64_t size, int32_t alignment) {
  if (size != 0 && count > UINT64_MAX / size) return nullptr;
  void* p = aligned_block(count * size, alignment);
  if (p) std::memset(p, 0, static_cast<size_t>(count * size));
  return p;
}

RVN_CORE_EXPORT void* rvn_serv_realloc(void* block, uint64_t bytes) {
  if (!block) return aligned_block(bytes, 64);
  BlockHeader* h = header_of(block);
  if (!h) return nullptr;
  if (bytes == 0) {
    release_block(block);
    return nullptr;
  }
  void* p = aligned_block(bytes, h->alignment);
  if (!p) return nullptr;  // the old block stays valid
  std::memcpy(p, block, static_cast<size_t>(h->bytes < bytes ? h->bytes : bytes));
  release_block(block);
  return p;
}

RVN_CORE_EXPORT int64_t rvn_serv_mem_stat(int32_t* blocks) {
  if (blocks) *blocks = static_cast<int32_t>(g_live_blocks.load());
  return g_live_bytes.load();
}

// mode 1 resets the peak to the bytes now in use; any mode returns the peak
// before that.
RVN_CORE_EXPORT int64_t rvn_serv_peak_mem_usage(int32_t mode) {
  int64_t peak = g_peak_bytes.load();
  if (mode == 1) g_peak_bytes.store(g_live_bytes.load());
  return peak;
}

RVN_CORE_EXPORT int32_t rvn_serv_set_memory_limit(int32_t kind, uint64_t limit) {
  if (kind != 0) return 0;  // only the kind 0 (all memory) is kept
  g_memory_limit.store(limit);
  return 1;
}

// Large blocks are kept for reuse from then on no more; those kept are
// given back.
RVN_CORE_EXPORT int32_t rvn_serv_disable_fast_mm(void) {
  g_fast_mm.store(false);
  free_every_buffer();
  return 1;
}
// The blocks every thread keeps, and the shared ones.
RVN_CORE_EXPORT void rvn_serv_free_buffers(void) { free_every_buffer(); }
// The blocks the calling thread keeps.
RVN_CORE_EXPORT void rvn_serv_thread_free_buffers(void) {
  if (ThreadPool* own = thread_pool()) own->drain();
}
RVN_CORE_EXPORT int32_t rvn_serv_hxa_register_memory(int32_t mode) { return 0; }

// =============================================================== threads
RVN_CORE_EXPORT void rvn_serv_set_num_threads(int32_t n) {
  if (n > 0) {
    g_threads.store(n);
    apply_blas_threads();
  }
}
RVN_CORE_EXPORT int32_t rvn_serv_set_num_threads_local(int32_t n) {
  const int32_t old = t_local_threads.n;
  t_local_threads.n = n > 0 ? n : 0;
  if (old == 0 && t_local_threads.n > 0) rvn::standin::local_thread_settings.fetch_add(1);
  if (old > 0 && t_local_threads.n == 0) rvn::standin::local_thread_settings.fetch_sub(1);
  return old;
}
// What will run: the local setting, else the library-wide one, else the
// computing library's own count (its environment settings included).
RVN_CORE_EXPORT int32_t rvn_serv_get_max_threads(void) {
  if (t_local_threads.n > 0) return t_local_threads.n;
  int32_t n = g_threads.load();
  if (n > 0) return n;
  // The engine's own count; while a call of another thread's runs at its
  // local count, the one kept for the rest.
  n = g_gate.global.load();
  if (n <= 0) n = openblas_get_num_threads();
  return n > 0 ? n : hardware_threads();
}
RVN_CORE_EXPORT int32_t rvn_serv_domain_set_num_threads(int32_t n, int32_t domain) {
  if (domain < 0 || domain >= kDomains || n < 0) return 0;
  g_domain_threads[domain].store(n);
  if (domain <= 1) apply_blas_threads();
  return 1;
}
RVN_CORE_EXPORT int32_t rvn_serv_domain_get_max_threads(int32_t domain) {
  if (domain > 0 && domain < kDomains) {
    int32_t n = g_domain_threads[domain].load();
    if (n > 0) return n;
  }
  int32_t all = g_domain_threads[0].load();
  return all > 0 ? all : rvn_serv_get_max_threads();
}
RVN_CORE_EXPORT void rvn_serv_set_dynamic(int32_t on) { g_dynamic.store(on != 0); }
RVN_CORE_EXPORT int32_t rvn_serv_get_dynamic(void) { return g_dynamic.load(); }
RVN_CORE_EXPORT void rvn_serv_set_num_stripes(int32_t n) { g_stripes.store(n > 0 ? n : 0); }
RVN_CORE_EXPORT int32_t rvn_serv_get_num_stripes(void) { return g_stripes.load(); }

// =================================================== branches, ISA, env
// cbwr_get(1) returns the branch in force; any other query returns it too.
RVN_CORE_EXPORT int32_t rvn_serv_cbwr_get(int32_t what) { return g_cbwr.load(); }
RVN_CORE_EXPORT int32_t rvn_serv_cbwr_get_auto_branch(void) { return 2; }
RVN_CORE_EXPORT int32_t rvn_serv_cbwr_set(int32_t branch) {
  if (branch < 0) return -1;
  g_cbwr.store(branch);
  return 0;
}
RVN_CORE_EXPORT int32_t rvn_serv_enable_instructions(int32_t isa) {
  g_isa.store(isa);
  return 1;
}
RVN_CORE_EXPORT int32_t rvn_serv_set_env_mode(int32_t mode) {
  if (mode > 0) g_env_mode.store(mode);
  return g_env_mode.load();
}
RVN_CORE_EXPORT int32_t rvn_serv_set_mpi(int32_t vendor, const char* custom_library) {
  g_mpi.store(vendor);
  return 0;
}
RVN_CORE_EXPORT void rvn_serv_finalize(void) {}

// ================================================================ clocks
RVN_CORE_EXPORT void rvn_serv_get_cpu_clocks(uint64_t* clocks) {
  if (clocks) *clocks = __rdtsc();
}
RVN_CORE_EXPORT double rvn_serv_get_cpu_frequency(void) { return cpuinfo_ghz(); }
RVN_CORE_EXPORT double rvn_serv_get_clocks_frequency(void) { return cpuinfo_ghz(); }
RVN_CORE_EXPORT double rvn_serv_get_max_cpu_frequency(void) {
  double ghz = read_ghz_from("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", 1e-6);
  return ghz > 0 ? ghz : cpuinfo_ghz();
}

// =============================================================== version
RVN_CORE_EXPORT void rvn_serv_get_version(RVNVersion* v) {
  if (!v) return;
  v->MajorVersion = RVN_VERSION_MAJOR;
  v->MinorVersion = RVN_VERSION_MINOR;
  v->UpdateVersion = RVN_VERSION_UPDATE;
  v->Reserved0 = 0;
  v->ProductStatus = "Product";
  v->Build = "20261226";
  v->Processor = processor_description();
  v->Platform = "Linux x86-64";
  v->Reserved1 = nullptr;
}

// Fortran convention: blank-padded to the caller's length, no terminator.
RVN_CORE_EXPORT void rvn_serv_get_version_string(char* buffer, int32_t length) {
  if (!buffer || length <= 0) return;
  size_t n = std::strlen(kVersionText);
  size_t len = static_cast<size_t>(length);
  std::memcpy(buffer, kVersionText, n < len ? n : len);
  if (n < len) std::memset(buffer + n, ' ', len - n);
}

// C convention: at most length-1 characters and a terminator.
RVN_CORE_EXPORT void rvn_serv_get_version_string_c(char* buffer, int32_t length) {
  if (!buffer || length <= 0) return;
  std::snprintf(buffer, static_cast<size_t>(length), "%s", kVersionText);
}
