/* Visibility of the layer's exported entry points. Everything else in the
   library is hidden; the linker version script, generated from the same
   tables, is the final word on what the library exports. */
#ifndef RVN_EXPORT_H
#define RVN_EXPORT_H
#define RVN_EXPORT __attribute__((visibility("default")))
#define RVN_NOINLINE __attribute__((noinline))
#define RVN_COLD __attribute__((cold, noinline))
#endif
