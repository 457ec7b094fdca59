// The plain CSR loops of sparse_bench.cpp built for this processor (the
// instruction set the machine running the benchmark has): the baseline a
// user who compiles for the machine would set beside the library.
#include "bench/sparse_native_loops.hpp"

void native_csr_mv(rvn_int n, const rvn_int* ptr, const rvn_int* col, const double* val, const double* x, double* y) {
  for (rvn_int i = 0; i < n; ++i) {
    double s = 0;
    for (rvn_int q = ptr[i]; q < ptr[i + 1]; ++q) s += val[q] * x[col[q]];
    y[i] = s;
  }
}

void native_forward(rvn_int n, const rvn_int* ptr, const rvn_int* col, const double* val, const double* x, double* y) {
  for (rvn_int i = 0; i < n; ++i) {
    double s = x[i];
    rvn_int q = ptr[i];
    for (; q < ptr[i + 1] - 1; ++q) s -= val[q] * y[col[q]];
    y[i] = s / val[q];
  }
}

void native_mm8_columns(rvn_int n, const rvn_int* ptr, const rvn_int* col, const double* val, const double* b,
                        double* c) {
  for (rvn_int i = 0; i < n; ++i) {
    double s[8] = {};
    for (rvn_int q = ptr[i]; q < ptr[i + 1]; ++q)
      for (int k = 0; k < 8; ++k) s[k] += val[q] * b[col[q] + k * n];
    for (int k = 0; k < 8; ++k) c[i + k * n] = s[k];
  }
}

void native_mm8_rows(rvn_int n, const rvn_int* ptr, const rvn_int* col, const double* val, const double* b, double* c) {
  for (rvn_int i = 0; i < n; ++i) {
    double s[8] = {};
    for (rvn_int q = ptr[i]; q < ptr[i + 1]; ++q)
      for (int k = 0; k < 8; ++k) s[k] += val[q] * b[col[q] * 8 + k];
    for (int k = 0; k < 8; ++k) c[i * 8 + k] = s[k];
  }
}
