/* Convolution and correlation with 64-bit integers.

   A task is made once for a job (Conv: z = x * y; Corr: z[k] = sum over i
   of x[i] y[k + i]), a precision (s, d: real single and double; c, z:
   complex single and double) and the shapes of x, y and z, then run on
   data any number of times, edited, copied and deleted:

     vsl<p>ConvNewTask(&task, mode, dims, xshape, yshape, zshape)
     vsl<p>ConvNewTask1D(&task, mode, xshape, yshape, zshape)
     vsl<p>ConvNewTaskX(&task, mode, dims, xshape, yshape, zshape, x, xstride)
     vsl<p>ConvNewTaskX1D(&task, mode, xshape, yshape, zshape, x, xstride)
     vsl<p>ConvExec(task, x, xstride, y, ystride, z, zstride)   (and Exec1D)
     vsl<p>ConvExecX(task, y, ystride, z, zstride)              (and ExecX1D)
     vslConvSetMode, vslConvSetInternalPrecision, vslConvSetStart,
     vslConvSetDecimation, vslConvCopyTask, vslConvDeleteTask

   and the same with Corr. Each returns the core's status, 0 on success
   (the values: rvn/core/conv.h). The X forms keep x from creation on.
   Modes: 0 automatic, 1 direct sums, 2 Fourier transforms. A null stride
   array means the dense layout, the first dimension varying fastest; a
   negative stride walks its dimension backwards from the address given.
   The output is z[j] = w[start + j * decimation] in each dimension, 0
   where w has no element; the default start is 0 for convolution and
   1 - (x shape) for correlation (both give the whole result), the default
   decimation 1. The internal precision (1 single, 2 double) defaults to
   the data's.

   Every 64-bit value reaches the core as its low 32 bits. A routine that
   cannot obtain memory for its 32-bit copies returns -2314 without
   computing; a one-dimensional form used on a task of more dimensions
   returns -2307.

   The mixed-case names (vslsConvExec) take handles and scalars by value;
   the lower-case (vslsconvexec), upper-case with an underscore
   (VSLSCONVEXEC_) and lower-case with an underscore (vslsconvexec_) names
   take every argument by address. */
#ifndef RVN_CONV_H
#define RVN_CONV_H

#include "rvn/kinds.h"

#ifdef __cplusplus
extern "C" {
#endif

#include "vsl/conv_declarations.h" /* written by the build from vsl/routines.rows */

#ifdef __cplusplus
}
#endif
#endif
