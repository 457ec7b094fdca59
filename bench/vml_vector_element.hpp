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

// Built for the AVX-512 tier: call only where vector_element_tier() says
// the processor runs that tier (defined where the code is built for any
// processor).
const std::vector<VectorElementRow>& vector_element_rows();
bool vector_element_tier();
