/* The name-variant sets of the traced families, each told once: the
   frames stamp one exported function per name, the export lists and the
   tests expand the same sets.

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

/* Random streams, distributions, statistics and data fitting: the
   C-convention name, then the Fortran-convention names lower_ and UPPER_. */
#define RVN_NAMES_VSL_C(V, ctx, M) V(M, ctx)
#define RVN_NAMES_VSL_F(V, ctx, l, U) V(l##_, ctx) V(U##_, ctx)
/* One name of a set, as the export lists write it. */
#define RVN_EXPORTED(name, ctx) name;

#endif
