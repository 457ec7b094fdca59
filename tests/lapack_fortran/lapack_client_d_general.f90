! A Fortran program with 64-bit default integers that reaches the double
! real routines through the library: the simple driver solves a system,
! the unblocked LU factors reproduce the row-interchanged matrix, three
! auxiliaries answer (machine precision, a safe hypotenuse, the NaN test),
! and a bad argument is reported to this program's own XERBLA.
program lapack_client_d
  use checks
  use report
  implicit none
  integer, parameter :: n = 4
  double precision :: a(n, n), lu(n, n), x(n), b(n, 1), s, eps, three, four, nan, zero
  double precision, external :: dlamch, dlapy2
  logical, external :: disnan
  integer :: ipiv(n), info, i, j, k

  a = reshape([4d0, 1d0, 2d0, 0.5d0, 1d0, 5d0, 1d0, 1d0, 2d0, 1d0, 6d0, 2d0, 0.5d0, 1d0, 2d0, 7d0], [n, n])
  x = [1d0, -2d0, 3d0, 0.5d0]

  ! The simple driver.
  lu = a
  b(:, 1) = matmul(a, x)
  call dgesv(n, 1, lu, n, ipiv, b, n, info)
  call expect(info == 0, 'DGESV info')
  call expect(maxval(abs(b(:, 1) - x)) < 1d-12, 'DGESV solution')

  ! Unblocked LU: L U equals A with the rows interchanged as IPIV says.
  lu = a
  call dgetf2(n, n, lu, n, ipiv, info)
  call expect(info == 0, 'DGETF2 info')
  do j = 1, n
    do i = 1, n
      s = 0d0
      do k = 1, min(i, j)
        if (k == i) then
          s = s + lu(k, j)
        else
          s = s + lu(i, k) * lu(k, j)
        end if
      end do
      call expect(abs(s - permuted(i, j)) < 1d-12, 'L U = P A')
    end do
  end do

  ! Auxiliaries: machine precision, a hypotenuse, the NaN test.
  eps = dlamch('E')
  call expect(eps == epsilon(1d0) / 2, 'DLAMCH(E)')
  three = 3d0
  four = 4d0
  call expect(dlapy2(three, four) == 5d0, 'DLAPY2')
  zero = 0d0
  nan = zero / zero
  call expect(disnan(nan) .and. .not. disnan(three), 'DISNAN')

  ! A bad leading dimension: the layer's checker reports position 4.
  lu = a
  call dgetf2(n, n, lu, n - 1, ipiv, info)
  call expect(info == -4, 'DGETF2 bad LDA info')
  call expect(reports == 1 .and. last_name == 'DGETF2' .and. last_info == 4, 'XERBLA report')
  call expect(all(lu == a), 'matrix untouched')

  call finish('double real lapack client: all checks passed')

contains

  ! Element (i, j) of A with its rows interchanged in the order of IPIV.
  double precision function permuted(i, j)
    integer, intent(in) :: i, j
    double precision :: p(n, n), t(n)
    integer :: r
    p = a
    do r = 1, n
      t = p(r, :)
      p(r, :) = p(ipiv(r), :)
      p(ipiv(r), :) = t
    end do
    permuted = p(i, j)
  end function permuted

end program lapack_client_d
