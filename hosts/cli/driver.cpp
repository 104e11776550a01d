#include "driver.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "composition.hpp"
#include "grid.hpp"
#include "input_checks.hpp"
#include "input_rules.hpp"
#include "library.hpp"
#include "properties.hpp"
#include "quoted.hpp"
#include "writers.hpp"

namespace ewmix_props {
namespace {

// The most points per axis and in the grid: the shared input rules' limit.
constexpr std::uint64_t max_points_per_axis = max_points;
constexpr std::uint64_t max_grid_points = max_points;

// --version: the version this program was built with, and the library file
// it loads with the version that file's name carries. The library exports
// its five routines and nothing else, so it cannot be asked for a version.
int print_version(const std::string& library_path) {
  OutputBuffer out(stdout);
  out.put(std::string("ewmix-props ") + EWMIX_PROPS_VERSION + "\n");
  std::string file;
  try {
    const Library library(library_path);
    file = library.loaded_file(resolve_routines(library).front());
  } catch (const std::exception& e) {
    // The program's own version is known all the same; what was looked for
    // is the answer to "which library".
    out.put(std::string("library: none loaded: ") + e.what() + "\n");
    out.finish();
    return 0;
  }
  const std::string version = version_from_file_name(file);
  out.put("library: " + file + "\n");
  out.put("library version: " +
          (version.empty() ? std::string("unknown (the file name carries none)") : version) + "\n");
  out.finish();
  return 0;
}

}  // namespace

int run(const Options& o) {
  if (o.version) return print_version(o.library_path);

  Shown shown;
  shown.units = parse_units(o.t_unit, o.viscosity_unit, o.enthalpy_unit);
  if (o.basis != "mole" && o.basis != "mass") {
    throw std::invalid_argument("--basis: " + quoted_text(o.basis) + " is not mole or mass");
  }
  shown.mass_basis = o.basis == "mass";
  if (o.csv_separator == "," || o.csv_separator == ";") {
    shown.csv_separator = o.csv_separator[0];
  } else if (o.csv_separator == "tab" || o.csv_separator == "\t") {
    shown.csv_separator = '\t';
  } else {
    throw std::invalid_argument("--csv-separator: " + quoted_text(o.csv_separator) +
                                " is not , ; or tab");
  }
  const Range t = parse_range(o.t_text, "--T", max_points_per_axis);
  Range x1;
  bool explicit_pair = false;
  double x2_given = 0.0;
  if (o.x_given) {
    const std::vector<double> x = parse_list(o.x_text, "--x");
    if (x.size() != 2) {
      throw std::invalid_argument("--x: give two fractions, ethanol then water");
    }
    x1.start = x[0];
    x2_given = x[1];
    explicit_pair = true;
  } else {
    x1 = parse_range(o.x1_text, "--x1", max_points_per_axis);
  }
  if (t.count > max_grid_points / x1.count) {
    throw std::invalid_argument("the grid of --T and --x1 has more than " +
                                std::to_string(max_grid_points) + " points");
  }
  const TableFormat format = o.csv    ? TableFormat::csv
                             : o.json ? TableFormat::json
                                      : TableFormat::text;
  const bool one_point = t.count == 1 && x1.count == 1 && format == TableFormat::text;
  Selection defaults{};
  for (std::size_t i = 0; i < properties.size(); ++i) {
    defaults[i] = one_point || properties[i].in_tables_by_default;
  }
  if (o.properties_given && o.properties_text.empty()) {
    throw std::invalid_argument("--properties: the list is empty; give one or more of " +
                                property_names());
  }
  shown.selection = parse_selection(o.properties_text, defaults);

  const Library library(o.library_path);
  const Routines routines = resolve_routines(library);
  double molar_mass[2] = {0.0, 0.0};
  if (shown.mass_basis) {
    const std::int64_t ncy = 2;
    const std::int64_t slot[1] = {1};
    constexpr std::size_t molar_masses = property_index("molar-masses");
    static_assert(molar_masses < properties.size());
    routines[molar_masses](nullptr, nullptr, molar_mass, &ncy, nullptr, slot, nullptr);
  }
  // The point at a given temperature and first fraction, as the library
  // takes it; doubtful input is reported the first time it appears.
  InputChecks checks;
  const char* basis = shown.mass_basis ? "mass" : "mole";
  auto point_at = [&](double t_value, double first) {
    PointInputs in{};
    in.t_given = t_value;
    in.t_kelvin = shown.units.kelvin(t_value);
    const Fractions given{first, explicit_pair ? x2_given : 1.0 - first};
    checks.temperature(in.t_kelvin);
    checks.fractions(given, basis);
    const Fractions x = shown.mass_basis ? mole_from_mass(given, molar_mass) : given;
    in.w_ethanol = given.ethanol;
    in.w_water = given.water;
    in.x_ethanol = x.ethanol;
    in.x_water = x.water;
    return in;
  };

  OutputBuffer out(stdout);
  if (one_point) {
    double values[max_property_values];
    const PointInputs in = point_at(t.at(0), x1.at(0));
    evaluate(shown.selection, routines, shown.units, in.t_kelvin, in.x_ethanol, in.x_water, values);
    write_point(out, shown, in, values);
    out.finish();
    return 0;
  }
  // Rows are written as they are computed, a block of points at a time, so
  // a large grid streams. The properties of a block come from the array
  // code linked into this program, the library's own calculations with the
  // same bits as its routines; a library named by --library is another
  // build, whose own routines then give every point.
  const bool by_array_code = o.library_path.empty();
  TableWriter table(out, format, shown);
  table.header();
  const std::uint64_t grid_points = t.count * x1.count;
  std::vector<PointInputs> block(block_points);
  std::vector<double> t_kelvin(block_points), x_ethanol(block_points), x_water(block_points);
  std::vector<double> block_values(block_points * max_property_values);
  for (std::uint64_t first = 0; first < grid_points && !out.failed(); first += block_points) {
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(block_points, grid_points - first));
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint64_t point = first + k;
      block[k] = point_at(t.at(point / x1.count), x1.at(point % x1.count));
      t_kelvin[k] = block[k].t_kelvin;
      x_ethanol[k] = block[k].x_ethanol;
      x_water[k] = block[k].x_water;
    }
    evaluate_block(shown.selection, routines, by_array_code, shown.units, n, t_kelvin.data(),
                   x_ethanol.data(), x_water.data(), block_values.data());
    for (std::size_t k = 0; k < n; ++k) table.row(block[k], &block_values[k * max_property_values]);
  }
  table.footer();
  out.finish();
  return 0;
}

}  // namespace ewmix_props
