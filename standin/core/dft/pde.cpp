// The core's trigonometric transforms and Poisson-solver entries.
//
// Transform of size N and type t (ipar[0] = N, ipar[5] = t after the
// initialisation), each FFTW's unnormalised real-to-real kind:
//   type 0  sine on the N - 1 interior points 1 .. N - 1 (element 0 is the
//           zero boundary and stays 0): RODFT00 both ways
//   type 1  cosine on the N + 1 points 0 .. N: REDFT00 both ways
//   type 2  staggered cosine on N points: forward REDFT01, backward REDFT10
//   type 3  staggered sine on N points: forward RODFT01, backward RODFT10
//   type 4  cosine of the fourth kind on N points: REDFT11 both ways
//   type 5  sine of the fourth kind on N points: RODFT11 both ways
// The work is in place on the data array; the real parameter array is not
// used. The commit stores a real one-dimensional DFTI descriptor of length
// N in the handle, which free_trig_transform (or DftiFreeDescriptor)
// releases. Statuses: 0 success, -99 a size or type outside the table,
// -100 a missing handle or a transform that was not committed.
//
// The Poisson solvers are not computed by this stand-in: every call
// answers status -1000 through its status argument.
#include <fftw3.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

#include "export.hpp"
#include "rvn/core/dft.h"

namespace {

constexpr rvn_int kBadSize = -99;
constexpr rvn_int kNotReady = -100;
constexpr rvn_int kNotComputed = -1000;

std::mutex g_cache_lock;

// The FFTW kind, the first element and the element count of a type.
struct Shape {
  int kind;
  rvn_int first, count;
};
bool shape_of(rvn_int type, rvn_int n, bool forward, Shape* s) {
  switch (type) {
    case 0: *s = {FFTW_RODFT00, 1, n - 1}; return n >= 2;
    case 1: *s = {FFTW_REDFT00, 0, n + 1}; return n >= 1;
    case 2: *s = {forward ? FFTW_REDFT01 : FFTW_REDFT10, 0, n}; return n >= 1;
    case 3: *s = {forward ? FFTW_RODFT01 : FFTW_RODFT10, 0, n}; return n >= 1;
    case 4: *s = {FFTW_REDFT11, 0, n}; return n >= 1;
    case 5: *s = {FFTW_RODFT11, 0, n}; return n >= 1;
    default: return false;
  }
}

template <class R>
void run(const Shape& s, R* data);
// Plans made once per kind, count and precision, unaligned so that they
// run on any array.
template <>
void run<double>(const Shape& s, double* data) {
  static std::map<std::tuple<int, rvn_int>, fftw_plan> cache;
  fftw_plan p;
  {
    std::lock_guard<std::mutex> hold(g_cache_lock);
    fftw_plan& slot = cache[{s.kind, s.count}];
    if (slot == nullptr) {
      slot = fftw_plan_r2r_1d(static_cast<int>(s.count), data + s.first, data + s.first,
                              static_cast<fftw_r2r_kind>(s.kind), FFTW_ESTIMATE | FFTW_UNALIGNED);
    }
    p = slot;
  }
  fftw_execute_r2r(p, data + s.first, data + s.first);
}
template <>
void run<float>(const Shape& s, float* data) {
  static std::map<std::tuple<int, rvn_int>, fftwf_plan> cache;
  fftwf_plan p;
  {
    std::lock_guard<std::mutex> hold(g_cache_lock);
    fftwf_plan& slot = cache[{s.kind, s.count}];
    if (slot == nullptr) {
      slot = fftwf_plan_r2r_1d(static_cast<int>(s.count), data + s.first, data + s.first,
                               static_cast<fftwf_r2r_kind>(s.kind), FFTW_ESTIMATE | FFTW_UNALIGNED);
    }
    p = slot;
  }
  fftwf_execute_r2r(p, data + s.first, data + s.first);
}

void init(const rvn_int* n, const rvn_int* type, rvn_int* ipar, rvn_int* stat) {
  Shape s;
  if (!shape_of(*type, *n, true, &s)) {
    *stat = kBadSize;
    return;
  }
  ipar[0] = *n;
  ipar[5] = *type;
  ipar[6] = 0;  // committed: no
  *stat = 0;
}

void commit(rvn_dfti_node** handle, rvn_int* ipar, rvn_int* stat) {
  if (handle == nullptr) {
    *stat = kNotReady;
    return;
  }
  const int32_t st = rvn_dft_dfti_create_dr1d(handle, ipar[0]);
  if (st != 0) {
    *stat = kNotReady;
    return;
  }
  ipar[6] = 1;
  *stat = 0;
}

template <class R>
void transform(R* data, rvn_dfti_node** handle, rvn_int* ipar, rvn_int* stat, bool forward) {
  Shape s;
  if (handle == nullptr || *handle == nullptr || ipar[6] != 1) {
    *stat = kNotReady;
    return;
  }
  if (!shape_of(ipar[5], ipar[0], forward, &s)) {
    *stat = kBadSize;
    return;
  }
  run(s, data);
  *stat = 0;
}

void release(rvn_dfti_node** handle, rvn_int* ipar, rvn_int* stat) {
  if (handle != nullptr && *handle != nullptr && (*handle)->free_fn != nullptr) (*handle)->free_fn(*handle);
  if (handle != nullptr) *handle = nullptr;
  if (ipar != nullptr) ipar[6] = 0;
  *stat = 0;
}

}  // namespace

#define RVN_STANDIN_TT(prefix)                                                                                \
  RVN_CORE_EXPORT void prefix##d_init_trig_transform(rvn_int* n, rvn_int* t, rvn_int* ipar, double*, rvn_int* s) { \
    init(n, t, ipar, s);                                                                                      \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##s_init_trig_transform(rvn_int* n, rvn_int* t, rvn_int* ipar, float*, rvn_int* s) { \
    init(n, t, ipar, s);                                                                                      \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##d_commit_trig_transform(double*, rvn_dfti_node** h, rvn_int* ipar, double*,   \
                                                       rvn_int* s) {                                          \
    commit(h, ipar, s);                                                                                       \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##s_commit_trig_transform(float*, rvn_dfti_node** h, rvn_int* ipar, float*,     \
                                                       rvn_int* s) {                                          \
    commit(h, ipar, s);                                                                                       \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##d_forward_trig_transform(double* f, rvn_dfti_node** h, rvn_int* ipar, double*, \
                                                        rvn_int* s) {                                         \
    transform(f, h, ipar, s, true);                                                                           \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##s_forward_trig_transform(float* f, rvn_dfti_node** h, rvn_int* ipar, float*,  \
                                                        rvn_int* s) {                                         \
    transform(f, h, ipar, s, true);                                                                           \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##d_backward_trig_transform(double* f, rvn_dfti_node** h, rvn_int* ipar,        \
                                                         double*, rvn_int* s) {                               \
    transform(f, h, ipar, s, false);                                                                          \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##s_backward_trig_transform(float* f, rvn_dfti_node** h, rvn_int* ipar, float*, \
                                                         rvn_int* s) {                                        \
    transform(f, h, ipar, s, false);                                                                          \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##free_trig_transform(rvn_dfti_node** h, rvn_int* ipar, rvn_int* s) {           \
    release(h, ipar, s);                                                                                      \
  }

RVN_STANDIN_TT(rvn_pdett_)
RVN_STANDIN_TT(rvn_pdett__)

// Poisson solvers: the status argument is the last of each entry.
#define RVN_STANDIN_PL_P_(i) void* a##i
#define RVN_STANDIN_PL(name, n, ...)                                                      \
  RVN_CORE_EXPORT void rvn_pdepl_##name(__VA_ARGS__, rvn_int* stat) {                   \
    if (stat != nullptr) *stat = kNotComputed;                                            \
  }
#define RVN_V2 void*, void*
#define RVN_V3 RVN_V2, void*
#define RVN_V4 RVN_V3, void*
#define RVN_V5 RVN_V4, void*
#define RVN_V8 RVN_V4, RVN_V4
#define RVN_V9 RVN_V8, void*
#define RVN_V10 RVN_V9, void*
#define RVN_V11 RVN_V10, void*
#define RVN_V12 RVN_V11, void*
#define RVN_V13 RVN_V12, void*
RVN_STANDIN_PL(d_init_helmholtz_2d, 11, RVN_V10)
RVN_STANDIN_PL(d_commit_helmholtz_2d, 9, RVN_V8)
RVN_STANDIN_PL(d_helmholtz_2d, 9, RVN_V8)
RVN_STANDIN_PL(d_init_helmholtz_3d, 14, RVN_V13)
RVN_STANDIN_PL(d_commit_helmholtz_3d, 12, RVN_V11)
RVN_STANDIN_PL(d_helmholtz_3d, 12, RVN_V11)
RVN_STANDIN_PL(d_init_sph_p, 10, RVN_V9)
RVN_STANDIN_PL(d_commit_sph_p, 6, RVN_V5)
RVN_STANDIN_PL(d_sph_p, 6, RVN_V5)
RVN_STANDIN_PL(d_init_sph_np, 10, RVN_V9)
RVN_STANDIN_PL(d_commit_sph_np, 5, RVN_V4)
RVN_STANDIN_PL(d_sph_np, 5, RVN_V4)
RVN_STANDIN_PL(s_init_helmholtz_2d, 11, RVN_V10)
RVN_STANDIN_PL(s_commit_helmholtz_2d, 9, RVN_V8)
RVN_STANDIN_PL(s_helmholtz_2d, 9, RVN_V8)
RVN_STANDIN_PL(s_init_helmholtz_3d, 14, RVN_V13)
RVN_STANDIN_PL(s_commit_helmholtz_3d, 12, RVN_V11)
RVN_STANDIN_PL(s_helmholtz_3d, 12, RVN_V11)
RVN_STANDIN_PL(s_init_sph_p, 10, RVN_V9)
RVN_STANDIN_PL(s_commit_sph_p, 6, RVN_V5)
RVN_STANDIN_PL(s_sph_p, 6, RVN_V5)
RVN_STANDIN_PL(s_init_sph_np, 10, RVN_V9)
RVN_STANDIN_PL(s_commit_sph_np, 5, RVN_V4)
RVN_STANDIN_PL(s_sph_np, 5, RVN_V4)
RVN_STANDIN_PL(s_init_helmholtz_nonuniform_3d, 14, RVN_V13)
RVN_STANDIN_PL(s_commit_helmholtz_nonuniform_3d, 13, RVN_V12)
RVN_STANDIN_PL(s_helmholtz_nonuniform_3d, 12, RVN_V11)
RVN_STANDIN_PL(free_helmholtz_2d, 3, RVN_V2)
RVN_STANDIN_PL(free_helmholtz_3d, 4, RVN_V3)
RVN_STANDIN_PL(free_sph_p, 4, RVN_V3)
RVN_STANDIN_PL(free_sph_np, 3, RVN_V2)
