/* Controls of the core stand-in that only tests use. */
#ifndef RVN_STANDIN_H
#define RVN_STANDIN_H
#include <stdint.h>
#ifdef __cplusplus
extern "C" {
#endif
/* Makes the nth allocation from now (1 = the next one) fail; 0 disarms. */
void rvn_standin_fail_allocation(int64_t nth);
#ifdef __cplusplus
}
#endif
#endif
