// Where the fixed cost of a vector-math call goes, call by call, in
// batches (paired_timing.hpp) against an empty batch in the same run:
//
//   calls/<step>         one of the calls a wrapper makes on every call
//                        that passes its tests: the loader test, the tier
//                        query, the table-index entry of the kernel library
//                        (through its address, as the wrapper calls it),
//                        the handle query, the mode setter of a vm variant,
//                        the threader with an empty chunk (the threader and
//                        the kernel's own fixed cost, with no element), with
//                        and without the queries before it, the kernel
//                        alone with no element
//   vdAdd/layer_vs_floor the least code making exactly those calls (the
//                        four queries, the table index, the threader) for
//                        vdAdd, against vdAdd itself, at n = 1, 100, 1000
//
// added_ns of each calls/<step> is that call's cost; the floor's time is
// what the wrapper cannot go below with its calls through exported names.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <dlfcn.h>

#include "bench/paired_timing.hpp"
#include "rvn/core/vml.h"
#include "rvn_vml.h"
#include "standin/vml/kernel_types.h"

namespace {

using IndexEntry = int32_t (*)(int32_t);

struct Kernel {
  IndexEntry index_of;
  rvn_vml_kernel_d_2i_1o const* ttab;
  const float* ctab;
};

// The kernel library's entries for vdAdd, found the way the wrapper finds
// them (after a first call has loaded the library).
const Kernel& kernel() {
  static const Kernel k = [] {
    const double one = 1;
    double y;
    vdAdd(1, &one, &one, &y);
    void* h = rvn_vml_serv_get_dll_handle();
    return Kernel{reinterpret_cast<IndexEntry>(dlsym(h, "rvn_vml_kernel_GetTTableIndex")),
                  static_cast<rvn_vml_kernel_d_2i_1o const*>(dlsym(h, "rvn_vml_kernel_dAdd_ttab")),
                  static_cast<const float*>(dlsym(h, "rvn_vml_kernel_dAdd_ctab"))};
  }();
  return k;
}

void nothing() { benchmark::ClobberMemory(); }
void no_before(bool) {}

template <class Call>
void step(benchmark::State& state, Call&& call) {
  kernel();
  paired_batches(state, "empty", nothing, "call", call, no_before);
}

double x[1], y[1];

void loader_test(benchmark::State& s) { step(s, [] { rvn_vml_serv_load_vml_dll(); }); }
void tier_query(benchmark::State& s) { step(s, [] { benchmark::DoNotOptimize(rvn_vml_serv_cpu_detect()); }); }
void table_index(benchmark::State& s) {
  step(s, [] { benchmark::DoNotOptimize(kernel().index_of(rvn_vml_serv_cpu_detect())); });
}
void handle_query(benchmark::State& s) { step(s, [] { benchmark::DoNotOptimize(rvn_vml_serv_get_dll_handle()); }); }
void mode_setter(benchmark::State& s) {
  step(s, [] {
    const int32_t mode = RVN_VML_HA;
    benchmark::DoNotOptimize(VMLSETMODE_(&mode));
  });
}
void empty_chunk(benchmark::State& s) {
  step(s, [] {
    const Kernel& k = kernel();
    const int32_t index = k.index_of(rvn_vml_serv_cpu_detect());
    rvn_vml_serv_threader_d_2i_1o(reinterpret_cast<const void*>(k.ttab[index]), 0, x, x, y,
                                  rvn_vml_serv_get_dll_handle(), k.ctab[index]);
  });
}
void threader_alone(benchmark::State& s) {
  step(s, [] {
    const Kernel& k = kernel();
    rvn_vml_serv_threader_d_2i_1o(reinterpret_cast<const void*>(k.ttab[2]), 0, x, x, y, nullptr, k.ctab[2]);
  });
}
void kernel_alone(benchmark::State& s) {
  step(s, [] {
    const Kernel& k = kernel();
    k.ttab[2](0, x, x, y);
  });
}

// The wrapper's calls for vdAdd and nothing else.
[[gnu::noinline]] void floor_vdAdd(rvn_int n, const double* a, const double* b, double* out) {
  rvn_vml_serv_load_vml_dll();
  const Kernel& k = kernel();
  const int32_t index = k.index_of(rvn_vml_serv_cpu_detect());
  rvn_vml_serv_threader_d_2i_1o(reinterpret_cast<const void*>(k.ttab[index]), static_cast<int32_t>(n), a, b, out,
                                rvn_vml_serv_get_dll_handle(), k.ctab[index]);
}

void layer_vs_floor(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<double> a(static_cast<size_t>(n), 0.25), b(a.size(), 2.5), out(a.size());
  kernel();
  paired_batches(
      state, "floor", [&] { floor_vdAdd(n, a.data(), b.data(), out.data()); }, "layer",
      [&] { vdAdd(n, a.data(), b.data(), out.data()); }, no_before);
}

}  // namespace

BENCHMARK(loader_test)->Name("calls/loader_test");
BENCHMARK(tier_query)->Name("calls/tier_query");
BENCHMARK(table_index)->Name("calls/tier_query_and_table_index");
BENCHMARK(handle_query)->Name("calls/handle_query");
BENCHMARK(mode_setter)->Name("calls/mode_setter");
BENCHMARK(empty_chunk)->Name("calls/tier_index_handle_and_empty_chunk");
BENCHMARK(threader_alone)->Name("calls/threader_with_an_empty_chunk");
BENCHMARK(kernel_alone)->Name("calls/kernel_with_no_element");
BENCHMARK(layer_vs_floor)->Name("vdAdd/layer_vs_floor")->ArgName("n")->Arg(1)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
