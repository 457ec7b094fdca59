// The frame of the double, complex and multi-argument vector functions
// watched from outside: this program defines the core's threaders, the
// loader's symbol lookup and handle, and the mode and status setters, so
// that the library's calls to them land here (the latter are passed on to
// the library's own). The lookup hands out tables of spy kernels for pack
// and unpack. Chunks are checked on made-up addresses that are never
// touched, so counts beyond 2^31 need no memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "rows.hpp"
#include "rvn/core/vml.h"
#include "rvn_vml.h"
#include "standin/vml/rvn_vml_kernel.h"
#include "tests/vml_functions/spy_support.hpp"

namespace {

struct Chunk {
  std::string shape;
  const void* kernel;
  int32_t n;
  std::vector<uintptr_t> arrays;  // inputs, then outputs
  void* handle;
  std::vector<double> scalars;
  float constant;
};
std::vector<Chunk> g_chunks;
std::vector<std::string> g_events;  // lookups, handles, mode and status changes, chunks, kernel calls
std::set<std::string> g_looked_up;  // every symbol the library has looked up in this process
std::function<void()> g_after_chunk;  // runs after each chunk is recorded

struct PackCall {
  int index;  // of the spy in its table
  int64_t n;
  uintptr_t a, third, fourth;
  int32_t form;
};
std::vector<PackCall> g_pack_calls;

struct Report {
  std::string name;
  rvn_int position;
};
std::vector<Report> g_reports;

using vml_spy::next_symbol;

uintptr_t addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

void chunk(const char* shape, const void* kernel, int32_t n, std::vector<uintptr_t> arrays, void* handle,
           std::vector<double> scalars, float constant) {
  g_chunks.push_back({shape, kernel, n, std::move(arrays), handle, std::move(scalars), constant});
  g_events.push_back("chunk");
  if (g_after_chunk) g_after_chunk();
}

// Pack and unpack kernels take (count, a, third, fourth, form), the middle
// two an address or an increment: all of them integer-class arguments, so
// one spy signature receives every form as the library passes it.
template <int Index>
void pack_spy(int64_t n, const void* a, uintptr_t third, uintptr_t fourth, int32_t form) {
  g_pack_calls.push_back({Index, n, addr(a), third, fourth, form});
  g_events.push_back("kernel");
}
void* const kPackSpies[3] = {reinterpret_cast<void*>(pack_spy<0>), reinterpret_cast<void*>(pack_spy<1>),
                             reinterpret_cast<void*>(pack_spy<2>)};
const float kPackConstants[3] = {7, 8, 9};

bool is_pack_table(const std::string& name) {
  return name.find("ack") != std::string::npos && name.rfind("rvn_vml_kernel_", 0) == 0;
}

}  // namespace

extern "C" {

void xerbla(const char* name, const rvn_int* position, int32_t length) {
  g_reports.push_back({std::string(name, static_cast<size_t>(length)), *position});
}

void* rvn_vml_serv_load_vml_func(const char* name) {
  static auto real = reinterpret_cast<void* (*)(const char*)>(next_symbol("rvn_vml_serv_load_vml_func"));
  const std::string s = name;
  g_events.push_back("lookup " + s);
  g_looked_up.insert(s);
  if (is_pack_table(s)) {
    if (s.size() > 5 && s.compare(s.size() - 5, 5, "_ttab") == 0) return const_cast<void**>(kPackSpies);
    return const_cast<float*>(kPackConstants);
  }
  return real(name);
}

void* rvn_vml_serv_get_dll_handle(void) {
  static auto real = reinterpret_cast<void* (*)(void)>(next_symbol("rvn_vml_serv_get_dll_handle"));
  g_events.push_back("handle");
  return real();
}

int32_t VMLSETMODE_(const int32_t* mode) {
  static auto real = reinterpret_cast<int32_t (*)(const int32_t*)>(next_symbol("VMLSETMODE_"));
  g_events.push_back("mode " + std::to_string(*mode));
  return real(mode);
}

int32_t VMLSETERRSTATUS_(const int32_t* status) {
  static auto real = reinterpret_cast<int32_t (*)(const int32_t*)>(next_symbol("VMLSETERRSTATUS_"));
  g_events.push_back("status " + std::to_string(*status));
  return real(status);
}

#define SPY_1I_1O(S)                                                                                  \
  void rvn_vml_serv_threader_##S(const void* kernel, int32_t n, const RVN_VML_IN_##S* a, RVN_VML_OUT_##S* y, \
                                 void* handle, float constant) {                                      \
    chunk(#S, kernel, n, {addr(a), addr(y)}, handle, {}, constant);                                  \
  }
SPY_1I_1O(d_1i_1o)
SPY_1I_1O(c_1i_1o)
SPY_1I_1O(z_1i_1o)
SPY_1I_1O(s_1i_c_1o)
SPY_1I_1O(d_1i_z_1o)
SPY_1I_1O(c_1i_s_1o)
SPY_1I_1O(z_1i_d_1o)

#define SPY_2I_1O(S, T)                                                                                      \
  void rvn_vml_serv_threader_##S(const void* kernel, int32_t n, const T* a, const T* b, T* y, void* handle,   \
                                 float constant) {                                                           \
    chunk(#S, kernel, n, {addr(a), addr(b), addr(y)}, handle, {}, constant);                                \
  }
SPY_2I_1O(s_2i_1o, float)
SPY_2I_1O(d_2i_1o, double)
SPY_2I_1O(c_2i_1o, RVN_Complex8)
SPY_2I_1O(z_2i_1o, RVN_Complex16)

void rvn_vml_serv_threader_s_cs_2i_s_1o(const void* kernel, int32_t n, const float* a, float* y, void* handle,
                                        float b, float constant) {
  chunk("s_cs_2i_s_1o", kernel, n, {addr(a), addr(y)}, handle, {b}, constant);
}
void rvn_vml_serv_threader_d_cd_2i_d_1o(const void* kernel, int32_t n, const double* a, double* y, void* handle,
                                        double b, float constant) {
  chunk("d_cd_2i_d_1o", kernel, n, {addr(a), addr(y)}, handle, {b}, constant);
}
void rvn_vml_serv_threader_c_cc_2i_c_1o(const void* kernel, int32_t n, const RVN_Complex8* a, RVN_Complex8* y,
                                        void* handle, RVN_Complex8 b, float constant) {
  chunk("c_cc_2i_c_1o", kernel, n, {addr(a), addr(y)}, handle, {b.real, b.imag}, constant);
}
void rvn_vml_serv_threader_z_cz_2i_z_1o(const void* kernel, int32_t n, const RVN_Complex16* a, RVN_Complex16* y,
                                        void* handle, double b_real, double b_imag, float constant) {
  chunk("z_cz_2i_z_1o", kernel, n, {addr(a), addr(y)}, handle, {b_real, b_imag}, constant);
}

void rvn_vml_serv_threader_s_1i_2o(const void* kernel, int32_t n, const float* a, float* y1, float* y2,
                                   void* handle, float constant) {
  chunk("s_1i_2o", kernel, n, {addr(a), addr(y1), addr(y2)}, handle, {}, constant);
}
void rvn_vml_serv_threader_d_1i_2o(const void* kernel, int32_t n, const double* a, double* y1, double* y2,
                                   void* handle, float constant) {
  chunk("d_1i_2o", kernel, n, {addr(a), addr(y1), addr(y2)}, handle, {}, constant);
}

void rvn_vml_serv_threader_s_6i_1o(const void* kernel, int32_t n, const float* a, const float* b, float* y,
                                   void* handle, float k1, float k2, float k3, float k4, float constant) {
  chunk("s_6i_1o", kernel, n, {addr(a), addr(b), addr(y)}, handle, {k1, k2, k3, k4}, constant);
}
void rvn_vml_serv_threader_d_6i_1o(const void* kernel, int32_t n, const double* a, const double* b, double* y,
                                   void* handle, double k1, double k2, double k3, double k4, float constant) {
  chunk("d_6i_1o", kernel, n, {addr(a), addr(b), addr(y)}, handle, {k1, k2, k3, k4}, constant);
}

}  // extern "C"

namespace {

using vml_functions::Row;
using vml_functions::rows;

constexpr int32_t kMax = 2147483647;

// Each threaded row's shape, and the sizes of its arrays in argument order.
struct Shape {
  const char* name;
  std::vector<uintptr_t> sizes;
};

const std::map<std::string, Shape>& shape_of() {
  static const std::map<std::string, std::vector<uintptr_t>> sizes = {
      {"d_1i_1o", {8, 8}},          {"c_1i_1o", {8, 8}},          {"z_1i_1o", {16, 16}},
      {"s_1i_c_1o", {4, 8}},        {"d_1i_z_1o", {8, 16}},       {"c_1i_s_1o", {8, 4}},
      {"z_1i_d_1o", {16, 8}},       {"s_2i_1o", {4, 4, 4}},       {"d_2i_1o", {8, 8, 8}},
      {"c_2i_1o", {8, 8, 8}},       {"z_2i_1o", {16, 16, 16}},    {"s_cs_2i_s_1o", {4, 4}},
      {"d_cd_2i_d_1o", {8, 8}},     {"c_cc_2i_c_1o", {8, 8}},     {"z_cz_2i_z_1o", {16, 16}},
      {"s_1i_2o", {4, 4, 4}},       {"d_1i_2o", {8, 8, 8}},       {"s_6i_1o", {4, 4, 4}},
      {"d_6i_1o", {8, 8, 8}},
  };
  static const std::map<std::string, Shape> all = [] {
    std::map<std::string, Shape> m;
#define ROW(NAME, S) m[NAME] = {#S, sizes.at(#S)};
#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE) ROW(NAME, S)
#define RVN_VML_2(p, P, F, UF, lf, NAME, S, RULE) ROW(NAME, S)
#define RVN_VML_POWX(p, P, F, UF, lf, NAME, S, RULE) ROW(NAME, S)
#define RVN_VML_1_2(p, P, F, UF, lf, NAME, S, RULE) ROW(NAME, S)
#define RVN_VML_LINFRAC(p, P, F, UF, lf, NAME, S, RULE) ROW(NAME, S)
#include "vml/tables/real_double.def"
#include "vml/tables/complex.def"
#include "vml/tables/two_inputs.def"
#include "vml/tables/scalars_and_pairs.def"
#undef RVN_VML_1
#undef RVN_VML_2
#undef RVN_VML_POWX
#undef RVN_VML_1_2
#undef RVN_VML_LINFRAC
#undef ROW
    return m;
  }();
  return all;
}

const Row& row(const std::string& name) {
  for (const Row& r : rows()) {
    if (name == r.name) return r;
  }
  std::abort();
}

using vml_spy::kernel_symbol;

std::string table(const char* row_name, const char* which) {
  return std::string("rvn_vml_kernel_") + (row_name + 1) + which;  // "vzPow" -> "rvn_vml_kernel_zPow_ttab"
}

// Made-up, distinct array addresses far apart.
void* fake(int slot) { return reinterpret_cast<void*>((static_cast<uintptr_t>(slot) + 1) << 40); }

// The frame's own events: lookups of the service entries left out.
std::vector<std::string> frame_events() { return vml_spy::frame_events(g_events); }

class Vml2Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    vmlSetMode(RVN_VML_DEFAULT_MODE);
    vmlClearErrStatus();
    g_chunks.clear();
    g_events.clear();
    g_pack_calls.clear();
    g_reports.clear();
    g_after_chunk = nullptr;
  }
  // Calls a variant with made-up arrays. A call that gets past the count
  // test looks up the function's two tables and its own copy of the index
  // entry, in this order and around a vm variant's mode, if no call of any
  // of its six names did so before in this process; else it looks up
  // nothing.
  void call(const char* name, int variant, rvn_int n, int32_t mode = RVN_VML_LA) {
    const std::string ttab = table(name, "_ttab");
    const bool first = g_looked_up.count(ttab) == 0;
    const size_t mark = g_events.size();
    void* slots[3] = {fake(0), fake(1), fake(2)};
    static rvn_int increment = 3;  // the increment slot of PackI and UnpackI holds its address
    const std::string s = name;
    if (s.back() == 'I') slots[s.find("Unpack") == std::string::npos ? 1 : 2] = &increment;
    row(name).call(variant, n, slots, mode);
    if (n <= 0) return;
    std::vector<std::string> seen;
    for (size_t i = mark; i < g_events.size(); ++i) {
      const std::string& e = g_events[i];
      if (e.rfind("lookup", 0) == 0 && e.find("ErrStatus") == std::string::npos) seen.push_back(e);
      if (first && e.rfind("mode", 0) == 0 && seen.size() == 2) seen.push_back(e);
    }
    std::vector<std::string> want;
    if (first) {
      want = {"lookup " + ttab, "lookup " + table(name, "_ctab")};
      if (vml_functions::has_mode(variant)) want.push_back("mode " + std::to_string(mode));
      want.push_back("lookup rvn_vml_kernel_GetTTableIndex");
    }
    EXPECT_EQ(seen, want) << name << " (" << vml_functions::kVariantNames[variant] << ")";
  }
};

// Every threaded function hands its chunk to the threader of its own
// shape, with the kernel and the constant at the table index from its own
// tables, and the kernel library's handle asked for that chunk.
TEST_F(Vml2Frame, EveryFunctionUsesItsShapesThreaderAndItsOwnTables) {
  size_t threaded = 0;
  void* const handle = rvn_vml_serv_get_dll_handle();
  for (const Row& r : rows()) {
    if (r.tested == 0) continue;
    ++threaded;
    const Shape& s = shape_of().at(r.name);
    for (int32_t mode : {RVN_VML_HA, RVN_VML_EP}) {
      g_chunks.clear();
      g_events.clear();
      vmlSetMode(mode);
      call(r.name, 0, 5);
      EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "handle"), 1) << r.name;
      ASSERT_EQ(g_chunks.size(), 1u) << r.name;
      const Chunk& c = g_chunks[0];
      const int index = mode == RVN_VML_HA ? 2 : 1;
      EXPECT_EQ(c.shape, s.name) << r.name;
      EXPECT_EQ(c.n, 5) << r.name;
      EXPECT_EQ(c.kernel, kernel_symbol<void* const*>(table(r.name, "_ttab"))[index]) << r.name;
      EXPECT_EQ(c.constant, kernel_symbol<const float*>(table(r.name, "_ctab"))[index]) << r.name;
      EXPECT_EQ(c.handle, handle) << r.name;
      ASSERT_EQ(c.arrays.size(), s.sizes.size()) << r.name;
      for (size_t i = 0; i < c.arrays.size(); ++i) EXPECT_EQ(c.arrays[i], addr(fake(static_cast<int>(i)))) << r.name;
    }
  }
  EXPECT_EQ(threaded, 95u + 82u - 24u);
  EXPECT_TRUE(g_reports.empty());
}

// Counts beyond the 32-bit threader count run in chunks of at most
// 2,147,483,647 elements, every array advanced by its own element size
// times the elements already done: one function of every shape, in a C
// and a Fortran-convention variant.
TEST_F(Vml2Frame, ChunksAdvanceEveryArrayByItsOwnElementSize) {
  std::map<std::string, std::string> first_of_shape;
  for (const auto& [name, s] : shape_of()) first_of_shape.emplace(s.name, name);
  ASSERT_EQ(first_of_shape.size(), 19u);
  const rvn_int n = 5000000000;
  const std::vector<int32_t> want = {kMax, kMax, 705032706};
  for (const auto& [shape, name] : first_of_shape) {
    for (int variant : {0, 5}) {
      g_chunks.clear();
      call(name.c_str(), variant, n);
      ASSERT_EQ(g_chunks.size(), want.size()) << name;
      uintptr_t done = 0;
      for (size_t k = 0; k < want.size(); ++k) {
        const Chunk& c = g_chunks[k];
        EXPECT_EQ(c.n, want[k]) << name << " chunk " << k;
        for (size_t i = 0; i < c.arrays.size(); ++i) {
          EXPECT_EQ(c.arrays[i] - addr(fake(static_cast<int>(i))), done * shape_of().at(name).sizes[i])
              << name << " (" << vml_functions::kVariantNames[variant] << ") chunk " << k << " array " << i;
        }
        EXPECT_EQ(c.kernel, g_chunks[0].kernel);
        EXPECT_EQ(c.constant, g_chunks[0].constant);
        done += static_cast<uintptr_t>(c.n);
      }
    }
  }
  // The byte offsets of the second chunk of the mixed shapes.
  g_chunks.clear();
  call("vcCIS", 0, rvn_int{kMax} + 1);
  ASSERT_EQ(g_chunks.size(), 2u);
  EXPECT_EQ(g_chunks[1].arrays[0] - addr(fake(0)), 8589934588u);
  EXPECT_EQ(g_chunks[1].arrays[1] - addr(fake(1)), 17179869176u);
  g_chunks.clear();
  call("vzAbs", 3, rvn_int{kMax} + 1);
  ASSERT_EQ(g_chunks.size(), 2u);
  EXPECT_EQ(g_chunks[1].arrays[0] - addr(fake(0)), 34359738352u);
  EXPECT_EQ(g_chunks[1].arrays[1] - addr(fake(1)), 17179869176u);
}

// Scalars travel with every chunk: the C names pass the values they were
// given, the Fortran names read the caller's addresses again for each
// chunk. A double complex exponent comes as its two parts.
TEST_F(Vml2Frame, ScalarsAreReadForEachChunk) {
  const rvn_int n = rvn_int{kMax} + 1;
  void* const a = fake(0);
  void* const y = fake(1);
  {
    double b = 1.5;
    g_after_chunk = [&] { b = 2.5; };
    VDPOWX_(&n, static_cast<const double*>(a), &b, static_cast<double*>(y));
    ASSERT_EQ(g_chunks.size(), 2u);
    EXPECT_EQ(g_chunks[0].scalars, std::vector<double>{1.5});
    EXPECT_EQ(g_chunks[1].scalars, std::vector<double>{2.5});
    g_chunks.clear();
    b = 1.5;
    vdPowx(n, static_cast<const double*>(a), b, static_cast<double*>(y));
    ASSERT_EQ(g_chunks.size(), 2u);
    EXPECT_EQ(g_chunks[1].scalars, std::vector<double>{1.5});
  }
  {
    g_chunks.clear();
    RVN_Complex16 b{3, -4};
    g_after_chunk = [&] { b = {5, 6}; };
    const int32_t mode = RVN_VML_HA;
    vmzpowx_(&n, static_cast<const RVN_Complex16*>(a), &b, static_cast<RVN_Complex16*>(y), &mode);
    ASSERT_EQ(g_chunks.size(), 2u);
    EXPECT_EQ(g_chunks[0].scalars, (std::vector<double>{3, -4}));
    EXPECT_EQ(g_chunks[1].scalars, (std::vector<double>{5, 6}));
    g_chunks.clear();
    vcPowx(2, static_cast<const RVN_Complex8*>(a), RVN_Complex8{0.5f, -0.25f}, static_cast<RVN_Complex8*>(y));
    ASSERT_EQ(g_chunks.size(), 1u);
    EXPECT_EQ(g_chunks[0].scalars, (std::vector<double>{0.5, -0.25}));
  }
  {
    g_chunks.clear();
    float k[4] = {1, 2, 3, 4};
    g_after_chunk = [&] { k[0] = 10, k[3] = 40; };
    VSLINEARFRAC_(&n, static_cast<const float*>(a), static_cast<const float*>(fake(2)), &k[0], &k[1], &k[2], &k[3],
                  static_cast<float*>(y));
    ASSERT_EQ(g_chunks.size(), 2u);
    EXPECT_EQ(g_chunks[0].scalars, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(g_chunks[1].scalars, (std::vector<double>{10, 2, 3, 40}));
    g_chunks.clear();
    vmdLinearFrac(n, static_cast<const double*>(a), static_cast<const double*>(fake(2)), 1, 2, 3, 4,
                  static_cast<double*>(y), RVN_VML_HA);
    ASSERT_EQ(g_chunks.size(), 2u);
    EXPECT_EQ(g_chunks[1].scalars, (std::vector<double>{1, 2, 3, 4}));
  }
}

// The notice: status 1000 once per call, after the index has been asked
// for under the call's mode and before the first chunk; the call goes on.
TEST_F(Vml2Frame, TheNoticeComesOnceBetweenTheIndexAndTheFirstChunk) {
  const rvn_int n = rvn_int{kMax} + 1;
  for (const char* name : {"vzPow", "vzPowx", "vsLinearFrac", "vdLinearFrac"}) {
    call(name, 0, 1);  // fills the caches
    g_events.clear();
    call(name, 1, n, RVN_VML_LA);
    EXPECT_EQ(frame_events(),
              (std::vector<std::string>{"mode 1", "status 1000", "handle", "chunk", "handle", "chunk", "mode 2"}))
        << name;
    g_events.clear();
    call(name, 3, n, RVN_VML_HA);
    EXPECT_EQ(frame_events(), (std::vector<std::string>{"mode 2", "handle", "chunk", "handle", "chunk", "mode 2"}))
        << name;
    // Rejected: the argument status only.
    g_events.clear();
    void* slots[3] = {fake(0), nullptr, nullptr};
    row(name).call(1, 4, slots, RVN_VML_LA);
    EXPECT_EQ(frame_events(), (std::vector<std::string>{"status -2"})) << name;
  }
  for (const char* name : {"vcPow", "vcPowx", "vsPowx", "vdPowx", "vdPow", "vzMulByConj", "vzDiv"}) {
    g_events.clear();
    call(name, 1, 3, RVN_VML_EP);
    for (const std::string& e : g_events) EXPECT_NE(e, "status 1000") << name;
  }
}

// The caches of a function are shared by its six names and by no other
// function: call() checks the lookups of every call in this program.
TEST_F(Vml2Frame, TheSixNamesShareOneSetOfCaches) {
  for (const char* name : {"vdHypot", "vcMulByConj", "vzSqrt", "vsSinCos", "vdUnpackM", "vzCIS", "vdLinearFrac"}) {
    for (int variant : {3, 0, 1, 2, 4, 5}) call(name, variant, 2, RVN_VML_EP);
  }
  // A name that begins like another has caches of its own.
  call("vdAtan", 0, 2);
  call("vdAtanh", 0, 2);
  call("vdAtan2", 1, 2);
  call("vdAtan2pi", 5, 2);
}

TEST_F(Vml2Frame, RejectedCallsTouchNeitherModeNorTablesNorThreader) {
  for (const Row& r : rows()) {
    for (int variant : {1, 3, 5}) {
      g_events.clear();
      call(r.name, variant, -2);
      EXPECT_EQ(frame_events(), std::vector<std::string>{"status -1"}) << r.name;
      g_events.clear();
      call(r.name, variant, 0);
      EXPECT_TRUE(frame_events().empty()) << r.name;
    }
  }
  EXPECT_TRUE(g_chunks.empty());
  EXPECT_TRUE(g_pack_calls.empty());
}

// Pack and unpack call the kernel of their table directly and once, with
// the whole count, their four arguments in order (the increment as a
// value, also from the Fortran names) and 2; no array address is tested,
// no threader and no handle is involved.
TEST_F(Vml2Frame, PackAndUnpackCallTheirKernelOnceWithTheWholeCount) {
  const rvn_int n = 3000000000;
  for (const Row& r : rows()) {
    if (r.tested != 0) continue;
    const std::string name = r.name;
    const bool by_increment = name.back() == 'I';
    for (int variant = 0; variant < vml_functions::kVariants; ++variant) {
      for (int32_t mode : {RVN_VML_HA, RVN_VML_EP}) {
        g_pack_calls.clear();
        g_events.clear();
        rvn_int inc = -3;
        const bool increment_third = by_increment && name.find("Unpack") == std::string::npos;
        const bool increment_fourth = by_increment && !increment_third;
        void* slots[3] = {fake(0), increment_third ? static_cast<void*>(&inc) : fake(1),
                          increment_fourth ? static_cast<void*>(&inc) : fake(2)};
        vmlSetMode(mode);
        r.call(variant, n, slots, mode);
        const std::string at = name + " (" + vml_functions::kVariantNames[variant] + ")";
        ASSERT_EQ(g_pack_calls.size(), 1u) << at;
        const PackCall& c = g_pack_calls[0];
        EXPECT_EQ(c.index, mode == RVN_VML_HA ? 2 : 1) << at;
        EXPECT_EQ(c.n, n) << at;
        EXPECT_EQ(c.a, addr(fake(0))) << at;
        EXPECT_EQ(c.third, increment_third ? static_cast<uintptr_t>(inc) : addr(fake(1))) << at;
        EXPECT_EQ(c.fourth, increment_fourth ? static_cast<uintptr_t>(inc) : addr(fake(2))) << at;
        EXPECT_EQ(c.form, 2) << at;
        for (const std::string& e : g_events) EXPECT_NE(e, "handle") << at;
      }
    }
    // Null arrays reach the kernel as they are.
    g_pack_calls.clear();
    void* nulls[3] = {nullptr, nullptr, nullptr};
    rvn_int inc = 1;
    if (by_increment) nulls[name.find("Unpack") == std::string::npos ? 1 : 2] = &inc;
    r.call(0, 4, nulls, RVN_VML_HA);
    ASSERT_EQ(g_pack_calls.size(), 1u) << name;
    EXPECT_EQ(g_pack_calls[0].a, 0u) << name;
  }
  EXPECT_TRUE(g_chunks.empty());
  EXPECT_TRUE(g_reports.empty());
  EXPECT_EQ(vmlGetErrStatus(), 0);
}

TEST_F(Vml2Frame, PackModeIsSetAfterTheTablesAndRestoredAfterTheKernel) {
  const rvn_int n = 6, inc = 2;
  const int32_t la = RVN_VML_LA;
  const bool first = g_looked_up.count("rvn_vml_kernel_zPackI_ttab") == 0;
  VMZPACKI_(&n, static_cast<const RVN_Complex16*>(fake(0)), &inc, static_cast<RVN_Complex16*>(fake(1)), &la);
  std::vector<std::string> want = {"mode 1", "kernel", "mode 2"};
  if (first) {
    want = {"lookup rvn_vml_kernel_zPackI_ttab", "lookup rvn_vml_kernel_zPackI_ctab", "mode 1",
            "lookup rvn_vml_kernel_GetTTableIndex", "kernel", "mode 2"};
  }
  EXPECT_EQ(frame_events(), want);
  ASSERT_EQ(g_pack_calls.size(), 1u);
  EXPECT_EQ(g_pack_calls[0].index, 0);
  EXPECT_EQ(g_pack_calls[0].third, 2u);
}

}  // namespace
