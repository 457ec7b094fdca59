// Random calls of every C BLAS routine of the tables, with small sizes,
// edge enumeration values and every operand a zero page followed by an
// inaccessible page, on the real core: no call may crash, hang, read past
// an operand or keep a block; a call that is refused reports once and
// leaves every operand as it was (a conjugation in place is undone).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "guarded.hpp"
#include "rvn_cblas.h"
#include "rvn_service.h"

namespace {
int g_reports = 0;
}  // namespace

// The program takes over the chain that cblas_xerbla enters.
extern "C" void xerbla_(const char*, const rvn_int*, int32_t) { ++g_reports; }

namespace {

// Values by parameter type: small sizes (an accepted call stays inside its
// pages), enumeration values in and around their ranges, zero pages.
struct Draw {
  std::mt19937_64& g;
  fuzz::Guarded& cells;
  std::vector<unsigned char*>& pages;
  int next = 1;

  template <class T>
  T get() {
    const int pos = next++;
    if constexpr (std::is_pointer_v<T>) {
      unsigned char* p = cells.block(pos);
      pages.push_back(p);
      return reinterpret_cast<T>(p);
    } else if constexpr (std::is_enum_v<T>) {
      static const int pool[] = {101, 102, 111, 112, 113, 121, 122, 131, 132, 141, 142, 151, 161, 162,
                                 171, 172, 173, 181, 182, 183, 0, 100, 103, 114, 120, 123, -1};
      return static_cast<T>(pool[g() % (sizeof pool / sizeof pool[0])]);
    } else if constexpr (std::is_floating_point_v<T>) {
      static const T pool[] = {0, 1, -1, 2};
      return pool[g() % 4];
    } else {
      return static_cast<T>(static_cast<int64_t>(g() % 8) - 2);  // -2 to 5
    }
  }
};

struct Routine {
  const char* name;
  void (*call)(Draw&);
};

#define CF_ARG_(k, n) d.get<RVN_KTYPE(k)>()
#define RVN_CBLAS(name, CALLEES, R, SHAPE, ...) \
  {#name, [](Draw& d) { (void)name(RVN_PP_FOR_EACH(CF_ARG_, RVN_PP_COMMA, __VA_ARGS__)); }},
const Routine kRoutines[] = {
#include "cblas/cblas.def"
};
#undef RVN_CBLAS

bool all_zero(const std::vector<unsigned char*>& pages, size_t size) {
  for (const unsigned char* p : pages)
    for (size_t i = 0; i < size; ++i)
      if (p[i] != 0) return false;
  return true;
}

TEST(CblasFuzz, RefusedCallsLeaveEverythingAsItWas) {
  const int calls = fuzz::calls_per_row(400);
  std::mt19937_64 g(20261230);
  fuzz::Guarded cells(40);
  int refused = 0, accepted = 0;
  for (const Routine& r : kRoutines) {
    const std::string name = r.name;
    // The packed-operand buffers are the caller's to allocate and free; the
    // compact routines check nothing and take the caller's word for every
    // size.
    if (name.find("_alloc") != std::string::npos || name.find("_free") != std::string::npos ||
        name.find("compact") != std::string::npos)
      continue;
    SCOPED_TRACE(name);
    for (int i = 0; i < calls; ++i) {
      std::vector<unsigned char*> pages;
      Draw d{g, cells, pages};
      int32_t blocks = 0;
      RVN_Mem_Stat(&blocks);
      g_reports = 0;
      r.call(d);
      int32_t after = 0;
      RVN_Mem_Stat(&after);
      ASSERT_EQ(after, blocks) << "a block was kept";
      ASSERT_LE(g_reports, 1);
      if (g_reports == 1) {
        ++refused;
        ASSERT_TRUE(all_zero(pages, cells.page())) << "a refused call wrote an operand";
      } else {
        ++accepted;
      }
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(accepted, 0);
}

}  // namespace
