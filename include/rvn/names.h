/* The name-variant sets of the traced families, each told once: the
   frames stamp one exported function per name, the export lists and the
   tests expand the same sets.
   (Written from tools/rowgen/vocabulary.rows by the build: edit the records there.)
   RVN_NAMES_<SET>(V, ctx, name, NAME) expands V(variant, ctx) for each
   name of the set; ctx is passed through unchanged. */
#ifndef RVN_NAMES_H
#define RVN_NAMES_H

/* BLAS: name, name_, NAME and the internal variant rvn_blas__name. */
#define RVN_NAMES_BLAS(V, ctx, l, U) V(l, ctx) V(l##_, ctx) V(U, ctx) V(rvn_blas__##l, ctx)
/* BLAS direct dispatchers: no internal variant. */
#define RVN_NAMES_BLAS_DIRECT(V, ctx, l, U) V(l, ctx) V(l##_, ctx) V(U, ctx)
/* LAPACK: name, name_, NAME and the internal variant rvn_lapack__name_. */
#define RVN_NAMES_LAPACK(V, ctx, l, U) V(l, ctx) V(l##_, ctx) V(U, ctx) V(rvn_lapack__##l##_, ctx)
/* LAPACK extensions of the library: the same under the rvn_ prefix. */
#define RVN_NAMES_LAPACK_X(V, ctx, l, U) \
  V(rvn_##l, ctx) V(rvn_##l##_, ctx) V(RVN_##U, ctx) V(rvn_lapack__rvn_##l##_, ctx)

/* Convolution and correlation: the C-convention name, then the three
   Fortran-convention names lower, UPPER_ and lower_. */
#define RVN_NAMES_CONV_C(V, ctx, M) V(M, ctx)
#define RVN_NAMES_CONV_F(V, ctx, l, U) V(l, ctx) V(U##_, ctx) V(l##_, ctx)
/* Classic sparse BLAS: rvn_name, RVN_NAME and rvn_name_. */
#define RVN_NAMES_SPBLAS(V, ctx, l, U) V(rvn_##l, ctx) V(RVN_##U, ctx) V(rvn_##l##_, ctx)
/* Inspector-executor sparse entries: the C-convention name and the
   upper-case Fortran-convention one, each a body of its own. */
#define RVN_NAMES_SPARSE_C(V, ctx, l, U) V(rvn_sparse_##l, ctx)
#define RVN_NAMES_SPARSE_F(V, ctx, l, U) V(RVN_SPARSE_##U, ctx)
/* Neural-network entries: one name per precision. */
#define RVN_NAMES_DNN_F32(V, ctx, N) V(dnn##N##_F32, ctx)
#define RVN_NAMES_DNN_F64(V, ctx, N) V(dnn##N##_F64, ctx)
/* C LAPACK interface: the high-level LAPACKE_<p><routine> and the
   middle-level LAPACKE_<p><routine>_work. */
#define RVN_NAMES_LAPACKE(V, ctx, p, r) V(LAPACKE_##p##r, ctx) V(LAPACKE_##p##r##_work, ctx)

/* One declaration per name of a set, as the public headers write them:
   RVN_DECLARE_NAMES(SET, l, U, result, (parameters)) declares
   "result name(parameters);" for every name of RVN_NAMES_<SET>. */
#define RVN_DECLARE_NAMES(SET, l, U, R, P) RVN_NAMES_##SET(RVN_DECLARED_, (R, P), l, U)
#define RVN_DECLARED_(name, ctx) RVN_DECLARED_APPLY_(RVN_DECLARED_ONE_, (name, RVN_DECLARED_SPLIT_ ctx))
#define RVN_DECLARED_APPLY_(m, t) m t
#define RVN_DECLARED_SPLIT_(R, P) R, P
#define RVN_DECLARED_ONE_(name, R, P) R name P;

/* Fortran DFTI entry names: four names at one address. */
#define RVN_NAMES_DFTI_F(V, ctx, l, U) V(DFTI_##U, ctx) V(DFTI_##U##_, ctx) V(dfti_##l, ctx) V(dfti_##l##_, ctx)
/* C DFTI entries: the entry and its lower-case second name. */
#define RVN_NAMES_DFTI_C(V, ctx, M, l) V(M, ctx) V(rvn_dft_dfti##l, ctx)
/* FFTW3 C entries: double and single precision. */
#define RVN_NAMES_FFTW(V, ctx, n) V(fftw_##n, ctx) V(fftwf_##n, ctx)
/* FFTW3 legacy Fortran entries: double and single precision. */
#define RVN_NAMES_FFTW_F(V, ctx, n) V(dfftw_##n##_, ctx) V(sfftw_##n##_, ctx)
/* Trigonometric-transform and Poisson-solver entries: lower, UPPER and
   lower_, one body. */
#define RVN_NAMES_PDE(V, ctx, l, U) V(l, ctx) V(U, ctx) V(l##_, ctx)
/* Distributed-memory DFTI entries: five names at one address. */
#define RVN_NAMES_CDFT(V, ctx, M, U, l) V(M, ctx) V(U, ctx) V(U##_, ctx) V(l, ctx) V(l##_, ctx)
/* Sparse solver families: six names r, r__, R__, R_, R, r_ (direct
   solver, its auxiliaries, the checker, DSS, the cluster solver), or three
   names r, R, r_ (trust-region, Jacobian, iterative, preconditioner and
   eigensolver entries). */
#define RVN_NAMES_SOLVER6(V, ctx, l, U) V(l, ctx) V(l##__, ctx) V(U##__, ctx) V(U##_, ctx) V(U, ctx) V(l##_, ctx)
#define RVN_NAMES_SOLVER3(V, ctx, l, U) V(l, ctx) V(U, ctx) V(l##_, ctx)

/* Random streams, distributions, statistics and data fitting: the
   C-convention name, then the Fortran-convention names lower_ and UPPER_. */
#define RVN_NAMES_VSL_C(V, ctx, M) V(M, ctx)
#define RVN_NAMES_VSL_F(V, ctx, l, U) V(l##_, ctx) V(U##_, ctx)
/* Matrix transposition: the Fortran-convention names rvn_<p><op>,
   rvn_<p><op>_ and RVN_<P><OP>, and the C-convention name RVN_<P><op>. */
#define RVN_NAMES_TRANS_F(V, ctx, p, P, op, OP) V(rvn_##p##op, ctx) V(rvn_##p##op##_, ctx) V(RVN_##P##OP, ctx)
#define RVN_NAMES_TRANS_C(V, ctx, p, P, op, OP) V(RVN_##P##op, ctx)
/* Service entries: the Fortran-convention names rvn_name, rvn_name_ and
   RVN_NAME; the C-convention name is the row's own. */
#define RVN_NAMES_SERV_F(V, ctx, l, U) V(rvn_##l, ctx) V(rvn_##l##_, ctx) V(RVN_##U, ctx)
/* One name of a set, as the export lists write it. */
#define RVN_EXPORTED(name, ctx) name;

#endif
