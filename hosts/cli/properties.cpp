/*
 * Turns a list of property names into flags over the property table, fetches the matching library
 * routines, and fills rows of results in the chosen units. Selections, routines and properties
 * share one index, the place in that table, so its order also fixes the order of the results,
 * whatever order the user typed. Routines have to be resolved before either evaluating function
 * runs; the block form falls back on the single-point one wherever the array code is not used.
 */
#include "properties.hpp"

#include <cstdint>
#include <stdexcept>

#include "ewmix_point_layout.h"
#include "quoted.hpp"

namespace ewmix_props {

std::string property_names() {
  std::string names;
  for (const Property& p : properties) {
    if (!names.empty()) names += ", ";
    names += p.name;
  }
  return names;
}

Selection parse_selection(const std::string& text, const Selection& defaults) {
  if (text.empty()) return defaults;
  Selection chosen{};
  std::size_t begin = 0;
  while (true) {
    const auto comma = text.find(',', begin);
    // The last name has no comma after it: the count is then huge and substr stops at the end of
    // the text. A trailing comma, as in "density,", leaves an empty last name, which is rejected
    // below.
    const std::string name = text.substr(begin, comma - begin);
    bool known = false;
    for (std::size_t i = 0; i < properties.size(); ++i) {
      // Naming a property twice just sets the same flag again.
      if (name == properties[i].name) chosen[i] = known = true;
    }
    if (!known) {
      throw std::invalid_argument("--properties: " + quoted_text(name) + " is not one of " +
                                  property_names());
    }
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  return chosen;
}

// Resolves every routine, selected or not, so a library lacking one is refused even if that
// property was not asked for.
Routines resolve_routines(const Library& library) {
  Routines routines{};
  for (std::size_t i = 0; i < properties.size(); ++i) {
    routines[i] = library.routine(properties[i].routine);
  }
  return routines;
}

std::size_t evaluate(const Selection& selection, const Routines& routines, const Units& units,
                     double t_kelvin, double x1, double x2, double* out) {
  // One call of each routine, with the inputs laid out as a host would
  // (ewmix_point_layout.h): XVAL = (T, unused second input, x1, x2).
  double xval[EWMIX_POINT_VALUES];
  ewmix_point_values(xval, t_kelvin, x1, x2);
  std::size_t n = 0;
  for (std::size_t i = 0; i < properties.size(); ++i) {
    if (!selection[i]) continue;
    const Property& p = properties[i];
    const std::int64_t* positions = p.layout == Layout::three_inputs  ? ewmix_point_three_inputs
                                    : p.layout == Layout::composition ? ewmix_point_composition
                                                                      : nullptr;
    routines[i](xval, &ewmix_point_components, out + n, &ewmix_point_components, positions,
                ewmix_point_slot, nullptr);
    // Converts in place and moves n past this property's entries, so the next selected one follows
    // without a gap.
    for (int k = 0; k < p.values; ++k, ++n) out[n] = units.convert(p.quantity, out[n]);
  }
  return n;
}

void evaluate_block(const Selection& selection, const Routines& routines, bool by_array_code,
                    const Units& units, std::size_t n, const double* t_kelvin, const double* x1,
                    const double* x2, double* out) {
  if (!by_array_code) {
    for (std::size_t k = 0; k < n; ++k) {
      evaluate(selection, routines, units, t_kelvin[k], x1[k], x2[k],
               out + k * max_property_values);
    }
    return;
  }
  // Property by property, each point's entries in the row the writer reads.
  std::size_t entry = 0;
  for (std::size_t i = 0; i < properties.size(); ++i) {
    if (!selection[i]) continue;
    const Property& p = properties[i];
    double* first = out + entry;
    if (p.array != nullptr) {
      // The stride is a whole row: with density and viscosity selected, viscosity has entry 1, and
      // point 3's value lands at out[1 + 3 * 6] = out[19].
      p.array(static_cast<std::int64_t>(n), t_kelvin, x1, x2, first,
              static_cast<std::int64_t>(max_property_values));
      for (std::size_t k = 0; k < n; ++k) {
        double& value = first[k * max_property_values];
        value = units.convert(p.quantity, value);
      }
    } else {
      // With one property selected, evaluate writes from the start of the pointer it is given,
      // hence the offset in first. It also converts the units, so no conversion follows here.
      Selection alone{};
      alone[i] = true;
      for (std::size_t k = 0; k < n; ++k) {
        evaluate(alone, routines, units, t_kelvin[k], x1[k], x2[k],
                 first + k * max_property_values);
      }
    }
    entry += static_cast<std::size_t>(p.values);
  }
}

}  // namespace ewmix_props
