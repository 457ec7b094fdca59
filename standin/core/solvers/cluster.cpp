// The cluster solver on MUMPS over the caller's communicator: the matrix
// (one-based or zero-based CSR, as the direct solver takes it) and the
// right-hand sides are read on rank 0 of the communicator, where the
// solution is written. MUMPS and the 32-bit BLAS and ScaLAPACK it
// computes on are loaded at the first call, their names bound first among
// their own dependencies, so that the core's 64-bit BLAS and the layer's
// exported BLAS names are never mixed with them. MUMPS counts in 32 bits:
// an order beyond that range is refused with the overflow error.
// The solver works on a duplicate of the caller's communicator whose MPI
// errors are returned rather than fatal, so that a bad communicator or a
// failed call ends the solve with an error, never the whole job; the
// caller's communicator is never changed.
#include <dlfcn.h>

#include <dmumps_c.h>
#include <zmumps_c.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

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
// built on; communicators and error handlers are that library's handles.
struct Mumps {
  void (*dmumps)(DMUMPS_STRUC_C*) = nullptr;
  void (*zmumps)(ZMUMPS_STRUC_C*) = nullptr;
  int (*comm_rank)(void*, int*) = nullptr;
  void* (*comm_f2c)(int) = nullptr;
  int (*comm_c2f)(void*) = nullptr;
  int (*comm_dup)(void*, void**) = nullptr;
  int (*comm_free)(void**) = nullptr;
  int (*comm_set_errhandler)(void*, void*) = nullptr;
  int (*initialized)(int*) = nullptr;
  void* comm_null = nullptr;       // the null communicator
  void* errors_return = nullptr;   // the handler that returns error codes
};

const Mumps* mumps() {
  static Mumps m;
  static std::once_flag once;
  std::call_once(once, [] {
    const int flags = RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND;
    void* d = dlopen("libdmumps.so", flags);
    void* z = dlopen("libzmumps.so", flags);
    if (!d || !z) return;
    m.dmumps = reinterpret_cast<void (*)(DMUMPS_STRUC_C*)>(dlsym(d, "dmumps_c"));
    m.zmumps = reinterpret_cast<void (*)(ZMUMPS_STRUC_C*)>(dlsym(z, "zmumps_c"));
    m.comm_rank = reinterpret_cast<int (*)(void*, int*)>(dlsym(d, "MPI_Comm_rank"));
    m.comm_f2c = reinterpret_cast<void* (*)(int)>(dlsym(d, "MPI_Comm_f2c"));
    m.comm_c2f = reinterpret_cast<int (*)(void*)>(dlsym(d, "MPI_Comm_c2f"));
    m.comm_dup = reinterpret_cast<int (*)(void*, void**)>(dlsym(d, "MPI_Comm_dup"));
    m.comm_free = reinterpret_cast<int (*)(void**)>(dlsym(d, "MPI_Comm_free"));
    m.comm_set_errhandler = reinterpret_cast<int (*)(void*, void*)>(dlsym(d, "MPI_Comm_set_errhandler"));
    m.initialized = reinterpret_cast<int (*)(int*)>(dlsym(d, "MPI_Initialized"));
    // The predefined handles of the MPI library (objects whose addresses
    // are the handles): the program's own where it is linked with MPI (an
    // executable may hold copies of them that the library then uses), else
    // the library's.
    const auto predefined = [d](const char* name) {
      void* p = dlsym(RTLD_DEFAULT, name);
      return p ? p : dlsym(d, name);
    };
    m.comm_null = predefined("ompi_mpi_comm_null");
    m.errors_return = predefined("ompi_mpi_errors_return");
  });
  return m.dmumps && m.zmumps && m.comm_rank && m.comm_f2c && m.comm_c2f && m.comm_dup && m.comm_free &&
                 m.comm_set_errhandler && m.initialized && m.comm_null && m.errors_return
             ? &m
             : nullptr;
}

using rvn::standin::solvers::complex_type;
using rvn::standin::solvers::known_type;
using rvn::standin::solvers::steps_of;

struct Cluster {
  bool complex = false, single = false, analysed = false, factored = false;
  int64_t mtype = 0, n = 0;
  int rank = 0;
  void* comm = nullptr;  // the solver's own duplicate of the caller's communicator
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

void run_job(const Mumps* m, Cluster* c, int job) {
  if (c->complex) {
    c->z.job = job;
    m->zmumps(&c->z);
  } else {
    c->d.job = job;
    m->dmumps(&c->d);
  }
}
// Ends an instance and its communicator, on every rank.
void end(const Mumps* m, Cluster* c, bool started) {
  if (started) run_job(m, c, -2);
  if (c->comm) m->comm_free(&c->comm);
  delete c;
}
void release(const Mumps* m, void** pt) {
  if (auto* c = static_cast<Cluster*>(pt[0])) {
    end(m, c, true);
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

int infog1(const Cluster* c) { return c->complex ? c->z.infog[0] : c->d.infog[0]; }

int64_t from_mumps(int e) {
  if (e >= 0) return 0;
  if (e == -10) return kZeroPivot;
  if (e == -8 || e == -9 || e == -13 || e == -14 || e == -19) return kNoMemory;
  if (e == -51 || e == -52) return kOverflow;
  return kInconsistent;
}

// The host's matrix as MUMPS coordinates: a symmetric type keeps the
// stored triangle, a Hermitian one is given whole.
bool load_matrix(Cluster* c, const void* a, const int64_t* ia, const int64_t* ja, int base) {
  const int64_t n = c->n;
  if (!a || !ia || !ja || ia[0] != base) return false;
  const bool hermitian = c->mtype == 4 || c->mtype == -4;
  const int w = c->complex ? 2 : 1;
  c->irn.clear();
  c->jcn.clear();
  c->a.clear();
  for (int64_t i = 0; i < n; ++i) {
    if (ia[i + 1] < ia[i]) return false;
    for (int64_t k = ia[i] - base; k < ia[i + 1] - base; ++k) {
      int64_t j = ja[k] - base;
      if (j < 0 || j >= n) return false;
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
  c->each([&](auto& s) {
    s.n = static_cast<MUMPS_INT>(n);
    s.nnz = static_cast<MUMPS_INT8>(c->irn.size());
    s.irn = c->irn.data();
    s.jcn = c->jcn.data();
    using T = std::remove_pointer_t<decltype(s.a)>;
    s.a = reinterpret_cast<T*>(c->a.data());
  });
  return true;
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
  const Mumps* m = mumps();
  if (!m) {
    *error = kNotComputed;
    return;
  }
  if (phase == -1) {
    release(m, pt);
    return;
  }
  if (phase == 0) return;
  const auto [analysis, factor, solve] = steps_of(phase);
  if (!steps_of(phase).any()) {
    *error = kInconsistent;
    return;
  }
  if (n > INT32_MAX) {
    *error = kOverflow;
    return;
  }
  if (!known_type(mtype) || n <= 0 || (field == 1 && complex_type(mtype)) || (field == 2 && !complex_type(mtype))) {
    *error = kInconsistent;
    return;
  }
  const bool defaults = iparm[0] == 0;
  const int base = (!defaults && iparm[34] != 0) ? 0 : 1;
  if (analysis) {
    release(m, pt);
    c = new (std::nothrow) Cluster;
    if (!c) {
      *error = kNoMemory;
      return;
    }
    c->complex = complex_type(mtype);
    c->single = prec == 2 || (prec == 0 && !defaults && iparm[27] == 1);
    c->mtype = mtype;
    c->n = n;
    c->comm = own_communicator(m, *comm);
    if (!c->comm || m->comm_rank(c->comm, &c->rank) != 0) {
      *error = kInconsistent;
      end(m, c, false);
      return;
    }
    int sym = (mtype == 2) ? 1 : (mtype == -2 || mtype == 6) ? 2 : 0;
    const int32_t own = m->comm_c2f(c->comm);
    c->each([&](auto& s) {
      s.sym = sym;
      s.par = 1;
      s.comm_fortran = own;
    });
    run_job(m, c, -1);
    if (infog1(c) < 0) {
      *error = from_mumps(infog1(c));
      end(m, c, false);
      return;
    }
    pt[0] = c;
    const bool quiet = !msglvl || *msglvl == 0;
    c->each([&](auto& s) {
      if (quiet) {
        s.icntl[0] = s.icntl[1] = s.icntl[2] = -1;
        s.icntl[3] = 0;
      }
    });
    if (c->rank == 0 && !load_matrix(c, a, ia, ja, base)) {
      // Every rank must take part in the analysis: hand MUMPS an order it
      // refuses so that all of them return together.
      c->each([&](auto& s) { s.n = 0; });
    }
    run_job(m, c, 1);
    if (infog1(c) < 0) {
      *error = c->rank == 0 && c->irn.empty() ? kInconsistent : from_mumps(infog1(c));
      return;
    }
    c->analysed = true;
  }
  if (!c || !c->analysed || c->mtype != mtype) {
    *error = kInconsistent;
    return;
  }
  if (factor) {
    if (c->rank == 0 && !analysis && !load_matrix(c, a, ia, ja, base)) c->each([&](auto& s) { s.nnz = 0; });
    run_job(m, c, 2);
    if (infog1(c) < 0) {
      *error = from_mumps(infog1(c));
      return;
    }
    c->factored = true;
    iparm[17] = c->complex ? c->z.infog[28] : c->d.infog[28];  // entries in the factors
  }
  if (solve) {
    if (!c->factored) {
      *error = kInconsistent;
      return;
    }
    const int64_t nrhs = nrhs_p ? *nrhs_p : 1;
    const bool in_place = !defaults && iparm[5] == 1;
    const int w = c->complex ? 2 : 1;
    std::vector<double> rhs;
    const int op = (!defaults && iparm[11] == 2) ? 1 : (!defaults && iparm[11] == 1) ? (c->complex ? 2 : 1) : 0;
    if (c->rank == 0) {
      if (nrhs < 1 || !b || (!in_place && !x)) {
        *error = kInconsistent;
        return;
      }
      rhs.resize(w * n * nrhs);
      for (int64_t i = 0; i < w * n * nrhs; ++i)
        rhs[i] = c->single ? static_cast<const float*>(b)[i] : static_cast<const double*>(b)[i];
      if (op == 2)
        for (int64_t i = 1; i < w * n * nrhs; i += 2) rhs[i] = -rhs[i];
    }
    c->each([&](auto& s) {
      using T = std::remove_pointer_t<decltype(s.rhs)>;
      s.rhs = rhs.empty() ? nullptr : reinterpret_cast<T*>(rhs.data());
      s.nrhs = static_cast<MUMPS_INT>(nrhs);
      s.lrhs = static_cast<MUMPS_INT>(n);
      s.icntl[8] = op == 0 ? 1 : 0;  // A x = b, or the transposed system
    });
    run_job(m, c, 3);
    if (infog1(c) < 0) {
      *error = from_mumps(infog1(c));
      return;
    }
    if (c->rank == 0) {
      if (op == 2)
        for (int64_t i = 1; i < w * n * nrhs; i += 2) rhs[i] = -rhs[i];
      void* out = in_place ? b : x;
      for (int64_t i = 0; i < w * n * nrhs; ++i) {
        if (c->single) static_cast<float*>(out)[i] = static_cast<float>(rhs[i]);
        else static_cast<double*>(out)[i] = rhs[i];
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
