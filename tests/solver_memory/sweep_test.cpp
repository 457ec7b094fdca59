// Allocation failure at every allocation point: the program's malloc
// family fails its k-th call from the start of a run, in a child process
// for each k, through a whole direct-solver run (analysis, factorisation,
// solve, release) and a whole spherical Poisson solve (initialisation,
// commit, solve, release). Each point must end in the family's memory
// status (direct solver error -2, Poisson stat -1000) or in the right
// answer, and leave no more blocks in use than before the run. Threads
// are held to one so that the calls come in the same order every run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "rvn/core/conv.h"
#include "rvn_conv.h"
#include "fftw3.h"
#include "rvn_dfti.h"
#include "rvn_service.h"
#include "rvn_solvers.h"
#include "rvn_spblas.h"
#include "rvn_vsl.h"
#include "tests/support/processor_time.hpp"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
// Calls are counted, and one of them refused, only within the library
// calls of a run (a Counted object's life); the blocks in use are kept
// all the time.
std::atomic<bool> g_counting{false};
std::atomic<long> g_calls{0};
std::atomic<long> g_fail_at{0};  // 0: no call fails
std::atomic<long> g_blocks{0};

struct Counted {
  Counted() { g_counting = true; }
  ~Counted() { g_counting = false; }
};

// A refused call sets errno as the C library's allocator does.
bool refused() {
  if (!g_counting.load(std::memory_order_relaxed)) return false;
  const long call = g_calls.fetch_add(1, std::memory_order_relaxed) + 1;
  if (call != g_fail_at.load(std::memory_order_relaxed)) return false;
  errno = ENOMEM;
  return true;
}
void* kept(void* p) {
  if (p) ++g_blocks;
  return p;
}
}  // namespace

extern "C" {
void* malloc(size_t n) { return refused() ? nullptr : kept(__libc_malloc(n)); }
void* calloc(size_t k, size_t n) { return refused() ? nullptr : kept(__libc_calloc(k, n)); }
void free(void* p) {
  if (p) --g_blocks;
  __libc_free(p);
}
void* realloc(void* p, size_t n) {
  if (refused()) return nullptr;
  void* q = __libc_realloc(p, n);
  if ((q || n == 0) && p) --g_blocks;
  return kept(q);
}
void* memalign(size_t a, size_t n) { return refused() ? nullptr : kept(__libc_memalign(a, n)); }
void* aligned_alloc(size_t a, size_t n) { return refused() ? nullptr : kept(__libc_memalign(a, n)); }
int posix_memalign(void** out, size_t a, size_t n) {
  if (refused()) return ENOMEM;
  void* p = kept(__libc_memalign(a, n));
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}

namespace {

long blocks_in_use() { return g_blocks.load(); }

// What one run answered: its status, and its result.
struct Run {
  int64_t status = 0;
  std::vector<double> result;
};

// Results agree to rounding: a failed allocation may send an engine down
// another path (CHOLMOD tries the next ordering where one fails).
bool close(const std::vector<double>& got, const std::vector<double>& want) {
  if (got.size() != want.size()) return false;
  double scale = 0, diff = 0;
  for (size_t k = 0; k < want.size(); ++k) {
    scale = std::max(scale, std::fabs(want[k]));
    diff = std::max(diff, std::fabs(got[k] - want[k]));
  }
  return diff <= 1e-12 * scale;
}

// Outcomes of a point, as the child's exit code: none of them 1, which is
// what the OpenMP runtime exits with where it cannot have its memory.
enum Outcome {
  kRight = 0, kMemoryStatus = 11, kOtherStatus = 12, kWrongResult = 13, kLeak = 14, kException = 15, kWrongAgain = 16
};

// The run's answer, its count of calls and the blocks it left in use (what
// it put in caches), from a child process: the process itself stays as
// it was.
Run run_apart(const std::function<Run()>& run, long* calls, long* grown_blocks) {
  int fd[2];
  if (pipe(fd) != 0) return Run{-1, {}};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    ::close(fd[0]);
    g_calls = 0;
    const long blocks = blocks_in_use();
    Run r;
    {
      const Run got = run();
      r.status = got.status;
      r.result = got.result;
    }
    const long mine = r.result.empty() ? 0 : 1;
    const long head[4] = {g_calls.load(), static_cast<long>(r.status), static_cast<long>(r.result.size()),
                          blocks_in_use() - blocks - mine};
    bool sent = write(fd[1], head, sizeof head) == static_cast<ssize_t>(sizeof head);
    const ssize_t bytes = static_cast<ssize_t>(r.result.size() * sizeof(double));
    sent = sent && (bytes == 0 || write(fd[1], r.result.data(), static_cast<size_t>(bytes)) == bytes);
    _exit(sent ? 0 : 1);
  }
  ::close(fd[1]);
  long head[4] = {0, -1, 0, 0};
  Run r;
  if (read(fd[0], head, sizeof head) == static_cast<ssize_t>(sizeof head)) {
    *calls = head[0];
    *grown_blocks = head[3];
    r.status = head[1];
    r.result.resize(static_cast<size_t>(head[2]));
    size_t got = 0;
    while (got < r.result.size() * sizeof(double)) {
      const ssize_t n = read(fd[0], reinterpret_cast<char*>(r.result.data()) + got, r.result.size() * sizeof(double) - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
  }
  ::close(fd[0]);
  waitpid(child, nullptr, 0);
  return r;
}

// Every allocation point of run, each failed in a child; memory_status is
// the family's. Returns the description of every point that went wrong.
// What is made once per process (thread pools, plan caches) is made
// before the points are counted, by two runs; or, where those caches are
// what the sweep is to reach, by warm alone (a run of another shape, say),
// and the points are counted in a child. A run that answered the memory
// status is done again and must then give the answer; after that no more
// may be in use than a whole run leaves: nothing, or, with warm, the
// blocks it puts in caches. Blocks are counted, not bytes: an aligned
// block's usable bytes depend on where it lies.
// A point where the OpenMP runtime ended the child itself (its message on
// the child's standard error) is counted in runtime_ends where the caller
// gives one, and is a failure where not.
std::vector<std::string> sweep(const std::function<Run()>& run, int64_t memory_status, long* points,
                               long* memory_answers, const std::function<void()>& warm = nullptr,
                               long* runtime_ends = nullptr) {
  Run want;
  long grown_blocks = 0;
  if (warm) {
    warm();
    want = run_apart(run, points, &grown_blocks);
  } else {
    run();
    want = run();
    g_calls = 0;
    run();
    *points = g_calls.load();
  }
  *memory_answers = 0;
  if (runtime_ends) *runtime_ends = 0;
  std::vector<std::string> wrong;
  for (long k = 1; k <= *points; ++k) {
    std::fflush(nullptr);
    int err[2];
    const bool captured = pipe(err) == 0;
    const pid_t child = fork();
    if (child == 0) {
      if (captured) {
        ::close(err[0]);
        dup2(err[1], 2);
        ::close(err[1]);
      }
      rvt::limit_processor_time(60);  // a run that never ends; a lock left held hangs the child
      const long blocks = blocks_in_use();
      int outcome = kRight;
      {
        g_calls = 0;
        g_fail_at = k;
        Run got;
        try {
          got = run();
        } catch (...) {  // it crossed an entry
          _exit(kException);
        }
        g_fail_at = 0;
        if (got.status == memory_status) outcome = kMemoryStatus;
        else if (got.status != want.status) outcome = kOtherStatus;
        else if (!close(got.result, want.result)) outcome = kWrongResult;
      }  // the result released: what is left in use is the library's
      if (outcome == kMemoryStatus) {
        bool right = false;
        {
          const Run again = run();
          right = again.status == want.status && close(again.result, want.result);
        }
        if (!right) _exit(kWrongAgain);
      }
      if (blocks_in_use() - blocks > grown_blocks) outcome = kLeak;
      _exit(outcome);
    }
    std::string said;  // the child's standard error, passed on
    if (captured) {
      ::close(err[1]);
      char buf[512];
      for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
      ::close(err[0]);
      std::fputs(said.c_str(), stderr);
    }
    int ws = 0;
    waitpid(child, &ws, 0);
    const int code = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    if (code == kMemoryStatus) ++*memory_answers;
    if (code == kRight || code == kMemoryStatus) continue;
    const bool runtime_end = code == 1 && said.find("libgomp: Out of memory") != std::string::npos;
    if (runtime_end && runtime_ends) {
      ++*runtime_ends;
      continue;
    }
    static const char* const what[] = {"another status", "a wrong result", "memory left in use", "an exception",
                                       "a wrong answer when done again"};
    wrong.push_back("allocation " + std::to_string(k) + ": " +
                    (WIFSIGNALED(ws)               ? "signal " + std::to_string(WTERMSIG(ws))
                     : runtime_end                 ? std::string("ended by the OpenMP runtime")
                     : code >= kOtherStatus && code <= kWrongAgain ? std::string(what[code - kOtherStatus])
                                                   : "exit " + std::to_string(code)));
  }
  return wrong;
}

// A sweep of run with its line of counts: more than min_points points,
// and some of them answering memory_status (answered, named in the line),
// or, for routines that have no status, none.
void expect_sweep(const std::string& what, const std::function<Run()>& run, int64_t memory_status,
                  const char* answered, long min_points, bool has_status = true, bool runtime_may_end = false) {
  SCOPED_TRACE(what);
  long points = 0, memory = 0, ends = 0;
  const auto wrong = sweep(run, memory_status, &points, &memory, nullptr, runtime_may_end ? &ends : nullptr);
  std::printf("%s: %ld allocation points, %ld answered %s, %ld ended by the OpenMP runtime\n", what.c_str(), points,
              memory, answered, ends);
  EXPECT_GT(points, min_points);
  if (has_status) EXPECT_GT(memory, 0);
  else EXPECT_EQ(memory, 0);
  for (const std::string& w : wrong) ADD_FAILURE() << w;
}

// A diagonally dominant sparse matrix of order 30 in one-based CSR, the
// whole matrix or its upper triangle.
struct Csr {
  int64_t n = 30;
  std::vector<int64_t> ia, ja;
  std::vector<double> a;
};
Csr matrix(bool upper) {
  Csr m;
  m.ia.push_back(1);
  for (int64_t i = 0; i < m.n; ++i) {
    for (int64_t j = upper ? i : 0; j < m.n; ++j)
      if (i == j || (i * 7 + j * 3) % 5 == 0) {
        m.ja.push_back(j + 1);
        m.a.push_back(i == j ? m.n + 2.0 : 1.0 / (1 + i + j));
      }
    m.ia.push_back(static_cast<int64_t>(m.ja.size()) + 1);
  }
  return m;
}

bool complex_type(int64_t mtype) { return mtype == 13 || mtype == 4; }

// Phases 11, 22 and 33 until one fails, then the release.
Run direct(int64_t mtype, const Csr& m) {
  Run r;
  void* pt[64] = {};
  int64_t iparm[64], maxfct = 1, mnum = 1, nrhs = 1, msglvl = 0, idum = 0, error = 0;
  std::vector<double> b(static_cast<size_t>(m.n * (complex_type(mtype) ? 2 : 1)), 1.0), x(b.size(), 0.0);
  {
    Counted c;
    pardisoinit(pt, &mtype, iparm);
    for (int64_t phase : {11, 22, 33}) {
      pardiso(pt, &maxfct, &mnum, &mtype, &phase, &m.n, m.a.data(), m.ia.data(), m.ja.data(), &idum, &nrhs, iparm,
              &msglvl, b.data(), x.data(), &error);
      if (error != 0) break;
    }
    int64_t release = -1, ignored = 0;
    pardiso(pt, &maxfct, &mnum, &mtype, &release, &m.n, m.a.data(), m.ia.data(), m.ja.data(), &idum, &nrhs, iparm,
            &msglvl, nullptr, nullptr, &ignored);
  }
  r.status = error;
  if (error == 0) r.result = x;
  return r;
}

TEST(SolverMemory, DirectSolverAtEveryAllocationPoint) {
  for (int64_t mtype : {11, 2, -2, 13, 4}) {
    SCOPED_TRACE(mtype);
    const bool upper = mtype == 2 || mtype == -2 || mtype == 4;
    const Csr m = matrix(upper);
    Csr c = m;
    if (complex_type(mtype)) {  // the real values with an imaginary part off the diagonal
      c.a.clear();
      for (int64_t i = 0; i < m.n; ++i)
        for (int64_t k = m.ia[i] - 1; k < m.ia[i + 1] - 1; ++k) {
          c.a.push_back(m.a[k]);
          c.a.push_back(m.ja[k] - 1 == i ? 0.0 : 0.5 * m.a[k]);
        }
    }
    long points = 0, memory = 0;
    long ends = 0;  // the supernodal factorisation's parallel regions
    const auto wrong = sweep([&] { return direct(mtype, c); }, -2, &points, &memory, nullptr, &ends);
    std::printf("matrix type %lld: %ld allocation points, %ld answered error -2, %ld ended by the OpenMP runtime\n",
                static_cast<long long>(mtype), points, memory, ends);
    EXPECT_GT(points, 10);
    EXPECT_GT(memory, 0);
    for (const std::string& w : wrong) ADD_FAILURE() << w;
  }
}

// The Helmholtz problem on the whole sphere, both poles unknowns
// (periodic), or on a lune held on its meridians.
Run sphere(bool periodic, rvn_int np = 16) {
  Run r;
  rvn_int nt = 8, ipar[128] = {}, stat = 0, ignored = 0;
  double ap = 0, bp = periodic ? 2 * M_PI : 2.0, at = 0, bt = M_PI, q = 1;
  std::vector<double> f(static_cast<size_t>((np + 1) * (nt + 1))), par(static_cast<size_t>(5 * np / 2 + 32));
  for (size_t k = 0; k < f.size(); ++k) f[k] = std::cos(0.1 * static_cast<double>(k));
  DFTI_DESCRIPTOR_HANDLE h1 = nullptr, h2 = nullptr;
  {
    Counted c;
    if (periodic) {
      d_init_sph_p(&ap, &bp, &at, &bt, &np, &nt, &q, ipar, par.data(), &stat);
      if (stat == 0) d_commit_sph_p(f.data(), &h1, &h2, ipar, par.data(), &stat);
      if (stat == 0) d_sph_p(f.data(), &h1, &h2, ipar, par.data(), &stat);
      free_sph_p(&h1, &h2, ipar, &ignored);
    } else {
      d_init_sph_np(&ap, &bp, &at, &bt, &np, &nt, &q, ipar, par.data(), &stat);
      if (stat == 0) d_commit_sph_np(f.data(), &h1, ipar, par.data(), &stat);
      if (stat == 0) d_sph_np(f.data(), &h1, ipar, par.data(), &stat);
      free_sph_np(&h1, ipar, &ignored);
    }
  }
  r.status = stat;
  if (stat == 0) r.result = f;
  return r;
}

// Each problem with its longitude plans kept from before, and made within
// the points (a solve of another shape having loaded the entries).
TEST(SolverMemory, SphericalPoissonAtEveryAllocationPoint) {
  for (bool planned : {true, false}) {  // planned first: the others' warming fills the caches
    for (bool periodic : {true, false}) {
      const std::string what = std::string(periodic ? "sph_p" : "sph_np") + (planned ? ", planned" : "");
      SCOPED_TRACE(what);
      long points = 0, memory = 0;
      const std::function<void()> warm = [&] { sphere(periodic, 12); };
      const auto wrong = sweep([&] { return sphere(periodic); }, -1000, &points, &memory, planned ? warm : nullptr);
      std::printf("%s: %ld allocation points, %ld answered stat -1000\n", what.c_str(), points, memory);
      EXPECT_GT(points, planned ? 20 : 0);  // FFTW's planning among them
      EXPECT_GT(memory, 0);
      for (const std::string& w : wrong) ADD_FAILURE() << w;
    }
  }
}

// A Cartesian Helmholtz problem on the unit square, Dirichlet on the x
// sides and Neumann on the y sides: its transforms are planned at every
// solve, whose allocations are the points (the initialisation's own are
// not).
Run cartesian() {
  rvn_int nx = 12, ny = 10, ipar[128] = {}, stat = 0, ignored = 0;
  double ax = 0, bx = 1, ay = 0, by = 1, q = 1;
  std::vector<double> f(static_cast<size_t>((nx + 1) * (ny + 1))), par(static_cast<size_t>(5 * (nx + ny) / 2 + 32));
  std::vector<double> bax(static_cast<size_t>(ny + 1), 0.5), bbx(bax.size(), -0.5), bay(static_cast<size_t>(nx + 1), 0.25),
      bby(bay.size(), 0.0);
  for (size_t k = 0; k < f.size(); ++k) f[k] = std::sin(0.2 * static_cast<double>(k));
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  d_init_helmholtz_2d(&ax, &bx, &ay, &by, &nx, &ny, "DDNN", &q, ipar, par.data(), &stat);
  if (stat == 0) d_commit_helmholtz_2d(f.data(), bax.data(), bbx.data(), bay.data(), bby.data(), &h, ipar, par.data(), &stat);
  if (stat == 0) {
    Counted c;
    d_helmholtz_2d(f.data(), bax.data(), bbx.data(), bay.data(), bby.data(), &h, ipar, par.data(), &stat);
  }
  free_helmholtz_2d(&h, ipar, &ignored);
  Run r;
  r.status = stat;
  if (stat == 0) r.result = f;
  return r;
}

TEST(SolverMemory, CartesianPoissonAtEveryAllocationPoint) {
  long points = 0, memory = 0;
  const auto wrong = sweep(cartesian, -1000, &points, &memory);
  std::printf("helmholtz_2d: %ld allocation points, %ld answered stat -1000\n", points, memory);
  EXPECT_GT(points, 20);  // FFTW's planning among them
  EXPECT_GT(memory, 0);
  for (const std::string& w : wrong) ADD_FAILURE() << w;
}

// DSS through a whole run (creation, structure, ordering, factorisation,
// solve, deletion) of an unsymmetric and a symmetric matrix; the first
// step that fails gives the status. The ordering's and factorisation's
// points are the direct solver's; the structure's are DSS's own.
Run dss(bool symmetric) {
  const Csr m = matrix(symmetric);
  const int64_t structure = symmetric ? RVN_DSS_SYMMETRIC : RVN_DSS_NON_SYMMETRIC;
  const int64_t kind = symmetric ? RVN_DSS_POSITIVE_DEFINITE : RVN_DSS_INDEFINITE;
  const int64_t zero = 0, order = RVN_DSS_AUTO_ORDER, nrhs = 1, nnz = static_cast<int64_t>(m.ja.size());
  std::vector<double> b(static_cast<size_t>(m.n), 1.0), x(b.size(), 0.0);
  int64_t st = 0;
  {
    Counted c;
    void* h = nullptr;
    st = dss_create(&h, &zero);
    if (st == 0) st = dss_define_structure(&h, &structure, m.ia.data(), &m.n, &m.n, m.ja.data(), &nnz);
    if (st == 0) st = dss_reorder(&h, &order, nullptr);
    if (st == 0) st = dss_factor_real(&h, &kind, m.a.data());
    if (st == 0) st = dss_solve_real(&h, &zero, b.data(), &nrhs, x.data());
    if (h != nullptr) {
      const int64_t deleted = dss_delete(&h, &zero);
      if (st == 0) st = deleted;
    }
  }
  Run r;
  r.status = st;
  if (st == 0) r.result = x;
  return r;
}

TEST(SolverMemory, DssAtEveryAllocationPoint) {
  for (const bool symmetric : {false, true})
    expect_sweep(symmetric ? "DSS, symmetric" : "DSS, unsymmetric", [&] { return dss(symmetric); },
                 RVN_DSS_OUT_OF_MEMORY, "the memory status", 10, true, true);
}

// The eigenpairs of the second-difference matrix of order 12 in (0.5, 2),
// through the full and the sparse drivers; the pairs found where info is
// 0. Each eigenvector is taken with its largest element positive, as its
// sign is the engine's to choose.
Run eigenpairs(bool sparse) {
  const int64_t n = 12, m0 = 8, lda = n;
  const double emin = 0.5, emax = 2.0;
  std::vector<double> full(static_cast<size_t>(n * n), 0.0), a;
  std::vector<int64_t> ia{1}, ja;
  for (int64_t i = 0; i < n; ++i) {
    full[static_cast<size_t>(i * n + i)] = 2;
    ja.push_back(i + 1);
    a.push_back(2);
    if (i + 1 < n) {
      full[static_cast<size_t>((i + 1) * n + i)] = full[static_cast<size_t>(i * n + i + 1)] = -1;
      ja.push_back(i + 2);
      a.push_back(-1);
    }
    ia.push_back(static_cast<int64_t>(ja.size()) + 1);
  }
  int64_t fpm[128];
  feastinit(fpm);
  std::vector<double> e(m0), x(static_cast<size_t>(n * m0)), res(m0);
  double eps = 0;
  int64_t loop = 0, m = 0, info = 0;
  {
    Counted c;
    if (sparse)
      dfeast_scsrev("U", &n, a.data(), ia.data(), ja.data(), fpm, &eps, &loop, &emin, &emax, &m0, e.data(), x.data(),
                    &m, res.data(), &info);
    else
      dfeast_syev("U", &n, full.data(), &lda, fpm, &eps, &loop, &emin, &emax, &m0, e.data(), x.data(), &m, res.data(),
                  &info);
  }
  Run r;
  r.status = info;
  if (info != 0) return r;
  std::vector<int64_t> order(static_cast<size_t>(m));
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int64_t p, int64_t q) { return e[p] < e[q]; });
  for (const int64_t k : order) {
    r.result.push_back(e[k]);
    const double* v = &x[static_cast<size_t>(k * n)];
    const double* big = std::max_element(v, v + n, [](double p, double q) { return std::fabs(p) < std::fabs(q); });
    for (int64_t i = 0; i < n; ++i) r.result.push_back(*big < 0 ? -v[i] : v[i]);
  }
  return r;
}

// Results to rounding: the sparse driver's contour iteration converges to
// its tolerance, not to the last bit.
TEST(SolverMemory, EigensolversAtEveryAllocationPoint) {
  for (const bool sparse : {false, true})
    expect_sweep(sparse ? "eigensolver, sparse driver" : "eigensolver, full driver",
                 [&] { return eigenpairs(sparse); }, RVN_FEAST_INTERNAL_ERROR, "the internal error", 5);
}

// The fit of a line and a parabola's curvature to eight exact points,
// f_i(x) = x0 + x1 t_i + x0 x1 t_i^2 - y_i, through the trust-region
// solver with the Jacobian by differences, without and with bounds; the
// point found where every call answered success.
void curve(const int64_t* m, const int64_t*, double* x, double* f) {
  for (int64_t i = 0; i < *m; ++i) {
    const double t = 0.25 * static_cast<double>(i);
    f[i] = x[0] + x[1] * t + x[0] * x[1] * t * t - (2.0 - 0.5 * t - t * t);
  }
}

Run least_squares(bool bounded) {
  const int64_t n = 2, m = 8, iter1 = 100, iter2 = 50;
  double x[2] = {1.0, 0.0}, eps[6] = {1e-10, 1e-10, 1e-10, 1e-10, 1e-10, 1e-12}, rs = 1.0, jeps = 1e-7;
  double lw[2] = {-10, -10}, up[2] = {10, 10};
  std::vector<double> fvec(m), fjac(m * n);
  int64_t st = RVN_TR_SUCCESS;
  {
    Counted c;
    void* h = nullptr;
    st = bounded ? dtrnlspbc_init(&h, &n, &m, x, lw, up, eps, &iter1, &iter2, &rs)
                 : dtrnlsp_init(&h, &n, &m, x, eps, &iter1, &iter2, &rs);
    int64_t rci = 0;
    for (int guard = 0; st == RVN_TR_SUCCESS && guard < 10000; ++guard) {
      st = bounded ? dtrnlspbc_solve(&h, fvec.data(), fjac.data(), &rci) : dtrnlsp_solve(&h, fvec.data(), fjac.data(), &rci);
      if (st != RVN_TR_SUCCESS || rci < 0) break;
      if (rci == 1) curve(&m, &n, x, fvec.data());
      if (rci == 2) st = djacobi(reinterpret_cast<void*>(&curve), &n, &m, fjac.data(), x, &jeps);
    }
    if (h != nullptr) {
      const int64_t deleted = bounded ? dtrnlspbc_delete(&h) : dtrnlsp_delete(&h);
      if (st == RVN_TR_SUCCESS) st = deleted;
    }
  }
  Run r;
  r.status = st;
  if (st == RVN_TR_SUCCESS) r.result = {x[0], x[1]};
  return r;
}

TEST(SolverMemory, TrustRegionAtEveryAllocationPoint) {
  for (const bool bounded : {false, true})
    expect_sweep(bounded ? "trust region, bounded" : "trust region", [&] { return least_squares(bounded); },
                 RVN_TR_OUT_OF_MEMORY, "the memory status", 5);
}

// An FFT-mode convolution task of real or complex values R parts a
// value: its creation, one execution and its deletion; z where each step
// answered 0.
template <class R, class E>
struct ConvEntries {
  int32_t (*make)(rvn_conv_task*, rvn_int, rvn_int, const rvn_int*, const rvn_int*, const rvn_int*);
  int32_t (*exec)(rvn_conv_task, const E*, const rvn_int*, const E*, const rvn_int*, E*, const rvn_int*);
};

template <class R, class E>
Run convolution(ConvEntries<R, E> f, const std::vector<rvn_int>& xs, const std::vector<rvn_int>& ys) {
  constexpr size_t parts = sizeof(E) / sizeof(R);
  const rvn_int dims = static_cast<rvn_int>(xs.size());
  std::vector<rvn_int> zs(xs.size()), xst(xs.size()), yst(xs.size()), zst(xs.size());
  size_t nx = 1, ny = 1, nz = 1;
  for (size_t d = 0; d < xs.size(); ++d) {
    zs[d] = xs[d] + ys[d] - 1;
    xst[d] = static_cast<rvn_int>(nx);
    yst[d] = static_cast<rvn_int>(ny);
    zst[d] = static_cast<rvn_int>(nz);
    nx *= static_cast<size_t>(xs[d]);
    ny *= static_cast<size_t>(ys[d]);
    nz *= static_cast<size_t>(zs[d]);
  }
  std::vector<R> x(parts * nx), y(parts * ny), z(parts * nz);
  for (size_t k = 0; k < x.size(); ++k) x[k] = static_cast<R>(std::sin(0.3 * static_cast<double>(k)));
  for (size_t k = 0; k < y.size(); ++k) y[k] = static_cast<R>(std::cos(0.7 * static_cast<double>(k)));
  Run r;
  int32_t st = 0;
  {
    Counted c;
    rvn_conv_task task = nullptr;
    st = f.make(&task, RVN_CONV_MODE_FFT, dims, xs.data(), ys.data(), zs.data());
    if (st == 0)
      st = f.exec(task, reinterpret_cast<const E*>(x.data()), xst.data(), reinterpret_cast<const E*>(y.data()),
                  yst.data(), reinterpret_cast<E*>(z.data()), zst.data());
    if (task != nullptr) {
      const int32_t deleted = vslConvDeleteTask(&task);
      if (st == 0) st = deleted;
    }
  }
  r.status = st;
  if (st == 0) r.result.assign(z.begin(), z.end());
  return r;
}

TEST(FftMemory, ConvolutionAtEveryAllocationPoint) {
  struct Case {
    const char* what;
    std::function<::Run()> run;
  };
  const std::vector<rvn_int> x1 = {40}, y1 = {25}, x2 = {9, 7}, y2 = {6, 5};
  const std::vector<Case> cases = {
      {"double 1-D", [&] { return convolution(ConvEntries<double, double>{vsldConvNewTask, vsldConvExec}, x1, y1); }},
      {"single 2-D", [&] { return convolution(ConvEntries<float, float>{vslsConvNewTask, vslsConvExec}, x2, y2); }},
      {"complex double 2-D",
       [&] { return convolution(ConvEntries<double, RVN_Complex16>{vslzConvNewTask, vslzConvExec}, x2, y2); }},
      {"complex single 1-D",
       [&] { return convolution(ConvEntries<float, RVN_Complex8>{vslcConvNewTask, vslcConvExec}, x1, y1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    long points = 0, memory = 0;
    const auto wrong = sweep(c.run, RVN_CONV_ERROR_MEMORY, &points, &memory);
    std::printf("convolution %s: %ld allocation points, %ld answered %d\n", c.what, points, memory,
                RVN_CONV_ERROR_MEMORY);
    EXPECT_GT(points, 10);  // FFTW's planning among them
    EXPECT_GT(memory, 0);
    for (const std::string& w : wrong) ADD_FAILURE() << w;
  }
}

// A trigonometric transform of n points and type tt, forward and back:
// initialisation, commit, both transforms and the release.
template <class R>
struct TrigEntries {
  void (*init)(const rvn_int*, const rvn_int*, rvn_int*, R*, rvn_int*);
  void (*commit)(R*, DFTI_DESCRIPTOR_HANDLE*, rvn_int*, R*, rvn_int*);
  void (*forward)(R*, DFTI_DESCRIPTOR_HANDLE*, rvn_int*, R*, rvn_int*);
  void (*backward)(R*, DFTI_DESCRIPTOR_HANDLE*, rvn_int*, R*, rvn_int*);
};

template <class R>
Run trig(TrigEntries<R> f, rvn_int n, rvn_int tt) {
  rvn_int ipar[128] = {}, stat = 0, ignored = 0;
  std::vector<R> data(static_cast<size_t>(n + 1)), par(static_cast<size_t>(5 * n / 2 + 2));
  for (size_t k = 0; k < data.size(); ++k) data[k] = static_cast<R>(std::cos(0.37 * static_cast<double>(k)));
  if (tt == 0) data[0] = data[static_cast<size_t>(n)] = 0;  // the sine's zero ends
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  {
    Counted c;
    f.init(&n, &tt, ipar, par.data(), &stat);
    if (stat == 0) f.commit(data.data(), &h, ipar, par.data(), &stat);
    if (stat == 0) f.forward(data.data(), &h, ipar, par.data(), &stat);
    if (stat == 0) f.backward(data.data(), &h, ipar, par.data(), &stat);
    free_trig_transform(&h, ipar, &ignored);
  }
  Run r;
  r.status = stat;
  if (stat == 0) r.result.assign(data.begin(), data.end());
  return r;
}

// The sine transform (FFTW's plan of it makes a buffer at each execution)
// and the staggered cosine (two plans); the plans are made within the
// points, a transform of another size having loaded the entries.
TEST(FftMemory, TrigonometricTransformAtEveryAllocationPoint) {
  const TrigEntries<double> d{d_init_trig_transform, d_commit_trig_transform, d_forward_trig_transform,
                              d_backward_trig_transform};
  const TrigEntries<float> s{s_init_trig_transform, s_commit_trig_transform, s_forward_trig_transform,
                             s_backward_trig_transform};
  struct Case {
    const char* what;
    std::function<::Run()> run;
    std::function<void()> warm;
  };
  const std::vector<Case> cases = {
      {"double sine", [&] { return trig(d, 18, 0); }, [&] { trig(d, 8, 0); }},
      {"single staggered cosine", [&] { return trig(s, 20, 2); }, [&] { trig(s, 8, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    long points = 0, memory = 0;
    const auto wrong = sweep(c.run, -1000, &points, &memory, c.warm);
    std::printf("trigonometric transform, %s: %ld allocation points, %ld answered stat -1000\n", c.what, points,
                memory);
    EXPECT_GT(points, 5);  // FFTW's planning among them
    EXPECT_GT(memory, 0);
    for (const std::string& w : wrong) ADD_FAILURE() << w;
  }
}

// A descriptor's run ends with its release: the status of the first step
// that failed, else the release's.
rvn_int freed(DFTI_DESCRIPTOR_HANDLE* h, rvn_int st) {
  if (*h == nullptr) return st;
  const rvn_int released = DftiFreeDescriptor(h);
  return st == 0 ? released : st;
}

// A run's answer: its status, and the data where that is 0.
Run answer(int64_t st, const std::vector<double>& data) {
  Run r;
  r.status = st;
  if (st == 0) r.result = data;
  return r;
}

// A DFTI descriptor's life: creation, commit, a forward and a backward
// transform in place, release; the data where each step answered 0. A
// thread limit above 1 makes a batch of howmany transforms whose jobs run
// on the core's loop driver.
Run descriptor(DFTI_CONFIG_VALUE domain, rvn_int n, rvn_int threads = 1, rvn_int howmany = 1) {
  const rvn_int each = domain == DFTI_REAL ? n + 2 : 2 * n;
  std::vector<double> data(static_cast<size_t>(each * howmany));
  for (size_t k = 0; k < data.size(); ++k) data[k] = std::sin(0.9 * static_cast<double>(k));
  rvn_int st = 0;
  {
    Counted c;
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    st = DftiCreateDescriptor(&h, DFTI_DOUBLE, domain, 1, n);
    if (st == 0 && domain == DFTI_REAL) st = DftiSetValue(h, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX);
    if (st == 0 && howmany > 1) st = DftiSetValue(h, DFTI_NUMBER_OF_TRANSFORMS, howmany);
    if (st == 0 && howmany > 1) st = DftiSetValue(h, DFTI_INPUT_DISTANCE, each / 2);
    if (st == 0 && howmany > 1) st = DftiSetValue(h, DFTI_OUTPUT_DISTANCE, each / 2);
    if (st == 0 && threads > 1) st = DftiSetValue(h, DFTI_THREAD_LIMIT, threads);
    if (st == 0) st = DftiCommitDescriptor(h);
    if (st == 0) st = DftiComputeForward(h, data.data());
    if (st == 0) st = DftiComputeBackward(h, data.data());
    st = freed(&h, st);
  }
  return answer(st, data);
}

// The descriptors' way back out of FFTW gives back what FFTW had made for
// the call: a prime length (Rader's tables), a composite real one.
// Batches of a prime length on 2 and 4 threads: each job's Rader
// transforms allocate as they compute, on the core's workers. A forked
// child has none of its parent's workers: the threaded runs are counted
// in a child, whose new workers (their thread records) stay in use.
TEST(FftMemory, DescriptorAtEveryAllocationPoint) {
  struct Case {
    DFTI_CONFIG_VALUE domain;
    rvn_int n, threads, howmany;
  };
  for (const Case& c : {Case{DFTI_COMPLEX, 67, 1, 1}, Case{DFTI_REAL, 60, 1, 1}, Case{DFTI_COMPLEX, 67, 2, 8},
                        Case{DFTI_COMPLEX, 67, 4, 4}}) {
    const std::string what = "length " + std::to_string(c.n) + ", " + std::to_string(c.howmany) + " on " +
                             std::to_string(c.threads) + " threads";
    SCOPED_TRACE(what);
    long points = 0, memory = 0;
    const std::function<void()> warm = [&] { descriptor(c.domain, c.n, c.threads, c.howmany); };
    const auto wrong = sweep([&] { return descriptor(c.domain, c.n, c.threads, c.howmany); }, DFTI_MEMORY_ERROR,
                             &points, &memory, c.threads > 1 ? warm : nullptr);
    std::printf("descriptor, %s: %ld allocation points, %ld answered DFTI_MEMORY_ERROR\n", what.c_str(), points,
                memory);
    EXPECT_GT(points, 10);
    EXPECT_GT(memory, 0);
    for (const std::string& w : wrong) ADD_FAILURE() << w;
  }
}

// A 2-D real descriptor out of place with the strides of the FFTW3
// interface's r2c layout (rows of 8 reals in, of 5 complex values out):
// the commit's overlap test of the backward direction, whose rows of 8
// reals at a distance of 5 overlap, counts its offsets in a work array.
Run strided_real_2d() {
  const rvn_int n0 = 6, n1 = 8;
  std::vector<double> in(static_cast<size_t>(n0 * n1)), out(static_cast<size_t>(2 * n0 * (n1 / 2 + 1)), 0.0);
  for (size_t k = 0; k < in.size(); ++k) in[k] = std::cos(0.3 * static_cast<double>(k));
  rvn_int st = 0;
  {
    Counted c;
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    rvn_int lengths[2] = {n0, n1}, is[3] = {0, n1, 1}, os[3] = {0, n1 / 2 + 1, 1};
    st = DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_REAL, 2, lengths);
    if (st == 0) st = DftiSetValue(h, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX);
    if (st == 0) st = DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
    if (st == 0) st = DftiSetValue(h, DFTI_INPUT_STRIDES, is);
    if (st == 0) st = DftiSetValue(h, DFTI_OUTPUT_STRIDES, os);
    if (st == 0) st = DftiCommitDescriptor(h);
    if (st == 0) st = DftiComputeForward(h, in.data(), out.data());
    st = freed(&h, st);
  }
  return answer(st, out);
}

TEST(FftMemory, StridedRealDescriptorAtEveryAllocationPoint) {
  expect_sweep("2-D real descriptor out of place with strides", strided_real_2d, DFTI_MEMORY_ERROR,
               "DFTI_MEMORY_ERROR", 10);
}

// A plan of the FFTW3 interface is made when a planner is asked for it: an
// execution has no status to answer a failed planning with, so under
// memory shortage the planner answers a null plan, and a plan it gives
// computes, or, where the memory an algorithm makes as it runs is refused,
// says so through the exit path (here a handler that returns). A prime
// length, complex and real.
std::atomic<int32_t> g_exit_status{0};
void note_exit(int32_t status) { g_exit_status = status; }

enum class Planner { Complex, Real, Real2d };

Run fftw3_plan(Planner kind) {
  RVN_Set_Exit_Handler(&note_exit);
  g_exit_status = 0;
  const int n = 67, n0 = 6, n1 = 8;  // a prime length; a 2-D real transform
  std::vector<double> in(2 * n), out(2 * n + 2, 0.0);
  for (size_t k = 0; k < in.size(); ++k) in[k] = std::sin(0.7 * static_cast<double>(k));
  Run r;
  {
    Counted c;
    auto* cin = reinterpret_cast<fftw_complex*>(in.data());
    auto* cout = reinterpret_cast<fftw_complex*>(out.data());
    fftw_plan p = kind == Planner::Real     ? fftw_plan_dft_r2c_1d(n, in.data(), cout, FFTW_ESTIMATE)
                  : kind == Planner::Real2d ? fftw_plan_dft_r2c_2d(n0, n1, in.data(), cout, FFTW_ESTIMATE)
                                            : fftw_plan_dft_1d(n, cin, cout, FFTW_FORWARD, FFTW_ESTIMATE);
    if (p == nullptr) {
      r.status = 1;
    } else {
      fftw_execute(p);
      fftw_destroy_plan(p);
      if (g_exit_status != 0) r.status = 1;
    }
  }
  RVN_Set_Exit_Handler(nullptr);
  if (r.status == 0) r.result = out;
  return r;
}

TEST(FftMemory, Fftw3PlanAtEveryAllocationPoint) {
  for (const Planner kind : {Planner::Complex, Planner::Real, Planner::Real2d}) {
    const char* what = kind == Planner::Complex ? "complex plan of length 67"
                       : kind == Planner::Real  ? "r2c plan of length 67"
                                                : "2-D r2c plan of 6 by 8";
    SCOPED_TRACE(what);
    long points = 0, memory = 0;
    const auto wrong = sweep([&] { return fftw3_plan(kind); }, 1, &points, &memory);
    std::printf("FFTW3 %s: %ld allocation points, %ld a null plan or a failed execution\n", what, points, memory);
    EXPECT_GT(points, 10);
    EXPECT_GT(memory, 0);
    for (const std::string& w : wrong) ADD_FAILURE() << w;
  }
}

}  // namespace

namespace {

// A sparse handle's life: creation from one-based CSR arrays, a hinted and
// optimised transposed product, the product with itself and its export,
// destruction; the products' values where each step succeeded.
Run sparse_handles() {
  const Csr m = matrix(false);
  std::vector<double> x(static_cast<size_t>(m.n)), y(x.size(), 0.0);
  for (size_t k = 0; k < x.size(); ++k) x[k] = 1.0 + 0.5 * static_cast<double>(k % 3);
  const rvn_matrix_descr general = {RVN_SPARSE_MATRIX_TYPE_GENERAL, RVN_SPARSE_FILL_MODE_FULL,
                                    RVN_SPARSE_DIAG_NON_UNIT};
  Run r;
  int64_t st = 0;
  std::vector<double> product;
  product.reserve(static_cast<size_t>(m.n * m.n));  // the test's own block, made before the count
  {
    Counted c;
    rvn_sparse_matrix_t a = nullptr, p = nullptr;
    st = rvn_sparse_d_create_csr(&a, RVN_SPARSE_INDEX_BASE_ONE, m.n, m.n, const_cast<int64_t*>(m.ia.data()),
                                 const_cast<int64_t*>(m.ia.data()) + 1, const_cast<int64_t*>(m.ja.data()),
                                 const_cast<double*>(m.a.data()));
    if (st == 0) st = rvn_sparse_set_mv_hint(a, RVN_SPARSE_OP_TRANSPOSE, general, 10);
    if (st == 0) st = rvn_sparse_optimize(a);
    if (st == 0) st = rvn_sparse_d_mv(RVN_SPARSE_OP_TRANSPOSE, 1.0, a, general, x.data(), 0.0, y.data());
    if (st == 0) st = rvn_sparse_spmm(RVN_SPARSE_OP_NON_TRANSPOSE, a, a, &p);
    if (st == 0) {
      int32_t base = 0;
      int64_t rows = 0, cols = 0, *start = nullptr, *end = nullptr, *col = nullptr;
      double* vals = nullptr;
      st = rvn_sparse_d_export_csr(p, &base, &rows, &cols, &start, &end, &col, &vals);
      if (st == 0) product.assign(vals, vals + (end[rows - 1] - base));
    }
    if (p != nullptr) rvn_sparse_destroy(p);
    if (a != nullptr) rvn_sparse_destroy(a);
  }
  r.status = st;
  if (st == 0) {
    r.result = y;
    r.result.insert(r.result.end(), product.begin(), product.end());
  }
  return r;
}

TEST(SparseMemory, HandlesAtEveryAllocationPoint) {
  long points = 0, memory = 0;
  const auto wrong = sweep(sparse_handles, RVN_SPARSE_STATUS_ALLOC_FAILED, &points, &memory);
  std::printf("sparse handles: %ld allocation points, %ld answered RVN_SPARSE_STATUS_ALLOC_FAILED\n", points, memory);
  EXPECT_GT(points, 5);
  EXPECT_GT(memory, 0);
  for (const std::string& w : wrong) ADD_FAILURE() << w;
}

// The classic CSR routines, which have no status: a temporary they cannot
// have is done without, and every point gives the result. The matrix of
// order 30 whole and as its upper triangle (one-based, and zero-based for
// the simplified interface), each product and solve once.
Run classic_csr() {
  const Csr m = matrix(false), u = matrix(true);
  const int64_t n = m.n, two = 2, ld = m.n;
  std::vector<int64_t> ia0(u.ia), ja0(u.ja);
  for (int64_t& v : ia0) --v;
  for (int64_t& v : ja0) --v;
  std::vector<double> x(static_cast<size_t>(2 * n)), y(x.size(), 0.0), all;
  for (size_t k = 0; k < x.size(); ++k) x[k] = 1.0 + 0.25 * static_cast<double>(k % 5);
  const double one = 1.0, half = 0.5;
  const int64_t *ia = m.ia.data(), *ja = m.ja.data(), *uia = u.ia.data(), *uja = u.ja.data();
  all.reserve(x.size() * 8);  // the test's own block, made before the count
  auto keep = [&](int64_t count) { all.insert(all.end(), y.begin(), y.begin() + count); };
  {
    Counted c;
    rvn_dcsrgemv("T", &n, m.a.data(), ia, ja, x.data(), y.data());
    keep(n);
    rvn_dcsrsymv("U", &n, u.a.data(), uia, uja, x.data(), y.data());
    keep(n);
    rvn_cspblas_dcsrsymv("U", &n, u.a.data(), ia0.data(), ja0.data(), x.data(), y.data());
    keep(n);
    for (const char* op : {"N", "T"}) {
      rvn_dcsrtrsv("U", op, "N", &n, u.a.data(), uia, uja, x.data(), y.data());
      keep(n);
      rvn_dcsrsv(op, &n, &half, "TUN", u.a.data(), uja, uia, uia + 1, x.data(), y.data());
      keep(n);
      rvn_dcsrsm(op, &n, &two, &half, "TUU", u.a.data(), uja, uia, uia + 1, x.data(), &ld, y.data(), &ld);
      keep(2 * n);
    }
    rvn_dcsrmv("T", &n, &n, &half, "SUN", u.a.data(), uja, uia, uia + 1, x.data(), &one, y.data());
    keep(n);
    rvn_dcsrmm("T", &n, &two, &n, &half, "GLN", m.a.data(), ja, ia, ia + 1, x.data(), &ld, &half, y.data(), &ld);
    keep(2 * n);
  }
  Run r;
  r.result = all;
  return r;
}

TEST(SparseMemory, ClassicCsrAtEveryAllocationPoint) {
  expect_sweep("classic CSR routines", classic_csr, -1, "a status (none has one)", 0, false);
}

}  // namespace

namespace {

// An abstract stream's call-back: the next values of a fixed sequence.
double g_abstract_next = 0;
int32_t abstract_refill(void*, rvn_int* n, double* buf, rvn_int*, rvn_int*, rvn_int*) {
  for (rvn_int i = 0; i < *n; ++i) {
    g_abstract_next += 0.125;
    if (g_abstract_next >= 1) g_abstract_next -= 1;
    buf[i] = g_abstract_next;
  }
  return static_cast<int32_t>(*n);
}

// Status of a creation that left the handle set where it answered a
// failure.
constexpr int64_t kHandleLeftSet = -77777;

// The life of the stream family's handles: MT19937 from one seed and from
// several (a seed sequence), MT2203 (not computed: refused each time), a
// Sobol stream of the caller's direction numbers, Niederreiter's, Philox,
// an abstract stream, a copy and a copied state, images in memory and in
// a file loaded back, skip-ahead and leapfrog, Gaussian (inversion),
// Poisson, binomial and multivariate Gaussian numbers, and every deletion.
// The numbers drawn, where every step answered 0.
Run stream_life(const std::string& file) {
  constexpr int kDraws = 600, kDim = 3;
  static std::vector<double> gauss(kDraws), mv(kDraws * kDim), uniform(kDraws), quasi(kDraws), image_draws(kDraws),
      abstract(kDraws);
  static std::vector<int32_t> poisson(kDraws), binomial(kDraws);
  static std::vector<char> image(1 << 16);
  static std::vector<uint32_t> sobol_words;
  if (sobol_words.empty()) {  // three dimensions of degrees 0, 1, 2, by their direction numbers
    sobol_words = {kDim, VSL_USER_QRNG_INITIAL_VALUES, VSL_USER_DIRECTION_NUMBERS};
    std::vector<uint32_t> c(96);
    for (int k = 0; k < 32; ++k) c[k] = 1u << (31 - k);
    c[32] = 1u << 31;
    for (int k = 1; k < 32; ++k) c[32 + k] = c[32 + k - 1] ^ (c[32 + k - 1] >> 1);
    c[64] = 1u << 31, c[65] = 3u << 30;
    for (int k = 2; k < 32; ++k) c[64 + k] = c[64 + k - 2] ^ (c[64 + k - 2] >> 2) ^ c[64 + k - 1];
    sobol_words.insert(sobol_words.end(), c.begin(), c.end());
  }
  const uint32_t mt_seeds[3] = {11, 22, 33}, niederr_dim[1] = {4}, philox_key[2] = {7, 9};
  const double mean[kDim] = {1, -2, 0.5}, factor[kDim * kDim] = {2, 0, 0, 0.5, 1, 0, -0.25, 0.75, 0.5};
  double buffer[4] = {0.1, 0.3, 0.6, 0.9};
  g_abstract_next = 0;
  int64_t st = 0;
  {
    Counted c;
    void *mt = nullptr, *mts = nullptr, *mt2203 = nullptr, *sobol = nullptr, *niederr = nullptr, *philox = nullptr,
         *abs = nullptr, *copy = nullptr, *from_memory = nullptr, *from_file = nullptr;
    // A creation that fails leaves its handle null.
    const auto made = [&st](int64_t status, void* handle) {
      st = status != 0 && handle != nullptr ? kHandleLeftSet : status;
      return st == 0;
    };
    const auto ok = [&st](int64_t status) {
      st = status;
      return st == 0;
    };
    const bool all =
        made(vslNewStream(&mt, VSL_BRNG_MT19937, 777), mt) &&
        made(vslNewStreamEx(&mts, VSL_BRNG_MT19937, 3, mt_seeds), mts) &&
        (vslNewStream(&mt2203, VSL_BRNG_MT2203, 1) == VSL_RNG_ERROR_BRNG_NOT_SUPPORTED && mt2203 == nullptr) &&
        made(vslNewStreamEx(&sobol, VSL_BRNG_SOBOL, static_cast<rvn_int>(sobol_words.size()), sobol_words.data()),
             sobol) &&
        made(vslNewStreamEx(&niederr, VSL_BRNG_NIEDERR, 1, niederr_dim), niederr) &&
        made(vslNewStreamEx(&philox, VSL_BRNG_PHILOX4X32X10, 2, philox_key), philox) &&
        made(vsldNewAbstractStream(&abs, 4, buffer, 0.0, 1.0, reinterpret_cast<void*>(&abstract_refill)), abs) &&
        made(vslCopyStream(&copy, mts), copy) && ok(vslCopyStreamState(copy, mt)) &&
        ok(vslSkipAheadStream(philox, 1000)) && ok(vslLeapfrogStream(sobol, 1, kDim)) &&
        ok(vslGetStreamSize(philox) <= static_cast<int32_t>(image.size()) ? vslSaveStreamM(philox, image.data())
                                                                          : -1) &&
        made(vslLoadStreamM(&from_memory, image.data()), from_memory) && ok(vslSaveStreamF(mts, file.c_str())) &&
        made(vslLoadStreamF(&from_file, file.c_str()), from_file) &&
        ok(vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, from_file, kDraws, gauss.data(), 1.0, 2.0)) &&
        ok(viRngPoisson(VSL_RNG_METHOD_POISSON_PTPE, copy, kDraws, poisson.data(), 3.5)) &&
        ok(viRngBinomial(VSL_RNG_METHOD_BINOMIAL_BTPE, mt, kDraws, binomial.data(), 40, 0.3)) &&
        ok(vdRngGaussianMV(VSL_RNG_METHOD_GAUSSIANMV_ICDF, philox, kDraws, mv.data(), kDim,
                           VSL_MATRIX_STORAGE_FULL, mean, factor)) &&
        ok(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, from_memory, kDraws, image_draws.data(), 0.0, 1.0)) &&
        ok(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, sobol, kDraws, quasi.data(), 0.0, 1.0)) &&
        ok(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, niederr, kDraws, uniform.data(), 0.0, 1.0)) &&
        ok(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, abs, kDraws, abstract.data(), 0.0, 1.0));
    if (!all && st == 0) st = -1;  // MT2203 answered otherwise
    for (void** s : {&mt, &mts, &mt2203, &sobol, &niederr, &philox, &abs, &copy, &from_memory, &from_file})
      if (*s != nullptr && vslDeleteStream(s) != 0 && st == 0) st = -2;
  }
  Run r;
  r.status = st;
  if (st == 0) {
    for (const auto* v : {&gauss, &mv, &uniform, &quasi, &image_draws, &abstract})
      r.result.insert(r.result.end(), v->begin(), v->end());
    for (const auto* v : {&poisson, &binomial}) r.result.insert(r.result.end(), v->begin(), v->end());
  }
  return r;
}

TEST(StreamMemory, StreamLifeAtEveryAllocationPoint) {
  const char* dir = std::getenv("TMPDIR");
  const std::string file = std::string(dir != nullptr ? dir : "/tmp") + "/solver_memory_stream_image." +
                           std::to_string(getpid());
  long points = 0, memory = 0;
  const auto wrong = sweep([&] { return stream_life(file); }, VSL_ERROR_MEM_FAILURE, &points, &memory);
  std::remove(file.c_str());
  std::printf("streams: %ld allocation points, %ld answered VSL_ERROR_MEM_FAILURE\n", points, memory);
  EXPECT_GT(points, 10);
  EXPECT_GT(memory, 0);
  for (const std::string& w : wrong) ADD_FAILURE() << w;
}

}  // namespace
