// Plain CSR loops built for the processor that runs the benchmark
// (sparse_native_loops.cpp): y = A x, and forward substitution with the
// diagonal ending every row; C = A B for B of 8 columns, column-major
// (leading dimension n) and row-major (8 values a row), each row's 8 sums
// kept in registers.
#pragma once

#include "rvn_types.h"

void native_csr_mv(rvn_int n, const rvn_int* ptr, const rvn_int* col, const double* val, const double* x, double* y);
void native_forward(rvn_int n, const rvn_int* ptr, const rvn_int* col, const double* val, const double* x, double* y);
void native_mm8_columns(rvn_int n, const rvn_int* ptr, const rvn_int* col, const double* val, const double* b,
                        double* c);
void native_mm8_rows(rvn_int n, const rvn_int* ptr, const rvn_int* col, const double* val, const double* b, double* c);
