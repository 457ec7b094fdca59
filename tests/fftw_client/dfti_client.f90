! A Fortran program calling the DFTI entry names with 64-bit default
! integers: a double complex transform and a single complex one out of
! place with a backward scale, each against a plain sum.
program dfti_client
  implicit none
  integer, parameter :: n = 16
  integer :: dfti_create_descriptor_d_1d, dfti_create_descriptor_1d, dfti_commit_descriptor_external
  integer :: dfti_compute_forward_z, dfti_compute_backward_cc, dfti_set_value_intval
  integer :: dfti_set_value_sglval, dfti_free_descriptor_external
  integer(8) :: h
  integer :: st, i, k, failures
  complex(8) :: x(n), y(n), s
  complex(4) :: a(n), b(n)
  double precision :: pi, err
  real(4) :: scale
  pi = 4.0d0 * atan(1.0d0)
  failures = 0
  do i = 1, n
    x(i) = cmplx(sin(dble(i)), cos(3.0d0 * i), kind=8)
  end do
  y = x
  st = dfti_create_descriptor_d_1d(h, 36.0d0, 32, 1, n)
  st = st + dfti_commit_descriptor_external(h)
  st = st + dfti_compute_forward_z(h, y)
  st = st + dfti_free_descriptor_external(h)
  err = 0
  do k = 1, n
    s = (0.0d0, 0.0d0)
    do i = 1, n
      s = s + x(i) * exp(cmplx(0.0d0, -2.0d0 * pi * (i - 1) * (k - 1) / n, kind=8))
    end do
    err = max(err, abs(s - y(k)))
  end do
  if (st /= 0 .or. err > 1.0d-12) then
    print *, 'FAILED double', st, err
    failures = failures + 1
  end if
  ! Single precision, out of place, backward with scale 1/n: the data back.
  a = cmplx(x, kind=4)
  st = dfti_create_descriptor_1d(h, 35, 32, 1, n)
  st = st + dfti_set_value_intval(h, 11, 44)
  scale = 1.0 / n
  st = st + dfti_set_value_sglval(h, 5, scale)
  st = st + dfti_commit_descriptor_external(h)
  st = st + dfti_compute_backward_cc(h, a, b)
  st = st + dfti_free_descriptor_external(h)
  err = 0
  do k = 1, n
    s = (0.0d0, 0.0d0)
    do i = 1, n
      s = s + x(i) * exp(cmplx(0.0d0, 2.0d0 * pi * (i - 1) * (k - 1) / n, kind=8))
    end do
    err = max(err, abs(s / n - b(k)))
  end do
  if (st /= 0 .or. err > 1.0d-5) then
    print *, 'FAILED single', st, err
    failures = failures + 1
  end if
  if (failures == 0) print *, 'ALL PASSED'
end program dfti_client
