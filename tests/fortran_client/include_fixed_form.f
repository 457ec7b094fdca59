! rvn_quarn.fi read as fixed source form, with ZDOTC called correctly.
      PROGRAM FIXED
      IMPLICIT NONE
      INCLUDE 'rvn_quarn.fi'
      COMPLEX*16 X(3), Y(3), R
      X = (1D0, 1D0)
      Y = (2D0, 0D0)
      CALL ZDOTC(R, 3_8, X, 1_8, Y, 1_8)
      PRINT *, R
      END
