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

// Empty where the processor lacks the tier the kernels are built for.
const std::vector<VectorElementRow>& vector_element_rows();
