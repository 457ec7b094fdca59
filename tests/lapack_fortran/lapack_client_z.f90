! A Fortran program with 64-bit default integers that works in double
! complex arithmetic through the library: band LU and its solve, the
! singular values of a Hermitian matrix by the selected-value driver
! against its eigenvalues, and the norm auxiliaries.
program lapack_client_z
  use checks
  implicit none
  integer, parameter :: n = 3, kl = 1, ku = 1, ldab = 2 * kl + ku + 1, lwork = 1000
  complex(kind=8) :: a(n, n), ab(ldab, n), b(n), x(n), h(n, n), u(1, 1), vt(1, 1), work(lwork)
  double precision :: s(n), rwork(1000), nrm
  double precision, external :: zlange, zlanhe
  integer :: ipiv(n), iwork(12 * n), info, i, j, ns

  a = reshape([(4d0, 1d0), (1d0, -1d0), (0d0, 0d0), (2d0, 0d0), (5d0, 2d0), (1d0, 1d0), &
               (0d0, 0d0), (1d0, 0d0), (6d0, -1d0)], [n, n])
  x = [(1d0, 2d0), (-1d0, 0d0), (0.5d0, -0.5d0)]
  b = matmul(a, x)

  ! Tridiagonal matrix in band storage: factor and solve.
  ab = (0d0, 0d0)
  do j = 1, n
    do i = max(1, j - ku), min(n, j + kl)
      ab(kl + ku + 1 + i - j, j) = a(i, j)
    end do
  end do
  call zgbtrf(n, n, kl, ku, ab, ldab, ipiv, info)
  call expect(info == 0, 'ZGBTRF info')
  call zgbtrs('N', n, kl, ku, 1, ab, ldab, ipiv, b, n, info)
  call expect(info == 0, 'ZGBTRS info')
  call expect(maxval(abs(b - x)) < 1d-12, 'band solve')

  ! The one norm is the largest column sum of moduli.
  nrm = zlange('1', n, n, a, n, rwork)
  call expect(abs(nrm - maxval(sum(abs(a), dim=1))) < 1d-12, 'ZLANGE one norm')

  ! A Hermitian positive definite matrix: its singular values are its
  ! eigenvalues, and the largest is at most its norm.
  h = matmul(conjg(transpose(a)), a)
  nrm = zlanhe('M', 'U', n, h, n, rwork)
  call expect(abs(nrm - maxval(abs(h))) < 1d-12, 'ZLANHE largest modulus')
  call zgesvdx('N', 'N', 'A', n, n, h, n, 0d0, 0d0, 0, 0, ns, s, u, 1, vt, 1, work, lwork, rwork, iwork, info)
  call expect(info == 0 .and. ns == n, 'ZGESVDX info and count')
  h = matmul(conjg(transpose(a)), a)
  call expect(abs(sum(s) - real(h(1, 1) + h(2, 2) + h(3, 3), 8)) < 1d-10, 'singular values sum to the trace')

  call finish('double complex client: all checks passed')

end program lapack_client_z
