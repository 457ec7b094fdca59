/* The NaN-check switch as a process sees it: decided from
   LAPACKE_NANCHECK at the first read, at most once, unless set first.
     nancheck_switch read <expected>        first read gives expected
     nancheck_switch once <expected>        a change of the variable after the first read has no effect
     nancheck_switch set <flag> <expected>  set before any read */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lapacke.h"

int main(int argc, char **argv) {
  if (argc < 3) return 2;
  int got;
  if (strcmp(argv[1], "set") == 0 && argc == 4) {
    LAPACKE_set_nancheck(atoi(argv[2]));
    got = LAPACKE_get_nancheck();
    return got == atoi(argv[3]) ? 0 : 1;
  }
  got = LAPACKE_get_nancheck();
  if (strcmp(argv[1], "once") == 0) {
    setenv("LAPACKE_NANCHECK", got ? "0" : "1", 1);
    if (LAPACKE_get_nancheck() != got) return 1;
  }
  if (got != atoi(argv[2])) {
    printf("switch %d, expected %s\n", got, argv[2]);
    return 1;
  }
  return 0;
}
