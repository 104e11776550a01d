! ewmix: the Fortran 2008 interface to the five property routines.
!
! Component 1 is ethanol, component 2 is water. Every routine takes seven
! arguments, all by address, exactly as a Fortran host passes them:
!
!   xval   input vector: T in K, the second input (never read), and the
!          mole fractions x(1), x(2) at the positions ixpos names
!   nc     number of composition entries
!   yval   result vector; only the result slot (ncy entries for the molar
!          masses) is written, nothing else
!   ncy    number of entries of the molar-mass vector
!   ixpos  1-based positions in xval: T, second input, composition (the mean
!          molar mass takes the composition at ixpos(1))
!   iypos  iypos(1) is the 1-based position in yval of the result
!   spare  never read: pass any integer(c_int64_t) variable or constant,
!          e.g. 0_c_int64_t
!
! Results are kg/kmol, kg/m^3, kJ/mol (relative to 273.15 K) and Pa*s, the
! same bits on every platform. Nothing is validated or reported. The
! library allows yval to be the same array as xval, but Fortran's own rules
! forbid passing one array as both an input and a result, so use two arrays.
module ewmix
  use, intrinsic :: iso_c_binding, only: c_double, c_int64_t
  implicit none
  private
  public :: su55if_pulavmolw, su55if_puldmass, su55if_pulenth, &
            su55if_pulmolwts, su55if_pulvisc

  ! The argument list every routine shares.
  abstract interface
    subroutine property_routine(xval, nc, yval, ncy, ixpos, iypos, spare) bind(C)
      import :: c_double, c_int64_t
      real(c_double), intent(in) :: xval(*)
      integer(c_int64_t), intent(in) :: nc
      real(c_double), intent(inout) :: yval(*)
      integer(c_int64_t), intent(in) :: ncy
      integer(c_int64_t), intent(in) :: ixpos(*)
      integer(c_int64_t), intent(in) :: iypos(*)
      integer(c_int64_t), intent(in) :: spare
    end subroutine property_routine
  end interface

  ! Mean molar mass sum(x(i) * MW(i)), kg/kmol; composition at ixpos(1).
  procedure(property_routine), bind(C, name="SU55IF_PULAVMOLW") :: su55if_pulavmolw

  ! Mass density, kg/m^3; depends on the composition only.
  procedure(property_routine), bind(C, name="SU55IF_PULDMASS") :: su55if_puldmass

  ! Molar enthalpy relative to 273.15 K (single precision), kJ/mol.
  procedure(property_routine), bind(C, name="SU55IF_PULENTH") :: su55if_pulenth

  ! Component molar masses MW(1) .. MW(ncy), kg/kmol, from yval(iypos(1)).
  procedure(property_routine), bind(C, name="SU55IF_PULMOLWTS") :: su55if_pulmolwts

  ! Dynamic viscosity, Pa*s. May set the C errno to ERANGE when a pure
  ! viscosity overflows or underflows (T far below the liquid range).
  procedure(property_routine), bind(C, name="SU55IF_PULVISC") :: su55if_pulvisc
end module ewmix
