// The loops a user would write for each real vector function, built
// -O3 -ffast-math -mavx2 -mfma (vml_sweep_loops.cpp) so that the compiler calls
// the C library's vector functions where it has them: one row per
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

// The floor of each function the library computes on SLEEF or could: SLEEF's
// function of the accuracy the default mode needs (of the scaled argument
// for the functions in half turns and degrees), called directly over the
// vector at the width of this processor (vml_sweep_floor.cpp). A function
// SLEEF has nothing of that accuracy for has no row.
struct SweepFloor {
  const char* name;
  SweepLoops<double> d;
  SweepLoops<float> s;
};

extern const SweepFloor kSweepFloors[];
extern const int kSweepFloorCount;

// The floors of the correctly rounded functions whose floor is no SLEEF
// function (the reciprocal, the quotient, the root, its reciprocal, the
// round to nearest): the plain loop built without -ffast-math
// (vml_sweep_rounded.cpp), in the same form as kSweepFloors.
extern const SweepFloor kSweepRoundedFloors[];
extern const int kSweepRoundedFloorCount;
