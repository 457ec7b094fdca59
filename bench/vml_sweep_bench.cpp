// Every real vector function through the library, in both precisions,
// against the loop a user would write (vml_sweep_loops.cpp, vectorised
// with the C library's vector functions where it has them; built for
// AVX2, and for AVX-512 where the run takes the AVX-512 kernels), in the
// same run: <vdF|vsF>/library_vs_user at n = 100, 1000 and 10^6, in the
// default mode. Each row's label states its baseline exactly: the loop's
// flags, or SLEEF's function by its name. The functions come from the library's own tables, so that
// none is left out; a function without a row in the loops' table stops the
// program, one whose row has no loop (nothing in the C library computes
// it) is listed on stderr and not timed. Each iteration calls both, in
// alternating order (paired_timing.hpp); ratio = library / loop.
// Beside each, <vdF|vsF>/library_vs_floor where SLEEF has a function of
// the accuracy the mode needs: the same against SLEEF's function called
// directly over the vector (vml_sweep_floor.cpp); for the reciprocal, the
// quotient, the root and its reciprocal against the plain loop built
// without -ffast-math, which rounds each quotient and root once as the
// library must, and for the round to nearest against the plain loop of a
// form exact in every rounding direction (vml_sweep_rounded.cpp). With RVN_BENCH_VML_MODE
// set to la or ep the library runs in that mode, against the user's loops
// alone (the floors are SLEEF's high-accuracy functions).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/paired_timing.hpp"
#include "bench/vml_loop_args.hpp"
#include "bench/vml_sweep_loops.hpp"
#include "rvn_vml.h"

namespace {

// The user's loops of the width the run's kernels take, and their flags.
const bool kWide = sweep_wide();
const SweepRow* const kRows = kWide ? kSweepRowsAvx512 : kSweepRows;
const int kRowCount = kWide ? kSweepRowCountAvx512 : kSweepRowCount;
const std::string kLoopLabel = std::string("loop ") + (kWide ? kSweepLoopFlagsAvx512 : kSweepLoopFlags);
// The correctly rounded floors of that width, and their flags.
const SweepFloor* const kRounded = kWide ? kSweepRoundedFloorsAvx512 : kSweepRoundedFloors;
const int kRoundedCount = kWide ? kSweepRoundedFloorCountAvx512 : kSweepRoundedFloorCount;
const std::string kRoundedLabel = std::string("loop ") + (kWide ? kSweepRoundedFlagsAvx512 : kSweepRoundedFlags);

const SweepRow* row_of(const char* name) {
  for (int i = 0; i < kRowCount; ++i)
    if (std::strcmp(kRows[i].name, name) == 0) return &kRows[i];
  std::fprintf(stderr, "vml sweep: no row for %s in the loops' table\n", name);
  std::exit(2);
}
template <class T> const SweepLoops<T>& loops_of(const SweepRow& r) {
  if constexpr (std::is_same_v<T, double>) return r.d;
  else return r.s;
}

// SLEEF's row for a function of the tables, or the correctly rounded
// plain loop's, none where neither has a row.
const SweepFloor* floor_in(const char* name, const SweepFloor* rows, int count) {
  for (int i = 0; i < count; ++i)
    if (std::strcmp(rows[i].name, name) == 0) return &rows[i];
  return nullptr;
}
template <class T> SweepLoops<T> loops_of(const SweepFloor& f) {
  if constexpr (std::is_same_v<T, double>) return f.d;
  else return f.s;
}
struct Floor {
  const SweepFloor* row;
  bool rounded;
};
template <class T> Floor floor_row(const char* name) {
  const SweepFloor* sleef = floor_in(name, kSweepFloors, kSweepFloorCount);
  if (sleef != nullptr && (loops_of<T>(*sleef).one != nullptr || loops_of<T>(*sleef).two != nullptr)) return {sleef, false};
  return {floor_in(name, kRounded, kRoundedCount), true};
}
template <class T> SweepLoops<T> floor_of(const char* name) {
  const Floor f = floor_row<T>(name);
  return f.row != nullptr ? loops_of<T>(*f.row) : SweepLoops<T>{};
}
// The floor's label: SLEEF's function by its name at the run's width, in
// its form ("plain" the function alone), or the rounded loop's flags.
template <class T> std::string floor_label(const char* name) {
  const Floor f = floor_row<T>(name);
  if (f.row == nullptr) return {};
  if (f.rounded) return kRoundedLabel;
  const bool d = std::is_same_v<T, double>;
  const std::string width = kWide ? (d ? "d8_" : "f16_") : (d ? "d4_" : "f8_");
  const std::string fn = std::string("Sleef_") + f.row->fn + width + f.row->acc + (kWide ? "avx512f" : "avx2");
  return std::strcmp(f.row->form, "plain") == 0 || std::strcmp(f.row->form, "plain2") == 0
             ? fn
             : std::string(f.row->form) + " of " + fn;
}

// The mode the library runs in: the default (high accuracy), or the one
// RVN_BENCH_VML_MODE names.
int32_t mode_asked() {
  const char* m = std::getenv("RVN_BENCH_VML_MODE");
  if (m == nullptr) return 0;
  if (std::strcmp(m, "la") == 0) return RVN_VML_LA;
  if (std::strcmp(m, "ep") == 0) return RVN_VML_EP;
  return 0;
}
const int32_t kMode = mode_asked();
const bool kOtherMode = kMode != 0;

// The library's function and a baseline (the user's loop, or SLEEF's),
// timed against each other as <lib_name>/<versus>.
template <class T, class Lib, class Base>
void add_versus(const char* lib_name, const char* versus, const std::string& label, const SweepRow& r, Lib lib,
                Base user) {
  auto* b = benchmark::RegisterBenchmark((std::string(lib_name) + "/" + versus).c_str(),
                                         [&r, lib, user, label](benchmark::State& state) {
    const int64_t n = state.range(0);
    const auto a = spread<T>(n, r.lo, r.hi), z = spread<T>(n, r.lo2, r.hi2);
    std::vector<T> y(a.size()), y2(a.size());
    const T k = static_cast<T>(r.lo2);
    const auto call = [&](auto f) {
      if constexpr (std::is_invocable_v<decltype(f), int64_t, const T*, T*>) f(n, a.data(), y.data());
      else if constexpr (std::is_invocable_v<decltype(f), int64_t, const T*, const T*, T*>) f(n, a.data(), z.data(), y.data());
      else if constexpr (std::is_invocable_v<decltype(f), int64_t, const T*, T*, T*>) f(n, a.data(), y.data(), y2.data());
      else if constexpr (std::is_invocable_v<decltype(f), int64_t, const T*, T, T*>) f(n, a.data(), k, y.data());
      else f(n, a.data(), z.data(), T(2), T(-1), T(0.5), T(3), y.data());
    };
    paired_timing(state, [&] { call(user); }, [&] { call(lib); });
    ratio(state);
    state.SetLabel(label);
  });
  b->ArgName("n")->Arg(100)->Arg(1000)->Arg(1000000);
}

template <class T, class Lib, class User>
void add(const char* lib_name, const SweepRow& r, Lib lib, User user, User floor = nullptr) {
  if (user == nullptr) {
    std::fprintf(stderr, "vml sweep: %s has no loop of the C library's functions to compare with\n", lib_name);
  } else {
    add_versus<T>(lib_name, "library_vs_user", kLoopLabel, r, lib, user);
  }
  if (floor != nullptr && !kOtherMode)
    add_versus<T>(lib_name, "library_vs_floor", floor_label<T>(r.name), r, lib, floor);
}

template <class T, class F> void add_one(const char* lib_name, const char* f, F lib) {
  if constexpr (std::is_same_v<F, void (*)(rvn_int, const T*, T*)>) {
    const SweepRow& r = *row_of(f);
    add<T>(lib_name, r, lib, loops_of<T>(r).one, floor_of<T>(f).one);
  }
}
template <class T, class F> void add_two(const char* lib_name, const char* f, F lib) {
  if constexpr (std::is_same_v<F, void (*)(rvn_int, const T*, const T*, T*)>) {
    const SweepRow& r = *row_of(f);
    add<T>(lib_name, r, lib, loops_of<T>(r).two, floor_of<T>(f).two);
  }
}

void register_all() {
  for (int i = 0; i < kSweepFloorCount; ++i) row_of(kSweepFloors[i].name);  // a floor of a function of the tables
  for (int i = 0; i < kRoundedCount; ++i) row_of(kRounded[i].name);
#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE) add_one<float>(NAME, #F, v##p##F);
#include "vml/tables/real_single.def"
#undef RVN_VML_1
#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE) add_one<double>(NAME, #F, v##p##F);
#include "vml/tables/real_double.def"
#undef RVN_VML_1
#define RVN_VML_2(p, P, F, UF, lf, NAME, S, RULE) add_two<float>(NAME, #F, &v##p##F), add_two<double>(NAME, #F, &v##p##F);
#include "vml/tables/two_inputs.def"
#undef RVN_VML_2
  const SweepRow &powx = *row_of("Powx"), &sincos = *row_of("SinCos"), &modf = *row_of("Modf"),
                 &linear = *row_of("LinearFrac");
  add<double>("vdPowx", powx, vdPowx, powx.d.scalar);
  add<float>("vsPowx", powx, vsPowx, powx.s.scalar);
  add<double>("vdSinCos", sincos, vdSinCos, sincos.d.pair);
  add<float>("vsSinCos", sincos, vsSinCos, sincos.s.pair);
  add<double>("vdModf", modf, vdModf, modf.d.pair);
  add<float>("vsModf", modf, vsModf, modf.s.pair);
  add<double>("vdLinearFrac", linear, vdLinearFrac, linear.d.linear);
  add<float>("vsLinearFrac", linear, vsLinearFrac, linear.s.linear);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (kOtherMode) vmlSetMode((vmlGetMode() & ~RVN_VML_ACCURACY_MASK) | kMode);
  register_all();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
