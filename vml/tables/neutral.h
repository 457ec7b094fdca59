/* The projection of the tables that code outside the layer reads (the
   public header and the stand-in kernel library): the build runs the C
   preprocessor over each table with these macros and writes the result to
   rvn/vml/<table>.def under its include directory. The layer's own columns
   (the reported name, the status rule of the table index, the loader's
   entries) stay here.

   RVN_VML_FUNCTION(p, P, F, UF, lf, form, shape)
     form: the argument lists of rvn/vml_variants.h (1, 2, POWX, 1_2,
     LINFRAC, or the pack and unpack function part); shape: the threader
     shape, none for pack and unpack.
   RVN_VML_SERVICE(C name, upper-case Fortran name, lower-case Fortran
                   name, kernel entry, result, argument)
     as the rows of service.def. */
#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE) RVN_VML_FUNCTION(p, P, F, UF, lf, 1, S)
#define RVN_VML_2(p, P, F, UF, lf, NAME, S, RULE) RVN_VML_FUNCTION(p, P, F, UF, lf, 2, S)
#define RVN_VML_POWX(p, P, F, UF, lf, NAME, S, RULE) RVN_VML_FUNCTION(p, P, F, UF, lf, POWX, S)
#define RVN_VML_1_2(p, P, F, UF, lf, NAME, S, RULE) RVN_VML_FUNCTION(p, P, F, UF, lf, 1_2, S)
#define RVN_VML_LINFRAC(p, P, F, UF, lf, NAME, S, RULE) RVN_VML_FUNCTION(p, P, F, UF, lf, LINFRAC, S)
#define RVN_VML_PACK(p, P, F, UF, lf, NAME) RVN_VML_FUNCTION(p, P, F, UF, lf, F, none)
#define RVN_VML_SERV(c, U, l, ENTRY, R, A) RVN_VML_SERVICE(c, U, l, ENTRY, R, A)
#define RVN_VML_LOADER(name)
