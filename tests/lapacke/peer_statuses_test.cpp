// Every routine row of the C LAPACK interface against the system's
// reference C interface on input that neither should compute with: a bad
// layout, NaN in every floating input array, and a row-major leading
// dimension below its bound. Both libraries get the same synthesised
// arguments and must answer the same status, at both levels, except
// where this library's statuses are deliberately its own (the table
// below). Each comparison runs in a child process: where the two
// disagree, one of them goes on with the synthetic arguments.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lapacke.h"
#include "lapacke/frame.hpp"
#undef RVN_LAPACKE  // the frame's own row expansion; this test reads the rows itself
#include "lapacke/shapes.hpp"
#include "rvn/pp.h"
#include "row_arguments.hpp"
#include "tests/support/processor_time.hpp"

namespace {

void* peer() {
  static void* h = dlmopen(LM_ID_NEWLM, "liblapacke64.so.3", RTLD_NOW | RTLD_LOCAL);
  return h;
}

struct prow {
  std::string name;
  bool layout;
  bool real;
  std::string ld;  // the first row-major leading-dimension test's argument, if any
  // Calls our routine or the peer's (through `high` or `middle` resolved
  // by name) with the synthesised arguments.
  std::function<double(env&, bool middle, bool theirs)> call;
};
std::vector<prow>& prows() {
  static std::vector<prow> r;
  return r;
}

#define P_LDNAME_(ld, cols, status, cond) unparenthesised(#ld),
#define P_ROW(p, r, VAR, ARGS, WARGS, NANS, WORK, LDS, COPIES, SUBST, CORE, QUERY, POST)                 \
  const bool registered_##p##r = [] {                                                                   \
    prow w;                                                                                             \
    w.name = #p #r;                                                                                     \
    w.layout = T_ISLAYOUT_##VAR;                                                                        \
    w.real = T_ISREAL_##VAR;                                                                            \
    const std::vector<std::string> lds = {T_EACH(P_LDNAME_, LDS)};                                      \
    if (!lds.empty()) w.ld = lds.front();                                                               \
    w.call = [](env& tenv, bool middle, bool theirs) -> double {                                        \
      tenv.routine = #r;                                                                                \
      [[maybe_unused]] const rvn_int rvn_no_ld = 0;                                                     \
      T_LOCALS(p, ARGS)                                                                                 \
      T_WLOCALS(p, WARGS)                                                                               \
      auto high = &LAPACKE_##p##r;                                                                      \
      auto mid = &LAPACKE_##p##r##_work;                                                                \
      if (theirs) {                                                                                     \
        high = reinterpret_cast<decltype(high)>(dlsym(peer(), "LAPACKE_" #p #r));                       \
        mid = reinterpret_cast<decltype(mid)>(dlsym(peer(), "LAPACKE_" #p #r "_work"));                 \
      }                                                                                                 \
      return middle ? mid(T_CALLARGS_##VAR(ARGS, WARGS)) : high(T_HIGHARGS_##VAR(ARGS));                \
    };                                                                                                  \
    prows().push_back(w);                                                                               \
    return true;                                                                                        \
  }();
#define P_ROW_OF_STATUS P_ROW
#define P_ROW_OF_NOLAYOUT P_ROW
#define P_ROW_OF_REAL P_ROW
#define P_ROW_OF_NOLAYOUT_REAL P_ROW
// A row written by hand has its own peer tests.
#define P_ROW_OF_OWN(...)
#define RVN_LAPACKE_ROW(r, SET, VAR, ...) SET(P_ROW_OF_##VAR, r, VAR, __VA_ARGS__)
#include "lapacke/routines.def"

bool peer_has(const std::string& name) { return peer() && dlsym(peer(), name.c_str()) != nullptr; }

enum class kind { layout0, layout103, nan, ld };
const char* kind_name(kind k) {
  switch (k) {
    case kind::layout0: return "layout 0";
    case kind::layout103: return "layout 103";
    case kind::nan: return "NaN";
    case kind::ld: return "leading dimension";
  }
  return "";
}

// Where this library answers otherwise than the peer, by decision: the
// routine in the listed precisions, at the high level (and the middle
// level too for the leading-dimension case).
struct difference {
  const char* precisions;
  const char* routine;
  kind what;
  double ours, theirs;
  const char* reason;
  bool matches(const std::string& name) const {
    for (const char* q = precisions; *q; ++q) {
      const std::string base = std::string(1, *q) + routine;
      if (name == base || (what == kind::ld && name == base + "_work")) return true;
    }
    return false;
  }
};
const std::vector<difference>& expected_differences() {
  static const std::vector<difference> table = {
      {"sdcz", "lacpy", kind::nan, 0, -5, "the copy checks no array; the core copies what it is given"},
      {"cz", "lacn2", kind::nan, -4, -5, "est is the fourth argument of the complex estimate (it has no isgn)"},
      {"sdcz", "larfb", kind::nan, -13, -11, "the checks run in the order the routine's table fixes: c first"},
      {"sdcz", "tpqrt2", kind::nan, -5, -4, "statuses count l, the fourth argument, so a is the fifth"},
      {"sdcz", "gesvdx", kind::nan, -7, -6, "a is the seventh argument"},
      {"sd", "bdsvdx", kind::ld, -15, -3, "ldz below its bound is refused before the core is called"},
      {"sdcz", "tpqrt2", kind::ld, -6, -5, "statuses count l, so lda is the sixth argument"},
      {"sdcz", "tpmqrt", kind::ld, -14, -2, "a row-major lda below its bound is refused before the core runs"},
      {"sd", "orcsd2by1", kind::ld, -14, -21, "a row-major ldu1 below its bound is refused before the core runs"},
      {"cz", "uncsd2by1", kind::ld, -14, -21, "a row-major ldu1 below its bound is refused before the core runs"},
      {"sdcz", "syswapr", kind::ld, -5, 0, "a row-major lda below n is refused instead of copied short"},
      {"cz", "heswapr", kind::ld, -5, 0, "a row-major lda below n is refused instead of copied short"},
  };
  return table;
}

// Cases neither library checks, where the synthetic arguments are
// computed with and do not come to an end: not compared.
struct uncompared { const char* precisions; const char* routine; kind what; const char* reason; };
const std::vector<uncompared>& not_compared() {
  static const std::vector<uncompared> table = {
      {"sdcz", "laswp", kind::nan, "the row interchanges check no array: the synthetic pivots run on"},
  };
  return table;
}
bool left_out(const std::string& name, kind k) {
  for (const auto& u : not_compared())
    for (const char* q = u.precisions; *q; ++q)
      if (u.what == k && name == std::string(1, *q) + u.routine) return true;
  return false;
}

// The synthesised arguments of one case: small dimensions, 4096 elements
// in every array so that a real computation stays inside them.
env arguments(kind k, bool middle) {
  env e;
  e.elements = 4096;
  if (middle) e.ints["lwork"] = 64, e.ints["lrwork"] = 64, e.ints["liwork"] = 64;
  switch (k) {
    case kind::layout0: e.layout = 0; break;
    case kind::layout103: e.layout = 103; break;
    case kind::nan:
      // Letters under which the rows' NaN checks are made (as the frame
      // test's), column-major.
      e.nan_fill = true;
      e.letters["range"] = 'V', e.letters["uplo"] = 'L', e.letters["job"] = 'B', e.letters["side"] = 'L';
      e.letters["vect"] = 'U', e.letters["fact"] = 'F', e.ints["kd"] = 0, e.ints["ka"] = 0, e.ints["kb"] = 0;
      break;
    case kind::ld: e.layout = 101; break;
  }
  return e;
}

struct outcome {
  bool finished = false;
  std::string how;  // the child's end when it did not finish
  double ours = 0, theirs = 0;
};

// Both calls in a child process; the statuses come back through a pipe.
outcome compare_in_child(const prow& r, kind k, bool middle) {
  int fds[2];
  outcome o;
  if (pipe(fds) != 0) return o.how = "no pipe", o;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, 1);
    rvt::limit_processor_time(10);  // a computation on NaN that never converges
    LAPACKE_set_nancheck(1);
    reinterpret_cast<void (*)(int)>(dlsym(peer(), "LAPACKE_set_nancheck"))(1);
    double got[2];
    for (bool theirs : {false, true}) {
      env e = arguments(k, middle);
      if (k == kind::ld) e.ints[r.ld] = 0;
      got[theirs] = r.call(e, middle, theirs);
    }
    const ssize_t n = write(fds[1], got, sizeof got);
    _exit(n == sizeof got ? 0 : 3);
  }
  close(fds[1]);
  double got[2];
  const ssize_t n = pid > 0 ? read(fds[0], got, sizeof got) : -1;
  close(fds[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  if (pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == sizeof got) {
    o.finished = true, o.ours = got[0], o.theirs = got[1];
  } else if (pid > 0 && WIFSIGNALED(status)) {
    o.how = WTERMSIG(status) == SIGPROF ? std::string("did not end in 10 s of processor time")
                                        : std::string("crashed with signal ") + strsignal(WTERMSIG(status));
  } else {
    o.how = "ended without its statuses";
  }
  return o;
}

bool same_status(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Every row and precision the peer exports, both levels where the case
// has them; returns the pairs compared.
int compare_all(kind k) {
  if (!peer()) {
    ADD_FAILURE() << "the reference C interface is not loaded: " << dlerror();
    return 0;
  }
  int pairs = 0;
  std::set<std::string> used;
  const bool with_middle = k != kind::nan;  // the middle level makes no NaN checks
  for (const auto& r : prows()) {
    if (k != kind::nan && !r.layout) continue;
    if (k == kind::ld && r.ld.empty()) continue;
    bool compared = false;
    for (bool middle : {false, true}) {
      if (middle && !with_middle) continue;
      const std::string name = r.name + (middle ? "_work" : "");
      if (!peer_has("LAPACKE_" + name) || left_out(name, k)) continue;
      compared = true;
      const outcome o = compare_in_child(r, k, middle);
      if (!o.finished) {
        ADD_FAILURE() << name << " (" << kind_name(k) << "): " << o.how;
        continue;
      }
      const difference* known = nullptr;
      for (const auto& d : expected_differences())
        if (d.what == k && d.matches(name)) known = &d;
      if (known) {
        used.insert(std::string(known->precisions) + known->routine);
        EXPECT_TRUE(same_status(o.ours, known->ours) && same_status(o.theirs, known->theirs))
            << name << " (" << kind_name(k) << "): ours " << o.ours << ", theirs " << o.theirs << "; expected "
            << known->ours << " and " << known->theirs << " (" << known->reason << ")";
      } else {
        EXPECT_TRUE(same_status(o.ours, o.theirs))
            << name << " (" << kind_name(k) << "): ours " << o.ours << ", theirs " << o.theirs;
      }
    }
    pairs += compared;
  }
  for (const auto& d : expected_differences())
    if (d.what == k)
      EXPECT_TRUE(used.count(std::string(d.precisions) + d.routine)) << d.routine << " is listed but was not compared";
  std::cout << pairs << " row-precision pairs compared (" << kind_name(k) << ")\n";
  return pairs;
}

TEST(PeerStatuses, BadLayoutZero) { EXPECT_GT(compare_all(kind::layout0), 0); }
TEST(PeerStatuses, BadLayout103) { EXPECT_GT(compare_all(kind::layout103), 0); }
TEST(PeerStatuses, NanInEveryFloatingArray) { EXPECT_GT(compare_all(kind::nan), 0); }
TEST(PeerStatuses, RowMajorLeadingDimensionTooSmall) { EXPECT_GT(compare_all(kind::ld), 0); }

}  // namespace
