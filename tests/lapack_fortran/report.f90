! The error handler of the clients: it replaces the library's own and
! keeps the last report for the program to check.
module report
  implicit none
  character(len=32) :: last_name = ''
  integer :: last_info = 0, reports = 0
end module report

subroutine xerbla(srname, info)
  use report
  implicit none
  character(len=*), intent(in) :: srname
  integer, intent(in) :: info
  last_name = srname
  last_info = info
  reports = reports + 1
end subroutine xerbla
