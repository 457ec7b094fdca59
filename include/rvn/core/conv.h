/* The core's convolution and correlation entries: tasks made, edited,
   copied, run and deleted with 32-bit integers. The interface layer and
   the core's stand-in both include this header.

   A task is the core's record behind a caller's handle variable. The
   layer reads one field of it, the dimension count, which heads the
   record; everything after it is the core's own. */
#ifndef RVN_CORE_CONV_H
#define RVN_CORE_CONV_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The head of every task record. */
typedef struct rvn_conv_task_record {
  int32_t dims; /* number of dimensions, 1 or more in a task the core made */
} rvn_conv_task_record;

/* Codes the layer passes at creation. */
enum {
  RVN_CONV_JOB_CONV = 1, /* convolution */
  RVN_CONV_JOB_CORR = 2, /* correlation */
  RVN_CONV_METHOD = 1,   /* the one creation method */
  RVN_CONV_REAL = 1,     /* domain codes */
  RVN_CONV_COMPLEX = 2,
  RVN_CONV_SINGLE = 1, /* precision codes; also the internal-precision values */
  RVN_CONV_DOUBLE = 2
};

/* Task modes: how a task computes. */
enum {
  RVN_CONV_MODE_AUTO = 0,   /* the core chooses by the sizes */
  RVN_CONV_MODE_DIRECT = 1, /* sums of products */
  RVN_CONV_MODE_FFT = 2     /* products of Fourier transforms */
};

/* Edit codes of rvn_conv_edittask. */
enum {
  RVN_CONV_EDIT_MODE = 3,
  RVN_CONV_EDIT_START = 5,
  RVN_CONV_EDIT_DECIMATION = 6,
  RVN_CONV_EDIT_PRECISION = 9
};

/* Statuses: 0 on success, otherwise one of these. */
enum {
  RVN_CONV_OK = 0,
  RVN_CONV_ERROR_NULL_TASK_ADDRESS = -2301, /* no handle variable to store a task in */
  RVN_CONV_ERROR_NULL_TASK = -2302,         /* the handle holds no task */
  RVN_CONV_ERROR_JOB = -2303,               /* job code neither 1 nor 2 */
  RVN_CONV_ERROR_METHOD = -2304,            /* creation method other than 1 */
  RVN_CONV_ERROR_MODE = -2305,              /* unknown task mode */
  RVN_CONV_ERROR_TYPE = -2306,              /* unknown domain or precision code */
  RVN_CONV_ERROR_DIMS = -2307,              /* dimension count below 1 or above 7, or a
                                               one-dimensional call on a task of more */
  RVN_CONV_ERROR_SHAPE = -2308,             /* a shape missing or below 1 */
  RVN_CONV_ERROR_STRIDE = -2309,            /* a stride of 0 */
  RVN_CONV_ERROR_NULL_DATA = -2310,         /* a data address missing */
  RVN_CONV_ERROR_EDIT = -2311,              /* unknown edit code or missing value */
  RVN_CONV_ERROR_DECIMATION = -2312,        /* a decimation below 1 */
  RVN_CONV_ERROR_PRECISION = -2313,         /* internal precision neither 1 nor 2, or
                                               single for double data */
  RVN_CONV_ERROR_MEMORY = -2314,            /* memory could not be obtained */
  RVN_CONV_ERROR_FFT = -2315,               /* no transform plan could be made */
  RVN_CONV_ERROR_NO_X = -2316               /* a call without x data on a task that holds none */
};

/* Largest dimension count a task may have. */
#define RVN_CONV_MAX_DIMS 7

/* The transform length of a dimension in the Fourier mode: the smallest
   length of at least n (x shape + y shape - 1) with no prime factor above
   7, which the transforms handle fastest. */
static inline int64_t rvn_conv_fft_length(int64_t n) {
  if (n < 1) return 1;
  for (int64_t m = n;; ++m) {
    int64_t r = m;
    while (r % 2 == 0) r /= 2;
    while (r % 3 == 0) r /= 3;
    while (r % 5 == 0) r /= 5;
    while (r % 7 == 0) r /= 7;
    if (r == 1) return m;
  }
}

/* Creation: the core stores the new task in *task. Shapes and strides are
   read during the call only. */
int32_t rvn_conv_newtask(void **task, int32_t job, int32_t method, int32_t mode, int32_t domain,
                         int32_t precision, int32_t dims, const int32_t *xshape, const int32_t *yshape,
                         const int32_t *zshape);
/* The same with the first input fixed: the core keeps a copy of x. */
int32_t rvn_conv_newtaskx(void **task, int32_t job, int32_t method, int32_t mode, int32_t domain,
                          int32_t precision, int32_t dims, const int32_t *xshape, const int32_t *yshape,
                          const int32_t *zshape, const void *x, const int32_t *xstride);
/* Execution: z from x (or the task's own x) and y. A null stride array
   means the dense layout, the first dimension varying fastest. */
int32_t rvn_conv_exec(void *task, const void *x, const int32_t *xstride, const void *y, const int32_t *ystride,
                      void *z, const int32_t *zstride);
int32_t rvn_conv_execx(void *task, const void *y, const int32_t *ystride, void *z, const int32_t *zstride);
/* Editing: the value or values at value are read during the call only. */
int32_t rvn_conv_edittask(void *task, int32_t code, const int32_t *value);
int32_t rvn_conv_copytask(void **copy, void *source);
int32_t rvn_conv_deletetask(void **task);

#ifdef __cplusplus
}
#endif
#endif
