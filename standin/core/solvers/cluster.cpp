// The cluster solver on MUMPS over the caller's communicator: the matrix
// (one-based or zero-based CSR, as the direct solver takes it) and the
// right-hand sides are read on rank 0 of the communicator, where the
// solution is written. MUMPS and the 32-bit BLAS and ScaLAPACK it
// computes on are loaded at the first call, their names bound first among
// their own dependencies, so that the core's 64-bit BLAS and the layer's
// exported BLAS names are never mixed with them; a load that failed is
// tried again by the next call. MUMPS counts in 32 bits: an order or a
// count of right-hand sides beyond that range is refused with the
// overflow error.
//
// The solver works on a duplicate of the caller's communicator whose MPI
// errors are returned rather than fatal, so that a bad communicator or a
// failed call ends the solve with an error, never the whole job; the
// caller's communicator is never changed. Every rank of a call answers the
// same error: before MUMPS is called the ranks reduce their statuses and a
// digest of the call (mtype, n, phase, nrhs, iparm(40)), so that an
// argument refused on one rank, or arguments that differ between them,
// end the call on all of them with that rank's error (-1 where they
// differ); what a rank reads or allocates between MUMPS's steps is agreed
// in the same way before the next step. A call that gives a rank nothing
// to agree on (a null pt, phase, mtype, n, iparm, comm or error address,
// MPI not running) is refused on that rank alone.
//
// MUMPS keeps state of its own for the whole process: calls from several
// threads (on separate handles and communicators) are serialised by one
// process-wide lock. Each call's ranks take it together: each tries it in
// the first reduction, and where one rank did not get it, every rank gives
// it back and tries again after a pause, so that two calls on different
// communicators never each hold it on some ranks and wait on the others.
//
// Distributed input: iparm(40) = 1, 2 or 3 gives each rank the rows
// iparm(41) to iparm(42) of the matrix (counted as its indices are, from
// 1 or, with iparm(35), from 0), in CSR of those rows with the matrix's
// column indices, handed to MUMPS as its distributed input; with 2 and 3
// the right-hand sides and the solution are distributed the same way
// (each rank's rows of each, its rows the leading dimension), with 1 they
// are rank 0's. The ranks' rows must cover the order once: an overlap or
// a gap is refused with -1 on every rank, as is any other iparm(40).
#include <dlfcn.h>

#include <dmumps_c.h>
#include <zmumps_c.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include "digest.hpp"
#include "export.hpp"
#include "rvn/core/solvers.h"
#include "solvers/direct.hpp"

namespace {

using rvn::standin::solvers::kInconsistent;
using rvn::standin::solvers::kNoMemory;
using rvn::standin::solvers::kNotComputed;
using rvn::standin::solvers::kZeroPivot;
constexpr int64_t kOverflow = -8;

// The MPI entries the solver calls itself, from the MPI that MUMPS was
// built on; communicators, types, operations and error handlers are that
// library's handles.
struct Mumps {
  void (*dmumps)(DMUMPS_STRUC_C*) = nullptr;
  void (*zmumps)(ZMUMPS_STRUC_C*) = nullptr;
  int (*comm_rank)(void*, int*) = nullptr;
  int (*comm_size)(void*, int*) = nullptr;
  void* (*comm_f2c)(int) = nullptr;
  int (*comm_c2f)(void*) = nullptr;
  int (*comm_dup)(void*, void**) = nullptr;
  int (*comm_free)(void**) = nullptr;
  int (*comm_set_errhandler)(void*, void*) = nullptr;
  int (*initialized)(int*) = nullptr;
  int (*allreduce)(const void*, void*, int, void*, void*, void*) = nullptr;
  int (*allgather)(const void*, int, void*, void*, int, void*, void*) = nullptr;
  int (*gatherv)(const void*, int, void*, void*, const int*, const int*, void*, int, void*) = nullptr;
  int (*scatterv)(const void*, const int*, const int*, void*, void*, int, void*, int, void*) = nullptr;
  void* comm_null = nullptr;       // the null communicator
  void* errors_return = nullptr;   // the handler that returns error codes
  void* int64 = nullptr;           // the 64-bit integer type
  void* op_max = nullptr;          // the largest-value reduction
  void* real = nullptr;            // the double type
};

template <class T>
void bind(T& to, void* from, const char* name) {
  to = reinterpret_cast<T>(dlsym(from, name));
}

// MPI's entries and handles from `from` (the process's scope, or MUMPS's
// own dependencies); whether every one was found.
bool bind_mpi(Mumps& m, void* from) {
  bind(m.comm_rank, from, "MPI_Comm_rank");
  bind(m.comm_size, from, "MPI_Comm_size");
  bind(m.comm_f2c, from, "MPI_Comm_f2c");
  bind(m.comm_c2f, from, "MPI_Comm_c2f");
  bind(m.comm_dup, from, "MPI_Comm_dup");
  bind(m.comm_free, from, "MPI_Comm_free");
  bind(m.comm_set_errhandler, from, "MPI_Comm_set_errhandler");
  bind(m.initialized, from, "MPI_Initialized");
  bind(m.allreduce, from, "MPI_Allreduce");
  bind(m.allgather, from, "MPI_Allgather");
  bind(m.gatherv, from, "MPI_Gatherv");
  bind(m.scatterv, from, "MPI_Scatterv");
  // The predefined handles of the MPI library (objects whose addresses
  // are the handles): the program's own where it is linked with MPI (an
  // executable may hold copies of them that the library then uses), else
  // the library's.
  const auto predefined = [from](const char* name) {
    void* p = dlsym(RTLD_DEFAULT, name);
    return p ? p : dlsym(from, name);
  };
  m.comm_null = predefined("ompi_mpi_comm_null");
  m.errors_return = predefined("ompi_mpi_errors_return");
  m.int64 = predefined("ompi_mpi_int64_t");
  m.op_max = predefined("ompi_mpi_op_max");
  m.real = predefined("ompi_mpi_double");
  return m.comm_rank && m.comm_size && m.comm_f2c && m.comm_c2f && m.comm_dup && m.comm_free &&
         m.comm_set_errhandler && m.initialized && m.allreduce && m.allgather && m.gatherv && m.scatterv &&
         m.comm_null && m.errors_return && m.int64 && m.op_max && m.real;
}

// MUMPS, loaded once; a load that did not complete (a library absent, or
// memory wanting) is undone and done again at the next call. Until it is
// loaded, MPI's entries alone (no MUMPS), where the process runs MPI
// already: a rank whose load failed still agrees with the others, which
// then answer its error too. Null where not even those can be had.
const Mumps* mumps() {
  static Mumps m, bare;
  static bool loaded = false, mpi = false;
  static std::mutex loading;
  std::lock_guard<std::mutex> hold(loading);
  if (loaded) return &m;
  if (!mpi) mpi = bind_mpi(bare, RTLD_DEFAULT);
  const int flags = RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND;
  void* d = dlopen("libdmumps.so", flags);
  void* z = d ? dlopen("libzmumps.so", flags) : nullptr;
  Mumps full = bare;
  if (d && z && (mpi || bind_mpi(full, d))) {
    bind(full.dmumps, d, "dmumps_c");
    bind(full.zmumps, z, "zmumps_c");
    if (full.dmumps && full.zmumps) {
      m = full;
      loaded = true;
      return &m;
    }
  }
  if (z) dlclose(z);
  if (d) dlclose(d);
  return mpi ? &bare : nullptr;
}

using rvn::standin::solvers::complex_type;
using rvn::standin::solvers::known_type;
using rvn::standin::solvers::steps_of;

struct Cluster {
  bool complex = false, single = false, analysed = false, factored = false, started = false;
  int64_t mtype = 0, n = 0;
  int rank = 0;
  void* comm = nullptr;  // the solver's own duplicate of the caller's communicator
  // Distributed input: this rank's rows [first, first + rows) (from 0),
  // and every rank's first row and count.
  int64_t first = 0, rows = 0;
  std::vector<int> firsts, counts;
  DMUMPS_STRUC_C d{};
  ZMUMPS_STRUC_C z{};
  std::vector<MUMPS_INT> irn, jcn;
  std::vector<double> a;  // interleaved when complex
  template <class F>
  void each(F f) {
    if (complex) f(z);
    else f(d);
  }
};

// MUMPS's state is the process's: one call at a time.
std::mutex g_solver;

void run_job(const Mumps* m, Cluster* c, int job) {
  if (c->complex) {
    c->z.job = job;
    m->zmumps(&c->z);
  } else {
    c->d.job = job;
    m->dmumps(&c->d);
  }
}
// Ends MUMPS's instance, on every rank.
void stop(const Mumps* m, Cluster* c) {
  if (c->started) run_job(m, c, -2);
  c->started = c->analysed = c->factored = false;
}
void release(const Mumps* m, void** pt) {
  if (auto* c = static_cast<Cluster*>(pt[0])) {
    stop(m, c);
    if (c->comm) m->comm_free(&c->comm);
    delete c;
    pt[0] = nullptr;
  }
}

// The solver's communicator: a duplicate of the caller's with errors
// returned. A handle that names no communicator (or the null one), or a
// duplicate MPI refuses, gives none.
void* own_communicator(const Mumps* m, int32_t fortran_comm) {
  int up = 0;
  if (m->initialized(&up) != 0 || !up) return nullptr;
  void* caller = m->comm_f2c(fortran_comm);
  if (!caller || caller == m->comm_null || m->comm_c2f(caller) != fortran_comm) return nullptr;
  void* own = nullptr;
  if (m->comm_dup(caller, &own) != 0 || !own || own == m->comm_null) return nullptr;
  if (m->comm_set_errhandler(own, m->errors_return) != 0) {
    m->comm_free(&own);
    return nullptr;
  }
  return own;
}

// One reduction over the ranks of words, each the largest of its values.
bool reduce_max(const Mumps* m, void* comm, int64_t* words, int count) {
  int64_t all[4];
  if (m->allreduce(words, all, count, m->int64, m->op_max, comm) != 0) return false;
  std::memcpy(words, all, sizeof(int64_t) * static_cast<size_t>(count));
  return true;
}

// The ranks' status agreed: the lowest of their errors (0 where every
// rank has none).
int64_t agreed(const Mumps* m, void* comm, int64_t error) {
  int64_t w = -error;
  return reduce_max(m, comm, &w, 1) ? -w : kInconsistent;
}

// The first agreement of a call: its error (that of a rank that refused,
// else -1 where the ranks' digests differ) with the process lock held on
// every rank where it is 0. The lock is tried on each rank; where one rank
// did not get it, every rank gives it back and tries again after a pause.
int64_t agreed_and_locked(const Mumps* m, void* comm, int64_t error, int64_t digest) {
  thread_local std::minstd_rand pause(static_cast<unsigned>(std::hash<std::thread::id>()(std::this_thread::get_id())));
  for (int round = 0;; ++round) {
    const bool mine = g_solver.try_lock();
    int64_t w[4] = {-error, mine ? 0 : 1, digest, -digest};
    if (!reduce_max(m, comm, w, 4)) w[0] = -kInconsistent;
    if (w[0] == 0 && w[1] == 0 && w[2] != -w[3]) w[0] = -kInconsistent;
    if (w[1] == 0 && w[0] == 0) return 0;  // held on every rank
    if (mine) g_solver.unlock();
    if (w[1] == 0 || w[0] != 0) return -w[0];
    const int most = 50 << std::min(round, 8);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(1, most)(pause)));
  }
}

int infog1(const Cluster* c) { return c->complex ? c->z.infog[0] : c->d.infog[0]; }

int64_t from_mumps(int e) {
  if (e >= 0) return 0;
  if (e == -10) return kZeroPivot;
  if (e == -8 || e == -9 || e == -13 || e == -14 || e == -19) return kNoMemory;
  if (e == -51 || e == -52) return kOverflow;
  return kInconsistent;
}

// A MUMPS step, once every rank has agreed that its own error so far is
// 0; the agreed error, or MUMPS's.
int64_t step(const Mumps* m, Cluster* c, int job, int64_t error) {
  error = agreed(m, c->comm, error);
  if (error != 0) return error;
  run_job(m, c, job);
  return from_mumps(infog1(c));
}

// The host's matrix, or with distributed input this rank's rows of it, as
// MUMPS coordinates: a symmetric type keeps the stored triangle, a
// Hermitian one is given whole. -1 for a matrix that is not CSR of order
// n, -2 for want of memory.
int64_t load_matrix(Cluster* c, const void* a, const int64_t* ia, const int64_t* ja, int base, bool distributed) {
  const int64_t n = c->n, rows = distributed ? c->rows : n, first = distributed ? c->first : 0;
  if (rows == 0) {
    c->irn.clear();
    c->jcn.clear();
    c->a.clear();
  } else if (!a || !ia || !ja || ia[0] != base) {
    return kInconsistent;
  }
  const bool hermitian = c->mtype == 4 || c->mtype == -4;
  const int w = c->complex ? 2 : 1;
  c->irn.clear();
  c->jcn.clear();
  c->a.clear();
  try {
    for (int64_t r = 0; r < rows; ++r) {
      const int64_t i = first + r;
      if (ia[r + 1] < ia[r]) return kInconsistent;
      for (int64_t k = ia[r] - base; k < ia[r + 1] - base; ++k) {
        int64_t j = ja[k] - base;
        if (j < 0 || j >= n) return kInconsistent;
        double re = c->single ? static_cast<const float*>(a)[w * k] : static_cast<const double*>(a)[w * k];
        double im = !c->complex ? 0.0
                    : c->single ? static_cast<const float*>(a)[w * k + 1]
                                : static_cast<const double*>(a)[w * k + 1];
        auto put = [&](int64_t r, int64_t col, double x, double y) {
          c->irn.push_back(static_cast<MUMPS_INT>(r + 1));
          c->jcn.push_back(static_cast<MUMPS_INT>(col + 1));
          c->a.push_back(x);
          if (c->complex) c->a.push_back(y);
        };
        put(i, j, re, im);
        if (hermitian && j != i) put(j, i, re, -im);
      }
    }
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  c->each([&](auto& s) {
    using T = std::remove_pointer_t<decltype(s.a)>;
    s.n = static_cast<MUMPS_INT>(n);
    s.icntl[17] = distributed ? 3 : 0;  // the entries given on every rank, or on the host
    if (distributed) {
      s.nnz_loc = static_cast<MUMPS_INT8>(c->irn.size());
      s.irn_loc = c->irn.data();
      s.jcn_loc = c->jcn.data();
      s.a_loc = reinterpret_cast<T*>(c->a.data());
    } else {
      s.nnz = static_cast<MUMPS_INT8>(c->irn.size());
      s.irn = c->irn.data();
      s.jcn = c->jcn.data();
      s.a = reinterpret_cast<T*>(c->a.data());
    }
  });
  return 0;
}

// The ranks' rows of distributed input of order n, from each rank's
// [lo, hi] (from 0), with error this rank's own so far: kept in c (in
// values, w a row) where they cover 0 .. n - 1 once, -1 on every rank where not (an
// overlap, a gap, or rows outside the order).
int64_t share_rows(const Mumps* m, Cluster* c, int64_t n, int64_t lo, int64_t hi, int w, int64_t error) {
  int procs = 0;
  if (m->comm_size(c->comm, &procs) != 0) error = kInconsistent;
  std::vector<int64_t> all;
  try {
    all.resize(2 * static_cast<size_t>(procs));
    c->firsts.resize(static_cast<size_t>(procs));
    c->counts.resize(static_cast<size_t>(procs));
  } catch (const std::bad_alloc&) {
    error = kNoMemory;
  }
  if (hi < lo) hi = lo - 1;  // no rows
  if (error == 0 && hi >= lo && (lo < 0 || hi >= n)) error = kInconsistent;
  error = agreed(m, c->comm, error);
  if (error != 0) return error;
  const int64_t mine[2] = {lo, hi};
  if (m->allgather(mine, 2, m->int64, all.data(), 2, m->int64, c->comm) != 0) return kInconsistent;
  // From row 0 on, the rank whose rows begin at the next row not covered;
  // every rank with rows must be met once.
  int64_t next = 0;
  int met = 0, holding = 0;
  for (int r = 0; r < procs; ++r) holding += all[2 * r + 1] >= all[2 * r];
  while (next < n) {
    int r = 0;
    while (r < procs && !(all[2 * r] == next && all[2 * r + 1] >= next)) ++r;
    if (r == procs) return kInconsistent;
    next = all[2 * r + 1] + 1;
    ++met;
  }
  if (met != holding) return kInconsistent;
  for (int r = 0; r < procs; ++r) {
    const int64_t rows = std::max<int64_t>(0, all[2 * r + 1] - all[2 * r] + 1);
    if (w * all[2 * r] > INT32_MAX || w * rows > INT32_MAX) return kOverflow;
    c->firsts[r] = static_cast<int>(w * all[2 * r]);
    c->counts[r] = static_cast<int>(w * rows);
  }
  c->first = lo;
  c->rows = hi - lo + 1;
  return 0;
}

// What this rank was given, checked before the ranks agree: the error of
// a refusal, 0 where the call can go on.
int64_t refusal(const Cluster* c, int64_t phase, int64_t mtype, int64_t n, int64_t nrhs, const int64_t* iparm,
                int field) {
  if (phase == -1) return 0;
  const auto steps = steps_of(phase);
  if (!steps.any()) return kInconsistent;
  if (n > INT32_MAX) return kOverflow;
  if (!known_type(mtype) || n <= 0 || (field == 1 && complex_type(mtype)) || (field == 2 && !complex_type(mtype)))
    return kInconsistent;
  if (iparm[0] != 0 && (iparm[39] < 0 || iparm[39] > 3)) return kInconsistent;
  if (!steps.analysis && (!c || !c->analysed || c->mtype != mtype || c->n != n)) return kInconsistent;
  if (steps.solve) {
    if (nrhs < 1) return kInconsistent;
    if (nrhs > INT32_MAX) return kOverflow;
  }
  return 0;
}

void cluster_run(void** pt, const int64_t* maxfct, const int64_t* mnum, const int64_t* mtype_p, const int64_t* phase_p,
                 const int64_t* n_p, const void* a, const int64_t* ia, const int64_t* ja, int64_t* perm,
                 const int64_t* nrhs_p, int64_t* iparm, const int64_t* msglvl, void* b, void* x, const int32_t* comm,
                 int64_t* error, int prec /* 0 from iparm, 1 double, 2 single */, int field /* 0, 1 real, 2 complex */) {
  if (!error) return;
  *error = 0;
  if (!pt || !phase_p || !mtype_p || !n_p || !iparm || !comm) {
    *error = kInconsistent;
    return;
  }
  const int64_t phase = *phase_p, mtype = *mtype_p, n = *n_p;
  auto* c = static_cast<Cluster*>(pt[0]);
  if (phase == 0 || (phase == -1 && !c)) return;
  const Mumps* m = mumps();
  if (!m) {
    *error = kNotComputed;
    return;
  }
  const auto [analysis, factor, solve] = steps_of(phase);
  const int64_t nrhs = nrhs_p ? *nrhs_p : 1;
  int64_t st = m->dmumps ? refusal(c, phase, mtype, n, nrhs, iparm, field) : kNotComputed;
  // The communicator to agree on: the handle's, else a new one for the
  // analysis to keep.
  void* own = c ? c->comm : own_communicator(m, *comm);
  if (!own) {
    *error = kInconsistent;
    return;
  }
  // A new handle's record is made before the ranks agree.
  Cluster* fresh = nullptr;
  if (st == 0 && analysis && !c && !(fresh = new (std::nothrow) Cluster)) st = kNoMemory;
  const int64_t digest =
      rvn::standin::digest({mtype, n, phase, solve ? nrhs : 0, iparm[0] != 0 ? iparm[39] : 0});
  st = agreed_and_locked(m, own, st, digest);
  if (st != 0) {
    if (!c) m->comm_free(&own);
    delete fresh;
    *error = st;
    return;
  }
  std::lock_guard<std::mutex> hold(g_solver, std::adopt_lock);
  if (phase == -1) {
    release(m, pt);
    return;
  }
  const bool defaults = iparm[0] == 0;
  const int base = (!defaults && iparm[34] != 0) ? 0 : 1;
  const int64_t spread = defaults ? 0 : iparm[39];  // distributed input
  if (fresh) {
    c = fresh;
    c->comm = own;
    m->comm_rank(own, &c->rank);
    pt[0] = c;
  }
  // A new handle whose analysis could not start is not kept.
  const auto refused = [&](int64_t e) {
    *error = e;
    if (fresh && !c->started) release(m, pt);
  };
  if (spread != 0) {
    const int64_t e = share_rows(m, c, n, iparm[40] - base, iparm[41] - base, complex_type(mtype) ? 2 : 1, 0);
    if (e != 0) return refused(e);
  }
  const auto load = [&] { return spread != 0 || c->rank == 0 ? load_matrix(c, a, ia, ja, base, spread != 0) : 0; };
  if (analysis) {
    stop(m, c);
    c->complex = complex_type(mtype);
    c->single = prec == 2 || (prec == 0 && !defaults && iparm[27] == 1);
    c->mtype = mtype;
    c->n = n;
    int sym = (mtype == 2) ? 1 : (mtype == -2 || mtype == 6) ? 2 : 0;
    const int32_t fortran = m->comm_c2f(c->comm);
    c->d = DMUMPS_STRUC_C{};
    c->z = ZMUMPS_STRUC_C{};
    c->each([&](auto& s) {
      s.sym = sym;
      s.par = 1;
      s.comm_fortran = fortran;
    });
    run_job(m, c, -1);
    if (infog1(c) < 0) return refused(from_mumps(infog1(c)));
    c->started = true;
    const bool quiet = !msglvl || *msglvl == 0;
    c->each([&](auto& s) {
      if (quiet) {
        s.icntl[0] = s.icntl[1] = s.icntl[2] = -1;
        s.icntl[3] = 0;
      }
    });
    *error = step(m, c, 1, load());
    if (*error != 0) return;
    c->analysed = true;
  }
  if (factor) {
    c->factored = false;
    *error = step(m, c, 2, analysis ? 0 : load());
    if (*error != 0) return;
    c->factored = true;
    iparm[17] = c->complex ? c->z.infog[28] : c->d.infog[28];  // entries in the factors
  }
  if (solve) {
    const bool in_place = !defaults && iparm[5] == 1;
    const int w = c->complex ? 2 : 1;
    std::vector<double> rhs;
    const int op = (!defaults && iparm[11] == 2) ? 1 : (!defaults && iparm[11] == 1) ? (c->complex ? 2 : 1) : 0;
    // The host's right-hand sides, as MUMPS reads them in double; with
    // distributed ones each rank's rows of them (`part`), gathered to the
    // host a column at a time, and the solution scattered back.
    const bool rows_apart = spread >= 2;
    const bool holds = rows_apart ? c->rows > 0 : c->rank == 0;
    std::vector<double> part;
    int64_t mine = c->factored ? 0 : kInconsistent;
    int64_t values = 0, held = 0;
    if (mine == 0 && holds && (!b || (!in_place && !x))) mine = kInconsistent;
    if (mine == 0 && c->rank == 0 && __builtin_mul_overflow(w * n, nrhs, &values)) mine = kNoMemory;
    if (mine == 0 && rows_apart && __builtin_mul_overflow(w * c->rows, nrhs, &held)) mine = kNoMemory;
    if (mine == 0) {
      try {
        rhs.resize(static_cast<size_t>(values));
        part.resize(static_cast<size_t>(held));
      } catch (const std::exception&) {  // too many for memory, or for a vector
        mine = kNoMemory;
      }
    }
    double* given = rows_apart ? part.data() : rhs.data();
    const int64_t count = rows_apart ? held : values;
    if (mine == 0 && holds)
      for (int64_t i = 0; i < count; ++i)
        given[i] = c->single ? static_cast<const float*>(b)[i] : static_cast<const double*>(b)[i];
    const int64_t column = w * (rows_apart ? c->rows : n);
    if (rows_apart) {
      mine = agreed(m, c->comm, mine);
      for (int64_t k = 0; k < nrhs && mine == 0; ++k)
        if (m->gatherv(part.data() + k * column, static_cast<int>(column), m->real,
                       c->rank == 0 ? rhs.data() + k * w * n : nullptr,
                       c->counts.data(), c->firsts.data(), m->real, 0, c->comm) != 0)
          mine = kInconsistent;
    }
    if (mine == 0 && c->rank == 0 && op == 2)
      for (int64_t i = 1; i < values; i += 2) rhs[i] = -rhs[i];
    c->each([&](auto& s) {
      using T = std::remove_pointer_t<decltype(s.rhs)>;
      s.rhs = rhs.empty() ? nullptr : reinterpret_cast<T*>(rhs.data());
      s.nrhs = static_cast<MUMPS_INT>(nrhs);
      s.lrhs = static_cast<MUMPS_INT>(n);
      s.icntl[8] = op == 0 ? 1 : 0;  // A x = b, or the transposed system
    });
    *error = step(m, c, 3, mine);
    if (*error != 0) return;
    if (c->rank == 0 && op == 2)
      for (int64_t i = 1; i < values; i += 2) rhs[i] = -rhs[i];
    if (rows_apart) {
      for (int64_t k = 0; k < nrhs; ++k)
        if (m->scatterv(c->rank == 0 ? rhs.data() + k * w * n : nullptr, c->counts.data(), c->firsts.data(), m->real,
                        part.data() + k * column, static_cast<int>(column), m->real, 0, c->comm) != 0)
          *error = kInconsistent;
      *error = agreed(m, c->comm, *error);
      if (*error != 0) return;
    }
    if (holds) {
      void* out = in_place ? b : x;
      for (int64_t i = 0; i < count; ++i) {
        if (c->single) static_cast<float*>(out)[i] = static_cast<float>(given[i]);
        else static_cast<double*>(out)[i] = given[i];
      }
    }
  }
}

}  // namespace

// The 64-bit forms are the plain ones in this 64-bit interface, the same
// functions under a second name.
RVN_CORE_EXPORT void rvn_pds_cluster_sparse_solver(void** pt, const rvn_int* maxfct, const rvn_int* mnum,
                                                   const rvn_int* mtype, const rvn_int* phase, const rvn_int* n,
                                                   const void* a, const rvn_int* ia, const rvn_int* ja, rvn_int* perm,
                                                   const rvn_int* nrhs, rvn_int* iparm, const rvn_int* msglvl, void* b,
                                                   void* x, const int32_t* comm, rvn_int* error) {
  cluster_run(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, perm, nrhs, iparm, msglvl, b, x, comm, error, 0, 0);
}
RVN_CORE_EXPORT decltype(rvn_pds_cluster_sparse_solver) rvn_pds_cluster_sparse_solver_64
    [[gnu::alias("rvn_pds_cluster_sparse_solver")]];
RVN_CORE_EXPORT void rvn_pds_cluster_sparse_solver_d(void** pt, const rvn_int* maxfct, const rvn_int* mnum,
                                                     const rvn_int* mtype, const rvn_int* phase, const rvn_int* n,
                                                     const void* a, const rvn_int* ia, const rvn_int* ja, rvn_int* perm,
                                                     const rvn_int* nrhs, rvn_int* iparm, const rvn_int* msglvl,
                                                     void* b, void* x, const int32_t* comm, rvn_int* error) {
  cluster_run(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, perm, nrhs, iparm, msglvl, b, x, comm, error, 1, 1);
}
RVN_CORE_EXPORT decltype(rvn_pds_cluster_sparse_solver_d) rvn_pds_cluster_sparse_solver_d_64
    [[gnu::alias("rvn_pds_cluster_sparse_solver_d")]];
RVN_CORE_EXPORT void rvn_pds_cluster_sparse_solver_dc(void** pt, const rvn_int* maxfct, const rvn_int* mnum,
                                                      const rvn_int* mtype, const rvn_int* phase, const rvn_int* n,
                                                      const void* a, const rvn_int* ia, const rvn_int* ja,
                                                      rvn_int* perm, const rvn_int* nrhs, rvn_int* iparm,
                                                      const rvn_int* msglvl, void* b, void* x, const int32_t* comm,
                                                      rvn_int* error) {
  cluster_run(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, perm, nrhs, iparm, msglvl, b, x, comm, error, 1, 2);
}
RVN_CORE_EXPORT decltype(rvn_pds_cluster_sparse_solver_dc) rvn_pds_cluster_sparse_solver_dc_64
    [[gnu::alias("rvn_pds_cluster_sparse_solver_dc")]];
RVN_CORE_EXPORT void rvn_pds_cluster_sparse_solver_s(void** pt, const rvn_int* maxfct, const rvn_int* mnum,
                                                     const rvn_int* mtype, const rvn_int* phase, const rvn_int* n,
                                                     const void* a, const rvn_int* ia, const rvn_int* ja, rvn_int* perm,
                                                     const rvn_int* nrhs, rvn_int* iparm, const rvn_int* msglvl,
                                                     void* b, void* x, const int32_t* comm, rvn_int* error) {
  cluster_run(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, perm, nrhs, iparm, msglvl, b, x, comm, error, 2, 1);
}
RVN_CORE_EXPORT decltype(rvn_pds_cluster_sparse_solver_s) rvn_pds_cluster_sparse_solver_s_64
    [[gnu::alias("rvn_pds_cluster_sparse_solver_s")]];
RVN_CORE_EXPORT void rvn_pds_cluster_sparse_solver_sc(void** pt, const rvn_int* maxfct, const rvn_int* mnum,
                                                      const rvn_int* mtype, const rvn_int* phase, const rvn_int* n,
                                                      const void* a, const rvn_int* ia, const rvn_int* ja,
                                                      rvn_int* perm, const rvn_int* nrhs, rvn_int* iparm,
                                                      const rvn_int* msglvl, void* b, void* x, const int32_t* comm,
                                                      rvn_int* error) {
  cluster_run(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, perm, nrhs, iparm, msglvl, b, x, comm, error, 2, 2);
}
RVN_CORE_EXPORT decltype(rvn_pds_cluster_sparse_solver_sc) rvn_pds_cluster_sparse_solver_sc_64
    [[gnu::alias("rvn_pds_cluster_sparse_solver_sc")]];

// The two-dimensional forms are not computed by this core: one function
// under every name.
RVN_CORE_EXPORT void rvn_pds_cluster_sparse_solver_d_2d(void**, const rvn_int*, const rvn_int*, const rvn_int*,
                                                        const rvn_int*, const rvn_int*, const void*, const rvn_int*,
                                                        const rvn_int*, rvn_int*, const rvn_int*, rvn_int*,
                                                        const rvn_int*, void*, void*, const int32_t*, rvn_int* error) {
  if (error) *error = kNotComputed;
}
RVN_CORE_EXPORT decltype(rvn_pds_cluster_sparse_solver_d_2d) rvn_pds_cluster_sparse_solver_d_64_2d
    [[gnu::alias("rvn_pds_cluster_sparse_solver_d_2d")]];
RVN_CORE_EXPORT decltype(rvn_pds_cluster_sparse_solver_d_2d) rvn_pds_cluster_sparse_solver_dc_2d
    [[gnu::alias("rvn_pds_cluster_sparse_solver_d_2d")]];
RVN_CORE_EXPORT decltype(rvn_pds_cluster_sparse_solver_d_2d) rvn_pds_cluster_sparse_solver_dc_64_2d
    [[gnu::alias("rvn_pds_cluster_sparse_solver_d_2d")]];
RVN_CORE_EXPORT decltype(rvn_pds_cluster_sparse_solver_d_2d) rvn_pds_cluster_sparse_solver_s_2d
    [[gnu::alias("rvn_pds_cluster_sparse_solver_d_2d")]];
RVN_CORE_EXPORT decltype(rvn_pds_cluster_sparse_solver_d_2d) rvn_pds_cluster_sparse_solver_s_64_2d
    [[gnu::alias("rvn_pds_cluster_sparse_solver_d_2d")]];
RVN_CORE_EXPORT decltype(rvn_pds_cluster_sparse_solver_d_2d) rvn_pds_cluster_sparse_solver_sc_2d
    [[gnu::alias("rvn_pds_cluster_sparse_solver_d_2d")]];
RVN_CORE_EXPORT decltype(rvn_pds_cluster_sparse_solver_d_2d) rvn_pds_cluster_sparse_solver_sc_64_2d
    [[gnu::alias("rvn_pds_cluster_sparse_solver_d_2d")]];
