/* Types of the inspector-executor sparse interface. */
#ifndef RVN_SPARSE_TYPES_H
#define RVN_SPARSE_TYPES_H

#include <stdint.h>

/* A sparse matrix held by the core, known by its handle. */
typedef struct rvn_sparse_matrix *rvn_sparse_matrix_t;

/* Matrix description: kind, triangle, diagonal (rvn_spblas.h lists the
   values). */
struct rvn_matrix_descr {
  int32_t type;
  int32_t mode;
  int32_t diag;
};

/* The status every inspector-executor entry returns. */
typedef int32_t rvn_sparse_status_t;

/* Status values. */
enum {
  RVN_SPARSE_STATUS_SUCCESS = 0,
  RVN_SPARSE_STATUS_NOT_INITIALIZED = 1,
  RVN_SPARSE_STATUS_ALLOC_FAILED = 2,
  RVN_SPARSE_STATUS_INVALID_VALUE = 3,
  RVN_SPARSE_STATUS_EXECUTION_FAILED = 4,
  RVN_SPARSE_STATUS_INTERNAL_ERROR = 5,
  RVN_SPARSE_STATUS_NOT_SUPPORTED = 6
};
/* Operations, index bases, dense layouts. */
enum { RVN_SPARSE_OP_NON_TRANSPOSE = 0, RVN_SPARSE_OP_TRANSPOSE = 1, RVN_SPARSE_OP_CONJUGATE_TRANSPOSE = 2 };
enum { RVN_SPARSE_INDEX_BASE_ZERO = 0, RVN_SPARSE_INDEX_BASE_ONE = 1 };
enum { RVN_SPARSE_LAYOUT_ROW_MAJOR = 0, RVN_SPARSE_LAYOUT_COLUMN_MAJOR = 1 };
/* Matrix description: type, mode (triangle), diagonal. */
enum {
  RVN_SPARSE_MATRIX_TYPE_GENERAL = 0,
  RVN_SPARSE_MATRIX_TYPE_SYMMETRIC = 1,
  RVN_SPARSE_MATRIX_TYPE_HERMITIAN = 2,
  RVN_SPARSE_MATRIX_TYPE_TRIANGULAR = 3,
  RVN_SPARSE_MATRIX_TYPE_DIAGONAL = 4
};
enum { RVN_SPARSE_FILL_MODE_LOWER = 0, RVN_SPARSE_FILL_MODE_UPPER = 1, RVN_SPARSE_FILL_MODE_FULL = 2 };
enum { RVN_SPARSE_DIAG_NON_UNIT = 0, RVN_SPARSE_DIAG_UNIT = 1 };
/* Sparse-sparse product requests. */
enum { RVN_SPARSE_STAGE_FULL_MULT = 0, RVN_SPARSE_STAGE_NNZ_COUNT = 1, RVN_SPARSE_STAGE_FINALIZE_MULT = 2 };

#endif
