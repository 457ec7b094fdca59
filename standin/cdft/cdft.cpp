// The cluster DFT library stand-in: distributed complex transforms of rank
// 2 to 7 in double or single precision, the data distributed in slabs of
// the first (slowest) dimension as FFTW's MPI interface lays them out.
//
// Lengths are row-major. Parameters: 1 dimension, 2 lengths, 4 and 5 the
// forward and backward scales, 11 the placement (43 in place, 44 not);
// 1000 the elements each process allocates, 1001 the first row of the
// process's slab (from 0), 1002 its number of rows, 1003 the communicator,
// 1005 and 1006 the same two for the output. Statuses are DFTI's: 2 a
// configuration outside the above (real data, rank 1), 3 a bad argument
// or parameter, 5 a bad descriptor, 6 unimplemented values.
//
// FFTW's MPI interface comes from Debian's shared libraries (its static
// archives are not position-independent), opened with RTLD_DEEPBIND so
// that FFTW's calls of its own entries bind inside FFTW and never reach
// the layer's fftw_ names. Its types are those of FFTW's own headers.
#include <dlfcn.h>
#include <fftw3-mpi.h>
#include <mpi.h>

#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

#include "rvn/core/dft.h"

extern "C" {
extern rvn_cdft_create_fn rvn_cdft_DftiCreateDescriptorDM_symbol;
extern rvn_cdft_handle_fn rvn_cdft_DftiCommitDescriptorDM_symbol;
extern rvn_cdft_handle_fn rvn_cdft_DftiFreeDescriptorDM_symbol;
extern rvn_cdft_value_fn rvn_cdft_DftiGetValueDM_symbol;
extern rvn_cdft_value_fn DftiSetValueDM_symbol;
extern rvn_cdft_compute_fn DftiComputeForwardDM_symbol;
extern rvn_cdft_compute_fn DftiComputeBackwardDM_symbol;
}

namespace {

constexpr uint32_t kTag = 0x544643u;  // "CFT"
std::once_flag g_mpi_ready;

// FFTW's entries of one precision, from its libraries.
struct Api {
  bool ok = false;
  void (*init)() = nullptr;
  ptrdiff_t (*local_size)(int, const ptrdiff_t*, MPI_Comm, ptrdiff_t*, ptrdiff_t*) = nullptr;
  void* (*plan_dft)(int, const ptrdiff_t*, void*, void*, MPI_Comm, int, unsigned) = nullptr;
  void (*execute_dft)(void*, void*, void*) = nullptr;
  void (*destroy)(void*) = nullptr;
  void* (*alloc)(size_t) = nullptr;
  void (*release)(void*) = nullptr;
};

template <class F>
F entry(void* lib, const char* name) {
  return reinterpret_cast<F>(dlsym(lib, name));
}

Api load(const char* file, const char* p) {
  Api a;
  void* lib = dlopen(file, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
  if (lib == nullptr) return a;
  auto name = [p](const char* n) {
    static thread_local char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%s", p, n);
    return buffer;
  };
  a.init = entry<decltype(a.init)>(lib, name("mpi_init"));
  a.local_size = entry<decltype(a.local_size)>(lib, name("mpi_local_size"));
  a.plan_dft = entry<decltype(a.plan_dft)>(lib, name("mpi_plan_dft"));
  a.execute_dft = entry<decltype(a.execute_dft)>(lib, name("mpi_execute_dft"));
  a.destroy = entry<decltype(a.destroy)>(lib, name("destroy_plan"));
  a.alloc = entry<decltype(a.alloc)>(lib, name("malloc"));
  a.release = entry<decltype(a.release)>(lib, name("free"));
  a.ok = a.init && a.local_size && a.plan_dft && a.execute_dft && a.destroy && a.alloc && a.release;
  return a;
}

Api g_api[2];  // double, single

struct Desc {
  uint32_t tag = kTag;
  MPI_Comm comm = MPI_COMM_NULL;
  int32_t precision = 0, domain = 0;
  int rank = 0;
  ptrdiff_t n[RVN_DFTI_MAX_RANK] = {};
  rvn_int placement = RVN_DFTI_INPLACE;
  double scale[2] = {1.0, 1.0};
  ptrdiff_t local_size = 0, local_n0 = 0, local_0_start = 0;
  void* plan[2] = {};
  bool committed = false;
};

Desc* of(void* h) {
  Desc* d = static_cast<Desc*>(h);
  return d != nullptr && d->tag == kTag ? d : nullptr;
}
bool single(const Desc* d) { return d->precision == RVN_DFTI_SINGLE; }
const Api& api(const Desc* d) { return g_api[single(d) ? 1 : 0]; }

void drop(Desc* d) {
  for (void*& p : d->plan) {
    if (p == nullptr) continue;
    api(d).destroy(p);
    p = nullptr;
  }
  d->committed = false;
}

int64_t create(void* comm, void* handle, int32_t precision, int32_t domain, rvn_int dimension, ...) {
  if (handle == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  if (precision != RVN_DFTI_SINGLE && precision != RVN_DFTI_DOUBLE) return RVN_DFTI_INVALID_CONFIGURATION;
  if (domain != RVN_DFTI_COMPLEX) return RVN_DFTI_UNIMPLEMENTED;
  if (dimension < 2 || dimension > RVN_DFTI_MAX_RANK) return RVN_DFTI_UNIMPLEMENTED;
  va_list ap;
  va_start(ap, dimension);
  const rvn_int* lengths = va_arg(ap, const rvn_int*);
  va_end(ap);
  for (rvn_int i = 0; i < dimension; ++i) if (lengths[i] < 1) return RVN_DFTI_INVALID_CONFIGURATION;
  std::call_once(g_mpi_ready, [] {
    g_api[0] = load("libfftw3_mpi.so.3", "fftw_");
    g_api[1] = load("libfftw3f_mpi.so.3", "fftwf_");
    for (Api& a : g_api) if (a.ok) a.init();
  });
  if (!g_api[precision == RVN_DFTI_SINGLE ? 1 : 0].ok) return RVN_DFTI_INTERNAL;
  Desc* d = new (std::nothrow) Desc;
  if (d == nullptr) return RVN_DFTI_MEMORY;
  MPI_Comm_dup(static_cast<MPI_Comm>(comm), &d->comm);
  d->precision = precision;
  d->domain = domain;
  d->rank = static_cast<int>(dimension);
  for (int i = 0; i < d->rank; ++i) d->n[i] = lengths[i];
  d->local_size = api(d).local_size(d->rank, d->n, d->comm, &d->local_n0, &d->local_0_start);
  *static_cast<Desc**>(handle) = d;
  return 0;
}

int64_t commit(void* h) {
  Desc* d = of(h);
  if (d == nullptr) return RVN_DFTI_BAD_DESCRIPTOR;
  drop(d);
  const bool in_place = d->placement == RVN_DFTI_INPLACE;
  const size_t bytes = static_cast<size_t>(d->local_size) * (single(d) ? sizeof(fftwf_complex) : sizeof(fftw_complex));
  const Api& f = api(d);
  void* a = f.alloc(bytes);
  void* b = in_place ? a : f.alloc(bytes);
  for (int dir = 0; dir < 2; ++dir)
    d->plan[dir] = f.plan_dft(d->rank, d->n, a, b, d->comm, dir == 0 ? FFTW_FORWARD : FFTW_BACKWARD,
                              FFTW_ESTIMATE | FFTW_UNALIGNED);
  f.release(a);
  if (!in_place) f.release(b);
  if (d->plan[0] == nullptr || d->plan[1] == nullptr) {
    drop(d);
    return RVN_DFTI_INVALID_CONFIGURATION;
  }
  d->committed = true;
  return 0;
}

int64_t compute(int dir, void* h, va_list ap) {
  Desc* d = of(h);
  if (d == nullptr) return RVN_DFTI_BAD_DESCRIPTOR;
  if (!d->committed) return RVN_DFTI_INVALID_CONFIGURATION;
  void* in = va_arg(ap, void*);
  void* out = d->placement == RVN_DFTI_INPLACE ? in : va_arg(ap, void*);
  if (in == nullptr || out == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  const double s = d->scale[dir];
  const size_t count = static_cast<size_t>(2 * d->local_n0 * (d->local_n0 > 0 ? d->local_size / d->local_n0 : 0));
  api(d).execute_dft(d->plan[dir], in, out);
  if (single(d)) {
    if (s != 1.0) for (size_t i = 0; i < count; ++i) static_cast<float*>(out)[i] *= static_cast<float>(s);
  } else {
    if (s != 1.0) for (size_t i = 0; i < count; ++i) static_cast<double*>(out)[i] *= s;
  }
  return 0;
}

int64_t forward(void* h, ...) {
  va_list ap;
  va_start(ap, h);
  const int64_t st = compute(0, h, ap);
  va_end(ap);
  return st;
}
int64_t backward(void* h, ...) {
  va_list ap;
  va_start(ap, h);
  const int64_t st = compute(1, h, ap);
  va_end(ap);
  return st;
}

int64_t set(void* h, int32_t parameter, ...) {
  Desc* d = of(h);
  if (d == nullptr) return RVN_DFTI_BAD_DESCRIPTOR;
  va_list ap;
  va_start(ap, parameter);
  int64_t st = 0;
  switch (parameter) {
    case RVN_DFTI_P_FORWARD_SCALE:
    case RVN_DFTI_P_BACKWARD_SCALE:
      d->scale[parameter == RVN_DFTI_P_BACKWARD_SCALE] = va_arg(ap, double);
      break;
    case RVN_DFTI_P_PLACEMENT: {
      const rvn_int v = va_arg(ap, rvn_int);
      if (v == RVN_DFTI_INPLACE || v == RVN_DFTI_NOT_INPLACE) {
        d->placement = v;
        drop(d);
      } else {
        st = RVN_DFTI_BAD_ARGUMENT;
      }
      break;
    }
    default:
      st = RVN_DFTI_BAD_ARGUMENT;
  }
  va_end(ap);
  return st;
}

int64_t get(void* h, int32_t parameter, ...) {
  Desc* d = of(h);
  if (d == nullptr) return RVN_DFTI_BAD_DESCRIPTOR;
  va_list ap;
  va_start(ap, parameter);
  void* out = va_arg(ap, void*);
  va_end(ap);
  if (out == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  rvn_int* v = static_cast<rvn_int*>(out);
  switch (parameter) {
    case RVN_DFTI_P_DIMENSION: *v = d->rank; return 0;
    case RVN_DFTI_P_LENGTHS:
      for (int i = 0; i < d->rank; ++i) v[i] = d->n[i];
      return 0;
    case RVN_DFTI_P_PRECISION: *v = d->precision; return 0;
    case 1000: *v = d->local_size; return 0;
    case 1001: case 1005: *v = d->local_0_start; return 0;
    case 1002: case 1006: *v = d->local_n0; return 0;
    case 1003: *static_cast<MPI_Comm*>(out) = d->comm; return 0;
    default: return RVN_DFTI_BAD_ARGUMENT;
  }
}

int64_t release(void* handle) {
  if (handle == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  Desc* d = of(*static_cast<void**>(handle));
  if (d == nullptr) return RVN_DFTI_BAD_DESCRIPTOR;
  drop(d);
  MPI_Comm_free(&d->comm);
  d->tag = 0;
  delete d;
  *static_cast<void**>(handle) = nullptr;
  return 0;
}

// Loading the library hands the layer its functions.
__attribute__((constructor)) void install() {
  rvn_cdft_DftiCreateDescriptorDM_symbol = &create;
  rvn_cdft_DftiCommitDescriptorDM_symbol = &commit;
  rvn_cdft_DftiFreeDescriptorDM_symbol = &release;
  rvn_cdft_DftiGetValueDM_symbol = &get;
  DftiSetValueDM_symbol = &set;
  DftiComputeForwardDM_symbol = &forward;
  DftiComputeBackwardDM_symbol = &backward;
}

}  // namespace
