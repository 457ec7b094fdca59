// Plain loops over a matrix of p variables by n observations
// (vsl_stats_loops.cpp), in either storage: variable i of observation j at
// x[i n + j] (rows) or x[j p + i] (columns). The means, then the unbiased
// variances or the full covariance matrix from the deviations (the
// standard two-pass formulas).
#pragma once

#include <cstddef>

void plain_means(bool rows, std::ptrdiff_t p, std::ptrdiff_t n, const double* x, double* mean);
void plain_variances(bool rows, std::ptrdiff_t p, std::ptrdiff_t n, const double* x, const double* mean, double* var);
void plain_covariance(bool rows, std::ptrdiff_t p, std::ptrdiff_t n, const double* x, const double* mean, double* cov);
