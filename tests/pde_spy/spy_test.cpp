// Each name of each trigonometric-transform and Poisson-solver row hands
// exactly its row's number of addresses, unchanged and in order, to the
// core entry of the row; null addresses included.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rvn/core/pde.h"

namespace {

struct Seen {
  std::string core;
  std::vector<void*> args;
};
Seen g_seen;

}  // namespace

// The spies, one per row: each records its name and arguments.
#define RVN_PDE_SPY_(prefix, l, n)                                \
  extern "C" void prefix##l(RVN_PDE_PARAMS(n)) {                  \
    g_seen.core = #prefix #l;                                     \
    g_seen.args = {RVN_PDE_ARGS(n)};                              \
  }
#define RVN_PDETT(l, U, n, ...) RVN_PDE_SPY_(rvn_pdett_, l, n)
#include "pde/trig.def"
#undef RVN_PDETT
#define RVN_PDEPL(l, U, n, ...) RVN_PDE_SPY_(rvn_pdepl_, l, n)
#include "pde/poisson.def"
#undef RVN_PDEPL

// The layer's names, declared with 16 addresses: a call hands more than any
// row takes, and the row's count must be all that arrives.
using Entry = void (*)(void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*,
                       void*, void*, void*);
extern "C" {
#define RVN_PDE_DECL_(l, U) void l(); void U(); void l##_();
#define RVN_PDETT(l, U, n, ...) RVN_PDE_DECL_(l, U)
#include "pde/trig.def"
#undef RVN_PDETT
#define RVN_PDEPL(l, U, n, ...) RVN_PDE_DECL_(l, U)
#include "pde/poisson.def"
#undef RVN_PDEPL
}

namespace {

struct Row {
  const char* core;
  int count;
  std::vector<std::pair<const char*, void (*)()>> names;
};

std::vector<Row> rows() {
  std::vector<Row> r;
#define RVN_PDE_ROW_(prefix, l, U, n) r.push_back({#prefix #l, n, {{#l, &l}, {#U, &U}, {#l "_", &l##_}}});
#define RVN_PDETT(l, U, n, ...) RVN_PDE_ROW_(rvn_pdett_, l, U, n)
#include "pde/trig.def"
#undef RVN_PDETT
#define RVN_PDEPL(l, U, n, ...) RVN_PDE_ROW_(rvn_pdepl_, l, U, n)
#include "pde/poisson.def"
#undef RVN_PDEPL
  return r;
}

TEST(PdeEntries, EveryNameHandsItsAddressesOn) {
  const std::vector<Row> all = rows();
  EXPECT_EQ(all.size(), 18u + 31u);
  void* a[16];
  for (int i = 0; i < 16; ++i) a[i] = reinterpret_cast<void*>(uintptr_t{0x1000} + 16 * i);
  a[1] = nullptr;  // a null address is handed on too
  for (const Row& row : all) {
    for (const auto& [name, fn] : row.names) {
      g_seen = {};
      reinterpret_cast<Entry>(fn)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12],
                                  a[13], a[14], a[15]);
      EXPECT_EQ(g_seen.core, row.core) << name;
      ASSERT_EQ(g_seen.args.size(), static_cast<size_t>(row.count)) << name;
      for (int i = 0; i < row.count; ++i) EXPECT_EQ(g_seen.args[i], a[i]) << name << " argument " << i;
    }
    // The three names share one body.
    EXPECT_EQ(row.names[0].second, row.names[1].second) << row.core;
    EXPECT_EQ(row.names[0].second, row.names[2].second) << row.core;
  }
}

}  // namespace
