// The legacy Fortran FFTW3 entries: every argument by address, the plan
// returned through the plan variable, per-dimension arrays in column-major
// order reversed into the row-major lists of the 64-bit guru C planners.
// Signs, flags, thread counts and kinds are the low 32 bits at their
// address; every other integer a whole API integer.
#include <cstring>

#include "dft/fftw.hpp"

namespace {

constexpr rvn_int kMaxRank = 7;

using Var = int64_t;  // the caller's plan variable
using I = const rvn_int*;
using V = void*;

int32_t low32(const void* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

using rvn::fftw::Legacy;
using rvn::fftw::Prec;

// The guru lists: dimension k of the row-major list is the column-major
// dimension rank - 1 - k; the batch triplet when the batch rank is 1.
template <class D>
struct Lists {
  D dims[kMaxRank] = {};
  D batch[1] = {};
  Lists(rvn_int rank, I n, I is, I os, rvn_int hrank, I hn, I his, I hos) {
    for (rvn_int k = 0; k < rank; ++k) dims[k] = D{n[rank - 1 - k], is[rank - 1 - k], os[rank - 1 - k]};
    if (hrank == 1) batch[0] = D{hn[0], his[0], hos[0]};
  }
};

// The tests of the guru entries: a null address leaves the plan variable
// untouched; then 0 is stored and the limits are tested.
bool guru_head(Var* p, I rank, I n, I flags, I is, I os, I hrank, I hn, I his, I hos, const void* extra) {
  if (!p || !rank || !n || !extra || !flags || !is || !os || !hrank) return false;
  if (*hrank > 0 && (!hn || !his || !hos)) return false;
  *p = 0;
  // A rank or batch rank with no 32-bit value is refused like one too large.
  return *rank <= kMaxRank && *hrank <= 1 && *rank >= INT32_MIN && *hrank >= INT32_MIN;
}

template <class R>
void guru_split(int form, Var* p, I rank, I n, I is, I os, I hrank, I hn, I his, I hos, V a, V b, V c, V d, I flags) {
  if (!guru_head(p, rank, n, flags, is, os, hrank, hn, his, hos, flags)) return;
  Lists<typename Prec<R>::iodim64> l(*rank, n, is, os, *hrank, hn, his, hos);
  const int r = static_cast<int>(*rank), h = static_cast<int>(*hrank);
  const unsigned f = static_cast<unsigned>(low32(flags));
  R *ra = static_cast<R*>(a), *rb = static_cast<R*>(b), *rc = static_cast<R*>(c), *rd = static_cast<R*>(d);
  using T = Prec<R>;
  void* made = form == 0   ? static_cast<void*>(T::plan_guru64_split_dft(r, l.dims, h, l.batch, ra, rb, rc, rd, f))
               : form == 1 ? static_cast<void*>(T::plan_guru64_split_dft_r2c(r, l.dims, h, l.batch, ra, rb, rc, f))
                           : static_cast<void*>(T::plan_guru64_split_dft_c2r(r, l.dims, h, l.batch, ra, rb, rc, f));
  *p = reinterpret_cast<Var>(made);
}

template <class R>
void guru_real(bool r2c, Var* p, I rank, I n, I is, I os, I hrank, I hn, I his, I hos, V in, V out, I flags) {
  if (!guru_head(p, rank, n, flags, is, os, hrank, hn, his, hos, flags)) return;
  Lists<typename Prec<R>::iodim64> l(*rank, n, is, os, *hrank, hn, his, hos);
  const int r = static_cast<int>(*rank), h = static_cast<int>(*hrank);
  const unsigned f = static_cast<unsigned>(low32(flags));
  using C = typename Prec<R>::complex;
  *p = r2c ? reinterpret_cast<Var>(
                 Prec<R>::plan_guru64_dft_r2c(r, l.dims, h, l.batch, static_cast<R*>(in), static_cast<C*>(out), f))
           : reinterpret_cast<Var>(
                 Prec<R>::plan_guru64_dft_c2r(r, l.dims, h, l.batch, static_cast<C*>(in), static_cast<R*>(out), f));
}

// The real-side and complex-side column-major strides of a real
// transform.
template <class R>
void plan_real(bool r2c, Var* p, I rank, I n, V in, V out, I flags) {
  if (!p || !rank || !n) return;
  const rvn_int r = *rank;
  if (r > kMaxRank) {
    *p = 0;
    return;
  }
  rvn_int real[kMaxRank] = {}, cpx[kMaxRank] = {};
  if (r >= 1) real[0] = cpx[0] = 1;
  if (r >= 2) {
    cpx[1] = n[0] / 2 + 1;
    real[1] = in == out ? 2 * (n[0] / 2 + 1) : n[0];
  }
  for (rvn_int k = 2; k < r; ++k) {
    real[k] = real[k - 1] * n[k - 1];
    cpx[k] = cpx[k - 1] * n[k - 1];
  }
  const rvn_int zero = 0;
  if (r2c) Legacy<R>::plan_guru_dft_r2c(p, rank, n, real, cpx, &zero, nullptr, nullptr, nullptr, in, out, flags);
  else Legacy<R>::plan_guru_dft_c2r(p, rank, n, cpx, real, &zero, nullptr, nullptr, nullptr, in, out, flags);
}

// The advanced strides of the many planners: the caller's strides scaled
// by the embedding sizes.
bool advanced(Var* p, I rank, I istride, I ostride, I inembed, I onembed, rvn_int* is, rvn_int* os) {
  if (!p || !rank || !istride || !ostride || !inembed || !onembed) return false;
  const rvn_int r = *rank;
  if (r > kMaxRank) {
    *p = 0;
    return false;
  }
  if (r >= 1) {
    is[0] = *istride;
    os[0] = *ostride;
  }
  for (rvn_int k = 1; k < r; ++k) {
    is[k] = is[k - 1] * inembed[k - 1];
    os[k] = os[k - 1] * onembed[k - 1];
  }
  return true;
}

// The entries' bodies, templates over the precision: each entry's own,
// or a form several records name (build/gen/dft/legacy.inc, whose
// definitions of both precisions call them).
namespace entry {

template <class R>
void plan_guru_dft(Var* p, I rank, I n, I is, I os, I hrank, I hn, I his, I hos, V in, V out, I sign, I flags) {
  if (!guru_head(p, rank, n, flags, is, os, hrank, hn, his, hos, sign)) return;
  Lists<typename Prec<R>::iodim64> l(*rank, n, is, os, *hrank, hn, his, hos);
  using C = typename Prec<R>::complex;
  *p = reinterpret_cast<Var>(Prec<R>::plan_guru64_dft(static_cast<int>(*rank), l.dims, static_cast<int>(*hrank),
                                                      l.batch, static_cast<C*>(in), static_cast<C*>(out), low32(sign),
                                                      static_cast<unsigned>(low32(flags))));
}

template <class R>
void plan_guru_r2r(Var* p, I rank, I n, I is, I os, I hrank, I hn, I his, I hos, V in, V out, I kind, I flags) {
  if (!guru_head(p, rank, n, flags, is, os, hrank, hn, his, hos, kind)) return;
  Lists<typename Prec<R>::iodim64> l(*rank, n, is, os, *hrank, hn, his, hos);
  // 32-bit kinds as the C planner reads them, whatever their values.
  int32_t kinds[kMaxRank] = {};
  for (rvn_int k = 0; k < *rank; ++k) kinds[k] = low32(&kind[*rank - 1 - k]);
  *p = reinterpret_cast<Var>(Prec<R>::plan_guru64_r2r(static_cast<int>(*rank), l.dims, static_cast<int>(*hrank),
                                                      l.batch, static_cast<R*>(in), static_cast<R*>(out),
                                                      reinterpret_cast<const typename Prec<R>::r2r_kind*>(kinds),
                                                      static_cast<unsigned>(low32(flags))));
}

template <class R>
void plan_dft(Var* p, I rank, I n, V in, V out, I sign, I flags) {
  if (!p || !rank || !n || !sign || !flags) return;
  *p = 0;
  const rvn_int r = *rank;
  if (r > kMaxRank || r < INT32_MIN) return;
  typename Prec<R>::iodim64 dims[kMaxRank] = {};
  for (rvn_int d = 0; d < r; ++d) {
    rvn_int product = 1;
    for (rvn_int j = 0; j <= r - 2 - d; ++j) product *= n[j];
    dims[d] = {n[r - 1 - d], product, product};
  }
  typename Prec<R>::iodim64 batch[1] = {};
  using C = typename Prec<R>::complex;
  *p = reinterpret_cast<Var>(Prec<R>::plan_guru64_dft(static_cast<int>(r), dims, 0, batch, static_cast<C*>(in),
                                                      static_cast<C*>(out), low32(sign),
                                                      static_cast<unsigned>(low32(flags))));
}

template <class R>
void plan_r2r(Var* p, I rank, I n, V in, V out, I kind, I flags) {
  if (!p || !rank || !n) return;
  const rvn_int r = *rank;
  if (r > kMaxRank) {
    *p = 0;
    return;
  }
  rvn_int s[kMaxRank] = {};
  if (r >= 1) s[0] = 1;
  for (rvn_int k = 1; k < r; ++k) s[k] = s[k - 1] * n[k - 1];
  const rvn_int zero = 0;
  Legacy<R>::plan_guru_r2r(p, rank, n, s, s, &zero, nullptr, nullptr, nullptr, in, out, kind, flags);
}

// The r2c (r2c true) and c2r guru and basic planners, over the one body of
// both.
template <class R, bool r2c>
void real_guru(Var* p, I rank, I n, I is, I os, I hr, I hn, I his, I hos, V in, V out, I flags) {
  guru_real<R>(r2c, p, rank, n, is, os, hr, hn, his, hos, in, out, flags);
}
template <class R, bool r2c>
void real_basic(Var* p, I rank, I n, V in, V out, I flags) {
  plan_real<R>(r2c, p, rank, n, in, out, flags);
}

template <class R>
void plan_guru_split_dft(Var* p, I rank, I n, I is, I os, I hr, I hn, I his, I hos, V ri, V ii, V ro, V io, I flags) {
  guru_split<R>(0, p, rank, n, is, os, hr, hn, his, hos, ri, ii, ro, io, flags);
}
template <class R>
void plan_guru_split_dft_r2c(Var* p, I rank, I n, I is, I os, I hr, I hn, I his, I hos, V in, V ro, V io, I flags) {
  guru_split<R>(1, p, rank, n, is, os, hr, hn, his, hos, in, ro, io, nullptr, flags);
}
template <class R>
void plan_guru_split_dft_c2r(Var* p, I rank, I n, I is, I os, I hr, I hn, I his, I hos, V ri, V ii, V out, I flags) {
  guru_split<R>(2, p, rank, n, is, os, hr, hn, his, hos, ri, ii, out, nullptr, flags);
}

// The 1-D to 3-D forms: a 1-D form hands its size's address on as the
// list, which the rank entry tests; the others gather their sizes, after
// the plan variable is 0 and a missing size has done nothing more.

// The plan variable 0, then whether every address is there.
bool present(Var* p, auto... addresses) {
  if (!p) return false;
  *p = 0;
  return (addresses && ...);
}

template <class R, auto rank_entry>
void sized1(Var* p, I n, auto... rest) {
  const rvn_int one = 1;
  rank_entry(p, &one, n, rest...);
}
template <class R, auto rank_entry>
void sized2(Var* p, I nx, I ny, auto... rest) {
  if (!present(p, nx, ny)) return;
  const rvn_int two = 2, n[] = {*nx, *ny};
  rank_entry(p, &two, n, rest...);
}
template <class R, auto rank_entry>
void sized3(Var* p, I nx, I ny, I nz, auto... rest) {
  if (!present(p, nx, ny, nz)) return;
  const rvn_int three = 3, n[] = {*nx, *ny, *nz};
  rank_entry(p, &three, n, rest...);
}
// The real-to-real 2-D and 3-D planners test their sizes and kinds.
template <class R>
void plan_r2r_2d(Var* p, I nx, I ny, V in, V out, I kx, I ky, I flags) {
  if (!present(p, nx, ny, kx, ky)) return;
  const rvn_int two = 2, n[] = {*nx, *ny}, k[] = {*kx, *ky};
  Legacy<R>::plan_r2r(p, &two, n, in, out, k, flags);
}
template <class R>
void plan_r2r_3d(Var* p, I nx, I ny, I nz, V in, V out, I kx, I ky, I kz, I flags) {
  if (!present(p, nx, ny, nz, kx, ky, kz)) return;
  const rvn_int three = 3, n[] = {*nx, *ny, *nz}, k[] = {*kx, *ky, *kz};
  Legacy<R>::plan_r2r(p, &three, n, in, out, k, flags);
}

// The advanced planners: the strides scaled by the embedding sizes and
// one batch triplet, handed to the guru planner with what follows them.
template <class R, auto guru>
void many(Var* p, I rank, I n, I howmany, V in, I inembed, I istride, I idist, V out, I onembed, I ostride, I odist,
          auto... rest) {
  rvn_int is[kMaxRank] = {}, os[kMaxRank] = {};
  if (!advanced(p, rank, istride, ostride, inembed, onembed, is, os)) return;
  const rvn_int one = 1;
  guru(p, rank, n, is, os, &one, howmany, idist, odist, in, out, rest...);
}

// The entries over a C entry's plan: the plan variable read, nothing done
// without it; a data address passes as the C entry's typed one.
struct Data {
  void* v;
  template <class T>
  operator T*() const {
    return static_cast<T*>(v);
  }
};
inline Data data(void* v) { return {v}; }
inline double* data(double* v) { return v; }

template <class R, auto c_entry>
void on_plan(const Var* p, auto... a) {
  if (p) c_entry(reinterpret_cast<typename Prec<R>::plan>(*p), data(a)...);
}
// The thread and wisdom entries: a result through its address where one
// is given.
template <class R>
void plan_with_nthreads(I n) {
  if (n) Prec<R>::plan_with_nthreads(low32(n));
}
template <class R, auto c_entry>
void answered(rvn_int* result, auto... a) {
  if (result) *result = c_entry(a...);
}
// The C entry's call with the arguments as they are.
template <class R, auto c_entry>
void passed(auto... a) {
  c_entry(a...);
}

}  // namespace entry

}  // namespace

#include "dft/legacy.inc" /* written by the build from dft/routines.rows */
