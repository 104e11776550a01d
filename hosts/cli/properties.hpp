// The five properties the tool prints, described once: the routine that
// computes each, and how each is selected, labelled and named in every
// output format. Loading the routines, selection, the one-point text, the
// tables, CSV and JSON all read this table.
#ifndef EWMIX_PROPS_PROPERTIES_HPP
#define EWMIX_PROPS_PROPERTIES_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "library.hpp"
#include "units.hpp"

namespace ewmix_props {

// Where a routine finds its inputs in the host's vector T, (unread second
// input), x(1), x(2): the component molar masses take none, the mean molar
// mass the composition at position 3, the three-input routines T at 1, the
// second input at 2 and the composition at 3.
enum class Layout { no_input, composition, three_inputs };

// One property over n points with the array code (arrays/ewmix_arrays.h),
// the library's own calculations linked into this program: T, x(1) and x(2)
// contiguous, point k's result at out[k * out_stride].
using ArrayFn = void (*)(std::int64_t n, const double* t, const double* x1, const double* x2,
                         double* out, std::int64_t out_stride);
void array_mean_molar_mass(std::int64_t n, const double* t, const double* x1, const double* x2,
                           double* out, std::int64_t out_stride);
void array_density(std::int64_t n, const double* t, const double* x1, const double* x2, double* out,
                   std::int64_t out_stride);
void array_enthalpy(std::int64_t n, const double* t, const double* x1, const double* x2,
                    double* out, std::int64_t out_stride);
void array_viscosity(std::int64_t n, const double* t, const double* x1, const double* x2,
                     double* out, std::int64_t out_stride);

struct Property {
  const char* name;   // as --properties takes it
  const char* label;  // the one-point text's label
  int values;         // entries of the result: 2 for the molar masses, else 1
  // Per entry: the text table's header and the CSV and JSON key, each
  // followed by the unit (" [kg/kmol]", "_kg_per_kmol").
  const char* headers[2];
  const char* keys[2];
  int width;  // of each column in the text table
  Quantity quantity;
  bool in_tables_by_default;
  const char* routine;  // the name the library exports it by
  Layout layout;
  // The array code's function for it; nullptr for the molar masses, two
  // constants, which the routine gives.
  ArrayFn array;
};

inline constexpr std::array<Property, 5> properties{{
    {"molar-masses",
     "molar masses",
     2,
     {"MW1", "MW2"},
     {"molar_mass_ethanol", "molar_mass_water"},
     20,
     Quantity::molar_mass,
     false,
     "SU55IF_PULMOLWTS",
     Layout::no_input,
     nullptr},
    {"mean-molar-mass",
     "mean molar mass",
     1,
     {"M", nullptr},
     {"mean_molar_mass", nullptr},
     20,
     Quantity::molar_mass,
     true,
     "SU55IF_PULAVMOLW",
     Layout::composition,
     array_mean_molar_mass},
    {"density",
     "mass density",
     1,
     {"rho", nullptr},
     {"density", nullptr},
     20,
     Quantity::density,
     true,
     "SU55IF_PULDMASS",
     Layout::three_inputs,
     array_density},
    {"enthalpy",
     "molar enthalpy",
     1,
     {"H", nullptr},
     {"enthalpy", nullptr},
     24,
     Quantity::enthalpy,
     true,
     "SU55IF_PULENTH",
     Layout::three_inputs,
     array_enthalpy},
    {"viscosity",
     "viscosity",
     1,
     {"mu", nullptr},
     {"viscosity", nullptr},
     24,
     Quantity::viscosity,
     true,
     "SU55IF_PULVISC",
     Layout::three_inputs,
     array_viscosity},
}};

// The place of the property `name` in the table.
constexpr std::size_t property_index(std::string_view name) {
  std::size_t i = 0;
  while (i < properties.size() && name != properties[i].name) ++i;
  return i;
}

// Each property's routine, resolved from a loaded library, in table order.
using Routines = std::array<RoutineFn, properties.size()>;

// Throws std::runtime_error naming the first routine the library lacks.
Routines resolve_routines(const Library& library);

// The most entries all properties give together.
constexpr std::size_t max_property_values = 6;

// Which properties to print, by their place in the table.
using Selection = std::array<bool, properties.size()>;

// The property names the option takes, in the order they are printed.
std::string property_names();

// A comma-separated list of property names, in any order; an empty text
// gives `defaults`. Throws std::invalid_argument for an unknown name.
Selection parse_selection(const std::string& text, const Selection& defaults);

// The selected properties at one point, converted to the chosen units, in
// table order: `out` receives each selected property's entries.
std::size_t evaluate(const Selection& selection, const Routines& routines, const Units& units,
                     double t_kelvin, double x1, double x2, double* out);

// The most points evaluate_block takes at once.
constexpr std::size_t block_points = 256;

// The selected properties at n points (at most block_points), converted to
// the chosen units: point k's entries at out[k * max_property_values], as
// evaluate gives them for that point. With `by_array_code`, each property
// the array code has a function for is computed over the n points in one
// call, the floating-point environment checked once for them; the others,
// and every property without it, one routine call per point.
void evaluate_block(const Selection& selection, const Routines& routines, bool by_array_code,
                    const Units& units, std::size_t n, const double* t_kelvin, const double* x1,
                    const double* x2, double* out);

}  // namespace ewmix_props

#endif  // EWMIX_PROPS_PROPERTIES_HPP
