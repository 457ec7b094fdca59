/* A kernel library that fits every processor but holds only the VML state
   entries and the index entry, no function tables. */
#include <stdint.h>

static int32_t status;
static int32_t mode = 2;

int32_t dll_cpu_version(void) { return 3; }
int32_t rvn_vml_kernel_GetTTableIndex(int32_t tier) { return 2; }
int32_t rvn_vml_kernel_SetMode(int32_t m) { int32_t p = mode; mode = m; return p; }
int32_t rvn_vml_kernel_GetMode(void) { return mode; }
int32_t rvn_vml_kernel_SetErrStatus(int32_t s) { int32_t p = status; status = s; return p; }
int32_t rvn_vml_kernel_GetErrStatus(void) { return status; }
