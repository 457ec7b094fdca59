// The service entries in all their name variants, the pure forwards, the
// three callback chains and the exit handler, against spied core entries.
//
// The forwards are tail jumps that must hand on every register and stack
// argument untouched; the spies therefore take a long, uniform argument
// list (eight integers, six of them in registers and two on the stack, and
// nine doubles, one on the stack) and return both an integer and a double,
// so that one spy observes any entry whatever its declared arguments.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Both {  // returned in rax and xmm0
  uint64_t i;
  double d;
};
constexpr int kInts = 8, kDoubles = 9;

struct Seen {
  std::string entry;
  uint64_t i[kInts];
  double d[kDoubles];
};
std::vector<Seen> g_seen;
Both g_result = {0x0123456789abcdefULL, 0x1.5555555555555p-2};

Both seen(const char* entry, const uint64_t (&i)[kInts], const double (&d)[kDoubles]) {
  Seen s{entry, {}, {}};
  std::memcpy(s.i, i, sizeof s.i);
  std::memcpy(s.d, d, sizeof s.d);
  g_seen.push_back(s);
  return g_result;
}

using Long = Both (*)(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, double, double,
                      double, double, double, double, double, double, double);

}  // namespace

#define RVT_SPY(core)                                                                                             \
  extern "C" Both core(uint64_t i1, uint64_t i2, uint64_t i3, uint64_t i4, uint64_t i5, uint64_t i6, uint64_t i7, \
                       uint64_t i8, double d1, double d2, double d3, double d4, double d5, double d6, double d7,  \
                       double d8, double d9) {                                                                    \
    return seen(#core, {i1, i2, i3, i4, i5, i6, i7, i8}, {d1, d2, d3, d4, d5, d6, d7, d8, d9});                   \
  }

// The core entries of the service table...
#define RVN_SERV(name, NAME, cname, core, ...) RVT_SPY(core)
#define RVN_SERV_C(name, NAME, cname, fcore, ccore, ...) RVT_SPY(fcore) RVT_SPY(ccore)
#define RVN_FORWARD(name, target)
#include "service/service.def"
#undef RVN_SERV
#undef RVN_SERV_C
#undef RVN_FORWARD
// ...and the other core entries that the forwards and the exit-handler
// setters reach.
RVT_SPY(rvn_serv_lsame)
RVT_SPY(rvn_serv_second)
RVT_SPY(rvn_serv_dsecnd)
RVT_SPY(rvn_serv_allocate)
RVT_SPY(rvn_serv_deallocate)
RVT_SPY(rvn_serv_verbose_mode)
RVT_SPY(rvn_serv_print_verbose_info)
RVT_SPY(rvn_serv_verbose_output_file_mode)
RVT_SPY(rvn_serv_default_xerbla)
RVT_SPY(rvn_serv_default_progress)
RVT_SPY(rvn_serv_default_pardiso_pivot)
RVT_SPY(rvn_serv_set_xerbla)
RVT_SPY(rvn_serv_set_progress)
RVT_SPY(rvn_serv_set_pardiso_pivot)
RVT_SPY(rvn_serv_set_exit_handler)

// The library's entries, by name; each is called through the long type.
#define RVT_DECL(fn) extern "C" void fn();
#define RVN_SERV(name, NAME, cname, core, ...) \
  RVT_DECL(rvn_##name) RVT_DECL(RVN_##NAME) RVT_DECL(rvn_##name##_) RVT_DECL(cname)
#define RVN_SERV_C(name, NAME, cname, fcore, ccore, ...) RVN_SERV(name, NAME, cname, fcore)
#define RVN_FORWARD(name, target) RVT_DECL(name)
#include "service/service.def"
#undef RVN_SERV
#undef RVN_SERV_C
#undef RVN_FORWARD

extern "C" {
using rvt_exit_handler = void (*)(int32_t);
rvt_exit_handler rvn_set_exit_handler(rvt_exit_handler);
rvt_exit_handler rvn_set_exit_handler_(rvt_exit_handler);
rvt_exit_handler RVN_SET_EXIT_HANDLER(rvt_exit_handler);
rvt_exit_handler RVN_Set_Exit_Handler(rvt_exit_handler);
void rvn_serv_iface_exit(int32_t status);
}

namespace {

struct Variant {
  std::string name;
  void (*fn)();
};

struct ServiceRow {
  std::string routine;
  std::vector<Variant> fortran;
  Variant c;
  std::string fortran_core, c_core;
  std::vector<std::string> loads;  // "U64" or "I32", leading arguments in order
};

std::vector<std::string> split_loads(const char* text) {
  std::vector<std::string> loads;
  std::istringstream in(text);
  std::string w;
  while (in >> w) {
    if (w.back() == ',') w.pop_back();
    loads.push_back(w);
  }
  return loads;
}

const std::vector<ServiceRow>& service_rows() {
  static const std::vector<ServiceRow> all = {
#define RVT_V(fn) \
  Variant { #fn, &fn }
#define RVN_SERV_C(name, NAME, cname, fcore, ccore, ...)                                 \
  ServiceRow{#name,        {RVT_V(rvn_##name), RVT_V(RVN_##NAME), RVT_V(rvn_##name##_)}, \
             RVT_V(cname), #fcore,                                                       \
             #ccore,       split_loads(#__VA_ARGS__)},
#define RVN_SERV(name, NAME, cname, core, ...) RVN_SERV_C(name, NAME, cname, core, core, __VA_ARGS__)
#define RVN_FORWARD(name, target)
#include "service/service.def"
#undef RVN_SERV
#undef RVN_SERV_C
#undef RVN_FORWARD
  };
  return all;
}

struct Forward {
  Variant from;
  std::string target;
};

const std::vector<Forward>& forwards() {
  static const std::vector<Forward> all = {
#define RVN_SERV(...)
#define RVN_SERV_C(...)
#define RVN_FORWARD(name, target) Forward{RVT_V(name), #target},
#include "service/service.def"
#undef RVN_SERV
#undef RVN_SERV_C
#undef RVN_FORWARD
  };
  return all;
}

// The argument list every call passes, unless a test replaces a value.
struct Call {
  uint64_t i[kInts];
  double d[kDoubles];
  Call() {
    for (int k = 0; k < kInts; ++k) i[k] = 0xa5a5000000000000ULL + 0x1111 * static_cast<uint64_t>(k + 1);
    for (int k = 0; k < kDoubles; ++k) d[k] = 1.0 / (k + 3);
  }
  Both operator()(void (*fn)()) const {
    return reinterpret_cast<Long>(fn)(i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], d[0], d[1], d[2], d[3], d[4],
                                      d[5], d[6], d[7], d[8]);
  }
};

// The one call the spies saw reached `entry` with every argument of
// `call` and handed back the spies' result untouched.
void expect_passed_through(const Call& call, const std::string& entry, const Both& got) {
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].entry, entry);
  for (int k = 0; k < kInts; ++k) EXPECT_EQ(g_seen[0].i[k], call.i[k]) << "argument " << k + 1;
  for (int k = 0; k < kDoubles; ++k) EXPECT_EQ(g_seen[0].d[k], call.d[k]) << "double " << k + 1;
  EXPECT_EQ(got.i, g_result.i);
  EXPECT_EQ(got.d, g_result.d);
}

// Values behind the addresses that the Fortran-convention variants load.
// Each sits at the very end of a readable page followed by an inaccessible
// one, so a load wider than the table says faults.
class GuardedCells {
 public:
  explicit GuardedCells(int count) : count_(count) {
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    base_ = static_cast<unsigned char*>(mmap(nullptr, 2 * page_ * static_cast<size_t>(count), PROT_READ | PROT_WRITE,
                                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (base_ == MAP_FAILED) throw std::runtime_error("mmap");
    for (int k = 0; k < count; ++k) mprotect(base_ + (2 * k + 1) * page_, page_, PROT_NONE);
  }
  ~GuardedCells() { munmap(base_, 2 * page_ * static_cast<size_t>(count_)); }
  template <class T>
  T* cell(int k, T value) {
    T* p = reinterpret_cast<T*>(base_ + (2 * k + 1) * page_ - sizeof(T));
    *p = value;
    return p;
  }

 private:
  int count_;
  size_t page_;
  unsigned char* base_;
};

TEST(ServiceEntries, FortranVariantsLoadTheirValuesAtTheTableWidthsAndPassTheRest) {
  for (const ServiceRow& row : service_rows()) {
    for (const Variant& v : row.fortran) {
      SCOPED_TRACE(v.name);
      const int loads = static_cast<int>(row.loads.size());
      GuardedCells cells(loads > 0 ? loads : 1);
      Call call;
      std::vector<uint64_t> want(call.i, call.i + kInts);
      for (int k = 0; k < loads; ++k) {
        if (row.loads[k] == "U64") {
          const uint64_t value = 0x0000000500000000ULL + 0x77 * static_cast<uint64_t>(k + 1);  // above 2^32
          call.i[k] = reinterpret_cast<uint64_t>(cells.cell<uint64_t>(k, value));
          want[k] = value;
        } else {
          ASSERT_EQ(row.loads[k], "I32");
          const int32_t value = 4 + k;
          call.i[k] = reinterpret_cast<uint64_t>(cells.cell<int32_t>(k, value));
          want[k] = static_cast<uint32_t>(value);
        }
      }
      g_seen.clear();
      const Both got = call(v.fn);
      ASSERT_EQ(g_seen.size(), 1u);
      EXPECT_EQ(g_seen[0].entry, row.fortran_core);
      for (int k = 0; k < kInts; ++k) {
        // A 32-bit value is only defined in the low half of its register.
        const bool narrow = k < loads && row.loads[k] == "I32";
        EXPECT_EQ(narrow ? static_cast<uint32_t>(g_seen[0].i[k]) : g_seen[0].i[k], want[k]) << "argument " << k + 1;
      }
      for (int k = 0; k < kDoubles; ++k) EXPECT_EQ(g_seen[0].d[k], call.d[k]) << "double " << k + 1;
      EXPECT_EQ(got.i, g_result.i);
      EXPECT_EQ(got.d, g_result.d);
    }
  }
}

// A 32-bit load at the address of a 64-bit integer reads its low half.
TEST(ServiceEntries, A32BitLoadOfA64BitIntegerYieldsItsLowHalf) {
  const int64_t threads = (int64_t{1} << 32) + 4;
  Call call;
  call.i[0] = reinterpret_cast<uint64_t>(&threads);
  g_seen.clear();
  call(&rvn_set_num_threads_);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].entry, "rvn_serv_set_num_threads");
  EXPECT_EQ(static_cast<int32_t>(g_seen[0].i[0]), 4);
}

TEST(ServiceEntries, CConventionVariantsPassEveryArgumentUnchanged) {
  for (const ServiceRow& row : service_rows()) {
    SCOPED_TRACE(row.c.name);
    Call call;
    g_seen.clear();
    const Both got = call(row.c.fn);
    expect_passed_through(call, row.c_core, got);
  }
}

// What each routine's Fortran-convention variants read through their
// addresses, and its C-convention name, as published.
TEST(ServiceEntries, LoadWidthsAndNamesAreThePublishedOnes) {
  struct Published {
    const char* c_name;
    std::vector<std::string> loads;
  };
  const std::map<std::string, Published> published = {
      {"calloc", {"RVN_calloc", {"U64", "U64", "I32"}}},
      {"cbwr_get", {"RVN_CBWR_Get", {"I32"}}},
      {"cbwr_get_auto_branch", {"RVN_CBWR_Get_Auto_Branch", {}}},
      {"cbwr_set", {"RVN_CBWR_Set", {"I32"}}},
      {"disable_fast_mm", {"RVN_Disable_Fast_MM", {}}},
      {"enable_instructions", {"RVN_Enable_Instructions", {"I32"}}},
      {"finalize", {"RVN_Finalize", {}}},
      {"free", {"RVN_free", {"U64"}}},
      {"free_buffers", {"RVN_Free_Buffers", {}}},
      {"get_clocks_frequency", {"RVN_Get_Clocks_Frequency", {}}},
      {"get_cpu_clocks", {"RVN_Get_Cpu_Clocks", {}}},
      {"get_cpu_frequency", {"RVN_Get_Cpu_Frequency", {}}},
      {"get_max_cpu_frequency", {"RVN_Get_Max_Cpu_Frequency", {}}},
      {"get_version", {"RVN_Get_Version", {}}},
      {"get_version_string", {"RVN_Get_Version_String", {}}},
      {"malloc", {"RVN_malloc", {"U64", "I32"}}},
      {"mem_stat", {"RVN_Mem_Stat", {}}},
      {"hxa_register_memory", {"RVN_HXA_register_memory", {"I32"}}},
      {"peak_mem_usage", {"RVN_Peak_Mem_Usage", {"I32"}}},
      {"realloc", {"RVN_realloc", {"U64", "U64"}}},
      {"set_env_mode", {"RVN_Set_Env_Mode", {"I32"}}},
      {"set_memory_limit", {"RVN_Set_Memory_Limit", {"I32", "U64"}}},
      {"set_mpi", {"RVN_Set_mpi", {"I32"}}},
      {"thread_free_buffers", {"RVN_Thread_Free_Buffers", {}}},
      {"verbose", {"RVN_Verbose", {"I32"}}},
      {"verbose_output_file", {"RVN_Verbose_Output_File", {}}},
      {"domain_get_max_threads", {"RVN_Domain_Get_Max_Threads", {"I32"}}},
      {"domain_set_num_threads", {"RVN_Domain_Set_Num_Threads", {"I32", "I32"}}},
      {"get_dynamic", {"RVN_Get_Dynamic", {}}},
      {"get_max_threads", {"RVN_Get_Max_Threads", {}}},
      {"get_num_stripes", {"RVN_Get_Num_Stripes", {}}},
      {"set_dynamic", {"RVN_Set_Dynamic", {"I32"}}},
      {"set_num_stripes", {"RVN_Set_Num_Stripes", {"I32"}}},
      {"set_num_threads", {"RVN_Set_Num_Threads", {"I32"}}},
      {"set_num_threads_local", {"RVN_Set_Num_Threads_Local", {"I32"}}},
  };
  std::set<std::string> seen;
  for (const ServiceRow& row : service_rows()) {
    SCOPED_TRACE(row.routine);
    seen.insert(row.routine);
    const auto it = published.find(row.routine);
    ASSERT_NE(it, published.end()) << "not a published service routine";
    EXPECT_EQ(row.c.name, it->second.c_name);
    EXPECT_EQ(row.loads, it->second.loads);
    EXPECT_EQ(row.fortran_core, "rvn_serv_" + row.routine);
  }
  for (const auto& entry : published) EXPECT_TRUE(seen.count(entry.first)) << entry.first << " is missing";
}

TEST(ServiceEntries, OnlyTheVersionStringHasACConventionCoreEntryOfItsOwn) {
  for (const ServiceRow& row : service_rows()) {
    if (row.routine == "get_version_string") {
      EXPECT_EQ(row.fortran_core, "rvn_serv_get_version_string");
      EXPECT_EQ(row.c_core, "rvn_serv_get_version_string_c");
      EXPECT_EQ(row.c.name, "RVN_Get_Version_String");
    } else {
      EXPECT_EQ(row.fortran_core, row.c_core) << row.routine;
    }
  }
}

TEST(Forwards, AreThePublishedNamesWithThePublishedTargets) {
  const std::map<std::string, std::string> published = {
      {"lsame", "rvn_serv_lsame"},
      {"LSAME", "rvn_serv_lsame"},
      {"lsame_", "rvn_serv_lsame"},
      {"rvn_lapack__lsame_", "rvn_serv_lsame"},
      {"second", "rvn_serv_second"},
      {"SECOND", "rvn_serv_second"},
      {"second_", "rvn_serv_second"},
      {"dsecnd", "rvn_serv_dsecnd"},
      {"DSECND", "rvn_serv_dsecnd"},
      {"dsecnd_", "rvn_serv_dsecnd"},
      {"rvn_serv_iface_allocate", "rvn_serv_allocate"},
      {"rvn_serv_iface_deallocate", "rvn_serv_deallocate"},
      {"rvn_serv_iface_malloc", "rvn_serv_malloc"},
      {"rvn_serv_iface_free", "rvn_serv_free"},
      {"rvn_serv_iface_dsecnd", "rvn_serv_dsecnd"},
      {"rvn_serv_iface_verbose_mode", "rvn_serv_verbose_mode"},
      {"rvn_serv_iface_print_verbose_info", "rvn_serv_print_verbose_info"},
      {"rvn_serv_iface_verbose_output_file_mode", "rvn_serv_verbose_output_file_mode"},
      {"rvn_set_xerbla", "rvn_serv_set_xerbla"},
      {"RVN_SET_XERBLA", "rvn_serv_set_xerbla"},
      {"rvn_set_xerbla_", "rvn_serv_set_xerbla"},
      {"rvn_set_progress", "rvn_serv_set_progress"},
      {"RVN_SET_PROGRESS", "rvn_serv_set_progress"},
      {"rvn_set_progress_", "rvn_serv_set_progress"},
      {"rvn_set_pardiso_pivot", "rvn_serv_set_pardiso_pivot"},
      {"RVN_SET_PARDISO_PIVOT", "rvn_serv_set_pardiso_pivot"},
      {"rvn_set_pardiso_pivot_", "rvn_serv_set_pardiso_pivot"},
  };
  std::map<std::string, std::string> target_of;
  for (const Forward& f : forwards()) target_of[f.from.name] = f.target;
  for (const auto& [name, target] : published) {
    ASSERT_TRUE(target_of.count(name)) << name << " is not a forward";
    EXPECT_EQ(target_of[name], target) << name;
  }
}

// lsame and its variants, second, dsecnd, the in-layer helpers and the
// callback setters: every argument (the setters' function itself, lsame's
// hidden lengths as given) and the result go through untouched.
TEST(Forwards, ReachTheirCoreEntryWithEveryArgumentAndTheResultUntouched) {
  int checked = 0;
  for (const Forward& f : forwards()) {
    if (f.target.rfind("rvn_serv_", 0) != 0) continue;  // a hop of a chain: below
    SCOPED_TRACE(f.from.name + " -> " + f.target);
    ++checked;
    Call call;
    call.i[0] = reinterpret_cast<uint64_t>(&rvn_serv_iface_exit);  // a function, as the setters take
    call.i[2] = 3, call.i[3] = 5;                                  // lengths, as lsame takes them
    g_seen.clear();
    const Both got = call(f.from.fn);
    expect_passed_through(call, f.target, got);
  }
  EXPECT_GT(checked, 0);
}

// Each chain entered at any of its names reaches the core's default with a
// long argument list, stack arguments included, and its result, untouched.
TEST(CallbackChains, PassAnyArgumentListThroughEveryHopToTheCoreDefault) {
  const std::map<std::string, std::vector<std::string>> chains = {
      {"rvn_serv_default_xerbla", {"cdecl_xerbla", "xerbla", "xerbla_", "XERBLA_", "XERBLA"}},
      {"rvn_serv_default_progress",
       {"cdecl_progress", "rvn_progress", "rvn_progress_", "RVN_PROGRESS_", "RVN_PROGRESS"}},
      {"rvn_serv_default_pardiso_pivot",
       {"cdecl_pardiso_pivot", "rvn_pardiso_pivot", "rvn_pardiso_pivot_", "RVN_PARDISO_PIVOT_", "RVN_PARDISO_PIVOT"}},
  };
  std::map<std::string, void (*)()> by_name;
  for (const Forward& f : forwards()) by_name[f.from.name] = f.from.fn;
  for (const auto& [fallback, names] : chains) {
    for (size_t h = 0; h < names.size(); ++h) {
      SCOPED_TRACE(names[h]);
      ASSERT_TRUE(by_name.count(names[h])) << "not a forward of the service table";
      // Each hop continues at the next name of the chain.
      const std::string next = h + 1 < names.size() ? names[h + 1] : fallback;
      const auto hop =
          std::find_if(forwards().begin(), forwards().end(), [&](const Forward& f) { return f.from.name == names[h]; });
      EXPECT_EQ(hop->target, next);
      Call call;
      g_seen.clear();
      const Both got = call(by_name[names[h]]);
      expect_passed_through(call, fallback, got);
    }
  }
}

// ------------------------------------------------------------ exit handler

int32_t g_handled = -1;
void handler(int32_t status) { g_handled = status; }

// Each runs in a freshly started copy of this program, in which no exit
// handler has been registered yet.
class ExitHandler : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ExitHandler, WithNoneRegisteredTheProcessEndsWithTheStatus) {
  EXPECT_EXIT(rvn_serv_iface_exit(2), testing::ExitedWithCode(2), "");
}

TEST_F(ExitHandler, ARegisteredHandlerIsCalledWithTheStatusAndTheCallReturns) {
  const std::pair<const char*, rvt_exit_handler (*)(rvt_exit_handler)> setters[] = {
      {"rvn_set_exit_handler", rvn_set_exit_handler},
      {"rvn_set_exit_handler_", rvn_set_exit_handler_},
      {"RVN_SET_EXIT_HANDLER", RVN_SET_EXIT_HANDLER},
      {"RVN_Set_Exit_Handler", RVN_Set_Exit_Handler},
  };
  for (const auto& [name, setter] : setters) {
    SCOPED_TRACE(name);
    EXPECT_EXIT(
        {
          g_seen.clear();
          // The setter stores the function itself and hands it to the core.
          const rvt_exit_handler back = setter(handler);
          const bool core_told = g_seen.size() == 1 && g_seen[0].entry == "rvn_serv_set_exit_handler" &&
                                 g_seen[0].i[0] == reinterpret_cast<uint64_t>(&handler);
          const bool result = reinterpret_cast<uint64_t>(back) == g_result.i;
          rvn_serv_iface_exit(2);
          std::fprintf(stderr, "core told %d, result %d, handled %d\n", core_told, result, g_handled);
          std::_Exit(core_told && result && g_handled == 2 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

TEST_F(ExitHandler, AfterANullHandlerTheProcessEndsAgain) {
  EXPECT_EXIT(
      {
        rvn_set_exit_handler(handler);
        rvn_set_exit_handler_(nullptr);
        rvn_serv_iface_exit(3);
        std::_Exit(0);
      },
      testing::ExitedWithCode(3), "");
}

}  // namespace
