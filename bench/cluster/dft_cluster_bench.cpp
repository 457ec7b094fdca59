// The cluster DFT stand-in against FFTW's own MPI interface (Debian's
// shared libraries, what a user would otherwise call), in the same MPI
// job, on the same sizes, out of place, FFTW_ESTIMATE for both:
//   complex 2-D 1024 x 1024, complex 3-D 128^3, complex 1-D 2^20,
//   real 2-D 1024 x 1024.
// Each benchmark reports library_ns, fftw_mpi_ns and ratio = library /
// fftw_mpi, measured in alternating transforms between barriers, a fixed
// number of iterations on every process (only process 0 reports). The
// program links FFTW's libraries by name; the library (the layer, the
// core and the cluster library) is opened locally at run time, so that
// FFTW's names bind to FFTW and the library's to itself.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fftw3-mpi.h>
#include <mpi.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int32_t kDouble = 36, kComplex = 32, kReal = 33, kPlacement = 11;
constexpr int64_t kNotInPlace = 44;

struct Library {
  int64_t (*create)(void*, void*, int32_t, int32_t, int64_t, ...) = nullptr;
  int64_t (*commit)(void*) = nullptr;
  int64_t (*get)(void*, int, ...) = nullptr;
  int64_t (*release)(void**) = nullptr;
  int64_t (**set)(void*, int32_t, ...) = nullptr;
  int64_t (**forward)(void*, ...) = nullptr;
  bool ok = false;
};

Library g_lib;

bool load() {
  if (!dlopen(RVN_CORE_FILE, RTLD_NOW | RTLD_GLOBAL)) return false;
  void* h = dlopen(RVN_CDFT_FILE, RTLD_NOW | RTLD_LOCAL);
  if (!h) return false;
  g_lib.create = reinterpret_cast<decltype(g_lib.create)>(dlsym(h, "DftiCreateDescriptorDM"));
  g_lib.commit = reinterpret_cast<decltype(g_lib.commit)>(dlsym(h, "DftiCommitDescriptorDM"));
  g_lib.get = reinterpret_cast<decltype(g_lib.get)>(dlsym(h, "DftiGetValueDM"));
  g_lib.release = reinterpret_cast<decltype(g_lib.release)>(dlsym(h, "DftiFreeDescriptorDM"));
  g_lib.set = reinterpret_cast<decltype(g_lib.set)>(dlsym(h, "DftiSetValueDM_symbol"));
  g_lib.forward = reinterpret_cast<decltype(g_lib.forward)>(dlsym(h, "DftiComputeForwardDM_symbol"));
  g_lib.ok = g_lib.create && g_lib.commit && g_lib.get && g_lib.release && g_lib.set && *g_lib.set && g_lib.forward &&
             *g_lib.forward;
  return g_lib.ok;
}

void run_pair(benchmark::State& state, std::vector<ptrdiff_t> n, bool real) {
  if (!g_lib.ok) {
    state.SkipWithError("the library could not be opened");
    return;
  }
  const int rank = static_cast<int>(n.size());
  // The library's descriptor and arrays.
  std::vector<int64_t> lengths(n.begin(), n.end());
  void* desc = nullptr;
  int64_t st = rank == 1 ? g_lib.create(MPI_COMM_WORLD, &desc, kDouble, kComplex, 1, lengths[0])
                         : g_lib.create(MPI_COMM_WORLD, &desc, kDouble, real ? kReal : kComplex,
                                        static_cast<int64_t>(rank), lengths.data());
  st += (*g_lib.set)(desc, kPlacement, kNotInPlace);
  int64_t size = 0;
  st += g_lib.get(desc, 1000, &size);
  st += g_lib.commit(desc);
  if (st != 0) {
    state.SkipWithError("the library's descriptor was refused");
    return;
  }
  fftw_complex* a = fftw_alloc_complex(static_cast<size_t>(size));
  fftw_complex* b = fftw_alloc_complex(static_cast<size_t>(size));
  // FFTW's plan on arrays of its own local size.
  ptrdiff_t local_n0 = 0, start = 0;
  std::vector<ptrdiff_t> cn = n;
  if (real) cn.back() = n.back() / 2 + 1;
  const ptrdiff_t fsize = rank == 1 ? 0 : fftw_mpi_local_size(rank, cn.data(), MPI_COMM_WORLD, &local_n0, &start);
  ptrdiff_t ni = 0, i0 = 0, no = 0, o0 = 0;
  const ptrdiff_t f1size =
      rank == 1 ? fftw_mpi_local_size_1d(n[0], MPI_COMM_WORLD, FFTW_FORWARD, FFTW_ESTIMATE, &ni, &i0, &no, &o0) : 0;
  const size_t count = static_cast<size_t>(rank == 1 ? f1size : fsize);
  fftw_complex* fa = fftw_alloc_complex(count);
  fftw_complex* fb = fftw_alloc_complex(count);
  for (int64_t i = 0; i < size; ++i) a[i][0] = a[i][1] = static_cast<double>(i % 7);
  for (size_t i = 0; i < count; ++i) fa[i][0] = fa[i][1] = static_cast<double>(i % 7);
  fftw_plan theirs =
      rank == 1 ? fftw_mpi_plan_dft_1d(n[0], fa, fb, MPI_COMM_WORLD, FFTW_FORWARD, FFTW_ESTIMATE)
      : real    ? fftw_mpi_plan_dft_r2c(rank, n.data(), reinterpret_cast<double*>(fa), fb, MPI_COMM_WORLD, FFTW_ESTIMATE)
                : fftw_mpi_plan_dft(rank, n.data(), fa, fb, MPI_COMM_WORLD, FFTW_FORWARD, FFTW_ESTIMATE);
  using clock = std::chrono::steady_clock;
  double mine_ns = 0, theirs_ns = 0;
  int64_t done = 0;
  for (auto _ : state) {
    MPI_Barrier(MPI_COMM_WORLD);
    auto t0 = clock::now();
    (*g_lib.forward)(desc, a, b);
    MPI_Barrier(MPI_COMM_WORLD);
    auto t1 = clock::now();
    fftw_execute(theirs);
    MPI_Barrier(MPI_COMM_WORLD);
    auto t2 = clock::now();
    mine_ns += std::chrono::duration<double, std::nano>(t1 - t0).count();
    theirs_ns += std::chrono::duration<double, std::nano>(t2 - t1).count();
    ++done;
  }
  state.counters["library_ns"] = mine_ns / static_cast<double>(done);
  state.counters["fftw_mpi_ns"] = theirs_ns / static_cast<double>(done);
  state.counters["ratio"] = theirs_ns > 0 ? mine_ns / theirs_ns : 0;
  fftw_destroy_plan(theirs);
  g_lib.release(&desc);
  fftw_free(a);
  fftw_free(b);
  fftw_free(fa);
  fftw_free(fb);
}

void BM_cluster_complex_2d_1024(benchmark::State& s) { run_pair(s, {1024, 1024}, false); }
void BM_cluster_complex_3d_128(benchmark::State& s) { run_pair(s, {128, 128, 128}, false); }
void BM_cluster_complex_1d_1m(benchmark::State& s) { run_pair(s, {1 << 20}, false); }
void BM_cluster_real_2d_1024(benchmark::State& s) { run_pair(s, {1024, 1024}, true); }

class Quiet : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>&) override {}
};

}  // namespace

BENCHMARK(BM_cluster_complex_2d_1024)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cluster_complex_3d_128)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cluster_complex_1d_1m)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cluster_real_2d_1024)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  MPI_Init(&argc, &argv);
  fftw_mpi_init();
  int me = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &me);
  if (!load() && me == 0) std::printf("the library could not be opened: %s\n", dlerror());
  benchmark::Initialize(&argc, argv);
  Quiet quiet;
  if (me == 0) benchmark::RunSpecifiedBenchmarks();
  else benchmark::RunSpecifiedBenchmarks(&quiet);
  benchmark::Shutdown();
  fftw_mpi_cleanup();
  MPI_Finalize();
  return 0;
}
