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
// The quantiles of the nq orders of each variable, interpolating between the
// order statistics around (n - 1) q: each variable copied, then one
// std::nth_element for each order statistic a quantile reads, in ascending
// order over what is left above the last one placed.
void selection_quantiles(bool rows, std::ptrdiff_t p, std::ptrdiff_t n, const double* x, std::ptrdiff_t nq,
                         const double* order, double* q);
