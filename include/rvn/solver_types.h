/* The sparse matrix checker's record and values, and the names of the
   solvers' matrix types, phases, options, requests and statuses, shared by
   the public header and the core. The caller fills the checker's record
   (after its initialisation) and reads check_result after a check. */
#ifndef RVN_SOLVER_TYPES_H
#define RVN_SOLVER_TYPES_H

#include "rvn_types.h"

typedef enum {
  RVN_CHECKER_SUCCESS = 0,
  RVN_CHECKER_NON_MONOTONIC = 21,
  RVN_CHECKER_OUT_OF_RANGE = 22,
  RVN_CHECKER_NONTRIANGULAR = 23,
  RVN_CHECKER_NONORDERED = 24
} rvn_checker_status;
enum { RVN_CHECKER_NO_PRINT = 0, RVN_CHECKER_PRINT = 1 };
enum { RVN_CHECKER_GENERAL = 0, RVN_CHECKER_UPPER = 1, RVN_CHECKER_LOWER = 2, RVN_CHECKER_STRUCTURAL_SYMMETRIC = 3 };
enum { RVN_CHECKER_CSR = 0 };
enum { RVN_CHECKER_ZERO_BASED = 0, RVN_CHECKER_ONE_BASED = 1 };
enum { RVN_CHECKER_C_STYLE = 0, RVN_CHECKER_FORTRAN_STYLE = 1 };

/* The direct solver: matrix types (mtype), phases (phase) and the values
   of its error argument. */
enum {
  RVN_PARDISO_REAL_STRUCTURALLY_SYMMETRIC = 1,
  RVN_PARDISO_REAL_SYMMETRIC_POSITIVE_DEFINITE = 2,
  RVN_PARDISO_REAL_SYMMETRIC_INDEFINITE = -2,
  RVN_PARDISO_COMPLEX_STRUCTURALLY_SYMMETRIC = 3,
  RVN_PARDISO_COMPLEX_HERMITIAN_POSITIVE_DEFINITE = 4,
  RVN_PARDISO_COMPLEX_HERMITIAN_INDEFINITE = -4,
  RVN_PARDISO_COMPLEX_SYMMETRIC = 6,
  RVN_PARDISO_REAL_UNSYMMETRIC = 11,
  RVN_PARDISO_COMPLEX_UNSYMMETRIC = 13
};
enum {
  RVN_PARDISO_PHASE_RELEASE_ALL = -1,
  RVN_PARDISO_PHASE_RELEASE_FACTOR = 0,
  RVN_PARDISO_PHASE_ANALYSIS = 11,
  RVN_PARDISO_PHASE_ANALYSIS_FACTOR = 12,
  RVN_PARDISO_PHASE_ANALYSIS_FACTOR_SOLVE = 13,
  RVN_PARDISO_PHASE_FACTOR = 22,
  RVN_PARDISO_PHASE_FACTOR_SOLVE = 23,
  RVN_PARDISO_PHASE_SOLVE = 33,
  RVN_PARDISO_PHASE_FORWARD = 331,
  RVN_PARDISO_PHASE_DIAGONAL = 332,
  RVN_PARDISO_PHASE_BACKWARD = 333
};
enum {
  RVN_PARDISO_SUCCESS = 0,
  RVN_PARDISO_INCONSISTENT_INPUT = -1,
  RVN_PARDISO_NOT_ENOUGH_MEMORY = -2,
  RVN_PARDISO_REORDERING_FAILED = -3,
  RVN_PARDISO_ZERO_PIVOT = -4,
  RVN_PARDISO_NOT_COMPUTED = -5,
  RVN_PARDISO_ORDER_TOO_LARGE = -8, /* the cluster solver: an order beyond 32 bits */
  RVN_PARDISO_FILE_OPEN_FAILED = -10,
  RVN_PARDISO_FILE_IO_FAILED = -11,
  RVN_PARDISO_INTERRUPTED = -13
};

/* DSS: the option bits of each step (added together), and the status
   values every DSS routine returns. */
enum {
  RVN_DSS_DEFAULTS = 0,
  RVN_DSS_SINGLE_PRECISION = 65536,       /* dss_create: single-precision values */
  RVN_DSS_ZERO_BASED_INDEXING = 131072,   /* dss_create: zero-based row and column indices */
  RVN_DSS_SYMMETRIC = 536870976,          /* dss_define_structure: the upper triangle */
  RVN_DSS_SYMMETRIC_STRUCTURE = 536871040,
  RVN_DSS_NON_SYMMETRIC = 536871104,
  RVN_DSS_SYMMETRIC_COMPLEX = 536871168,
  RVN_DSS_SYMMETRIC_STRUCTURE_COMPLEX = 536871232,
  RVN_DSS_NON_SYMMETRIC_COMPLEX = 536871296,
  RVN_DSS_AUTO_ORDER = 268435520,         /* dss_reorder */
  RVN_DSS_GET_ORDER = 268435712,          /* dss_reorder: and the order into perm */
  RVN_DSS_POSITIVE_DEFINITE = 134217792,  /* dss_factor_* */
  RVN_DSS_INDEFINITE = 134217856,
  RVN_DSS_HERMITIAN_POSITIVE_DEFINITE = 134217920,
  RVN_DSS_HERMITIAN_INDEFINITE = 134217984,
  RVN_DSS_TRANSPOSE_SOLVE = 262144,       /* dss_solve_*: A^T x = b */
  RVN_DSS_CONJUGATE_SOLVE = 524288        /* dss_solve_*: A^H x = b */
};
enum {
  RVN_DSS_SUCCESS = 0,
  RVN_DSS_ZERO_PIVOT = -1,
  RVN_DSS_OUT_OF_MEMORY = -2,
  RVN_DSS_FAILURE = -3,
  RVN_DSS_ROW_ERR = -4,
  RVN_DSS_COL_ERR = -5,
  RVN_DSS_TOO_FEW_VALUES = -6,
  RVN_DSS_TOO_MANY_VALUES = -7,
  RVN_DSS_NOT_SQUARE = -8,
  RVN_DSS_STATE_ERR = -9,
  RVN_DSS_INVALID_OPTION = -10,
  RVN_DSS_STATISTICS_INVALID_STRING = -19
};

/* Trust-region least squares: every routine's result, the requests of
   ?trnlsp_solve and ?trnlspbc_solve (rci_request; a negative one ends
   the run, its magnitude the stop criterion ?trnlsp_get reports), and the
   requests of ?jacobi_solve. */
enum { RVN_TR_SUCCESS = 1501, RVN_TR_INVALID_OPTION = 1502, RVN_TR_OUT_OF_MEMORY = 1503 };
enum {
  RVN_TR_RCI_FUNCTION = 1, /* compute fvec at x */
  RVN_TR_RCI_JACOBIAN = 2, /* compute fjac at x */
  RVN_TR_STOP_ITERATIONS = -1,
  RVN_TR_STOP_REGION = -2,    /* the trust region below eps[0] */
  RVN_TR_STOP_RESIDUAL = -3,  /* |F| below eps[1] */
  RVN_TR_STOP_JACOBIAN = -4,  /* a column of J below eps[2] */
  RVN_TR_STOP_STEP = -5,      /* the step below eps[3] */
  RVN_TR_STOP_DECREASE = -6   /* |F| - |F + J s| below eps[4] */
};
enum {
  RVN_JACOBI_RCI_DONE = 0,
  RVN_JACOBI_RCI_F1 = 1, /* compute f1 at x moved up */
  RVN_JACOBI_RCI_F2 = 2  /* compute f2 at x moved down */
};

/* Iterative solvers: the requests and final values of rci_request, and
   the preconditioners' ierr values. */
enum {
  RVN_ISS_RCI_DONE = 0,
  RVN_ISS_RCI_MULTIPLY = 1,
  RVN_ISS_RCI_STOP_TEST = 2,
  RVN_ISS_RCI_PRECONDITION = 3,
  RVN_ISS_RCI_ZERO_NORM_TEST = 4,
  RVN_ISS_MAX_ITERATIONS = -1,
  RVN_ISS_BREAKDOWN = -2,
  RVN_ISS_BAD_NORM = -10,
  RVN_ISS_CHECK_FAILED = -1100
};
enum {
  RVN_ILU_SUCCESS = 0,
  RVN_ILU_NO_DIAGONAL = -101,
  RVN_ILU_ZERO_DIAGONAL = -102,
  RVN_ILU_SMALL_DIAGONAL = -103,
  RVN_ILU_BAD_INDEX = -105,
  RVN_ILU_UNSORTED_INDICES = -106
};

/* Eigensolvers: the requests of the reverse-communication drivers (ijob)
   and the info values of every driver. */
enum {
  RVN_FEAST_RCI_START = -1,
  RVN_FEAST_RCI_DONE = 0,
  RVN_FEAST_RCI_FACTOR = 10,   /* factor ze B - A */
  RVN_FEAST_RCI_SOLVE = 11,    /* solve (ze B - A) Y = workc in place */
  RVN_FEAST_RCI_MULTIPLY_A = 30,
  RVN_FEAST_RCI_MULTIPLY_B = 40
};
enum {
  RVN_FEAST_SUCCESS = 0,
  RVN_FEAST_NONE_FOUND = 1,
  RVN_FEAST_NO_CONVERGENCE = 2,
  RVN_FEAST_SUBSPACE_TOO_SMALL = 3,
  RVN_FEAST_INTERNAL_ERROR = -1,
  RVN_FEAST_INNER_SOLVER_FAILED = -2,
  RVN_FEAST_REDUCED_PROBLEM_FAILED = -3,
  RVN_FEAST_NOT_POSITIVE_DEFINITE = -4,
  RVN_FEAST_BAD_INTERVAL = 200,
  RVN_FEAST_BAD_M0 = 201,
  RVN_FEAST_BAD_N = 202,
  RVN_FEAST_BAD_CONTOUR_POINTS = 302 /* fpm[1] outside 1..64; argument i bad: -(100 + i) */
};

typedef struct rvn_sparse_checker {
  rvn_int n;
  const rvn_int *csr_ia;
  const rvn_int *csr_ja;
  rvn_int check_result[3];
  int32_t message_level;
  int32_t matrix_structure;
  int32_t matrix_format;
  int32_t indexing;
  int32_t print_style;
} rvn_sparse_checker;

#endif
