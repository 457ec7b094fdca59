// Plain CSR loops built for the processor that runs the benchmark
// (sparse_native_loops.cpp): y = A x, and forward substitution with the
// diagonal ending every row.
#pragma once

#include "rvn_types.h"

void native_csr_mv(rvn_int n, const rvn_int* ptr, const rvn_int* col, const double* val, const double* x, double* y);
void native_forward(rvn_int n, const rvn_int* ptr, const rvn_int* col, const double* val, const double* x, double* y);
