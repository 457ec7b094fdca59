// What the stand-in kernels of double and complex precision and of more
// than one input or output share: the error status of a call, element
// loads and stores, the kernel bodies of every shape, and what the tables
// of every function share.
#pragma once

#include <cfenv>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <xmmintrin.h>

#include "kernel_types.h"
#include "rvn/vml_variants.h"
#include "rvn_vml_kernel.h"

extern "C" int32_t rvn_vml_kernel_SetErrStatus(int32_t status);

namespace rvn::standin::vml {

using cd = std::complex<double>;

// The error status of the floating-point exceptions a kernel raised: the
// most severe error among them, invalid a domain error, divide by zero a
// singularity, then overflow, underflow; 0 for none of these.
inline int32_t status_of(int raised) {
  if (raised & FE_INVALID) return RVN_VML_STATUS_DOMAIN;
  if (raised & FE_DIVBYZERO) return RVN_VML_STATUS_SING;
  if (raised & FE_OVERFLOW) return RVN_VML_STATUS_OVERFLOW;
  if (raised & FE_UNDERFLOW) return RVN_VML_STATUS_UNDERFLOW;
  return 0;
}

// Whether a caller's x87 flags that are no error keep the fast path (tier
// 9's library takes the whole environment's path for any).
#if RVN_VML_TIER >= 9
inline constexpr bool kX87FlagsKept = false;
#else
inline constexpr bool kX87FlagsKept = true;
#endif

// The x87 status word's six flags set back to those of flags, the rest of
// the x87 environment as it is.
[[gnu::cold, gnu::noinline]] inline void x87_flags_back(uint16_t flags) {
  struct {
    uint16_t control, unused0, status, unused1;
    uint32_t rest[5];
  } env;  // the 28 bytes of fnstenv's protected-mode form
  asm volatile("fnstenv %0" : "=m"(env));
  env.status = static_cast<uint16_t>((env.status & ~0x3fu) | (flags & 0x3fu));
  asm volatile("fldenv %0" : : "m"(env));
}

// Runs a kernel's loop with the caller's floating-point exception flags
// put aside and gives them back afterwards. The status of the exceptions
// that the loop raised becomes the error status; a loop that raised none
// leaves the status alone.
//
// The flags live in two places: the SSE unit's MXCSR, where nearly all of
// the arithmetic happens, and the x87 status word, which only the long
// double evaluations touch. Saving and restoring the whole environment
// costs more than a short vector, and so does each write of MXCSR, so the
// usual cases are taken apart:
//   - the caller has none of the four error flags raised in MXCSR and no
//     x87 error flag: the loop runs on the caller's MXCSR, whatever error flag
//     is raised afterwards is the loop's, and MXCSR is written back only
//     if the loop changed it (an inexact result on a caller without the
//     inexact flag);
//   - the caller has error flags in MXCSR: they are cleared for the loop
//     and given back;
//   - the caller has x87 error flags of its own: the whole environment is
//     saved and given back, each unit's flags to that unit.
// The x87 word is read after the loop and its flags given back as the
// caller left them if the loop raised anything new there. A caller's x87
// inexact or denormal flag alone (which any long double arithmetic leaves,
// and nothing clears) keeps the fast path: the loop's errors in that word
// are then the ones it shows, as the caller had none.
//
// Each read of either status word costs about as much as a short vector
// of additions. A loop that is known to compute in the SSE unit alone
// (X87 false: plain arithmetic compiled inline, no long double, no library
// call) cannot raise a flag in the x87 word, so neither read is made: the
// caller's x87 flags stay as they are without being looked at.
template <bool X87 = true, class Loop>
inline void with_error_status(Loop&& loop) {
  constexpr unsigned kFlags = 0x3f;      // the six exception flags, the same bits in both
  constexpr unsigned kErrors = 0x1d;     // invalid, divide by zero, overflow, underflow
  static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08 && FE_UNDERFLOW == 0x10);
  uint16_t x87 = 0;
  if constexpr (X87) asm volatile("fnstsw %0" : "=am"(x87));
  if (x87 & (kX87FlagsKept ? kErrors : kFlags)) [[unlikely]] {
    // The whole environment, so that each unit gets its own flags back
    // (the C library's flag calls merge the two units' flags and would
    // write the x87 word's into MXCSR).
    std::fenv_t caller;
    std::fegetenv(&caller);
    std::feclearexcept(FE_ALL_EXCEPT);
    loop();
    const int32_t status = status_of(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW));
    std::fesetenv(&caller);
    if (status != 0) rvn_vml_kernel_SetErrStatus(status);
    return;
  }
  const unsigned caller = _mm_getcsr();
  if (caller & kErrors) [[unlikely]]
    _mm_setcsr(caller & ~kFlags);
  loop();
  const unsigned after = _mm_getcsr();
  unsigned raised = after & kErrors;
  if constexpr (X87 && !kX87FlagsKept) {
    asm volatile("fnstsw %0" : "=am"(x87));
    if (x87 & kFlags) {
      raised |= x87 & kErrors;
      asm volatile("fnclex");
    }
  } else if constexpr (X87) {
    uint16_t now;
    asm volatile("fnstsw %0" : "=am"(now));
    if ((now ^ x87) & kFlags) {
      raised |= now & kErrors;
      if (x87 & kFlags) x87_flags_back(x87);
      else asm volatile("fnclex");
    }
  }
  if (after != caller) _mm_setcsr(caller);
  const int32_t status = status_of(static_cast<int>(raised));
  if (status != 0) rvn_vml_kernel_SetErrStatus(status);
}

// Elements as the functions take them: real ones as they are, complex
// ones as std::complex<double> (single complex functions are evaluated in
// double and rounded once when stored).
inline float load(float x) { return x; }
inline double load(double x) { return x; }
inline cd load(const RVN_Complex8& z) { return {z.real, z.imag}; }
inline cd load(const RVN_Complex16& z) { return {z.real, z.imag}; }

inline void store(float& y, double v) { y = static_cast<float>(v); }
inline void store(double& y, double v) { y = v; }
inline void store(RVN_Complex8& y, cd v) {
  y.real = static_cast<float>(v.real());
  y.imag = static_cast<float>(v.imag());
}
inline void store(RVN_Complex16& y, cd v) {
  y.real = v.real();
  y.imag = v.imag();
}

// A real function of one real argument gives a quiet NaN for a NaN (a
// signalling one raises invalid); the others see every argument.
template <auto Op, class X>
inline auto evaluate(X x) {
  if constexpr (std::is_same_v<decltype(Op(x)), double> && std::is_floating_point_v<X>) {
    if (std::isnan(x)) return static_cast<double>(x) + static_cast<double>(x);
  }
  return Op(x);
}

// Operations of two operands that act on vectors lane by lane exactly as
// on one element, raising the same flags: Lanes<Op>::run(n, a, b, y) on
// arrays that are the same or apart (ops_two.hpp gives them for the plain
// arithmetic). Such an operation computes in the SSE unit alone. Any
// other operation runs element by element.
template <auto Op>
struct Lanes {
  static constexpr bool plain = false;
};

#ifndef RVN_VML_TIER
#error "RVN_VML_TIER names the lowest CPU tier this library runs on"
#endif
// The width of this tier's vector registers, in bytes.
inline constexpr int kVectorBytes = RVN_VML_TIER >= 9 ? 64 : RVN_VML_TIER >= 6 ? 32 : 16;
typedef double lane_doubles __attribute__((vector_size(kVectorBytes)));
typedef float lane_floats __attribute__((vector_size(kVectorBytes / 2)));  // as many as lane_doubles
inline constexpr int kLanes = kVectorBytes / static_cast<int>(sizeof(double));

inline lane_doubles widen(const double* p) {
  lane_doubles v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline lane_doubles widen(const float* p) {
  lane_floats v;
  std::memcpy(&v, p, sizeof v);
  return __builtin_convertvector(v, lane_doubles);
}
inline void narrow(double* p, lane_doubles v) { std::memcpy(p, &v, sizeof v); }
inline void narrow(float* p, lane_doubles v) {
  const lane_floats f = __builtin_convertvector(v, lane_floats);
  std::memcpy(p, &f, sizeof f);
}

// Whether n elements at x and at y are the same elements or none of them
// are shared.
template <class T>
inline bool same_or_apart(const T* x, const T* y, int32_t n) {
  const auto p = reinterpret_cast<uintptr_t>(x), q = reinterpret_cast<uintptr_t>(y);
  const uintptr_t bytes = static_cast<uintptr_t>(n) * sizeof(T);
  return p == q || p + bytes <= q || q + bytes <= p;
}

// y[i] = Op(a[i], b[i]) a vector at a time. An output that overlaps an
// input only in part goes element by element from the first, as the
// element loop does.
template <class T, auto Op>
inline void lanewise(int32_t n, const T* a, const T* b, T* y) {
  if (same_or_apart(a, y, n) && same_or_apart(b, y, n)) {
    Lanes<Op>::run(n, a, b, y);
    return;
  }
  for (int32_t i = 0; i < n; ++i) store(y[i], Op(load(a[i]), load(b[i])));
}

// Kernel bodies, one per shape. Index is the table index the kernel sits
// at: each (function, index) pair is a function of its own, so every table
// entry has an address of its own.
template <int Index, class In, class Out, auto Op>
void one_in(int32_t n, const In* a, Out* y) {
  with_error_status([&] {
    for (int32_t i = 0; i < n; ++i) store(y[i], evaluate<Op>(load(a[i])));
  });
}

template <int Index, class T, auto Op>
void two_in(int32_t n, const T* a, const T* b, T* y) {
  if constexpr (Lanes<Op>::plain) {
    with_error_status<false>([&] { lanewise<T, Op>(n, a, b, y); });
  } else {
    with_error_status([&] {
      for (int32_t i = 0; i < n; ++i) store(y[i], Op(load(a[i]), load(b[i])));
    });
  }
}

template <int Index, class T, auto Op>
void scalar_in(int32_t n, const T* a, T b, T* y) {
  with_error_status([&] {
    const auto exponent = load(b);
    for (int32_t i = 0; i < n; ++i) store(y[i], Op(load(a[i]), exponent));
  });
}

// Op(x, first, second) writes both results.
template <int Index, class T, auto Op>
void two_out(int32_t n, const T* a, T* y1, T* y2) {
  with_error_status([&] {
    for (int32_t i = 0; i < n; ++i) Op(a[i], y1[i], y2[i]);
  });
}

template <int Index, class T, auto Op>
void four_scalars_in(int32_t n, const T* a, const T* b, T k1, T k2, T k3, T k4, T* y) {
  with_error_status([&] {
    for (int32_t i = 0; i < n; ++i) y[i] = Op(a[i], b[i], k1, k2, k3, k4);
  });
}

// The tables. Every function has a kernel table, its kernel at each
// table index, and a constant table, per table index the relative cost of
// an element that a threader may use to split a chunk: the same for every
// function. The tables' definitions are generated from the records
// (vml/kernel_tables/<table>.inc), each after a #line to its record, over
// a table template of its file (kernels*.cpp) that chooses the kernels.
inline constexpr float kCosts[RVN_VML_TABLE_SIZE] = {1.0f, 0.5f, 1.5f};
static_assert(RVN_VML_TABLE_SIZE == 3, "the generated tables name three table indices (TABLE_INDICES of vml_gen.py)");

// The element types of a kernel of one input and one output.
template <class K>
struct Arrays;
template <class In, class Out>
struct Arrays<void (*)(int32_t, const In*, Out*)> {
  using in = In;
  using out = Out;
};

}  // namespace rvn::standin::vml
