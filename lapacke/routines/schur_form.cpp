// Routines on Schur forms.
#include "lapacke/frame.hpp"
#include "lapacke/routines/schur_form.def"
