/* The C interface to LAPACK under its usual header name. */
#include "rvn_lapacke.h"
