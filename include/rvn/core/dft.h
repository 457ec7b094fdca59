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
#include "rvn/dfti_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The tag of every valid descriptor: the bytes "DFT" and a zero byte. */
#define RVN_DFTI_TAG 0x544644u
#define RVN_DFTI_MAX_RANK 7

/* Statuses, parameter numbers and enumeration values, under the core's
   names: the values are those of the published header. */
#define RVN_DFTI_OK DFTI_NO_ERROR
#define RVN_DFTI_MEMORY DFTI_MEMORY_ERROR
#define RVN_DFTI_INVALID_CONFIGURATION DFTI_INVALID_CONFIGURATION
#define RVN_DFTI_BAD_ARGUMENT DFTI_BAD_ARGUMENT
#define RVN_DFTI_NULL_POINTER DFTI_CORE_ERROR
#define RVN_DFTI_BAD_DESCRIPTOR DFTI_BAD_DESCRIPTOR
#define RVN_DFTI_UNIMPLEMENTED DFTI_UNIMPLEMENTED
#define RVN_DFTI_INTERNAL DFTI_INTERNAL_ERROR
#define RVN_DFTI_INCONSISTENT DFTI_INCONSISTENT_CONFIGURATION
#define RVN_DFTI_TOO_MANY DFTI_TOO_MANY_TRANSFORMS

enum {
  RVN_DFTI_P_FORWARD_DOMAIN = DFTI_FORWARD_DOMAIN, RVN_DFTI_P_DIMENSION = DFTI_DIMENSION,
  RVN_DFTI_P_LENGTHS = DFTI_LENGTHS, RVN_DFTI_P_PRECISION = DFTI_PRECISION,
  RVN_DFTI_P_FORWARD_SCALE = DFTI_FORWARD_SCALE, RVN_DFTI_P_BACKWARD_SCALE = DFTI_BACKWARD_SCALE,
  RVN_DFTI_P_NUMBER_OF_TRANSFORMS = DFTI_NUMBER_OF_TRANSFORMS, RVN_DFTI_P_COMPLEX_STORAGE = DFTI_COMPLEX_STORAGE,
  RVN_DFTI_P_REAL_STORAGE = DFTI_REAL_STORAGE, RVN_DFTI_P_CONJUGATE_EVEN_STORAGE = DFTI_CONJUGATE_EVEN_STORAGE,
  RVN_DFTI_P_PLACEMENT = DFTI_PLACEMENT, RVN_DFTI_P_INPUT_STRIDES = DFTI_INPUT_STRIDES,
  RVN_DFTI_P_OUTPUT_STRIDES = DFTI_OUTPUT_STRIDES, RVN_DFTI_P_INPUT_DISTANCE = DFTI_INPUT_DISTANCE,
  RVN_DFTI_P_OUTPUT_DISTANCE = DFTI_OUTPUT_DISTANCE, RVN_DFTI_P_WORKSPACE = DFTI_WORKSPACE,
  RVN_DFTI_P_ORDERING = DFTI_ORDERING, RVN_DFTI_P_TRANSPOSE = DFTI_TRANSPOSE,
  RVN_DFTI_P_DESCRIPTOR_NAME = DFTI_DESCRIPTOR_NAME, RVN_DFTI_P_PACKED_FORMAT = DFTI_PACKED_FORMAT,
  RVN_DFTI_P_COMMIT_STATUS = DFTI_COMMIT_STATUS, RVN_DFTI_P_VERSION = DFTI_VERSION,
  RVN_DFTI_P_NUMBER_OF_USER_THREADS = DFTI_NUMBER_OF_USER_THREADS, RVN_DFTI_P_THREAD_LIMIT = DFTI_THREAD_LIMIT,
  RVN_DFTI_P_DESTROY_INPUT = DFTI_DESTROY_INPUT, RVN_DFTI_P_LAST = DFTI_DESTROY_INPUT
};

enum {
  RVN_DFTI_COMMITTED = DFTI_COMMITTED, RVN_DFTI_UNCOMMITTED = DFTI_UNCOMMITTED, RVN_DFTI_COMPLEX = DFTI_COMPLEX,
  RVN_DFTI_REAL = DFTI_REAL, RVN_DFTI_SINGLE = DFTI_SINGLE, RVN_DFTI_DOUBLE = DFTI_DOUBLE,
  RVN_DFTI_COMPLEX_COMPLEX = DFTI_COMPLEX_COMPLEX, RVN_DFTI_COMPLEX_REAL = DFTI_COMPLEX_REAL,
  RVN_DFTI_REAL_COMPLEX = DFTI_REAL_COMPLEX, RVN_DFTI_REAL_REAL = DFTI_REAL_REAL, RVN_DFTI_INPLACE = DFTI_INPLACE,
  RVN_DFTI_NOT_INPLACE = DFTI_NOT_INPLACE, RVN_DFTI_ORDERED = DFTI_ORDERED,
  RVN_DFTI_BACKWARD_SCRAMBLED = DFTI_BACKWARD_SCRAMBLED, RVN_DFTI_FORWARD_SCRAMBLED = DFTI_FORWARD_SCRAMBLED,
  RVN_DFTI_ALLOW = DFTI_ALLOW, RVN_DFTI_AVOID = DFTI_AVOID, RVN_DFTI_CCS_FORMAT = DFTI_CCS_FORMAT,
  RVN_DFTI_PACK_FORMAT = DFTI_PACK_FORMAT, RVN_DFTI_PERM_FORMAT = DFTI_PERM_FORMAT,
  RVN_DFTI_CCE_FORMAT = DFTI_CCE_FORMAT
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
  /* A committed descriptor's plan of one direction (0 forward, 1 backward)
     made now, as its first computation in that direction would make it,
     answering what that computation would of the planning. */
  int32_t (*prepare)(rvn_dfti_node *d, int32_t direction);                  /* 20 */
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
