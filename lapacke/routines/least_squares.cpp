// Least-squares drivers.
#include "lapacke/frame.hpp"
#include "lapacke/routines/least_squares.def"
