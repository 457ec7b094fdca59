// The stand-in kernels and tables of power with a scalar exponent, the
// functions of one input and two outputs, and the linear fraction.

#include "complex_lanes.hpp"
#include "kernel_common.hpp"
#include "ops_complex.hpp"
#include "ops_two.hpp"
#include "sleef_kernel.hpp"

namespace rvn::standin::vml {

// Real power with a scalar exponent runs SLEEF's vector power, each table
// index its accuracy; its element kernel stays for the special values.
template <int Index, class T, class Vec, auto Op>
void vector_scalar_in(int32_t n, const T* a, T b, T* y) {
  simd::run<T, Vec::template at<Index>, &scalar_in<Index, T, Op>, Vec::positive, false, Vec::template calls<Index>>(
      n, a, y, b);
}

// Sine and cosine, and the integral and fractional parts, a block at a
// time: Pair<T>::block(x, first, second) computes both results of a block
// and gives the lanes the element kernel computes again (an argument or a
// result that is not a normal finite number for the sine and cosine, a
// NaN or an infinity for the parts, whose zeros carry the argument's sign
// here already).
template <class T, int Index>
struct SinCosBlock {
  using V = typename simd::width<T>::vec;
  static constexpr bool by_turns = false;  // a call a block: its results would go through memory
  static unsigned block(V x, V& s, V& c) {
    if constexpr (std::is_same_v<T, double>) {
      const auto r = Index == 2 ? RVN_SL_ENTRY(sincos, d, RVN_SIMD_WD, u10, RVN_SIMD_ISA)(x)
                                : RVN_SL_ENTRY(sincos, d, RVN_SIMD_WD, u35, RVN_SIMD_ISA)(x);
      s = r.x, c = r.y;
    } else {
      const auto r = Index == 2 ? RVN_SL_ENTRY(sincos, f, RVN_SIMD_WF, u10, RVN_SIMD_ISA)(x)
                                : RVN_SL_ENTRY(sincos, f, RVN_SIMD_WF, u35, RVN_SIMD_ISA)(x);
      s = r.x, c = r.y;
    }
#if RVN_VML_TIER >= 7 && RVN_VML_TIER < 9
    // First the least of the three blocks' classes in integer lanes, as the
    // turns take them from memory (fewer operations than the three
    // classifications); only a block with a lane that is not a normal
    // finite number has its lanes told apart.
    using F = simd::field_lanes<T>;
    const auto cx = F::template of<false>(reinterpret_cast<const T*>(&x)),
               cs = F::template of<false>(reinterpret_cast<const T*>(&s)),
               cc = F::template of<false>(reinterpret_cast<const T*>(&c));
    const auto least = cs < cc ? cs : cc;
    if (!F::any_bad(cx < least ? cx : least)) [[likely]] return 0;
#endif
    return simd::special(x) | simd::special(s) | simd::special(c);
  }
};

// The fraction is exact, an integer's a zero of its sign in every
// rounding direction (frac_d, frac_f).
template <class T, int Index>
struct ModfBlock {
  using V = typename simd::width<T>::vec;
  static constexpr bool by_turns = true;
  static auto block(V x, V& whole, V& part) {
    if constexpr (std::is_same_v<T, double>) whole = simd::trunc_d(x), part = simd::fraction_d(x, whole);
    else whole = simd::trunc_f(x), part = simd::fraction_f(x, whole);
    return simd::special_k<simd::kNotFinite>(x);
  }
};

// y1, y2 from a a block at a time; an output that overlaps the input only
// in part goes element by element, as the element kernel does.
template <class T, class Pair, auto Scalar>
void pair_blocks(int32_t n, const T* a, T* y1, T* y2) {
  if (!same_or_apart(a, y1, n) || !same_or_apart(a, y2, n) || !same_or_apart(y1, y2, n)) {
    Scalar(n, a, y1, y2);
    return;
  }
  using V = typename simd::width<T>::vec;
  constexpr int W = simd::width<T>::value;
  const unsigned caller = _mm_getcsr();
  simd::Redone redone;
  // A whole block, or with Part the first count lanes of one.
  auto block = [&]<bool Part>(const T* in, T* o1, T* o2, int count) {
    V r1, r2;
    unsigned bad = Pair::block(simd::load_block<Part>(in, count), r1, r2);
    if constexpr (Part) bad &= (1u << count) - 1u;
    if (bad == 0) [[likely]] {
      simd::store_block<Part>(o1, r1, count), simd::store_block<Part>(o2, r2, count);
      return;
    }
    T v1[W], v2[W];
    simd::store(v1, r1), simd::store(v2, r2);
    for (int k = 0; k < count; ++k) {
      if (bad >> k & 1u) redone.run([&] { Scalar(1, in + k, o1 + k, o2 + k); });
      else o1[k] = v1[k], o2[k] = v2[k];
    }
  };
  int32_t i = 0;
  // Four whole blocks with one test where the form stays in registers:
  // all four are read before any result is stored, so that a turn with a
  // lane to compute again goes block by block over operands that are
  // still there (the first result may be the argument itself).
  if constexpr (Pair::by_turns) {
    for (; i + 4 * W <= n; i += 4 * W) {
      V r1[4], r2[4];
      auto bad = Pair::block(simd::load(a + i), r1[0], r2[0]);
#pragma GCC unroll 3
      for (int k = 1; k < 4; ++k) bad = simd::either(bad, Pair::block(simd::load(a + i + k * W), r1[k], r2[k]));
      if (bad == 0) [[likely]] {
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) simd::store(y1 + i + k * W, r1[k]), simd::store(y2 + i + k * W, r2[k]);
        continue;
      }
#pragma GCC unroll 1
      for (int k = 0; k < 4; ++k) block.template operator()<false>(a + i + k * W, y1 + i + k * W, y2 + i + k * W, W);
    }
  }
  for (; i + W <= n; i += W) block.template operator()<false>(a + i, y1 + i, y2 + i, W);
  if (i < n) block.template operator()<true>(a + i, y1 + i, y2 + i, static_cast<int>(n - i));
  if (_mm_getcsr() != caller) _mm_setcsr(caller);
  redone.finish();
}

template <class T, auto Op> struct PairOf;
template <class T> struct PairOf<T, &R2::SinCos<T>> { template <int I> using at = SinCosBlock<T, I>; };
template <class T> struct PairOf<T, &R2::Modf<T>> { template <int I> using at = ModfBlock<T, I>; };

template <int Index, class T, auto Op>
void vector_two_out(int32_t n, const T* a, T* y1, T* y2) {
  pair_blocks<T, typename PairOf<T, Op>::template at<Index>, &two_out<Index, T, Op>>(n, a, y1, y2);
}

// (k1 a + k2) / (k3 b + k4) in double, a vector at a time: each lane
// rounds as the element does and raises the same flags, so that no
// element is computed again.
template <int Index, class T, auto Op>
void vector_four_scalars_in(int32_t n, const T* a, const T* b, T k1, T k2, T k3, T k4, T* y) {
  with_error_status<false>([&] {
    int32_t i = 0;
    if (same_or_apart(a, y, n) && same_or_apart(b, y, n)) {
      const double c1 = k1, c2 = k2, c3 = k3, c4 = k4;
      for (; i + kLanes <= n; i += kLanes) {
        const lane_doubles num = c1 * widen(a + i) + c2, den = c3 * widen(b + i) + c4;
        narrow(y + i, num / den);
      }
    }
    for (; i < n; ++i) y[i] = Op(a[i], b[i], k1, k2, k3, k4);
  });
}

// The kernel body of each form, and of each real form.
#define RVN_STANDIN_BODY_POWX scalar_in
#define RVN_STANDIN_BODY_1_2 two_out
#define RVN_STANDIN_BODY_LINFRAC four_scalars_in
#define RVN_PAIRS_ELEMENT(p, F, S, form) \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, RVN_STANDIN_BODY_##form, RVN_ELEM(p), RVN_STANDIN_OP_##p(F))
#define RVN_STANDIN_REAL_BODY_POWX scalar_in
#define RVN_STANDIN_REAL_BODY_1_2 vector_two_out
#define RVN_STANDIN_REAL_BODY_LINFRAC vector_four_scalars_in
#define RVN_PAIRS_REAL_0(p, F, S, form) \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, RVN_STANDIN_REAL_BODY_##form, RVN_ELEM(p), RVN_STANDIN_OP_##p(F))
#define RVN_PAIRS_REAL_1(p, F, S, form)                                            \
  struct vector_##p##F {                                                           \
    template <int I> static constexpr auto at = RVN_SLEEF2_VEC(p, F, I);           \
    static constexpr bool positive = RVN_SLEEF2_POSITIVE(F);                       \
    template <int I> static constexpr bool calls = RVN_SLEEF2_CALLS(F, I);         \
  };                                                                               \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, vector_scalar_in, RVN_ELEM(p), vector_##p##F, RVN_STANDIN_OP_##p(F))
#define RVN_PAIRS_KERNEL_s(p, F, S, form) RVN_SL_CAT(RVN_PAIRS_REAL_, RVN_SLEEF2_HAS(F))(p, F, S, form)
#define RVN_PAIRS_KERNEL_d RVN_PAIRS_KERNEL_s
#define RVN_PAIRS_KERNEL_c(p, F, S, form) \
  RVN_CX_VECTOR(p, F)                     \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, complex_scalar, RVN_ELEM(p), vector_##p##F, RVN_STANDIN_OP_##p(F))
#define RVN_PAIRS_KERNEL_z RVN_PAIRS_KERNEL_c
#define RVN_VML_FUNCTION(p, P, F, UF, lf, form, S) RVN_PAIRS_KERNEL_##p(p, F, S, form)
#include "rvn/vml/scalars_and_pairs.def"
#undef RVN_VML_FUNCTION

}  // namespace rvn::standin::vml
