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

/* C LAPACK interface: the high-level LAPACKE_<p><routine> and the
   middle-level LAPACKE_<p><routine>_work. */
#define RVN_NAMES_LAPACKE(V, ctx, p, r) V(LAPACKE_##p##r, ctx) V(LAPACKE_##p##r##_work, ctx)

/* One name of a set, as the export lists write it. */
#define RVN_EXPORTED(name, ctx) name;

#endif
