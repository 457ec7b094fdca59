// Random and edge arguments through every LAPACKE row at both levels and
// in both layouts, on the real core. Each array ends where an inaccessible
// page begins and holds exactly the elements that the row's own shapes
// (its NaN checks, copies and fixed workspaces) give for the drawn sizes;
// a queried workspace holds what the middle level's query answers. A call
// whose every extent fits its cell must not fault and must return; a
// refused call (negative status) leaves every operand as it was. A call
// that describes more than its cell holds may read past it: a fault there
// is the caller's, and such a call is only checked when it is refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "guarded.hpp"
#include "lapacke.h"
#include "lapacke/frame.hpp"
#undef RVN_LAPACKE  // the frame's own row expansion; this test reads the rows itself
#include "lapacke/shapes.hpp"
#include "rvn/pp.h"
#include "child_rows.hpp"
#include "row_arguments.hpp"

namespace {

constexpr rvn_int kCellElements = 4096;  // the largest cell, and the cell of an array without a shape
constexpr rvn_int kSmall = 16;            // integers up to this keep shapeless arrays within their cell

// Saturating element counts: a sum or product that leaves the range is
// "does not fit".
constexpr rvn_int kNoFit = INT64_MAX;
rvn_int clamp(__int128 v) { return v < 0 ? -1 : v > kCellElements ? kNoFit : static_cast<rvn_int>(v); }
rvn_int rect(int layout, rvn_int rows, rvn_int cols, rvn_int ld) {
  if (rows <= 0 || cols <= 0) return 0;
  const rvn_int inner = layout == LAPACK_ROW_MAJOR ? cols : rows;
  const rvn_int outer = layout == LAPACK_ROW_MAJOR ? rows : cols;
  if (ld < 1) return -1;  // no extent describes it
  return clamp(static_cast<__int128>(outer - 1) * ld + inner);
}
rvn_int strided(rvn_int n, rvn_int inc) {
  if (n <= 0) return 0;
  const __int128 step = inc < 0 ? -static_cast<__int128>(inc) : inc;
  return clamp(1 + (n - 1) * step);
}
rvn_int packed(rvn_int n) { return n <= 0 ? 0 : clamp(static_cast<__int128>(n) * (n + 1) / 2); }
// One array argument of a call: its cell and what was written there.
struct cell {
  char kind = 'f';        // element read from a query answer: f, d (real), i (integer)
  size_t element = 8;     // bytes
  rvn_int extent = 0;     // elements, -1 unknown or undescribed, kNoFit too large
  unsigned char* at = nullptr;
  size_t bytes = 0;
};

// Guarded arenas, one per argument name: kCellElements of the widest
// element, then an inaccessible page.
class arenas {
 public:
  unsigned char* cell_end(const std::string& name) {
    auto& a = map_[name];
    if (!a) {
      const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
      const size_t bytes = (kCellElements * 16 + page - 1) / page * page;
      a = static_cast<unsigned char*>(
          mmap(nullptr, bytes + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
      mprotect(a + bytes, page, PROT_NONE);
      a += bytes;
      starts_[name] = a - bytes;
    }
    return a;
  }
  unsigned char* start(const std::string& name) { return starts_[name]; }

 private:
  std::map<std::string, unsigned char*> map_, starts_;
};

constexpr unsigned char kCanary = 0xA5;

// The arguments of one call, drawn once and then measured, queried and
// passed: `measuring` hands out a scratch array and records extents.
struct fenv {
  int layout = LAPACK_COL_MAJOR;
  std::string routine;
  bool measuring = true;  // scratch arrays; off: the cells
  bool recording = true;  // extents, leading dimensions and queries are recorded
  std::map<std::string, rvn_int> ints;
  std::map<std::string, char> letters;
  std::map<std::string, rvn_int> extent;  // by the shapes
  std::map<std::string, rvn_int> ld_min;  // the least leading dimension the shapes read with
  std::vector<std::pair<std::string, std::string>> queried;  // (array, size argument)
  std::map<std::string, cell> cells;
  arenas* memory = nullptr;

  void need(const std::string& name, rvn_int elements) {
    if (!recording) return;
    auto [it, fresh] = extent.emplace(name, elements);
    if (fresh) return;
    if (it->second < 0 || elements < 0) it->second = std::min(it->second, elements) < 0 ? -1 : 0;
    else it->second = std::max(it->second, elements);
  }
  void copy(const std::string& name, const std::string& ld_name, rvn_int ld, rvn_int rows, rvn_int cols) {
    if (!recording || ld_name == "NOLD" || ld_name == "NOLD2" || ld_name == "rvn_no_ld") return;
    const std::string ldn = unparenthesised(ld_name);
    const rvn_int least = std::max<rvn_int>(1, layout == LAPACK_ROW_MAJOR ? cols : rows);
    auto& m = ld_min[ldn];
    m = std::max(m, least);
    need(name, rect(layout, rows, cols, ld));
  }
  template <class T> T* array(const std::string& name) {
    static rvn_int scratch[kCellElements * 2];
    if (measuring) {
      std::fill(std::begin(scratch), std::end(scratch), rvn_int{1});
      return reinterpret_cast<T*>(scratch);
    }
    auto& c = cells[name];
    if (!c.at) {
      c.element = sizeof(T);
      c.kind = std::is_integral_v<T> ? 'i' : sizeof(T) == 4 || sizeof(T) == 8 && !std::is_floating_point_v<T> ? 'f' : 'd';
      auto it = extent.find(name);
      c.extent = it == extent.end() ? -1 : it->second;
      const rvn_int count = c.extent >= 0 && c.extent <= kCellElements ? c.extent : c.extent < 0 && it == extent.end() ? kCellElements : 1;
      c.bytes = static_cast<size_t>(count) * sizeof(T);
      unsigned char* end = memory->cell_end(name);
      c.at = end - c.bytes;
      unsigned char* start = memory->start(name);
      std::memset(start, kCanary, static_cast<size_t>(c.at - start));
      T* p = reinterpret_cast<T*>(c.at);
      for (rvn_int k = 0; k < count; ++k) {
        if constexpr (std::is_same_v<T, char>) p[k] = 'N';
        else if constexpr (std::is_integral_v<T>) p[k] = 1;
        else p[k] = make<T>(1.0 + (k * 7 + name.size()) % 13);
      }
    }
    return reinterpret_cast<T*>(c.at);
  }
  template <class T> T get(const std::string& name) {
    if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>) {
      return nullptr;
    } else if constexpr (std::is_pointer_v<T>) {
      return array<std::remove_cv_t<std::remove_pointer_t<T>>>(name);
    } else if constexpr (std::is_same_v<T, char>) {
      return letters[name];
    } else if constexpr (std::is_same_v<T, rvn_int>) {
      auto it = ints.find(name);
      return it == ints.end() ? 1 : it->second;
    } else {
      return make<T>(1.5);
    }
  }
};

// What a row's extent expressions make of the drawn arguments.
#define F_SHAPE_v(n, x) tenv.need(#x, strided(n, 1));
#define F_SHAPE_vi(n, x, inc) tenv.need(#x, strided(n, inc));
#define F_SHAPE_vo(n, x, offset) tenv.need(#x, (n) <= 0 ? 0 : clamp(static_cast<__int128>(offset) + (n)));
#define F_SHAPE_s(x)
#define F_SHAPE_hook(expression)
#define F_SHAPE_ge(m, n, a, lda) tenv.need(#a, rect(matrix_layout, m, n, lda));
#define F_SHAPE_gel(l, m, n, a, lda) tenv.need(#a, rect(l, m, n, lda));
#define F_SHAPE_tr(uplo, diag, n, a, lda) tenv.need(#a, rect(matrix_layout, n, n, lda));
#define F_SHAPE_sy(uplo, n, a, lda) tenv.need(#a, rect(matrix_layout, n, n, lda));
#define F_SHAPE_he(uplo, n, a, lda) tenv.need(#a, rect(matrix_layout, n, n, lda));
#define F_SHAPE_po(uplo, n, a, lda) tenv.need(#a, rect(matrix_layout, n, n, lda));
#define F_SHAPE_hs(n, a, lda) tenv.need(#a, rect(matrix_layout, n, n, lda));
#define F_SHAPE_gb(m, n, kl, ku, ab, ldab) \
  tenv.need(#ab, (kl) < 0 || (ku) < 0 ? -1 : rect(matrix_layout, clamp(static_cast<__int128>(kl) + (ku) + 1), n, ldab));
#define F_SHAPE_sb(uplo, n, kd, ab, ldab) tenv.need(#ab, (kd) < 0 ? -1 : rect(matrix_layout, clamp(static_cast<__int128>(kd) + 1), n, ldab));
#define F_SHAPE_hb F_SHAPE_sb
#define F_SHAPE_pb F_SHAPE_sb
#define F_SHAPE_tb(uplo, diag, n, kd, ab, ldab) F_SHAPE_sb(uplo, n, kd, ab, ldab)
#define F_SHAPE_sp(n, ap) tenv.need(#ap, packed(n));
#define F_SHAPE_hp F_SHAPE_sp
#define F_SHAPE_pp F_SHAPE_sp
#define F_SHAPE_pf F_SHAPE_sp
#define F_SHAPE_tp(uplo, diag, n, ap) tenv.need(#ap, packed(n));
#define F_SHAPE_tf(transr, uplo, diag, n, a) tenv.need(#a, packed(n));
#define F_NAN_(status, cond, check) F_SHAPE_##check
#define F_COPY_(array, ld, conversion, rows, cols, take, in, back) tenv.copy(#array, #ld, ld, rows, cols);
#define F_WORK_(array, phase, count, size, cond) F_WORK_##phase(array, count, size)
#define F_WORK_PRE(array, count, size) tenv.need(#array, clamp(static_cast<__int128>(count)));
#define F_WORK_POST F_WORK_PRE
#define F_WORK_MID F_WORK_PRE
#define F_WORK_Q(array, count, size) \
  if (tenv.recording) tenv.queried.emplace_back(#array, #size);
#define F_WORK_LET(array, count, size) \
  if (tenv.recording) tenv.ints[#array] = (count);
#define F_WORK_ENDQ(array, count, size)

enum class level { high, middle };

struct frow {
  std::string name;
  bool layout;
  bool status;  // the row answers a status (not a real value)
  std::vector<std::string> sizes, lds, letters, work_sizes;
  std::set<std::string> work_arrays;  // the middle level's own
  std::function<void(fenv&)> measure;
  std::function<rvn_int(fenv&, level)> call;
};
std::vector<frow>& frows() {
  static std::vector<frow> r;
  return r;
}

#define F_NAME_(kind, name) {#kind, #name},
#define F_ROW(p, r, VAR, ARGS, WARGS, NANS, WORK, LDS, COPIES, SUBST, CORE, QUERY, POST)              \
  const bool registered_##p##r = [] {                                                               \
    frow w;                                                                                         \
    w.name = #p #r;                                                                                 \
    w.layout = T_ISLAYOUT_##VAR;                                                                    \
    w.status = !T_ISREAL_##VAR;                                                                     \
    const std::vector<std::pair<std::string, std::string>> args = {T_EACH(F_NAME_, ARGS)};          \
    for (const auto& [kind, name] : args) {                                                         \
      if (kind == "I" || kind == "HI") (name.rfind("ld", 0) == 0 ? w.lds : w.sizes).push_back(name); \
      if (kind == "C") w.letters.push_back(name);                                                   \
    }                                                                                               \
    const std::vector<std::pair<std::string, std::string>> wargs = {T_EACH(F_NAME_, WARGS)};        \
    for (const auto& [kind, name] : wargs)                                                          \
      (kind == "I" ? w.work_sizes.push_back(name) : void(w.work_arrays.insert(name)));              \
    w.measure = [](fenv& tenv) {                                                                    \
      tenv.routine = #r;                                                                            \
      [[maybe_unused]] const int matrix_layout = tenv.layout;                                       \
      [[maybe_unused]] const rvn_int rvn_no_ld = 0, NOLD = 0, NOLD2 = 0, NOSIZE = 0, NOSIZE_R = 0;     \
      using namespace ::rvn::lapacke;                                                               \
      T_LOCALS(p, ARGS)                                                                             \
      T_WLOCALS(p, WARGS)                                                                           \
      T_EACH(F_COPY_, COPIES)                                                                       \
      T_EACH(F_NAN_, NANS)                                                                          \
      T_EACH(F_WORK_, WORK)                                                                         \
    };                                                                                              \
    w.call = [](fenv& tenv, level at) -> rvn_int {                                                  \
      tenv.routine = #r;                                                                            \
      [[maybe_unused]] const rvn_int rvn_no_ld = 0;                                                 \
      T_LOCALS(p, ARGS)                                                                             \
      T_WLOCALS(p, WARGS)                                                                           \
      if (at == level::middle) return static_cast<rvn_int>(LAPACKE_##p##r##_work(T_CALLARGS_##VAR(ARGS, WARGS))); \
      return static_cast<rvn_int>(LAPACKE_##p##r(T_HIGHARGS_##VAR(ARGS)));                          \
    };                                                                                              \
    frows().push_back(w);                                                                           \
    return true;                                                                                    \
  }();
#define F_ROW_OF_STATUS F_ROW
#define F_ROW_OF_NOLAYOUT F_ROW
#define F_ROW_OF_REAL F_ROW
#define F_ROW_OF_NOLAYOUT_REAL F_ROW
#define F_ROW_OF_OWN(...)
#define RVN_LAPACKE_ROW(r, SET, VAR, ...) SET(F_ROW_OF_##VAR, r, VAR, __VA_ARGS__)
#include "lapacke/routines.def"

// Faults of a call are caught here: the call that made one is either
// the caller's misdescription (skipped) or a finding.
sigjmp_buf g_fault;
volatile sig_atomic_t g_armed = 0;
void on_fault(int sig) {
  if (g_armed) {
    g_armed = 0;
    siglongjmp(g_fault, sig);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}
void catch_faults() {
  static std::vector<char> stack(1 << 16);
  stack_t ss{};
  ss.ss_sp = stack.data();
  ss.ss_size = stack.size();
  sigaltstack(&ss, nullptr);
  struct sigaction sa {};
  sa.sa_handler = on_fault;
  sa.sa_flags = SA_ONSTACK | SA_NODEFER;
  sigaction(SIGSEGV, &sa, nullptr);
  sigaction(SIGBUS, &sa, nullptr);
  sigaction(SIGALRM, &sa, nullptr);
}

// A call that fits its cells has seconds to return; one that describes
// more than its cells may walk through memory it was told of and is
// given up on sooner.
void limit(bool fit) {
  itimerval t{};
  t.it_value.tv_sec = fit ? 10 : 0;
  t.it_value.tv_usec = fit ? 0 : 200000;
  setitimer(ITIMER_REAL, &t, nullptr);
}
void unlimit() {
  itimerval t{};
  setitimer(ITIMER_REAL, &t, nullptr);
}

rvn_int draw_size(std::mt19937_64& g) {
  static const rvn_int odd[] = {-1, -2, INT64_MIN, rvn_int{1} << 40, INT64_MAX, INT64_MAX - 1};
  if (g() % 4 != 0) return static_cast<rvn_int>(g() % 5);
  return odd[g() % (sizeof odd / sizeof odd[0])];
}

// The drawn arguments of one call, described for a finding.
std::string describe(const frow& r, const fenv& e, level at) {
  std::string s = "LAPACKE_" + r.name + (at == level::middle ? "_work" : "");
  if (r.layout) s += e.layout == LAPACK_ROW_MAJOR ? " row-major" : e.layout == LAPACK_COL_MAJOR ? " column-major" : " layout " + std::to_string(e.layout);
  for (const auto& [k, v] : e.ints) s += " " + k + "=" + std::to_string(v);
  for (const auto& [k, v] : e.letters) s += std::string(" ") + k + "='" + (v >= 32 && v < 127 ? std::string(1, v) : "?") + "'";
  return s;
}

// Every operand still holds what it was given, and nothing before its
// cell was written.
struct snapshot {
  std::map<std::string, std::vector<unsigned char>> bytes;
  void take(const fenv& e) {
    for (const auto& [name, c] : e.cells) bytes[name].assign(c.at, c.at + c.bytes);
  }
  std::string changed(fenv& e) const {
    for (const auto& [name, c] : e.cells) {
      auto it = bytes.find(name);
      if (it != bytes.end() && !std::equal(it->second.begin(), it->second.end(), c.at)) return name + " written";
    }
    return {};
  }
};
std::string before_cells(fenv& e) {
  for (const auto& [name, c] : e.cells)
    for (const unsigned char* q = e.memory->start(name); q < c.at; ++q)
      if (*q != kCanary) return "written before " + name;
  return {};
}

// Whether every extent the arguments describe fits its cell: the shaped
// arrays by their extents, the shapeless ones by small integers.
bool fits(const fenv& e, const std::set<std::string>& unused, const std::set<std::string>& queried_sizes) {
  bool shapeless = false;
  for (const auto& [name, c] : e.cells) {
    if (unused.count(name)) continue;
    if (e.extent.count(name) == 0) shapeless = true;
    else if (c.extent < 0 || c.extent > kCellElements) return false;
  }
  if (shapeless)
    for (const auto& [name, v] : e.ints)
      if (queried_sizes.count(name) == 0 && (v > kSmall || v < -kSmall)) return false;
  return true;
}

// One call at one level: draws, measures, queries, calls; a finding is
// written to out as one line.
void one_call(const frow& r, int layout, level at, std::mt19937_64& g, arenas& memory, int out) {
  fenv e;
  e.layout = layout;
  e.memory = &memory;
  env defaults;
  defaults.routine = r.name.substr(1);
  for (const auto& l : r.letters)
    e.letters[l] = l == "sort" ? 'N' : g() % 3 == 0 ? fuzz::draw_letter(g) : defaults.get<char>(l);
  for (const auto& s : r.sizes) e.ints[s] = draw_size(g);
  for (const auto& s : r.lds) e.ints[s] = 1;
  for (const auto& s : r.work_sizes) e.ints[s] = 1;
  auto finding = [&](const std::string& what) {
    const std::string line = "finding " + describe(r, e, at) + ": " + what + "\n";
    if (write(out, line.data(), line.size()) < 0) _exit(3);
  };
  // The least leading dimensions the shapes read with, then around them.
  if (sigsetjmp(g_fault, 1) != 0) return;  // an extent that reads an array past the scratch
  g_armed = 1;
  r.measure(e);
  for (const auto& s : r.lds) {
    auto it = e.ld_min.find(s);
    const rvn_int least = it != e.ld_min.end() ? it->second : std::max<rvn_int>(1, static_cast<rvn_int>(g() % 5));
    e.ints[s] = g() % 8 == 0 ? draw_size(g) : least + static_cast<rvn_int>(g() % 3) - 1;
  }
  e.extent.clear();
  e.queried.clear();
  r.measure(e);
  g_armed = 0;
  const std::set<std::string> own_work = at == level::middle ? std::set<std::string>{} : r.work_arrays;
  std::set<std::string> queried_sizes;
  for (const auto& [array, size] : e.queried) queried_sizes.insert(size);
  // Every cell is allocated (by a pass that only hands out arrays) before
  // the call, so that what the call writes can be seen.
  auto allocate = [&]() -> bool {
    e.cells.clear();
    e.measuring = false;
    e.recording = false;
    if (sigsetjmp(g_fault, 1) != 0) return false;
    g_armed = 1;
    r.measure(e);
    g_armed = 0;
    return true;
  };
  // The middle level's workspace: the sizes its own query answers.
  if (at == level::middle && !e.queried.empty()) {
    for (const auto& [array, size] : e.queried) {
      e.extent[array] = 1;
      if (size != "NOSIZE" && size != "NOSIZE_R") e.ints[size] = -1;
    }
    if (!allocate()) return;
    const bool query_fits = fits(e, own_work, queried_sizes);
    if (const int sig = sigsetjmp(g_fault, 1); sig != 0) {
      unlimit();
      if (query_fits) finding(std::string("fault (") + strsignal(sig) + ") in a workspace query that fits its cells");
      return;
    }
    limit(query_fits);
    g_armed = 1;
    const rvn_int status = r.call(e, at);
    g_armed = 0;
    unlimit();
    if (status < 0) return;  // refused before any workspace is sized
    for (const auto& [array, size] : e.queried) {
      const cell& c = e.cells[array];
      double v = 1;
      if (c.kind == 'i') v = static_cast<double>(*reinterpret_cast<const rvn_int*>(c.at));
      else if (c.kind == 'f') v = *reinterpret_cast<const float*>(c.at);
      else v = *reinterpret_cast<const double*>(c.at);
      const rvn_int answer = v >= 1 && v <= kCellElements ? static_cast<rvn_int>(v) : v < 1 ? 1 : kNoFit;
      e.extent[array] = answer;
      if (size != "NOSIZE" && size != "NOSIZE_R") e.ints[size] = answer;
    }
  }
  if (!allocate()) return;
  const bool fit = fits(e, own_work, queried_sizes);
  snapshot before;
  before.take(e);
  if (const int sig = sigsetjmp(g_fault, 1); sig != 0) {
    unlimit();
    if (fit) finding(std::string("fault (") + strsignal(sig) + ") on a call that fits its cells");
    return;
  }
  limit(fit);
  g_armed = 1;
  const rvn_int status = r.call(e, at);
  g_armed = 0;
  unlimit();
  const bool refused = r.status && status < 0;
  if (refused)
    if (auto w = before.changed(e); !w.empty()) finding("refused with " + std::to_string(status) + " but " + w);
  if (fit || refused)
    if (auto w = before_cells(e); !w.empty()) finding(w);
}

void run_row(const frow& r, int calls, int out) {
  std::mt19937_64 g(std::hash<std::string>{}(r.name) ^ 20261227);
  arenas memory;
  const std::vector<int> layouts =
      r.layout ? std::vector<int>{LAPACK_COL_MAJOR, LAPACK_ROW_MAJOR} : std::vector<int>{LAPACK_COL_MAJOR};
  for (level at : {level::high, level::middle})
    for (int layout : layouts)
      for (int i = 0; i < calls; ++i) one_call(r, layout, at, g, memory, out);
}

TEST(LapackeFuzz, CallsThatFitTheirCellsDoNotFaultAndRefusedCallsWriteNothing) {
  const int calls = fuzz::calls_per_row(12);
  ASSERT_FALSE(frows().empty());
  std::vector<std::string> found;
  rvt::run_rows_in_children(
      frows().size(), [](size_t i) { return frows()[i].name; },
      [&](size_t i, int fd) { run_row(frows()[i], calls, fd); },
      [&](const std::string& line) {
        if (line.rfind("finding ", 0) == 0) found.push_back(line.substr(8));
      },
      catch_faults, found);
  for (const std::string& f : found) ADD_FAILURE() << f;
}

}  // namespace
