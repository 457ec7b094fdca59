// The triangular-pentagonal QR factorisation and its products of the C
// LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/pentagonal_qr.def"
