/* Basic types of the 64-bit-integer interface. */
#ifndef RVN_TYPES_H
#define RVN_TYPES_H

#include <stdint.h>

/* The API integer: every count, dimension, leading dimension, increment,
   index and info value that crosses the interface. */
#ifndef RVN_INT
#define RVN_INT int64_t
#endif
typedef RVN_INT rvn_int;
/* The interface is 64-bit throughout: a program built with another width
   (say -DRVN_INT=int) would pass its integers to routines that read eight
   bytes each, so it is stopped here. */
#if defined(__cplusplus) && __cplusplus >= 201103L
static_assert(sizeof(rvn_int) == 8, "rvn_int must be a 64-bit integer");
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
_Static_assert(sizeof(rvn_int) == 8, "rvn_int must be a 64-bit integer");
#else
typedef char rvn_int_must_be_64_bits[sizeof(rvn_int) == 8 ? 1 : -1];
#endif

/* Complex elements, real part first. A caller may supply its own layout-
   compatible types by defining these macros before inclusion. */
#ifndef RVN_Complex8
typedef struct { float real; float imag; } rvn_complex8;
#define RVN_Complex8 rvn_complex8
#endif
#ifndef RVN_Complex16
typedef struct { double real; double imag; } rvn_complex16;
#define RVN_Complex16 rvn_complex16
#endif

/* A selection function returns a logical as an API integer. */
typedef rvn_int (*rvn_sselect3)(const float *, const float *, const float *);
typedef rvn_int (*rvn_cselect2)(const RVN_Complex8 *, const RVN_Complex8 *);
typedef rvn_int (*rvn_sselect2)(const float *, const float *);
typedef rvn_int (*rvn_dselect3)(const double *, const double *, const double *);
typedef rvn_int (*rvn_zselect2)(const RVN_Complex16 *, const RVN_Complex16 *);
typedef rvn_int (*rvn_dselect2)(const double *, const double *);
typedef rvn_int (*rvn_zselect1)(const RVN_Complex16 *);
typedef rvn_int (*rvn_cselect1)(const RVN_Complex8 *);

/* A convolution or correlation task. */
typedef void *rvn_conv_task;

#endif
