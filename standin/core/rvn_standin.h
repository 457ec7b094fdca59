/* Controls of the core stand-in that only tests use. */
#ifndef RVN_STANDIN_H
#define RVN_STANDIN_H
#include <stdint.h>
/* The status (info value or result) with which a stand-in entry answers a
   routine whose computation the stand-in does not have. LAPACKE shifts it
   like every negative info value: its routines answer -1001. */
#define RVN_STANDIN_NOT_COMPUTED (-1000)
/* The info value with which a stand-in entry answers a work array it could
   not allocate: LAPACKE's shift makes it its memory status, -1010. */
#define RVN_STANDIN_NO_MEMORY (-1009)
#ifdef __cplusplus
extern "C" {
#endif
/* Makes the nth allocation from now (1 = the next one) fail; 0 disarms. */
void rvn_standin_fail_allocation(int64_t nth);
/* The number of threads the BLAS computation runs on now. */
int32_t rvn_standin_blas_threads(void);
/* The bytes (and blocks) of released large blocks that the allocator keeps
   for reuse, in every thread's pool and the shared one. */
int64_t rvn_standin_kept_bytes(int32_t* blocks);
#ifdef __cplusplus
}
#endif
#endif
