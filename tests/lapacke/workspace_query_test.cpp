// Every routine row whose high level sizes a workspace by a query, on empty
// and small problems: each integer argument other than a leading
// dimension takes 0 and 1 in every combination, and one of them at a time
// 4 (an empty matrix with a wider other side), in both layouts. A call
// that the middle level accepts with ample workspace is valid, and the
// high level, which sizes its workspace by the core's own query, must
// accept it too: a query may never answer less than the routine then
// demands.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lapacke.h"
#include "lapacke/frame.hpp"
#undef RVN_LAPACKE  // the frame's own row expansion; this test reads the rows itself
#include "lapacke/shapes.hpp"
#include "rvn/pp.h"
#include "rvn_standin.h"
#include "child_rows.hpp"
#include "row_arguments.hpp"
#include "tests/support/processor_time.hpp"

namespace {

struct qrow {
  std::string name;
  bool layout;
  bool queried;       // the high level sizes a workspace by a query
  bool not_computed;  // the core stand-in answers that it does not compute it
  std::vector<std::string> sizes;      // the integer arguments that take 0 and 1
  std::vector<std::string> workspace;  // the middle level's workspace sizes
  std::vector<std::string> work_arrays;  // the middle level's workspace arrays
  std::vector<std::string> matrices;     // the arrays with a leading dimension, copied in a row-major call
  std::function<rvn_int(env&, bool middle)> call;
};
std::vector<qrow>& qrows() {
  static std::vector<qrow> r;
  return r;
}

// The routines the core stand-in does not compute, as their records say.
bool not_computed_by_core(const char* routine) {
  static const std::set<std::string> names = {
#define RVN_CORE_NONE(l, ...) #l,
#include "lapack/core.def"
  };
  return names.count(routine) != 0;
}

#define Q_NAME_(kind, name) {#kind, #name},
#define Q_MATRIX_(a, ld, ...) std::string(#a) + ":" + #ld,
#define Q_PHASE_(array, phase, ...) #phase,
#define Q_ROW(p, r, VAR, ARGS, WARGS, NANS, WORK, LDS, COPIES, SUBST, CORE, QUERY, POST)             \
  const bool registered_##p##r = [] {                                                               \
    const std::vector<std::string> phases = {T_EACH(Q_PHASE_, WORK)};                                \
    qrow w;                                                                                         \
    w.name = #p #r;                                                                                 \
    w.queried = std::find(phases.begin(), phases.end(), "Q") != phases.end();                       \
    w.not_computed = not_computed_by_core(#p #r);                                                   \
    w.layout = T_ISLAYOUT_##VAR;                                                                    \
    const std::vector<std::pair<std::string, std::string>> args = {T_EACH(Q_NAME_, ARGS)};          \
    for (const auto& [kind, name] : args)                                                           \
      if (kind == "I" && name.rfind("ld", 0) != 0) w.sizes.push_back(name);                          \
    const std::vector<std::pair<std::string, std::string>> wargs = {T_EACH(Q_NAME_, WARGS)};        \
    for (const auto& [kind, name] : wargs)                                                          \
      (kind == "I" ? w.workspace : w.work_arrays).push_back(name);                                  \
    for (const std::string& m : std::vector<std::string>{T_EACH(Q_MATRIX_, COPIES)})                \
      if (m.find(":NOLD") == std::string::npos && m.find(":(") == std::string::npos) w.matrices.push_back(m); \
    w.call = [](env& tenv, bool middle) -> rvn_int {                                                \
      tenv.routine = #r;                                                                            \
      [[maybe_unused]] const rvn_int rvn_no_ld = 0;                                                 \
      T_LOCALS(p, ARGS)                                                                             \
      T_WLOCALS(p, WARGS)                                                                           \
      return middle ? LAPACKE_##p##r##_work(T_CALLARGS_##VAR(ARGS, WARGS))                          \
                    : LAPACKE_##p##r(T_HIGHARGS_##VAR(ARGS));                                       \
    };                                                                                              \
    qrows().push_back(w);                                                                           \
    return true;                                                                                    \
  }();
// Only the status rows: a real-valued routine reports no refusal.
#define Q_ROW_OF_STATUS Q_ROW
#define Q_ROW_OF_NOLAYOUT Q_ROW
#define Q_ROW_OF_REAL(...)
#define Q_ROW_OF_NOLAYOUT_REAL(...)
#define Q_ROW_OF_OWN(...)
#define RVN_LAPACKE_ROW(r, SET, VAR, ...) SET(Q_ROW_OF_##VAR, r, VAR, __VA_ARGS__)
#include "lapacke/routines.def"

constexpr rvn_int kAmple = 256;  // within the 512 elements of every array

// The values of the size arguments in one call.
using sizes = std::vector<rvn_int>;

// Every combination of 0 and 1, and each of those with one argument at 4
// in place of a 0 (beyond twelve arguments the rest stay 0).
std::vector<sizes> combinations(size_t count) {
  const size_t varied = std::min<size_t>(count, 12);
  std::vector<sizes> all;
  for (unsigned bits = 0; bits < (1u << varied); ++bits) {
    sizes s(count, 0);
    for (size_t i = 0; i < varied; ++i) s[i] = (bits >> i) & 1u;
    all.push_back(s);
    for (size_t i = 0; i < varied; ++i)
      if (s[i] == 0) {
        sizes wide = s;
        wide[i] = 4;
        all.push_back(wide);
      }
  }
  return all;
}

// Pivots within the problem: the synthesised pattern points past a small
// matrix.
void pivots_within(env& e) {
  for (const char* name : {"ipiv", "jpiv", "ipiv2"}) {
    auto block = std::make_shared<std::vector<unsigned char>>(e.elements * sizeof(rvn_int));
    std::fill_n(reinterpret_cast<rvn_int*>(block->data()), e.elements, rvn_int{1});
    e.arrays[name] = block;
  }
}

env arguments(int layout, const qrow& r, const sizes& values, bool middle) {
  env e;
  e.layout = layout;
  e.letters["sort"] = 'N';  // no selection function is passed
  pivots_within(e);
  for (size_t i = 0; i < r.sizes.size(); ++i) e.ints[r.sizes[i]] = values[i];
  if (middle)
    for (const auto& w : r.workspace) e.ints[w] = kAmple;
  return e;
}

std::string describe(const qrow& r, int layout, const sizes& values) {
  std::string s = "LAPACKE_" + r.name + (layout == LAPACK_ROW_MAJOR ? " row-major" : " column-major");
  for (size_t i = 0; i < r.sizes.size(); ++i) s += " " + r.sizes[i] + "=" + std::to_string(values[i]);
  return s;
}

// One row's combinations: the refused calls, one line each; counts the
// valid ones.
void run_row(const qrow& r, int out, int& count) {
  const std::vector<int> layouts =
      r.layout ? std::vector<int>{LAPACK_COL_MAJOR, LAPACK_ROW_MAJOR} : std::vector<int>{LAPACK_COL_MAJOR};
  for (int layout : layouts) {
    for (const sizes& values : combinations(r.sizes.size())) {
      env mid = arguments(layout, r, values, true);
      if (r.call(mid, true) < 0) continue;  // not a valid call
      ++count;
      env high = arguments(layout, r, values, false);
      const rvn_int status = r.call(high, false);
      if (status < 0) {
        const std::string line = "refused " + describe(r, layout, values) + " answers " + std::to_string(status) + "\n";
        if (write(out, line.data(), line.size()) < 0) _exit(3);
      }
    }
  }
}

// The rows a test runs.
template <class Keep> std::vector<const qrow*> rows_where(Keep keep) {
  std::vector<const qrow*> rows;
  for (const qrow& r : qrows())
    if (keep(r)) rows.push_back(&r);
  return rows;
}

TEST(WorkspaceQuery, ValidEmptyAndUnitCallsAreAcceptedAtTheHighLevel) {
  const std::vector<const qrow*> rows = rows_where([](const qrow& r) { return r.queried; });
  ASSERT_FALSE(rows.empty());
  int valid = 0;
  std::vector<std::string> refused;
  // A crash names its row; the rows after it run in a new child.
  rvt::run_rows_in_children(
      rows.size(), [&](size_t i) { return rows[i]->name; },
      [&](size_t i, int fd) {
        rvt::limit_processor_time(20);
        int count = 0;
        run_row(*rows[i], fd, count);
        const std::string done = "valid " + std::to_string(count) + "\n";
        if (write(fd, done.data(), done.size()) < 0) _exit(3);
      },
      [&](const std::string& line) {
        if (line.rfind("valid ", 0) == 0) valid += std::stoi(line.substr(6));
        else if (line.rfind("refused ", 0) == 0) refused.push_back(line.substr(8));
      },
      [] {}, refused);
  for (const std::string& r : refused) ADD_FAILURE() << r;
  EXPECT_GT(valid, 0);
}

// Every row-major row with a query, on square problems of order n up to
// 70 whose matrices are upper quasi-triangular (some 2 x 2 blocks on the
// diagonal, as a Schur form has them) and whose selection picks every
// third eigenvalue: the row-major call holds the same matrices as the
// column-major one, in row-major order. Its workspace query answers what
// the column-major query answers (a query that read the caller's array
// as if it were column-major would size the workspace for the transposed
// problem), and the call with the high level's own query answers the
// column-major call's status.
env square_problem(int layout, const qrow& r, rvn_int n) {
  env e;
  e.layout = layout;
  e.letters["sort"] = 'N';
  const rvn_int ld = n + 1;
  e.elements = static_cast<int>(2 * ld * ld + 64);
  for (const std::string& size : r.sizes) e.ints[size] = n;
  // the arguments that are not orders: indices within the problem, the
  // reordering's job with every output (the pencil's projections and
  // its condition estimates)
  for (const auto& [name, value] : std::vector<std::pair<std::string, rvn_int>>{
           {"ilo", 1}, {"ihi", n}, {"il", 1}, {"iu", n}, {"ifst", 1}, {"ilst", n}, {"ijob", 4}})
    if (e.ints.count(name)) e.ints[name] = value;
  for (const std::string& m : r.matrices) {
    e.ints[m.substr(m.find(':') + 1)] = ld;
    e.quasi_triangular[m.substr(0, m.find(':'))] = ld;
  }
  auto select = std::make_shared<std::vector<unsigned char>>(e.elements * sizeof(rvn_int));
  for (int k = 0; k < e.elements; ++k) reinterpret_cast<rvn_int*>(select->data())[k] = k % 3 == 0;
  e.arrays["select"] = select;
  pivots_within(e);
  return e;
}

// The first element of each workspace array after a middle-level query
// (all sizes -1), and the query's status.
std::string query_answer(const qrow& r, env e) {
  for (const std::string& w : r.workspace) e.ints[w] = -1;
  std::string got = std::to_string(r.call(e, true));
  for (const std::string& w : r.work_arrays) {
    const auto& block = e.arrays[w];
    if (!block) continue;
    int64_t bits;
    std::memcpy(&bits, block->data(), sizeof bits);
    got += " " + w + "=" + std::to_string(bits);
  }
  return got;
}

TEST(WorkspaceQuery, RowMajorQueriesAnswerForTheSameProblem) {
  const std::vector<const qrow*> rows = rows_where([](const qrow& r) { return r.queried && r.layout && !r.matrices.empty(); });
  ASSERT_FALSE(rows.empty());
  int compared = 0;
  std::vector<std::string> differ;
  rvt::run_rows_in_children(
      rows.size(), [&](size_t i) { return rows[i]->name; },
      [&](size_t i, int fd) {
        rvt::limit_processor_time(60);
        const qrow& r = *rows[i];
        for (rvn_int n : {1, 8, 33, 70}) {
          env col = square_problem(LAPACK_COL_MAJOR, r, n), row = square_problem(LAPACK_ROW_MAJOR, r, n);
          const std::string want = query_answer(r, col), got = query_answer(r, row);
          std::string line = "compared\n";
          if (want.rfind("0", 0) != 0) line = "invalid\n";
          else if (got != want)
            line = "differ LAPACKE_" + r.name + " n=" + std::to_string(n) + ": row-major query " + got +
                   ", column-major " + want + "\n";
          else {
            const rvn_int cs = r.call(col, false), rs = r.call(row, false);
            if (cs != rs)
              line = "differ LAPACKE_" + r.name + " n=" + std::to_string(n) + ": row-major call " + std::to_string(rs) +
                     ", column-major " + std::to_string(cs) + "\n";
          }
          if (write(fd, line.data(), line.size()) < 0) _exit(3);
        }
      },
      [&](const std::string& line) {
        if (line == "compared") ++compared;
        else if (line.rfind("differ ", 0) == 0) differ.push_back(line.substr(7));
      },
      [] {}, differ);
  for (const std::string& d : differ) ADD_FAILURE() << d;
  EXPECT_GT(compared, 0);
}

}  // namespace

namespace {

// The reports that reach the program's own xerbla_ in this process.
std::vector<std::string>& reports() {
  static std::vector<std::string> r;
  return r;
}

}  // namespace

// The program's handler, which the chain reaches before the core's
// default printer: every argument error the core reports lands here.
extern "C" void xerbla_(const char* name, const rvn_int* pos, int32_t len) {
  std::string s(name, static_cast<size_t>(len));
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  reports().push_back(s + " " + std::to_string(*pos));
}

namespace {

// Every row with a layout, each integer argument other than a leading
// dimension -1 in turn (the others as the synthesised call has them), in
// both layouts: the call reports at most one argument error, the
// routine's own, and nothing converts the matrices that dimension
// shapes (the transposition would report it again under its own name).
TEST(NegativeDimensions, ReportOnlyTheRoutineCalled) {
  const std::vector<const qrow*> rows = rows_where([](const qrow& r) { return r.layout && !r.sizes.empty(); });
  ASSERT_FALSE(rows.empty());
  int calls = 0, reported = 0;
  std::vector<std::string> stray;
  rvt::run_rows_in_children(
      rows.size(), [&](size_t i) { return rows[i]->name; },
      [&](size_t i, int fd) {
        rvt::limit_processor_time(20);
        const qrow& r = *rows[i];
        for (int layout : {LAPACK_COL_MAJOR, LAPACK_ROW_MAJOR})
          for (const std::string& size : r.sizes) {
            // ?tgsja takes k and l from ?ggsvp3 as they are: the routine
            // tests neither, and computes on whatever they say.
            if (r.name.substr(1) == "tgsja" && (size == "k" || size == "l")) continue;
            sizes values;
            for (const std::string& name : r.sizes) values.push_back(name == size ? -1 : env{}.integer(name));
            env e = arguments(layout, r, values, false);
            reports().clear();
            r.call(e, false);
            std::string line = "called " + std::to_string(reports().size()) + "\n";
            bool foreign = false;
            for (const std::string& rep : reports()) foreign = foreign || rep.find("MATCOPY") != std::string::npos;
            if (reports().size() > 1 || foreign) {
              line = "stray LAPACKE_" + r.name + (layout == LAPACK_ROW_MAJOR ? " row-major " : " column-major ") +
                     size + "=-1:";
              for (const std::string& rep : reports()) line += " [" + rep + "]";
              line += "\n";
            }
            if (write(fd, line.data(), line.size()) < 0) _exit(3);
          }
      },
      [&](const std::string& line) {
        if (line.rfind("called ", 0) == 0) ++calls, reported += std::stoi(line.substr(7));
        else if (line.rfind("stray ", 0) == 0) stray.push_back(line.substr(6));
      },
      [] {}, stray);
  for (const std::string& s : stray) ADD_FAILURE() << s;
  EXPECT_GT(calls, 0);
  EXPECT_GT(reported, 0) << "no call reported its negative dimension";
}

// A routine the core stand-in does not compute answers INFO = -1000; the
// C interface shifts every negative info value by the layout argument,
// so both of its levels answer -1001, in either layout.
TEST(WorkspaceQuery, NotComputedAnswersTheShiftedSentinelAtBothLevels) {
  int rows = 0;
  for (const qrow& r : qrows()) {
    if (!r.not_computed) continue;
    ++rows;
    for (int layout : {LAPACK_COL_MAJOR, LAPACK_ROW_MAJOR})
      for (bool middle : {false, true}) {
        env e = arguments(layout, r, sizes(r.sizes.size(), 1), middle);
        EXPECT_EQ(r.call(e, middle), RVN_STANDIN_NOT_COMPUTED - 1)
            << "LAPACKE_" << r.name << (middle ? "_work " : " ") << layout;
      }
  }
  // Every LAPACKE routine computes on this build's core; the rule stays
  // checked for any that stops.
  if (rows == 0) GTEST_SKIP() << "no LAPACKE routine answers the not-computed sentinel";
}

}  // namespace
