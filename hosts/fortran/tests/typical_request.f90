! A Fortran host calling the five routines the way such hosts do: the inputs
! scattered through one value vector, 64-bit positions counted from 1, every
! argument by address. Each result is compared with its golden bit pattern,
! and every element the call must not touch is checked to be unchanged.
program typical_request
  use, intrinsic :: iso_c_binding, only: c_double, c_int64_t
  use, intrinsic :: iso_fortran_env, only: int64, output_unit
  use ewmix
  implicit none

  ! T = 298.15 K at position 3, the (unread) second input at 5 and the mole
  ! fractions x = (0.5, 0.5) at 7 and 8; the rest of the vector is the host's.
  real(c_double) :: xval(8)
  real(c_double) :: yval(6)
  integer(c_int64_t), parameter :: nc = 2_c_int64_t, ncy = 2_c_int64_t
  integer(c_int64_t), parameter :: spare = 0_c_int64_t
  integer(c_int64_t) :: ixpos(3) = [3_c_int64_t, 5_c_int64_t, 7_c_int64_t]
  integer(c_int64_t) :: composition_at(1) = [7_c_int64_t]
  integer(c_int64_t) :: iypos(1) = [4_c_int64_t]
  integer(c_int64_t) :: molar_masses_at(1) = [2_c_int64_t]
  ! A value no routine produces, to show which elements were written.
  real(c_double), parameter :: untouched = -12345.0_c_double
  integer :: failures = 0

  xval = [-1.0_c_double, -2.0_c_double, 298.15_c_double, -4.0_c_double, &
          0.0_c_double, -6.0_c_double, 0.5_c_double, 0.5_c_double]

  yval = untouched
  call su55if_pulenth(xval, nc, yval, ncy, ixpos, iypos, spare)
  call expect("SU55IF_PULENTH", yval, 4, int(z'3FF361015983A646', int64))

  yval = untouched
  call su55if_pulavmolw(xval, nc, yval, ncy, composition_at, iypos, spare)
  call expect("SU55IF_PULAVMOLW", yval, 4, int(z'4040056040000000', int64))

  yval = untouched
  call su55if_puldmass(xval, nc, yval, ncy, ixpos, iypos, spare)
  call expect("SU55IF_PULDMASS", yval, 4, int(z'408A7E066362835A', int64))

  yval = untouched
  call su55if_pulvisc(xval, nc, yval, ncy, ixpos, iypos, spare)
  call expect("SU55IF_PULVISC", yval, 4, int(z'3F4DB5B863053597', int64))

  ! The molar masses fill ncy = 2 elements from position 2.
  yval = untouched
  call su55if_pulmolwts(xval, nc, yval, ncy, ixpos, molar_masses_at, spare)
  call expect_pair("SU55IF_PULMOLWTS", yval, 2, int(z'404708D500000000', int64), &
                   int(z'403203D700000000', int64))

  if (failures /= 0) error stop "ewmix Fortran host: results differ from the golden bits"
  write (output_unit, '(a)') "all five routines gave the golden bits"

contains

  subroutine expect(routine, y, slot, bits)
    character(*), intent(in) :: routine
    real(c_double), intent(in) :: y(:)
    integer, intent(in) :: slot
    integer(int64), intent(in) :: bits
    call check_value(routine, y(slot), bits)
    call check_untouched(routine, y, slot, slot)
  end subroutine expect

  subroutine expect_pair(routine, y, first, bits1, bits2)
    character(*), intent(in) :: routine
    real(c_double), intent(in) :: y(:)
    integer, intent(in) :: first
    integer(int64), intent(in) :: bits1, bits2
    call check_value(routine, y(first), bits1)
    call check_value(routine, y(first + 1), bits2)
    call check_untouched(routine, y, first, first + 1)
  end subroutine expect_pair

  subroutine check_value(routine, value, bits)
    character(*), intent(in) :: routine
    real(c_double), intent(in) :: value
    integer(int64), intent(in) :: bits
    write (output_unit, '(a, 1x, es25.17, 1x, z16.16)') routine, value, transfer(value, 0_int64)
    if (transfer(value, 0_int64) /= bits) then
      write (output_unit, '(a, z16.16)') "  expected bits ", bits
      failures = failures + 1
    end if
  end subroutine check_value

  subroutine check_untouched(routine, y, first, last)
    character(*), intent(in) :: routine
    real(c_double), intent(in) :: y(:)
    integer, intent(in) :: first, last
    integer :: i
    do i = 1, size(y)
      if ((i < first .or. i > last) .and. &
          transfer(y(i), 0_int64) /= transfer(untouched, 0_int64)) then
        write (output_unit, '(a, a, i0)') routine, " wrote element ", i
        failures = failures + 1
      end if
    end do
  end subroutine check_untouched

end program typical_request
