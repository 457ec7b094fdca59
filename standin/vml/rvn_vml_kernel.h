/* The stand-in kernel library's values: what its kernels take, the VML
   modes it knows and the error statuses its kernels set. */
#ifndef RVN_VML_KERNEL_H
#define RVN_VML_KERNEL_H
#include <stdint.h>
#ifdef __cplusplus
extern "C" {
#endif

/* A kernel of the shape s_1i_1o: y[i] = F(a[i]) for 0 <= i < n. */
typedef void (*rvn_vml_kernel_s_1i_1o)(int32_t n, const float *a, float *y);

/* Accuracy field of the VML mode and the table index it selects. Any other
   bits of the mode are kept and returned but select nothing. */
#define RVN_VML_ACCURACY_MASK 0x3
#define RVN_VML_LA 0x1 /* low accuracy: table index 0 */
#define RVN_VML_EP 0x3 /* enhanced performance: table index 1 */
#define RVN_VML_HA 0x2 /* high accuracy, also an accuracy field of 0: table index 2 */
#define RVN_VML_DEFAULT_MODE RVN_VML_HA
#define RVN_VML_TABLE_SIZE 3

/* Statuses a kernel sets when an element meets a domain or range error
   (the most severe of a call wins: domain, singularity, overflow,
   underflow). A call without such an element leaves the status alone. */
#define RVN_VML_STATUS_DOMAIN 1
#define RVN_VML_STATUS_SING 2
#define RVN_VML_STATUS_OVERFLOW 3
#define RVN_VML_STATUS_UNDERFLOW 4

#ifdef __cplusplus
}
#endif
#endif
