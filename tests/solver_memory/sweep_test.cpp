// Allocation failure at every allocation point: the program's malloc
// family fails its k-th call from the start of a run, in a child process
// for each k, through a whole direct-solver run (analysis, factorisation,
// solve, release) and a whole spherical Poisson solve (initialisation,
// commit, solve, release). Each point must end in the family's memory
// status (direct solver error -2, Poisson stat -1000) or in the right
// answer, and leave no more memory in use than before the run. Threads
// are held to one so that the calls come in the same order every run.
#include <gtest/gtest.h>

#include <malloc.h>  // malloc_usable_size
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
#include <string>
#include <vector>

#include "rvn_dfti.h"
#include "rvn_solvers.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
// Calls are counted, and one of them refused, only within the library
// calls of a run (a Counted object's life); the bytes in use are kept
// all the time.
std::atomic<bool> g_counting{false};
std::atomic<long> g_calls{0};
std::atomic<long> g_fail_at{0};  // 0: no call fails
std::atomic<long> g_live{0};

struct Counted {
  Counted() { g_counting = true; }
  ~Counted() { g_counting = false; }
};

bool refused() {
  if (!g_counting.load(std::memory_order_relaxed)) return false;
  const long call = g_calls.fetch_add(1, std::memory_order_relaxed) + 1;
  return call == g_fail_at.load(std::memory_order_relaxed);
}
void* kept(void* p) {
  if (p) g_live += static_cast<long>(malloc_usable_size(p));
  return p;
}
}  // namespace

extern "C" {
void* malloc(size_t n) { return refused() ? nullptr : kept(__libc_malloc(n)); }
void* calloc(size_t k, size_t n) { return refused() ? nullptr : kept(__libc_calloc(k, n)); }
void free(void* p) {
  if (p) g_live -= static_cast<long>(malloc_usable_size(p));
  __libc_free(p);
}
void* realloc(void* p, size_t n) {
  if (refused()) return nullptr;
  const long old = p ? static_cast<long>(malloc_usable_size(p)) : 0;
  void* q = __libc_realloc(p, n);
  if (q || n == 0) g_live -= old;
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

long in_use() { return g_live.load(); }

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

// Outcomes of a point, as the child's exit code.
enum Outcome { kRight = 0, kMemoryStatus = 1, kOtherStatus = 2, kWrongResult = 3, kLeak = 4, kException = 5 };

// Every allocation point of run, each failed in a child; memory_status is
// the family's. Returns the description of every point that went wrong.
std::vector<std::string> sweep(const std::function<Run()>& run, int64_t memory_status, long* points,
                               long* memory_answers) {
  // Twice first: what is made once per process (thread pools, plan
  // caches) is made before the points are counted.
  run();
  const Run want = run();
  g_calls = 0;
  run();
  *points = g_calls.load();
  *memory_answers = 0;
  std::vector<std::string> wrong;
  for (long k = 1; k <= *points; ++k) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      const long before = in_use();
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
      if (in_use() > before) outcome = kLeak;
      _exit(outcome);
    }
    int ws = 0;
    waitpid(child, &ws, 0);
    if (WIFEXITED(ws) && WEXITSTATUS(ws) == kMemoryStatus) ++*memory_answers;
    if (WIFEXITED(ws) && (WEXITSTATUS(ws) == kRight || WEXITSTATUS(ws) == kMemoryStatus)) continue;
    static const char* const what[] = {"", "", "another status", "a wrong result", "memory left in use",
                                       "an exception"};
    wrong.push_back("allocation " + std::to_string(k) + ": " +
                    (WIFSIGNALED(ws) ? "signal " + std::to_string(WTERMSIG(ws))
                     : WEXITSTATUS(ws) <= kException ? std::string(what[WEXITSTATUS(ws)])
                                                : "exit " + std::to_string(WEXITSTATUS(ws))));
  }
  return wrong;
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
    const auto wrong = sweep([&] { return direct(mtype, c); }, -2, &points, &memory);
    std::printf("matrix type %lld: %ld allocation points, %ld answered error -2\n", static_cast<long long>(mtype),
                points, memory);
    EXPECT_GT(points, 10);
    EXPECT_GT(memory, 0);
    for (const std::string& w : wrong) ADD_FAILURE() << w;
  }
}

// The Helmholtz problem on the whole sphere, both poles unknowns
// (periodic), or on a lune held on its meridians.
Run sphere(bool periodic) {
  Run r;
  rvn_int np = 16, nt = 8, ipar[128] = {}, stat = 0, ignored = 0;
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

TEST(SolverMemory, SphericalPoissonAtEveryAllocationPoint) {
  for (bool periodic : {true, false}) {
    SCOPED_TRACE(periodic ? "sph_p" : "sph_np");
    long points = 0, memory = 0;
    const auto wrong = sweep([&] { return sphere(periodic); }, -1000, &points, &memory);
    std::printf("%s: %ld allocation points, %ld answered stat -1000\n", periodic ? "sph_p" : "sph_np", points, memory);
    EXPECT_GT(points, 0);
    EXPECT_GT(memory, 0);
    for (const std::string& w : wrong) ADD_FAILURE() << w;
  }
}

}  // namespace
