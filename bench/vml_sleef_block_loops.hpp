// SLEEF's vector functions (or forms over them) called directly over a
// vector: a register at a time and the rest once through a padded
// register, at the width given, with nothing else around them; and
// whether the layer's kernels run at the AVX-512 width. Built where the sources
// that include this are built for AVX-512.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

template <class V, class T, auto F>
void loop1(int64_t n, const T* a, T* y) {
  constexpr int64_t W = sizeof(V) / sizeof(T);
  int64_t i = 0;
  for (; i + W <= n; i += W) {
    V x, r;
    std::memcpy(&x, a + i, sizeof x);
    r = F(x);
    std::memcpy(y + i, &r, sizeof r);
  }
  if (i < n) {
    T in[W], out[W];
    for (int64_t k = 0; k < W; ++k) in[k] = i + k < n ? a[i + k] : T(1);
    V x, r;
    std::memcpy(&x, in, sizeof x);
    r = F(x);
    std::memcpy(out, &r, sizeof r);
    std::memcpy(y + i, out, static_cast<size_t>(n - i) * sizeof(T));
  }
}

template <class V, class T, auto F>
void loop2(int64_t n, const T* a, const T* b, T* y) {
  constexpr int64_t W = sizeof(V) / sizeof(T);
  int64_t i = 0;
  for (; i + W <= n; i += W) {
    V x, z, r;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&z, b + i, sizeof z);
    r = F(x, z);
    std::memcpy(y + i, &r, sizeof r);
  }
  if (i < n) {
    T in[W], in2[W], out[W];
    for (int64_t k = 0; k < W; ++k) in[k] = i + k < n ? a[i + k] : T(1), in2[k] = i + k < n ? b[i + k] : T(1);
    V x, z, r;
    std::memcpy(&x, in, sizeof x);
    std::memcpy(&z, in2, sizeof z);
    r = F(x, z);
    std::memcpy(out, &r, sizeof r);
    std::memcpy(y + i, out, static_cast<size_t>(n - i) * sizeof(T));
  }
}

// Whether the layer runs its AVX-512 kernels: the processor has them and
// no tier below 9 is forced (RVN_VML_CPU_TIER_FORCE, its leading digits),
// so that a run at a forced tier compares against baselines of its width.
inline bool wide_kernels() {
  if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512dq")) return false;
  const char* forced = std::getenv("RVN_VML_CPU_TIER_FORCE");
  if (forced == nullptr || forced[0] < '0' || forced[0] > '9') return true;
  const int tier = forced[1] >= '0' && forced[1] <= '9' ? 10 * (forced[0] - '0') + (forced[1] - '0') : forced[0] - '0';
  return tier >= 9;
}
const bool kWide = wide_kernels();

// F8 at the AVX-512 width where the processor has it, else F4 at AVX2's.
template <class T, class V8, class V4, auto F8, auto F4>
void one_on_width(int64_t n, const T* a, T* y) {
  kWide ? loop1<V8, T, F8>(n, a, y) : loop1<V4, T, F4>(n, a, y);
}
template <class T, class V8, class V4, auto F8, auto F4>
void two_on_width(int64_t n, const T* a, const T* b, T* y) {
  kWide ? loop2<V8, T, F8>(n, a, b, y) : loop2<V4, T, F4>(n, a, b, y);
}

}  // namespace
