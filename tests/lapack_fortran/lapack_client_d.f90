! A Fortran program with 64-bit default integers that works in double
! precision through the library: the QR factorisation of a matrix and its
! explicit Q, the singular values by the selected-value driver, the norm
! and copy auxiliaries, the tuning query with a routine name of several
! characters, and a bad argument reported to this program's own XERBLA.
program lapack_client_d
  use checks
  use report
  implicit none
  integer, parameter :: m = 5, n = 3, lwork = 1000
  double precision :: a(m, n), qr(m, n), r(n, n), s(n), u(1, 1), vt(1, 1), work(lwork), tau(n)
  double precision :: q(m, n), ref, norm
  double precision, external :: dlange
  integer, external :: ilaenv
  integer :: iwork(12 * n), info, i, j, ns, nb

  a = reshape([2d0, 1d0, 0d0, 1d0, 3d0, 1d0, 4d0, 1d0, 0d0, 2d0, 0d0, 1d0, 5d0, 1d0, 1d0], [m, n])

  ! QR through the checked factorisation and the explicit Q: Q R = A and
  ! Q has orthonormal columns.
  call dlacpy('A', m, n, a, m, qr, m)
  call expect(all(qr == a), 'DLACPY copy')
  call dgeqrf(m, n, qr, m, tau, work, lwork, info)
  call expect(info == 0, 'DGEQRF info')
  r = 0d0
  do j = 1, n
    do i = 1, j
      r(i, j) = qr(i, j)
    end do
  end do
  q = qr
  call dorgqr(m, n, n, q, m, tau, work, lwork, info)
  call expect(info == 0, 'DORGQR info')
  call expect(maxval(abs(matmul(q, r) - a)) < 1d-12, 'Q R = A')
  call expect(maxval(abs(matmul(transpose(q), q) - reshape([1d0, 0d0, 0d0, 0d0, 1d0, 0d0, 0d0, 0d0, 1d0], &
              [n, n]))) < 1d-12, 'Q orthonormal')

  ! The Frobenius norm is the root of the sum of squares, and of the
  ! squared singular values.
  ref = sqrt(sum(a * a))
  norm = dlange('F', m, n, a, m, work)
  call expect(abs(norm - ref) < 1d-12, 'DLANGE Frobenius norm')
  qr = a
  call dgesvdx('N', 'N', 'A', m, n, qr, m, 0d0, 0d0, 0, 0, ns, s, u, 1, vt, 1, work, lwork, iwork, info)
  call expect(info == 0 .and. ns == n, 'DGESVDX info and count')
  call expect(abs(sqrt(sum(s * s)) - ref) < 1d-12, 'singular values against the norm')
  call expect(s(1) >= s(2) .and. s(2) >= s(3) .and. s(3) > 0d0, 'singular values ordered')

  ! The tuning query sees the whole routine name: a known routine gets a
  ! block size above 1.
  nb = ilaenv(1, 'DGEQRF', ' ', m, n, -1, -1)
  call expect(nb > 1, 'ILAENV block size of DGEQRF')

  ! A bad argument stops in the library's own test with the caller's XERBLA.
  call dgeqrf(-1, n, qr, m, tau, work, lwork, info)
  call expect(info == -1 .and. reports == 1 .and. last_info == 1 .and. last_name(1:6) == 'DGEQRF', &
              'DGEQRF bad M reported')

  call finish('double precision client: all checks passed')

end program lapack_client_d
