// The core's convolution and correlation tasks.
//
// A task holds the job, the element type, the shapes of x, y and z, the
// mode, the start and decimation of the output and the internal precision;
// an X task also a dense copy of its x. Execution gathers x and y into
// dense arrays of the internal precision, computes the requested output
// elements and scatters them into z:
//
//   convolution  w[k] = sum over i of x[i] y[k - i]
//   correlation  w[k] = sum over i of x[i] y[k + i]     (no conjugation)
//   z[j] = w[start + j * decimation], 0 where w has no element,
//
// per dimension, the first dimension varying fastest in dense layouts. The
// default start is 0 for convolution and 1 - (x shape) for correlation,
// so that both give the whole result; the default decimation is 1. The
// direct mode sums the products; the Fourier mode multiplies transforms of
// zero-padded copies made by FFTW (its plans are made once per task and
// precision and run on each call's own buffers). An allocation that fails
// inside FFTW, planning or computing, answers the memory status: the
// calls into FFTW are made recoverable (dft/fftw_memory.hpp).
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

#include "dft/fftw_memory.hpp"
#include "export.hpp"
#include "fftw_traits.hpp"
#include "rvn/core/conv.h"

namespace {

constexpr int kMax = RVN_CONV_MAX_DIMS;
// Largest element count of any array a task handles.
constexpr int64_t kMaxElements = int64_t{1} << 40;

using rvn::dft::planning_lock;
using rvn::dft::recoverable;

struct Plans {
  void* forward = nullptr;   // r2c or complex forward
  void* backward = nullptr;  // c2r or complex backward
  bool made = false;
};

struct Task {
  rvn_conv_task_record head;  // the layer reads this
  int32_t job = 0, mode = 0, domain = 0, precision = 0, internal = 0;
  int32_t xshape[kMax] = {}, yshape[kMax] = {}, zshape[kMax] = {};
  int32_t start[kMax] = {}, decimation[kMax] = {};
  bool has_x = false;
  std::vector<unsigned char> x;  // dense, of the data's element type
  Plans plans[2];                // by internal precision: single, double
  // Transform buffers kept for the next call, by internal precision; a
  // call that finds them in use works on buffers of its own.
  std::mutex work_lock;
  void* work[2][4] = {};
};

int dims(const Task* t) { return t->head.dims; }

int64_t count(const int32_t* shape, int n) {
  int64_t c = 1;
  for (int d = 0; d < n; ++d) c *= shape[d];
  return c;
}

size_t element_bytes(int32_t domain, int32_t precision) {
  return (precision == RVN_CONV_SINGLE ? 4u : 8u) * (domain == RVN_CONV_COMPLEX ? 2u : 1u);
}

bool valid_shape(const int32_t* s, int n) {
  if (!s) return false;
  int64_t c = 1;
  for (int d = 0; d < n; ++d) {
    if (s[d] < 1) return false;
    c *= s[d];
    if (c > kMaxElements) return false;
  }
  return true;
}

bool valid_strides(const int32_t* s, int n) {
  if (!s) return true;
  for (int d = 0; d < n; ++d)
    if (s[d] == 0) return false;
  return true;
}

// The element offsets of a strided array: dense when strides is null; a
// negative stride walks the dimension backwards from the address given.
struct Layout {
  int n = 0;
  int32_t len[kMax] = {};
  int64_t step[kMax] = {};
  int64_t origin = 0;  // offset of element (0, ..., 0)
  Layout(const int32_t* shape, const int32_t* strides, int dims) : n(dims) {
    int64_t dense = 1;
    for (int d = 0; d < n; ++d) {
      len[d] = shape[d];
      step[d] = strides ? strides[d] : dense;
      if (step[d] < 0) origin -= (len[d] - 1) * step[d];
      dense *= len[d];
    }
  }
  // Calls f(offset, second offset, index) over every element, the second
  // offset starting at origin2 and advancing by step2[d] along dimension d.
  template <class F>
  void walk(const int64_t* step2, int64_t origin2, F&& f) const {
    int32_t i[kMax] = {};
    int64_t off = origin, off2 = origin2;
    for (;;) {
      // the first dimension in one tight loop
      for (int32_t i0 = 0; i0 < len[0]; ++i0) {
        i[0] = i0;
        f(off + i0 * step[0], off2 + i0 * step2[0], static_cast<const int32_t*>(i));
      }
      int d = 1;
      for (; d < n; ++d) {
        if (++i[d] < len[d]) {
          off += step[d];
          off2 += step2[d];
          break;
        }
        off -= (len[d] - 1) * step[d];
        off2 -= (len[d] - 1) * step2[d];
        i[d] = 0;
      }
      if (d >= n) return;
    }
  }
  // Calls f(linear dense index, element offset) over every element.
  template <class F>
  void each(F&& f) const {
    int64_t dense[kMax];
    for (int64_t d = 0, s = 1; d < n; ++d) {
      dense[d] = s;
      s *= len[d];
    }
    walk(dense, 0, [&](int64_t off, int64_t k, const int32_t*) { f(k, off); });
  }
};

template <class T>
struct IsComplex : std::false_type {};
template <class T>
struct IsComplex<std::complex<T>> : std::true_type {};

template <class V, class D>
V convert(const D& v) {
  if constexpr (IsComplex<V>::value) {
    return V(static_cast<typename V::value_type>(v.real()), static_cast<typename V::value_type>(v.imag()));
  } else {
    return static_cast<V>(v);
  }
}

template <class V, class D>
std::vector<V> gather(const D* p, const int32_t* shape, const int32_t* strides, int n) {
  Layout l(shape, strides, n);
  std::vector<V> out(static_cast<size_t>(count(shape, n)));
  l.each([&](int64_t k, int64_t off) { out[k] = convert<V>(p[off]); });
  return out;
}

// ---------------------------------------------------------------- direct
template <class V>
struct Direct {
  const V* x;
  const V* y;
  const int32_t* nx;
  const int32_t* ny;
  int64_t xs[kMax], ys[kMax];
  bool corr;
  int64_t k[kMax];

  V sum(int d, int64_t xo, int64_t yo) const {
    const int64_t kd = k[d], lx = nx[d], ly = ny[d];
    int64_t lo, hi;
    if (corr) {
      lo = std::max<int64_t>(0, -kd);
      hi = std::min<int64_t>(lx - 1, ly - 1 - kd);
    } else {
      lo = std::max<int64_t>(0, kd - (ly - 1));
      hi = std::min<int64_t>(lx - 1, kd);
    }
    V s{};
    if (d == 0) {
      if (corr) {
        for (int64_t i = lo; i <= hi; ++i) s += x[xo + i] * y[yo + kd + i];
      } else {
        for (int64_t i = lo; i <= hi; ++i) s += x[xo + i] * y[yo + kd - i];
      }
      return s;
    }
    for (int64_t i = lo; i <= hi; ++i) {
      const int64_t m = corr ? kd + i : kd - i;
      s += sum(d - 1, xo + i * xs[d], yo + m * ys[d]);
    }
    return s;
  }
};

// ---------------------------------------------------------------- FFT
using ::rvn::standin::Fftw;

void destroy_plans(Task* t) {
  std::lock_guard<std::mutex> lock(planning_lock());
  for (int i = 0; i < 2; ++i) {
    Plans& p = t->plans[i];
    for (void* q : {p.forward, p.backward}) {
      if (!q) continue;
      if (i == 0) Fftw<float>::destroy(q); else Fftw<double>::destroy(q);
    }
    p = Plans{};
    for (void*& b : t->work[i]) {
      if (b) {
        if (i == 0) Fftw<float>::release(b); else Fftw<double>::release(b);
      }
      b = nullptr;
    }
  }
}

// The output by transforms: x and y zero-padded to the lengths pad[]
// (x reversed in every dimension for correlation, so that w[k] lands at
// k + shift), transformed, multiplied, transformed back, and the requested
// elements stored into z.
template <class T, class D>
int32_t fft_exec(Task* t, const D* x, const int32_t* xs, const D* y, const int32_t* ys, D* z, const int32_t* zs,
                 const int32_t* pad, const int32_t* shift) {
  using F = Fftw<T>;
  using C = std::complex<T>;
  constexpr bool cx = IsComplex<D>::value;
  using V = std::conditional_t<cx, C, T>;
  const int n = dims(t);
  const bool corr = t->job == RVN_CONV_JOB_CORR;
  int fn[kMax];
  for (int d = 0; d < n; ++d) fn[d] = pad[n - 1 - d];  // FFTW: last index fastest
  const int64_t total = count(pad, n);
  const int64_t half = cx ? total : total / pad[0] * (pad[0] / 2 + 1);
  const size_t data_bytes = cx ? sizeof(C) * total : sizeof(T) * total;
  const size_t sizes[4] = {data_bytes, data_bytes, cx ? 0 : sizeof(C) * half, cx ? 0 : sizeof(C) * half};
  const int which = std::is_same_v<T, float> ? 0 : 1;

  // The buffers: the task's own when free, else this call's.
  std::unique_lock<std::mutex> own(t->work_lock, std::try_to_lock);
  void* mine[4] = {};
  void** buf = mine;
  if (own.owns_lock()) {
    buf = t->work[which];
  } else {
    own = std::unique_lock<std::mutex>();
  }
  struct Release {
    void** p;
    ~Release() {
      for (int i = 0; i < 4; ++i)
        if (p[i]) F::release(p[i]);
    }
  } release{mine};
  for (int i = 0; i < 4; ++i) {
    if (!buf[i] && sizes[i]) buf[i] = F::alloc(sizes[i]);
    if (!buf[i] && sizes[i]) return RVN_CONV_ERROR_MEMORY;
  }
  V* xp = static_cast<V*>(buf[0]);
  V* yp = static_cast<V*>(buf[1]);
  auto* xc = static_cast<typename F::cpx*>(cx ? buf[0] : buf[2]);
  auto* yc = static_cast<typename F::cpx*>(cx ? buf[1] : buf[3]);

  Plans& plans = t->plans[which];
  {
    std::lock_guard<std::mutex> lock(planning_lock());
    if (!plans.made) {
      // On one thread, so that a failed allocation in a computation comes
      // back to its caller (FFTW's workers have no way back).
      if (!rvn::dft::threads_ready()) return RVN_CONV_ERROR_MEMORY;
      F::threads(1);
      void* forward = nullptr;
      void* backward = nullptr;
      const bool planned = recoverable([&] {
        if constexpr (cx) {
          forward = F::basic_dft(n, fn, xc, xc, FFTW_FORWARD, FFTW_ESTIMATE);
          backward = F::basic_dft(n, fn, xc, xc, FFTW_BACKWARD, FFTW_ESTIMATE);
        } else {
          forward = F::basic_r2c(n, fn, xp, xc, FFTW_ESTIMATE);
          backward = F::basic_c2r(n, fn, xc, xp, FFTW_ESTIMATE);
        }
      });
      // A forward plan made before the failure went with the call's blocks.
      if (!planned) return RVN_CONV_ERROR_MEMORY;
      plans.forward = forward;
      plans.backward = backward;
      plans.made = true;
    }
  }
  if (!plans.forward || !plans.backward) return RVN_CONV_ERROR_FFT;

  int64_t pstep[kMax], rstep[kMax], rorigin = 0;
  for (int64_t d = 0, sp = 1; d < n; ++d) {
    pstep[d] = sp;
    rstep[d] = corr ? -sp : sp;
    if (corr) rorigin += (t->xshape[d] - 1) * sp;
    sp *= pad[d];
  }
  std::fill(xp, xp + total, V{});
  std::fill(yp, yp + total, V{});
  Layout(t->xshape, xs, n).walk(rstep, rorigin, [&](int64_t from, int64_t to, const int32_t*) {
    xp[to] = convert<V>(x[from]);
  });
  Layout(t->yshape, ys, n).walk(pstep, 0, [&](int64_t from, int64_t to, const int32_t*) {
    yp[to] = convert<V>(y[from]);
  });
  const T scale = T(1) / static_cast<T>(total);
  const bool computed = recoverable([&] {
    if constexpr (cx) {
      F::exec_dft(plans.forward, xc, xc);
      F::exec_dft(plans.forward, yc, yc);
    } else {
      F::exec_r2c(plans.forward, xp, xc);
      F::exec_r2c(plans.forward, yp, yc);
    }
    C* a = reinterpret_cast<C*>(xc);
    const C* b = reinterpret_cast<const C*>(yc);
    for (int64_t k = 0; k < half; ++k) a[k] *= b[k] * scale;
    if constexpr (cx) {
      F::exec_dft(plans.backward, xc, xc);
    } else {
      F::exec_c2r(plans.backward, xc, xp);
    }
  });
  if (!computed) return RVN_CONV_ERROR_MEMORY;  // z is not written

  // z[j] = w[start + j * decimation], held at index start + shift + j * decimation.
  int64_t zstep[kMax], zorigin = 0, first[kMax], last[kMax];
  for (int d = 0; d < n; ++d) {
    zstep[d] = int64_t{t->decimation[d]} * pstep[d];
    first[d] = int64_t{t->start[d]} + shift[d];
    last[d] = int64_t{t->xshape[d]} + t->yshape[d] - 2;
    zorigin += first[d] * pstep[d];
  }
  Layout(t->zshape, zs, n).walk(zstep, zorigin, [&](int64_t to, int64_t from, const int32_t* j) {
    bool inside = true;
    for (int d = 0; d < n; ++d) {
      const int64_t k = first[d] + int64_t{j[d]} * t->decimation[d];
      inside = inside && k >= 0 && k <= last[d];
    }
    z[to] = inside ? convert<D>(xp[from]) : D{};
  });
  return RVN_CONV_OK;
}

// Whether the transforms are cheaper than the sums for these sizes.
bool fft_pays(const Task* t, const int32_t* pad) {
  const int n = dims(t);
  double direct = 1, fft = 1;
  for (int d = 0; d < n; ++d) {
    direct *= static_cast<double>(t->zshape[d]) * std::min(t->xshape[d], t->yshape[d]);
    fft *= pad[d];
  }
  return direct > 16.0 * fft * std::log2(fft + 2.0);
}

template <class D, class T>
int32_t run(Task* t, const void* xdata, const int32_t* xs, const void* ydata, const int32_t* ys, void* zdata,
            const int32_t* zs) {
  using V = std::conditional_t<IsComplex<D>::value, std::complex<T>, T>;
  const int n = dims(t);
  const bool corr = t->job == RVN_CONV_JOB_CORR;
  // An X task's own x is dense.
  const D* x = static_cast<const D*>(xdata ? xdata : static_cast<const void*>(t->x.data()));
  if (!xdata) xs = nullptr;
  const D* y = static_cast<const D*>(ydata);
  D* z = static_cast<D*>(zdata);

  int32_t pad[kMax], shift[kMax];
  for (int d = 0; d < n; ++d) {
    pad[d] = static_cast<int32_t>(rvn_conv_fft_length(int64_t{t->xshape[d]} + t->yshape[d] - 1));
    shift[d] = corr ? t->xshape[d] - 1 : 0;
  }
  if (t->mode == RVN_CONV_MODE_FFT || (t->mode == RVN_CONV_MODE_AUTO && fft_pays(t, pad)))
    return fft_exec<T>(t, x, xs, y, ys, z, zs, pad, shift);

  const std::vector<V> xd = gather<V>(x, t->xshape, xs, n);
  const std::vector<V> yd = gather<V>(y, t->yshape, ys, n);
  Direct<V> direct{xd.data(), yd.data(), t->xshape, t->yshape, {}, {}, corr, {}};
  for (int64_t d = 0, sx = 1, sy = 1; d < n; ++d) {
    direct.xs[d] = sx;
    direct.ys[d] = sy;
    sx *= t->xshape[d];
    sy *= t->yshape[d];
  }
  int64_t none[kMax] = {};
  Layout(t->zshape, zs, n).walk(none, 0, [&](int64_t to, int64_t, const int32_t* j) {
    for (int d = 0; d < n; ++d) direct.k[d] = int64_t{t->start[d]} + int64_t{j[d]} * t->decimation[d];
    z[to] = convert<D>(direct.sum(n - 1, 0, 0));
  });
  return RVN_CONV_OK;
}

template <class D>
int32_t run_typed(Task* t, const void* x, const int32_t* xs, const void* y, const int32_t* ys, void* z,
                  const int32_t* zs) {
  if (t->internal == RVN_CONV_DOUBLE) return run<D, double>(t, x, xs, y, ys, z, zs);
  return run<D, float>(t, x, xs, y, ys, z, zs);
}

int32_t execute(Task* t, const void* x, const int32_t* xs, const void* y, const int32_t* ys, void* z,
                const int32_t* zs) {
  const int n = dims(t);
  if (!y || !z) return RVN_CONV_ERROR_NULL_DATA;
  if (!valid_strides(xs, n) || !valid_strides(ys, n) || !valid_strides(zs, n)) return RVN_CONV_ERROR_STRIDE;
  try {
    switch (t->domain * 10 + t->precision) {
      case 11: return run_typed<float>(t, x, xs, y, ys, z, zs);
      case 12: return run_typed<double>(t, x, xs, y, ys, z, zs);
      case 21: return run_typed<std::complex<float>>(t, x, xs, y, ys, z, zs);
      default: return run_typed<std::complex<double>>(t, x, xs, y, ys, z, zs);
    }
  } catch (const std::bad_alloc&) {
    return RVN_CONV_ERROR_MEMORY;
  }
}

void default_output(Task* t) {
  for (int d = 0; d < dims(t); ++d) {
    t->start[d] = t->job == RVN_CONV_JOB_CORR ? 1 - t->xshape[d] : 0;
    t->decimation[d] = 1;
  }
}

int32_t create(void** task, int32_t job, int32_t method, int32_t mode, int32_t domain, int32_t precision,
               int32_t n, const int32_t* xshape, const int32_t* yshape, const int32_t* zshape, bool with_x,
               const void* x, const int32_t* xstride) {
  // The handle is written only when a task was made.
  if (!task) return RVN_CONV_ERROR_NULL_TASK_ADDRESS;
  if (job != RVN_CONV_JOB_CONV && job != RVN_CONV_JOB_CORR) return RVN_CONV_ERROR_JOB;
  if (method != RVN_CONV_METHOD) return RVN_CONV_ERROR_METHOD;
  if (mode < RVN_CONV_MODE_AUTO || mode > RVN_CONV_MODE_FFT) return RVN_CONV_ERROR_MODE;
  if ((domain != RVN_CONV_REAL && domain != RVN_CONV_COMPLEX) ||
      (precision != RVN_CONV_SINGLE && precision != RVN_CONV_DOUBLE))
    return RVN_CONV_ERROR_TYPE;
  if (n < 1 || n > kMax) return RVN_CONV_ERROR_DIMS;
  if (!valid_shape(xshape, n) || !valid_shape(yshape, n) || !valid_shape(zshape, n)) return RVN_CONV_ERROR_SHAPE;
  if (with_x && !x) return RVN_CONV_ERROR_NULL_DATA;
  if (with_x && !valid_strides(xstride, n)) return RVN_CONV_ERROR_STRIDE;
  Task* t = new (std::nothrow) Task;
  if (!t) return RVN_CONV_ERROR_MEMORY;
  t->head.dims = n;
  t->job = job;
  t->mode = mode;
  t->domain = domain;
  t->precision = precision;
  t->internal = precision;
  std::memcpy(t->xshape, xshape, sizeof(int32_t) * n);
  std::memcpy(t->yshape, yshape, sizeof(int32_t) * n);
  std::memcpy(t->zshape, zshape, sizeof(int32_t) * n);
  default_output(t);
  if (with_x) {
    try {
      const size_t e = element_bytes(domain, precision);
      t->x.resize(e * static_cast<size_t>(count(xshape, n)));
      Layout l(xshape, xstride, n);
      const auto* src = static_cast<const unsigned char*>(x);
      l.each([&](int64_t k, int64_t off) { std::memcpy(&t->x[e * k], src + e * off, e); });
    } catch (const std::bad_alloc&) {
      delete t;
      return RVN_CONV_ERROR_MEMORY;
    }
    t->has_x = true;
  }
  *task = t;
  return RVN_CONV_OK;
}

}  // namespace

RVN_CORE_EXPORT int32_t rvn_conv_newtask(void** task, int32_t job, int32_t method, int32_t mode, int32_t domain,
                                         int32_t precision, int32_t dims, const int32_t* xshape,
                                         const int32_t* yshape, const int32_t* zshape) {
  return create(task, job, method, mode, domain, precision, dims, xshape, yshape, zshape, false, nullptr, nullptr);
}

RVN_CORE_EXPORT int32_t rvn_conv_newtaskx(void** task, int32_t job, int32_t method, int32_t mode, int32_t domain,
                                          int32_t precision, int32_t dims, const int32_t* xshape,
                                          const int32_t* yshape, const int32_t* zshape, const void* x,
                                          const int32_t* xstride) {
  return create(task, job, method, mode, domain, precision, dims, xshape, yshape, zshape, true, x, xstride);
}

RVN_CORE_EXPORT int32_t rvn_conv_exec(void* task, const void* x, const int32_t* xstride, const void* y,
                                      const int32_t* ystride, void* z, const int32_t* zstride) {
  auto* t = static_cast<Task*>(task);
  if (!t) return RVN_CONV_ERROR_NULL_TASK;
  if (!x) return RVN_CONV_ERROR_NULL_DATA;
  return execute(t, x, xstride, y, ystride, z, zstride);
}

RVN_CORE_EXPORT int32_t rvn_conv_execx(void* task, const void* y, const int32_t* ystride, void* z,
                                       const int32_t* zstride) {
  auto* t = static_cast<Task*>(task);
  if (!t) return RVN_CONV_ERROR_NULL_TASK;
  if (!t->has_x) return RVN_CONV_ERROR_NO_X;
  return execute(t, nullptr, nullptr, y, ystride, z, zstride);
}

RVN_CORE_EXPORT int32_t rvn_conv_edittask(void* task, int32_t code, const int32_t* value) {
  auto* t = static_cast<Task*>(task);
  if (!t) return RVN_CONV_ERROR_NULL_TASK;
  if (!value) return RVN_CONV_ERROR_EDIT;
  const int n = dims(t);
  switch (code) {
    case RVN_CONV_EDIT_MODE:
      if (*value < RVN_CONV_MODE_AUTO || *value > RVN_CONV_MODE_FFT) return RVN_CONV_ERROR_MODE;
      t->mode = *value;
      return RVN_CONV_OK;
    case RVN_CONV_EDIT_START:
      std::memcpy(t->start, value, sizeof(int32_t) * n);
      return RVN_CONV_OK;
    case RVN_CONV_EDIT_DECIMATION:
      for (int d = 0; d < n; ++d)
        if (value[d] < 1) return RVN_CONV_ERROR_DECIMATION;
      std::memcpy(t->decimation, value, sizeof(int32_t) * n);
      return RVN_CONV_OK;
    case RVN_CONV_EDIT_PRECISION:
      if ((*value != RVN_CONV_SINGLE && *value != RVN_CONV_DOUBLE) ||
          (*value == RVN_CONV_SINGLE && t->precision == RVN_CONV_DOUBLE))
        return RVN_CONV_ERROR_PRECISION;
      t->internal = *value;
      return RVN_CONV_OK;
    default:
      return RVN_CONV_ERROR_EDIT;
  }
}

RVN_CORE_EXPORT int32_t rvn_conv_copytask(void** copy, void* source) {
  if (!copy) return RVN_CONV_ERROR_NULL_TASK_ADDRESS;
  auto* s = static_cast<Task*>(source);
  if (!s) return RVN_CONV_ERROR_NULL_TASK;
  Task* t = new (std::nothrow) Task;
  if (!t) return RVN_CONV_ERROR_MEMORY;
  try {
    t->head = s->head;
    t->job = s->job;
    t->mode = s->mode;
    t->domain = s->domain;
    t->precision = s->precision;
    t->internal = s->internal;
    std::memcpy(t->xshape, s->xshape, sizeof t->xshape);
    std::memcpy(t->yshape, s->yshape, sizeof t->yshape);
    std::memcpy(t->zshape, s->zshape, sizeof t->zshape);
    std::memcpy(t->start, s->start, sizeof t->start);
    std::memcpy(t->decimation, s->decimation, sizeof t->decimation);
    t->has_x = s->has_x;
    t->x = s->x;
  } catch (const std::bad_alloc&) {
    delete t;
    return RVN_CONV_ERROR_MEMORY;
  }
  *copy = t;
  return RVN_CONV_OK;
}

RVN_CORE_EXPORT int32_t rvn_conv_deletetask(void** task) {
  if (!task) return RVN_CONV_ERROR_NULL_TASK_ADDRESS;
  auto* t = static_cast<Task*>(*task);
  if (!t) return RVN_CONV_ERROR_NULL_TASK;
  destroy_plans(t);
  delete t;
  *task = nullptr;
  return RVN_CONV_OK;
}
