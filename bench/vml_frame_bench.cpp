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
//                        vdAdd, against vdAdd itself, at n = 1, 100, 1000;
//                        the same for vdExp, vdLn and vsSin
//   vdAdd/layer_vs_kernel the kernel library's entry for the mode in force
//                        called directly with the same arguments, against
//                        vdAdd, at n = 1, 8, 100, 1000; the same for vdExp,
//                        vsExp and vsSin, and for vmdExp (its mode set and
//                        put back around each call) against the same entry
//
// added_ns of each calls/<step> is that call's cost; the floor's time is
// what the wrapper cannot go below with its calls through exported names,
// the kernel's what no call of the function can go below: their added_ns
// is the whole fixed cost of a call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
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

// The tables of a function of one input, found as kernel() finds vdAdd's.
template <class T>
using OneKernel = void (*)(int32_t, const T*, T*);
template <class K>
struct Tables {
  K const* ttab;
  const float* ctab;
};
template <class K>
Tables<K> tables(const char* function) {
  kernel();
  void* h = rvn_vml_serv_get_dll_handle();
  const std::string base = std::string("rvn_vml_kernel_") + function;
  return {static_cast<K const*>(dlsym(h, (base + "_ttab").c_str())),
          static_cast<const float*>(dlsym(h, (base + "_ctab").c_str()))};
}

// The wrapper's calls for a function of one input and nothing else.
template <class T, class K, auto Threader>
[[gnu::noinline]] void floor_one(const Tables<K>& t, rvn_int n, const T* a, T* out) {
  rvn_vml_serv_load_vml_dll();
  const int32_t index = kernel().index_of(rvn_vml_serv_cpu_detect());
  Threader(reinterpret_cast<const void*>(t.ttab[index]), static_cast<int32_t>(n), a, out,
           rvn_vml_serv_get_dll_handle(), t.ctab[index]);
}

template <class T, class K, auto Threader>
void one_vs_floor(benchmark::State& state, const char* function, void (*f)(rvn_int, const T*, T*), double value) {
  const int64_t n = state.range(0);
  std::vector<T> a(static_cast<size_t>(n), static_cast<T>(value)), out(a.size());
  const Tables<K> t = tables<K>(function);
  paired_batches(
      state, "floor", [&] { floor_one<T, K, Threader>(t, n, a.data(), out.data()); }, "layer",
      [&] { f(n, a.data(), out.data()); }, no_before);
}

void exp_vs_floor(benchmark::State& s) {
  one_vs_floor<double, OneKernel<double>, rvn_vml_serv_threader_d_1i_1o>(s, "dExp", vdExp, 0.5);
}
void ln_vs_floor(benchmark::State& s) {
  one_vs_floor<double, OneKernel<double>, rvn_vml_serv_threader_d_1i_1o>(s, "dLn", vdLn, 3.5);
}
void sin_vs_floor(benchmark::State& s) {
  one_vs_floor<float, OneKernel<float>, rvn_vml_serv_threader_s_1i_1o>(s, "sSin", vsSin, 0.75);
}

// The kernel-table entry at the table index of the mode in force.
template <class K>
K entry_of(const char* function) {
  return tables<K>(function).ttab[kernel().index_of(rvn_vml_serv_cpu_detect())];
}

template <class T, class Layer>
void one_vs_kernel(benchmark::State& state, const char* function, Layer layer, double value) {
  const int64_t n = state.range(0);
  std::vector<T> a(static_cast<size_t>(n), static_cast<T>(value)), out(a.size());
  const OneKernel<T> entry = entry_of<OneKernel<T>>(function);
  paired_batches(
      state, "kernel", [&] { entry(static_cast<int32_t>(n), a.data(), out.data()); }, "layer",
      [&] { layer(n, a.data(), out.data()); }, no_before);
}

void add_vs_kernel(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<double> a(static_cast<size_t>(n), 0.25), b(a.size(), 2.5), out(a.size());
  const rvn_vml_kernel_d_2i_1o entry = entry_of<rvn_vml_kernel_d_2i_1o>("dAdd");
  paired_batches(
      state, "kernel", [&] { entry(static_cast<int32_t>(n), a.data(), b.data(), out.data()); }, "layer",
      [&] { vdAdd(n, a.data(), b.data(), out.data()); }, no_before);
}
void dexp_vs_kernel(benchmark::State& s) { one_vs_kernel<double>(s, "dExp", vdExp, 0.5); }
void sexp_vs_kernel(benchmark::State& s) { one_vs_kernel<float>(s, "sExp", vsExp, 0.5); }
void ssin_vs_kernel(benchmark::State& s) { one_vs_kernel<float>(s, "sSin", vsSin, 0.75); }
void vm_dexp_vs_kernel(benchmark::State& s) {
  const int64_t mode = vmlGetMode();
  one_vs_kernel<double>(
      s, "dExp", [mode](rvn_int n, const double* a, double* y) { vmdExp(n, a, y, mode); }, 0.5);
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
BENCHMARK(exp_vs_floor)->Name("vdExp/layer_vs_floor")->ArgName("n")->Arg(1)->Arg(100)->Arg(1000);
BENCHMARK(ln_vs_floor)->Name("vdLn/layer_vs_floor")->ArgName("n")->Arg(1)->Arg(100)->Arg(1000);
BENCHMARK(sin_vs_floor)->Name("vsSin/layer_vs_floor")->ArgName("n")->Arg(1)->Arg(100)->Arg(1000);
BENCHMARK(add_vs_kernel)->Name("vdAdd/layer_vs_kernel")->ArgName("n")->Arg(1)->Arg(8)->Arg(100)->Arg(1000);
BENCHMARK(dexp_vs_kernel)->Name("vdExp/layer_vs_kernel")->ArgName("n")->Arg(1)->Arg(8)->Arg(100)->Arg(1000);
BENCHMARK(sexp_vs_kernel)->Name("vsExp/layer_vs_kernel")->ArgName("n")->Arg(1)->Arg(8)->Arg(100)->Arg(1000);
BENCHMARK(ssin_vs_kernel)->Name("vsSin/layer_vs_kernel")->ArgName("n")->Arg(1)->Arg(8)->Arg(100)->Arg(1000);
BENCHMARK(vm_dexp_vs_kernel)->Name("vmdExp/layer_vs_kernel")->ArgName("n")->Arg(1)->Arg(8)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
