! A Fortran program with 64-bit default integers that reaches the double
! complex routines through the library: the simple driver solves a system,
! the solve routine reuses its factors for the conjugate-transposed
! system, the row permutation moves rows forward and back, and a bad
! argument is reported to this program's own XERBLA.
program lapack_client_z
  use checks
  use report
  implicit none
  integer, parameter :: n = 3
  complex(kind=8) :: a(n, n), lu(n, n), x(n), b(n, 1), y(n, 2), y0(n, 2)
  integer :: ipiv(n), perm(n), info

  a = reshape([(4d0, 1d0), (1d0, 0d0), (0d0, 2d0), (1d0, -1d0), (5d0, 0d0), (1d0, 1d0), &
               (2d0, 0d0), (0d0, -1d0), (6d0, 2d0)], [n, n])
  x = [(1d0, 1d0), (-2d0, 0d0), (0.5d0, 3d0)]

  ! The simple driver, then the solve with its factors for A^H y = b.
  lu = a
  b(:, 1) = matmul(a, x)
  call zgesv(n, 1, lu, n, ipiv, b, n, info)
  call expect(info == 0, 'ZGESV info')
  call expect(maxval(abs(b(:, 1) - x)) < 1d-12, 'ZGESV solution')
  b(:, 1) = matmul(conjg(transpose(a)), x)
  call zgetrs('C', n, 1, lu, n, ipiv, b, n, info)
  call expect(info == 0, 'ZGETRS info')
  call expect(maxval(abs(b(:, 1) - x)) < 1d-12, 'ZGETRS conjugate-transposed solution')

  ! Row permutation forward, then backward, restores the rows.
  y0 = reshape([(1d0, 0d0), (2d0, 0d0), (3d0, 0d0), (4d0, 1d0), (5d0, 1d0), (6d0, 1d0)], [n, 2])
  y = y0
  perm = [3, 1, 2]
  call zlapmr(.true., n, 2, y, n, perm)
  call expect(y(1, 1) == y0(3, 1) .and. y(2, 1) == y0(1, 1) .and. y(3, 2) == y0(2, 2), 'ZLAPMR forward')
  perm = [3, 1, 2]
  call zlapmr(.false., n, 2, y, n, perm)
  call expect(all(y == y0), 'ZLAPMR backward')

  ! A bad leading dimension: the layer's checker reports position 4.
  lu = a
  call zgetf2(n, n, lu, n - 1, ipiv, info)
  call expect(info == -4, 'ZGETF2 bad LDA info')
  call expect(reports == 1 .and. last_name == 'ZGETF2' .and. last_info == 4, 'XERBLA report')
  call expect(all(lu == a), 'matrix untouched')

  call finish('double complex lapack client: all checks passed')

end program lapack_client_z
