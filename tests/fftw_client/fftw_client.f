C     A legacy Fortran 77 FFTW3 program: a complex 2-D transform and a real
C     1-D transform and back, checked against plain sums.
      PROGRAM FFTWF77
      IMPLICIT NONE
      INTEGER FFTW_FORWARD, FFTW_BACKWARD, FFTW_ESTIMATE
      PARAMETER (FFTW_FORWARD=-1, FFTW_BACKWARD=1, FFTW_ESTIMATE=64)
      INTEGER NX, NY, N
      PARAMETER (NX=4, NY=6, N=12)
      INTEGER*8 PLAN
      DOUBLE COMPLEX A(NX,NY), B(NX,NY), S
      DOUBLE PRECISION R(N), R2(N), PI, ERR
      DOUBLE COMPLEX C(N/2+1)
      INTEGER I, J, K, L, NFAIL
      PI = 4.0D0*ATAN(1.0D0)
      NFAIL = 0
      DO 10 J = 1, NY
        DO 10 I = 1, NX
          A(I,J) = DCMPLX(DBLE(I+J), DBLE(I-J)/3.0D0)
   10 CONTINUE
      CALL DFFTW_PLAN_DFT_2D(PLAN, NX, NY, A, B, FFTW_FORWARD,
     &                       FFTW_ESTIMATE)
      CALL DFFTW_EXECUTE(PLAN)
      CALL DFFTW_DESTROY_PLAN(PLAN)
      ERR = 0.0D0
      DO 30 L = 1, NY
        DO 30 K = 1, NX
          S = (0.0D0, 0.0D0)
          DO 20 J = 1, NY
            DO 20 I = 1, NX
              S = S + A(I,J)*EXP(DCMPLX(0.0D0, -2.0D0*PI*
     &            (DBLE((I-1)*(K-1))/NX + DBLE((J-1)*(L-1))/NY)))
   20     CONTINUE
          ERR = MAX(ERR, ABS(S - B(K,L)))
   30 CONTINUE
      DO 35 L = 1, NY
        DO 35 K = 1, NX
          WRITE (*, '(A, I4, 2ES26.17)') 'V c2d', K + NX*(L-1),
     &      DBLE(B(K,L)), DIMAG(B(K,L))
   35 CONTINUE
      IF (ERR .GT. 1.0D-10) THEN
        PRINT *, 'FAILED complex 2-D', ERR
        NFAIL = NFAIL + 1
      END IF
      DO 40 I = 1, N
        R(I) = SIN(0.5D0*I)
   40 CONTINUE
      CALL DFFTW_PLAN_DFT_R2C_1D(PLAN, N, R, C, FFTW_ESTIMATE)
      CALL DFFTW_EXECUTE_DFT_R2C(PLAN, R, C)
      CALL DFFTW_DESTROY_PLAN(PLAN)
      CALL DFFTW_PLAN_DFT_C2R_1D(PLAN, N, C, R2, FFTW_ESTIMATE)
      CALL DFFTW_EXECUTE(PLAN)
      CALL DFFTW_DESTROY_PLAN(PLAN)
      DO 45 I = 1, N/2+1
        WRITE (*, '(A, I4, 2ES26.17)') 'V r2c', I, DBLE(C(I)),
     &    DIMAG(C(I))
   45 CONTINUE
      ERR = 0.0D0
      DO 50 I = 1, N
        ERR = MAX(ERR, ABS(R2(I)/N - R(I)))
   50 CONTINUE
      IF (ERR .GT. 1.0D-12) THEN
        PRINT *, 'FAILED real 1-D', ERR
        NFAIL = NFAIL + 1
      END IF
      IF (NFAIL .EQ. 0) PRINT *, 'ALL PASSED'
      END
