// The baseline loops of vml_mvec_bench.cpp (vml_mvec_loops.cpp): included
// once at namespace scope for the loops built for AVX2, and once within
// namespace avx512 for the same loops built for AVX-512
// (vml_mvec_loops_avx512.cpp); so no include guard. <cstdint> comes first.
void mvec_exp(int64_t n, const double* a, double* y);
void mvec_sin(int64_t n, const float* a, float* y);
void mvec_add(int64_t n, const double* a, const double* b, double* y);
void mvec_log(int64_t n, const double* a, double* y);
void mvec_pow(int64_t n, const double* a, const double* b, double* y);
void mvec_powf(int64_t n, const float* a, const float* b, float* y);
void mvec_invsqrt(int64_t n, const double* a, double* y);
void mvec_invsqrtf(int64_t n, const float* a, float* y);
void mvec_invcbrt(int64_t n, const double* a, double* y);
void mvec_pow2o3(int64_t n, const double* a, double* y);
void mvec_pow3o2(int64_t n, const double* a, double* y);
void mvec_cdfnorm(int64_t n, const double* a, double* y);
void mvec_asinpi(int64_t n, const double* a, double* y);
void mvec_atanpi(int64_t n, const double* a, double* y);
void mvec_atan2pi(int64_t n, const double* a, const double* b, double* y);
void mvec_rint(int64_t n, const double* a, double* y);
void mvec_frac(int64_t n, const double* a, double* y);
void mvec_logb(int64_t n, const double* a, double* y);
void mvec_maxmag(int64_t n, const double* a, const double* b, double* y);
void mvec_sincos(int64_t n, const double* a, double* s, double* c);
void mvec_modf(int64_t n, const double* a, double* w, double* f);
void mvec_linearfrac(int64_t n, const double* a, const double* b, double k1, double k2, double k3, double k4,
                     double* y);
void mvec_sind(int64_t n, const double* a, double* y);
void mvec_tanpi(int64_t n, const double* a, double* y);
void mvec_tand(int64_t n, const double* a, double* y);
void mvec_cdfnorminv(int64_t n, const double* a, double* y);
void mvec_erfinv(int64_t n, const double* a, double* y);
void mvec_erfcinv(int64_t n, const double* a, double* y);
