! Calls ZDOTC in function form: rvn_quarn.fi must make this a compile error.
program bad2
  implicit none
  include 'rvn_quarn.fi'
  complex(kind=8) :: x(3), y(3), r
  x = (1d0, 1d0); y = (2d0, 0d0)
  r = zdotc(3, x, 1, y, 1)
  print *, r
end program
