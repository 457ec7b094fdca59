// The loops a user would write for each real vector function, built
// -O3 -ffast-math -mavx2 -mfma (vml_sweep_loops.cpp, kSweepRows) and again
// -O3 -ffast-math -mavx512f -mfma -mprefer-vector-width=512
// (vml_sweep_loops_avx512.cpp, kSweepRowsAvx512, the rows a run of the
// AVX-512 kernels takes: sweep_wide) so that the compiler calls the C
// library's vector functions of that width where it has them: one row per
// function, by the name the function tables give it ("Exp" for vdExp and
// vsExp), with the arguments the benchmark spreads over. A function the
// C library has nothing for has a row without loops.
#pragma once

#include <cstdint>

template <class T> struct SweepLoops {
  void (*one)(int64_t, const T*, T*);
  void (*two)(int64_t, const T*, const T*, T*);
  void (*pair)(int64_t, const T*, T*, T*);
  void (*scalar)(int64_t, const T*, T, T*);
  void (*linear)(int64_t, const T*, const T*, T, T, T, T, T*);
};

struct SweepRow {
  const char* name;
  SweepLoops<double> d;
  SweepLoops<float> s;
  double lo, hi;    // the first operand
  double lo2, hi2;  // the second operand (or the one exponent)
};

extern const SweepRow kSweepRows[];
extern const int kSweepRowCount;
extern const SweepRow kSweepRowsAvx512[];
extern const int kSweepRowCountAvx512;
// The flags each table's loops are built with, as the labels state them.
inline constexpr const char* kSweepLoopFlags = "-O3 -ffast-math -mavx2 -mfma";
inline constexpr const char* kSweepLoopFlagsAvx512 = "-O3 -ffast-math -mavx512f -mfma -mprefer-vector-width=512";

// The floor of each function the library computes on SLEEF or could: SLEEF's
// function of the accuracy the default mode needs (of the scaled argument
// for the functions in half turns and degrees), called directly over the
// vector at the width of the kernels the run takes (vml_sweep_floor.cpp:
// AVX-512's, Sleef_<fn>d8_<acc>avx512f and Sleef_<fn>f16_<acc>avx512f,
// where sweep_wide says so, else AVX2's, Sleef_<fn>d4_<acc>avx2 and
// Sleef_<fn>f8_<acc>avx2), in a form around it (form, "plain" for the
// function alone). A function SLEEF has nothing of that accuracy for has
// no row.
struct SweepFloor {
  const char* name;
  SweepLoops<double> d;
  SweepLoops<float> s;
  const char* form = nullptr;  // null: no SLEEF function (the rounded floors)
  const char* fn = nullptr;
  const char* acc = nullptr;
};
// Whether the run takes the AVX-512 kernels: the processor has them and no
// tier below 9 is forced, so that each tier is timed against baselines of
// its own width.
bool sweep_wide();

extern const SweepFloor kSweepFloors[];
extern const int kSweepFloorCount;

// The floors of the correctly rounded functions whose floor is no SLEEF
// function (the reciprocal, the quotient, the root, its reciprocal, the
// round to nearest): the plain loop built without -ffast-math
// (vml_sweep_rounded.cpp, for AVX2; vml_sweep_rounded_avx512.cpp, the
// rows a run of the AVX-512 kernels takes: sweep_wide), in the same form
// as kSweepFloors; and the flags of each, as the labels state them.
extern const SweepFloor kSweepRoundedFloors[];
extern const int kSweepRoundedFloorCount;
extern const SweepFloor kSweepRoundedFloorsAvx512[];
extern const int kSweepRoundedFloorCountAvx512;
inline constexpr const char* kSweepRoundedFlags = "-O3 -mavx2 -mfma -fno-math-errno -fno-trapping-math";
inline constexpr const char* kSweepRoundedFlagsAvx512 =
    "-O3 -mavx512f -mfma -mprefer-vector-width=512 -fno-math-errno -fno-trapping-math";
