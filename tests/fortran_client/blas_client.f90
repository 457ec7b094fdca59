! A Fortran client of the library, compiled with 64-bit default integers:
! it calls Level 1 and Level 2 routines through the Fortran interface and
! checks every result against a value computed here. Exits nonzero on the
! first run with a mismatch, after reporting each one.
program blas_client
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  double precision, external :: ddot, dnrm2
  integer, external :: idamax
  external :: daxpy, dscal, dgemv, dger, dtrsv, zdotc

  integer :: failures, i, j
  integer :: big_lda
  double precision :: x(6), y(6), yref(6), v(4)
  double precision :: a(5, 3), aref(5, 3), u(3, 3), b(3), xs(3), col(3, 1)
  double precision :: gx(3), gy(4), gyref(4), tx(4), ty(3), tyref(3)
  complex(dp) :: zx(3), zy(3), zres

  failures = 0
  x = [1.5d0, -2.0d0, 0.25d0, 4.0d0, -3.5d0, 0.75d0]
  y = [0.5d0, 1.0d0, -1.25d0, 2.0d0, 3.0d0, -0.5d0]

  ! daxpy over every second element of x: y(1:3) += 2 * x(1:5:2)
  yref = y
  yref(1:3) = y(1:3) + 2.0d0 * x(1:5:2)
  call daxpy(3, 2.0d0, x, 2, y, 1)
  call check_array('daxpy', y, yref)
  y = [0.5d0, 1.0d0, -1.25d0, 2.0d0, 3.0d0, -0.5d0]

  ! ddot with a negative increment pairs x(i) with y(n+1-i)
  call check('ddot', ddot(6, x, 1, y, 1), sum(x * y))
  call check('ddot incy=-1', ddot(6, x, 1, y, -1), sum(x * y(6:1:-1)))

  call check('dnrm2', dnrm2(6, x, 1), sqrt(sum(x**2)))

  ! The largest magnitude is negative; idamax counts from 1
  v = [1.0d0, -7.0d0, 6.5d0, 7.0d0]
  if (idamax(4, v, 1) /= 2) call report('idamax', dble(idamax(4, v, 1)), 2.0d0)
  if (idamax(2, v, 2) /= 2) call report('idamax incx=2', dble(idamax(2, v, 2)), 2.0d0)

  yref = x
  yref(1:4) = -0.5d0 * x(1:4)
  call dscal(4, -0.5d0, x, 1)
  call check_array('dscal', x, yref)
  x = [1.5d0, -2.0d0, 0.25d0, 4.0d0, -3.5d0, 0.75d0]

  ! A 4x3 matrix with leading dimension 5; row 5 is padding no routine
  ! may read into a result or change.
  do j = 1, 3
    do i = 1, 5
      a(i, j) = dble(i) - 0.5d0 * dble(j) + 0.125d0 * dble(i * j)
    end do
  end do
  a(5, :) = 1.0d6

  gx = [1.0d0, -2.0d0, 0.5d0]
  gy = [1.0d0, 2.0d0, 3.0d0, 4.0d0]
  gyref = 1.5d0 * matmul(a(1:4, :), gx) - 0.5d0 * gy
  call dgemv('N', 4, 3, 1.5d0, a, 5, gx, 1, -0.5d0, gy, 1)
  call check_array('dgemv N', gy, gyref)

  tx = [0.5d0, -1.0d0, 2.0d0, 1.0d0]
  ty = [3.0d0, -3.0d0, 1.0d0]
  tyref = 2.0d0 * matmul(transpose(a(1:4, :)), tx) + ty
  call dgemv('T', 4, 3, 2.0d0, a, 5, tx, 1, 1.0d0, ty, 1)
  call check_array('dgemv T', ty, tyref)

  ! A leading dimension above 2**32 with one column: valid as a 64-bit
  ! value, below the row count if it were cut to 32 bits.
  big_lda = 2_8**32 + 1
  col(:, 1) = [2.0d0, -1.0d0, 4.0d0]
  ty = 0.0d0
  call dgemv('N', 3, 1, 1.0d0, col, big_lda, [3.0d0], 1, 0.0d0, ty, 1)
  call check_array('dgemv lda > 2**32', ty, 3.0d0 * col(:, 1))

  aref = a
  do j = 1, 3
    aref(1:4, j) = a(1:4, j) - 0.25d0 * tx * gx(j)
  end do
  call dger(4, 3, -0.25d0, tx, 1, gx, 1, a, 5)
  call check_array('dger', reshape(a, [15]), reshape(aref, [15]))

  ! Upper triangular solve: b = U * xs, then U \ b must give xs back. The
  ! strictly lower part holds values the routine must not use.
  u = reshape([4.0d0, 99.0d0, 99.0d0, -1.0d0, 3.0d0, 99.0d0, 2.0d0, 0.5d0, -2.0d0], [3, 3])
  xs = [1.0d0, -2.0d0, 3.0d0]
  b = [u(1, 1) * xs(1) + u(1, 2) * xs(2) + u(1, 3) * xs(3), u(2, 2) * xs(2) + u(2, 3) * xs(3), u(3, 3) * xs(3)]
  call dtrsv('U', 'N', 'N', 3, u, 3, b, 1)
  call check_array('dtrsv', b, xs)

  ! zdotc returns its value through the first argument
  zx = [(1.0d0, 2.0d0), (-0.5d0, 1.0d0), (3.0d0, -1.0d0)]
  zy = [(2.0d0, -1.0d0), (1.0d0, 1.0d0), (0.5d0, 4.0d0)]
  zres = (-99.0d0, -99.0d0)
  call zdotc(zres, 3, zx, 1, zy, 1)
  call check('zdotc real', dble(zres), dble(sum(conjg(zx) * zy)))
  call check('zdotc imag', aimag(zres), aimag(sum(conjg(zx) * zy)))

  if (failures /= 0) then
    print '(I0, A)', failures, ' mismatches'
    stop 1
  end if
  print '(A)', 'all results match'

contains

  subroutine report(what, got, want)
    character(*), intent(in) :: what
    double precision, intent(in) :: got, want
    print '(A, A, ES24.16, A, ES24.16)', what, ': got ', got, ', want ', want
    failures = failures + 1
  end subroutine report

  subroutine check(what, got, want)
    character(*), intent(in) :: what
    double precision, intent(in) :: got, want
    if (abs(got - want) > 1.0d-12 * max(1.0d0, abs(want))) call report(what, got, want)
  end subroutine check

  subroutine check_array(what, got, want)
    character(*), intent(in) :: what
    double precision, intent(in) :: got(:), want(:)
    integer :: k
    do k = 1, size(want)
      if (abs(got(k) - want(k)) > 1.0d-12 * max(1.0d0, abs(want(k)))) then
        call report(what, got(k), want(k))
        return
      end if
    end do
  end subroutine check_array

end program blas_client
