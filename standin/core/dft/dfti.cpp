// The core's DFTI descriptors, computed through FFTW's guru planners.
//
// A descriptor is one node (the layer's fields) followed by the core's own
// settings. Commit checks the settings and the layouts; each direction's
// FFTW plan is made on scratch arrays of the right alignment and extent by
// the first call that computes in that direction (once, however many
// threads compute at the same time), so a descriptor that computes one way
// never plans the other. Each compute call executes the plan on the
// caller's arrays (through a second,
// unaligned pair of plans when the arrays are not aligned as the scratch
// ones were, by FFTW's own measure) and applies the direction's scale. A
// split-storage plan also holds the distance from each real part to its
// imaginary part, which no other arrays share: those calls run plans made
// for their own arrays' placing (see Placing). Lengths and strides are
// kept in the core's order, fastest dimension first; entry 0 of a stride
// array is the offset of the first element. Input strides and distance
// describe the array a compute call reads, output ones the array it
// writes, for either direction. Real data may also have their
// conjugate-even values packed into real arrays (CCS, PACK, PERM).
#include <fftw3.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "dft/fftw_memory.hpp"
#include "export.hpp"
#include "fftw_traits.hpp"
#include "fork_locks.hpp"
#include "memory_limit.hpp"
#include "rvn/core/dft.h"

namespace {

using rvn::dft::recoverable;

std::mutex& g_planner = rvn::dft::planning_lock();  // FFTW's planner is not reentrant

// FFTW's threads and its planner's own tables of a precision, made by the
// first descriptor of that precision (or the core's first other planning).
bool ready_threads(bool single) {
  std::lock_guard<std::mutex> plan_hold(g_planner);
  return rvn::dft::threads_ready(single);
}

// FFTW's planner hooks are installed when the core is loaded: they guard
// FFTW's planner, its releases of plans among them, and a jump out of
// FFTW releases their lock on the way (dft/fftw_memory.hpp).
const bool g_planner_thread_safe = [] {
  rvn::dft::install_planner_hooks();
  rvn::dft::install_loop_driver();
  rvn_fork::guard_objects();
  return true;
}();

constexpr int kNameCapacity = 64;
const char kVersion[] = "RVN Quarn stand-in core, Fourier transforms 1.0";

using rvn::standin::Fftw;

// Which layout a direction has on each side.
enum Side { COMPLEX_SIDE, REAL_SIDE };

struct Layout {
  rvn_int strides[RVN_DFTI_MAX_RANK + 1];  // entry 0 the offset
  rvn_int distance;
  rvn_int lo, hi;                           // element offsets reached, from the first
};

// How a direction runs its plan on the caller's arrays: directly; through
// a copy of the input (a backward real transform out of place whose plan
// would overwrite what it reads); or into a scratch output copied to the
// caller's afterwards (an in-place layout that FFTW's planner refuses).
enum Route { DIRECT, COPY_INPUT, SCRATCH_OUTPUT };

// Where a call's arrays sit for FFTW: its alignment of each first element
// (input real or interleaved part, input imaginary part, output real or
// interleaved part, output imaginary part; 0 for an array the layout has
// not) and, in split storage, the distance in bytes from each real part to
// its imaginary part. FFTW runs a plan only on arrays of the alignment it
// was made for, and a split plan only at the distances it was made for.
struct Placing {
  uintptr_t residue[4];
  intptr_t separation[2];  // input, output
  bool operator==(const Placing& o) const {
    return std::equal(residue, residue + 4, o.residue) && separation[0] == o.separation[0] &&
           separation[1] == o.separation[1];
  }
};

// The split-storage plans a direction keeps for the placings its calls
// have brought, beyond the one planned at commit; a call of a further
// placing plans for itself and releases its plan afterwards.
constexpr int kSplitPlans = 8;
struct SplitPlan {
  void* plan;
  Placing at;
};


// *acc += b * c, false when a step does not fit.
bool add_product(rvn_int* acc, rvn_int b, rvn_int c) {
  rvn_int p;
  return !__builtin_mul_overflow(b, c, &p) && !__builtin_add_overflow(*acc, p, acc);
}

// The layer's fields come first; a copy takes the settings as they are.
struct Node {
  rvn_dfti_node node;
};
struct Settings {
  int32_t rank = 1;
  rvn_int lengths[RVN_DFTI_MAX_RANK] = {};
  rvn_int in_strides[RVN_DFTI_MAX_RANK + 1] = {};
  rvn_int out_strides[RVN_DFTI_MAX_RANK + 1] = {};
  bool in_strides_set = false, out_strides_set = false;
  rvn_int in_distance = 0, out_distance = 0;
  bool in_distance_set = false, out_distance_set = false;
  rvn_int howmany = 1;
  double scale[2] = {1.0, 1.0};  // forward, backward
  rvn_int thread_limit = 0;
  char name[kNameCapacity] = {};
  rvn_int name_length = 0;
};
struct Desc : Node, Settings {
  // Committed state: plans by direction (0 forward, 1 backward), aligned
  // and unaligned, and the layouts each direction reads and writes. A
  // direction's plan, route and placing are made under the lock by its
  // first computation and read by the others once ready says so; refused
  // keeps the status of a planning that found no plan (a memory failure is
  // not kept: the next call plans again). Writable is false for a
  // direction whose values would overlap where it writes, once checked
  // says it has been tested (under the lock: by the commit, or by the
  // direction's first planning).
  void* plans[2][2] = {};
  int plan_threads = 1;  // the thread limit at commit
  bool checked[2] = {};
  bool writable[2] = {};
  std::atomic<bool> ready[2] = {};
  int32_t refused[2] = {};
  Layout in_layout[2] = {}, out_layout[2] = {};
  Route route[2] = {DIRECT, DIRECT};
  bool made_unaligned[2] = {};
  Placing planned[2] = {};
  // What most calls of a direction need, together: the plan, the byte
  // offsets of the first elements, the alignment the plan was made for,
  // and whether the call's arrays go to the plan directly (interleaved or
  // real data, the direct route). Written with the plan, before ready.
  struct Direct {
    bool usable;
    bool out_in_first;  // in place: the output in the first array
    rvn_int in_bytes, out_bytes;
    uintptr_t in_residue, out_residue;
    void* plan;
    double scale;
  } direct[2] = {};
  // Whether the direct plan's execution allocates: 0 until its first
  // execution has run in a recoverable call and shown it, then 1 (it made
  // no block of FFTW's and took no reference: later ones run it outside a
  // recoverable call) or -1 (it did, or its plan is threaded: every one
  // runs in a recoverable call). An execution of an FFTW plan makes the
  // same allocations every time, whatever the arrays. Reset with the plan.
  std::atomic<signed char> bare[2] = {};
  // Entries below the count are complete and never change until the
  // plans are dropped; new ones are added under the lock.
  SplitPlan split[2][kSplitPlans] = {};
  std::atomic<int> split_count[2] = {};
  rvn_fork::ObjectMutex lock;
};

Desc* of(rvn_dfti_node* d) { return static_cast<Desc*>(reinterpret_cast<Node*>(d)); }
bool is_double(const Desc* d) { return d->node.precision == RVN_DFTI_DOUBLE; }
bool is_real(const Desc* d) { return d->node.forward_domain == RVN_DFTI_REAL; }
bool is_split(const Desc* d) { return !is_real(d) && d->node.complex_storage == RVN_DFTI_REAL_REAL; }
bool in_place(const Desc* d) { return d->node.placement == RVN_DFTI_INPLACE; }

// The side a direction reads (in) or writes.
Side side_of(const Desc* d, int direction, bool input) {
  if (!is_real(d)) return COMPLEX_SIDE;
  const bool real_in = direction == 0;
  return input == real_in ? REAL_SIDE : COMPLEX_SIDE;
}

// Default strides of a side: dense, the real side of an in-place real
// transform padded to 2 (n0 / 2 + 1) in its fastest dimension, the complex
// side of a real transform n0 / 2 + 1 long there.
void default_layout(const Desc* d, Side side, rvn_int* strides, rvn_int* distance) {
  rvn_int s = 1;
  strides[0] = 0;
  for (int k = 0; k < d->rank; ++k) {
    strides[k + 1] = s;
    rvn_int n = d->lengths[k];
    if (k == 0 && is_real(d)) n = side == COMPLEX_SIDE ? n / 2 + 1 : in_place(d) ? 2 * (n / 2 + 1) : n;
    s *= n;
  }
  *distance = s;
}

// The lengths a side holds in each dimension.
rvn_int side_length(const Desc* d, Side side, int k) {
  return (k == 0 && is_real(d) && side == COMPLEX_SIDE) ? d->lengths[0] / 2 + 1 : d->lengths[k];
}

// False when an offset the layout reaches does not fit.
bool layout_of(const Desc* d, int direction, bool input, Layout* out) {
  const Side side = side_of(d, direction, input);
  rvn_int def[RVN_DFTI_MAX_RANK + 1], ddist = 0;
  default_layout(d, side, def, &ddist);
  // In place, a complex transform writes where it reads.
  const bool use_input = input || (in_place(d) && !is_real(d));
  const bool set = use_input ? d->in_strides_set : d->out_strides_set;
  std::memcpy(out->strides, set ? (use_input ? d->in_strides : d->out_strides) : def, sizeof def);
  const bool dist_set = use_input ? d->in_distance_set : d->out_distance_set;
  out->distance = dist_set ? (use_input ? d->in_distance : d->out_distance) : ddist;
  rvn_int lo = out->strides[0], hi = out->strides[0];
  for (int k = 0; k <= d->rank; ++k) {
    const rvn_int count = k < d->rank ? side_length(d, side, k) : d->howmany;
    const rvn_int step = k < d->rank ? out->strides[k + 1] : out->distance;
    if (!add_product(step < 0 ? &lo : &hi, count - 1, step)) return false;
  }
  out->lo = lo;
  out->hi = hi;
  // Every byte offset from the array's start must fit as well.
  const rvn_int size = side == REAL_SIDE || is_split(d) ? 1 : 2;
  const rvn_int bytes = (is_double(d) ? 8 : 4) * size;
  rvn_int ignored;
  return !__builtin_mul_overflow(lo, bytes, &ignored) && hi < INT64_MAX && !__builtin_mul_overflow(hi + 1, bytes, &ignored);
}

// Calls f with the element offset (from the first element) of every value
// a side holds in a layout.
template <class F>
void each_offset(const Desc* d, Side side, const Layout& l, F f) {
  rvn_int index[RVN_DFTI_MAX_RANK] = {};
  for (rvn_int t = 0; t < d->howmany; ++t) {
    std::fill(index, index + d->rank, 0);
    for (;;) {
      rvn_int off = t * l.distance;
      for (int k = 0; k < d->rank; ++k) off += index[k] * l.strides[k + 1];
      f(off);
      int k = 0;
      while (k < d->rank && ++index[k] == side_length(d, side, k)) index[k++] = 0;
      if (k == d->rank) break;
    }
  }
}

// Whether no two values a side writes share an element. First by the
// strides, in order of size: when each steps over everything the smaller
// ones reach, the offsets are distinct, which settles every layout made
// of nested dimensions; when one is a multiple of a smaller one by less
// than that one's count, two values meet (index q of the smaller and 1 of
// the larger, or q and 1 against 0 and 0 with the signs opposite), which
// settles rows longer than the stride between them (the real rows of an
// r2c layout written through its complex row stride, say). A layout that
// neither settles is settled exactly, by the offsets themselves, up to
// 2^20 values, and taken as overlapping beyond. A layout whose outputs
// overlap has no defined result, and FFTW's planner is not made for it.
bool distinct(const Desc* d, Side side, const Layout& l) {
  struct Step {
    uint64_t size;  // |stride|
    rvn_int count;
  } steps[RVN_DFTI_MAX_RANK + 1];  // the dimensions of more than one value, the smallest stride first
  int used = 0;
  rvn_int count = 1;
  bool small = true;
  for (int k = 0; k <= d->rank && k <= RVN_DFTI_MAX_RANK; ++k) {
    const rvn_int n = k < d->rank ? side_length(d, side, k) : d->howmany;
    const rvn_int s = k < d->rank ? l.strides[k + 1] : l.distance;
    small = small && !__builtin_mul_overflow(count, n, &count) && count <= (rvn_int{1} << 20);
    if (n == 1) continue;
    const Step step{s < 0 ? 0 - static_cast<uint64_t>(s) : static_cast<uint64_t>(s), n};
    int at = used++;
    for (; at > 0 && steps[at - 1].size > step.size; --at) steps[at] = steps[at - 1];
    steps[at] = step;
  }
  uint64_t spanned = 0;
  bool nested = true;
  for (int k = 0; k < used && nested; ++k) {
    nested = steps[k].size > spanned;
    spanned += static_cast<uint64_t>(steps[k].count - 1) * steps[k].size;  // fits: the layout's offsets do
  }
  if (nested) return true;
  for (int j = 0; j < used; ++j) {
    const uint64_t q = steps[j].size, reach = static_cast<uint64_t>(steps[j].count);
    if (q == 0) return false;
    for (int k = j + 1; k < used; ++k)
      if (steps[k].size % q == 0 && steps[k].size / q < reach) return false;
  }
  if (!small) return false;
  std::vector<rvn_int> offsets;
  offsets.reserve(static_cast<size_t>(count));
  each_offset(d, side, l, [&](rvn_int off) { offsets.push_back(off); });
  std::sort(offsets.begin(), offsets.end());
  return std::adjacent_find(offsets.begin(), offsets.end()) == offsets.end();
}

// Address space for the scratch arrays a planning is made on (see
// Engine::attempt), untouched: no page of it is ever used. Up to
// kKeptSpace bytes stay reserved from one planning to the next, so that
// planning again costs no system call; a larger reservation is made for
// its planning and given back after it. Null when none can be made (or
// the core's test control refuses it). Under the planner lock.
constexpr size_t kKeptSpace = size_t{1} << 26;
void* g_space = nullptr;
size_t g_space_bytes = 0;

void* planning_space(size_t bytes) {
  if (rvn::standin::allocation_refused_by_test(bytes)) return nullptr;
  if (bytes <= g_space_bytes) return g_space;
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  if (bytes <= kKeptSpace) {
    if (g_space != nullptr) munmap(g_space, g_space_bytes);
    g_space = p;
    g_space_bytes = bytes;
  }
  return p;
}
void planning_space_done(void* p, size_t bytes) {
  if (p != g_space) munmap(p, bytes);
}

void destroy_plan(const Desc* d, void*& p);
bool is_packed(const Desc* d);

// Whether a direction can write its values, tested the first time it is
// asked; under the descriptor's lock.
bool writable(Desc* d, int direction) {
  if (!d->checked[direction]) {
    d->writable[direction] = is_packed(d) || distinct(d, side_of(d, direction, false), d->out_layout[direction]);
    d->checked[direction] = true;
  }
  return d->writable[direction];
}

// Runs plan(), which makes a direction's plans and answers a status, the
// first time a direction computes; 0 once it has made them. Calls that
// find the direction being planned wait for that planning.
template <class P>
int32_t ready(Desc* d, int direction, P plan) {
  if (d->ready[direction].load(std::memory_order_acquire)) return 0;
  std::lock_guard<rvn_fork::ObjectMutex> hold(d->lock);
  if (d->ready[direction].load(std::memory_order_relaxed)) return 0;
  if (!writable(d, direction)) return RVN_DFTI_INCONSISTENT;
  if (d->refused[direction] != 0) return d->refused[direction];
  std::lock_guard<std::mutex> plan_hold(g_planner);
  const int32_t st = plan();
  if (st == 0) {
    d->ready[direction].store(true, std::memory_order_release);
    return 0;
  }
  destroy_plan(d, d->plans[direction][0]);
  if (st != RVN_DFTI_MEMORY) d->refused[direction] = st;
  return st;
}

template <class R>
struct Engine {
  using F = Fftw<R>;
  using dim = typename F::dim;

  // Element size of a side in bytes.
  static size_t element(const Desc* d, Side side) {
    return side == REAL_SIDE || is_split(d) ? sizeof(R) : 2 * sizeof(R);
  }

  static void dims_of(const Desc* d, const Layout& in, const Layout& out, dim* dims, dim* batch) {
    for (int k = 0; k < d->rank; ++k) {
      const int c = d->rank - 1 - k;  // FFTW lists the slowest dimension first
      dims[k].n = d->lengths[c];
      dims[k].is = in.strides[c + 1];
      dims[k].os = out.strides[c + 1];
    }
    batch[0].n = d->howmany;
    batch[0].is = in.distance;
    batch[0].os = out.distance;
  }

  // A plan of one direction on the given base addresses (the first
  // element of each array, offsets applied).
  static void* plan(const Desc* d, int direction, void* const* base, unsigned flags) {
    dim dims[RVN_DFTI_MAX_RANK], batch[1];
    dims_of(d, d->in_layout[direction], d->out_layout[direction], dims, batch);
    const int r = d->rank;
    const int sign = direction == 0 ? FFTW_FORWARD : FFTW_BACKWARD;
    if (is_split(d)) {
      R* ri = static_cast<R*>(base[0]);
      R* ii = static_cast<R*>(base[1]);
      R* ro = static_cast<R*>(base[2]);
      R* io = static_cast<R*>(base[3]);
      // The backward transform is the forward one with the parts exchanged.
      return direction == 0 ? F::split(r, dims, 1, batch, ri, ii, ro, io, flags)
                            : F::split(r, dims, 1, batch, ii, ri, io, ro, flags);
    }
    if (!is_real(d)) {
      return F::dft(r, dims, 1, batch, static_cast<typename F::cpx*>(base[0]), static_cast<typename F::cpx*>(base[2]), sign,
                    flags);
    }
    if (direction == 0) return F::r2c(r, dims, 1, batch, static_cast<R*>(base[0]), static_cast<typename F::cpx*>(base[2]), flags);
    return F::c2r(r, dims, 1, batch, static_cast<typename F::cpx*>(base[0]), static_cast<R*>(base[2]), flags);
  }

  // Base addresses of a call's arrays: in (two of them when split) and out.
  static void bases(const Desc* d, int direction, void* a, void* b, void* c, void* e, void** base) {
    const Layout& in = d->in_layout[direction];
    const Layout& out = d->out_layout[direction];
    const size_t ie = element(d, side_of(d, direction, true)), oe = element(d, side_of(d, direction, false));
    auto at = [](void* p, rvn_int offset, size_t size) {
      return static_cast<void*>(static_cast<char*>(p) + offset * static_cast<rvn_int>(size));
    };
    if (is_split(d)) {
      void* ro = in_place(d) ? a : c;
      void* io = in_place(d) ? b : e;
      base[0] = at(a, in.strides[0], ie);
      base[1] = at(b, in.strides[0], ie);
      base[2] = at(ro, out.strides[0], oe);
      base[3] = at(io, out.strides[0], oe);
    } else {
      void* o = in_place(d) ? a : b;
      base[0] = at(a, in.strides[0], ie);
      base[1] = nullptr;
      base[2] = at(o, out.strides[0], oe);
      base[3] = nullptr;
    }
  }

  static intptr_t distance(const void* from, const void* to) {
    return static_cast<intptr_t>(reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from));
  }
  static Placing placing(const Desc* d, void* const* base) {
    Placing p{};
    for (int i = 0; i < 4; ++i) p.residue[i] = base[i] ? F::align(base[i]) : 0;
    if (is_split(d)) {
      p.separation[0] = distance(base[0], base[1]);
      p.separation[1] = distance(base[2], base[3]);
    }
    return p;
  }

  // Plans on scratch arrays of the extents the layouts reach; FFTW_ESTIMATE
  // reads and writes none of them. In place, the arrays read and written
  // share one block (unless the route goes through a scratch output).
  // FFTW's alignment of the first elements is kept: a call whose arrays
  // have the same alignment runs the plan made here. The blocks are carved
  // out of one reservation of address space (planning_space), 64-byte
  // aligned each, whose pages the planner never touches. Under the planner
  // lock.
  static int32_t attempt(Desc* d, int direction, unsigned flags, Route route, void** slot, Placing* at) {
    const bool shared = in_place(d) && route != SCRATCH_OUTPUT;
    const Layout& in = d->in_layout[direction];
    const Layout& out = d->out_layout[direction];
    const rvn_int ie = static_cast<rvn_int>(element(d, side_of(d, direction, true)));
    const rvn_int oe = static_cast<rvn_int>(element(d, side_of(d, direction, false)));
    const int arrays = is_split(d) ? 2 : 1;
    const rvn_int in_lo = in.lo * ie, in_hi = (in.hi + 1) * ie;
    const rvn_int out_lo = out.lo * oe, out_hi = (out.hi + 1) * oe;
    const rvn_int lo = std::min(in_lo, out_lo), hi = std::max(in_hi, out_hi);
    auto rounded = [](rvn_int bytes) { return static_cast<size_t>((bytes + 63) / 64 * 64); };
    // Each array's block: the shared one, or one for the input and one for
    // the output.
    const size_t each_shared = rounded(hi - lo), each_in = rounded(in_hi - in_lo), each_out = rounded(out_hi - out_lo);
    const size_t bytes = static_cast<size_t>(arrays) * (shared ? each_shared : each_in + each_out);
    void* space = planning_space(bytes);
    if (space == nullptr) return RVN_DFTI_MEMORY;
    char* next = static_cast<char*>(space);
    void* first[4] = {};
    for (int i = 0; i < arrays; ++i) {
      if (shared) {
        char* data = next - lo;
        first[i] = data + in.strides[0] * ie;
        first[2 + i] = data + out.strides[0] * oe;
        next += each_shared;
      } else {
        first[i] = next - in_lo + in.strides[0] * ie;
        next += each_in;
        first[2 + i] = next - out_lo + out.strides[0] * oe;
        next += each_out;
      }
    }
    void* made = nullptr;
    const bool ok = recoverable([&] { made = plan(d, direction, first, flags); });
    *slot = made;
    *at = placing(d, first);
    planning_space_done(space, bytes);
    if (!ok) return RVN_DFTI_MEMORY;
    return *slot ? 0 : RVN_DFTI_INVALID_CONFIGURATION;
  }

  // A backward real transform out of place keeps its input: FFTW preserves
  // it where it has an algorithm that does, and the input is copied where
  // it has none.
  static bool keeps_input(const Desc* d, int direction) { return is_real(d) && !in_place(d) && direction == 1; }

  // The plan of a direction and the route its calls take. With a route
  // given (the unaligned plan) only that route is planned.
  static int32_t make(Desc* d, int direction, unsigned flags, void** slot, Placing* at, bool choose) {
    Route& route = d->route[direction];
    if (!choose) {
      const unsigned keep = route == DIRECT && keeps_input(d, direction) ? FFTW_PRESERVE_INPUT : 0u;
      return attempt(d, direction, flags | keep, route, slot, at);
    }
    route = DIRECT;
    int32_t st = attempt(d, direction, flags | (keeps_input(d, direction) ? FFTW_PRESERVE_INPUT : 0u), DIRECT, slot, at);
    if (st != RVN_DFTI_INVALID_CONFIGURATION || !is_real(d)) return st;
    route = in_place(d) ? SCRATCH_OUTPUT : keeps_input(d, direction) ? COPY_INPUT : DIRECT;
    if (route == DIRECT) return st;
    return attempt(d, direction, flags, route, slot, at);
  }

  static void scale(const Desc* d, int direction, void* const* base) {
    const double s = d->scale[direction];
    if (s == 1.0) return;
    const Layout& out = d->out_layout[direction];
    const Side side = side_of(d, direction, false);
    const int parts = side == COMPLEX_SIDE && !is_split(d) ? 2 : 1;
    const int arrays = is_split(d) ? 2 : 1;
    const R f = static_cast<R>(s);
    for (int a = 0; a < arrays; ++a) {
      R* p0 = static_cast<R*>(base[2 + a]);
      each_offset(d, side, out, [&](rvn_int off) {
        for (int q = 0; q < parts; ++q) p0[off * parts + q] *= f;
      });
    }
  }

  // A scratch array of a layout's extent whose first element sits where
  // the plan's did; the copies between it and the caller's array move
  // the side's values one element at a time.
  struct Scratch {
    void* block = nullptr;
    char* first = nullptr;
    Scratch(const Layout& l, size_t e, bool wanted) {
      if (wanted) block = F::alloc(static_cast<size_t>(l.hi + 1 - l.lo) * e);
      if (block) first = static_cast<char*>(block) + (l.strides[0] - l.lo) * static_cast<rvn_int>(e);
    }
    ~Scratch() { if (block) F::release(block); }
  };
  static void move(const Desc* d, Side side, const Layout& l, const void* from, void* to) {
    const size_t e = element(d, side);
    each_offset(d, side, l, [&](rvn_int off) {
      const rvn_int at = off * static_cast<rvn_int>(e);
      std::memcpy(static_cast<char*>(to) + at, static_cast<const char*>(from) + at, e);
    });
  }

  // The split plan of a call's placing: one kept, or one made for the
  // call's own arrays (FFTW_ESTIMATE reads and writes none of them), kept
  // while there is room; otherwise *once is set and the caller releases it.
  // Null when FFTW has no plan for those arrays (*status says why).
  static void* split_plan(Desc* d, int direction, void* const* base, const Placing& at, bool* once, int32_t* status) {
    SplitPlan* kept = d->split[direction];
    auto find = [&](int count) -> void* {
      for (int i = 0; i < count; ++i) if (kept[i].at == at) return kept[i].plan;
      return nullptr;
    };
    if (void* p = find(d->split_count[direction].load(std::memory_order_acquire))) return p;
    std::lock_guard<rvn_fork::ObjectMutex> hold(d->lock);
    const int count = d->split_count[direction].load(std::memory_order_relaxed);
    if (void* p = find(count)) return p;  // made by another call meanwhile
    void* p = nullptr;
    {
      std::lock_guard<std::mutex> plan_hold(g_planner);
      F::threads(d->plan_threads);
      *status = recoverable([&] { p = plan(d, direction, base, FFTW_ESTIMATE); }) ? RVN_DFTI_INCONSISTENT : RVN_DFTI_MEMORY;
    }
    if (p == nullptr) return nullptr;
    if (count < kSplitPlans) {
      kept[count] = {p, at};
      d->split_count[direction].store(count + 1, std::memory_order_release);
    } else {
      *once = true;
    }
    return p;
  }

  // The plan of a direction, made by its first computation.
  static int32_t prepare(Desc* d, int direction) {
    return ready(d, direction, [d, direction] {
      F::threads(d->plan_threads);
      const int32_t st = make(d, direction, FFTW_ESTIMATE, &d->plans[direction][0], &d->planned[direction], true);
      if (st == 0) {
        const rvn_int ie = static_cast<rvn_int>(element(d, side_of(d, direction, true)));
        const rvn_int oe = static_cast<rvn_int>(element(d, side_of(d, direction, false)));
        const Placing& at = d->planned[direction];
        d->direct[direction] = {!is_split(d) && d->route[direction] == DIRECT,
                                in_place(d),
                                d->in_layout[direction].strides[0] * ie,
                                d->out_layout[direction].strides[0] * oe,
                                at.residue[0],
                                at.residue[2],
                                d->plans[direction][0],
                                d->scale[direction]};
        d->bare[direction].store(0, std::memory_order_relaxed);
      }
      return st;
    });
  }

  // A plan of interleaved or real data run on its first input and output
  // elements.
  static void execute_plain(const Desc* d, int direction, void* plan, void* in, void* out) {
    if (!is_real(d)) F::exec_dft(plan, in, out);
    else if (direction == 0) F::exec_r2c(plan, in, out);
    else F::exec_c2r(plan, in, out);
  }

  // A plan run on a call's base addresses; false when an allocation
  // failed inside. A threaded plan's jobs have their way back too (the
  // core's loop driver).
  static bool execute(const Desc* d, int direction, void* p, void* const* base) {
    auto plan = static_cast<typename F::plan>(p);
    return recoverable([&] {
      if (!is_split(d)) execute_plain(d, direction, plan, base[0], base[2]);
      else if (direction == 0) F::exec_split(plan, base[0], base[1], base[2], base[3]);
      else F::exec_split(plan, base[1], base[0], base[3], base[2]);
    });
  }

  // The direct plan of a direction run on the call's first input and
  // output elements; false when an allocation failed inside. Its first
  // execution runs in a recoverable call and notes whether later ones
  // need one (see Desc::bare).
  static bool execute_direct(Desc* d, int direction, const Desc::Direct& run, void* in, void* out) {
    std::atomic<signed char>& bare = d->bare[direction];
    const signed char known = bare.load(std::memory_order_relaxed);
    if (known > 0) {
      if (!rvn::dft::planners_whole()) return false;
      execute_plain(d, direction, run.plan, in, out);
      return true;
    }
    bool allocated = true;
    if (!recoverable([&] { execute_plain(d, direction, run.plan, in, out); }, &allocated)) return false;
    if (known == 0) bare.store(allocated || d->plan_threads > 1 ? -1 : 1, std::memory_order_relaxed);
    return true;
  }

  // A call on a direction's direct plan where its arrays allow one
  // (interleaved or real data, aligned as the plan's arrays were): true
  // with the call's status in *status, or false for the general steps.
  [[gnu::always_inline]] static bool run_direct(Desc* d, int direction, void* a, void* b, int32_t* status) {
    const Desc::Direct& run = d->direct[direction];
    if (!run.usable) return false;
    void* const in = static_cast<char*>(a) + run.in_bytes;
    void* const out = static_cast<char*>(run.out_in_first ? a : b) + run.out_bytes;
    if (F::align(in) != run.in_residue || F::align(out) != run.out_residue) return false;
    *status = 0;
    if (!execute_direct(d, direction, run, in, out)) *status = RVN_DFTI_MEMORY;
    else if (run.scale != 1.0) {
      void* const fast[4] = {in, nullptr, out, nullptr};
      scale(d, direction, fast);
    }
    return true;
  }

  // Most calls: a planned direction on its direct plan. The first, and
  // calls on split data, other alignments or copies, go to
  // compute_planned.
  static int32_t compute(rvn_dfti_node* node, int direction, void* a, void* b, void* c, void* e) {
    Desc* d = of(node);
    int32_t status;
    if (d->ready[direction].load(std::memory_order_acquire) && run_direct(d, direction, a, b, &status)) return status;
    return compute_planned(d, direction, a, b, c, e);
  }

  [[gnu::noinline]] static int32_t compute_planned(Desc* d, int direction, void* a, void* b, void* c, void* e) {
    if (!d->ready[direction].load(std::memory_order_acquire))
      if (const int32_t st = prepare(d, direction)) return st;
    int32_t direct_status;
    if (run_direct(d, direction, a, b, &direct_status)) return direct_status;
    const Placing& planned = d->planned[direction];
    void* base[4];
    bases(d, direction, a, b, c, e, base);
    void* const caller_out = base[2];
    const Route route = d->route[direction];
    const bool copy_in = route == COPY_INPUT;
    const Layout& copied = copy_in ? d->in_layout[direction] : d->out_layout[direction];
    const Side copied_side = side_of(d, direction, copy_in);
    Scratch scratch(copied, element(d, copied_side), route != DIRECT);
    if (route != DIRECT) {
      if (scratch.block == nullptr) return RVN_DFTI_MEMORY;
      if (copy_in) move(d, copied_side, copied, base[0], scratch.first);
      base[copy_in ? 0 : 2] = scratch.first;
    }
    const Placing at = placing(d, base);
    void* p = d->plans[direction][0];
    bool once = false;
    if (is_split(d) && !(at == planned)) {
      int32_t status = 0;
      p = split_plan(d, direction, base, at, &once, &status);
      if (p == nullptr) return status;
    } else if (!(at == planned)) {
      std::lock_guard<rvn_fork::ObjectMutex> hold(d->lock);
      if (!d->made_unaligned[direction]) {
        std::lock_guard<std::mutex> plan_hold(g_planner);
        F::threads(d->plan_threads);
        Placing ignored;
        // A planning that found no memory is made again by the next call.
        const int32_t st = make(d, direction, FFTW_ESTIMATE | FFTW_UNALIGNED, &d->plans[direction][1], &ignored, false);
        d->made_unaligned[direction] = st != RVN_DFTI_MEMORY;
      }
      p = d->plans[direction][1];
      if (p == nullptr) return RVN_DFTI_MEMORY;
    }
    const bool done = execute(d, direction, p, base);
    if (once) {
      std::lock_guard<std::mutex> plan_hold(g_planner);
      F::destroy(static_cast<typename F::plan>(p));
    }
    if (!done) return RVN_DFTI_MEMORY;
    if (route == SCRATCH_OUTPUT) move(d, copied_side, copied, base[2], caller_out);
    base[2] = caller_out;
    scale(d, direction, base);
    return 0;
  }
  static int32_t forward(rvn_dfti_node* d, void* a, void* b, void* c, void* e) { return compute(d, 0, a, b, c, e); }
  static int32_t backward(rvn_dfti_node* d, void* a, void* b, void* c, void* e) { return compute(d, 1, a, b, c, e); }
};

// Real transforms whose conjugate-even values are packed into real arrays
// (conjugate-even storage 40). One dimension of length n: CCS (R0, 0, R1,
// I1, ..., R(n/2), 0), PACK (R0, R1, I1, ..., with R(n/2) last for even
// n) and PERM (R0, R(n/2), R1, I1, ... for even n; PACK for odd n). More
// dimensions, n fastest: each value Z(..., k1, k0) with 0 < k0 < n/2 sits
// at the positions the one-dimensional format gives k0, the other indices
// unchanged; the columns k0 = 0 and (for even n) k0 = n/2 are
// conjugate-even in the slower dimensions and are packed in them the same
// way, the next dimension playing the fastest, in the column of their real
// part (the column of a CCS imaginary part holds zeros). A CCS array has
// 2 (n / 2 + 1) elements along a dimension of length n, the others n.
// Strides and distances count real elements on both sides. Each transform
// goes through contiguous work arrays and FFTW's r2c or c2r plan.
bool is_packed(const Desc* d) { return is_real(d) && d->node.conjugate_even_storage == RVN_DFTI_COMPLEX_REAL; }

// The packed length of one dimension of length n.
rvn_int packed_length(const Desc* d, rvn_int n) { return d->node.packed_format == RVN_DFTI_CCS_FORMAT ? 2 * (n / 2 + 1) : n; }

// Where the real and imaginary parts of value k of a dimension of length n
// sit in its packed form, or -1 for a part the format does not hold (it is
// zero).
void packed_slots(const Desc* d, rvn_int n, rvn_int k, rvn_int* re, rvn_int* im) {
  const bool even_last = n % 2 == 0 && k == n / 2;
  switch (d->node.packed_format) {
    case RVN_DFTI_CCS_FORMAT:
      *re = 2 * k;
      *im = 2 * k + 1;
      return;
    case RVN_DFTI_PERM_FORMAT:
      if (n % 2 == 0) {
        *re = k == 0 ? 0 : even_last ? 1 : 2 * k;
        *im = k == 0 || even_last ? -1 : 2 * k + 1;
        return;
      }
      [[fallthrough]];
    default:  // PACK
      *re = k == 0 ? 0 : 2 * k - 1;
      *im = k == 0 || even_last ? -1 : 2 * k;
  }
}

template <class R>
struct Packed {
  using F = Fftw<R>;
  using C = typename F::cpx;
  static constexpr int kMax = RVN_DFTI_MAX_RANK;

  // A side's first element, strides and extents (fastest first) and
  // distance.
  struct Side {
    rvn_int offset, stride[kMax], distance, extent[kMax];
  };
  static Side side(const Desc* d, bool input, int direction) {
    const bool packed_side = input == (direction == 1);
    const rvn_int* s = input ? d->in_strides : d->out_strides;
    const bool set = input ? d->in_strides_set : d->out_strides_set;
    Side v{};
    rvn_int step = 1;
    for (int k = 0; k < d->rank; ++k) {
      v.extent[k] = packed_side ? packed_length(d, d->lengths[k]) : d->lengths[k];
      v.stride[k] = set ? s[k + 1] : step;
      step *= v.extent[k];
    }
    v.offset = set ? s[0] : 0;
    const bool dist_set = input ? d->in_distance_set : d->out_distance_set;
    v.distance = dist_set ? (input ? d->in_distance : d->out_distance) : step;
    return v;
  }

  // Whether every offset of both directions' packed layouts fits.
  static bool fits(const Desc* d) {
    for (int direction = 0; direction < 2; ++direction) {
      for (bool input : {true, false}) {
        const Side v = side(d, input, direction);
        rvn_int lo = v.offset, hi = v.offset;
        for (int k = 0; k <= d->rank; ++k) {
          const rvn_int count = k < d->rank ? v.extent[k] : d->howmany, step = k < d->rank ? v.stride[k] : v.distance;
          if (!add_product(step < 0 ? &lo : &hi, count - 1, step)) return false;
        }
        rvn_int ignored;
        if (__builtin_mul_overflow(lo, 8, &ignored) || __builtin_mul_overflow(hi, 8, &ignored)) return false;
      }
    }
    return true;
  }

  // FFTW's dimensions of the contiguous work arrays, the slowest first.
  static void dims(const Desc* d, typename F::dim* out) {
    ptrdiff_t real_step = 1, complex_step = 1;
    for (int k = 0; k < d->rank; ++k) {
      const rvn_int n = d->lengths[k];
      out[d->rank - 1 - k] = {static_cast<ptrdiff_t>(n), real_step, complex_step};
      real_step *= n;
      complex_step *= k == 0 ? n / 2 + 1 : n;
    }
  }
  static size_t values(const Desc* d, bool complex_side) {
    size_t count = 1;
    for (int k = 0; k < d->rank; ++k)
      count *= static_cast<size_t>(k == 0 && complex_side ? d->lengths[0] / 2 + 1 : d->lengths[k]);
    return count;
  }

  // The r2c (forward) or c2r plan on contiguous scratch work arrays.
  static int32_t make(Desc* d, int direction) {
    R* r = static_cast<R*>(F::alloc(sizeof(R) * values(d, false)));
    auto* c = static_cast<C*>(F::alloc(sizeof(C) * values(d, true)));
    typename F::dim dm[kMax];
    dims(d, dm);
    bool planned = r && c;
    if (planned) {
      typename F::plan made = nullptr;
      planned = recoverable([&] {
        if (direction == 0) {
          made = F::r2c(d->rank, dm, 0, nullptr, r, c, FFTW_ESTIMATE);
        } else {
          for (int k = 0; k < d->rank; ++k) std::swap(dm[k].is, dm[k].os);
          made = F::c2r(d->rank, dm, 0, nullptr, c, r, FFTW_ESTIMATE);
        }
      });
      d->plans[direction][0] = made;
    }
    if (r) F::release(r);
    if (c) F::release(c);
    if (!planned) return RVN_DFTI_MEMORY;
    return d->plans[direction][0] ? 0 : RVN_DFTI_INVALID_CONFIGURATION;
  }

  // Values k of a dimension of length n that are their own conjugates'
  // index there.
  static bool real_column(rvn_int n, rvn_int k) { return k == 0 || (n % 2 == 0 && k == n / 2); }

  // Calls f(value index, part, element) for every part of a value that the
  // packed array holds (parts that are zero by symmetry have no place or a
  // place that holds zero, and are not visited). The value index counts
  // FFTW's conjugate-even array (the fastest dimension halved), the element
  // the packed side from its first element. Level k packs the values whose
  // indices below k are real columns, conjugate-even in dimensions k up.
  template <class V>
  static void each_slot(const Desc* d, const Side& o, V f, int level = 0, rvn_int value = 0, rvn_int element = 0) {
    const int rank = d->rank;
    rvn_int span[kMax];  // value-index step of each dimension
    span[0] = 1;
    for (int k = 1; k < rank; ++k) span[k] = span[k - 1] * (k == 1 ? d->lengths[0] / 2 + 1 : d->lengths[k - 1]);
    const rvn_int n = d->lengths[level];
    rvn_int re, im;
    for (rvn_int k = 0; k <= n / 2; ++k) {
      packed_slots(d, n, k, &re, &im);
      const rvn_int v = value + k * span[level];
      const rvn_int at_re = element + re * o.stride[level], at_im = element + im * o.stride[level];
      const bool has_im = im >= 0 && !real_column(n, k);
      if (level == rank - 1) {
        f(v, 0, at_re);
        if (has_im) f(v, 1, at_im);
      } else if (real_column(n, k)) {
        each_slot(d, o, f, level + 1, v, at_re);
      } else {
        // Every index of the slower dimensions, in order.
        rvn_int count = 1;
        for (int j = level + 1; j < rank; ++j) count *= d->lengths[j];
        for (rvn_int t = 0; t < count; ++t) {
          rvn_int rest = t, dv = 0, de = 0;
          for (int j = level + 1; j < rank; ++j) {
            const rvn_int i = rest % d->lengths[j];
            rest /= d->lengths[j];
            dv += i * span[j];
            de += i * o.stride[j];
          }
          f(v + dv, 0, at_re + de);
          if (has_im) f(v + dv, 1, at_im + de);
        }
      }
    }
  }

  // The packed array of one transform from its conjugate-even values.
  static void pack(const Desc* d, const C* c, R* dst, const Side& o, R scale) {
    // Zeros first in every element of the packed array.
    rvn_int count = 1;
    for (int k = 0; k < d->rank; ++k) count *= o.extent[k];
    for (rvn_int t = 0; t < count; ++t) {
      rvn_int rest = t, e = 0;
      for (int k = 0; k < d->rank; ++k) {
        e += (rest % o.extent[k]) * o.stride[k];
        rest /= o.extent[k];
      }
      dst[e] = 0;
    }
    each_slot(d, o, [&](rvn_int v, int part, rvn_int e) { dst[e] = c[v][part] * scale; });
  }

  // The conjugate-even values of one transform from its packed array; the
  // values the packed form leaves out are the conjugates of those at the
  // negated slower indices (their fastest index is a real column).
  static void unpack(const Desc* d, const R* src, C* c, const Side& o) {
    const size_t total = values(d, true);
    std::memset(c, 0, sizeof(C) * total);
    std::vector<char> held(total, 0);
    each_slot(d, o, [&](rvn_int v, int part, rvn_int e) {
      c[v][part] = src[e];
      held[static_cast<size_t>(v)] = 1;
    });
    const rvn_int h = d->lengths[0] / 2 + 1;
    for (size_t v = 0; v < total; ++v) {
      if (held[v]) continue;
      rvn_int rest = static_cast<rvn_int>(v) / h, mirror = static_cast<rvn_int>(v) % h, span = h;
      for (int k = 1; k < d->rank; ++k) {
        const rvn_int n = d->lengths[k], i = rest % n;
        rest /= n;
        mirror += ((n - i) % n) * span;
        span *= n;
      }
      c[v][0] = c[mirror][0];
      c[v][1] = -c[mirror][1];
    }
  }

  // The element of the contiguous real index t on a side.
  static rvn_int real_element(const Desc* d, const Side& o, rvn_int t) {
    rvn_int e = 0;
    for (int k = 0; k < d->rank; ++k) {
      e += (t % d->lengths[k]) * o.stride[k];
      t /= d->lengths[k];
    }
    return e;
  }

  static int32_t compute(rvn_dfti_node* node, int direction, void* a, void* b) {
    Desc* d = of(node);
    if (const int32_t st = ready(d, direction, [d, direction] {
          F::threads(d->plan_threads);
          return make(d, direction);
        }))
      return st;
    R* in = static_cast<R*>(a);
    R* out = static_cast<R*>(in_place(d) ? a : b);
    const Side is = side(d, true, direction), os = side(d, false, direction);
    const rvn_int reals = static_cast<rvn_int>(values(d, false));
    R* r = static_cast<R*>(F::alloc(sizeof(R) * values(d, false)));
    auto* c = static_cast<C*>(F::alloc(sizeof(C) * values(d, true)));
    if (!r || !c) {
      if (r) F::release(r);
      if (c) F::release(c);
      return RVN_DFTI_MEMORY;
    }
    const R scale = static_cast<R>(d->scale[direction]);
    bool done = true;
    for (rvn_int t = 0; t < d->howmany && done; ++t) {
      R* src = in + is.offset + t * is.distance;
      R* dst = out + os.offset + t * os.distance;
      if (direction == 0) {
        for (rvn_int i = 0; i < reals; ++i) r[i] = src[real_element(d, is, i)];
        done = recoverable([&] { F::exec_r2c(static_cast<typename F::plan>(d->plans[0][0]), r, c); });
        if (done) pack(d, c, dst, os, scale);
      } else {
        unpack(d, src, c, is);
        done = recoverable([&] { F::exec_c2r(static_cast<typename F::plan>(d->plans[1][0]), c, r); });
        if (done) for (rvn_int i = 0; i < reals; ++i) dst[real_element(d, os, i)] = r[i] * scale;
      }
    }
    F::release(r);
    F::release(c);
    return done ? 0 : RVN_DFTI_MEMORY;
  }
  static int32_t forward(rvn_dfti_node* d, void* a, void* b, void*, void*) { return compute(d, 0, a, b); }
  static int32_t backward(rvn_dfti_node* d, void* a, void* b, void*, void*) { return compute(d, 1, a, b); }
};

// Under the planner lock.
void destroy_plan(const Desc* d, void*& p) {
  if (p == nullptr) return;
  if (is_double(d)) Fftw<double>::destroy(static_cast<fftw_plan>(p));
  else Fftw<float>::destroy(static_cast<fftwf_plan>(p));
  p = nullptr;
}

void drop_plans(Desc* d) {
  for (auto& dir : d->plans) for (void*& p : dir) destroy_plan(d, p);
  for (int dir = 0; dir < 2; ++dir) {
    const int count = d->split_count[dir].load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i) destroy_plan(d, d->split[dir][i].plan);
    d->split_count[dir].store(0, std::memory_order_relaxed);
    d->ready[dir].store(false, std::memory_order_relaxed);
    d->refused[dir] = 0;
  }
  d->made_unaligned[0] = d->made_unaligned[1] = false;
}

int32_t commit(rvn_dfti_node* node) {
  Desc* d = of(node);
  // What the stand-in computes: interleaved or split complex data, real
  // data with interleaved or packed conjugate-even values.
  if (is_real(d) && !is_packed(d) && d->node.packed_format != RVN_DFTI_CCE_FORMAT) return RVN_DFTI_UNIMPLEMENTED;
  if (is_packed(d) && d->node.packed_format == RVN_DFTI_CCE_FORMAT) return RVN_DFTI_UNIMPLEMENTED;
  // A scrambled order is the core's to choose: its transforms give and
  // take the values in order.
  if (d->node.ordering != RVN_DFTI_ORDERED && d->node.ordering != RVN_DFTI_BACKWARD_SCRAMBLED)
    return RVN_DFTI_UNIMPLEMENTED;
  if (d->howmany < 1) return RVN_DFTI_INVALID_CONFIGURATION;
  for (int k = 0; k < d->rank; ++k) if (d->lengths[k] < 1) return RVN_DFTI_INVALID_CONFIGURATION;
  // The values of one transform must fit in memory; every offset the
  // layouts reach must fit as well.
  rvn_int bytes = 2 * (is_double(d) ? 8 : 4);
  for (int k = 0; k < d->rank; ++k) if (__builtin_mul_overflow(bytes, d->lengths[k], &bytes)) return RVN_DFTI_MEMORY;
  // Planning waits for the first computation, whose status the FFTW3
  // interface's execute cannot pass on: a transform larger than the
  // machine's memory, which no planning could serve, is refused here.
  static const double machine = rvn_standin::machine_bytes();
  if (static_cast<double>(bytes) > machine) return RVN_DFTI_MEMORY;
  std::lock_guard<rvn_fork::ObjectMutex> hold(d->lock);
  {
    std::lock_guard<std::mutex> plan_hold(g_planner);
    drop_plans(d);
  }
  d->node.forward = d->node.backward = nullptr;
  for (int dir = 0; dir < 2; ++dir) {
    if (!layout_of(d, dir, true, &d->in_layout[dir]) || !layout_of(d, dir, false, &d->out_layout[dir]))
      return RVN_DFTI_INCONSISTENT;
  }
  if (is_packed(d) && !Packed<double>::fits(d)) return RVN_DFTI_INCONSISTENT;
  // A direction whose values would overlap where it writes is not planned
  // (its computations answer an inconsistent configuration): the strides
  // of one direction may leave the other's layout meaningless. The commit
  // needs one direction that can write; the backward one is tested here
  // only when the forward one cannot, and otherwise by its own first
  // planning, so that a descriptor that computes one way (every FFTW3
  // plan) never pays for the other's layout.
  d->checked[0] = d->checked[1] = false;
  if (!writable(d, 0) && !writable(d, 1)) return RVN_DFTI_INCONSISTENT;
  d->plan_threads = d->thread_limit > 0 ? static_cast<int>(d->thread_limit) : 1;
  // Nothing is planned here: each direction plans at its first
  // computation, and a planning that fails answers there what it would
  // have answered here.
  if (is_packed(d)) {
    d->node.buffers = in_place(d) ? 1 : 2;
    d->node.forward = is_double(d) ? &Packed<double>::forward : &Packed<float>::forward;
    d->node.backward = is_double(d) ? &Packed<double>::backward : &Packed<float>::backward;
    d->node.state |= 1u;
    d->node.commit_status = RVN_DFTI_COMMITTED;
    return 0;
  }
  const int per_side = is_split(d) ? 2 : 1;
  d->node.buffers = in_place(d) ? per_side : 2 * per_side;
  d->node.forward = is_double(d) ? &Engine<double>::forward : &Engine<float>::forward;
  d->node.backward = is_double(d) ? &Engine<double>::backward : &Engine<float>::backward;
  d->node.state |= 1u;
  d->node.commit_status = RVN_DFTI_COMMITTED;
  return 0;
}

int32_t free_desc(rvn_dfti_node* node) {
  Desc* d = of(node);
  {
    std::lock_guard<std::mutex> plan_hold(g_planner);
    drop_plans(d);
  }
  d->node.tag = 0;
  delete d;
  return 0;
}

// Settings the methods keep; each uncommits the descriptor.
void uncommit(Desc* d) {
  d->node.forward = d->node.backward = nullptr;
  d->node.state &= ~1u;
  d->node.commit_status = RVN_DFTI_UNCOMMITTED;
}

int32_t unused(rvn_dfti_node*) { return RVN_DFTI_UNIMPLEMENTED; }
int32_t get_in_strides(rvn_dfti_node* n, rvn_int* s) {
  Desc* d = of(n);
  rvn_int dist;
  if (d->in_strides_set) std::memcpy(s, d->in_strides, sizeof(rvn_int) * (d->rank + 1));
  else default_layout(d, side_of(d, 0, true), s, &dist);
  return 0;
}
int32_t get_out_strides(rvn_dfti_node* n, rvn_int* s) {
  Desc* d = of(n);
  rvn_int dist;
  if (d->out_strides_set) std::memcpy(s, d->out_strides, sizeof(rvn_int) * (d->rank + 1));
  else default_layout(d, side_of(d, 0, false), s, &dist);
  return 0;
}
int32_t set_in_strides(rvn_dfti_node* n, const rvn_int* s) {
  Desc* d = of(n);
  std::memcpy(d->in_strides, s, sizeof(rvn_int) * (d->rank + 1));
  d->in_strides_set = true;
  uncommit(d);
  return 0;
}
int32_t set_out_strides(rvn_dfti_node* n, const rvn_int* s) {
  Desc* d = of(n);
  std::memcpy(d->out_strides, s, sizeof(rvn_int) * (d->rank + 1));
  d->out_strides_set = true;
  uncommit(d);
  return 0;
}
int32_t get_lengths(rvn_dfti_node* n, rvn_int* l) {
  Desc* d = of(n);
  std::memcpy(l, d->lengths, sizeof(rvn_int) * d->rank);
  return 0;
}
int32_t get_name(rvn_dfti_node* n, char* buffer, rvn_int size) {
  Desc* d = of(n);
  const rvn_int count = std::min(size, d->name_length);
  if (count > 0) std::memcpy(buffer, d->name, static_cast<size_t>(count));
  if (count < size) buffer[count] = 0;
  return 0;
}
int32_t set_name(rvn_dfti_node* n, const char* name, rvn_int length, int32_t pad) {
  Desc* d = of(n);
  rvn_int count = std::min<rvn_int>(length, kNameCapacity - 1);
  if (count < 0) count = 0;
  // A Fortran name comes padded: its trailing pad characters are not kept.
  while (pad != 0 && count > 0 && name[count - 1] == static_cast<char>(pad)) --count;
  std::memcpy(d->name, name, static_cast<size_t>(count));
  d->name[count] = 0;
  d->name_length = count;
  return 0;
}
int32_t get_scale(rvn_dfti_node* n, double* scale, rvn_int parameter) {
  if (parameter != RVN_DFTI_P_FORWARD_SCALE && parameter != RVN_DFTI_P_BACKWARD_SCALE) return RVN_DFTI_BAD_ARGUMENT;
  *scale = of(n)->scale[parameter == RVN_DFTI_P_BACKWARD_SCALE];
  return 0;
}
int32_t set_scale(rvn_dfti_node* n, rvn_int parameter, double scale) {
  if (parameter != RVN_DFTI_P_FORWARD_SCALE && parameter != RVN_DFTI_P_BACKWARD_SCALE) return RVN_DFTI_BAD_ARGUMENT;
  of(n)->scale[parameter == RVN_DFTI_P_BACKWARD_SCALE] = scale;
  uncommit(of(n));
  return 0;
}
int32_t get_in_distance(rvn_dfti_node* n, rvn_int* v) {
  Desc* d = of(n);
  rvn_int s[RVN_DFTI_MAX_RANK + 1];
  if (d->in_distance_set) *v = d->in_distance;
  else default_layout(d, side_of(d, 0, true), s, v);
  return 0;
}
int32_t get_out_distance(rvn_dfti_node* n, rvn_int* v) {
  Desc* d = of(n);
  rvn_int s[RVN_DFTI_MAX_RANK + 1];
  if (d->out_distance_set) *v = d->out_distance;
  else default_layout(d, side_of(d, 0, false), s, v);
  return 0;
}
int32_t get_howmany(rvn_dfti_node* n, rvn_int* v) { *v = of(n)->howmany; return 0; }
int32_t set_in_distance(rvn_dfti_node* n, rvn_int v) {
  of(n)->in_distance = v;
  of(n)->in_distance_set = true;
  return 0;
}
int32_t set_out_distance(rvn_dfti_node* n, rvn_int v) {
  of(n)->out_distance = v;
  of(n)->out_distance_set = true;
  return 0;
}
int32_t set_howmany(rvn_dfti_node* n, rvn_int v) {
  if (v < 1) return RVN_DFTI_BAD_ARGUMENT;
  of(n)->howmany = v;
  return 0;
}
int32_t get_thread_limit(rvn_dfti_node* n, rvn_int* v) { *v = of(n)->thread_limit; return 0; }
int32_t set_thread_limit(rvn_dfti_node* n, rvn_int v) {
  if (v < 0) return RVN_DFTI_BAD_ARGUMENT;
  of(n)->thread_limit = v;
  return 0;
}
int32_t copy(rvn_dfti_node* n, rvn_dfti_node** out);

// The plan of one direction of a committed descriptor, made now; the packed
// real formats plan at their first computation still.
int32_t prepare(rvn_dfti_node* n, int32_t direction) {
  if (direction != 0 && direction != 1) return RVN_DFTI_BAD_ARGUMENT;
  if (n->commit_status != RVN_DFTI_COMMITTED) return RVN_DFTI_INVALID_CONFIGURATION;
  Desc* d = of(n);
  if (n->forward == &Engine<double>::forward) return Engine<double>::prepare(d, direction);
  if (n->forward == &Engine<float>::forward) return Engine<float>::prepare(d, direction);
  return 0;
}

// A commit whose work arrays cannot be had (the overlap test's offsets)
// answers the memory status and leaves the descriptor uncommitted.
int32_t commit_or_refuse(rvn_dfti_node* node) {
  try {
    return commit(node);
  } catch (const std::bad_alloc&) {
    uncommit(of(node));
    return RVN_DFTI_MEMORY;
  }
}

const rvn_dfti_methods kMethods = {
    &commit_or_refuse, &unused, &get_in_strides, &get_out_strides, &set_in_strides, &set_out_strides, &get_lengths,
    &get_name, &set_name, &get_scale, &set_scale, &copy, &get_in_distance, &get_out_distance, &get_howmany,
    &set_in_distance, &set_out_distance, &set_howmany, &get_thread_limit, &set_thread_limit, &prepare,
};

Desc* fresh(int32_t precision, int32_t domain, int32_t rank, const rvn_int* lengths) {
  Desc* d = new (std::nothrow) Desc;
  if (d == nullptr) return nullptr;
  std::memset(&d->node, 0, sizeof d->node);
  d->node.buffers = 1;
  d->node.tag = RVN_DFTI_TAG;
  d->node.commit_status = RVN_DFTI_UNCOMMITTED;
  d->node.dimension = rank;
  d->node.free_fn = &free_desc;
  d->node.methods = &kMethods;
  d->node.forward_domain = domain;
  d->node.precision = precision;
  d->node.complex_storage = RVN_DFTI_COMPLEX_COMPLEX;
  d->node.real_storage = RVN_DFTI_REAL_REAL;
  d->node.conjugate_even_storage = RVN_DFTI_COMPLEX_COMPLEX;
  d->node.placement = RVN_DFTI_INPLACE;
  d->node.packed_format = RVN_DFTI_CCE_FORMAT;
  d->node.workspace = RVN_DFTI_ALLOW;
  d->node.ordering = RVN_DFTI_ORDERED;
  d->node.transpose = 0;
  d->node.user_threads = 1;
  d->node.core = d;
  d->rank = rank;
  std::memcpy(d->lengths, lengths, sizeof(rvn_int) * rank);
  return d;
}

int32_t copy(rvn_dfti_node* n, rvn_dfti_node** out) {
  Desc* s = of(n);
  Desc* d = fresh(s->node.precision, s->node.forward_domain, s->rank, s->lengths);
  if (d == nullptr) return RVN_DFTI_MEMORY;
  const rvn_dfti_node keep = d->node;
  d->node = s->node;
  d->node.next = nullptr;
  d->node.core = d;
  d->node.forward = d->node.backward = nullptr;
  d->node.state = keep.state;
  d->node.commit_status = RVN_DFTI_UNCOMMITTED;
  static_cast<Settings&>(*d) = static_cast<const Settings&>(*s);
  *out = &d->node;
  return 0;
}

int32_t create(rvn_dfti_node** h, int32_t precision, int32_t domain, int32_t rank, const rvn_int* lengths) {
  if (h == nullptr || lengths == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  if (rank < 1 || rank > RVN_DFTI_MAX_RANK) return RVN_DFTI_INVALID_CONFIGURATION;
  for (int k = 0; k < rank; ++k) if (lengths[k] < 1) return RVN_DFTI_INVALID_CONFIGURATION;
  if (!ready_threads(precision == RVN_DFTI_SINGLE)) return RVN_DFTI_MEMORY;
  Desc* d = fresh(precision, domain, rank, lengths);
  if (d == nullptr) return RVN_DFTI_MEMORY;
  *h = &d->node;
  return 0;
}

}  // namespace

RVN_CORE_EXPORT int32_t rvn_dft_dfti_create_dc1d(rvn_dfti_node** h, rvn_int n) { return create(h, RVN_DFTI_DOUBLE, RVN_DFTI_COMPLEX, 1, &n); }
RVN_CORE_EXPORT int32_t rvn_dft_dfti_create_dr1d(rvn_dfti_node** h, rvn_int n) { return create(h, RVN_DFTI_DOUBLE, RVN_DFTI_REAL, 1, &n); }
RVN_CORE_EXPORT int32_t rvn_dft_dfti_create_sc1d(rvn_dfti_node** h, rvn_int n) { return create(h, RVN_DFTI_SINGLE, RVN_DFTI_COMPLEX, 1, &n); }
RVN_CORE_EXPORT int32_t rvn_dft_dfti_create_sr1d(rvn_dfti_node** h, rvn_int n) { return create(h, RVN_DFTI_SINGLE, RVN_DFTI_REAL, 1, &n); }
RVN_CORE_EXPORT int32_t rvn_dft_dfti_create_dcmd(rvn_dfti_node** h, int32_t r, const rvn_int* l) { return create(h, RVN_DFTI_DOUBLE, RVN_DFTI_COMPLEX, r, l); }
RVN_CORE_EXPORT int32_t rvn_dft_dfti_create_drmd(rvn_dfti_node** h, int32_t r, const rvn_int* l) { return create(h, RVN_DFTI_DOUBLE, RVN_DFTI_REAL, r, l); }
RVN_CORE_EXPORT int32_t rvn_dft_dfti_create_scmd(rvn_dfti_node** h, int32_t r, const rvn_int* l) { return create(h, RVN_DFTI_SINGLE, RVN_DFTI_COMPLEX, r, l); }
RVN_CORE_EXPORT int32_t rvn_dft_dfti_create_srmd(rvn_dfti_node** h, int32_t r, const rvn_int* l) { return create(h, RVN_DFTI_SINGLE, RVN_DFTI_REAL, r, l); }
RVN_CORE_EXPORT int32_t rvn_dft_bless_node_omp(rvn_dfti_node*) { return 0; }
RVN_CORE_EXPORT int32_t rvn_dft_dfti_verbose(rvn_dfti_node*) { return 0; }
RVN_CORE_EXPORT int32_t rvn_dft_dfti_get_version_string(char* buffer, rvn_int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const size_t n = std::min(sizeof kVersion - 1, static_cast<size_t>(size));
  std::memcpy(buffer, kVersion, n);
  if (n < static_cast<size_t>(size)) buffer[n] = 0;
  return 0;
}
