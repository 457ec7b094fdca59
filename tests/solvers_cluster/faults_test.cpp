// The cluster solver's collective calls under disagreement and faults,
// run under mpirun: arguments that one rank refuses or that differ between
// the ranks, values not computed, distributed input, a failed allocation at every allocation
// point of the solver's calls on one rank, and two threads of each rank
// solving on handles and communicators of their own. Every rank must
// answer each call the same error, one that is not 0 where anything went
// wrong, and the right solution where it is 0; nothing may hang or end the
// job.
#include <mpi.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "rvn_solvers.h"
#include "tests/support/mpi_faults.hpp"

namespace {

int g_rank = 0, g_size = 1;
std::atomic<int> g_failures{0};

void expect(bool ok, const std::string& what) {
  if (!ok) {
    std::printf("MISMATCH on rank %d: %s\n", g_rank, what.c_str());
    std::fflush(stdout);
    ++g_failures;
  }
}

// The same error on every rank of comm: the error, or 1 where they differ.
int64_t common(int64_t e, MPI_Comm comm) {
  int64_t lo = 0, hi = 0;
  MPI_Allreduce(&e, &lo, 1, MPI_INT64_T, MPI_MIN, comm);
  MPI_Allreduce(&e, &hi, 1, MPI_INT64_T, MPI_MAX, comm);
  return lo == hi ? e : 1;
}

// The 1-D Laplacian of order n plus 2, one-based CSR, whole.
struct System {
  int64_t n;
  std::vector<int64_t> ia, ja;
  std::vector<double> a, b;
  explicit System(int64_t order) : n(order) {
    ia.push_back(1);
    for (int64_t i = 0; i < n; ++i) {
      for (int64_t j = i - 1; j <= i + 1; ++j) {
        if (j < 0 || j >= n) continue;
        ja.push_back(j + 1);
        a.push_back(i == j ? 4.0 : -1.0);
      }
      ia.push_back(static_cast<int64_t>(ja.size()) + 1);
      b.push_back(std::cos(0.7 * static_cast<double>(i)));
    }
  }
};

// The arguments of one call, as each rank passes them.
struct Call {
  int64_t mtype = 11, phase = 13, n = 0, nrhs = 1;
  int64_t iparm[64] = {};
  const double* a = nullptr;
  const int64_t *ia = nullptr, *ja = nullptr;
  double *b = nullptr, *x = nullptr;
};

int64_t solve(void** pt, Call& c, MPI_Comm comm) {
  int64_t one = 1, zero = 0, idum = 0, error = 0;
  const int32_t fcomm = static_cast<int32_t>(MPI_Comm_c2f(comm));
  cluster_sparse_solver(pt, &one, &one, &c.mtype, &c.phase, &c.n, c.a, c.ia, c.ja, &idum, &c.nrhs, c.iparm, &zero,
                        c.b, c.x, &fcomm, &error);
  return error;
}

// A right call of phase: the system on rank 0 of comm.
Call right(System& s, std::vector<double>& x, int64_t phase, int rank) {
  Call c;
  c.phase = phase;
  c.n = s.n;
  if (rank == 0) {
    c.a = s.a.data();
    c.ia = s.ia.data();
    c.ja = s.ja.data();
    c.b = s.b.data();
    c.x = x.data();
  }
  return c;
}

// Whether rank 0's x solves the system.
bool solves(const System& s, const std::vector<double>& x) {
  double worst = 0;
  for (int64_t i = 0; i < s.n; ++i) {
    double y = 0;
    for (int64_t k = s.ia[i] - 1; k < s.ia[i + 1] - 1; ++k) y += s.a[k] * x[s.ja[k] - 1];
    worst = std::max(worst, std::fabs(y - s.b[i]));
  }
  return worst < 1e-12;
}

void release(void** pt, MPI_Comm comm) {
  Call c;
  c.phase = -1;
  expect(common(solve(pt, c, comm), comm) == 0, "release");
}

// One rank's call made differently; each case answers the same error, not
// 0, on every rank, and the handle works afterwards.
void agreement_cases() {
  System s(24);
  std::vector<double> x(static_cast<size_t>(s.n));
  const bool last = g_rank == g_size - 1;
  struct Case {
    const char* what;
    int64_t before;  // a phase run first, 0 for none
    void (*change)(Call&, bool host, bool last);
  };
  const Case cases[] = {
      {"nrhs 0 on rank 0", 0, [](Call& c, bool host, bool) { if (host) c.nrhs = 0; }},
      {"b null on rank 0", 12, [](Call& c, bool host, bool) { c.phase = 33; if (host) c.b = nullptr; }},
      {"a bad mtype on the last rank", 0, [](Call& c, bool, bool l) { if (l) c.mtype = 99; }},
      {"another n on the last rank", 0, [](Call& c, bool, bool l) { if (l) c.n -= 1; }},
      {"a bad phase on the last rank", 0, [](Call& c, bool, bool l) { if (l) c.phase = 7; }},
      {"another phase on the last rank", 12, [](Call& c, bool, bool l) { c.phase = l ? 22 : 33; }},
      {"a bad matrix on rank 0", 0, [](Call& c, bool host, bool) { if (host) c.ia = c.ja; }},
      {"distributed input, every rank all rows", 0, [](Call& c, bool, bool) { c.iparm[0] = 1; c.iparm[39] = 2; c.iparm[40] = 1; c.iparm[41] = c.n; }},
      {"nrhs 2^32 + 1", 0, [](Call& c, bool, bool) { c.nrhs = (int64_t{1} << 32) + 1; }},
  };
  for (const Case& k : cases) {
    void* pt[64] = {};
    if (k.before != 0) {
      Call first = right(s, x, k.before, g_rank);
      expect(common(solve(pt, first, MPI_COMM_WORLD), MPI_COMM_WORLD) == 0, std::string(k.what) + ": first phase");
    }
    Call c = right(s, x, 13, g_rank);
    k.change(c, g_rank == 0, last);
    const int64_t e = solve(pt, c, MPI_COMM_WORLD);
    expect(common(e, MPI_COMM_WORLD) < 0, std::string(k.what) + ": error " + std::to_string(e));
    Call again = right(s, x, 13, g_rank);
    expect(common(solve(pt, again, MPI_COMM_WORLD), MPI_COMM_WORLD) == 0, std::string(k.what) + ": solved again");
    if (g_rank == 0) expect(solves(s, x), std::string(k.what) + ": the solution again");
    release(pt, MPI_COMM_WORLD);
  }
}

// One rank's distributed input: its rows lo .. hi (from 0) of the matrix,
// in CSR with the matrix's column indices (the upper triangle for the
// symmetric type), and of the right-hand sides b and 2 b + 1 where mode
// distributes them (else the whole of them, on rank 0).
struct Local {
  int64_t lo, hi, mode, nrhs = 2;
  std::vector<int64_t> ia{1}, ja;
  std::vector<double> a, b, x;
  Local(const System& s, int64_t first, int64_t last, int64_t mtype, int64_t input)
      : lo(first), hi(last), mode(input) {
    for (int64_t i = lo; i <= hi; ++i) {
      for (int64_t k = s.ia[i] - 1; k < s.ia[i + 1] - 1; ++k) {
        if (mtype == 2 && s.ja[k] - 1 < i) continue;
        ja.push_back(s.ja[k]);
        a.push_back(s.a[k]);
      }
      ia.push_back(static_cast<int64_t>(ja.size()) + 1);
    }
    for (int64_t k = 0; k < nrhs; ++k)
      for (int64_t i = apart() ? lo : 0; i <= (apart() ? hi : s.n - 1); ++i)
        b.push_back(k == 0 ? s.b[i] : 2.0 * s.b[i] + 1.0);
    x.assign(b.size(), 0.0);
  }
  bool apart() const { return mode != 1; }
  int64_t rows() const { return std::max<int64_t>(0, hi - lo + 1); }
  Call call(int64_t n, int64_t mtype) {
    Call c;
    c.mtype = mtype;
    c.n = n;
    c.nrhs = nrhs;
    c.iparm[0] = 1;
    c.iparm[39] = mode;
    c.iparm[40] = lo + 1;
    c.iparm[41] = hi + 1;
    c.ia = ia.data();
    c.ja = ja.data();
    c.a = a.data();
    if (apart() || g_rank == 0) {
      c.b = b.data();
      c.x = x.data();
    }
    return c;
  }
  // The largest difference of this rank's part of the solutions from want
  // (the whole of them).
  double off(const std::vector<double>& want, int64_t n) const {
    double worst = 0;
    if (apart() || g_rank == 0)
      for (int64_t k = 0; k < nrhs; ++k)
        for (int64_t i = 0; i < (apart() ? rows() : n); ++i)
          worst = std::max(worst, std::fabs(x[k * (apart() ? rows() : n) + i] - want[k * n + (apart() ? lo : 0) + i]));
    return worst;
  }
};

// Rank r's rows of n in blocks over the first `holders` ranks.
std::pair<int64_t, int64_t> block(int64_t n, int r, int holders) {
  if (r >= holders) return {n, n - 1};
  return {n * r / holders, n * (r + 1) / holders - 1};
}

// The solutions to b and 2 b + 1 that the host's input gives, on every
// rank.
std::vector<double> host_solutions(System& s) {
  std::vector<double> want(2 * static_cast<size_t>(s.n));
  std::vector<double> b2(s.b);
  for (double v : s.b) b2.push_back(2.0 * v + 1.0);
  void* pt[64] = {};
  Call c = right(s, want, 13, g_rank);
  c.nrhs = 2;
  if (g_rank == 0) c.b = b2.data();
  expect(common(solve(pt, c, MPI_COMM_WORLD), MPI_COMM_WORLD) == 0, "the host's solve of two right-hand sides");
  release(pt, MPI_COMM_WORLD);
  MPI_Bcast(want.data(), static_cast<int>(want.size()), MPI_DOUBLE, 0, MPI_COMM_WORLD);
  return want;
}

// Distributed input: rows split in blocks (the last rank without any,
// where asked), or with an overlap or a gap between two ranks, which
// every rank refuses.
void distributed_input() {
  System s(30);
  const std::vector<double> want = host_solutions(s);
  enum Split { kBlocks, kLastEmpty, kOverlap, kGap };
  const std::pair<Split, const char*> splits[] = {
      {kBlocks, "blocks"}, {kLastEmpty, "the last rank without rows"}, {kOverlap, "an overlap"}, {kGap, "a gap"}};
  for (int64_t mode : {1, 2, 3}) {
    for (int64_t mtype : {11, 2}) {
      for (const auto& [split, what] : splits) {
        auto [lo, hi] = block(s.n, g_rank, split == kLastEmpty ? g_size - 1 : g_size);
        if (split == kOverlap && g_rank == 1) --lo;
        if (split == kGap && g_rank == 1) ++lo;
        Local mine(s, lo, hi, mtype, mode);
        void* pt[64] = {};
        Call c = mine.call(s.n, mtype);
        const std::string name = "distributed input " + std::to_string(mode) + ", mtype " + std::to_string(mtype) +
                                 ", " + what;
        const int64_t e = common(solve(pt, c, MPI_COMM_WORLD), MPI_COMM_WORLD);
        if (split == kOverlap || split == kGap) {
          expect(e == -1, name + ": error " + std::to_string(e));
        } else {
          expect(e == 0, name + ": error " + std::to_string(e));
          expect(e != 0 || mine.off(want, s.n) < 1e-12, name + ": the solution");
        }
        release(pt, MPI_COMM_WORLD);
      }
    }
  }
}

// One life of a handle (phase 13, then -1) with the fail_at-th counted
// allocation failing: the error (the same on every rank), and whether the
// solution is right on rank 0.
// With distributed (iparm(40) = 2), each rank gives its block of rows.
int64_t life(System& s, long fail_at, bool* right_answer, const std::vector<double>* distributed = nullptr) {
  std::vector<double> x(static_cast<size_t>(s.n));
  void* pt[64] = {};
  Call c = right(s, x, 13, g_rank);
  const auto [lo, hi] = block(s.n, g_rank, g_size);
  Local mine(s, lo, hi, 11, 2);
  if (distributed) c = mine.call(s.n, 11);
  rvt::faults::arm(fail_at);
  int64_t e;
  {
    rvt::faults::Window w;
    e = common(solve(pt, c, MPI_COMM_WORLD), MPI_COMM_WORLD);
    Call end;
    end.phase = -1;
    const int64_t r = common(solve(pt, end, MPI_COMM_WORLD), MPI_COMM_WORLD);
    if (e == 0) e = r;
  }
  int ok = distributed ? mine.off(*distributed, s.n) < 1e-12 : g_rank != 0 || solves(s, x);
  int all = 0;
  MPI_Allreduce(&ok, &all, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
  *right_answer = all != 0;
  return e;
}

// Each life on the host's input, then on distributed input.
void fault_sweep() {
  System s(30);
  const std::vector<double> want = host_solutions(s);
  for (const std::vector<double>* distributed : {static_cast<const std::vector<double>*>(nullptr), &want}) {
    const char* input = distributed ? "distributed input" : "the host's input";
    bool ok = false;
    expect(life(s, 0, &ok, distributed) == 0 && ok, std::string(input) + ": a life without faults");
    for (int victim = 0; victim < g_size; ++victim) {
      life(s, 0, &ok, distributed);
      long n = rvt::faults::calls();
      MPI_Bcast(&n, 1, MPI_LONG, victim, MPI_COMM_WORLD);
      long memory = 0;
      for (long k = 1; k <= n; ++k) {
        const int64_t e = life(s, g_rank == victim ? k : 0, &ok, distributed);
        const std::string at = std::string(input) + ": allocation " + std::to_string(k) + " of " +
                               std::to_string(n) + " on rank " + std::to_string(victim);
        if (e == -2) ++memory;
        else expect(e == 0 && ok, at + ": error " + std::to_string(e));
        expect(life(s, 0, &ok, distributed) == 0 && ok, at + ": the next life");
      }
      if (g_rank == 0) std::printf("%s, rank %d: %ld allocation points, %ld answered -2\n", input, victim, n, memory);
    }
  }
}

// Two threads of each rank, each on a communicator and handles of its own,
// solving in turn.
void threads() {
  MPI_Comm comms[2];
  for (MPI_Comm& c : comms) MPI_Comm_dup(MPI_COMM_WORLD, &c);
  auto work = [](MPI_Comm comm, int id) {
    int rank = 0;
    MPI_Comm_rank(comm, &rank);
    System s(20 + 4 * id);
    for (int round = 0; round < 6; ++round) {
      std::vector<double> x(static_cast<size_t>(s.n));
      void* pt[64] = {};
      Call c = right(s, x, 13, rank);
      const int64_t e = solve(pt, c, comm);
      expect(e == 0, "thread " + std::to_string(id) + ": error " + std::to_string(e));
      if (rank == 0) expect(e != 0 || solves(s, x), "thread " + std::to_string(id) + ": the solution");
      Call end;
      end.phase = -1;
      solve(pt, end, comm);
    }
  };
  std::thread other(work, comms[1], 1);
  work(comms[0], 0);
  other.join();
  for (MPI_Comm& c : comms) MPI_Comm_free(&c);
}

}  // namespace

int main(int argc, char** argv) {
  static const char* const libraries[] = {"librvn_core", nullptr};
  rvt::faults::g_libraries = libraries;
  int provided = 0;
  MPI_Init_thread(&argc, &argv, MPI_THREAD_MULTIPLE, &provided);
  MPI_Comm_rank(MPI_COMM_WORLD, &g_rank);
  MPI_Comm_size(MPI_COMM_WORLD, &g_size);
  agreement_cases();
  distributed_input();
  fault_sweep();
  if (provided == MPI_THREAD_MULTIPLE) threads();
  else if (g_rank == 0) std::printf("MPI grants no concurrent threads: the threads' case is not run\n");
  int mine = g_failures.load(), total = 0;
  MPI_Allreduce(&mine, &total, 1, MPI_INT, MPI_SUM, MPI_COMM_WORLD);
  if (g_rank == 0 && total == 0) std::printf("cluster solves agree under faults\n");
  MPI_Finalize();
  return total != 0;
}
