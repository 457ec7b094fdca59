/* The sparse matrix checker's record and values, shared by the public
   header and the core. The caller fills the record (after the checker's
   initialisation) and reads check_result after a check. */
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
