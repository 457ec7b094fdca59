! A Fortran program with 64-bit default integers that calls single complex
! routines through the library: the Hermitian positive definite driver
! CPOSV, the band Cholesky factorisation and solve CPBTRF and CPBTRS with
! the full bandwidth, and the auxiliaries CLANHE (a REAL function) and
! CLACGV.
program lapack_client_complex
  use checks
  implicit none
  integer, parameter :: n = 4, kd = n - 1, ldab = kd + 1
  complex :: a(n, n), f(n, n), ab(ldab, n), x(n), b(n), v(3)
  real :: work(n), norm1, want
  real, external :: clanhe
  integer :: info, i, j

  ! A Hermitian, diagonally dominant matrix.
  do j = 1, n
    do i = 1, n
      if (i == j) then
        a(i, j) = cmplx(8.0 + i, 0.0)
      else if (i < j) then
        a(i, j) = cmplx(0.5 * i, -0.25 * j)
      else
        a(i, j) = conjg(cmplx(0.5 * j, -0.25 * i))
      end if
    end do
  end do
  x = [(1.0, 0.5), (-2.0, 0.0), (0.0, 3.0), (0.5, -1.0)]

  ! The driver: factor and solve in one call.
  f = a
  b = matmul(a, x)
  call cposv('U', n, 1, f, n, b, n, info)
  call expect(info == 0, 'CPOSV info')
  call expect(maxval(abs(b - x)) < 1.0e-4, 'CPOSV solution')

  ! The band routines with the full bandwidth, upper triangle.
  ab = (0.0, 0.0)
  do j = 1, n
    do i = 1, j
      ab(kd + 1 + i - j, j) = a(i, j)
    end do
  end do
  b = matmul(a, x)
  call cpbtrf('U', n, kd, ab, ldab, info)
  call expect(info == 0, 'CPBTRF info')
  call cpbtrs('U', n, kd, 1, ab, ldab, b, n, info)
  call expect(info == 0, 'CPBTRS info')
  call expect(maxval(abs(b - x)) < 1.0e-4, 'band Cholesky solve')

  ! The one norm of a Hermitian matrix: the largest column sum.
  want = 0.0
  do j = 1, n
    want = max(want, sum(abs(a(:, j))))
  end do
  norm1 = clanhe('1', 'U', n, a, n, work)
  call expect(abs(norm1 - want) < 1.0e-5 * want, 'CLANHE one norm')

  ! Conjugation of a vector with a stride.
  v = [(1.0, 2.0), (3.0, -4.0), (5.0, 6.0)]
  call clacgv(2, v, 2)
  call expect(v(1) == (1.0, -2.0) .and. v(2) == (3.0, -4.0) .and. v(3) == (5.0, -6.0), 'CLACGV')

  call finish('complex lapack client: all checks passed')

end program lapack_client_complex
