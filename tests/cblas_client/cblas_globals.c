/* The two flags the reference CBLAS test programs expect from the CBLAS
   library they were built with. This library has none, so they are
   preloaded in front of it for those programs only. */
int RowMajorStrg = 0;
int CBLAS_CallFromC = 0;
