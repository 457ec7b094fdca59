! The clients' checks: a failed check is printed and counted, and the
! program ends with a failing status if any failed, or says it passed.
module checks
  implicit none
  integer :: failures = 0
contains
  subroutine expect(ok, what)
    logical, intent(in) :: ok
    character(len=*), intent(in) :: what
    if (.not. ok) then
      print '(2a)', 'FAILED: ', what
      failures = failures + 1
    end if
  end subroutine expect

  subroutine finish(passed)
    character(len=*), intent(in) :: passed
    if (failures /= 0) then
      print '(i0, a)', failures, ' checks failed'
      stop 1
    end if
    print '(a)', passed
  end subroutine finish
end module checks
