// Every LAPACK routine with an INFO that refuses a call, through the layer
// and the core stand-in: whoever refuses (the layer's checker or the
// routine in the core), the position that reaches xerbla is the one INFO
// holds, negated, whatever INFO held before. The calls come from the
// tables (tests/lapack/rows.hpp), two per row with an INFO argument: every
// integer -1, and every option letter one that no routine accepts or the
// first one most accept, so that the first option or count a routine tests
// is the one it refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rows.hpp"

namespace {

struct Report {
  std::string name;
  rvn_int position;
};
std::vector<Report> g_reports;

}  // namespace

extern "C" {
using Getrs = rvn_int (*)(int, char, rvn_int, rvn_int, const void*, rvn_int, const rvn_int*, void*, rvn_int);
rvn_int LAPACKE_sgetrs(int, char, rvn_int, rvn_int, const void*, rvn_int, const rvn_int*, void*, rvn_int);
rvn_int LAPACKE_dgetrs(int, char, rvn_int, rvn_int, const void*, rvn_int, const rvn_int*, void*, rvn_int);
rvn_int LAPACKE_cgetrs(int, char, rvn_int, rvn_int, const void*, rvn_int, const rvn_int*, void*, rvn_int);
rvn_int LAPACKE_zgetrs(int, char, rvn_int, rvn_int, const void*, rvn_int, const rvn_int*, void*, rvn_int);
}

extern "C" void xerbla(const char* name, const rvn_int* pos, int32_t len) {
  std::string n(name, static_cast<size_t>(len > 0 ? len : 0));
  while (!n.empty() && n.back() == ' ') n.pop_back();
  g_reports.push_back({n, *pos});
}

namespace {

constexpr rvn_int kSentinel = 99;

struct Refused {
  std::string routine;
  rvn_int position;
  rvn_int info;
};

// One refused call of row r, or nothing when it refuses nothing (an
// auxiliary that checks no argument).
bool refuse(const lt::Row& r, bool letters_accepted, Refused& out) {
  const int info = [&] {
    for (int i = 0; i < r.arity(); ++i)
      if (r.args[static_cast<size_t>(i)] == "info" && r.written[static_cast<size_t>(i)]) return i + 1;
    return 0;
  }();
  if (info == 0) return false;
  rvt::Args a;
  for (int i = 1; i <= r.arity(); ++i) {
    a.cls[i] = r.classes[static_cast<size_t>(i - 1)];
    const std::string& arg = r.args[static_cast<size_t>(i - 1)];
    if (a.cls[i] == 'c') a.letters[i] = !letters_accepted ? "#" : arg == "uplo" ? "U" : arg == "side" ? "L" : "N";
    if (a.cls[i] == 'i') a.ints[i] = -1;
  }
  a.ints[info] = kSentinel;
  g_reports.clear();
  r.variants.front()(a);
  for (const Report& rep : g_reports) {
    if (rep.name != r.upper) continue;
    out = {r.name, rep.position, a.ints[info]};
    return true;
  }
  return false;
}

TEST(LapackRefusal, InfoHoldsMinusThePositionReported) {
  std::vector<lt::Row> all = lt::rows();
  all.insert(all.end(), lt::untraced_rows().begin(), lt::untraced_rows().end());
  std::vector<std::string> refusing;
  for (const lt::Row& r : all) {
    for (bool letters_accepted : {false, true}) {
      Refused got;
      if (!refuse(r, letters_accepted, got)) continue;
      refusing.push_back(got.routine);
      EXPECT_EQ(got.info, -got.position) << got.routine << " refused argument " << got.position;
    }
  }
  // The routines that first showed the fault are among those walked.
  for (const char* name : {"sgetrs", "dgetrs", "cgetrs", "zgetrs"})
    EXPECT_NE(std::find(refusing.begin(), refusing.end(), name), refusing.end()) << name << " refused nothing";
}

// The C interface answers the refusal as LAPACK's INFO, one place on for
// the layout argument, on both layouts.
TEST(LapackRefusal, TheCInterfaceAnswersTheRoutinesRefusal) {
  const std::pair<const char*, Getrs> routines[] = {
      {"sgetrs", &LAPACKE_sgetrs}, {"dgetrs", &LAPACKE_dgetrs}, {"cgetrs", &LAPACKE_cgetrs}, {"zgetrs", &LAPACKE_zgetrs}};
  struct Case {
    char trans;
    rvn_int n;
    rvn_int status;
  };
  const Case cases[] = {{'#', 1, -2}, {'N', -1, -3}, {'T', 1, 0}};
  for (const auto& [name, f] : routines) {
    for (int layout : {101, 102}) {
      for (const Case& c : cases) {
        alignas(16) unsigned char a[16] = {}, b[16] = {};  // only the status is examined
        const rvn_int ipiv[1] = {1};
        g_reports.clear();
        EXPECT_EQ(f(layout, c.trans, c.n, 1, a, 1, ipiv, b, 1), c.status)
            << name << " layout " << layout << " trans " << c.trans << " n " << c.n;
      }
    }
  }
}

}  // namespace
