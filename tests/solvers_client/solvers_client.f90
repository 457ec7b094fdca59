! Solves a small unsymmetric system with the direct solver from Fortran
! with 64-bit default integers; stops with status 1 when the solution is
! not the known one.
program solvers_client
  implicit none
  integer(8) :: pt(64), iparm(64)
  integer :: n, mtype, maxfct, mnum, phase, nrhs, msglvl, error, idum(1), i, k
  integer :: ia(6), ja(12)
  double precision :: a(12), b(5), x(5), want(5)
  n = 5
  ia = (/ 1, 3, 6, 8, 11, 13 /)
  ja = (/ 1, 2, 1, 2, 4, 3, 5, 1, 3, 4, 2, 5 /)
  a = (/ 4d0, -1d0, -1d0, 5d0, 2d0, 3d0, 1d0, 1d0, -2d0, 6d0, 1d0, 7d0 /)
  want = (/ 1d0, 2d0, 3d0, 4d0, 5d0 /)
  b = 0d0
  do i = 1, n
    do k = ia(i), ia(i + 1) - 1
      b(i) = b(i) + a(k) * want(ja(k))
    end do
  end do
  mtype = 11
  maxfct = 1
  mnum = 1
  nrhs = 1
  msglvl = 0
  pt = 0
  call pardisoinit(pt, mtype, iparm)
  phase = 13
  call pardiso(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, idum, nrhs, iparm, msglvl, b, x, error)
  if (error /= 0) then
    print *, 'error', error
    stop 1
  end if
  print '(5f12.8)', x
  if (maxval(abs(x - want)) > 1d-12) stop 1
  phase = -1
  call pardiso_64(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, idum, nrhs, iparm, msglvl, b, x, error)
  if (error /= 0 .or. pt(1) /= 0) stop 1
  print *, 'PASSED'
end program solvers_client
