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

}  // namespace

// Declarations of one precision's entries, which call one another by
// these names.
#define RVN_FFTW_F_DECLARE(X)                                                                             \
  RVN_EXPORT void X(plan_dft)(Var*, I, I, V, V, I, I);                                                   \
  RVN_EXPORT void X(plan_guru_dft)(Var*, I, I, I, I, I, I, I, I, V, V, I, I);                            \
  RVN_EXPORT void X(plan_guru_dft_r2c)(Var*, I, I, I, I, I, I, I, I, V, V, I);                           \
  RVN_EXPORT void X(plan_guru_dft_c2r)(Var*, I, I, I, I, I, I, I, I, V, V, I);                           \
  RVN_EXPORT void X(plan_guru_r2r)(Var*, I, I, I, I, I, I, I, I, V, V, I, I);                            \
  RVN_EXPORT void X(plan_r2r)(Var*, I, I, V, V, I, I);
#define RVN_FFTW_F_D(name) dfftw_##name##_
#define RVN_FFTW_F_S(name) sfftw_##name##_
extern "C" {
RVN_FFTW_F_DECLARE(RVN_FFTW_F_D)
RVN_FFTW_F_DECLARE(RVN_FFTW_F_S)
}

namespace {

using rvn::fftw::Prec;

// The entries of each precision that the templates below call.
template <class R>
struct F;
#define RVN_FFTW_F_TRAITS(R, X, C)                                       \
  template <>                                                           \
  struct F<R> {                                                         \
    using iodim64 = C##iodim64;                                         \
    using kind = C##r2r_kind;                                           \
    static constexpr auto guru_dft = &X(plan_guru_dft);                 \
    static constexpr auto guru_r2c = &X(plan_guru_dft_r2c);             \
    static constexpr auto guru_c2r = &X(plan_guru_dft_c2r);             \
    static constexpr auto guru_r2r = &X(plan_guru_r2r);                 \
    static constexpr auto plan_dft = &X(plan_dft);                      \
    static constexpr auto plan_r2r = &X(plan_r2r);                      \
  };
RVN_FFTW_F_TRAITS(double, RVN_FFTW_F_D, fftw_)
RVN_FFTW_F_TRAITS(float, RVN_FFTW_F_S, fftwf_)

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
void guru_dft(Var* p, I rank, I n, I is, I os, I hrank, I hn, I his, I hos, V in, V out, I sign, I flags) {
  if (!guru_head(p, rank, n, flags, is, os, hrank, hn, his, hos, sign)) return;
  Lists<typename F<R>::iodim64> l(*rank, n, is, os, *hrank, hn, his, hos);
  *p = reinterpret_cast<Var>(Prec<R>::guru64_dft(static_cast<int>(*rank), l.dims, static_cast<int>(*hrank), l.batch,
                                                 static_cast<typename Prec<R>::cpx*>(in),
                                                 static_cast<typename Prec<R>::cpx*>(out), low32(sign),
                                                 static_cast<unsigned>(low32(flags))));
}

template <class R>
void guru_real(bool r2c, Var* p, I rank, I n, I is, I os, I hrank, I hn, I his, I hos, V in, V out, I flags) {
  if (!guru_head(p, rank, n, flags, is, os, hrank, hn, his, hos, flags)) return;
  Lists<typename F<R>::iodim64> l(*rank, n, is, os, *hrank, hn, his, hos);
  const int r = static_cast<int>(*rank), h = static_cast<int>(*hrank);
  const unsigned f = static_cast<unsigned>(low32(flags));
  using C = typename Prec<R>::cpx;
  *p = r2c ? reinterpret_cast<Var>(Prec<R>::guru64_r2c(r, l.dims, h, l.batch, static_cast<R*>(in), static_cast<C*>(out), f))
           : reinterpret_cast<Var>(Prec<R>::guru64_c2r(r, l.dims, h, l.batch, static_cast<C*>(in), static_cast<R*>(out), f));
}

template <class R>
void guru_split(int form, Var* p, I rank, I n, I is, I os, I hrank, I hn, I his, I hos, V a, V b, V c, V d, I flags) {
  if (!guru_head(p, rank, n, flags, is, os, hrank, hn, his, hos, flags)) return;
  Lists<typename F<R>::iodim64> l(*rank, n, is, os, *hrank, hn, his, hos);
  const int r = static_cast<int>(*rank), h = static_cast<int>(*hrank);
  const unsigned f = static_cast<unsigned>(low32(flags));
  R *ra = static_cast<R*>(a), *rb = static_cast<R*>(b), *rc = static_cast<R*>(c), *rd = static_cast<R*>(d);
  void* made = form == 0   ? static_cast<void*>(Prec<R>::guru64_split(r, l.dims, h, l.batch, ra, rb, rc, rd, f))
               : form == 1 ? static_cast<void*>(Prec<R>::guru64_split_r2c(r, l.dims, h, l.batch, ra, rb, rc, f))
                           : static_cast<void*>(Prec<R>::guru64_split_c2r(r, l.dims, h, l.batch, ra, rb, rc, f));
  *p = reinterpret_cast<Var>(made);
}

template <class R>
void guru_r2r(Var* p, I rank, I n, I is, I os, I hrank, I hn, I his, I hos, V in, V out, I kind, I flags) {
  if (!guru_head(p, rank, n, flags, is, os, hrank, hn, his, hos, kind)) return;
  Lists<typename F<R>::iodim64> l(*rank, n, is, os, *hrank, hn, his, hos);
  // 32-bit kinds as the C planner reads them, whatever their values.
  int32_t kinds[kMaxRank] = {};
  for (rvn_int k = 0; k < *rank; ++k) kinds[k] = low32(&kind[*rank - 1 - k]);
  *p = reinterpret_cast<Var>(Prec<R>::guru64_r2r(static_cast<int>(*rank), l.dims, static_cast<int>(*hrank), l.batch,
                                                 static_cast<R*>(in), static_cast<R*>(out),
                                                 reinterpret_cast<const typename F<R>::kind*>(kinds),
                                                 static_cast<unsigned>(low32(flags))));
}

template <class R>
void plan_dft(Var* p, I rank, I n, V in, V out, I sign, I flags) {
  if (!p || !rank || !n || !sign || !flags) return;
  *p = 0;
  const rvn_int r = *rank;
  if (r > kMaxRank || r < INT32_MIN) return;
  typename F<R>::iodim64 dims[kMaxRank] = {};
  for (rvn_int d = 0; d < r; ++d) {
    rvn_int product = 1;
    for (rvn_int j = 0; j <= r - 2 - d; ++j) product *= n[j];
    dims[d] = {n[r - 1 - d], product, product};
  }
  typename F<R>::iodim64 batch[1] = {};
  *p = reinterpret_cast<Var>(Prec<R>::guru64_dft(static_cast<int>(r), dims, 0, batch,
                                                 static_cast<typename Prec<R>::cpx*>(in),
                                                 static_cast<typename Prec<R>::cpx*>(out), low32(sign),
                                                 static_cast<unsigned>(low32(flags))));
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
  if (r2c) F<R>::guru_r2c(p, rank, n, real, cpx, &zero, nullptr, nullptr, nullptr, in, out, flags);
  else F<R>::guru_c2r(p, rank, n, cpx, real, &zero, nullptr, nullptr, nullptr, in, out, flags);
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
  F<R>::guru_r2r(p, rank, n, s, s, &zero, nullptr, nullptr, nullptr, in, out, kind, flags);
}

}  // namespace

#define RVN_FFTW_F_DEFINE(X, C, R, EXTRA_TESTS)                                                                \
  RVN_EXPORT void X(plan_dft)(Var* p, I rank, I n, V in, V out, I sign, I flags) {                             \
    plan_dft<R>(p, rank, n, in, out, sign, flags);                                                             \
  }                                                                                                            \
  RVN_EXPORT void X(plan_guru_dft)(Var* p, I rank, I n, I is, I os, I hr, I hn, I his, I hos, V in, V out,     \
                                   I sign, I flags) {                                                          \
    guru_dft<R>(p, rank, n, is, os, hr, hn, his, hos, in, out, sign, flags);                                   \
  }                                                                                                            \
  RVN_EXPORT void X(plan_guru_dft_r2c)(Var* p, I rank, I n, I is, I os, I hr, I hn, I his, I hos, V in, V out, \
                                       I flags) {                                                              \
    guru_real<R>(true, p, rank, n, is, os, hr, hn, his, hos, in, out, flags);                                  \
  }                                                                                                            \
  RVN_EXPORT void X(plan_guru_dft_c2r)(Var* p, I rank, I n, I is, I os, I hr, I hn, I his, I hos, V in, V out, \
                                       I flags) {                                                              \
    guru_real<R>(false, p, rank, n, is, os, hr, hn, his, hos, in, out, flags);                                 \
  }                                                                                                            \
  RVN_EXPORT void X(plan_guru_r2r)(Var* p, I rank, I n, I is, I os, I hr, I hn, I his, I hos, V in, V out,     \
                                   I kind, I flags) {                                                          \
    guru_r2r<R>(p, rank, n, is, os, hr, hn, his, hos, in, out, kind, flags);                                   \
  }                                                                                                            \
  RVN_EXPORT void X(plan_guru_split_dft)(Var* p, I rank, I n, I is, I os, I hr, I hn, I his, I hos, V ri,      \
                                         V ii, V ro, V io, I flags) {                                          \
    guru_split<R>(0, p, rank, n, is, os, hr, hn, his, hos, ri, ii, ro, io, flags);                             \
  }                                                                                                            \
  RVN_EXPORT void X(plan_guru_split_dft_r2c)(Var* p, I rank, I n, I is, I os, I hr, I hn, I his, I hos, V in,  \
                                             V ro, V io, I flags) {                                            \
    guru_split<R>(1, p, rank, n, is, os, hr, hn, his, hos, in, ro, io, nullptr, flags);                        \
  }                                                                                                            \
  RVN_EXPORT void X(plan_guru_split_dft_c2r)(Var* p, I rank, I n, I is, I os, I hr, I hn, I his, I hos, V ri,  \
                                             V ii, V out, I flags) {                                           \
    guru_split<R>(2, p, rank, n, is, os, hr, hn, his, hos, ri, ii, out, nullptr, flags);                       \
  }                                                                                                            \
  RVN_EXPORT void X(plan_dft_1d)(Var* p, I n, V in, V out, I sign, I flags) {                                  \
    const rvn_int one = 1;                                                                                     \
    X(plan_dft)(p, &one, n, in, out, sign, flags);                                                             \
  }                                                                                                            \
  RVN_EXPORT void X(plan_dft_2d)(Var* p, I nx, I ny, V in, V out, I sign, I flags) {                           \
    const rvn_int two = 2, n[] = {*nx, *ny};                                                                   \
    X(plan_dft)(p, &two, n, in, out, sign, flags);                                                             \
  }                                                                                                            \
  RVN_EXPORT void X(plan_dft_3d)(Var* p, I nx, I ny, I nz, V in, V out, I sign, I flags) {                     \
    const rvn_int three = 3, n[] = {*nx, *ny, *nz};                                                            \
    X(plan_dft)(p, &three, n, in, out, sign, flags);                                                           \
  }                                                                                                            \
  RVN_EXPORT void X(plan_dft_r2c)(Var* p, I rank, I n, V in, V out, I flags) {                                 \
    plan_real<R>(true, p, rank, n, in, out, flags);                                                            \
  }                                                                                                            \
  RVN_EXPORT void X(plan_dft_c2r)(Var* p, I rank, I n, V in, V out, I flags) {                                 \
    plan_real<R>(false, p, rank, n, in, out, flags);                                                           \
  }                                                                                                            \
  RVN_EXPORT void X(plan_dft_r2c_1d)(Var* p, I n, V in, V out, I flags) {                                      \
    const rvn_int one = 1;                                                                                     \
    X(plan_dft_r2c)(p, &one, n, in, out, flags);                                                               \
  }                                                                                                            \
  RVN_EXPORT void X(plan_dft_c2r_1d)(Var* p, I n, V in, V out, I flags) {                                      \
    const rvn_int one = 1;                                                                                     \
    X(plan_dft_c2r)(p, &one, n, in, out, flags);                                                               \
  }                                                                                                            \
  RVN_EXPORT void X(plan_dft_r2c_2d)(Var* p, I nx, I ny, V in, V out, I flags) {                               \
    EXTRA_TESTS(p, nx && ny)                                                                                   \
    const rvn_int two = 2, n[] = {*nx, *ny};                                                                   \
    X(plan_dft_r2c)(p, &two, n, in, out, flags);                                                               \
  }                                                                                                            \
  RVN_EXPORT void X(plan_dft_c2r_2d)(Var* p, I nx, I ny, V in, V out, I flags) {                               \
    EXTRA_TESTS(p, nx && ny)                                                                                   \
    const rvn_int two = 2, n[] = {*nx, *ny};                                                                   \
    X(plan_dft_c2r)(p, &two, n, in, out, flags);                                                               \
  }                                                                                                            \
  RVN_EXPORT void X(plan_dft_r2c_3d)(Var* p, I nx, I ny, I nz, V in, V out, I flags) {                         \
    EXTRA_TESTS(p, nx && ny && nz)                                                                             \
    const rvn_int three = 3, n[] = {*nx, *ny, *nz};                                                            \
    X(plan_dft_r2c)(p, &three, n, in, out, flags);                                                             \
  }                                                                                                            \
  RVN_EXPORT void X(plan_dft_c2r_3d)(Var* p, I nx, I ny, I nz, V in, V out, I flags) {                         \
    EXTRA_TESTS(p, nx && ny && nz)                                                                             \
    const rvn_int three = 3, n[] = {*nx, *ny, *nz};                                                            \
    X(plan_dft_c2r)(p, &three, n, in, out, flags);                                                             \
  }                                                                                                            \
  RVN_EXPORT void X(plan_many_dft)(Var* p, I rank, I n, I howmany, V in, I inembed, I istride, I idist, V out, \
                                   I onembed, I ostride, I odist, I sign, I flags) {                           \
    rvn_int is[kMaxRank] = {}, os[kMaxRank] = {};                                                              \
    if (!advanced(p, rank, istride, ostride, inembed, onembed, is, os)) return;                                \
    const rvn_int one = 1;                                                                                     \
    X(plan_guru_dft)(p, rank, n, is, os, &one, howmany, idist, odist, in, out, sign, flags);                   \
  }                                                                                                            \
  RVN_EXPORT void X(plan_many_dft_r2c)(Var* p, I rank, I n, I howmany, V in, I inembed, I istride, I idist,    \
                                       V out, I onembed, I ostride, I odist, I flags) {                        \
    rvn_int is[kMaxRank] = {}, os[kMaxRank] = {};                                                              \
    if (!advanced(p, rank, istride, ostride, inembed, onembed, is, os)) return;                                \
    const rvn_int one = 1;                                                                                     \
    X(plan_guru_dft_r2c)(p, rank, n, is, os, &one, howmany, idist, odist, in, out, flags);                     \
  }                                                                                                            \
  RVN_EXPORT void X(plan_many_dft_c2r)(Var* p, I rank, I n, I howmany, V in, I inembed, I istride, I idist,    \
                                       V out, I onembed, I ostride, I odist, I flags) {                        \
    rvn_int is[kMaxRank] = {}, os[kMaxRank] = {};                                                              \
    if (!advanced(p, rank, istride, ostride, inembed, onembed, is, os)) return;                                \
    const rvn_int one = 1;                                                                                     \
    X(plan_guru_dft_c2r)(p, rank, n, is, os, &one, howmany, idist, odist, in, out, flags);                     \
  }                                                                                                            \
  RVN_EXPORT void X(plan_many_r2r)(Var* p, I rank, I n, I howmany, V in, I inembed, I istride, I idist, V out, \
                                   I onembed, I ostride, I odist, I kind, I flags) {                           \
    rvn_int is[kMaxRank] = {}, os[kMaxRank] = {};                                                              \
    if (!advanced(p, rank, istride, ostride, inembed, onembed, is, os)) return;                                \
    const rvn_int one = 1;                                                                                     \
    X(plan_guru_r2r)(p, rank, n, is, os, &one, howmany, idist, odist, in, out, kind, flags);                   \
  }                                                                                                            \
  RVN_EXPORT void X(plan_r2r)(Var* p, I rank, I n, V in, V out, I kind, I flags) {                             \
    plan_r2r<R>(p, rank, n, in, out, kind, flags);                                                             \
  }                                                                                                            \
  RVN_EXPORT void X(plan_r2r_1d)(Var* p, I n, V in, V out, I kind, I flags) {                                  \
    const rvn_int one = 1;                                                                                     \
    X(plan_r2r)(p, &one, n, in, out, kind, flags);                                                             \
  }                                                                                                            \
  RVN_EXPORT void X(plan_r2r_2d)(Var* p, I nx, I ny, V in, V out, I kx, I ky, I flags) {                       \
    if (!p) return;                                                                                            \
    *p = 0;                                                                                                    \
    if (!nx || !ny || !kx || !ky) return;                                                                      \
    const rvn_int two = 2, n[] = {*nx, *ny}, k[] = {*kx, *ky};                                                 \
    X(plan_r2r)(p, &two, n, in, out, k, flags);                                                                \
  }                                                                                                            \
  RVN_EXPORT void X(plan_r2r_3d)(Var* p, I nx, I ny, I nz, V in, V out, I kx, I ky, I kz, I flags) {           \
    if (!p) return;                                                                                            \
    *p = 0;                                                                                                    \
    if (!nx || !ny || !nz || !kx || !ky || !kz) return;                                                        \
    const rvn_int three = 3, n[] = {*nx, *ny, *nz}, k[] = {*kx, *ky, *kz};                                     \
    X(plan_r2r)(p, &three, n, in, out, k, flags);                                                              \
  }                                                                                                            \
  RVN_EXPORT void X(execute)(const Var* p) {                                                                   \
    if (p) C(execute)(reinterpret_cast<C(plan)>(*p));                                                          \
  }                                                                                                            \
  RVN_EXPORT void X(execute_dft)(const Var* p, V in, V out) {                                                  \
    if (p) C(execute_dft)(reinterpret_cast<C(plan)>(*p), static_cast<C(complex)*>(in), static_cast<C(complex)*>(out)); \
  }                                                                                                            \
  RVN_EXPORT void X(execute_dft_r2c)(const Var* p, V in, V out) {                                              \
    if (p) C(execute_dft_r2c)(reinterpret_cast<C(plan)>(*p), static_cast<R*>(in), static_cast<C(complex)*>(out)); \
  }                                                                                                            \
  RVN_EXPORT void X(execute_dft_c2r)(const Var* p, V in, V out) {                                              \
    if (p) C(execute_dft_c2r)(reinterpret_cast<C(plan)>(*p), static_cast<C(complex)*>(in), static_cast<R*>(out)); \
  }                                                                                                            \
  RVN_EXPORT void X(execute_r2r)(const Var* p, V in, V out) {                                                  \
    if (p) C(execute_r2r)(reinterpret_cast<C(plan)>(*p), static_cast<R*>(in), static_cast<R*>(out));           \
  }                                                                                                            \
  RVN_EXPORT void X(execute_split_dft)(const Var* p, V ri, V ii, V ro, V io) {                                 \
    if (p) C(execute_split_dft)(reinterpret_cast<C(plan)>(*p), static_cast<R*>(ri), static_cast<R*>(ii),      \
                                static_cast<R*>(ro), static_cast<R*>(io));                                     \
  }                                                                                                            \
  RVN_EXPORT void X(execute_split_dft_r2c)(const Var* p, V in, V ro, V io) {                                   \
    if (p) C(execute_split_dft_r2c)(reinterpret_cast<C(plan)>(*p), static_cast<R*>(in), static_cast<R*>(ro),  \
                                    static_cast<R*>(io));                                                      \
  }                                                                                                            \
  RVN_EXPORT void X(execute_split_dft_c2r)(const Var* p, V ri, V ii, V out) {                                  \
    if (p) C(execute_split_dft_c2r)(reinterpret_cast<C(plan)>(*p), static_cast<R*>(ri), static_cast<R*>(ii),  \
                                    static_cast<R*>(out));                                                     \
  }                                                                                                            \
  RVN_EXPORT void X(destroy_plan)(const Var* p) {                                                              \
    if (p) C(destroy_plan)(reinterpret_cast<C(plan)>(*p));                                                     \
  }                                                                                                            \
  RVN_EXPORT void X(print_plan)(const Var* p) {                                                                \
    if (p) C(print_plan)(reinterpret_cast<C(plan)>(*p));                                                       \
  }                                                                                                            \
  RVN_EXPORT void X(flops)(const Var* p, double* add, double* mul, double* fmas) {                            \
    if (p) C(flops)(reinterpret_cast<C(plan)>(*p), add, mul, fmas);                                            \
  }                                                                                                            \
  RVN_EXPORT void X(plan_with_nthreads)(I n) {                                                                 \
    if (n) C(plan_with_nthreads)(low32(n));                                                                    \
  }                                                                                                            \
  RVN_EXPORT void X(init_threads)(rvn_int* result) {                                                           \
    if (result) *result = C(init_threads)();                                                                   \
  }                                                                                                            \
  RVN_EXPORT void X(import_wisdom)(rvn_int* result, C(read_char_func) reader, void* data) {                    \
    if (result) *result = C(import_wisdom)(reader, data);                                                      \
  }                                                                                                            \
  RVN_EXPORT void X(import_system_wisdom)(rvn_int* result) {                                                   \
    if (result) *result = C(import_system_wisdom)();                                                           \
  }                                                                                                            \
  RVN_EXPORT void X(export_wisdom)(C(write_char_func) writer, void* data) { C(export_wisdom)(writer, data); }  \
  RVN_EXPORT void X(forget_wisdom)(void) { C(forget_wisdom)(); }                                              \
  RVN_EXPORT void X(cleanup)(void) { C(cleanup)(); }                                                          \
  RVN_EXPORT void X(cleanup_threads)(void) { C(cleanup_threads)(); }

// The single-precision real 2-D and 3-D planners test their sizes first.
#define RVN_FFTW_F_NO_TESTS(p, sizes)
#define RVN_FFTW_F_SIZE_TESTS(p, sizes) \
  if (!p) return;                       \
  *p = 0;                               \
  if (!(sizes)) return;
#define RVN_FFTW_C_D(name) fftw_##name
#define RVN_FFTW_C_S(name) fftwf_##name
extern "C" {
RVN_FFTW_F_DEFINE(RVN_FFTW_F_D, RVN_FFTW_C_D, double, RVN_FFTW_F_NO_TESTS)
RVN_FFTW_F_DEFINE(RVN_FFTW_F_S, RVN_FFTW_C_S, float, RVN_FFTW_F_SIZE_TESTS)
}
