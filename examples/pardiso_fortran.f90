! The direct solver from Fortran (gfortran -fdefault-integer-8): a
! symmetric positive definite system, its upper triangle in one-based CSR,
! analysed, factored and solved as separate phases, then released.
program pardiso_fortran
  implicit none
  integer, parameter :: n = 6
  integer(8) :: pt(64)
  integer :: iparm(64), mtype, maxfct, mnum, phase, nrhs, msglvl, error, idum(1), i, k, p
  integer :: ia(n + 1), ja(2 * n - 1), phases(3)
  double precision :: a(2 * n - 1), b(n), x(n), want(n)
  ! The tridiagonal (-1, 2, -1) matrix, its upper triangle row by row.
  k = 1
  do i = 1, n
    ia(i) = k
    ja(k) = i
    a(k) = 2d0
    k = k + 1
    if (i < n) then
      ja(k) = i + 1
      a(k) = -1d0
      k = k + 1
    end if
    want(i) = i
  end do
  ia(n + 1) = k
  do i = 1, n
    b(i) = 2d0 * want(i)
    if (i > 1) b(i) = b(i) - want(i - 1)
    if (i < n) b(i) = b(i) - want(i + 1)
  end do
  mtype = 2
  maxfct = 1
  mnum = 1
  nrhs = 1
  msglvl = 0
  pt = 0
  call pardisoinit(pt, mtype, iparm)
  phases = (/ 11, 22, 33 /)
  do p = 1, 3
    call pardiso(pt, maxfct, mnum, mtype, phases(p), n, a, ia, ja, idum, nrhs, iparm, msglvl, b, x, error)
    if (error /= 0) then
      print *, 'phase', phases(p), 'error', error
      stop 1
    end if
  end do
  print '(a, 6f8.4)', ' x =', x
  phase = -1
  call pardiso(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, idum, nrhs, iparm, msglvl, b, x, error)
  if (maxval(abs(x - want)) > 1d-12 .or. error /= 0) then
    print *, 'WRONG'
    stop 1
  end if
  print *, 'ok'
end program pardiso_fortran
