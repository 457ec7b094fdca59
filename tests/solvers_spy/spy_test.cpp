// Every name of every solver row, called through the dynamic linker with
// distinct argument values, against core entries and hook installers that
// this program defines: the hooks the row installs, in order, before its
// core entry; every argument in its place, bit for bit (a 32-bit argument
// at its width); the trailing 32-bit 1 of the predefined eigensolver
// drivers and nothing more; the core's result at its width.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "rvn/core/service.h"
#include "rvn/core/solvers.h"
#include "rvn/names.h"

namespace {

struct Seen {
  std::string what;  // "xerbla", "progress", "pivot" or the core entry's name
  std::vector<uint64_t> args;
  const void* adapter = nullptr;
};
std::vector<Seen> g_seen;

template <class T>
uint64_t bits(T v) {
  if constexpr (sizeof(T) == 4) return static_cast<uint32_t>(v);
  else return reinterpret_cast<uint64_t>(reinterpret_cast<const void*>(v));
}
inline uint64_t bits(rvn_int v) { return static_cast<uint64_t>(v); }

// Results the spies return: the 64-bit one with both halves set, the 32-bit
// one negative.
constexpr uint64_t kWide = 0x8123456789abcdefULL;
constexpr int32_t kNarrow = -123456789;
template <class R>
R spy_result() {
  if constexpr (std::is_same_v<R, rvn_int>) return static_cast<rvn_int>(kWide);
  else if constexpr (std::is_same_v<R, int32_t>) return kNarrow;
}

}  // namespace

#define RVT_BITS_(k, n) bits(n),
#define RVT_TAIL_ONE , static_cast<uint64_t>(static_cast<uint32_t>(one))
#define RVT_TAIL_NONE
extern "C" {
int rvn_serv_set_xerbla_interface(rvn_xerbla_fn a) {
  g_seen.push_back({"xerbla", {}, reinterpret_cast<const void*>(a)});
  return 0;
}
int rvn_serv_set_progress_interface(rvn_progress_fn a) {
  g_seen.push_back({"progress", {}, reinterpret_cast<const void*>(a)});
  return 0;
}
int rvn_serv_set_pardiso_pivot(rvn_pivot_fn a) {
  g_seen.push_back({"pivot", {}, reinterpret_cast<const void*>(a)});
  return 0;
}
#define RVN_SOLVER(l, U, spelling, names, core, hooks, tail, R, ...)                             \
  RVN_CORE_RESULT(R) rvn_##core##_##l(RVN_PARAMS(__VA_ARGS__) RVN_SOLVER_TAIL_PARAM_##tail) {  \
    g_seen.push_back({"rvn_" #core "_" #l,                                                     \
                      {RVN_PP_FOR_EACH(RVT_BITS_, RVN_PP_NOTHING, __VA_ARGS__) 0 RVT_TAIL_##tail}}); \
    g_seen.back().args.erase(g_seen.back().args.begin() + RVN_PP_NARG(__VA_ARGS__));            \
    return spy_result<RVN_CORE_RESULT(R)>();                                                   \
  }
#include "solvers/direct.def"
#include "solvers/cluster.def"
#include "solvers/trust_region.def"
#include "solvers/iterative.def"
#include "solvers/feast.def"
#undef RVN_SOLVER
}

namespace {

enum class Res { None, Wide, Narrow };
template <class R>
constexpr Res res_of() {
  if constexpr (std::is_same_v<R, rvn_int>) return Res::Wide;
  else if constexpr (std::is_same_v<R, int32_t>) return Res::Narrow;
  else return Res::None;
}

// A row as the test sees it: its names, core entry, hooks, whether the 1
// follows, its result, its argument count and which arguments are 32-bit.
struct Row {
  std::vector<std::string> names;
  std::string core;
  std::vector<std::string> hooks;
  bool one;
  Res result;
  std::vector<bool> narrow;
};

#define RVT_HOOKS_XPP {"xerbla", "progress", "pivot"}
#define RVT_HOOKS_P {"progress"}
#define RVT_HOOKS_NONE {}
#define RVT_NARROW_(k, n) (sizeof(RVN_KTYPE(k)) == 4),
#define RVT_NAME_(name, ctx) #name,
#define RVN_SOLVER(l, U, spelling, names, core, hooks, tail, R, ...)                        \
  {{RVN_NAMES_##names(RVT_NAME_, ~, l, U)}, "rvn_" #core "_" #l, RVT_HOOKS_##hooks,      \
   std::string(#tail) == "ONE", res_of<RVN_CORE_RESULT(R)>(),                            \
   {RVN_PP_FOR_EACH(RVT_NARROW_, RVN_PP_NOTHING, __VA_ARGS__)}},
const std::vector<Row> kRows = {
#include "solvers/direct.def"
#include "solvers/cluster.def"
#include "solvers/trust_region.def"
#include "solvers/iterative.def"
#include "solvers/feast.def"
};
#undef RVN_SOLVER

// Calls an entry of n 64-bit arguments (a 32-bit parameter reads the low
// half of its register or slot) and returns its result register.
template <size_t... I>
uint64_t call_n(void* fn, const std::vector<uint64_t>& a, std::index_sequence<I...>) {
  using F = uint64_t (*)(decltype(I, uint64_t{})...);
  return reinterpret_cast<F>(fn)(a[I]...);
}
template <size_t N>
uint64_t call_if(void* fn, const std::vector<uint64_t>& a) {
  if (a.size() == N) return call_n(fn, a, std::make_index_sequence<N>{});
  if constexpr (N < 20) return call_if<N + 1>(fn, a);
  ADD_FAILURE() << "too many arguments";
  return 0;
}

TEST(SolverFrame, EveryNameOfEveryRow) {
  size_t names = 0;
  for (const Row& r : kRows) {
    for (const std::string& n : r.names) {
      SCOPED_TRACE(n);
      void* fn = dlsym(RTLD_DEFAULT, n.c_str());
      ASSERT_NE(fn, nullptr);
      ++names;
      // Distinct values, with both halves set, and all-null calls.
      for (int nulls = 0; nulls < 2; ++nulls) {
        std::vector<uint64_t> a;
        for (size_t i = 0; i < r.narrow.size(); ++i)
          a.push_back(nulls ? 0 : 0xa5a5000000000000ULL + (names << 16) + (i + 1) * 0x101);
        g_seen.clear();
        uint64_t got = call_if<1>(fn, a);
        ASSERT_EQ(g_seen.size(), r.hooks.size() + 1);
        for (size_t h = 0; h < r.hooks.size(); ++h) {
          EXPECT_EQ(g_seen[h].what, r.hooks[h]);
          const void* want = r.hooks[h] == "xerbla"     ? reinterpret_cast<const void*>(&cdecl_xerbla)
                             : r.hooks[h] == "progress" ? reinterpret_cast<const void*>(&cdecl_progress)
                                                        : reinterpret_cast<const void*>(&cdecl_pardiso_pivot);
          EXPECT_EQ(g_seen[h].adapter, want);
        }
        const Seen& core = g_seen.back();
        EXPECT_EQ(core.what, r.core);
        std::vector<uint64_t> want;
        for (size_t i = 0; i < a.size(); ++i) want.push_back(r.narrow[i] ? static_cast<uint32_t>(a[i]) : a[i]);
        if (r.one) want.push_back(1);
        EXPECT_EQ(core.args, want);
        if (r.result == Res::Wide) EXPECT_EQ(got, kWide);
        if (r.result == Res::Narrow) EXPECT_EQ(static_cast<int32_t>(got), kNarrow);
      }
    }
  }
  EXPECT_EQ(names, 669u);
}

// The irregular upper-case names of the last cluster row, and no
// all-capital form of it.
TEST(SolverFrame, ClusterUpperNamesKeepTheLetterGroup) {
  for (const char* n : {"CLUSTER_SPARSE_SOLVER_sc_64_2D", "CLUSTER_SPARSE_SOLVER_sc_64_2D_",
                        "CLUSTER_SPARSE_SOLVER_sc_64_2D__"})
    EXPECT_NE(dlsym(RTLD_DEFAULT, n), nullptr) << n;
  for (const char* n : {"CLUSTER_SPARSE_SOLVER_SC_64_2D", "CLUSTER_SPARSE_SOLVER_SC_64_2D_",
                        "CLUSTER_SPARSE_SOLVER_SC_64_2D__"})
    EXPECT_EQ(dlsym(RTLD_DEFAULT, n), nullptr) << n;
}

}  // namespace
