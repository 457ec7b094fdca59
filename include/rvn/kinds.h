/* Argument and result kinds of the interface tables.
   (Written from tools/rowgen/vocabulary.rows by the build: edit the records there.)
   Each table row lists its arguments as (KIND, name) pairs. A kind is one
   row below holding all its facets:

     type     the C type of the argument as the entry receives it
     class    its conversion in the verbose trace line: 'i' "%lli" (integer
              value), 'c' "%c" (option letter), 'p' "%p" (address)
     hidden   the hidden length argument it carries, after the last declared
              argument: 0 none, 1 a length of 1 (option letters), 2 the
              caller's own length, which the wrapper declares as a 32-bit
              integer and hands on widened with its sign (strings)
     trace    how the trace line shows it (TRACE_VALUE in tools/rowgen/rowgen.py)
     c value  how a C-convention entry hands it on (RVN_CVAL_<c value>)

   Fortran-convention kinds take everything by address; the by-value kinds
   belong to the C-convention and compact entries. */
#ifndef RVN_KINDS_H
#define RVN_KINDS_H

#include "rvn_types.h"
#include "rvn/pp.h"

/* The callback and handle types the kinds name are in rvn_types.h. */

/*                 type                        class hidden trace   c value */
/* Fortran convention: by address */
#define RVN_KIND_I     (const rvn_int *,           'i', 0, INT,    SAME)  /* API integer, read */
#define RVN_KIND_IW    (rvn_int *,                 'i', 0, INT,    SAME)  /* API integer, written */
#define RVN_KIND_C     (const char *,              'c', 1, LETTER, SAME)  /* option letter */
#define RVN_KIND_F     (const float *,             'p', 0, ADDR,   SAME)  /* float data, read */
#define RVN_KIND_FW    (float *,                   'p', 0, ADDR,   SAME)  /* float data, written */
#define RVN_KIND_D     (const double *,            'p', 0, ADDR,   SAME)
#define RVN_KIND_DW    (double *,                  'p', 0, ADDR,   SAME)
#define RVN_KIND_CX    (const RVN_Complex8 *,      'p', 0, ADDR,   SAME)  /* single complex */
#define RVN_KIND_CXW   (RVN_Complex8 *,            'p', 0, ADDR,   SAME)
#define RVN_KIND_Z     (const RVN_Complex16 *,     'p', 0, ADDR,   SAME)  /* double complex */
#define RVN_KIND_ZW    (RVN_Complex16 *,           'p', 0, ADDR,   SAME)
#define RVN_KIND_V     (const void *,              'p', 0, ADDR,   SAME)  /* untyped data */
#define RVN_KIND_VW    (void *,                    'p', 0, ADDR,   SAME)
#define RVN_KIND_IA    (const rvn_int *,           'p', 0, ADDR,   SAME)  /* API integer array */
#define RVN_KIND_IAW   (rvn_int *,                 'p', 0, ADDR,   SAME)
#define RVN_KIND_MD    (const char *,              'c', 1, LETTER, SAME)  /* matrix descriptor (up to 3 characters read) */
#define RVN_KIND_CG    (const char *,              'c', 1, GLETTER, SAME) /* per-group letters */
#define RVN_KIND_IG    (const rvn_int *,           'i', 0, GINT,   SAME)  /* per-group integers */
#define RVN_KIND_S8    (const int8_t *,            'p', 0, ADDR,   SAME)
#define RVN_KIND_U8    (const uint8_t *,           'p', 0, ADDR,   SAME)
#define RVN_KIND_S16   (const int16_t *,           'p', 0, ADDR,   SAME)
#define RVN_KIND_S32   (const int32_t *,           'p', 0, ADDR,   SAME)
#define RVN_KIND_S32W  (int32_t *,                 'p', 0, ADDR,   SAME)
#define RVN_KIND_S     (const char *,              'c', 2, LETTER, SAME)  /* string, its caller's length passed on */
/* By value, and function addresses */
#define RVN_KIND_IV    (rvn_int,                   'i', 0, VALUE,  SAME)  /* API integer */
#define RVN_KIND_I4V   (int32_t,                   'i', 0, VALUE,  SAME)  /* 32-bit value, widened in the trace */
#define RVN_KIND_SELS  (rvn_sselect3,              'p', 0, FNADDR, SAME)  /* selects real eigenvalue pairs */
#define RVN_KIND_I4VZ  (int32_t,                   'i', 0, ZVALUE, SAME)  /* 32-bit value, zero-extended in the trace */
#define RVN_KIND_SELC  (rvn_cselect2,              'p', 0, FNADDR, SAME)  /* selects complex eigenvalues */
#define RVN_KIND_SELS2 (rvn_sselect2,              'p', 0, FNADDR, SAME)  /* selects real eigenvalues, two floats */
#define RVN_KIND_SELD3 (rvn_dselect3,              'p', 0, FNADDR, SAME)  /* generalized real ones, three doubles */
#define RVN_KIND_SELZ2 (rvn_zselect2,              'p', 0, FNADDR, SAME)  /* generalized complex ones, two values */
#define RVN_KIND_SELD2 (rvn_dselect2,              'p', 0, FNADDR, SAME)  /* real eigenvalues, two doubles */
#define RVN_KIND_SELZ1 (rvn_zselect1,              'p', 0, FNADDR, SAME)  /* double complex eigenvalues, one value */
#define RVN_KIND_SELC1 (rvn_cselect1,              'p', 0, FNADDR, SAME)  /* single complex eigenvalues, one value */
/* C BLAS: enumeration values (32-bit), scalars, untyped complex data,
   arrays of enumeration values and of matrix addresses. The including file
   has the enumeration types declared (rvn_cblas.h). */
#define RVN_KIND_CBLAYOUT  (CBLAS_LAYOUT,              'i', 0, VALUE, ENUM)
#define RVN_KIND_CBTRANS   (CBLAS_TRANSPOSE,           'i', 0, VALUE, ENUM)
#define RVN_KIND_CBUPLO    (CBLAS_UPLO,                'i', 0, VALUE, ENUM)
#define RVN_KIND_CBDIAG    (CBLAS_DIAG,                'i', 0, VALUE, ENUM)
#define RVN_KIND_CBSIDE    (CBLAS_SIDE,                'i', 0, VALUE, ENUM)
#define RVN_KIND_CBIDENT   (RVN_CBLAS_IDENTIFIER,      'i', 0, VALUE, ENUM)
#define RVN_KIND_CBOFFSET  (RVN_CBLAS_OFFSET,          'i', 0, VALUE, ENUM)
#define RVN_KIND_CBFORMAT  (RVN_COMPACT_FORMAT,        'i', 0, VALUE, ENUM)
#define RVN_KIND_CBTRANS64 (rvn_int,                   'i', 0, VALUE, SAME)  /* transpose or packed-operand value */
#define RVN_KIND_CBFV      (float,                     'p', 0, ADDR,  SAME)
#define RVN_KIND_CBDV      (double,                    'p', 0, ADDR,  SAME)
#define RVN_KIND_CBS8V     (int8_t,                    'i', 0, VALUE, SAME)
#define RVN_KIND_CBS16V    (int16_t,                   'i', 0, VALUE, SAME)
#define RVN_KIND_CXV       (const void *,              'p', 0, ADDR,  CX)
#define RVN_KIND_CXVW      (void *,                    'p', 0, ADDR,  CXW)
#define RVN_KIND_ZV        (const void *,              'p', 0, ADDR,  Z)
#define RVN_KIND_ZVW       (void *,                    'p', 0, ADDR,  ZW)
#define RVN_KIND_CBTRANSA  (const CBLAS_TRANSPOSE *,   'p', 0, ADDR,  ENUMA)
#define RVN_KIND_CBUPLOA   (const CBLAS_UPLO *,        'p', 0, ADDR,  ENUMA)
#define RVN_KIND_CBDIAGA   (const CBLAS_DIAG *,        'p', 0, ADDR,  ENUMA)
#define RVN_KIND_CBSIDEA   (const CBLAS_SIDE *,        'p', 0, ADDR,  ENUMA)
#define RVN_KIND_PFA       (const float **,            'p', 0, ADDR,  SAME)  /* matrix addresses, matrices read */
#define RVN_KIND_PDA       (const double **,           'p', 0, ADDR,  SAME)
#define RVN_KIND_PVA       (const void **,             'p', 0, ADDR,  SAME)
#define RVN_KIND_PFAW      (float **,                  'p', 0, ADDR,  SAME)  /* matrices written */
#define RVN_KIND_PDAW      (double **,                 'p', 0, ADDR,  SAME)
#define RVN_KIND_PVAW      (void **,                   'p', 0, ADDR,  SAME)
#define RVN_KIND_PFC       (const float *const *,      'p', 0, ADDR,  SAME)  /* array constant, matrices read */
#define RVN_KIND_PDC       (const double *const *,     'p', 0, ADDR,  SAME)
#define RVN_KIND_PVC       (const void *const *,       'p', 0, ADDR,  SAME)
#define RVN_KIND_PFCW      (float *const *,            'p', 0, ADDR,  SAME)  /* array constant, matrices written */
#define RVN_KIND_PDCW      (double *const *,           'p', 0, ADDR,  SAME)
#define RVN_KIND_PVCW      (void *const *,             'p', 0, ADDR,  SAME)

/* Inspector-executor sparse entries: the C-convention type, and a sixth
   facet, how the Fortran-convention entry (every parameter by address)
   hands the parameter on: READ the value at the address, PASS the
   address, or UNTYPED the address, which that entry takes untyped (void *,
   const void * where the type points to constant data) and hands on as
   the type; the generator reads it (tools/rowgen/sparse_gen.py), and the
   kinds with it are those an inspector-executor record may name. The
   including file has the sparse types declared (rvn/sparse_types.h). */
#define RVN_KIND_SP32  (int32_t,                   'i', 0, VALUE, SAME, READ)     /* 32-bit value */
#define RVN_KIND_SP64  (rvn_int,                   'i', 0, VALUE, SAME, READ)     /* 64-bit value */
#define RVN_KIND_SPH   (rvn_sparse_matrix_t,       'p', 0, ADDR,  SAME, READ)     /* matrix handle */
#define RVN_KIND_SPREC (struct rvn_matrix_descr,   'p', 0, ADDR,  SAME, READ)     /* description record */
#define RVN_KIND_SPS   (float,                     'p', 0, ADDR,  SAME, READ)     /* element scalars */
#define RVN_KIND_SPD   (double,                    'p', 0, ADDR,  SAME, READ)
#define RVN_KIND_SPC   (RVN_Complex8,              'p', 0, ADDR,  SAME, READ)
#define RVN_KIND_SPZ   (RVN_Complex16,             'p', 0, ADDR,  SAME, READ)
#define RVN_KIND_SPA   (void *,                    'p', 0, ADDR,  SAME, PASS)     /* address */
#define RVN_KIND_SPAC  (const void *,              'p', 0, ADDR,  SAME, PASS)
#define RVN_KIND_SPHA  (rvn_sparse_matrix_t *,     'p', 0, ADDR,  SAME, PASS)     /* where a handle is stored */
#define RVN_KIND_SPIA  (const rvn_int *,           'p', 0, ADDR,  SAME, UNTYPED)  /* API integer array, read */
#define RVN_KIND_SPSA  (const float *,             'p', 0, ADDR,  SAME, UNTYPED)  /* element arrays, read */
#define RVN_KIND_SPDA  (const double *,            'p', 0, ADDR,  SAME, UNTYPED)
#define RVN_KIND_SPCA  (const RVN_Complex8 *,      'p', 0, ADDR,  SAME, UNTYPED)
#define RVN_KIND_SPZA  (const RVN_Complex16 *,     'p', 0, ADDR,  SAME, UNTYPED)
#define RVN_KIND_SP32W (int32_t *,                 'p', 0, ADDR,  SAME, UNTYPED)  /* 32-bit value, written */
#define RVN_KIND_SP64W (rvn_int *,                 'p', 0, ADDR,  SAME, UNTYPED)  /* API integer, written */
#define RVN_KIND_SPIAP (rvn_int **,                'p', 0, ADDR,  SAME, UNTYPED)  /* where an API integer array's address is stored */
#define RVN_KIND_SPSAP (float **,                  'p', 0, ADDR,  SAME, UNTYPED)  /* where an element array's address is stored */
#define RVN_KIND_SPDAP (double **,                 'p', 0, ADDR,  SAME, UNTYPED)
#define RVN_KIND_SPCAP (RVN_Complex8 **,           'p', 0, ADDR,  SAME, UNTYPED)
#define RVN_KIND_SPZAP (RVN_Complex16 **,          'p', 0, ADDR,  SAME, UNTYPED)

/* Neural-network entries (C convention, everything by value). DNNRS is
   the real scalar of the entry's precision: the including file defines
   RVN_DNN_REAL as float or double. */
#define RVN_KIND_DNNA   (void *,                   'p', 0, ADDR,  SAME)
#define RVN_KIND_DNNAC  (const void *,             'p', 0, ADDR,  SAME)
#define RVN_KIND_DNNZ   (size_t,                   'i', 0, VALUE, SAME)
#define RVN_KIND_DNN32  (int32_t,                  'i', 0, VALUE, SAME)
#define RVN_KIND_DNNU32 (uint32_t,                 'i', 0, VALUE, SAME)
#define RVN_KIND_DNNRS  (RVN_DNN_REAL,             'p', 0, VALUE, SAME)
#define RVN_KIND_DNNVOID (void,                    'p', 0, VALUE, SAME)  /* no parameter */

/* DFTI Fortran-convention entries: the handle variable's address, data
   arrays, characters and the 64-bit hidden length of a character
   argument. */
#define RVN_KIND_DFH    (struct rvn_dfti_node **,  'p', 0, ADDR,  SAME)
#define RVN_KIND_DFD    (struct rvn_dfti_node *,   'p', 0, ADDR,  SAME)  /* a descriptor */
#define RVN_KIND_DFCH   (const char *,             'p', 0, ADDR,  SAME)
#define RVN_KIND_DFCHW  (char *,                   'p', 0, ADDR,  SAME)
#define RVN_KIND_DFLEN  (rvn_int,                  'i', 0, VALUE, SAME)
/* Trigonometric-transform and Poisson-solver entries: every argument an
   address handed on untouched. */
#define RVN_KIND_PDEA   (void *,                   'p', 0, ADDR,  SAME)
/* Sparse solver entries: every argument a 64-bit address, handed on as
   received; these add the types the other families lack. */
#define RVN_KIND_HP    (void **,                   'p', 0, ADDR,  SAME)  /* handle or handle array */
#define RVN_KIND_CH    (const char *,              'p', 0, ADDR,  SAME)  /* characters, no hidden length */
#define RVN_KIND_CHW   (char *,                    'p', 0, ADDR,  SAME)
#define RVN_KIND_FNA   (void *,                    'p', 0, ADDR,  SAME)  /* a routine of the caller */
/* Vector-math C-convention entries: element scalars by value (the
   Fortran-convention entries take them by address, as F, D, CX, Z). */
#define RVN_KIND_FS    (float,                     'p', 0, VALUE, SAME)
#define RVN_KIND_DS    (double,                    'p', 0, VALUE, SAME)
#define RVN_KIND_CXS   (RVN_Complex8,              'p', 0, VALUE, SAME)
#define RVN_KIND_ZS    (RVN_Complex16,             'p', 0, VALUE, SAME)

/* The C-convention layout argument and an option letter by value. */
#define RVN_KIND_LAYOUT (int,                      'i', 0, VALUE, SAME)
#define RVN_KIND_CV    (char,                      'c', 0, VALUE, SAME)

/* Precisions. The row of each precision letter p names the kinds of its
   data, from which every element type of a precision follows:
     element  the kind of an element array read (F, D, CX, Z); written
              arrays are its W kind, elements by value its S kind
     real     the kind of an array of its real part
     lower    the letter one precision lower (mixed-precision solvers),
              none where there is none
     higher   the letter one precision higher, none where there is none
     select   the kind of the function that selects an eigenvalue
     gselect  the kind of the function that selects a generalized one */
/*                 element real lower higher select gselect */
#define RVN_PREC_s (F,      F,   none, d,     SELS2, SELS)
#define RVN_PREC_d (D,      D,   s,    none,  SELD2, SELD3)
#define RVN_PREC_c (CX,     F,   none, z,     SELC1, SELC)
#define RVN_PREC_z (Z,      D,   c,    none,  SELZ1, SELZ2)

/* Facets of kind k. */
#define RVN_KFACET_(i, k) RVN_KAPPLY_(RVN_PP_PICK_##i, RVN_KIND_##k)
#define RVN_KAPPLY_(m, t) m t
#define RVN_KTYPE(k) RVN_KFACET_(0, k)
#define RVN_KCLASS(k) RVN_KFACET_(1, k)
#define RVN_KHIDDEN(k) RVN_KFACET_(2, k)
#define RVN_KTRACE(k) RVN_KFACET_(3, k)
#define RVN_KCVAL(k) RVN_KFACET_(4, k)
#define RVN_PP_PICK_0(a, ...) a
#define RVN_PP_PICK_1(a, b, ...) b
#define RVN_PP_PICK_2(a, b, c, ...) c
#define RVN_PP_PICK_3(a, b, c, d, ...) d
#define RVN_PP_PICK_4(a, b, c, d, e, ...) e
#define RVN_PP_PICK_5(a, b, c, d, e, f, ...) f

/* The type of kind k where k is itself formed by a macro. */
#define RVN_KTYPE_OF(k) RVN_KTYPE_OF_(k)
#define RVN_KTYPE_OF_(k) RVN_KTYPE(k)

/* The kinds of precision p by their part of its row (RVN_PK_<part>(p)),
   with W for the written form and S for the value: E the element, R the
   real part, LE and HE the element of the precision one lower and one
   higher, SEL and GSEL the selection functions. */
#define RVN_PFACET_(i, p) RVN_KAPPLY_(RVN_PREC_PICK_##i, RVN_PREC_##p)
#define RVN_PREC_PICK_0(e, r, lo, hi, sel, gsel) e
#define RVN_PREC_PICK_1(e, r, lo, hi, sel, gsel) r
#define RVN_PREC_PICK_2(e, r, lo, hi, sel, gsel) lo
#define RVN_PREC_PICK_3(e, r, lo, hi, sel, gsel) hi
#define RVN_PREC_PICK_4(e, r, lo, hi, sel, gsel) sel
#define RVN_PREC_PICK_5(e, r, lo, hi, sel, gsel) gsel
#define RVN_PK_E(p) RVN_PFACET_(0, p)
#define RVN_PK_EW(p) RVN_PP_CAT(RVN_PK_E(p), W)
#define RVN_PK_ES(p) RVN_PP_CAT(RVN_PK_E(p), S)
#define RVN_PK_R(p) RVN_PFACET_(1, p)
#define RVN_PK_RW(p) RVN_PP_CAT(RVN_PK_R(p), W)
#define RVN_PK_RS(p) RVN_PP_CAT(RVN_PK_R(p), S)
#define RVN_PK_LE(p) RVN_PK_E(RVN_PFACET_(2, p))
#define RVN_PK_LEW(p) RVN_PK_EW(RVN_PFACET_(2, p))
#define RVN_PK_HE(p) RVN_PK_E(RVN_PFACET_(3, p))
#define RVN_PK_HEW(p) RVN_PK_EW(RVN_PFACET_(3, p))
#define RVN_PK_SEL(p) RVN_PFACET_(4, p)
#define RVN_PK_GSEL(p) RVN_PFACET_(5, p)
/* The element type and the real type of precision p. */
#define RVN_ELEM(p) RVN_KTYPE_OF(RVN_PK_ES(p))
#define RVN_REAL(p) RVN_KTYPE_OF(RVN_PK_RS(p))

/* Parameter list of a row: "const rvn_int *n, const float *x, ..." */
#define RVN_PARAM_(k, n) RVN_KTYPE(k) n
#define RVN_PARAMS(...) RVN_PP_FOR_EACH(RVN_PARAM_, RVN_PP_COMMA, __VA_ARGS__)
/* Parameter types only (for prototypes without names). */
#define RVN_PTYPE_(k, n) RVN_KTYPE(k)
#define RVN_PTYPES(...) RVN_PP_FOR_EACH(RVN_PTYPE_, RVN_PP_COMMA, __VA_ARGS__)
/* The hidden length parameters of a row's core entry and checker, each
   with a leading comma. */
#define RVN_HIDDEN_PARAM_0
#define RVN_HIDDEN_PARAM_1 , int32_t
#define RVN_HIDDEN_PARAM_2 , int64_t
#define RVN_HPARAM_(k, n) RVN_PP_CAT(RVN_HIDDEN_PARAM_, RVN_KHIDDEN(k))
#define RVN_HPARAMS(...) RVN_PP_FOR_EACH(RVN_HPARAM_, RVN_PP_NOTHING, __VA_ARGS__)
/* The hidden length arguments the wrapper passes: 1 per option letter, a
   string's caller's length widened. */
#define RVN_HIDDEN_ARG_0(n)
#define RVN_HIDDEN_ARG_1(n) , 1
#define RVN_HIDDEN_ARG_2(n) , static_cast<int64_t>(n##_len)
#define RVN_HA_(k, n) RVN_PP_CAT(RVN_HIDDEN_ARG_, RVN_KHIDDEN(k))(n)
#define RVN_HARGS(...) RVN_PP_FOR_EACH(RVN_HA_, RVN_PP_NOTHING, __VA_ARGS__)
/* The caller's lengths a wrapper declares, after its declared arguments,
   and passes among its own helpers: ", int32_t name_len" per string. */
#define RVN_CALLER_LEN_PARAM_0(n)
#define RVN_CALLER_LEN_PARAM_1(n)
#define RVN_CALLER_LEN_PARAM_2(n) , int32_t n##_len
#define RVN_LPARAM_(k, n) RVN_PP_CAT(RVN_CALLER_LEN_PARAM_, RVN_KHIDDEN(k))(n)
#define RVN_LPARAMS(...) RVN_PP_FOR_EACH(RVN_LPARAM_, RVN_PP_NOTHING, __VA_ARGS__)
#define RVN_CALLER_LEN_ARG_0(n)
#define RVN_CALLER_LEN_ARG_1(n)
#define RVN_CALLER_LEN_ARG_2(n) , n##_len
#define RVN_LARG_(k, n) RVN_PP_CAT(RVN_CALLER_LEN_ARG_, RVN_KHIDDEN(k))(n)
#define RVN_LARGS(...) RVN_PP_FOR_EACH(RVN_LARG_, RVN_PP_NOTHING, __VA_ARGS__)
/* Argument names of a row: "n, x, incx" */
#define RVN_ARG_(k, n) n
#define RVN_ARGS(...) RVN_PP_FOR_EACH(RVN_ARG_, RVN_PP_COMMA, __VA_ARGS__)
/* The trace conversion classes of a row, as a string initializer. */
#define RVN_KCH_(k, n) RVN_KCLASS(k)
#define RVN_KINDCHARS(...) {RVN_PP_FOR_EACH(RVN_KCH_, RVN_PP_COMMA, __VA_ARGS__), '\0'}
/* The argument names of a row, as strings. */
#define RVN_ANAME_(k, n) #n
#define RVN_ARGNAMES(...) {RVN_PP_FOR_EACH(RVN_ANAME_, RVN_PP_COMMA, __VA_ARGS__)}

/* Result kinds: the C type the entry returns, the one its core entry
   returns, and the parameters that come before the declared ones.
     void, float, double, rvn_int   as named
     ADDR    an address (null after a rejected call)
     HRP     none: a complex result is stored through the hidden first argument
     I32S    a 32-bit core result, returned widened with its sign to an API integer
     CHR     a character function: the entry and its core take the caller's
             result buffer and its 32-bit length first, and return nothing
     I32     the same as I32S
     S32     a 32-bit status
     SIZE    a byte count (size_t)
     CHARP   the address of a character buffer
     CBFORMAT  the compact format value of the C BLAS format query */
#define RVN_RESULT_void (void, void, NONE)
#define RVN_RESULT_float (float, float, NONE)
#define RVN_RESULT_double (double, double, NONE)
#define RVN_RESULT_rvn_int (rvn_int, rvn_int, NONE)
#define RVN_RESULT_ADDR (void *, void *, NONE)
#define RVN_RESULT_HRP (void, void, NONE)
#define RVN_RESULT_I32S (rvn_int, int32_t, NONE)
#define RVN_RESULT_CHR (void, void, CHR)
#define RVN_RESULT_I32 (rvn_int, int32_t, NONE)
#define RVN_RESULT_S32 (int32_t, int32_t, NONE)
#define RVN_RESULT_SIZE (size_t, size_t, NONE)
#define RVN_RESULT_CHARP (char *, char *, NONE)
#define RVN_RESULT_CBFORMAT (RVN_COMPACT_FORMAT, RVN_COMPACT_FORMAT, NONE)
#define RVN_RESULT(R) RVN_KAPPLY_(RVN_PP_PICK_0, RVN_RESULT_##R)
#define RVN_CORE_RESULT(R) RVN_KAPPLY_(RVN_PP_PICK_1, RVN_RESULT_##R)
#define RVN_RESULT_LEAD_(R) RVN_KAPPLY_(RVN_PP_PICK_2, RVN_RESULT_##R)
#define RVN_LEAD_PARAMS_NONE
#define RVN_LEAD_PARAMS_CHR char *rvn_result, int32_t rvn_result_len,
#define RVN_LEAD_ARGS_NONE
#define RVN_LEAD_ARGS_CHR rvn_result, rvn_result_len,
/* The leading parameters and arguments of a result kind, each followed by
   a comma, or nothing. */
#define RVN_RESULT_PARAMS(R) RVN_PP_CAT(RVN_LEAD_PARAMS_, RVN_RESULT_LEAD_(R))
#define RVN_RESULT_ARGS(R) RVN_PP_CAT(RVN_LEAD_ARGS_, RVN_RESULT_LEAD_(R))


/* Convolution and correlation: the kinds of the task rows, each with the
   type of a C-convention entry, the type of a Fortran-convention entry and
   the step the layer takes with it on the way to the core:
     ADDR    passed on unchanged
     TASKN   the handle's value, whose record gives the element count of
             the arrays narrowed after it
     TASK1   the handle's value, in a one-dimensional form
     TASKV   the handle's value
     LOW     the low 32 bits of the integer, by value
     COUNT   the same, which is also the element count of the arrays after it
     NARROW  a 32-bit copy of the array, made and released around the call
     ONE     the low 32 bits of the integer in a one-element array
     CONST   no argument: the row's value goes to the core
   The Fortran convention reads a handle's value and the 32-bit integer of
   a scalar through their addresses. */
/*                      C type                    Fortran type              step */
#define RVN_CVKIND_TP    (rvn_conv_task *,         rvn_conv_task *,          ADDR)   /* address of the handle */
#define RVN_CVKIND_TN    (rvn_conv_task,           const rvn_conv_task *,    TASKN)
#define RVN_CVKIND_T1    (rvn_conv_task,           const rvn_conv_task *,    TASK1)
#define RVN_CVKIND_TV    (rvn_conv_task,           const rvn_conv_task *,    TASKV)
#define RVN_CVKIND_M     (rvn_int,                 const rvn_int *,          LOW)    /* task mode */
#define RVN_CVKIND_N     (rvn_int,                 const rvn_int *,          COUNT)  /* dimension count */
#define RVN_CVKIND_A     (const rvn_int *,         const rvn_int *,          NARROW) /* shape, stride, start ... */
#define RVN_CVKIND_S     (rvn_int,                 const rvn_int *,          ONE)    /* one shape, stride or value */
#define RVN_CVKIND_K     (void,                    void,                     CONST)
#define RVN_CVKIND_DA_s  (RVN_KTYPE(F),            RVN_KTYPE(F),             ADDR)   /* data, read */
#define RVN_CVKIND_DA_d  (RVN_KTYPE(D),            RVN_KTYPE(D),             ADDR)
#define RVN_CVKIND_DA_c  (RVN_KTYPE(CX),           RVN_KTYPE(CX),            ADDR)
#define RVN_CVKIND_DA_z  (RVN_KTYPE(Z),            RVN_KTYPE(Z),             ADDR)
#define RVN_CVKIND_DW_s  (RVN_KTYPE(FW),           RVN_KTYPE(FW),            ADDR)   /* data, written */
#define RVN_CVKIND_DW_d  (RVN_KTYPE(DW),           RVN_KTYPE(DW),            ADDR)
#define RVN_CVKIND_DW_c  (RVN_KTYPE(CXW),          RVN_KTYPE(CXW),           ADDR)
#define RVN_CVKIND_DW_z  (RVN_KTYPE(ZW),           RVN_KTYPE(ZW),            ADDR)
#define RVN_CVK_TYPE_C(k) RVN_KAPPLY_(RVN_PP_PICK_0, RVN_CVKIND_##k)
#define RVN_CVK_TYPE_F(k) RVN_KAPPLY_(RVN_PP_PICK_1, RVN_CVKIND_##k)
#define RVN_CVK_STEP(k) RVN_KAPPLY_(RVN_PP_PICK_2, RVN_CVKIND_##k)
/* A list that drops its first comma. */
#define RVN_CVK_DROP_(x, ...) __VA_ARGS__
#define RVN_CVK_DROP(...) RVN_CVK_DROP_(__VA_ARGS__)

#endif
