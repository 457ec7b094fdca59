! A Fortran program built with 64-bit default integers
! (gfortran -fdefault-integer-8): a matrix product, a complex dot product
! (a subroutine here: the result comes back through the first argument),
! a linear solve, and service and vector-math functions whose 32-bit
! results rvn_quarn.fi declares.
program fortran_example
  implicit none
  include 'rvn_quarn.fi'
  double precision :: a(2,2), b(2,2), c(2,2), m(3,3), x(3)
  complex*16 :: u(2), v(2), dot
  integer :: ipiv(3), info, threads, mode
  logical :: ok

  a = reshape([1d0, 3d0, 2d0, 4d0], [2, 2])
  b = reshape([5d0, 7d0, 6d0, 8d0], [2, 2])
  c = 0
  call dgemm('N', 'N', 2, 2, 2, 1d0, a, 2, b, 2, 0d0, c, 2)
  print '(a, 4f6.1)', 'dgemm: ', c
  ok = all(c == reshape([19d0, 43d0, 22d0, 50d0], [2, 2]))

  u = [(1d0, 2d0), (3d0, -1d0)]
  v = [(2d0, 0d0), (0d0, 1d0)]
  call zdotc(dot, 2, u, 1, v, 1)
  print '(a, 2f6.1)', 'zdotc: ', dot
  ok = ok .and. dot == (1d0, -1d0)

  m = reshape([4d0, 1d0, 0d0, 1d0, 3d0, 1d0, 0d0, 1d0, 2d0], [3, 3])
  x = [5d0, 5d0, 3d0]
  call dgesv(3, 1, m, 3, ipiv, x, 3, info)
  print '(a, i3, 3f8.4)', 'dgesv: ', info, x
  ok = ok .and. info == 0 .and. all(abs(x - 1d0) < 1d-14)

  threads = rvn_get_max_threads()
  mode = vmlgetmode()
  print '(a, i4, a, i4)', 'threads ', threads, ', vector-math mode ', mode
  ok = ok .and. threads >= 1 .and. iand(mode, 3_8) /= 1

  if (ok) then
    print '(a)', 'ok'
  else
    print '(a)', 'WRONG'
    stop 1
  end if
end program fortran_example
