/* Values of the random-number, summary-statistics and data-fitting
   interfaces: generator numbers, methods, statuses, estimate bits,
   parameter codes, spline orders, types, conditions and hints. */
#ifndef RVN_VSL_DEFS_H
#define RVN_VSL_DEFS_H

/* Statuses shared by streams and distributions. */
#define VSL_STATUS_OK 0
#define VSL_ERROR_OK 0
#define VSL_ERROR_FEATURE_NOT_IMPLEMENTED (-1)
#define VSL_ERROR_UNKNOWN (-2)
#define VSL_ERROR_BADARGS (-3)
#define VSL_ERROR_MEM_FAILURE (-4)
#define VSL_ERROR_NULL_PTR (-5)
#define VSL_RNG_ERROR_INVALID_BRNG_INDEX (-1000)
#define VSL_RNG_ERROR_LEAPFROG_UNSUPPORTED (-1002)
#define VSL_RNG_ERROR_SKIPAHEAD_UNSUPPORTED (-1003)
#define VSL_RNG_ERROR_BRNGS_INCOMPATIBLE (-1005)
#define VSL_RNG_ERROR_BAD_STREAM (-1006)
#define VSL_RNG_ERROR_BRNG_TABLE_FULL (-1007)
#define VSL_RNG_ERROR_BAD_STREAM_STATE_SIZE (-1008)
#define VSL_RNG_ERROR_BAD_WORD_SIZE (-1009)
#define VSL_RNG_ERROR_BAD_NSEEDS (-1010)
#define VSL_RNG_ERROR_BAD_NBITS (-1011)
#define VSL_RNG_ERROR_LEAPFROG_NSTREAMS_TOO_BIG (-1013)
#define VSL_RNG_ERROR_BRNG_NOT_SUPPORTED (-1014)
#define VSL_RNG_ERROR_BAD_UPDATE (-1120)
#define VSL_RNG_ERROR_NO_NUMBERS (-1121)
#define VSL_RNG_ERROR_INVALID_ABSTRACT_STREAM (-1122)
#define VSL_RNG_ERROR_NONDETERM_NOT_SUPPORTED (-1130)
#define VSL_RNG_ERROR_FILE_CLOSE (-1100)
#define VSL_RNG_ERROR_FILE_OPEN (-1101)
#define VSL_RNG_ERROR_FILE_WRITE (-1102)
#define VSL_RNG_ERROR_FILE_READ (-1103)
#define VSL_RNG_ERROR_BAD_FILE_FORMAT (-1110)
#define VSL_RNG_ERROR_UNSUPPORTED_FILE_VER (-1111)
#define VSL_RNG_ERROR_BAD_MEM_FORMAT (-1200)

/* Basic generators. */
#define VSL_BRNG_SHIFT 20
#define VSL_BRNG_INC (1 << VSL_BRNG_SHIFT)
#define VSL_BRNG_MCG31 (VSL_BRNG_INC)
#define VSL_BRNG_R250 (VSL_BRNG_MCG31 + VSL_BRNG_INC)
#define VSL_BRNG_MRG32K3A (VSL_BRNG_R250 + VSL_BRNG_INC)
#define VSL_BRNG_MCG59 (VSL_BRNG_MRG32K3A + VSL_BRNG_INC)
#define VSL_BRNG_WH (VSL_BRNG_MCG59 + VSL_BRNG_INC)
#define VSL_BRNG_MT19937 (VSL_BRNG_WH + VSL_BRNG_INC)
#define VSL_BRNG_MT2203 (VSL_BRNG_MT19937 + VSL_BRNG_INC)
#define VSL_BRNG_SOBOL (VSL_BRNG_MT2203 + VSL_BRNG_INC)
#define VSL_BRNG_NIEDERR (VSL_BRNG_SOBOL + VSL_BRNG_INC)
#define VSL_BRNG_IABSTRACT (VSL_BRNG_NIEDERR + VSL_BRNG_INC)
#define VSL_BRNG_DABSTRACT (VSL_BRNG_IABSTRACT + VSL_BRNG_INC)
#define VSL_BRNG_SABSTRACT (VSL_BRNG_DABSTRACT + VSL_BRNG_INC)
#define VSL_BRNG_SFMT19937 (VSL_BRNG_SABSTRACT + VSL_BRNG_INC)
#define VSL_BRNG_NONDETERM (VSL_BRNG_SFMT19937 + VSL_BRNG_INC)
#define VSL_BRNG_ARS5 (VSL_BRNG_NONDETERM + VSL_BRNG_INC)
#define VSL_BRNG_PHILOX4X32X10 (VSL_BRNG_ARS5 + VSL_BRNG_INC)

/* Methods. Each may carry the accurate flag where its distribution
   accepts it. */
#define VSL_RNG_METHOD_ACCURACY_FLAG (1 << 30)
#define VSL_RNG_METHOD_UNIFORM_STD 0
#define VSL_RNG_METHOD_UNIFORM_STD_ACCURATE (VSL_RNG_METHOD_UNIFORM_STD | VSL_RNG_METHOD_ACCURACY_FLAG)
#define VSL_RNG_METHOD_UNIFORMBITS_STD 0
#define VSL_RNG_METHOD_UNIFORMBITS32_STD 0
#define VSL_RNG_METHOD_UNIFORMBITS64_STD 0
#define VSL_RNG_METHOD_GAUSSIAN_BOXMULLER 0
#define VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2 1
#define VSL_RNG_METHOD_GAUSSIAN_ICDF 2
#define VSL_RNG_METHOD_GAUSSIANMV_BOXMULLER 0
#define VSL_RNG_METHOD_GAUSSIANMV_BOXMULLER2 1
#define VSL_RNG_METHOD_GAUSSIANMV_ICDF 2
#define VSL_RNG_METHOD_EXPONENTIAL_ICDF 0
#define VSL_RNG_METHOD_EXPONENTIAL_ICDF_ACCURATE (VSL_RNG_METHOD_EXPONENTIAL_ICDF | VSL_RNG_METHOD_ACCURACY_FLAG)
#define VSL_RNG_METHOD_LAPLACE_ICDF 0
#define VSL_RNG_METHOD_WEIBULL_ICDF 0
#define VSL_RNG_METHOD_CAUCHY_ICDF 0
#define VSL_RNG_METHOD_RAYLEIGH_ICDF 0
#define VSL_RNG_METHOD_LOGNORMAL_BOXMULLER2 0
#define VSL_RNG_METHOD_LOGNORMAL_ICDF 1
#define VSL_RNG_METHOD_GUMBEL_ICDF 0
#define VSL_RNG_METHOD_GAMMA_GNORM 0
#define VSL_RNG_METHOD_BETA_CJA 0
#define VSL_RNG_METHOD_BERNOULLI_ICDF 0
#define VSL_RNG_METHOD_GEOMETRIC_ICDF 0
#define VSL_RNG_METHOD_BINOMIAL_BTPE 0
#define VSL_RNG_METHOD_HYPERGEOMETRIC_H2PE 0
#define VSL_RNG_METHOD_POISSON_PTPE 0
#define VSL_RNG_METHOD_POISSON_POISNORM 1
#define VSL_RNG_METHOD_POISSONV_POISNORM 0
#define VSL_RNG_METHOD_NEGBINOMIAL_NBAR 0

/* GaussianMV: storage of the Cholesky factor T (mean a, covariance T T'). */
#define VSL_MATRIX_STORAGE_FULL 0
#define VSL_MATRIX_STORAGE_PACKED 1
#define VSL_MATRIX_STORAGE_DIAGONAL 2

/* Quasi-random generators (SOBOL, NIEDERR): initialisation words.
   Word 0 is the dimension (1 when no word is given; up to 1111 for SOBOL
   and 318 for NIEDERR from the built-in tables). With word 1
   VSL_USER_QRNG_INITIAL_VALUES, word 2 names what follows from word 3 on
   and the dimension may reach 65536:
   - SOBOL, VSL_USER_DIRECTION_NUMBERS: 32 direction numbers per dimension,
     dimension after dimension; number b (0 to 31) is an odd integer below
     2^(b+1) times 2^(31-b).
   - SOBOL, VSL_USER_PRIMITIVE_POLYMS | VSL_USER_INIT_DIRECTION_NUMBERS:
     one primitive polynomial per dimension (its coefficient bits, the
     leading and constant terms included; 1 gives the van der Corput
     sequence), then the largest degree S, then S initial direction
     numbers per dimension, of which a dimension of degree s uses the
     first s (m_k odd and below 2^k).
   - NIEDERR, VSL_USER_IRRED_POLYMS: one irreducible polynomial of degree
     1 to 31 per dimension.
   The stream gives the coordinates of the points one after another;
   leapfrog with nstreams equal to the dimension keeps coordinate k of each
   point; skip-ahead counts numbers (coordinates). */
#define VSL_USER_QRNG_INITIAL_VALUES 1
#define VSL_USER_PRIMITIVE_POLYMS 1
#define VSL_USER_INIT_DIRECTION_NUMBERS 2
#define VSL_USER_DIRECTION_NUMBERS 4
#define VSL_USER_IRRED_POLYMS 1

/* Leapfrog, skip-ahead and registration. */
#define VSL_MAX_REG_BRNGS 512

/* A registered generator: its functions receive the address of their
   state (StreamStateSize bytes). */
#include <stdint.h>
typedef int32_t (*rvn_vsl_init_stream)(int32_t method, void *state, int32_t n, const uint32_t *params);
typedef int32_t (*rvn_vsl_srng)(void *state, int32_t n, float *r, float a, float b);
typedef int32_t (*rvn_vsl_drng)(void *state, int32_t n, double *r, double a, double b);
typedef int32_t (*rvn_vsl_irng)(void *state, int32_t n, uint32_t *r);

typedef struct rvn_vsl_brng_properties {
  int32_t StreamStateSize; /* bytes of state */
  int32_t NSeeds;          /* 32-bit words of a seed */
  int32_t IncludesZero;    /* nonzero: the generator may give 0 */
  int32_t WordSize;        /* bytes of an integer output */
  int32_t NBits;           /* significant bits of an integer output */
  rvn_vsl_init_stream InitStream;
  rvn_vsl_srng sBRng;
  rvn_vsl_drng dBRng;
  rvn_vsl_irng iBRng;
} VSLBRngProperties;

/* Summary statistics: observation matrix layouts. */
#define VSL_SS_MATRIX_STORAGE_ROWS 0x00010000
#define VSL_SS_MATRIX_STORAGE_COLS 0x00020000
/* Covariance and correlation layouts: full, or the lower or upper triangle
   packed by columns. */
#define VSL_SS_MATRIX_STORAGE_FULL 0x00000000
#define VSL_SS_MATRIX_STORAGE_L_PACKED 0x00000001
#define VSL_SS_MATRIX_STORAGE_U_PACKED 0x00000002

/* Summary statistics: estimate bits. */
#define VSL_SS_MEAN 0x0000000000000001ULL
#define VSL_SS_2R_MOM 0x0000000000000002ULL
#define VSL_SS_3R_MOM 0x0000000000000004ULL
#define VSL_SS_4R_MOM 0x0000000000000008ULL
#define VSL_SS_2C_MOM 0x0000000000000010ULL
#define VSL_SS_3C_MOM 0x0000000000000020ULL
#define VSL_SS_4C_MOM 0x0000000000000040ULL
#define VSL_SS_KURTOSIS 0x0000000000000080ULL
#define VSL_SS_SKEWNESS 0x0000000000000100ULL
#define VSL_SS_VARIATION 0x0000000000000200ULL
#define VSL_SS_MIN 0x0000000000000400ULL
#define VSL_SS_MAX 0x0000000000000800ULL
#define VSL_SS_COV 0x0000000000001000ULL
#define VSL_SS_COR 0x0000000000002000ULL
#define VSL_SS_POOLED_COV 0x0000000000004000ULL
#define VSL_SS_GROUP_COV 0x0000000000008000ULL
#define VSL_SS_QUANTS 0x0000000000010000ULL
#define VSL_SS_ORDER_STATS 0x0000000000020000ULL
#define VSL_SS_ROBUST_COV 0x0000000000040000ULL
#define VSL_SS_OUTLIERS 0x0000000000080000ULL
#define VSL_SS_PARTIAL_COV 0x0000000000100000ULL
#define VSL_SS_PARTIAL_COR 0x0000000000200000ULL
#define VSL_SS_MISSING_VALS 0x0000000000400000ULL
#define VSL_SS_PARAMTR_COR 0x0000000000800000ULL
#define VSL_SS_STREAM_QUANTS 0x0000000001000000ULL
#define VSL_SS_SUM 0x0000000002000000ULL
#define VSL_SS_2R_SUM 0x0000000004000000ULL
#define VSL_SS_3R_SUM 0x0000000008000000ULL
#define VSL_SS_4R_SUM 0x0000000010000000ULL
#define VSL_SS_2C_SUM 0x0000000020000000ULL
#define VSL_SS_3C_SUM 0x0000000040000000ULL
#define VSL_SS_4C_SUM 0x0000000080000000ULL
#define VSL_SS_CP 0x0000000100000000ULL
#define VSL_SS_MDAD 0x0000000200000000ULL
#define VSL_SS_MNAD 0x0000000400000000ULL
#define VSL_SS_POOLED_MEAN 0x0000000800000000ULL
#define VSL_SS_GROUP_MEAN 0x0000001000000000ULL
#define VSL_SS_SORTED_OBSERV 0x0000008000000000ULL

/* Summary statistics: methods. */
#define VSL_SS_METHOD_FAST 0x00000001
#define VSL_SS_METHOD_1PASS 0x00000002
#define VSL_SS_METHOD_SQUANTS_ZW 0x00000004
#define VSL_SS_METHOD_SQUANTS_ZW_FAST 0x00000008
/* Outlier detection by BACON; the first of its parameters (nparams 3:
   initialisation, alpha, beta) picks the initial subset. The weights out
   are 1 for the observations kept, 0 for the outliers. */
#define VSL_SS_METHOD_BACON 0x00000020
#define VSL_SS_METHOD_BACON_MAHALANOBIS_INIT 0x00000001
#define VSL_SS_METHOD_BACON_MEDIAN_INIT 0x00000002
#define VSL_SS_BACON_PARAMS_N 3
/* Robust covariance by a translated-biweight S-estimator started from the
   BACON subset; its parameters (nparams 4): breakdown point (0 to 0.5;
   where the rejection probability allows less, the most it allows),
   asymptotic rejection probability, accuracy, largest number of
   iterations. */
#define VSL_SS_METHOD_TBS 0x00000010
#define VSL_SS_TBS_PARAMS_N 4
/* Missing values by EM and multiple imputation (data augmentation) under
   the multivariate normal model; its parameters (nparams 6): largest
   number of EM iterations, data-augmentation iterations, EM accuracy,
   number of imputed copies, the value that marks a missing observation
   (NaN: NaN marks it), the seed of the draws. The estimates hold the EM
   mean and the covariance's lower triangle by rows, then, where there is
   room, each copy's last draw of them; the imputed values come copy
   after copy, one per missing entry in storage order. */
#define VSL_SS_METHOD_MI 0x00000040
#define VSL_SS_MI_PARAMS_N 6

/* Summary statistics: the parameter codes of the EditTask routines. */
#define VSL_SS_ED_DIMEN 1
#define VSL_SS_ED_OBSERV_N 2
#define VSL_SS_ED_OBSERV 3
#define VSL_SS_ED_OBSERV_STORAGE 4
#define VSL_SS_ED_INDC 5
#define VSL_SS_ED_WEIGHTS 6
#define VSL_SS_ED_MEAN 7
#define VSL_SS_ED_2R_MOM 8
#define VSL_SS_ED_3R_MOM 9
#define VSL_SS_ED_4R_MOM 10
#define VSL_SS_ED_2C_MOM 11
#define VSL_SS_ED_3C_MOM 12
#define VSL_SS_ED_4C_MOM 13
#define VSL_SS_ED_KURTOSIS 14
#define VSL_SS_ED_SKEWNESS 15
#define VSL_SS_ED_MIN 16
#define VSL_SS_ED_MAX 17
#define VSL_SS_ED_VARIATION 18
#define VSL_SS_ED_COV 19
#define VSL_SS_ED_COV_STORAGE 20
#define VSL_SS_ED_COR 21
#define VSL_SS_ED_COR_STORAGE 22
#define VSL_SS_ED_QUANT_ORDER_N 23
#define VSL_SS_ED_QUANT_ORDER 24
#define VSL_SS_ED_QUANT_QUANTILES 25
#define VSL_SS_ED_ORDER_STATS 26
#define VSL_SS_ED_GROUP_INDC 27
#define VSL_SS_ED_POOLED_COV_STORAGE 28
#define VSL_SS_ED_POOLED_MEAN 29
#define VSL_SS_ED_POOLED_COV 30
#define VSL_SS_ED_GROUP_COV_INDC 31
#define VSL_SS_ED_GROUP_MEAN 32
#define VSL_SS_ED_GROUP_COV 33
#define VSL_SS_ED_STREAM_QUANT_ORDER_N 40
#define VSL_SS_ED_STREAM_QUANT_ORDER 41
#define VSL_SS_ED_STREAM_QUANT_QUANTILES 42
#define VSL_SS_ED_STREAM_QUANT_ACCURACY 43
#define VSL_SS_ED_SUM 67
#define VSL_SS_ED_2R_SUM 68
#define VSL_SS_ED_3R_SUM 69
#define VSL_SS_ED_4R_SUM 70
#define VSL_SS_ED_2C_SUM 71
#define VSL_SS_ED_3C_SUM 72
#define VSL_SS_ED_4C_SUM 73
#define VSL_SS_ED_CP 74
#define VSL_SS_ED_CP_STORAGE 75
#define VSL_SS_ED_MDAD 76
#define VSL_SS_ED_MNAD 77
#define VSL_SS_ED_SORTED_OBSERV 78
#define VSL_SS_ED_SORTED_OBSERV_STORAGE 79

/* Summary statistics: statuses of the kernels (the compute routines'
   own checks return -4001 to -4044). */
#define VSL_SS_ERROR_BAD_DIMEN (-4001)
#define VSL_SS_ERROR_BAD_OBSERV_N (-4002)
#define VSL_SS_ERROR_STORAGE_NOT_SUPPORTED (-4003)
#define VSL_SS_ERROR_BAD_INDC_ADDR (-4004)
#define VSL_SS_ERROR_BAD_WEIGHTS (-4005)
#define VSL_SS_ERROR_BAD_MEAN_ADDR (-4006)
#define VSL_SS_ERROR_BAD_OUTPUT_ADDR (-4007)
#define VSL_SS_ERROR_BAD_QUANT_ORDER (-4008)
#define VSL_SS_ERROR_BAD_GROUP_INDC (-4009)
#define VSL_SS_ERROR_BAD_PARAMETER (-4010)
#define VSL_SS_ERROR_BAD_TASK (-4031)
#define VSL_SS_ERROR_BAD_OBSERV_ADDR (-4032)
#define VSL_SS_ERROR_BAD_STORAGE_ADDR (-4044)
#define VSL_SS_ERROR_METHOD_NOT_SUPPORTED (-4100)
#define VSL_SS_ERROR_ALLOCATION_FAILURE (-4101)

/* Data fitting: spline orders, types, conditions, hints, methods. */
#define DF_PP_STD 0
#define DF_PP_LINEAR 2
#define DF_PP_QUADRATIC 3
#define DF_PP_CUBIC 4
#define DF_PP_DEFAULT 0
#define DF_PP_SUBBOTIN 1
#define DF_PP_NATURAL 2
#define DF_PP_HERMITE 3
#define DF_PP_BESSEL 4
#define DF_PP_AKIMA 5
#define DF_LOOKUP_INTERPOLANT 6
#define DF_CR_STEPWISE_CONST_INTERPOLANT 7
#define DF_CL_STEPWISE_CONST_INTERPOLANT 8
#define DF_PP_HYMAN 9
/* Boundary conditions (bits). */
#define DF_NO_BC 0
#define DF_BC_NOT_A_KNOT 1
#define DF_BC_FREE_END 2
#define DF_BC_1ST_LEFT_DER 4
#define DF_BC_1ST_RIGHT_DER 8
#define DF_BC_2ND_LEFT_DER 16
#define DF_BC_2ND_RIGHT_DER 32
#define DF_BC_PERIODIC 64
/* Internal conditions: first derivatives (Hermite), second derivatives
   (the default cubic spline) at the interior points. */
#define DF_NO_IC 0
#define DF_IC_1ST_DER 1
#define DF_IC_2ND_DER 2
/* Hints. */
#define DF_NO_HINT 0
#define DF_NON_UNIFORM_PARTITION 1
#define DF_QUASI_UNIFORM_PARTITION 2
#define DF_UNIFORM_PARTITION 4
#define DF_SORTED_DATA 0x40
#define DF_MATRIX_STORAGE_ROWS 0x10
#define DF_MATRIX_STORAGE_COLS 0x20
#define DF_1ST_COORDINATE 0x80
/* Computations and methods. */
#define DF_INTERP 1
#define DF_CELL 2
#define DF_INTERP_USER_CELL 4
#define DF_METHOD_STD 0
#define DF_METHOD_PP 1
/* Attribute codes of the editors and queries. */
#define DF_X 1
#define DF_Y 2
#define DF_IC 3
#define DF_BC 4
#define DF_PP_SCOEFF 5
#define DF_NX 6
#define DF_XHINT 7
#define DF_NY 8
#define DF_YHINT 9
#define DF_SPLINE_ORDER 10
#define DF_SPLINE_TYPE 11
#define DF_IC_TYPE 12
#define DF_BC_TYPE 13
#define DF_PP_COEFF_HINT 14
#define DF_CHECK_FLAG 15
/* Statuses of the data-fitting kernels (the layer's own checks return
   -1000 to -1033). */
#define DF_STATUS_OK 0
#define DF_ERROR_NULL_TASK_DESCRIPTOR (-1000)
#define DF_ERROR_MEM_FAILURE (-1001)
#define DF_ERROR_METHOD_NOT_SUPPORTED (-1002)
#define DF_ERROR_COMP_TYPE_NOT_SUPPORTED (-1003)
#define DF_ERROR_BAD_NX (-1004)
#define DF_ERROR_BAD_X (-1005)
#define DF_ERROR_BAD_X_HINT (-1006)
#define DF_ERROR_BAD_NY (-1007)
#define DF_ERROR_BAD_Y (-1008)
#define DF_ERROR_BAD_Y_HINT (-1009)
#define DF_ERROR_BAD_SPLINE_ORDER (-1010)
#define DF_ERROR_BAD_SPLINE_TYPE (-1011)
#define DF_ERROR_BAD_IC_TYPE (-1012)
#define DF_ERROR_BAD_IC (-1013)
#define DF_ERROR_BAD_BC_TYPE (-1014)
#define DF_ERROR_BAD_BC (-1015)
#define DF_ERROR_BAD_PP_COEFF (-1016)
#define DF_ERROR_BAD_PP_COEFF_HINT (-1017)
#define DF_ERROR_BAD_PERIODIC_VAL (-1018)
#define DF_ERROR_BAD_DATA_ATTR (-1019)
#define DF_ERROR_BAD_DATA_IDX (-1020)
#define DF_ERROR_BAD_NSITE (-1021)
#define DF_ERROR_BAD_SITE (-1022)
#define DF_ERROR_BAD_SITE_HINT (-1023)
#define DF_ERROR_BAD_NDORDER (-1024)
#define DF_ERROR_BAD_DORDER (-1025)
#define DF_ERROR_BAD_INTERP (-1027)
#define DF_ERROR_BAD_CELL_IDX (-1029)
#define DF_ERROR_BAD_NLIM (-1030)
#define DF_ERROR_BAD_LLIM (-1031)
#define DF_ERROR_BAD_RLIM (-1032)
#define DF_ERROR_BAD_INTEGR (-1033)
#define DF_ERROR_NOT_COMPUTED (-1100)

#endif
