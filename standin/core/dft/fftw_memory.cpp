// FFTW's allocator and planner hooks in the core (see fftw_memory.hpp).
#include "dft/fftw_memory.hpp"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "export.hpp"

// FFTW's own entry (the header included here is the layer's).
extern "C" void fftw_set_planner_hooks(void (*before)(void), void (*after)(void));
extern "C" void fftwf_set_planner_hooks(void (*before)(void), void (*after)(void));
extern "C" void fftw_forget_wisdom(void);
extern "C" void fftwf_forget_wisdom(void);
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
  {
    std::lock_guard<std::mutex> hold(g_lists);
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
  fftw_forget_wisdom();
  fftwf_forget_wisdom();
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

}  // namespace rvn::dft

// FFTW's memalign and free. Each block carries a head in front (kept at
// the block's alignment); a block made in a recoverable call is in that
// call's list until it is released or the call returns. The core's test
// control of allocation failures counts these blocks too.
extern "C" void* rvn_dft_fftw_memalign(size_t alignment, size_t bytes) {
  using rvn::dft::Block;
  if (alignment < alignof(Block)) alignment = alignof(Block);
  const size_t head = (sizeof(Block) + alignment - 1) / alignment * alignment;
  void* raw = nullptr;
  if (!rvn::standin::allocation_refused_by_test(bytes) && bytes <= SIZE_MAX - head) raw = memalign(alignment, bytes + head);
  rvn::dft::Recovery* r = rvn::dft::t_recovery;
  if (raw == nullptr) {
    if (r != nullptr) std::longjmp(r->point, 1);
    return nullptr;
  }
  Block* b = reinterpret_cast<Block*>(static_cast<char*>(raw) + head) - 1;
  b->raw = raw;
  b->prev = b->next = nullptr;
  b->owner.store(r, std::memory_order_relaxed);
  if (r != nullptr) {
    std::lock_guard<std::mutex> hold(rvn::dft::g_lists);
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
#define RVN_FFTW_SHARED_WRAPPERS(P, precision)                                                                 \
  extern "C" void __wrap_##P##twiddle_awake(int w, void** twid, const void* instr, ptrdiff_t n, ptrdiff_t r,   \
                                            ptrdiff_t m) {                                                     \
    if (w == rvn::dft::kSleepy) rvn::dft::drop_ref(precision, false, *twid);                                   \
    __real_##P##twiddle_awake(w, twid, instr, n, r, m);                                                        \
    if (w != rvn::dft::kSleepy) rvn::dft::note_ref(precision, false, *twid, nullptr);                          \
  }                                                                                                            \
  extern "C" void __wrap_##P##rader_tl_insert(ptrdiff_t k1, ptrdiff_t k2, ptrdiff_t k3, void* omega,           \
                                              void** list) {                                                   \
    rvn::dft::known_list(list);                                                                                \
    __real_##P##rader_tl_insert(k1, k2, k3, omega, list);                                                      \
    rvn::dft::note_ref(precision, true, omega, list);                                                          \
  }                                                                                                            \
  extern "C" void* __wrap_##P##rader_tl_find(ptrdiff_t k1, ptrdiff_t k2, ptrdiff_t k3, void* list) {           \
    void* omega = __real_##P##rader_tl_find(k1, k2, k3, list);                                                 \
    if (omega != nullptr) rvn::dft::note_ref(precision, true, omega, rvn::dft::list_holding(list));            \
    return omega;                                                                                              \
  }                                                                                                            \
  extern "C" void __wrap_##P##rader_tl_delete(void* omega, void** list) {                                      \
    rvn::dft::drop_ref(precision, true, omega);                                                                \
    __real_##P##rader_tl_delete(omega, list);                                                                  \
  }
RVN_FFTW_SHARED_WRAPPERS(fftw_, 1)
RVN_FFTW_SHARED_WRAPPERS(fftwf_, 0)
#undef RVN_FFTW_SHARED_WRAPPERS
