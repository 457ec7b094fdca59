// Random and edge arguments through every LAPACKE row at both levels and
// in both layouts, on the real core. Each array ends where an inaccessible
// page begins and holds exactly the elements that the row's own shapes
// (its NaN checks, copies and fixed workspaces) give for the drawn sizes;
// a queried workspace holds what the middle level's query answers. A call
// whose every extent fits its cell must not fault and must return; a
// refused call (negative status) leaves every operand it reads as it
// was (what a routine stores in its outputs and workspaces before its
// tests, such as a count or the size it needs, is its answer). Integer
// arrays hold 1, 2, 3, ...: pivots and permutations that change nothing.
// A call that describes more than its cell holds may read past it: a
// fault there is the caller's, and such a call is only checked when it is
// refused.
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
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "child_rows.hpp"
#include "guarded.hpp"
#include "lapacke_fuzz_rows.hpp"
#include "tests/support/processor_time.hpp"

namespace lkfuzz {
std::vector<frow>& frows() {
  static std::vector<frow> r;
  return r;
}
}  // namespace lkfuzz

// The layer's own blocks (transposed copies, work arrays) are mapped each
// to end where an inaccessible page begins, and fenced before too, as the
// arrays of a call are: a
// call that describes more than its cells, and writes past a copy of them,
// then faults in that call (the caller's, and skipped) instead of damaging
// the heap under the calls after it, and a call that fits its cells is held
// to the blocks the layer takes for it too.
namespace {
std::map<void*, std::pair<void*, size_t>>& mapped_blocks() {
  static std::map<void*, std::pair<void*, size_t>> m;
  return m;
}
}  // namespace
extern "C" void* rvn_serv_iface_allocate(uint64_t bytes, int32_t alignment) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t align = alignment > 0 ? static_cast<size_t>(alignment) : 16;
  if (bytes > (uint64_t{1} << 40) || align > page) return nullptr;
  const size_t used = std::max<size_t>(align, (bytes + align - 1) / align * align);
  const fuzz::Fenced f = fuzz::fenced(used);
  if (!f.base) return nullptr;
  void* block = f.start + f.bytes - used;
  mapped_blocks()[block] = {f.base, f.mapped};
  return block;
}
extern "C" void rvn_serv_iface_deallocate(void* block) {
  auto it = mapped_blocks().find(block);
  if (it == mapped_blocks().end()) return;
  munmap(it->second.first, it->second.second);
  mapped_blocks().erase(it);
}

namespace {

using namespace lkfuzz;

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
  if (std::getenv("RVN_FUZZ_NOCATCH")) return;  // let a debugger see the fault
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
  sigaction(SIGPROF, &sa, nullptr);
}

// A call that fits its cells has seconds of processor time to return; one
// that describes more than its cells may walk through memory it was told
// of and is given up on sooner.
void limit(bool fit) { rvt::limit_processor_time(fit ? 10 : 0, fit ? 0 : 200000); }
void unlimit() { rvt::limit_processor_time(0); }

// A call given up on by the timer may have been inside the allocator:
// the rest of the row runs in no process whose heap it may have left
// half-changed, the next row in a new one.
void abandoned(int sig) {
  if (sig == SIGPROF) _exit(rvt::kStartAfresh);
}

// A call that describes more than its cells may write wherever the offsets
// it forms lead: an order and a leading dimension near 2^63 wrap to
// addresses before its arrays, and pivots read from past a cell are any
// rows at all. Whatever of the process it damages would be met by the
// calls after it, so from the first call of a draw that does not fit, the
// rest of the draw runs in a child of its own, which ends with it; the
// draw's process waits and goes on with the next draw. Findings reach the
// same pipe from either.
class apart {
 public:
  // True in the draw's process once the child has ended (the draw is
  // done there); false where the draw goes on.
  bool done_elsewhere() {
    if (child_) return false;
    const pid_t pid = fork();
    if (pid < 0) return true;  // no child: the call is not made
    if (pid == 0) {
      child_ = true;
      return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return true;
  }
  ~apart() {
    if (child_) _exit(0);
  }

 private:
  bool child_ = false;
};

// Mostly small sizes; now and then one at an end of the API range or
// of the 32-bit ones, where a size formed from it wraps.
rvn_int draw_size(std::mt19937_64& g) {
  static const rvn_int odd[] = {-1, -2, INT64_MIN, INT64_MIN + 1, rvn_int{1} << 31, rvn_int{1} << 32,
                                rvn_int{1} << 40, INT64_MAX, INT64_MAX - 1};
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
  std::string changed(fenv& e, const std::set<std::string>& free) const {
    for (const auto& [name, c] : e.cells) {
      if (free.count(name)) continue;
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

// In the sanitizer build a report ends the process. A call whose report
// is a finding is named on the row's pipe before it is made, and the
// process's standard error (where the sanitizers write) is that pipe
// while it runs; the run reads the report's lines as a finding of the
// call named last. A call that describes more than its cells is the
// caller's, as its faults are: its report goes where the row's standard
// error went (nowhere).
void watch(int out, const std::string& call, bool fit) {
#if defined(__SANITIZE_ADDRESS__)
  static const int quiet = dup(2);
  if (fit) {
    const std::string line = "call " + call + "\n";
    if (write(out, line.data(), line.size()) < 0) _exit(3);
  }
  dup2(fit ? out : quiet, 2);
#else
  (void)out, (void)call, (void)fit;
#endif
}

// RVN_FUZZ_NOCATCH (for a debugger) leaves faults uncaught; with it only
// the calls that fit their cells are made.
bool fitting_only() { return std::getenv("RVN_FUZZ_NOCATCH") != nullptr; }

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

// Where a routine's documentation asks more of its arguments than the
// row's shapes say, the drawn call is held to the documentation:
//   - ?stegr and ?stemr use e as a workspace of n elements, and the
//     routines on a factorisation with its off-diagonal in e (?sytri_3,
//     ?hetri_3, ?sycon_3, ?hecon_3) read all n of them, the one outside
//     the triangle too;
//   - z of ?stemr is (ldz, max(1, m)): its first element is there when
//     n is 0, and a query of its columns (nzc = -1) answers in it;
//   - ?latms clears the whole of its (lda, n) array a before it sets the
//     m rows of the matrix (the caller's own array in column order);
//   - the refinement's bounds hold nrhs elements (berr, ferr) and nrhs
//     rows of n_err_bnds (err_bnds_norm, err_bnds_comp) in either layout;
//   - the pivots ?laswp reads are rows of the matrix (each names its own
//     row), and so are the permutation indices ?gebak and ?ggbak read from
//     their scale factors (all 1);
//   - ?tgsja's blocks lie within the matrices: k and l not negative,
//     k + l <= n, k <= m and l <= p;
//   - the reflectors of ?larfb and ?tpmqrt lie within the side they
//     apply to: k (?larfb) and l (?tpmqrt) at most m from the left and n
//     from the right.
void documented_extents(const frow& r, fenv& e) {
  const std::string routine = r.name.substr(1);
  static const std::set<std::string> whole_e = {"stegr", "stemr", "sytri_3", "hetri_3", "sycon_3", "hecon_3"};
  if (whole_e.count(routine)) e.need("e", std::max<rvn_int>(0, e.ints["n"]));
  if (routine == "stemr") e.need("z", 1);
  if (routine == "latms" && e.layout == LAPACK_COL_MAJOR && e.ints["n"] > 0)
    e.need("a", rect(LAPACK_COL_MAJOR, e.ints["lda"], e.ints["n"], e.ints["lda"]));
  const auto has = [&](const std::string& name) { return std::count(r.sizes.begin(), r.sizes.end(), name) > 0; };
  if (!has("nrhs")) return;
  const rvn_int nrhs = std::max<rvn_int>(0, e.ints["nrhs"]);
  for (const char* bound : {"berr", "ferr"})
    if (e.extent.count(bound) == 0) e.need(bound, nrhs);
  // The copies in the row-major level say (nrhs, n_err_bnds; n_err_bnds),
  // which in column order would be n_err_bnds rows: the extent is the
  // documented one in both.
  if (has("n_err_bnds"))
    for (const char* bounds : {"err_bnds_norm", "err_bnds_comp"})
      e.extent[bounds] = clamp(static_cast<__int128>(nrhs) * std::max<rvn_int>(0, e.ints["n_err_bnds"]));
}
bool documented(const frow& r, fenv& e) {
  const std::string routine = r.name.substr(1);
  auto& n = e.ints;
  if (routine == "tgsja")
    return n["k"] >= 0 && n["l"] >= 0 && static_cast<__int128>(n["k"]) + n["l"] <= n["n"] && n["k"] <= n["m"] &&
           n["l"] <= n["p"];
  const auto side = e.letters.find("side");
  const bool left = side != e.letters.end() && LAPACKE_lsame(side->second, 'l');
  if (routine == "larfb") return n["k"] <= (left ? n["m"] : n["n"]);
  if (routine == "tpmqrt") return n["l"] <= (left ? n["m"] : n["n"]);
  return true;
}
void documented_values(const frow& r, fenv& e) {
  const std::string routine = r.name.substr(1);
  auto fill_real = [&](const std::string& name) {
    auto it = e.cells.find(name);
    if (it == e.cells.end()) return;
    cell& c = it->second;
    for (size_t k = 0; k < c.bytes / c.element; ++k) {
      if (c.element == sizeof(float)) reinterpret_cast<float*>(c.at)[k] = 1;
      else reinterpret_cast<double*>(c.at)[k] = 1;
    }
  };
  if (routine == "gebak") fill_real("scale");
  if (routine == "ggbak") fill_real("lscale"), fill_real("rscale");
  if (routine == "laswp" && e.cells.count("ipiv")) {
    cell& c = e.cells["ipiv"];
    auto* ipiv = reinterpret_cast<rvn_int*>(c.at);
    const rvn_int count = static_cast<rvn_int>(c.bytes / sizeof(rvn_int)), k1 = e.ints["k1"], k2 = e.ints["k2"];
    const rvn_int incx = e.ints["incx"];
    if (k1 < 1 || k2 < k1 || incx == 0 || k2 - k1 > kCellElements) return;
    __int128 ix = (k1 - 1) + (incx > 0 ? 0 : static_cast<__int128>(k1 - k2) * incx);
    for (rvn_int i = incx > 0 ? k1 : k2; i >= k1 && i <= k2; i += incx > 0 ? 1 : -1, ix += incx)
      if (ix >= 0 && ix < count) ipiv[static_cast<rvn_int>(ix)] = i;
  }
}

// One call at one level: draws, measures, queries, calls; a finding is
// written to out as one line.
void one_call(const frow& r, int layout, level at, std::mt19937_64& g, arenas& memory, int out) {
  fenv e;
  e.layout = layout;
  e.memory = &memory;
  apart isolated;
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
  // An extent that reads an array past the scratch, or a shape that walks
  // through more pivots than could be given, ends the call.
  watch(out, describe(r, e, at) + " (measuring)", true);
  if (const int sig = sigsetjmp(g_fault, 1); sig != 0) return unlimit(), abandoned(sig);
  limit(false);
  g_armed = 1;
  r.measure(e);
  for (const auto& s : r.lds) {
    auto it = e.ld_min.find(s);
    const rvn_int least = it != e.ld_min.end() ? it->second : std::max<rvn_int>(1, static_cast<rvn_int>(g() % 5));
    // (one above the least saturates at the end of the range)
    const __int128 around = static_cast<__int128>(least) + static_cast<rvn_int>(g() % 3) - 1;
    e.ints[s] = g() % 8 == 0 ? draw_size(g) : around > INT64_MAX ? INT64_MAX : static_cast<rvn_int>(around);
  }
  e.extent.clear();
  e.queried.clear();
  r.measure(e);
  g_armed = 0;
  unlimit();
  documented_extents(r, e);
  const std::set<std::string> own_work = at == level::middle ? std::set<std::string>{} : r.work_arrays;
  std::set<std::string> queried_sizes;
  for (const auto& [array, size] : e.queried) queried_sizes.insert(size);
  // Every cell is allocated (by a pass that only hands out arrays) before
  // the call, so that what the call writes can be seen.
  auto allocate = [&]() -> bool {
    e.cells.clear();
    e.measuring = false;
    e.recording = false;
    if (const int sig = sigsetjmp(g_fault, 1); sig != 0) return unlimit(), abandoned(sig), false;
    limit(false);
    g_armed = 1;
    r.measure(e);
    g_armed = 0;
    unlimit();
    documented_values(r, e);
    return true;
  };
  // The middle level's workspace: the sizes its own query answers.
  if (at == level::middle && !e.queried.empty()) {
    for (const auto& [array, size] : e.queried) {
      e.extent[array] = std::max<rvn_int>(1, e.query_least[array]);
      if (size != "NOSIZE" && size != "NOSIZE_R") e.ints[size] = -1;
    }
    if (!allocate()) return;
    const bool query_fits = fits(e, own_work, queried_sizes) && documented(r, e);
    if (!query_fits && fitting_only()) return;
    if (!query_fits && isolated.done_elsewhere()) return;
    watch(out, describe(r, e, at) + " (workspace query)", query_fits);
    if (const int sig = sigsetjmp(g_fault, 1); sig != 0) {
      unlimit();
      if (query_fits) finding(std::string("fault (") + strsignal(sig) + ") in a workspace query that fits its cells");
      abandoned(sig);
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
      const rvn_int least = std::max<rvn_int>(1, e.query_least[array]);
      const rvn_int answer = v >= least && v <= kCellElements ? static_cast<rvn_int>(v) : v < least ? least : kNoFit;
      e.extent[array] = answer;
      if (size != "NOSIZE" && size != "NOSIZE_R") e.ints[size] = answer;
    }
  }
  if (!allocate()) return;
  const bool fit = fits(e, own_work, queried_sizes) && documented(r, e);
  if (!fit && fitting_only()) return;
  if (!fit && isolated.done_elsewhere()) return;
  watch(out, describe(r, e, at), fit);
  snapshot before;
  before.take(e);
  if (const int sig = sigsetjmp(g_fault, 1); sig != 0) {
    unlimit();
    if (fit) finding(std::string("fault (") + strsignal(sig) + ") on a call that fits its cells");
    abandoned(sig);
    return;
  }
  limit(fit);
  g_armed = 1;
  const rvn_int status = r.call(e, at);
  g_armed = 0;
  unlimit();
  // A refusal names an argument's position or the layer's memory status
  // (-1010, -1011); a status far below those is a count that did not fit
  // (n + i of a huge order), not a refusal.
  const bool refused = r.status && status < 0 && status >= -1011;
  std::set<std::string> free_on_refusal = r.outputs;
  for (const std::string& w : r.written)
    if (!e.read.count(w)) free_on_refusal.insert(w);
  if (at == level::middle) free_on_refusal.insert(r.work_arrays.begin(), r.work_arrays.end());
  if (refused)
    if (auto w = before.changed(e, free_on_refusal); !w.empty()) finding("refused with " + std::to_string(status) + " but " + w);
  // A call that describes more than its cells may reach memory before them
  // through an offset that wraps (an order near 2^63), and may then end in
  // a status that looks like a refusal (n + info wrapped): only calls that
  // fit are held to their cells' starts.
  if (fit)
    if (auto w = before_cells(e); !w.empty()) finding(w + " (status " + std::to_string(status) + ")");
}

void run_row(const frow& r, int calls, uint64_t seed, int out) {
  std::mt19937_64 g(std::hash<std::string>{}(r.name) ^ seed);
  arenas memory;
  const std::vector<int> layouts =
      r.layout ? std::vector<int>{LAPACK_COL_MAJOR, LAPACK_ROW_MAJOR} : std::vector<int>{LAPACK_COL_MAJOR};
  for (level at : {level::high, level::middle})
    for (int layout : layouts)
      for (int i = 0; i < calls; ++i) one_call(r, layout, at, g, memory, out);
}

// Rows with findings not yet mended, each with what the run shows; the
// run leaves them out unless RVN_FUZZ_OPEN is set.
const std::map<std::string, const char*>& open_findings() {
  static const std::map<std::string, const char*> rows = {};
  return rows;
}

// The rows to run: those whose name (precision letter included) matches
// RVN_FUZZ_ROWS, or all.
std::vector<size_t> chosen_rows() {
  const char* pattern = std::getenv("RVN_FUZZ_ROWS");
  const std::regex match(pattern && *pattern ? pattern : ".*");
  const bool open = std::getenv("RVN_FUZZ_OPEN") != nullptr;
  std::vector<size_t> rows;
  for (size_t i = 0; i < frows().size(); ++i)
    if (std::regex_search(frows()[i].name, match) && (open || !open_findings().count(frows()[i].name)))
      rows.push_back(i);
  return rows;
}

// The CI count is 12 calls per row and layout at each level, the draws of
// a fixed seed (RVN_FUZZ_SEED changes it): with them every class of fault
// the run has found is met (reads past x in the complex matrix-vector
// kernel through the reflectors, edge sizes that read outside their
// extents, workspace queries that allocate what they size, size products
// that wrap, refused calls that write). RVN_FUZZ_CALLS changes the count.
TEST(LapackeFuzz, CallsThatFitTheirCellsDoNotFaultAndRefusedCallsWriteNothing) {
  const int calls = fuzz::calls_per_row(12);
  const char* seed_text = std::getenv("RVN_FUZZ_SEED");
  const uint64_t seed = seed_text && *seed_text ? std::strtoull(seed_text, nullptr, 0) : 20261227;
  const std::vector<size_t> rows = chosen_rows();
  ASSERT_FALSE(rows.empty());
  std::vector<std::string> found;
  std::string call;  // the last call named before a report
  rvt::run_rows_in_children(
      rows.size(), [&](size_t i) { return frows()[rows[i]].name; },
      // Each row in a process of its own: a call left by a fault may leave
      // what the engine held for it held, and heap damage is met by the row
      // that made it, not a later one.
      [&](size_t i, int fd) {
        run_row(frows()[rows[i]], calls, seed, fd);
        _exit(rvt::kStartAfresh);
      },
      [&](const std::string& line) {
        if (line.rfind("finding ", 0) == 0) found.push_back(line.substr(8));
        else if (line.rfind("call ", 0) == 0) call = line.substr(5);
        else found.push_back(call + ": " + line);  // a sanitizer's report
      },
      catch_faults, found);
  for (const std::string& f : found) ADD_FAILURE() << f;
}

}  // namespace
