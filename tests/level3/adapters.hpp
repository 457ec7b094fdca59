// The 32-bit integer adapters of the real triangular multiplies, which no
// public header declares: every integer is a 32-bit value by address.
#pragma once

#include <cstdint>

extern "C" {
void rvn_blas4vml_strmm(const char*, const char*, const char*, const char*, const int32_t*, const int32_t*,
                        const float*, const float*, const int32_t*, float*, const int32_t*);
void rvn_blas4vml_dtrmm(const char*, const char*, const char*, const char*, const int32_t*, const int32_t*,
                        const double*, const double*, const int32_t*, double*, const int32_t*);
void rvn_blas4vml_sptrmm(const char*, const char*, const char*, const char*, const int32_t*, const int32_t*,
                         const float*, const float*, float*, const int32_t*);
void rvn_blas4vml_dptrmm(const char*, const char*, const char*, const char*, const int32_t*, const int32_t*,
                         const double*, const double*, double*, const int32_t*);
}
