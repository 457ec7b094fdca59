/* The DFTI descriptor as the layer and the core share it, the descriptor
   method table, and the core's DFTI entries.

   The layer reads and writes the fields of rvn_dfti_node below, in this
   order; the core keeps its own state behind `core`. A descriptor is a
   chain of nodes of this layout linked through `next`; the handle
   addresses the first. */
#ifndef RVN_CORE_DFT_H
#define RVN_CORE_DFT_H

#include <stddef.h>
#include <stdint.h>

#include "rvn_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The tag of every valid descriptor: the bytes "DFT" and a zero byte. */
#define RVN_DFTI_TAG 0x544644u
#define RVN_DFTI_MAX_RANK 7

/* Statuses. */
#define RVN_DFTI_OK 0
#define RVN_DFTI_MEMORY 1
#define RVN_DFTI_INVALID_CONFIGURATION 2
#define RVN_DFTI_BAD_ARGUMENT 3
#define RVN_DFTI_NULL_POINTER 4
#define RVN_DFTI_BAD_DESCRIPTOR 5
#define RVN_DFTI_UNIMPLEMENTED 6
#define RVN_DFTI_INTERNAL 7
#define RVN_DFTI_INCONSISTENT 8
#define RVN_DFTI_TOO_MANY 9

/* Parameter numbers. */
enum {
  RVN_DFTI_P_FORWARD_DOMAIN = 0, RVN_DFTI_P_DIMENSION = 1, RVN_DFTI_P_LENGTHS = 2,
  RVN_DFTI_P_PRECISION = 3, RVN_DFTI_P_FORWARD_SCALE = 4, RVN_DFTI_P_BACKWARD_SCALE = 5,
  RVN_DFTI_P_NUMBER_OF_TRANSFORMS = 7, RVN_DFTI_P_COMPLEX_STORAGE = 8, RVN_DFTI_P_REAL_STORAGE = 9,
  RVN_DFTI_P_CONJUGATE_EVEN_STORAGE = 10, RVN_DFTI_P_PLACEMENT = 11, RVN_DFTI_P_INPUT_STRIDES = 12,
  RVN_DFTI_P_OUTPUT_STRIDES = 13, RVN_DFTI_P_INPUT_DISTANCE = 14, RVN_DFTI_P_OUTPUT_DISTANCE = 15,
  RVN_DFTI_P_WORKSPACE = 17, RVN_DFTI_P_ORDERING = 18, RVN_DFTI_P_TRANSPOSE = 19,
  RVN_DFTI_P_DESCRIPTOR_NAME = 20, RVN_DFTI_P_PACKED_FORMAT = 21, RVN_DFTI_P_COMMIT_STATUS = 22,
  RVN_DFTI_P_VERSION = 23, RVN_DFTI_P_NUMBER_OF_USER_THREADS = 26, RVN_DFTI_P_THREAD_LIMIT = 27,
  RVN_DFTI_P_DESTROY_INPUT = 28, RVN_DFTI_P_LAST = 28
};

/* Enumeration values. */
enum {
  RVN_DFTI_COMMITTED = 30, RVN_DFTI_UNCOMMITTED = 31, RVN_DFTI_COMPLEX = 32, RVN_DFTI_REAL = 33,
  RVN_DFTI_SINGLE = 35, RVN_DFTI_DOUBLE = 36, RVN_DFTI_COMPLEX_COMPLEX = 39, RVN_DFTI_COMPLEX_REAL = 40,
  RVN_DFTI_REAL_COMPLEX = 41, RVN_DFTI_REAL_REAL = 42, RVN_DFTI_INPLACE = 43, RVN_DFTI_NOT_INPLACE = 44,
  RVN_DFTI_ORDERED = 48, RVN_DFTI_BACKWARD_SCRAMBLED = 49, RVN_DFTI_FORWARD_SCRAMBLED = 50,
  RVN_DFTI_ALLOW = 51, RVN_DFTI_AVOID = 52, RVN_DFTI_CCS_FORMAT = 54, RVN_DFTI_PACK_FORMAT = 55,
  RVN_DFTI_PERM_FORMAT = 56, RVN_DFTI_CCE_FORMAT = 57
};

/* Bit 4 of the option flags: the input may be destroyed. */
#define RVN_DFTI_OPT_DESTROY_INPUT 16u

struct rvn_dfti_node;
typedef struct rvn_dfti_node rvn_dfti_node;

typedef int32_t (*rvn_dfti_compute_fn)(rvn_dfti_node *d, void *a, void *b, void *c, void *e);
typedef int32_t (*rvn_dfti_free_fn)(rvn_dfti_node *d);

/* The method table, slot by slot. */
typedef struct rvn_dfti_methods {
  int32_t (*commit)(rvn_dfti_node *d);                                       /* 0 */
  int32_t (*reserved)(rvn_dfti_node *d);                                     /* 1 */
  int32_t (*get_input_strides)(rvn_dfti_node *d, rvn_int *strides);         /* 2 */
  int32_t (*get_output_strides)(rvn_dfti_node *d, rvn_int *strides);        /* 3 */
  int32_t (*set_input_strides)(rvn_dfti_node *d, const rvn_int *strides);   /* 4 */
  int32_t (*set_output_strides)(rvn_dfti_node *d, const rvn_int *strides);  /* 5 */
  int32_t (*get_lengths)(rvn_dfti_node *d, rvn_int *lengths);               /* 6 */
  int32_t (*get_name)(rvn_dfti_node *d, char *buffer, rvn_int size);        /* 7 */
  int32_t (*set_name)(rvn_dfti_node *d, const char *name, rvn_int length, int32_t pad); /* 8 */
  int32_t (*get_scale)(rvn_dfti_node *d, double *scale, rvn_int parameter); /* 9 */
  int32_t (*set_scale)(rvn_dfti_node *d, rvn_int parameter, double scale);  /* 10 */
  int32_t (*copy)(rvn_dfti_node *d, rvn_dfti_node **copy);                  /* 11 */
  int32_t (*get_input_distance)(rvn_dfti_node *d, rvn_int *value);          /* 12 */
  int32_t (*get_output_distance)(rvn_dfti_node *d, rvn_int *value);         /* 13 */
  int32_t (*get_number_of_transforms)(rvn_dfti_node *d, rvn_int *value);    /* 14 */
  int32_t (*set_input_distance)(rvn_dfti_node *d, rvn_int value);           /* 15 */
  int32_t (*set_output_distance)(rvn_dfti_node *d, rvn_int value);          /* 16 */
  int32_t (*set_number_of_transforms)(rvn_dfti_node *d, rvn_int value);     /* 17 */
  int32_t (*get_thread_limit)(rvn_dfti_node *d, rvn_int *value);            /* 18 */
  int32_t (*set_thread_limit)(rvn_dfti_node *d, rvn_int value);             /* 19 */
} rvn_dfti_methods;

/* One node of a descriptor: the fields the layer uses, in record order. */
struct rvn_dfti_node {
  rvn_dfti_compute_fn forward;
  rvn_dfti_compute_fn backward;
  int32_t buffers;        /* data addresses the compute functions take: 1, 2 or 4 */
  uint32_t state;         /* bit 0 is the core's committed bit */
  uint32_t tag;           /* RVN_DFTI_TAG */
  int32_t commit_status;  /* 30 or 31 */
  int32_t dimension;
  int32_t core_reserved;
  rvn_dfti_free_fn free_fn;
  const rvn_dfti_methods *methods;
  int32_t forward_domain;
  int32_t precision;
  int32_t complex_storage;
  int32_t real_storage;
  int32_t conjugate_even_storage;
  int32_t placement;
  int32_t packed_format;
  int32_t workspace;
  int32_t ordering;
  int32_t transpose;
  rvn_dfti_node *next;
  int32_t user_threads;
  uint32_t options;
  void *core;             /* the core's own state */
};

/* Creators: the letter after create_ is the precision (d, s), the next the
   forward domain (c complex, r real). The md creators take lengths in the
   core's order, fastest dimension first. */
int32_t rvn_dft_dfti_create_dc1d(rvn_dfti_node **handle, rvn_int length);
int32_t rvn_dft_dfti_create_dr1d(rvn_dfti_node **handle, rvn_int length);
int32_t rvn_dft_dfti_create_sc1d(rvn_dfti_node **handle, rvn_int length);
int32_t rvn_dft_dfti_create_sr1d(rvn_dfti_node **handle, rvn_int length);
int32_t rvn_dft_dfti_create_dcmd(rvn_dfti_node **handle, int32_t dimension, const rvn_int *lengths);
int32_t rvn_dft_dfti_create_drmd(rvn_dfti_node **handle, int32_t dimension, const rvn_int *lengths);
int32_t rvn_dft_dfti_create_scmd(rvn_dfti_node **handle, int32_t dimension, const rvn_int *lengths);
int32_t rvn_dft_dfti_create_srmd(rvn_dfti_node **handle, int32_t dimension, const rvn_int *lengths);
int32_t rvn_dft_bless_node_omp(rvn_dfti_node *d);
int32_t rvn_dft_dfti_verbose(rvn_dfti_node *d);
int32_t rvn_dft_dfti_get_version_string(char *buffer, rvn_int size);

/* The core's MPI wrapper table: an array of function addresses, of which
   slots 60 to 63 convert communicators between the caller's form and the
   cluster DFT library's. */
#define RVN_MPI_WRAPPER_SLOTS 64
typedef void *(*rvn_mpi_comm_in_c)(void *const *communicator);
typedef void (*rvn_mpi_comm_out_c)(void *output, void *const *communicator);
typedef void *(*rvn_mpi_comm_in_f)(const void *fortran_communicator);
typedef void (*rvn_mpi_comm_out_f)(void *value, void *const *communicator);
void *const *rvn_serv_get_mpi_wrappers(void);

/* The functions of the cluster DFT library, as its pointer variables hold
   them. */
typedef int64_t (*rvn_cdft_create_fn)(void *communicator, void *handle, int32_t precision, int32_t domain,
                                      rvn_int dimension, ...);
typedef int64_t (*rvn_cdft_handle_fn)(void *handle);
typedef int64_t (*rvn_cdft_value_fn)(void *handle, int32_t parameter, ...);
typedef int64_t (*rvn_cdft_compute_fn)(void *handle, ...);

#ifdef __cplusplus
}
#endif
#endif
