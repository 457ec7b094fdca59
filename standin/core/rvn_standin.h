/* Controls of the core stand-in that only tests use. */
#ifndef RVN_STANDIN_H
#define RVN_STANDIN_H
#include <stdint.h>
/* The status (info value or result) with which a stand-in entry answers a
   routine whose computation the stand-in does not have. LAPACKE shifts it
   like every negative info value: its routines answer -1001. */
#define RVN_STANDIN_NOT_COMPUTED (-1000)
#ifdef __cplusplus
extern "C" {
#endif
/* Makes the nth allocation from now (1 = the next one) fail; 0 disarms. */
void rvn_standin_fail_allocation(int64_t nth);
/* The number of threads the BLAS computation runs on now. */
int32_t rvn_standin_blas_threads(void);
#ifdef __cplusplus
}
#endif
#endif
