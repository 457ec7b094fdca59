! A Fortran program with 64-bit default integers that calls double and
! double complex routines through the library: drivers (a Hermitian
! eigensolver, a packed positive definite solve, a two-stage symmetric
! eigensolver), computational routines (a triangular solve, a compact-WY
! QR factorisation and its Q applied) and auxiliaries (a triangular norm,
! a symmetric two-sided reflector).
program double_client
  use checks
  implicit none
  integer, parameter :: n = 3, dp = kind(1.0d0)
  complex(dp) :: h(n, n), v(n, n), zwork(64), ap(n * (n + 1) / 2), b(n), x(n), t(n, n)
  real(dp) :: w(n), rwork(3 * n), d(n, n), q(n, n), r(n, n), tq(n, n), dwork(64), c(2, 2), vy(2)
  integer :: info, i, j, k
  real(dp), external :: zlantr
  real(dp), allocatable :: big(:)

  ! Hermitian positive definite matrix.
  h = reshape([(4.0_dp, 0.0_dp), (1.0_dp, -1.0_dp), (0.0_dp, 0.5_dp), &
               (1.0_dp, 1.0_dp), (5.0_dp, 0.0_dp), (1.0_dp, 0.0_dp), &
               (0.0_dp, -0.5_dp), (1.0_dp, 0.0_dp), (6.0_dp, 0.0_dp)], [n, n])

  ! Driver: eigenpairs, H v = lambda v.
  v = h
  call zheev('V', 'U', n, v, n, w, zwork, size(zwork), rwork, info)
  call expect(info == 0, 'ZHEEV info')
  do j = 1, n
    call expect(maxval(abs(matmul(h, v(:, j)) - w(j) * v(:, j))) < 1.0e-12_dp, 'ZHEEV eigenpair')
  end do
  call expect(w(1) > 0.0_dp .and. w(1) <= w(2) .and. w(2) <= w(3), 'ZHEEV ascending positive')

  ! Driver: packed Cholesky solve of H x = b.
  x = [(1.0_dp, 2.0_dp), (-1.0_dp, 0.0_dp), (0.5_dp, -0.5_dp)]
  b = matmul(h, x)
  k = 0
  do j = 1, n
    do i = 1, j
      k = k + 1
      ap(k) = h(i, j)
    end do
  end do
  call zppsv('U', n, 1, ap, b, n, info)
  call expect(info == 0, 'ZPPSV info')
  call expect(maxval(abs(b - x)) < 1.0e-12_dp, 'ZPPSV solution')

  ! Computational: upper triangular solve; auxiliary: its largest element.
  t = (0.0_dp, 0.0_dp)
  do j = 1, n
    do i = 1, j
      t(i, j) = h(i, j)
    end do
  end do
  b = matmul(t, x)
  call ztrtrs('U', 'N', 'N', n, 1, t, n, b, n, info)
  call expect(info == 0, 'ZTRTRS info')
  call expect(maxval(abs(b - x)) < 1.0e-12_dp, 'ZTRTRS solution')
  call expect(abs(zlantr('M', 'U', 'N', n, n, t, n, rwork) - 6.0_dp) < 1.0e-15_dp, 'ZLANTR max')

  ! Driver: two-stage symmetric eigenvalues of the real part.
  d = real(h, dp)
  d(1, 2) = 1.0_dp; d(2, 1) = 1.0_dp; d(1, 3) = 0.0_dp; d(3, 1) = 0.0_dp
  q = d
  call dsyev_2stage('N', 'U', n, q, n, w, dwork, -1_8, info)
  call expect(info == 0 .and. dwork(1) >= 1.0_dp, 'DSYEV_2STAGE workspace query')
  allocate(big(int(dwork(1))))
  call dsyev_2stage('N', 'U', n, q, n, w, big, size(big, kind=8), info)
  call expect(info == 0, 'DSYEV_2STAGE info')
  call expect(abs(sum(w) - (d(1, 1) + d(2, 2) + d(3, 3))) < 1.0e-12_dp, 'DSYEV_2STAGE trace')
  deallocate(big)

  ! Computational: compact-WY QR, then Q**T A is the triangular factor.
  q = d
  call dgeqrt(n, n, 2, q, n, tq, n, dwork, info)
  call expect(info == 0, 'DGEQRT info')
  r = d
  call dgemqrt('L', 'T', n, n, n, 2, q, n, tq, n, r, n, dwork, info)
  call expect(info == 0, 'DGEMQRT info')
  do j = 1, n
    do i = 1, n
      if (i > j) call expect(abs(r(i, j)) < 1.0e-12_dp, 'DGEMQRT below the diagonal')
      if (i <= j) call expect(abs(abs(r(i, j)) - abs(q(i, j))) < 1.0e-12_dp, 'DGEMQRT triangle')
    end do
  end do

  ! Auxiliary: H C H with H = I - tau v v**T; tau = 2, v = e1 flips the first row and column.
  c = reshape([1.0_dp, 2.0_dp, 2.0_dp, 3.0_dp], [2, 2])
  vy = [1.0_dp, 0.0_dp]
  call dlarfy('U', 2, vy, 1, 2.0_dp, c, 2, dwork)
  call expect(abs(c(1, 1) - 1.0_dp) < 1.0e-15_dp .and. abs(c(1, 2) + 2.0_dp) < 1.0e-15_dp &
              .and. abs(c(2, 2) - 3.0_dp) < 1.0e-15_dp, 'DLARFY two-sided reflector')

  call finish('all checks passed')

end program double_client
