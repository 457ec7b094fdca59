// The FFTW3 DFT planners: the four 64-bit guru planners build and commit a
// DFTI descriptor in the plan record; the guru, basic and advanced
// planners only translate their arguments into the guru64 form; the
// new-array executes run a copy of the plan record on new addresses.
#include "dft/fftw.hpp"
#include "rvn/bound.hpp"

namespace {

using namespace rvn::fftw;


// A plan's execution: DftiComputeForward or DftiComputeBackward on its
// descriptor and its count data addresses. While both names are bound to
// this library's own definitions, the steps they take run on the plan's
// addresses directly, without the variable argument list; a definition of
// another image's gets the call by its name.
template <bool forward, int count>
rvn_int compute(Plan* p) {
  constexpr auto entry = forward ? &DftiComputeForward : &DftiComputeBackward;
  constexpr auto own = forward ? &rvn_dft_own_compute_forward : &rvn_dft_own_compute_backward;
  if (rvn::bound(entry) == rvn::bound(own)) return rvn::dft::compute_on(p->descriptor, forward, p->data);
  void* const* a = p->data;
  if constexpr (count == 1) return entry(p->descriptor, a[0]);
  else if constexpr (count == 2) return entry(p->descriptor, a[0], a[1]);
  else return entry(p->descriptor, a[0], a[1], a[2], a[3]);
}

rvn_int execute_fi(Plan* p) { return compute<true, 1>(p); }
rvn_int execute_bi(Plan* p) { return compute<false, 1>(p); }
rvn_int execute_fo(Plan* p) { return compute<true, 2>(p); }
rvn_int execute_bo(Plan* p) { return compute<false, 2>(p); }
rvn_int split_execute_fi(Plan* p) { return compute<true, 2>(p); }
rvn_int split_execute_fo(Plan* p) { return compute<true, 4>(p); }

// The lengths and the two stride arrays of a dimension list (entry 0 of
// each stride array 0).
template <class Dim>
struct Arrays {
  rvn_int lengths[kMaxRank] = {};
  rvn_int is[kMaxRank + 1] = {};
  rvn_int os[kMaxRank + 1] = {};
  Arrays(int rank, const Dim* dims) {
    for (int k = 0; k < rank && k < kMaxRank; ++k) {
      lengths[k] = dims[k].n;
      is[k + 1] = dims[k].is;
      os[k + 1] = dims[k].os;
    }
  }
};

template <class Dim>
bool strides_differ(int rank, const Dim* dims, int hrank, const Dim* hdims) {
  for (int k = 0; k < rank; ++k) if (dims[k].is != dims[k].os) return true;
  return hrank == 1 && hdims[0].is != hdims[0].os;
}

// One descriptor through the planners' steps; each DFTI status passes the
// status rule or refuses the request.
template <class R>
struct Builder {
  Plan* p;
  bool ok = true;
  template <class Dim>
  Builder(Plan* plan, int rank, const Dim* dims, int32_t domain, const Arrays<Dim>& a) : p(plan) {
    step(rank == 1 ? Prec<R>::create_1d(&p->descriptor, domain, a.lengths[0])
                   : Prec<R>::create_md(&p->descriptor, domain, static_cast<rvn_int>(rank), a.lengths));
  }
  void step(rvn_int status) {
    if (ok && !accepted(status)) ok = false;
  }
  template <class V>
  void set(int32_t parameter, V value) {
    if (ok) step(DftiSetValue(p->descriptor, parameter, value));
  }
  // The commit, and the plan of the direction the plan computes (0
  // forward, 1 backward) made now: an FFTW3 execution has no status to
  // answer a planning that fails with, the planner its null plan.
  template <class Dim>
  Plan* finish(int hrank, const Dim* hdims, int32_t direction) {
    if (hrank == 1) {
      set(RVN_DFTI_P_NUMBER_OF_TRANSFORMS, static_cast<rvn_int>(hdims[0].n));
      set(RVN_DFTI_P_INPUT_DISTANCE, static_cast<rvn_int>(hdims[0].is));
      set(RVN_DFTI_P_OUTPUT_DISTANCE, static_cast<rvn_int>(hdims[0].os));
    }
    const int nthreads = fftw3_rvn.nthreads;
    if (nthreads >= 0) set(RVN_DFTI_P_THREAD_LIMIT, static_cast<rvn_int>(nthreads));
    if (ok) step(DftiCommitDescriptor(p->descriptor));
    if (ok && p->descriptor->methods->prepare != nullptr) step(p->descriptor->methods->prepare(p->descriptor, direction));
    return ok ? p : refuse(p);
  }
};

template <class R, class Dim>
Plan* guru64_dft(int rank, const Dim* dims, int hrank, const Dim* hdims, void* in, void* out, int sign,
                 unsigned flags) {
  if (refused_shape(rank, dims, hrank, hdims)) return nullptr;
  Plan* p = constructed();
  if (p == nullptr) return nullptr;
  Arrays<Dim> a(rank, dims);
  Builder<R> b(p, rank, dims, RVN_DFTI_COMPLEX, a);
  if (flags & FFTW_CONSERVE_MEMORY) b.set(RVN_DFTI_P_WORKSPACE, RVN_DFTI_AVOID);
  b.set(RVN_DFTI_P_INPUT_STRIDES, a.is);
  p->data[0] = in;
  if (in == out) {
    p->execute = sign == FFTW_FORWARD ? &execute_fi : &execute_bi;
    if (b.ok && strides_differ(rank, dims, hrank, hdims)) return refuse(p);
  } else {
    p->data[1] = out;
    p->execute = sign == FFTW_FORWARD ? &execute_fo : &execute_bo;
    b.set(RVN_DFTI_P_PLACEMENT, RVN_DFTI_NOT_INPLACE);
    b.set(RVN_DFTI_P_OUTPUT_STRIDES, a.os);
  }
  return b.finish(hrank, hdims, sign == FFTW_FORWARD ? 0 : 1);
}

template <class R, class Dim>
Plan* guru64_real(bool r2c, int rank, const Dim* dims, int hrank, const Dim* hdims, void* in, void* out) {
  if (refused_shape(rank, dims, hrank, hdims)) return nullptr;
  Plan* p = constructed();
  if (p == nullptr) return nullptr;
  Arrays<Dim> a(rank, dims);
  Builder<R> b(p, rank, dims, RVN_DFTI_REAL, a);
  b.set(RVN_DFTI_P_CONJUGATE_EVEN_STORAGE, RVN_DFTI_COMPLEX_COMPLEX);
  b.set(RVN_DFTI_P_INPUT_STRIDES, a.is);
  b.set(RVN_DFTI_P_OUTPUT_STRIDES, a.os);
  p->data[0] = in;
  if (in == out) {
    p->execute = r2c ? &execute_fi : &execute_bi;
  } else {
    p->data[1] = out;
    p->execute = r2c ? &execute_fo : &execute_bo;
    b.set(RVN_DFTI_P_PLACEMENT, RVN_DFTI_NOT_INPLACE);
  }
  return b.finish(hrank, hdims, r2c ? 0 : 1);
}

template <class R, class Dim>
Plan* guru64_split(int rank, const Dim* dims, int hrank, const Dim* hdims, R* ri, R* ii, R* ro, R* io) {
  if (refused_shape(rank, dims, hrank, hdims)) return nullptr;
  Plan* p = constructed();
  if (p == nullptr) return nullptr;
  Arrays<Dim> a(rank, dims);
  Builder<R> b(p, rank, dims, RVN_DFTI_COMPLEX, a);
  b.set(RVN_DFTI_P_COMPLEX_STORAGE, RVN_DFTI_REAL_REAL);
  b.set(RVN_DFTI_P_INPUT_STRIDES, a.is);
  if (ri == ro && ii == io) {
    p->data[0] = ri;
    p->data[1] = ii;
    p->execute = &split_execute_fi;
    if (b.ok && strides_differ(rank, dims, hrank, hdims)) return refuse(p);
  } else {
    p->data[0] = ri;
    p->data[1] = ii;
    p->data[2] = ro;
    p->data[3] = io;
    p->execute = &split_execute_fo;
    b.set(RVN_DFTI_P_PLACEMENT, RVN_DFTI_NOT_INPLACE);
    b.set(RVN_DFTI_P_OUTPUT_STRIDES, a.os);
  }
  return b.finish(hrank, hdims, 0);
}

// The r2c and c2r lists: the real rows padded in place, the complex rows
// n / 2 + 1 long.
template <class D64>
bool real_list(bool r2c, int rank, const int* n, bool in_place, D64* dims) {
  if (!contiguous(rank, n, dims)) return false;
  if (rank >= 2) {
    const ptrdiff_t last = n[rank - 1], h = last / 2;
    const ptrdiff_t real = in_place ? 2 * h + 2 : last, cpx = h + 1;
    ptrdiff_t is = r2c ? real : cpx, os = r2c ? cpx : real;
    for (int k = rank - 2; k >= 0; --k) {
      dims[k].is = is;
      dims[k].os = os;
      is *= n[k];
      os *= n[k];
    }
  }
  return true;
}

template <class R>
void execute_copy(const void* plan, void* a, void* b, void* c, void* e, int count) {
  if (plan == nullptr || record(plan)->execute == nullptr) return;
  void* fresh[4] = {a, b, c, e};
  for (int i = 0; i < count; ++i) if (fresh[i] == nullptr) return;
  Plan copy = *record(plan);
  for (int i = 0; i < count; ++i) copy.data[i] = fresh[i];
  run(&copy);
}

// The entries' bodies, templates over the precision: each entry's own,
// or a form several records name (build/gen/dft/fftw_dft.inc, whose
// definitions of both precisions call them).
namespace entry {

using rvn::fftw::widened;  // the 32-bit guru planners' form

template <class R>
using P = typename Prec<R>::plan;

template <class R>
P<R> plan_guru64_dft(int rank, const auto* dims, int hr, const auto* hd, auto* in, auto* out, int sign,
                     unsigned flags) {
  return reinterpret_cast<P<R>>(guru64_dft<R>(rank, dims, hr, hd, in, out, sign, flags));
}
// The 64-bit r2c (r2c true) and c2r guru planners.
template <class R, bool r2c>
P<R> real64(int rank, const auto* dims, int hr, const auto* hd, auto* in, auto* out, unsigned) {
  return reinterpret_cast<P<R>>(guru64_real<R>(r2c, rank, dims, hr, hd, in, out));
}
template <class R>
P<R> plan_guru64_split_dft(int rank, const auto* dims, int hr, const auto* hd, R* ri, R* ii, R* ro, R* io, unsigned) {
  return reinterpret_cast<P<R>>(guru64_split<R>(rank, dims, hr, hd, ri, ii, ro, io));
}

// The basic planners: the contiguous list (padded for the real forms).
template <class R>
P<R> plan_dft(int rank, const int* n, auto* in, auto* out, int sign, unsigned flags) {
  typename Prec<R>::iodim64 d[kMaxRank];
  if (!contiguous(rank, n, d)) return nullptr;
  return Prec<R>::plan_guru64_dft(rank, d, 0, nullptr, in, out, sign, flags);
}
template <class R>
P<R> plan_dft_r2c(int rank, const int* n, R* in, auto* out, unsigned flags) {
  typename Prec<R>::iodim64 d[kMaxRank];
  if (!real_list(true, rank, n, static_cast<void*>(in) == static_cast<void*>(out), d)) return nullptr;
  return Prec<R>::plan_guru64_dft_r2c(rank, d, 0, nullptr, in, out, flags);
}
template <class R>
P<R> plan_dft_c2r(int rank, const int* n, auto* in, R* out, unsigned flags) {
  typename Prec<R>::iodim64 d[kMaxRank];
  if (!real_list(false, rank, n, static_cast<void*>(in) == static_cast<void*>(out), d)) return nullptr;
  return Prec<R>::plan_guru64_dft_c2r(rank, d, 0, nullptr, in, out, flags);
}

// The 1-D to 3-D forms: their sizes the list of the basic planner.
template <class R, auto basic>
P<R> sized1(int n0, auto... rest) {
  const int n[] = {n0};
  return basic(1, n, rest...);
}
template <class R, auto basic>
P<R> sized2(int n0, int n1, auto... rest) {
  const int n[] = {n0, n1};
  return basic(2, n, rest...);
}
template <class R, auto basic>
P<R> sized3(int n0, int n1, int n2, auto... rest) {
  const int n[] = {n0, n1, n2};
  return basic(3, n, rest...);
}

// The advanced planners: the embedded list and the batch triplet. kind 0
// complex, 1 r2c, 2 c2r.
template <class R, int kind, auto guru64>
P<R> many(int rank, const int* n, int howmany, auto* in, const int* inembed, int istride, int idist, auto* out,
          const int* onembed, int ostride, int odist, auto... rest) {
  typename Prec<R>::iodim64 d[kMaxRank];
  const bool same = static_cast<void*>(in) == static_cast<void*>(out);
  if (!embedded(kind, rank, n, inembed, istride, onembed, ostride, same, d)) return nullptr;
  const typename Prec<R>::iodim64 h[1] = {{howmany, idist, odist}};
  return guru64(rank, d, 1, h, in, out, rest...);
}

// The new-array executes: the plan's copy on the arrays given.
template <class R>
void fresh_pair(P<R> p, auto* in, auto* out) {
  execute_copy<R>(p, in, out, 0, 0, 2);
}
template <class R>
void execute_split_dft(P<R> p, R* ri, R* ii, R* ro, R* io) {
  execute_copy<R>(p, ri, ii, ro, io, 4);
}

}  // namespace entry

}  // namespace

#include "dft/fftw_dft.inc" /* written by the build from dft/routines.rows */
