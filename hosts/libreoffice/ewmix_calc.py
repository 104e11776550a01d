"""The ewmix worksheet functions for LibreOffice Calc: a UNO component in
Python, registered as a Calc add-in. Calc calls its methods by the names of
the interface org.ewmix.calc.XFunctions (XFunctions.idl); their names in
formulas, descriptions and argument help come from CalcAddIns.xcu.

The work is done by the ewmix_sheet package in pythonpath/, which
LibreOffice's Python loader puts on sys.path for this file. An argument
error, or a library that cannot be loaded, becomes an
IllegalArgumentException, which Calc shows as an error value (Err:502);
EWMIX.CHECK with the same arguments gives its text."""

import unohelper
from com.sun.star.lang import IllegalArgumentException, XServiceInfo, XServiceName
from org.ewmix.calc import XFunctions

from ewmix_sheet import functions
from ewmix_sheet.arguments import ArgumentError
from ewmix_sheet.library import LibraryMissing

IMPLEMENTATION_NAME = "org.ewmix.calc.Functions"
SERVICE_NAMES = ("com.sun.star.sheet.AddIn", IMPLEMENTATION_NAME)


def _for_calc(result):
    """Every result as the matrix the interface declares: a single value
    as a matrix of one."""
    return result if isinstance(result, tuple) else ((result,),)


def _calc_error(call, *arguments):
    try:
        return _for_calc(call(*arguments))
    except (ArgumentError, LibraryMissing) as error:
        raise IllegalArgumentException(str(error), None, 0) from None


class Functions(unohelper.Base, XFunctions, XServiceName, XServiceInfo):
    def __init__(self, context):
        self.context = context

    # XFunctions
    def molarMasses(self):
        try:
            return functions.molar_masses()
        except LibraryMissing as error:
            raise IllegalArgumentException(str(error), None, 0) from None

    def meanMolarMass(self, x_ethanol, x_water, basis):
        return _calc_error(functions.mean_molar_mass, x_ethanol, x_water, basis)

    def density(self, temperature, x_ethanol, x_water, temperature_unit, basis):
        return _calc_error(functions.density, temperature, x_ethanol, x_water, temperature_unit,
                           basis)

    def enthalpy(self, temperature, x_ethanol, x_water, temperature_unit, basis):
        return _calc_error(functions.enthalpy, temperature, x_ethanol, x_water, temperature_unit,
                           basis)

    def viscosity(self, temperature, x_ethanol, x_water, temperature_unit, basis):
        return _calc_error(functions.viscosity, temperature, x_ethanol, x_water,
                           temperature_unit, basis)

    def check(self, temperature, x_ethanol, x_water, temperature_unit, basis):
        return _for_calc(functions.check(temperature, x_ethanol, x_water, temperature_unit, basis))

    # XServiceName: the name Calc stores with each formula in a document.
    def getServiceName(self):
        return IMPLEMENTATION_NAME

    # XServiceInfo
    def getImplementationName(self):
        return IMPLEMENTATION_NAME

    def supportsService(self, name):
        return name in SERVICE_NAMES

    def getSupportedServiceNames(self):
        return SERVICE_NAMES


g_ImplementationHelper = unohelper.ImplementationHelper()
g_ImplementationHelper.addImplementation(Functions, IMPLEMENTATION_NAME, SERVICE_NAMES)
