// Complex transforms through this library's fftw_execute against the same
// transforms planned and executed by Debian's FFTW, loaded into a
// namespace of its own (the library exports the same names), with the
// same sizes and plan flags, in the same run:
//   1-D n = 2^10 and 2^20, 3-D 128^3, out of place, FFTW_ESTIMATE.
// Each benchmark reports library_ns, fftw_ns and ratio = library / fftw,
// measured in alternating batches.
// Commits: a DFTI descriptor created, committed and freed (BM_commit_*)
// against Debian's FFTW planning and destroying the same transform,
// FFTW_ESTIMATE: complex 1-D 2^8 to 2^22, real 512 x 512 and complex 64^3.
// First computes (BM_first_compute_*): the same descriptor created,
// committed, computed forward once and freed against Debian's FFTW
// planning, executing and destroying the transform, same shapes.
// Threaded executions (BM_dft_threads_*): the same pairs planned on 4
// threads, this library's jobs on the core's loop driver and Debian's on
// FFTW's own threads (libfftw3_threads.so.3 in the peer's namespace):
// complex 2-D 64^2 and 1024^2 and 3-D 128^3.
// Measured plans (BM_measured_plan_*), Debian's FFTW alone: the time of a
// FFTW_MEASURE planning (measure_plan_ns) and the execution times of the
// measured and the estimated plans of the same transform (measure_ns,
// estimate_ns, speedup = estimate / measure), and how many executions
// repay the measuring (break_even); 2^20 points not with RVN_BENCH_SMALL
// set (the smoke run).
// FFTW3 real planners (BM_fftw_plan_*): this library's fftw_plan_dft_r2c_2d,
// fftw_plan_dft_c2r_2d, fftw_plan_dft_r2c_3d and fftw_plan_many_dft_r2c
// (rank 1, n rows of n points, rows n and n / 2 + 1 apart), each plan
// destroyed at once, against the same entry of Debian's FFTW on arrays of
// the same extents, FFTW_ESTIMATE, in alternating order: out of place
// 128^2, 512^2, 1024^2, the r2c 2-D form in place too, 3-D 64^3 and
// 128^3, batches of 512 and 1024 rows. first_library_ns, first_fftw_ns and
// first_ratio are the benchmark's first plan of each, the process's first
// when the benchmark runs alone (--benchmark_filter=<its name>$).
// The process's first plan (BM_first_plan_fresh_*): a fresh process
// (first_plan_probe.c) that loads the core and this library, or Debian's
// FFTW (libfftw3.so.3), and makes its first plan, FFTW_ESTIMATE, out of
// place: complex 1-D 1024, r2c 2-D 128^2 and 1024^2. Every iteration runs
// one probe of each, in alternating order; the counters are medians over
// the iterations: the plan's wall time of each (first_library_us,
// first_fftw_us), their ratio pair by pair (first_ratio) and the minor
// page faults each plan took.
// FFTW3 executions of short transforms (BM_fftw_execute_*): this
// library's fftw_execute against Debian's on the same plan of each,
// complex 1-D n = 256 and 1024 and r2c 1-D n = 256, out of place,
// FFTW_ESTIMATE, batches of 64 calls in alternating order, each side's
// arrays at the same offsets within a page.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fftw3.h>

#include "bench/paired_timing.hpp"
#include "rvn_dfti.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Peer {
  decltype(&fftw_plan_dft) plan = nullptr;
  decltype(&fftw_execute) run = nullptr;
  decltype(&fftw_destroy_plan) destroy = nullptr;
  decltype(&fftw_malloc) alloc = nullptr;
  decltype(&fftw_free) release = nullptr;
  decltype(&fftw_plan_dft_r2c) plan_r2c = nullptr;
  decltype(&fftw_plan_dft_r2c_2d) plan_r2c_2d = nullptr;
  decltype(&fftw_plan_dft_c2r_2d) plan_c2r_2d = nullptr;
  decltype(&fftw_plan_dft_r2c_3d) plan_r2c_3d = nullptr;
  decltype(&fftw_plan_many_dft_r2c) plan_many_r2c = nullptr;
  decltype(&fftw_plan_dft_r2c_1d) plan_r2c_1d = nullptr;
  void (*forget)(void) = nullptr;
  decltype(&fftw_plan_with_nthreads) threads = nullptr;  // null without the threads library
  bool ok = false;
};

const Peer& peer() {
  static const Peer p = [] {
    Peer r;
    void* h = dlmopen(LM_ID_NEWLM, "libfftw3.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!h) return r;
    r.plan = reinterpret_cast<decltype(r.plan)>(dlsym(h, "fftw_plan_dft"));
    r.run = reinterpret_cast<decltype(r.run)>(dlsym(h, "fftw_execute"));
    r.destroy = reinterpret_cast<decltype(r.destroy)>(dlsym(h, "fftw_destroy_plan"));
    r.alloc = reinterpret_cast<decltype(r.alloc)>(dlsym(h, "fftw_malloc"));
    r.release = reinterpret_cast<decltype(r.release)>(dlsym(h, "fftw_free"));
    r.plan_r2c = reinterpret_cast<decltype(r.plan_r2c)>(dlsym(h, "fftw_plan_dft_r2c"));
    r.forget = reinterpret_cast<decltype(r.forget)>(dlsym(h, "fftw_forget_wisdom"));
    r.plan_r2c_2d = reinterpret_cast<decltype(r.plan_r2c_2d)>(dlsym(h, "fftw_plan_dft_r2c_2d"));
    r.plan_c2r_2d = reinterpret_cast<decltype(r.plan_c2r_2d)>(dlsym(h, "fftw_plan_dft_c2r_2d"));
    r.plan_r2c_3d = reinterpret_cast<decltype(r.plan_r2c_3d)>(dlsym(h, "fftw_plan_dft_r2c_3d"));
    r.plan_many_r2c = reinterpret_cast<decltype(r.plan_many_r2c)>(dlsym(h, "fftw_plan_many_dft_r2c"));
    r.plan_r2c_1d = reinterpret_cast<decltype(r.plan_r2c_1d)>(dlsym(h, "fftw_plan_dft_r2c_1d"));
    r.ok = r.plan && r.run && r.destroy && r.alloc && r.release && r.plan_r2c && r.forget && r.plan_r2c_2d &&
           r.plan_c2r_2d && r.plan_r2c_3d && r.plan_many_r2c && r.plan_r2c_1d;
    Lmid_t space = 0;
    if (dlinfo(h, RTLD_DI_LMID, &space) == 0) {
      if (void* t = dlmopen(space, "libfftw3_threads.so.3", RTLD_NOW | RTLD_LOCAL)) {
        auto init = reinterpret_cast<decltype(&fftw_init_threads)>(dlsym(t, "fftw_init_threads"));
        r.threads = reinterpret_cast<decltype(r.threads)>(dlsym(t, "fftw_plan_with_nthreads"));
        if (init == nullptr || init() == 0) r.threads = nullptr;
      }
    }
    return r;
  }();
  return p;
}

// The peer, its two arrays of a shape's complex values (pa, pb) and the
// library's (a, b), the first of each filled with the same values; all
// released with it. Without the peer (ok false) the benchmark is skipped.
struct PeerArrays {
  const Peer& f = peer();
  const bool ok = f.ok;
  size_t total = 1;
  int rank;
  fftw_complex* pa = nullptr;
  fftw_complex* pb = nullptr;
  fftw_complex* a = nullptr;
  fftw_complex* b = nullptr;
  PeerArrays(benchmark::State& state, const std::vector<int>& n) : rank(static_cast<int>(n.size())) {
    for (int v : n) total *= static_cast<size_t>(v);
    if (!ok) {
      state.SkipWithError("libfftw3.so.3 not loadable");
      return;
    }
    pa = static_cast<fftw_complex*>(f.alloc(total * sizeof(fftw_complex)));
    pb = static_cast<fftw_complex*>(f.alloc(total * sizeof(fftw_complex)));
    a = fftw_alloc_complex(total);
    b = fftw_alloc_complex(total);
    for (size_t i = 0; i < total; ++i) {
      a[i][0] = pa[i][0] = static_cast<double>(i % 7);
      a[i][1] = pa[i][1] = static_cast<double>(i % 5);
    }
  }
  PeerArrays(const PeerArrays&) = delete;
  ~PeerArrays() {
    if (pa) f.release(pa);
    if (pb) f.release(pb);
    if (a) fftw_free(a);
    if (b) fftw_free(b);
  }
};

void run_pair(benchmark::State& state, std::vector<int> n, int threads = 1) {
  PeerArrays w(state, n);
  if (!w.ok) return;
  const Peer& f = w.f;
  if (threads > 1 && f.threads == nullptr) {
    state.SkipWithError("libfftw3_threads.so.3 not loadable");
    return;
  }
  fftw_complex *a = w.a, *b = w.b;
  if (threads > 1) {
    fftw_init_threads();
    fftw_plan_with_nthreads(threads);
    f.threads(threads);
  }
  fftw_plan mine = fftw_plan_dft(w.rank, n.data(), a, b, FFTW_FORWARD, FFTW_ESTIMATE);
  fftw_plan theirs = f.plan(w.rank, n.data(), w.pa, w.pb, FFTW_FORWARD, FFTW_ESTIMATE);
  if (threads > 1) {
    fftw_plan_with_nthreads(1);
    f.threads(1);
  }
  using clock = std::chrono::steady_clock;
  double mine_ns = 0, theirs_ns = 0;
  int64_t count = 0;
  for (auto _ : state) {
    auto t0 = clock::now();
    fftw_execute(mine);
    auto t1 = clock::now();
    f.run(theirs);
    auto t2 = clock::now();
    mine_ns += std::chrono::duration<double, std::nano>(t1 - t0).count();
    theirs_ns += std::chrono::duration<double, std::nano>(t2 - t1).count();
    ++count;
    benchmark::DoNotOptimize(b[0][0]);
  }
  state.counters["library_ns"] = mine_ns / static_cast<double>(count);
  state.counters["fftw_ns"] = theirs_ns / static_cast<double>(count);
  state.counters["ratio"] = theirs_ns > 0 ? mine_ns / theirs_ns : 0;
  fftw_destroy_plan(mine);
  f.destroy(theirs);
}

void BM_dft_1d_1024(benchmark::State& s) { run_pair(s, {1 << 10}); }
void BM_dft_1d_1m(benchmark::State& s) { run_pair(s, {1 << 20}); }
void BM_dft_3d_128(benchmark::State& s) { run_pair(s, {128, 128, 128}); }
void BM_dft_threads_2d_64(benchmark::State& s) { run_pair(s, {64, 64}, 4); }
void BM_dft_threads_2d_1024(benchmark::State& s) { run_pair(s, {1024, 1024}, 4); }
void BM_dft_threads_3d_128(benchmark::State& s) { run_pair(s, {128, 128, 128}, 4); }

// One commit of a fresh descriptor against one plan of Debian's FFTW, in
// alternating order; with compute, the descriptor computes forward once
// and FFTW executes its plan once.
void commit_pair(benchmark::State& state, std::vector<int> n, bool real, bool compute = false) {
  PeerArrays w(state, n);
  if (!w.ok) return;
  const Peer& f = w.f;
  fftw_complex *a = w.a, *b = w.b;
  std::vector<rvn_int> lengths(n.begin(), n.end());
  auto ours = [&] {
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    const DFTI_CONFIG_VALUE domain = real ? DFTI_REAL : DFTI_COMPLEX;
    rvn_int st = w.rank == 1 ? DftiCreateDescriptor(&h, DFTI_DOUBLE, domain, 1, lengths[0])
                           : DftiCreateDescriptor(&h, DFTI_DOUBLE, domain, w.rank, lengths.data());
    if (st == 0) st = DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
    if (st == 0) st = DftiCommitDescriptor(h);
    if (st == 0 && compute) st = DftiComputeForward(h, a, b);
    DftiFreeDescriptor(&h);
    return st;
  };
  auto theirs = [&] {
    fftw_plan p = real ? f.plan_r2c(w.rank, n.data(), reinterpret_cast<double*>(w.pa), w.pb, FFTW_ESTIMATE)
                       : f.plan(w.rank, n.data(), w.pa, w.pb, FFTW_FORWARD, FFTW_ESTIMATE);
    if (compute) f.run(p);
    f.destroy(p);
  };
  if (ours() != 0) {
    state.SkipWithError("the descriptor does not commit");
  } else {
    using clock = std::chrono::steady_clock;
    double mine_ns = 0, theirs_ns = 0;
    bool first = true;
    for (auto _ : state) {
      auto t0 = clock::now();
      if (first) ours(); else theirs();
      auto t1 = clock::now();
      if (first) theirs(); else ours();
      auto t2 = clock::now();
      (first ? mine_ns : theirs_ns) += std::chrono::duration<double, std::nano>(t1 - t0).count();
      (first ? theirs_ns : mine_ns) += std::chrono::duration<double, std::nano>(t2 - t1).count();
      first = !first;
    }
    const double count = static_cast<double>(state.iterations());
    state.counters["library_ns"] = mine_ns / count;
    state.counters["fftw_ns"] = theirs_ns / count;
    state.counters["ratio"] = theirs_ns > 0 ? mine_ns / theirs_ns : 0;
  }
}

// A measured plan of Debian's FFTW against its estimated plan of the same
// complex transform, out of place: each planned once per repetition with
// its wisdom forgotten first, then executions alternated.
void measured_pair(benchmark::State& state, std::vector<int> n) {
  PeerArrays w(state, n);
  if (!w.ok) return;
  const Peer& f = w.f;
  using clock = std::chrono::steady_clock;
  f.forget();
  const auto t0 = clock::now();
  fftw_plan measured = f.plan(w.rank, n.data(), w.pa, w.pb, FFTW_FORWARD, FFTW_MEASURE);
  const double plan_ns = std::chrono::duration<double, std::nano>(clock::now() - t0).count();
  f.forget();
  fftw_plan estimated = f.plan(w.rank, n.data(), w.pa, w.pb, FFTW_FORWARD, FFTW_ESTIMATE);
  for (size_t i = 0; i < w.total; ++i) {
    w.pa[i][0] = static_cast<double>(i % 7);
    w.pa[i][1] = static_cast<double>(i % 5);
  }
  double m_ns = 0, e_ns = 0;
  for (auto _ : state) {
    const auto s0 = clock::now();
    f.run(measured);
    const auto s1 = clock::now();
    f.run(estimated);
    const auto s2 = clock::now();
    m_ns += std::chrono::duration<double, std::nano>(s1 - s0).count();
    e_ns += std::chrono::duration<double, std::nano>(s2 - s1).count();
  }
  const double count = static_cast<double>(state.iterations());
  state.counters["measure_plan_ns"] = plan_ns;
  state.counters["measure_ns"] = m_ns / count;
  state.counters["estimate_ns"] = e_ns / count;
  state.counters["speedup"] = m_ns > 0 ? e_ns / m_ns : 0;
  state.counters["break_even"] = e_ns > m_ns ? plan_ns / ((e_ns - m_ns) / count) : 0;
  f.destroy(measured);
  f.destroy(estimated);
}

// The FFTW3 real planners. A planner shape: which entry (r2c 2-D, c2r 2-D,
// r2c 3-D, the advanced r2c over a batch of rows), its sizes, and whether
// it plans in place.
enum PlannerKind { R2C_2D, C2R_2D, R2C_3D, MANY_R2C };
struct PlannerShape {
  PlannerKind kind;
  int n0, n1, n2;
  bool in_place;
};

// One planner's plan of a shape on the given arrays (real and complex),
// through this library's entries (peer null) or Debian's.
fftw_plan plan_shape(const Peer* peer, const PlannerShape& s, double* r, fftw_complex* c) {
  const unsigned f = FFTW_ESTIMATE;
  switch (s.kind) {
    case R2C_2D: return peer ? peer->plan_r2c_2d(s.n0, s.n1, r, c, f) : fftw_plan_dft_r2c_2d(s.n0, s.n1, r, c, f);
    case C2R_2D: return peer ? peer->plan_c2r_2d(s.n0, s.n1, c, r, f) : fftw_plan_dft_c2r_2d(s.n0, s.n1, c, r, f);
    case R2C_3D:
      return peer ? peer->plan_r2c_3d(s.n0, s.n1, s.n2, r, c, f) : fftw_plan_dft_r2c_3d(s.n0, s.n1, s.n2, r, c, f);
    case MANY_R2C: {
      const int n[] = {s.n1};
      const int h = s.n1 / 2 + 1;
      return peer ? peer->plan_many_r2c(1, n, s.n0, r, nullptr, 1, s.n1, c, nullptr, 1, h, f)
                  : fftw_plan_many_dft_r2c(1, n, s.n0, r, nullptr, 1, s.n1, c, nullptr, 1, h, f);
    }
  }
  return nullptr;
}

// Each benchmark's first plan of each planner, taken by the first pair
// timed (the process's first when the benchmark runs alone).
struct FirstPlans {
  bool taken = false;
  double library_ns = 0, fftw_ns = 0;
};
FirstPlans& first_plans_of(const PlannerShape& s) {
  static std::map<std::tuple<int, int, bool>, FirstPlans> taken;
  return taken[{s.kind, s.n0, s.in_place}];
}

void planner_pair(benchmark::State& state, PlannerShape s) {
  const Peer& f = peer();
  if (!f.ok) {
    state.SkipWithError("libfftw3.so.3 not loadable");
    return;
  }
  // Complex values of the shape (the last dimension halved plus one), the
  // real array padded to them in place.
  const size_t rows = static_cast<size_t>(s.n0) * (s.kind == R2C_3D ? static_cast<size_t>(s.n1) : 1);
  const size_t last = static_cast<size_t>(s.kind == R2C_3D ? s.n2 : s.n1);
  const size_t values = rows * (last / 2 + 1);
  auto* c = fftw_alloc_complex(values);
  auto* pc = static_cast<fftw_complex*>(f.alloc(values * sizeof(fftw_complex)));
  double* r = s.in_place ? reinterpret_cast<double*>(c) : fftw_alloc_real(rows * last);
  double* pr = s.in_place ? reinterpret_cast<double*>(pc) : static_cast<double*>(f.alloc(rows * last * sizeof(double)));
  FirstPlans& first_plans = first_plans_of(s);
  using clock = std::chrono::steady_clock;
  double mine_ns = 0, theirs_ns = 0;
  bool ok = true;
  auto ours = [&] {
    const auto t0 = clock::now();
    fftw_plan p = plan_shape(nullptr, s, r, c);
    fftw_destroy_plan(p);
    mine_ns += std::chrono::duration<double, std::nano>(clock::now() - t0).count();
    ok = ok && p != nullptr;
  };
  auto theirs = [&] {
    const auto t0 = clock::now();
    fftw_plan p = plan_shape(&f, s, pr, pc);
    f.destroy(p);
    theirs_ns += std::chrono::duration<double, std::nano>(clock::now() - t0).count();
    ok = ok && p != nullptr;
  };
  if (!first_plans.taken) {
    ours();
    theirs();
    first_plans = {true, mine_ns, theirs_ns};
    mine_ns = theirs_ns = 0;
  }
  alternating(state, ours, theirs);
  if (!ok) state.SkipWithError("a planner gave no plan");
  const double count = static_cast<double>(state.iterations());
  state.counters["library_ns"] = mine_ns / count;
  state.counters["fftw_ns"] = theirs_ns / count;
  state.counters["ratio"] = theirs_ns > 0 ? mine_ns / theirs_ns : 0;
  state.counters["first_library_ns"] = first_plans.library_ns;
  state.counters["first_fftw_ns"] = first_plans.fftw_ns;
  state.counters["first_ratio"] = first_plans.fftw_ns > 0 ? first_plans.library_ns / first_plans.fftw_ns : 0;
  if (!s.in_place) {
    fftw_free(r);
    f.release(pr);
  }
  fftw_free(c);
  f.release(pc);
}

void BM_fftw_plan_r2c_2d(benchmark::State& s) {
  const int n = static_cast<int>(s.range(0));
  planner_pair(s, {R2C_2D, n, n, 0, false});
}
void BM_fftw_plan_r2c_2d_in_place(benchmark::State& s) {
  const int n = static_cast<int>(s.range(0));
  planner_pair(s, {R2C_2D, n, n, 0, true});
}
void BM_fftw_plan_c2r_2d(benchmark::State& s) {
  const int n = static_cast<int>(s.range(0));
  planner_pair(s, {C2R_2D, n, n, 0, false});
}
void BM_fftw_plan_r2c_3d(benchmark::State& s) {
  const int n = static_cast<int>(s.range(0));
  planner_pair(s, {R2C_3D, n, n, n, false});
}
void BM_fftw_plan_many_r2c(benchmark::State& s) {
  const int n = static_cast<int>(s.range(0));
  planner_pair(s, {MANY_R2C, n, n, 0, false});
}

// One side's input and output of a short execution in one block of that
// side's allocator, placed alike on both sides: the input at the start of
// a page, the output 512 bytes past the input's end (rounded to 64).
// Placed by each allocator as it likes, the two sides' outputs sat at
// different offsets from their inputs within a page (in one set-up 64
// bytes past a multiple of 4 KiB on one side, 704 on the other, changing
// from one set-up to the next), and a load the processor takes for one
// after a store 4 KiB before it can slow one side and not the other: now the
// sides differ in the library alone.
struct PlacedPair {
  void* block = nullptr;
  void (*release)(void*) = nullptr;
  char* in = nullptr;
  char* out = nullptr;
  PlacedPair(void* (*alloc)(size_t), void (*free)(void*), const void* values, size_t in_bytes, size_t out_bytes)
      : release(free) {
    const size_t gap = (in_bytes + 63) / 64 * 64 + 512;
    block = alloc(4096 + gap + out_bytes);
    if (block == nullptr) return;
    in = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(block) + 4095) / 4096 * 4096);
    out = in + gap;
    std::memcpy(in, values, in_bytes);
  }
  PlacedPair(const PlacedPair&) = delete;
  ~PlacedPair() {
    if (block) release(block);
  }
};

// Batches of 64 executions of this library's plan and of Debian's plan of
// the same transform, in alternating order; complex 1-D (real false) or
// r2c 1-D, out of place, on arrays placed alike.
void execute_pair(benchmark::State& state, int n, bool real) {
  PeerArrays w(state, {n});
  if (!w.ok) return;
  const Peer& f = w.f;
  const size_t count = static_cast<size_t>(n);
  const size_t in_bytes = real ? count * sizeof(double) : count * sizeof(fftw_complex);
  const size_t out_bytes = (real ? count / 2 + 1 : count) * sizeof(fftw_complex);
  PlacedPair own(&fftw_malloc, &fftw_free, w.a, in_bytes, out_bytes), peer_side(f.alloc, f.release, w.a, in_bytes, out_bytes);
  if (own.block == nullptr || peer_side.block == nullptr) {
    state.SkipWithError("no memory for the arrays");
    return;
  }
  auto cpx = [](char* p) { return reinterpret_cast<fftw_complex*>(p); };
  auto dbl = [](char* p) { return reinterpret_cast<double*>(p); };
  fftw_plan mine = real ? fftw_plan_dft_r2c_1d(n, dbl(own.in), cpx(own.out), FFTW_ESTIMATE)
                        : fftw_plan_dft_1d(n, cpx(own.in), cpx(own.out), FFTW_FORWARD, FFTW_ESTIMATE);
  fftw_plan theirs = real ? f.plan_r2c_1d(n, dbl(peer_side.in), cpx(peer_side.out), FFTW_ESTIMATE)
                          : f.plan(1, &n, cpx(peer_side.in), cpx(peer_side.out), FFTW_FORWARD, FFTW_ESTIMATE);
  constexpr int kBatch = 64;
  using clock = std::chrono::steady_clock;
  double mine_ns = 0, theirs_ns = 0;
  auto batch = [&](double& total, auto&& call) {
    const auto t0 = clock::now();
    for (int i = 0; i < kBatch; ++i) call();
    benchmark::ClobberMemory();
    total += std::chrono::duration<double, std::nano>(clock::now() - t0).count();
  };
  alternating(
      state, [&] { batch(mine_ns, [&] { fftw_execute(mine); }); },
      [&] { batch(theirs_ns, [&] { f.run(theirs); }); });
  const double calls = static_cast<double>(state.iterations()) * kBatch;
  state.counters["library_ns"] = mine_ns / calls;
  state.counters["fftw_ns"] = theirs_ns / calls;
  state.counters["added_ns"] = (mine_ns - theirs_ns) / calls;
  state.counters["ratio"] = theirs_ns > 0 ? mine_ns / theirs_ns : 0;
  fftw_destroy_plan(mine);
  f.destroy(theirs);
}
void BM_fftw_execute_1d(benchmark::State& s) { execute_pair(s, static_cast<int>(s.range(0)), false); }
void BM_fftw_execute_r2c_1d(benchmark::State& s) { execute_pair(s, static_cast<int>(s.range(0)), true); }

// One fresh process's first plan of a shape, through the libraries
// given: its wall time and page faults, ok false when the probe failed.
struct FirstPlan {
  double ns = 0, faults = 0;
  bool ok = false;
};
FirstPlan fresh_first_plan(const char* shape, const std::string& libraries) {
  FirstPlan f;
  const std::string command = std::string("exec ") + RVN_FIRST_PLAN_PROBE + " " + shape + " " + libraries;
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return f;
  f.ok = std::fscanf(out, "%lf %lf", &f.ns, &f.faults) == 2;
  f.ok = pclose(out) == 0 && f.ok;
  return f;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.empty() ? 0 : v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void first_plan_pair(benchmark::State& state, const char* shape) {
  const std::string ours = std::string(RVN_CORE_FILE) + " " + RVN_LAYER_FILE, theirs = "libfftw3.so.3";
  std::vector<double> mine, peer, ratio, mine_faults, peer_faults;
  bool ours_first = true;
  for (auto _ : state) {
    FirstPlan a, b;
    if (ours_first) {
      a = fresh_first_plan(shape, ours);
      b = fresh_first_plan(shape, theirs);
    } else {
      b = fresh_first_plan(shape, theirs);
      a = fresh_first_plan(shape, ours);
    }
    ours_first = !ours_first;
    if (!a.ok || !b.ok) return state.SkipWithError("a probe failed");
    state.SetIterationTime(a.ns * 1e-9);
    mine.push_back(a.ns);
    peer.push_back(b.ns);
    ratio.push_back(a.ns / b.ns);
    mine_faults.push_back(a.faults);
    peer_faults.push_back(b.faults);
  }
  state.counters["first_library_us"] = median(mine) * 1e-3;
  state.counters["first_fftw_us"] = median(peer) * 1e-3;
  state.counters["first_ratio"] = median(ratio);
  state.counters["library_faults"] = median(mine_faults);
  state.counters["fftw_faults"] = median(peer_faults);
}
void BM_first_plan_fresh_c2c_1024(benchmark::State& s) { first_plan_pair(s, "c2c1024"); }
void BM_first_plan_fresh_r2c_2d_128(benchmark::State& s) { first_plan_pair(s, "r2c128"); }
void BM_first_plan_fresh_r2c_2d_1024(benchmark::State& s) { first_plan_pair(s, "r2c1024"); }

void BM_commit_1d(benchmark::State& s) { commit_pair(s, {static_cast<int>(s.range(0))}, false); }
void BM_commit_2d_real_512(benchmark::State& s) { commit_pair(s, {512, 512}, true); }
void BM_commit_3d_64(benchmark::State& s) { commit_pair(s, {64, 64, 64}, false); }
void BM_first_compute_1d(benchmark::State& s) { commit_pair(s, {static_cast<int>(s.range(0))}, false, true); }
void BM_first_compute_2d_real_512(benchmark::State& s) { commit_pair(s, {512, 512}, true, true); }
void BM_first_compute_3d_64(benchmark::State& s) { commit_pair(s, {64, 64, 64}, false, true); }
void BM_measured_plan_1d(benchmark::State& s) { measured_pair(s, {static_cast<int>(s.range(0))}); }
void BM_measured_plan_2d_256(benchmark::State& s) { measured_pair(s, {256, 256}); }
void BM_measured_plan_3d_64(benchmark::State& s) { measured_pair(s, {64, 64, 64}); }

}  // namespace

BENCHMARK(BM_commit_1d)->RangeMultiplier(4)->Range(1 << 8, 1 << 22)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_commit_2d_real_512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_commit_3d_64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_first_compute_1d)->RangeMultiplier(4)->Range(1 << 8, 1 << 22)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_first_compute_2d_real_512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_first_compute_3d_64)->Unit(benchmark::kMicrosecond);
// Measuring 2^20 points takes seconds: left out of the smoke run.
BENCHMARK(BM_measured_plan_1d)->Apply([](benchmark::internal::Benchmark* b) {
  b->Arg(1 << 10)->Arg(1 << 14)->Unit(benchmark::kMicrosecond);
  if (!std::getenv("RVN_BENCH_SMALL")) b->Arg(1 << 20);
});
BENCHMARK(BM_measured_plan_2d_256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_measured_plan_3d_64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fftw_plan_r2c_2d)->Arg(128)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fftw_plan_r2c_2d_in_place)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fftw_plan_c2r_2d)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fftw_plan_r2c_3d)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fftw_plan_many_r2c)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_first_plan_fresh_c2c_1024)->UseManualTime()->Iterations(21)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_first_plan_fresh_r2c_2d_128)->UseManualTime()->Iterations(21)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_first_plan_fresh_r2c_2d_1024)->UseManualTime()->Iterations(21)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fftw_execute_1d)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fftw_execute_r2c_1d)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_dft_1d_1024);
BENCHMARK(BM_dft_1d_1m)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_dft_3d_128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_dft_threads_2d_64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_dft_threads_2d_1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_dft_threads_3d_128)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
