// The FFTW3 real-to-real planners on the trigonometric transforms: one
// dimension with unit strides and no batch, each kind mapped onto a
// transform type, size and execute function.
#include <cstring>

#include "dft/fftw.hpp"

namespace {

using namespace rvn::fftw;

constexpr rvn_int kIparEntries = 128;

struct Kind {
  int kind;
  rvn_int type;
  int size_change;  // N = n + size_change
  bool forward;
};
// The kind table (413 is the library's own kind: type 0 on n + 1 elements).
constexpr Kind kKinds[] = {
    {3, 1, -1, false}, {4, 2, 0, true},  {5, 2, 0, false}, {6, 4, 0, false}, {7, 0, 1, false},
    {8, 3, 0, true},   {9, 3, 0, false}, {10, 5, 0, false}, {413, 0, 1, false},
};
const Kind* kind_of(int k) {
  for (const Kind& e : kKinds) if (e.kind == k) return &e;
  return nullptr;
}

template <class R>
rvn_int tt_execute_f(Plan* p) {
  R* in = static_cast<R*>(p->data[0]);
  R* out = static_cast<R*>(p->data[1]);
  if (in != out && p->ipar[14] > 0) std::memmove(out, in, sizeof(R) * static_cast<size_t>(p->ipar[14]));
  rvn_int status = 0;
  Prec<R>::tt_forward(out, &p->descriptor, p->ipar, Prec<R>::par(p), &status);
  return status;
}

template <class R>
rvn_int tt_execute_b(Plan* p) {
  R* in = static_cast<R*>(p->data[0]);
  R* out = static_cast<R*>(p->data[1]);
  rvn_int status = 0;
  if (p->ipar[5] != 0 || p->ipar[15] != 0) {
    if (in != out && p->ipar[14] > 0) std::memmove(out, in, sizeof(R) * static_cast<size_t>(p->ipar[14]));
    Prec<R>::tt_backward(out, &p->descriptor, p->ipar, Prec<R>::par(p), &status);
    return status;
  }
  // Padded path: the transform of type 0 on N elements, the first 0 and
  // the caller's n = N - 1 values after it, in the parameter array's work
  // area; everything is read before out is written.
  rvn_int n = p->ipar[0];
  if (n <= 0) return 0;
  R* w = Prec<R>::par(p) + n / 2 + 2;
  w[0] = 0;
  if (n > 1) std::memmove(w + 1, in, sizeof(R) * static_cast<size_t>(n - 1));
  Prec<R>::tt_backward(w, &p->descriptor, p->ipar, Prec<R>::par(p), &status);
  n = p->ipar[0];
  if (n > 1) std::memmove(out, w + 1, sizeof(R) * static_cast<size_t>(n - 1));
  return status;
}

template <class R, class Dim, class K>
Plan* guru64_r2r(int rank, const Dim* dims, int hrank, const Dim*, R* in, R* out, const K* kind) {
  if (dims == nullptr || kind == nullptr || rank != 1 || hrank != 0 || dims[0].is != 1 || dims[0].os != 1)
    return nullptr;
  // The kind is a 32-bit integer, read as one: any value may arrive.
  int32_t first;
  std::memcpy(&first, kind, sizeof first);
  const Kind* k = kind_of(first);
  if (k == nullptr) return nullptr;
  rvn_int size = static_cast<rvn_int>(dims[0].n) + k->size_change;
  rvn_int type = k->type;
  Plan* p = constructed();
  if (p == nullptr) return nullptr;
  Prec<R>::par(p) = static_cast<R*>(Prec<R>::malloc(sizeof(R) * static_cast<size_t>(5 * size / 2 + 2)));
  p->ipar = static_cast<rvn_int*>(Prec<R>::malloc(sizeof(rvn_int) * kIparEntries));
  if (Prec<R>::par(p) == nullptr || p->ipar == nullptr) return refuse(p);
  p->ipar[1] = p->ipar[2] = fftw3_rvn.verbose != 0 ? 1 : 0;
  p->ipar[9] = fftw3_rvn.nthreads;
  rvn_int status = 0;
  Prec<R>::tt_init(&size, &type, p->ipar, Prec<R>::par(p), &status);
  if (status != 0) return refuse(p);
  p->ipar[10] = 1;
  p->ipar[14] = k->kind == 413 ? dims[0].n + 1 : dims[0].n;
  p->ipar[15] = k->kind == 413 ? 1 : 0;
  Prec<R>::tt_commit(out, &p->descriptor, p->ipar, Prec<R>::par(p), &status);
  if (status != 0) return refuse(p);
  p->data[0] = in;
  p->data[1] = out;
  p->execute = k->forward ? &tt_execute_f<R> : &tt_execute_b<R>;
  return p;
}

// The entries' bodies, templates over the precision: each entry's own,
// or a form several records name (build/gen/dft/fftw_r2r.inc, whose
// definitions of both precisions call them).
namespace entry {

using rvn::fftw::widened;  // the 32-bit guru planner's form

template <class R>
using P = typename Prec<R>::plan;

template <class R>
P<R> plan_guru64_r2r(int rank, const auto* dims, int hr, const auto* hd, R* in, R* out, const auto* kind, unsigned) {
  return reinterpret_cast<P<R>>(guru64_r2r<R>(rank, dims, hr, hd, in, out, kind));
}
template <class R>
P<R> plan_r2r(int rank, const int* n, R* in, R* out, const auto* kind, unsigned flags) {
  typename Prec<R>::iodim64 d[kMaxRank];
  if (!contiguous(rank, n, d)) return nullptr;
  return Prec<R>::plan_guru64_r2r(rank, d, 0, nullptr, in, out, kind, flags);
}

// The 1-D to 3-D forms: their sizes and kinds the lists of the basic
// planner.
template <class R, class K>
P<R> plan_r2r_1d(int n0, R* in, R* out, K kind, unsigned flags) {
  const int n[] = {n0};
  const K k[] = {kind};
  return Prec<R>::plan_r2r(1, n, in, out, k, flags);
}
template <class R, class K>
P<R> plan_r2r_2d(int n0, int n1, R* in, R* out, K k0, K k1, unsigned flags) {
  const int n[] = {n0, n1};
  const K k[] = {k0, k1};
  return Prec<R>::plan_r2r(2, n, in, out, k, flags);
}
template <class R, class K>
P<R> plan_r2r_3d(int n0, int n1, int n2, R* in, R* out, K k0, K k1, K k2, unsigned flags) {
  const int n[] = {n0, n1, n2};
  const K k[] = {k0, k1, k2};
  return Prec<R>::plan_r2r(3, n, in, out, k, flags);
}

template <class R>
P<R> plan_many_r2r(int rank, const int* n, int howmany, R* in, const int* inembed, int istride, int idist, R* out,
                   const int* onembed, int ostride, int odist, const auto* kind, unsigned flags) {
  typename Prec<R>::iodim64 d[kMaxRank];
  if (!embedded(0, rank, n, inembed, istride, onembed, ostride, false, d)) return nullptr;
  const typename Prec<R>::iodim64 h[1] = {{howmany, idist, odist}};
  return Prec<R>::plan_guru64_r2r(rank, d, 1, h, in, out, kind, flags);
}

}  // namespace entry

}  // namespace

#include "dft/fftw_r2r.inc" /* written by the build from dft/routines.rows */
