// The real functions whose vector kernels vml_vector_element.cpp times
// against their element kernels: the name, the ranges of the operands (the
// second unused for one operand), both kernels and the doubles an element
// takes (2 for a complex one).
#pragma once

#include <cstdint>
#include <vector>

struct VectorElementRow {
  const char* name;
  double lo, hi, lo2, hi2;
  void (*vector)(int32_t n, const double* a, const double* b, double* y);
  void (*element)(int32_t n, const double* a, const double* b, double* y);
  int doubles = 1;
};

// Built for the AVX-512 tier: call only where the processor has it.
const std::vector<VectorElementRow>& vector_element_rows();
inline bool vector_element_tier() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
}
