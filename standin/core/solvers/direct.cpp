// The direct solver: analysis, factorisation, solve and release phases of
// real and complex, symmetric, Hermitian and unsymmetric matrices in CSR,
// the state kept behind the caller's handle array (its first entry), on
// the sparse LU factorisation.
#include "solvers/direct.hpp"

#include <chrono>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "export.hpp"
#include "rvn/core/solvers.h"
#include "solvers/sparse_lu.hpp"

namespace rvn::standin::solvers {
namespace {

bool complex_type(int64_t t) { return t == 3 || t == 4 || t == -4 || t == 6 || t == 13; }
bool known_type(int64_t t) {
  return t == 1 || t == 2 || t == -2 || t == 11 || t == 3 || t == 4 || t == -4 || t == 6 || t == 13;
}
Sym symmetry(int64_t t) {
  if (t == 2 || t == -2 || t == 6) return Sym::Symmetric;
  if (t == 4 || t == -4) return Sym::Hermitian;
  return Sym::None;
}

struct State {
  int64_t mtype = 0, n = 0, maxfct = 0;
  bool single = false;
  int base = 1;
  Csr pattern;
  bool analysed = false;
  std::vector<std::unique_ptr<SparseLU>> factors;  // one per matrix number
};

State* state_of(void** pt) { return static_cast<State*>(pt[0]); }

}  // namespace

void pardiso_defaults(int64_t mtype, int64_t* iparm) {
  std::memset(iparm, 0, 64 * sizeof(int64_t));
  const bool sym = symmetry(mtype) != Sym::None;
  iparm[0] = 1;   // not the defaults
  iparm[1] = 2;   // nested-dissection ordering
  iparm[7] = 2;   // refinement steps at most
  iparm[9] = sym ? 8 : 13;
  iparm[10] = sym ? 0 : 1;
  iparm[12] = sym ? 0 : 1;
  iparm[17] = -1;
  iparm[18] = -1;
  iparm[20] = (mtype == -2 || mtype == -4 || mtype == 6) ? 1 : 0;
}

void pardiso_run(void** pt, const int64_t* maxfct_p, const int64_t* mnum_p, const int64_t* mtype_p,
                 const int64_t* phase_p, const int64_t* n_p, const void* a, const int64_t* ia, const int64_t* ja,
                 int64_t* perm, const int64_t* nrhs_p, int64_t* iparm, const int64_t* msglvl, void* b, void* x,
                 int64_t* error, Prec prec, Field field) {
  if (!error) return;
  *error = 0;
  if (!pt || !phase_p || !mtype_p || !n_p || !maxfct_p || !mnum_p || !iparm) {
    *error = kInconsistent;
    return;
  }
  const int64_t phase = *phase_p, mtype = *mtype_p, n = *n_p, maxfct = *maxfct_p, mnum = *mnum_p;
  State* st = state_of(pt);
  if (phase == -1) {
    delete st;
    pt[0] = nullptr;
    return;
  }
  if (phase == 0) {
    if (st && mnum >= 1 && mnum <= st->maxfct && st->factors[mnum - 1]) st->factors[mnum - 1]->release_factor();
    return;
  }
  const bool analysis = phase == 11 || phase == 12 || phase == 13;
  const bool factor = phase == 12 || phase == 13 || phase == 22 || phase == 23;
  const bool solve = phase == 13 || phase == 23 || phase == 33;
  if (!analysis && !factor && !solve) {
    // The separate forward, diagonal and backward steps are not computed.
    *error = (phase == 331 || phase == 332 || phase == 333) ? kNotComputed : kInconsistent;
    return;
  }
  if (!known_type(mtype) || n <= 0 || maxfct < 1 || mnum < 1 || mnum > maxfct) {
    *error = kInconsistent;
    return;
  }
  if ((field == Field::Real && complex_type(mtype)) || (field == Field::Complex && !complex_type(mtype))) {
    *error = kInconsistent;
    return;
  }
  const bool defaults = iparm[0] == 0;
  const bool single = prec == Prec::Single || (prec == Prec::FromIparm && !defaults && iparm[27] == 1);
  const int base = (!defaults && iparm[34] != 0) ? 0 : 1;
  const bool cplx = complex_type(mtype);
  auto started = std::chrono::steady_clock::now();

  if (analysis) {
    if (!st) {
      st = new (std::nothrow) State;
      if (!st) {
        *error = kNoMemory;
        return;
      }
      pt[0] = st;
    }
    st->mtype = mtype;
    st->n = n;
    st->maxfct = maxfct;
    st->single = single;
    st->base = base;
    st->factors.clear();
    st->factors.resize(maxfct);
    st->analysed = false;
    if (!build_full(n, ia, ja, nullptr, cplx, single, base, symmetry(mtype), st->pattern)) {
      *error = kInconsistent;
      return;
    }
    st->analysed = true;
    if (!defaults && iparm[4] == 2 && perm) {
      SparseLU lu;
      if (!lu.analyze(st->pattern)) {
        *error = kReorder;
        return;
      }
      for (int64_t i = 0; i < n; ++i) perm[i] = lu.column_order()[i] + base;
    }
  }
  if (!st || !st->analysed || st->n != n || st->mtype != mtype || mnum > st->maxfct) {
    *error = kInconsistent;
    return;
  }
  auto& lu = st->factors[mnum - 1];
  if (factor) {
    Csr m;
    if (!a || !build_full(n, ia, ja, a, cplx, st->single, st->base, symmetry(mtype), m) ||
        m.idx != st->pattern.idx) {
      *error = kInconsistent;
      return;
    }
    if (!lu) lu = std::make_unique<SparseLU>();
    if (!lu->analyze(m)) {
      *error = kReorder;
      return;
    }
    int rc = lu->factor(m);
    if (rc != 0) {
      *error = rc > 0 ? kZeroPivot : kNoMemory;
      return;
    }
    iparm[17] = lu->factor_nonzeros();
    iparm[18] = static_cast<int64_t>(lu->flops() / 1e6);
    iparm[13] = 0;  // no perturbed pivots
    // Inertia is known for the definite types only.
    if (mtype == 2 || mtype == 4) {
      iparm[21] = n;
      iparm[22] = 0;
    }
    iparm[14] = iparm[15] = static_cast<int64_t>((st->pattern.idx.size() * 24 + n * 64) / 1024) + 1;
    iparm[16] = static_cast<int64_t>(lu->factor_nonzeros() * (cplx ? 24 : 16) / 1024) + 1;
  }
  if (solve) {
    if (!lu || !lu->factored()) {
      *error = kInconsistent;
      return;
    }
    const int64_t nrhs = nrhs_p ? *nrhs_p : 1;
    const bool in_place = !defaults && iparm[5] == 1;
    if (nrhs < 1 || !b || (!in_place && !x)) {
      *error = kInconsistent;
      return;
    }
    const int w = cplx ? 2 : 1;
    const int64_t count = w * n * nrhs;
    std::vector<double> work(count);
    if (st->single)
      for (int64_t i = 0; i < count; ++i) work[i] = static_cast<const float*>(b)[i];
    else
      std::memcpy(work.data(), b, count * sizeof(double));
    int op = (!defaults && iparm[11] == 2) ? 1 : (!defaults && iparm[11] == 1) ? (cplx ? 2 : 1) : 0;
    if (!lu->solve(op, nrhs, work.data(), n)) {
      *error = kZeroPivot;
      return;
    }
    void* out = in_place ? b : x;
    if (st->single)
      for (int64_t i = 0; i < count; ++i) static_cast<float*>(out)[i] = static_cast<float>(work[i]);
    else
      std::memcpy(out, work.data(), count * sizeof(double));
    iparm[6] = 0;  // no refinement steps were needed
  }
  if (msglvl && *msglvl == 1) {
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::printf("direct solver: phase %lld, n %lld, %lld nonzeros in the factors, %.3f ms\n",
                static_cast<long long>(phase), static_cast<long long>(n),
                static_cast<long long>(lu ? lu->factor_nonzeros() : 0), ms);
  }
}

}  // namespace rvn::standin::solvers

using rvn::standin::solvers::Field;
using rvn::standin::solvers::Prec;

// The solver entries: the letter group fixes precision and element kind;
// the 64-bit forms are the plain ones in this 64-bit interface.
#define RVT_PDS(l, prec, field)                                                                        \
  RVN_CORE_EXPORT void rvn_pds_##l(void** pt, const rvn_int* maxfct, const rvn_int* mnum, const rvn_int* mtype, \
                                   const rvn_int* phase, const rvn_int* n, const void* a, const rvn_int* ia,   \
                                   const rvn_int* ja, rvn_int* perm, const rvn_int* nrhs, rvn_int* iparm,      \
                                   const rvn_int* msglvl, void* b, void* x, rvn_int* error) {                 \
    rvn::standin::solvers::pardiso_run(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, perm, nrhs, iparm,       \
                                       msglvl, b, x, error, Prec::prec, Field::field);                        \
  }
RVT_PDS(pardiso, FromIparm, FromType)
RVT_PDS(pardiso_64, FromIparm, FromType)
RVT_PDS(pardiso_d, Double, Real)
RVT_PDS(pardiso_d_64, Double, Real)
RVT_PDS(pardiso_dc, Double, Complex)
RVT_PDS(pardiso_dc_64, Double, Complex)
RVT_PDS(pardiso_s, Single, Real)
RVT_PDS(pardiso_s_64, Single, Real)
RVT_PDS(pardiso_sc, Single, Complex)
RVT_PDS(pardiso_sc_64, Single, Complex)

// The two-dimensional forms are not computed by this core.
#define RVT_PDS_2D(l)                                                                                  \
  RVN_CORE_EXPORT void rvn_pds_##l(void**, const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*, \
                                   const rvn_int*, const void*, const rvn_int*, const rvn_int*, rvn_int*,      \
                                   const rvn_int*, rvn_int*, const rvn_int*, void*, void*, rvn_int* error) {  \
    if (error) *error = rvn::standin::solvers::kNotComputed;                                           \
  }
RVT_PDS_2D(pardiso_d_2d)
RVT_PDS_2D(pardiso_d_64_2d)
RVT_PDS_2D(pardiso_dc_2d)
RVT_PDS_2D(pardiso_dc_64_2d)
RVT_PDS_2D(pardiso_s_2d)
RVT_PDS_2D(pardiso_s_64_2d)
RVT_PDS_2D(pardiso_sc_2d)
RVT_PDS_2D(pardiso_sc_64_2d)

RVN_CORE_EXPORT void rvn_pds_pardisoinit(void** pt, const rvn_int* mtype, rvn_int* iparm) {
  if (pt) std::memset(pt, 0, 64 * sizeof(void*));
  if (mtype && iparm) rvn::standin::solvers::pardiso_defaults(*mtype, iparm);
}
