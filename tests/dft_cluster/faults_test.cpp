// The cluster DFT's collective calls under disagreement and faults, run
// under mpirun: descriptors or calls that differ between the processes,
// a refusal on one process, and a failed allocation at every allocation
// point of the library's create, commit, compute and free on one process.
// Every process must answer each call the same status, a status that is
// not 0 where anything went wrong, and the right transform where all is
// 0; nothing may hang or end the job. Handles are reused afterwards.
#include <mpi.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rvn_dfti.h"
#include "tests/support/mpi_faults.hpp"

namespace {

int g_rank = 0, g_size = 1, g_failures = 0;

void expect(bool ok, const std::string& what) {
  if (!ok) {
    std::printf("MISMATCH on process %d: %s\n", g_rank, what.c_str());
    std::fflush(stdout);
    ++g_failures;
  }
}

// The same status on every process: the status, or -1 where they differ.
int64_t common(int64_t st) {
  int64_t lo = 0, hi = 0;
  MPI_Allreduce(&st, &lo, 1, MPI_INT64_T, MPI_MIN, MPI_COMM_WORLD);
  MPI_Allreduce(&st, &hi, 1, MPI_INT64_T, MPI_MAX, MPI_COMM_WORLD);
  return lo == hi ? st : -1;
}

// A transform of the table: its lengths, domain, and whether the
// backward one follows the forward.
struct Shape {
  const char* what;
  int dims;
  rvn_int n[3];
  bool real;
};
const Shape kShapes[] = {
    {"complex 8x12", 2, {8, 12, 0}, false},
    {"complex 60", 1, {60, 0, 0}, false},
    {"real 48", 1, {48, 0, 0}, true},
    {"real 4x6x8", 3, {4, 6, 8}, true},
};

// One whole life of a descriptor of shape s (create, commit, forward,
// backward, free): the first status that is not 0 (the same on every
// process), and the values after the forward and backward transforms.
struct Life {
  int64_t status = 0;
  std::vector<double> values;
};

Life live(const Shape& s, long fail_at) {
  Life r;
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  const auto domain = s.real ? DFTI_REAL : DFTI_COMPLEX;
  int64_t st;
  rvt::faults::arm(fail_at);
  {
    rvt::faults::Window w;
    st = s.dims == 1 ? DftiCreateDescriptorDM(MPI_COMM_WORLD, &h, DFTI_DOUBLE, domain, 1, s.n[0])
                     : DftiCreateDescriptorDM(MPI_COMM_WORLD, &h, DFTI_DOUBLE, domain, s.dims, s.n);
  }
  if ((r.status = common(st)) != 0) return r;
  rvn_int size = 0;
  DftiGetValueDM(h, 1000, &size);
  std::vector<std::complex<double>> data(static_cast<size_t>(size));
  double* v = reinterpret_cast<double*>(data.data());
  for (size_t i = 0; i < 2 * data.size(); ++i) v[i] = std::sin(0.3 * static_cast<double>(i + 97 * g_rank));
  {
    rvt::faults::Window w;
    st = DftiCommitDescriptorDM(h);
    if (common(st) == 0) st = DftiComputeForwardDMi_internal(&h, data.data());
    if (common(st) == 0) st = DftiComputeBackwardDMi_internal(&h, data.data());
    r.status = common(st);
    const int64_t freed = DftiFreeDescriptorDM(&h);
    if (r.status == 0) r.status = common(freed);
  }
  if (r.status == 0) r.values.assign(v, v + 2 * data.size());
  return r;
}

// The allocations that one process's life of s makes.
long points(const Shape& s) {
  live(s, 0);
  return rvt::faults::calls();
}

void agreement_cases() {
  // Creates that differ on the last process; each must answer the same
  // status, not 0, everywhere.
  struct Create {
    const char* what;
    int dims_last;
    rvn_int length_last;
    int precision_last, domain_last;
  };
  const Create creates[] = {
      {"a 1-D 64 beside a 2-D 8x8", 1, 64, DFTI_DOUBLE, DFTI_COMPLEX},
      {"lengths differ", 2, 16, DFTI_DOUBLE, DFTI_COMPLEX},
      {"precisions differ", 2, 8, DFTI_SINGLE, DFTI_COMPLEX},
      {"domains differ", 2, 8, DFTI_DOUBLE, DFTI_REAL},
      {"a length 0 on one process", 2, 0, DFTI_DOUBLE, DFTI_COMPLEX},
      {"a bad precision on one process", 2, 8, 77, DFTI_COMPLEX},
  };
  const bool last = g_rank == g_size - 1;
  for (const Create& c : creates) {
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    const rvn_int n8[] = {8, 8}, other[] = {8, c.length_last};
    int64_t st;
    if (!last) st = DftiCreateDescriptorDM(MPI_COMM_WORLD, &h, DFTI_DOUBLE, DFTI_COMPLEX, 2, n8);
    else if (c.dims_last == 1) st = DftiCreateDescriptorDM(MPI_COMM_WORLD, &h, DFTI_DOUBLE, DFTI_COMPLEX, 1, rvn_int{64});
    else
      st = DftiCreateDescriptorDM(MPI_COMM_WORLD, &h, static_cast<DFTI_CONFIG_VALUE>(c.precision_last),
                                  static_cast<DFTI_CONFIG_VALUE>(c.domain_last), 2, other);
    const int64_t all = common(st);
    expect(all > 0, std::string("create, ") + c.what + ": status " + std::to_string(st));
    expect(h == nullptr, std::string("create, ") + c.what + ": a handle was made");
    if (h) DftiFreeDescriptorDM(&h);
  }
  // Calls on agreeing descriptors that one process makes differently.
  enum Call { kNullData, kUncommitted, kOtherDirection };
  const std::pair<Call, const char*> calls[] = {
      {kNullData, "a null array on one process"},
      {kUncommitted, "an uncommitted descriptor on one process"},
      {kOtherDirection, "backward on one process, forward on the others"},
  };
  for (const Shape& s : kShapes) {
    for (const auto& [call, what] : calls) {
      DFTI_DESCRIPTOR_HANDLE h = nullptr;
      const auto domain = s.real ? DFTI_REAL : DFTI_COMPLEX;
      const int64_t made = s.dims == 1 ? DftiCreateDescriptorDM(MPI_COMM_WORLD, &h, DFTI_DOUBLE, domain, 1, s.n[0])
                                       : DftiCreateDescriptorDM(MPI_COMM_WORLD, &h, DFTI_DOUBLE, domain, s.dims, s.n);
      expect(made == 0, "create");
      if (made != 0) continue;
      rvn_int size = 0;
      DftiGetValueDM(h, 1000, &size);
      std::vector<std::complex<double>> data(static_cast<size_t>(size), {1.0, 0.5});
      expect(DftiCommitDescriptorDM(h) == 0, "commit");
      const std::string name = std::string(s.what) + ", " + what;
      // The placement set again leaves the descriptor to be committed.
      const rvn_int p11 = DFTI_PLACEMENT, inplace = DFTI_INPLACE;
      if (call == kUncommitted && last) DftiSetValueDMi_internal(&h, &p11, &inplace);
      void* at = call == kNullData && last ? nullptr : data.data();
      const int64_t st = call == kOtherDirection && last ? DftiComputeBackwardDMi_internal(&h, at)
                                                         : DftiComputeForwardDMi_internal(&h, at);
      expect(common(st) > 0, name + ": status " + std::to_string(st));
      // The descriptor still works on every process.
      expect(DftiCommitDescriptorDM(h) == 0, name + ": commit again");
      expect(common(DftiComputeForwardDMi_internal(&h, data.data())) == 0, name + ": forward again");
      expect(DftiFreeDescriptorDM(&h) == 0, name + ": free");
    }
  }
}

// A failed allocation at each point of one process's life of each shape,
// on each process in turn: the same status everywhere, the memory status
// or the right values, and the right values on the next life.
void fault_sweeps() {
  for (const Shape& s : kShapes) {
    const Life want = live(s, 0);
    expect(want.status == 0, std::string(s.what) + ": a life without faults");
    for (int victim = 0; victim < g_size; ++victim) {
      long n = points(s);
      MPI_Bcast(&n, 1, MPI_LONG, victim, MPI_COMM_WORLD);
      long memory = 0;
      for (long k = 1; k <= n; ++k) {
        const Life got = live(s, g_rank == victim ? k : 0);
        const std::string at = std::string(s.what) + ": allocation " + std::to_string(k) + " of " +
                               std::to_string(n) + " on process " + std::to_string(victim);
        if (got.status == DFTI_MEMORY_ERROR) ++memory;
        else expect(got.status == 0 && got.values == want.values, at + ": status " + std::to_string(got.status));
        expect(live(s, 0).values == want.values, at + ": the next life");
      }
      if (g_rank == 0)
        std::printf("%s, process %d: %ld allocation points, %ld answered the memory status\n", s.what, victim, n,
                    memory);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  static const char* const libraries[] = {"librvn_cdft", nullptr};
  rvt::faults::g_libraries = libraries;
  MPI_Init(&argc, &argv);
  MPI_Comm_rank(MPI_COMM_WORLD, &g_rank);
  MPI_Comm_size(MPI_COMM_WORLD, &g_size);
  agreement_cases();
  fault_sweeps();
  int total = 0;
  MPI_Allreduce(&g_failures, &total, 1, MPI_INT, MPI_SUM, MPI_COMM_WORLD);
  if (g_rank == 0 && total == 0) std::printf("cluster transforms agree under faults\n");
  MPI_Finalize();
  return total != 0;
}
