/* Random streams and distributions, stream persistence and summary
   statistics with 64-bit integers.

   A stream holds the state of one basic generator (rvn_vsl_defs.h):

     vslNewStream(&stream, VSL_BRNG_MT19937, seed)
     vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, stream, n, r, mean, sigma)
     vslDeleteStream(&stream)

   Every routine returns a status, 0 on success; a bad argument is reported
   through xerbla with the routine's C name and the argument's position and
   returns -3, -5 (null stream), -1000 (bad generator number) or -1006
   (invalid stream) without drawing anything. The mixed-case names take
   scalars and handles by value; the lower-case and upper-case names with a
   trailing underscore take every argument by address.

   A statistics task (vsldSSNewTask, the editors, vsldSSCompute,
   vslSSDeleteTask) computes the estimates an estimate mask selects on an
   observation matrix of p variables and n observations:

     vsldSSNewTask(&task, &p, &n, &xstorage, x, w, indices)
     vsldSSEditTask(task, VSL_SS_ED_MEAN, mean) or an editor
     vsldSSCompute(task, VSL_SS_MEAN, VSL_SS_METHOD_FAST)
     vslSSDeleteTask(&task)

   Counts, storage codes and index arrays are API integers (rvn_int), the
   data and the estimates of the task's precision.

   Abstract streams take their numbers from the caller's buffer of n
   values and call the call-back to refill it:
     int32_t callback(void *stream, rvn_int *n, <buffer type> *buffer,
                      rvn_int *nmin, rvn_int *nmax, rvn_int *index)
   which returns the count of new values (0 ends the stream). A registered
   generator (vslRegisterBrng) is described by rvn_vsl_brng_properties; its
   functions receive the address of their state (StreamStateSize bytes). */
#ifndef RVN_VSL_H
#define RVN_VSL_H

#include <stdint.h>
#include "rvn_vsl_defs.h"
#include "rvn/kinds.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void *VSLStreamStatePtr;
typedef void *VSLSSTaskPtr;

#include "vsl/declarations.h" /* written by the build from vsl/routines.rows */

#ifdef __cplusplus
}
#endif
#endif
