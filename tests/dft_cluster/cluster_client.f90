! A Fortran MPI program of the distributed transforms: default integers
! for MPI, INTEGER(KIND=8) for the library's entries (from rvn_cdft.fi).
! It names MPI_COMM_WORLD and MPI_MAX, and compares each process's part of
! the forward transform with a plain sum over the whole array, then the
! backward transform scaled by 1/N with the data: complex data of rank 1
! to 3 and real data of rank 2 and 3. Lengths are given fastest first.
program cluster_client
  use mpi
  implicit none
  include 'rvn_cdft.fi'
  integer :: ierr, me, failures, worst
  call MPI_Init(ierr)
  call MPI_Comm_rank(MPI_COMM_WORLD, me, ierr)
  failures = 0
  ! Complex: the lengths n1 (fastest), n2, n3 of a rank 1, 2 and 3 array.
  call complex_case(1, [36_8, 1_8, 1_8], DFTI_DM_INPLACE)
  call complex_case(2, [6_8, 8_8, 1_8], DFTI_DM_NOT_INPLACE)
  call complex_case(3, [4_8, 3_8, 5_8], DFTI_DM_INPLACE)
  call real_case(2, [6_8, 8_8, 1_8], DFTI_DM_INPLACE)
  call real_case(3, [5_8, 4_8, 3_8], DFTI_DM_NOT_INPLACE)
  call MPI_Allreduce(failures, worst, 1, MPI_INTEGER, MPI_MAX, MPI_COMM_WORLD, ierr)
  if (me == 0 .and. worst == 0) print '(a)', 'distributed transforms agree'
  call MPI_Finalize(ierr)
  if (worst /= 0) stop 1

contains

  subroutine check(ok, what)
    logical, intent(in) :: ok
    character(*), intent(in) :: what
    if (.not. ok) then
      print '(a,i0,2a)', 'MISMATCH on process ', me, ': ', what
      failures = failures + 1
    end if
  end subroutine

  complex(8) function datum(i)
    integer(8), intent(in) :: i
    datum = cmplx(sin(0.37d0 * i + 0.1d0), cos(1.3d0 * i) / 3.0d0, kind=8)
  end function

  ! The forward transform at (k1, k2, k3) of the array whose element
  ! (j1, j2, j3), counted from 0, is f(linear index), by a plain sum.
  complex(8) function plain(n, k, is_real)
    integer(8), intent(in) :: n(3), k(3)
    logical, intent(in) :: is_real
    integer(8) :: j1, j2, j3, lin
    double precision :: pi, t
    complex(8) :: v
    pi = 4.0d0 * atan(1.0d0)
    plain = (0.0d0, 0.0d0)
    do j3 = 0, n(3) - 1
      do j2 = 0, n(2) - 1
        do j1 = 0, n(1) - 1
          lin = j1 + n(1) * (j2 + n(2) * j3)
          v = datum(lin)
          if (is_real) v = cmplx(real(v, 8), 0.0d0, kind=8)
          t = -2.0d0 * pi * (dble(j1 * k(1)) / n(1) + dble(j2 * k(2)) / n(2) + dble(j3 * k(3)) / n(3))
          plain = plain + v * cmplx(cos(t), sin(t), kind=8)
        end do
      end do
    end do
  end function

  ! Placement, backward scale 1/N, the local sizes, and the commit.
  subroutine configure(h, n, placement, size, first, rows, out_first, out_rows)
    integer(8), intent(in) :: h, n(3), placement
    integer(8), intent(out) :: size, first, rows, out_first, out_rows
    integer(8) :: st
    double precision :: scale
    st = dftisetvaluedmi_internal(h, DFTI_DM_PLACEMENT, placement)
    scale = 1.0d0 / (n(1) * n(2) * n(3))
    st = st + dftisetvaluedmd_internal(h, DFTI_DM_BACKWARD_SCALE, scale)
    st = st + dftigetvaluedm_internal(h, DFTI_DM_LOCAL_SIZE, size)
    st = st + dftigetvaluedm_internal(h, DFTI_DM_LOCAL_FIRST_ROW, first)
    st = st + dftigetvaluedm_internal(h, DFTI_DM_LOCAL_ROWS, rows)
    st = st + dftigetvaluedm_internal(h, DFTI_DM_LOCAL_OUT_FIRST_ROW, out_first)
    st = st + dftigetvaluedm_internal(h, DFTI_DM_LOCAL_OUT_ROWS, out_rows)
    st = st + dfticommitdescriptordm_internal(h)
    call check(st == 0, 'settings and commit')
  end subroutine

  subroutine complex_case(rank, n, placement)
    integer, intent(in) :: rank
    integer(8), intent(in) :: n(3), placement
    integer(8) :: h, st, size, first, rows, out_first, out_rows, i, plane, k(3), lin
    complex(8), allocatable :: x(:), y(:)
    double precision :: err
    integer :: fcomm
    fcomm = MPI_COMM_WORLD
    ! One length goes by value through the one-length create.
    if (rank == 1) then
      st = dfticreatedescriptordm1_internal(fcomm, h, DFTI_DM_DOUBLE, DFTI_DM_COMPLEX, 1_8, n(1))
    else
      st = dfticreatedescriptordmn_internal(fcomm, h, DFTI_DM_DOUBLE, DFTI_DM_COMPLEX, int(rank, 8), n)
    end if
    call check(st == 0, 'complex create')
    if (st /= 0) return
    call configure(h, n, placement, size, first, rows, out_first, out_rows)
    allocate(x(max(size, 1_8)), y(max(size, 1_8)))
    ! A row of the slowest dimension holds plane elements (1 at rank 1).
    plane = 1
    if (rank > 1) plane = product(n(1:rank - 1))
    do i = 1, rows * plane
      x(i) = datum((first - 1) * plane + i - 1)
    end do
    y = x
    if (placement == DFTI_DM_INPLACE) then
      st = dfticomputeforwarddmi_internal(h, y)
    else
      st = dfticomputeforwarddmo_internal(h, x, y)
    end if
    call check(st == 0, 'complex forward')
    err = 0
    do i = 1, out_rows * plane
      lin = (out_first - 1) * plane + i - 1
      if (rank == 1) then
        ! Rank 1: the output elements in order.
        k = [lin, 0_8, 0_8]
      else
        k = [mod(lin, n(1)), mod(lin / n(1), n(2)), lin / (n(1) * n(2))]
      end if
      err = max(err, abs(y(i) - plain(n, k, .false.)))
    end do
    call check(err < 1.0d-9, 'complex forward values')
    if (placement == DFTI_DM_INPLACE) then
      st = dfticomputebackwarddmi_internal(h, y)
      err = maxval(abs(y(1:rows * plane) - x(1:rows * plane)))
    else
      st = dfticomputebackwarddmo_internal(h, y, x)
      do i = 1, rows * plane
        err = max(err, abs(x(i) - datum((first - 1) * plane + i - 1)))
      end do
    end if
    call check(st == 0 .and. err < 1.0d-11, 'complex round trip')
    st = dftifreedescriptordm_internal(h)
    call check(st == 0, 'complex free')
  end subroutine

  subroutine real_case(rank, n, placement)
    integer, intent(in) :: rank
    integer(8), intent(in) :: n(3), placement
    integer(8) :: h, st, size, first, rows, out_first, out_rows, half, padded, lines, e, l, row_lines
    real(8), allocatable :: r(:), back(:)
    complex(8), allocatable :: c(:)
    double precision :: err
    integer :: fcomm
    fcomm = MPI_COMM_WORLD
    st = dfticreatedescriptordmn_internal(fcomm, h, DFTI_DM_DOUBLE, DFTI_DM_REAL, int(rank, 8), n)
    call check(st == 0, 'real create')
    if (st /= 0) return
    call configure(h, n, placement, size, first, rows, out_first, out_rows)
    half = n(1) / 2 + 1
    padded = n(1)
    if (placement == DFTI_DM_INPLACE) padded = 2 * half
    ! Lines of the fastest dimension in a row of the slowest one.
    row_lines = 1
    if (rank == 3) row_lines = n(2)
    lines = rows * row_lines
    allocate(r(max(2 * size, 1_8)), back(max(2 * size, 1_8)), c(max(size, 1_8)))
    r = 0
    do l = 0, lines - 1
      do e = 0, n(1) - 1
        r(l * padded + e + 1) = real(datum(((first - 1) * row_lines + l) * n(1) + e), 8)
      end do
    end do
    if (placement == DFTI_DM_INPLACE) then
      st = dfticomputeforwarddmi_internal(h, r)
      c(1:lines * half) = transfer(r(1:2 * lines * half), c(1:lines * half))
    else
      st = dfticomputeforwarddmo_internal(h, r, c)
    end if
    call check(st == 0, 'real forward')
    err = 0
    do l = 0, lines - 1
      do e = 0, half - 1
        err = max(err, abs(c(l * half + e + 1) - plain(n, &
          [e, mod((first - 1) * row_lines + l, n(2)), ((first - 1) * row_lines + l) / n(2)], .true.)))
      end do
    end do
    call check(err < 1.0d-9, 'real forward values')
    if (placement == DFTI_DM_INPLACE) then
      st = dfticomputebackwarddmi_internal(h, r)
      back = r
    else
      st = dfticomputebackwarddmo_internal(h, c, back)
    end if
    err = 0
    do l = 0, lines - 1
      do e = 0, n(1) - 1
        err = max(err, abs(back(l * padded + e + 1) - real(datum(((first - 1) * row_lines + l) * n(1) + e), 8)))
      end do
    end do
    call check(st == 0 .and. err < 1.0d-11, 'real round trip')
    st = dftifreedescriptordm_internal(h)
    call check(st == 0, 'real free')
  end subroutine

end program
