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
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fftw3.h>

#include "rvn_dfti.h"

#include <chrono>
#include <vector>

namespace {

struct Peer {
  decltype(&fftw_plan_dft) plan = nullptr;
  decltype(&fftw_execute) run = nullptr;
  decltype(&fftw_destroy_plan) destroy = nullptr;
  decltype(&fftw_malloc) alloc = nullptr;
  decltype(&fftw_free) release = nullptr;
  decltype(&fftw_plan_dft_r2c) plan_r2c = nullptr;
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
    r.ok = r.plan && r.run && r.destroy && r.alloc && r.release && r.plan_r2c;
    return r;
  }();
  return p;
}

void run_pair(benchmark::State& state, std::vector<int> n) {
  const Peer& f = peer();
  if (!f.ok) {
    state.SkipWithError("libfftw3.so.3 not loadable");
    return;
  }
  size_t total = 1;
  for (int v : n) total *= static_cast<size_t>(v);
  const int rank = static_cast<int>(n.size());
  auto* a = fftw_alloc_complex(total);
  auto* b = fftw_alloc_complex(total);
  auto* pa = static_cast<fftw_complex*>(f.alloc(total * sizeof(fftw_complex)));
  auto* pb = static_cast<fftw_complex*>(f.alloc(total * sizeof(fftw_complex)));
  for (size_t i = 0; i < total; ++i) {
    a[i][0] = pa[i][0] = static_cast<double>(i % 7);
    a[i][1] = pa[i][1] = static_cast<double>(i % 5);
  }
  fftw_plan mine = fftw_plan_dft(rank, n.data(), a, b, FFTW_FORWARD, FFTW_ESTIMATE);
  fftw_plan theirs = f.plan(rank, n.data(), pa, pb, FFTW_FORWARD, FFTW_ESTIMATE);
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
  fftw_free(a);
  fftw_free(b);
  f.release(pa);
  f.release(pb);
}

void BM_dft_1d_1024(benchmark::State& s) { run_pair(s, {1 << 10}); }
void BM_dft_1d_1m(benchmark::State& s) { run_pair(s, {1 << 20}); }
void BM_dft_3d_128(benchmark::State& s) { run_pair(s, {128, 128, 128}); }

// One commit of a fresh descriptor against one plan of Debian's FFTW, in
// alternating order.
void commit_pair(benchmark::State& state, std::vector<int> n, bool real) {
  const Peer& f = peer();
  if (!f.ok) {
    state.SkipWithError("libfftw3.so.3 not loadable");
    return;
  }
  size_t total = 1;
  for (int v : n) total *= static_cast<size_t>(v);
  const int rank = static_cast<int>(n.size());
  auto* pa = static_cast<fftw_complex*>(f.alloc(total * sizeof(fftw_complex)));
  auto* pb = static_cast<fftw_complex*>(f.alloc(total * sizeof(fftw_complex)));
  std::vector<rvn_int> lengths(n.begin(), n.end());
  auto ours = [&] {
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    const DFTI_CONFIG_VALUE domain = real ? DFTI_REAL : DFTI_COMPLEX;
    rvn_int st = rank == 1 ? DftiCreateDescriptor(&h, DFTI_DOUBLE, domain, 1, lengths[0])
                           : DftiCreateDescriptor(&h, DFTI_DOUBLE, domain, rank, lengths.data());
    if (st == 0) st = DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
    if (st == 0) st = DftiCommitDescriptor(h);
    DftiFreeDescriptor(&h);
    return st;
  };
  auto theirs = [&] {
    fftw_plan p = real ? f.plan_r2c(rank, n.data(), reinterpret_cast<double*>(pa), pb, FFTW_ESTIMATE)
                       : f.plan(rank, n.data(), pa, pb, FFTW_FORWARD, FFTW_ESTIMATE);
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
  f.release(pa);
  f.release(pb);
}

void BM_commit_1d(benchmark::State& s) { commit_pair(s, {static_cast<int>(s.range(0))}, false); }
void BM_commit_2d_real_512(benchmark::State& s) { commit_pair(s, {512, 512}, true); }
void BM_commit_3d_64(benchmark::State& s) { commit_pair(s, {64, 64, 64}, false); }

}  // namespace

BENCHMARK(BM_commit_1d)->RangeMultiplier(4)->Range(1 << 8, 1 << 22)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_commit_2d_real_512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_commit_3d_64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_dft_1d_1024);
BENCHMARK(BM_dft_1d_1m)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_dft_3d_128)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
