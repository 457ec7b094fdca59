/* Out-of-place and in-place matrix transposition with scaling. */
#include <stdio.h>

#include "rvn_trans.h"

int main(void) {
  /* A is 2x3 by rows; B = 2 * A^T is 3x2 by rows. */
  const double a[6] = {1, 2, 3, 4, 5, 6};
  double b[6];
  RVN_Domatcopy('R', 'T', 2, 3, 2.0, a, 3, b, 2);
  printf("B = [%g %g; %g %g; %g %g]\n", b[0], b[1], b[2], b[3], b[4], b[5]);
  int ok = b[0] == 2 && b[1] == 8 && b[2] == 4 && b[3] == 10 && b[4] == 6 && b[5] == 12;

  double c[4] = {1, 2, 3, 4}; /* 2x2 by columns, transposed in place */
  RVN_Dimatcopy('C', 'T', 2, 2, 1.0, c, 2, 2);
  printf("C^T = %g %g %g %g\n", c[0], c[1], c[2], c[3]);
  ok = ok && c[1] == 3 && c[2] == 2;
  printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
