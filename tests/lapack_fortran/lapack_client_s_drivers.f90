! A Fortran program with 64-bit default integers that calls single real
! routines of the driver and auxiliary blocks through the library: the
! general solver, the reciprocal condition estimate from its factors, the
! machine parameters and the NaN test, whose logical result a caller with
! 64-bit logicals reads whole.
program lapack_client_s_drivers
  use checks
  implicit none
  integer, parameter :: n = 4
  real :: a(n, n), lu(n, n), b(n), x(n), work(4 * n), anorm, rcond, eps, zero
  real, external :: slange, slamch
  logical, external :: sisnan
  integer :: ipiv(n), iwork(n), info

  a = reshape([4.0, 1.0, 2.0, 0.5, 1.0, 5.0, 1.0, 1.0, 2.0, 1.0, 6.0, 2.0, 0.5, 1.0, 2.0, 7.0], [n, n])
  x = [1.0, -2.0, 3.0, 0.5]
  b = matmul(a, x)
  lu = a
  call sgesv(n, 1, lu, n, ipiv, b, n, info)
  call expect(info == 0, 'SGESV info')
  call expect(maxval(abs(b - x)) < 1.0e-5, 'SGESV solution')

  anorm = slange('1', n, n, a, n, work)
  call sgecon('1', n, lu, n, anorm, rcond, work, iwork, info)
  call expect(info == 0 .and. rcond > 0.05 .and. rcond <= 1.0, 'SGECON estimate')

  eps = slamch('E')
  call expect(eps == epsilon(1.0) / 2.0, 'SLAMCH relative machine precision')
  call expect(slamch('O') == huge(1.0), 'SLAMCH overflow threshold')

  zero = 0.0
  call expect(sisnan(zero / zero), 'SISNAN of a NaN')
  call expect(.not. sisnan(eps), 'SISNAN of a number')

  call finish('single real driver client: all checks passed')

end program lapack_client_s_drivers
