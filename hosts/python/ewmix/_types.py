"""The types of the package's arguments and results, for annotations (and
so for mypy and the readers of help()). numpy is named only for type
checkers: the package itself imports it only once an array is seen."""

from decimal import Decimal
from fractions import Fraction
from typing import TYPE_CHECKING, Any, MutableSequence, Sequence, Union

# A real number the property functions take as a binary64: float (and int,
# bool, numpy's float64, which type checkers see as floats), Decimal,
# Fraction.
Real = Union[float, Decimal, Fraction]
# A sequence of them: the result is then a list.
Reals = Sequence[Real]
RealOrReals = Union[Real, Reals]

if TYPE_CHECKING:
    import ctypes

    import numpy
    import numpy.typing

    # What numpy takes as an array: the result is then a float64 array of
    # the broadcast shape (a numpy float64 when all inputs are 0-d).
    ArrayInput = numpy.typing.ArrayLike
    ArrayOutput = numpy.typing.NDArray[numpy.float64]
    # The host's vectors of the raw routines: lists or ctypes arrays.
    Vector = Union[Sequence[float], "ctypes.Array[ctypes.c_double]"]
    MutableVector = Union[MutableSequence[float], "ctypes.Array[ctypes.c_double]"]
    Positions = Union[Sequence[int], "ctypes.Array[ctypes.c_int64]"]
else:
    ArrayInput = ArrayOutput = Vector = MutableVector = Positions = Any

if TYPE_CHECKING:
    from typing import List, Literal, Optional, Protocol, overload

    # T in K or C, fractions by mole or by mass (ewmix-props' --T-unit and
    # --basis).
    TUnit = Literal["K", "C"]
    Basis = Literal["mole", "mass"]

    class PropertyOfState(Protocol):
        """f(t, x_ethanol, x_water=None, *, t_unit="K", basis="mole",
        out=None): floats give a float, sequences a list, numpy arrays an
        array (or `out`)."""

        @overload
        def __call__(self, t: Real, x_ethanol: Real, x_water: Optional[Real] = None, *,
                     t_unit: TUnit = "K", basis: Basis = "mole",
                     out: None = None) -> float: ...

        @overload
        def __call__(self, t: Reals, x_ethanol: RealOrReals,
                     x_water: Optional[RealOrReals] = None, *, t_unit: TUnit = "K",
                     basis: Basis = "mole", out: None = None) -> List[float]: ...

        @overload
        def __call__(self, t: Real, x_ethanol: Reals, x_water: Optional[RealOrReals] = None, *,
                     t_unit: TUnit = "K", basis: Basis = "mole",
                     out: None = None) -> List[float]: ...

        @overload
        def __call__(self, t: Real, x_ethanol: Real, x_water: Reals, *,
                     t_unit: TUnit = "K", basis: Basis = "mole",
                     out: None = None) -> List[float]: ...

        @overload
        def __call__(self, t: ArrayInput, x_ethanol: ArrayInput,
                     x_water: Optional[ArrayInput] = None, *, t_unit: TUnit = "K",
                     basis: Basis = "mole", out: Optional[ArrayOutput] = None) -> Any: ...

    class PropertyOfComposition(Protocol):
        """f(x_ethanol, x_water=None, *, basis="mole", out=None), as
        PropertyOfState without the temperature."""

        @overload
        def __call__(self, x_ethanol: Real, x_water: Optional[Real] = None, *,
                     basis: Basis = "mole", out: None = None) -> float: ...

        @overload
        def __call__(self, x_ethanol: Reals, x_water: Optional[RealOrReals] = None, *,
                     basis: Basis = "mole", out: None = None) -> List[float]: ...

        @overload
        def __call__(self, x_ethanol: Real, x_water: Reals, *,
                     basis: Basis = "mole", out: None = None) -> List[float]: ...

        @overload
        def __call__(self, x_ethanol: ArrayInput, x_water: Optional[ArrayInput] = None, *,
                     basis: Basis = "mole", out: Optional[ArrayOutput] = None) -> Any: ...

    class RawRoutine(Protocol):
        """A routine with the host's seven arguments."""

        def __call__(self, xval: Vector, nc: int, yval: MutableVector, ncy: int,
                     ixpos: Positions, iypos: Positions, spare: object = None) -> None: ...
