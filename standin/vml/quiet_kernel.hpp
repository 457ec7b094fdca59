// The kernel of the exact functions whose vector forms raise no
// floating-point exception on the lanes they cover: the magnitude, the
// sign, the roundings, the extrema. Such a kernel never reads or writes
// MXCSR (each read waits for every operation before it, which costs more
// than a short vector): the lanes it does not cover are found by
// classifying the operands before anything is computed from them, and a
// block with one goes whole to the element kernel, which keeps the
// caller's flags itself. Other functions and tiers keep the block loop of
// sleef_kernel.hpp.
#pragma once

#include <cstdint>
#include <type_traits>

#include "sleef_kernel.hpp"

namespace rvn::standin::vml::simd {

// Classes as the AVX-512 classification takes them (the only tier with
// quiet forms that classify).
constexpr int kNaN = 0x01 | 0x80;  // quiet and signalling
constexpr int kInfinite = 0x08 | 0x10;
constexpr int kSubnormal = 0x20;  // compares and subtractions raise the denormal flag on them

// The classes of operands (fpclass bits) that Vec does not cover, or -1
// where Vec is no quiet form; 0 for a form that covers every operand: the
// forms of the table's Quiet (forms.hpp).
template <auto Vec> inline constexpr int quiet_rare =
    forms::blocks.quiet != forms::Quiet::classes
        // The sign on a magnitude is bits alone, for every operand.
        ? (forms::blocks.quiet == forms::Quiet::signs && form_in<Vec, &copysign_d, &copysign_f> ? 0 : -1)
    // Quiet::classes. Bits alone: a NaN's magnitude is the element
    // kernel's quiet NaN, the sign goes onto anything as the element kernel
    // puts it.
    : form_in<Vec, &fabs_d, &fabs_f> ? kNaN
    : form_in<Vec, &copysign_d, &copysign_f> ? 0
    // Compares, and roundings by one instruction.
    : form_in<Vec, &fmax_d, &fmax_f, &fmin_d, &fmin_f, &maxmag_d, &maxmag_f, &maxmag_d_la, &maxmag_f_la,
              &minmag_d, &minmag_f, &minmag_d_la, &minmag_f_la, &floor_d, &floor_f, &ceil_d, &ceil_f,
              &trunc_d, &trunc_f, &rint_d, &rint_f, &rint_d_la, &rint_f_la, &nearbyint_d, &nearbyint_f,
              &nearbyint_d_la, &nearbyint_f_la, &round_d, &round_f>
        ? kNaN | kSubnormal
    // The fraction's subtraction: an infinity less itself is invalid.
    : form_in<Vec, &frac_d, &frac_f, &frac_d_la, &frac_f_la> ? kNaN | kInfinite | kSubnormal
                                                            : -1;

// The lanes of a block, of one operand or two, of the classes Rare.
template <int Rare, class V, class B> inline auto rare_lanes(V x, B second) {
  if constexpr (std::is_same_v<B, None>) return special_k<Rare>(x);
  else return either(special_k<Rare>(x), special_k<Rare>(second));
}

// The second operand's lanes of a whole block, none for one operand.
inline None second_lanes(None) { return {}; }
template <class S> inline auto second_lanes(S b) { return lanes(b); }

template <class T, auto Vec, class V, class B> inline V quiet_result(V x, B second) {
  if constexpr (std::is_same_v<B, None>) return Vec(x);
  else return Vec(x, second);
}

// One block of count lanes (all of them unless Part): computed and stored
// where no operand is rare, else computed whole by the element kernel.
template <class T, auto Vec, auto Scalar, int Rare, bool Part = false, class B>
[[gnu::always_inline]] inline void quiet_block(const T* in, B second, T* out, int count, Redone& redone) {
  const auto x = load_block<Part>(in, count);
  if constexpr (Rare != 0) {
    unsigned rare;
    if constexpr (std::is_same_v<B, None>) rare = rare_lanes<Rare>(x, None{});
    else rare = rare_lanes<Rare>(x, lanes<Part>(second, count));
    if constexpr (Part) rare &= (1u << count) - 1u;  // the padding is ones
    if (rare != 0) [[unlikely]] {
      redone.run([&] {
        if constexpr (std::is_same_v<B, None>) Scalar(count, in, out);
        else Scalar(count, in, second, out);
      });
      return;
    }
  }
  if constexpr (std::is_same_v<B, None>) store_block<Part>(out, quiet_result<T, Vec>(x, None{}), count);
  else store_block<Part>(out, quiet_result<T, Vec>(x, lanes<Part>(second, count)), count);
}

// y = f(a) or f(a, b) as run() gives it, in the same block order: four
// whole blocks with one test of their operands where the output is the
// operands or apart from them, then single blocks, then the short rest.
template <class T, auto Vec, auto Scalar, class B>
inline void quiet_run(int32_t n, const T* a, T* y, B b) {
  constexpr int W = width<T>::value;
  constexpr int Rare = quiet_rare<Vec>;
  using V = typename width<T>::vec;
  Redone redone;
  int32_t i = 0;
  bool apart = same_or_apart(a, y, n);
  if constexpr (std::is_pointer_v<B>) apart = apart && same_or_apart(b, y, n);
  if (apart) {
    for (; i + 4 * W <= n; i += 4 * W) {
      V x[4];
      decltype(second_lanes(b)) z[4];
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) x[k] = load(a + i + k * W), z[k] = second_lanes(at(b, i + k * W));
      if constexpr (Rare != 0) {
        auto rare = rare_lanes<Rare>(x[0], z[0]);
#pragma GCC unroll 3
        for (int k = 1; k < 4; ++k) rare = either(rare, rare_lanes<Rare>(x[k], z[k]));
        if (rare != 0) [[unlikely]] {
#pragma GCC unroll 1
          for (int k = 0; k < 4; ++k) quiet_block<T, Vec, Scalar, Rare>(a + i + k * W, at(b, i + k * W), y + i + k * W, W, redone);
          continue;
        }
      }
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) store(y + i + k * W, quiet_result<T, Vec>(x[k], z[k]));
    }
  }
  for (; i + W <= n; i += W) quiet_block<T, Vec, Scalar, Rare>(a + i, at(b, i), y + i, W, redone);
  if (i < n) quiet_block<T, Vec, Scalar, Rare, true>(a + i, at(b, i), y + i, static_cast<int>(n - i), redone);
  redone.finish();
}

// Forms watched by their flags (on every tier below AVX-512, where a
// classification of every block costs several times the form itself):
// forms whose every result is the element kernel's wherever the vector
// code raises none of the four error flags (invalid, divide by zero,
// overflow, underflow). A quiet NaN gives itself, as the element kernel
// gives it; a compare of a NaN, an infinity less itself, a signalling NaN
// and every range error raise one of them. A denormal operand raises the
// denormal flag alone, which is put back. Where the table's
// watched_forms says so.
template <auto Vec> inline constexpr bool watched = forms::blocks.watched_forms && form_in<Vec,
    // Compares that signal on a NaN, and the roundings by one instruction
    // (a quiet NaN rounds to itself).
    &fmax_d, &fmax_f, &fdim_d, &fdim_f, &fmin_d, &fmin_f, &maxmag_d, &maxmag_f, &maxmag_d_la, &maxmag_f_la,
    &minmag_d, &minmag_f, &minmag_d_la, &minmag_f_la, &floor_d, &floor_f, &ceil_d, &ceil_f, &trunc_d, &trunc_f,
    &rint_d, &rint_f, &rint_d_la, &rint_f_la, &nearbyint_d, &nearbyint_f, &nearbyint_d_la, &nearbyint_f_la,
    // The round's and the fraction's subtractions: an infinity less its
    // integral part is invalid, a quiet NaN goes through as itself.
    &round_d, &round_f, &frac_d, &frac_f, &frac_d_la, &frac_f_la,
    // One correctly rounded operation each, in the element type's lanes.
    &sqrt_d, &sqrt_f, &sqr_d, &sqr_f, &inv_d, &inv_f>;

// Watched forms that are watched in place too (the operands kept aside a
// piece at a time): all but the root and the reciprocal, whose division
// unit bounds the block loop as much as the watched one, so that the
// copy of the operands is a loss.
template <auto Vec>
inline constexpr bool watched_in_place_pays = watched<Vec> && !form_in<Vec, &sqrt_d, &sqrt_f, &inv_d, &inv_f>;

// The form the watched kernel runs with MXCSR's direction toward zero,
// where one is shorter than Vec: Vec itself where none is (the loop then
// runs in the caller's direction).
template <auto Vec> struct CallersDirectionForm {
  static constexpr auto form = Vec;
  static constexpr bool own = false;
};
template <auto Vec> struct TowardZeroForm : CallersDirectionForm<Vec> {};
template <auto Own> struct OwnTowardZeroForm {
  static constexpr auto form = Own;
  static constexpr bool own = true;
};
// Where the table's toward_zero_forms says so:
template <auto Vec, auto Own>
using TowardZeroWhere =
    std::conditional_t<forms::blocks.toward_zero_forms, OwnTowardZeroForm<Own>, CallersDirectionForm<Vec>>;
// the round to nearest by one sum and one rounding instruction;
template <> struct TowardZeroForm<&round_d> : TowardZeroWhere<&round_d, &round_d_toward_zero> {};
template <> struct TowardZeroForm<&round_f> : TowardZeroWhere<&round_f, &round_f_toward_zero> {};
// the fraction by one difference and its sign, in every mode.
template <> struct TowardZeroForm<&frac_d> : TowardZeroWhere<&frac_d, &frac_d_toward_zero> {};
template <> struct TowardZeroForm<&frac_f> : TowardZeroWhere<&frac_f, &frac_f_toward_zero> {};
template <> struct TowardZeroForm<&frac_d_la> : TowardZeroWhere<&frac_d_la, &frac_d_toward_zero> {};
template <> struct TowardZeroForm<&frac_f_la> : TowardZeroWhere<&frac_f_la, &frac_f_toward_zero> {};
// Told by a flag: two functions' addresses compared are not a constant
// expression in every build (the unoptimised, instrumented one).
template <auto Vec> inline constexpr auto toward_zero_form = TowardZeroForm<Vec>::form;
template <auto Vec> inline constexpr bool runs_toward_zero = TowardZeroForm<Vec>::own;

// A block's operand as a register of its own: the compiler would else
// read it from memory again for each operation of a form that takes it
// twice (the extrema take both operands both ways), which costs a form
// bound by its loads and stores a third more.
template <class V> [[gnu::always_inline]] inline V held(V v) {
  asm("" : "+x"(v));
  return v;
}
inline None held(None) { return {}; }
template <class T, auto Vec, class B> [[gnu::always_inline]] inline auto held_result(const T* a, B b, int32_t i) {
  return quiet_result<T, Vec>(held(load(a + i)), held(second_lanes(at(b, i))));
}

// y = Vec(a) or Vec(a, b) over the whole vectors, without a test, into an
// output apart from the operands, with MXCSR's error flags cleared where
// the caller had any; true if the code raised none of them (then every
// result stands), false if it raised one: then MXCSR is the caller's
// again and the operands are as they were, for the block loop to compute
// everything again. MXCSR is read twice, whatever n; for a form with one
// of the direction toward zero it is also written twice, that form
// computing the loop in that direction and the caller's given back.
template <class T, auto Vec, class B>
[[gnu::always_inline]] inline bool watched_loop(int32_t n, const T* a, T* y, B b) {
  constexpr unsigned kFlags = 0x3f, kErrors = 0x1d;  // as with_error_status takes them
  constexpr int W = width<T>::value;
  constexpr auto F = toward_zero_form<Vec>;
  constexpr unsigned kTowardZero = runs_toward_zero<Vec> ? 0x6000 : 0;  // MXCSR's direction bits
  const unsigned caller = _mm_getcsr();
  if (kTowardZero != 0) _mm_setcsr((caller & kErrors ? caller & ~kFlags : caller) | kTowardZero);
  else if (caller & kErrors) [[unlikely]]
    _mm_setcsr(caller & ~kFlags);
  int32_t i = 0;
  // A first block where the output does not start on a vector boundary,
  // then the blocks from its first element that does: the stores never
  // straddle two lines of the cache (which costs the stores of a short
  // vector more than the block computed twice; the elements both give are
  // the same, and the output is apart from the operands).
  constexpr uintptr_t kBytes = sizeof(typename width<T>::vec);
  if (const uintptr_t skew = reinterpret_cast<uintptr_t>(y) % kBytes; skew != 0 && n > W) {
    store(y, held_result<T, F>(a, b, 0));
    i = static_cast<int32_t>((kBytes - skew) / sizeof(T));
  }
  // Four blocks a step, so that the loop's counting is paid once for four
  // and its speed depends less on where its code falls.
  for (; i + 4 * W <= n; i += 4 * W) {
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) store(y + i + k * W, held_result<T, F>(a, b, i + k * W));
  }
  for (; i + W <= n; i += W) store(y + i, held_result<T, F>(a, b, i));
  if (i < n) {
    const int count = static_cast<int>(n - i);
    if constexpr (std::is_same_v<B, None>) store_part(y + i, F(load_part(a + i, count)), count);
    else store_part(y + i, F(load_part(a + i, count), lanes<true>(at(b, i), count)), count);
  }
  const unsigned after = _mm_getcsr();
  if (after != caller) _mm_setcsr(caller);
  return (after & kErrors) == 0;
}
// Where the loop's code goes, as measured at AVX2 (n = 1000), where
// either placement runs some of these loops up to half as fast again as
// another: of a form of two operands in a function of its own, of one run
// in the direction toward zero in one whose loops start on a line of the
// cache, of any other form of one operand in its kernel's function.
template <class T, auto Vec, class B> [[gnu::noinline]] bool watched_run_apart(int32_t n, const T* a, T* y, B b) {
  return watched_loop<T, Vec>(n, a, y, b);
}
template <class T, auto Vec>
[[gnu::noinline, gnu::optimize("align-loops=64")]] bool watched_run_aligned(int32_t n, const T* a, T* y, None b) {
  return watched_loop<T, Vec>(n, a, y, b);
}
template <class T, auto Vec, class B> [[gnu::always_inline]] inline bool watched_run(int32_t n, const T* a, T* y, B b) {
  if constexpr (!std::is_same_v<B, None>) return watched_run_apart<T, Vec>(n, a, y, b);
  else if constexpr (runs_toward_zero<Vec>) return watched_run_aligned<T, Vec>(n, a, y, b);
  else return watched_loop<T, Vec>(n, a, y, b);
}

// The same with the output one of the operands (y == a, or y == b): a
// chunk at a time, the chunk's old contents kept aside as they are read
// and MXCSR read after each chunk. The count of elements whose results
// stand: n, or the start of the first chunk that raised an error flag,
// whose operands are then back in y and MXCSR the caller's, for the block
// loop to compute that chunk and the rest.
template <class T, auto Vec, class B>
inline int32_t watched_in_place(int32_t n, const T* a, T* y, B b) {
  constexpr unsigned kFlags = 0x3f, kErrors = 0x1d;
  constexpr int W = width<T>::value;
  constexpr int32_t kChunk = 8192 / sizeof(T);
  alignas(64) T kept[kChunk];
  const unsigned caller = _mm_getcsr();
  if (caller & kErrors) [[unlikely]]
    _mm_setcsr(caller & ~kFlags);
  unsigned after = caller;
  for (int32_t c = 0; c < n; c += kChunk) {
    const int32_t m = n - c < kChunk ? n - c : kChunk;
    int32_t i = 0;
#pragma GCC unroll 4
    for (; i + W <= m; i += W) {
      const int32_t j = c + i;
      store(kept + i, load(y + j));
      store(y + j, quiet_result<T, Vec>(load(a + j), second_lanes(at(b, j))));
    }
    if (i < m) {
      const int32_t j = c + i;
      const int count = static_cast<int>(m - i);
      store_part(kept + i, load_part(y + j, count), count);
      if constexpr (std::is_same_v<B, None>) store_part(y + j, Vec(load_part(a + j, count)), count);
      else store_part(y + j, Vec(load_part(a + j, count), lanes<true>(at(b, j), count)), count);
    }
    after = _mm_getcsr();
    if (after & kErrors) [[unlikely]] {
      for (int32_t k = 0; k < m; ++k) y[c + k] = kept[k];
      _mm_setcsr(caller);
      return c;
    }
  }
  if (after != caller) _mm_setcsr(caller);
  return n;
}

// Forms screened by their operands' bits (tier 7): the magnitude, which
// raises nothing on any operand but whose NaN results are not the element
// kernel's (the element kernel keeps a NaN's sign and quiets a signalling
// one, raising invalid). Four blocks' operands are screened together in
// integer lanes before they are stored, which reads no status word and
// raises nothing: each lane's magnitude bits, their unsigned maximum over
// the four blocks in 32-bit lanes, one compare with the largest that is no
// NaN (of a double, of its upper half, where its exponent field lies: no
// NaN and no infinity). Four blocks with a lane beyond it
// go block by block, a block with one whole to the element kernel, as the
// quiet kernel does; every other result is the vector form's. The block
// loop tests each block's results instead, and reads MXCSR twice, each
// read costing about a tenth of the magnitude of a thousand floats.
// (The roundings by one instruction take the same screen at two integer
// operations a block, which costs them more than the watched kernel's two
// reads at n = 1000: they stay watched.)
// Where the table's screened_forms says so.
template <auto Vec> inline constexpr bool screened = forms::blocks.screened_forms && form_in<Vec, &fabs_d, &fabs_f>;

// The bits a lane is screened by (its magnitude's, the form's own result),
// and whether the maximum of them over blocks has a lane beyond the
// largest that passes: of a double, the upper half's alone, whose maximum
// is the upper halves' (the lower halves' are left out after it).
inline vi screen_bits(vf x) { return (vi)abs_f(x); }
inline vi screen_bits(vd x) { return (vi)abs_d(x); }
template <class T> inline constexpr int kScreenPasses = std::is_same_v<T, float> ? 0x7f800000 : 0x7fefffff;
template <class T> inline bool screen_fails(vi bits) {
  if constexpr (std::is_same_v<T, double>) bits = (vi)((vu)bits & (vu)(vi{} + 0x7fffffff00000000ll));
  return any((vu)((vif)bits > (vif{} + kScreenPasses<T>)));
}

// One block of count lanes (all of them unless Part).
template <class T, auto Vec, auto Scalar, bool Part = false>
[[gnu::always_inline]] inline void screened_block(const T* in, T* out, int count, Redone& redone) {
  const auto x = load_block<Part>(in, count);  // the padding is ones
  if (screen_fails<T>(screen_bits(x))) [[unlikely]] {
    redone.run([&] { Scalar(count, in, out); });
    return;
  }
  store_block<Part>(out, Vec(x), count);
}

// y = Vec(a) in the block order of run(): four whole blocks a step where
// the output is the operands or apart from them, then single blocks, then
// the short rest.
template <class T, auto Vec, auto Scalar>
inline void screened_run(int32_t n, const T* a, T* y) {
  constexpr int W = width<T>::value;
  using V = typename width<T>::vec;
  Redone redone;
  int32_t i = 0;
  if (same_or_apart(a, y, n)) {
    for (; i + 4 * W <= n; i += 4 * W) {
      V x[4];
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) x[k] = load(a + i + k * W);
      const vi bits = (vi)max_words(max_words((vuf)screen_bits(x[0]), (vuf)screen_bits(x[1])),
                                    max_words((vuf)screen_bits(x[2]), (vuf)screen_bits(x[3])));
      if (screen_fails<T>(bits)) [[unlikely]] {
#pragma GCC unroll 1
        for (int k = 0; k < 4; ++k) screened_block<T, Vec, Scalar>(a + i + k * W, y + i + k * W, W, redone);
        continue;
      }
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) store(y + i + k * W, Vec(x[k]));
    }
  }
  for (; i + W <= n; i += W) screened_block<T, Vec, Scalar>(a + i, y + i, W, redone);
  if (i < n) screened_block<T, Vec, Scalar, true>(a + i, y + i, static_cast<int>(n - i), redone);
  redone.finish();
}

// Forms of one correctly rounded operation in the division or root unit
// that raise the inexact flag alone on every operand within a range of
// bits (where the table's inexact_alone_forms says so): there MXCSR is read once, before the loop, and not after
// it, where the caller's inexact flag is raised already (as it is in
// nearly every program once it has rounded anything), for the loop then
// leaves MXCSR as it found it. The operands are screened a turn of four
// blocks at a time before anything is computed from them, in integer
// lanes beside the unit the form waits on: their bits (with Magnitude
// the sign bit cleared) less Low, as an unsigned number, below Span.
// Of a double the upper half alone is screened, where its exponent field
// and sign lie, so that a range is whole binades.
struct OperandRange {
  bool magnitude;
  uint32_t low, span;
};
template <auto Vec> inline constexpr OperandRange kRaisesInexactAlone{false, 0, 0};
// The root and its reciprocal: positive normal finite numbers, whose root
// lies in [2^-63, 2^64) for a float (2^-511, 2^512) for a double; the
// reciprocal of high accuracy from 2^-80 (2^-900) on, where its
// corrections stay normal.
template <> inline constexpr OperandRange kRaisesInexactAlone<&sqrt_f>{false, 0x00800000u, 0x7f000000u};
template <> inline constexpr OperandRange kRaisesInexactAlone<&sqrt_d>{false, 0x00100000u, 0x7fe00000u};
template <> inline constexpr OperandRange kRaisesInexactAlone<&invsqrt_f>{false, 0x17800000u, 0x68000000u};
template <> inline constexpr OperandRange kRaisesInexactAlone<&invsqrt_d>{false, 0x07b00000u, 0x78400000u};
template <> inline constexpr OperandRange kRaisesInexactAlone<&invsqrt_f_la>{false, 0x00800000u, 0x7f000000u};
template <> inline constexpr OperandRange kRaisesInexactAlone<&invsqrt_d_la>{false, 0x00100000u, 0x7fe00000u};
// The reciprocal: magnitudes in [2^-126, 2^126) ([2^-1022, 2^1022)),
// whose reciprocals are normal.
template <> inline constexpr OperandRange kRaisesInexactAlone<&inv_f>{true, 0x00800000u, 0x7e000000u};
template <> inline constexpr OperandRange kRaisesInexactAlone<&inv_d>{true, 0x00100000u, 0x7fc00000u};
// (The square, a multiplication, pays more for the screen than for the
// second read: it stays watched.)
template <auto Vec>
inline constexpr bool inexact_alone = forms::blocks.inexact_alone_forms && kRaisesInexactAlone<Vec>.span != 0;

// A block's bits less the range's low end, in the units that screen it.
template <class T, OperandRange R> inline vi range_offset(typename width<T>::vec x) {
  if constexpr (std::is_same_v<T, float>) {
    vi bits = (vi)x;
    if constexpr (R.magnitude) bits = (vi)((vu)bits & (vu)(vif{} + 0x7fffffff));
    return (vi)((vuf)bits - (vuf)(vif{} + static_cast<int>(R.low)));
  } else {
    vi bits = (vi)x;
    if constexpr (R.magnitude) bits = (vi)((vu)bits & (vu)(vi{} + 0x7fffffffffffffffll));
    // A 64-bit difference with a zero lower half: the upper half is the
    // upper half's difference.
    return (vi)((vu)bits - (vu)(vi{} + static_cast<long long>(uint64_t{R.low} << 32)));
  }
}
// Whether the unsigned maximum of offsets has a screened unit at or
// beyond the span.
template <class T, OperandRange R> inline bool out_of_range(vi most) {
  const vi last = (vi)(vif{} + static_cast<int>(R.span - 1u));
  vi beyond = (vi)((vu)max_words((vuf)most, (vuf)last) ^ (vu)last);
  if constexpr (std::is_same_v<T, double>) beyond = (vi)((vu)beyond & (vu)(vi{} + static_cast<long long>(0xffffffff00000000ull)));
  return any((vu)beyond);
}

// y = Vec(a) from the start for as long as the operands are within the
// form's range: four blocks a step, then single blocks, then the short
// rest (its padding, ones, is within every range). Returns the elements
// done: n, or the start of the first step with an operand beyond the
// range (0 where that is the first block), with MXCSR then the caller's again and nothing computed from
// that step on, for the usual kernel to do the rest. y may be a or apart
// from it: each step's operands are read before its results are stored.
template <class T, auto Vec>
inline int32_t inexact_alone_run(int32_t n, const T* a, T* y) {
  constexpr OperandRange R = kRaisesInexactAlone<Vec>;
  constexpr unsigned kInexact = 0x20;
  constexpr int W = width<T>::value;
  using V = typename width<T>::vec;
  const unsigned caller = _mm_getcsr();
  int32_t i = 0;
  auto stop = [&] {
    if (!(caller & kInexact)) _mm_setcsr(caller);
    return i;
  };
  // Into an output apart from the operands, a first block where the
  // output does not start on a vector boundary, then the blocks from its
  // first element that does, as watched_run stores them.
  constexpr uintptr_t kBytes = sizeof(V);
  if (const uintptr_t skew = reinterpret_cast<uintptr_t>(y) % kBytes; skew != 0 && n > W && disjoint(a, y, n)) {
    const V x = load(a);
    if (out_of_range<T, R>(range_offset<T, R>(x))) [[unlikely]]
      return stop();
    store(y, Vec(x));
    i = static_cast<int32_t>((kBytes - skew) / sizeof(T));
  }
  for (; i + 4 * W <= n; i += 4 * W) {
    V x[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) x[k] = load(a + i + k * W);
    const vi most = (vi)max_words(max_words((vuf)range_offset<T, R>(x[0]), (vuf)range_offset<T, R>(x[1])),
                                  max_words((vuf)range_offset<T, R>(x[2]), (vuf)range_offset<T, R>(x[3])));
    if (out_of_range<T, R>(most)) [[unlikely]]
      return stop();
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) store(y + i + k * W, Vec(x[k]));
  }
  for (; i + W <= n; i += W) {
    const V x = load(a + i);
    if (out_of_range<T, R>(range_offset<T, R>(x))) [[unlikely]]
      return stop();
    store(y + i, Vec(x));
  }
  if (i < n) {
    const int count = static_cast<int>(n - i);
    const V x = load_part(a + i, count);
    if (out_of_range<T, R>(range_offset<T, R>(x))) [[unlikely]]
      return stop();
    store_part(y + i, Vec(x), count);
  }
  // A caller without the inexact flag gets MXCSR back as it was.
  if (!(caller & kInexact)) [[unlikely]] {
    if (_mm_getcsr() != caller) _mm_setcsr(caller);
  }
  return n;
}

// The kernel of an exact function: the screened one where Vec is
// screened, the quiet one where it is a quiet form, the watched one where
// it is watched and the output is apart from the operands or one of them,
// else the block loop.
template <class T, auto Vec, auto Scalar, bool Positive, bool Exact, bool Calls = false, class B>
inline void run_exact(int32_t n, const T* a, T* y, B b) {
  if constexpr (inexact_alone<Vec>) {
    static_assert(std::is_same_v<B, None>, "the forms of one range take one operand");
    if (same_or_apart(a, y, n)) {
      const int32_t done = inexact_alone_run<T, Vec>(n, a, y);
      if (done == n) return;
      n -= done, a += done, y += done;
    }
  }
  if constexpr (screened<Vec>) {
    static_assert(std::is_same_v<B, None>, "the screened forms take one operand");
    screened_run<T, Vec, Scalar>(n, a, y);
    return;
  }
  if constexpr (quiet_rare<Vec> >= 0) {
    quiet_run<T, Vec, Scalar>(n, a, y, b);
  } else {
    if constexpr (watched<Vec>) {
      bool apart = disjoint(a, y, n), same = a == y;
      if constexpr (std::is_pointer_v<B>) {
        const bool b_apart = disjoint(b, y, n);
        same = (same && (b_apart || b == y)) || (apart && b == y);
        apart = apart && b_apart;
      }
      if (apart) {
        if (watched_run<T, Vec>(n, a, y, b)) return;
      } else if (watched_in_place_pays<Vec> && same) {
        const int32_t done = watched_in_place<T, Vec>(n, a, y, b);
        if (done == n) return;
        run<T, Vec, Scalar, Positive, Exact, Calls>(n - done, a + done, y + done, at(b, done));
        return;
      }
    }
    run<T, Vec, Scalar, Positive, Exact, Calls>(n, a, y, b);
  }
}
template <class T, auto Vec, auto Scalar, bool Exact = false, bool Calls = false>
void kernel_exact(int32_t n, const T* a, T* y) {
  run_exact<T, Vec, Scalar, false, Exact, Calls>(n, a, y, None{});
}

}  // namespace rvn::standin::vml::simd
