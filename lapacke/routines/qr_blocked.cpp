// QR with triangular block factors and the application of its Q.
#include "lapacke/frame.hpp"
#include "lapacke/routines/qr_blocked.def"
