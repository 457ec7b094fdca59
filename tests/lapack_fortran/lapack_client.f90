! A Fortran program with 64-bit default integers that factors and solves
! small systems through the library: a general system by band LU with the
! full bandwidth, a symmetric positive definite one by packed Cholesky,
! the LU factors of SGETRF checked against the row-interchanged matrix, the
! driver SPOSV, the auxiliary SLARFG, and a bad argument reported to this
! program's own XERBLA.
program lapack_client
  use checks
  use report
  implicit none
  integer, parameter :: n = 4, kl = n - 1, ku = n - 1, ldab = 2 * kl + ku + 1
  real :: a(n, n), lu(n, n), pa(n, n), ab(ldab, n), ap(n * (n + 1) / 2), x(n), b(n), s
  real :: alpha, tau, v(2)
  integer :: ipiv(n), info, i, j, k

  a = reshape([4.0, 1.0, 2.0, 0.5, 1.0, 5.0, 1.0, 1.0, 2.0, 1.0, 6.0, 2.0, 0.5, 1.0, 2.0, 7.0], [n, n])
  x = [1.0, -2.0, 3.0, 0.5]
  b = matmul(a, x)

  ! General system through the band routines with full bandwidth.
  ab = 0.0
  do j = 1, n
    do i = 1, n
      ab(kl + ku + 1 + i - j, j) = a(i, j)
    end do
  end do
  call sgbtrf(n, n, kl, ku, ab, ldab, ipiv, info)
  call expect(info == 0, 'SGBTRF info')
  call sgbtrs('N', n, kl, ku, 1, ab, ldab, ipiv, b, n, info)
  call expect(info == 0, 'SGBTRS info')
  call expect(maxval(abs(b - x)) < 1.0e-5, 'band solve')

  ! The same matrix is symmetric positive definite: packed Cholesky.
  k = 0
  do j = 1, n
    do i = 1, j
      k = k + 1
      ap(k) = a(i, j)
    end do
  end do
  b = matmul(a, x)
  call spptrf('U', n, ap, info)
  call expect(info == 0, 'SPPTRF info')
  call spptrs('U', n, 1, ap, b, n, info)
  call expect(info == 0, 'SPPTRS info')
  call expect(maxval(abs(b - x)) < 1.0e-5, 'packed Cholesky solve')

  ! LU with partial pivoting: L U equals A with its rows interchanged.
  lu = a
  call sgetrf(n, n, lu, n, ipiv, info)
  call expect(info == 0, 'SGETRF info')
  pa = a
  call slaswp(n, pa, n, 1, n, ipiv, 1)
  do j = 1, n
    do i = 1, n
      s = 0.0
      do k = 1, min(i, j)
        if (k == i) then
          s = s + lu(k, j)
        else
          s = s + lu(i, k) * lu(k, j)
        end if
      end do
      call expect(abs(s - pa(i, j)) < 1.0e-5, 'L U = P A')
    end do
  end do

  ! The positive definite driver, and an elementary reflector that maps
  ! (3, 4, 0) onto (-5, 0, 0).
  lu = a
  b = matmul(a, x)
  call sposv('L', n, 1, lu, n, b, n, info)
  call expect(info == 0, 'SPOSV info')
  call expect(maxval(abs(b - x)) < 1.0e-5, 'SPOSV solution')
  alpha = 3.0
  v = [4.0, 0.0]
  call slarfg(3, alpha, v, 1, tau)
  call expect(abs(alpha + 5.0) < 1.0e-6 .and. abs(tau - 1.6) < 1.0e-6 .and. abs(v(1) - 0.5) < 1.0e-6, 'SLARFG')

  ! A bad leading dimension: the layer's checker reports position 4 to
  ! this program's XERBLA and leaves the matrix alone.
  lu = a
  call sgetrf(n, n, lu, n - 1, ipiv, info)
  call expect(info == -4, 'SGETRF bad LDA info')
  call expect(reports == 1 .and. last_name == 'SGETRF' .and. last_info == 4, 'XERBLA report')
  call expect(all(lu == a), 'matrix untouched')

  call finish('lapack client: all checks passed')

end program lapack_client
