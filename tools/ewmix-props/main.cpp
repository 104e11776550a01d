// ewmix-props: prints the properties of an ethanol-water mixture by loading
// the ewmix library and calling its five routines, the way a host does.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "composition.hpp"
#include "format.hpp"
#include "grid.hpp"
#include "input_checks.hpp"
#include "library.hpp"
#include "selection.hpp"
#include "units.hpp"

namespace ewmix_props {
namespace {

// A grid this large would take hours to print; a longer job belongs in a
// program that calls the library itself.
constexpr std::uint64_t max_points_per_axis = 100'000'000;
constexpr std::uint64_t max_grid_points = max_points_per_axis;

struct Properties {
  double molar_mass[2];
  double mean_molar_mass;
  double density;
  double enthalpy;
  double viscosity;
};

// One call of each routine, with the inputs laid out as a host would:
// XVAL = (T, unused second input, x1, x2).
Properties evaluate(const Routines& r, double t, double x1, double x2) {
  const double xval[4] = {t, 0.0, x1, x2};
  const std::int64_t nc = 2;
  const std::int64_t ncy = 2;
  const std::int64_t three_inputs[3] = {1, 2, 3};
  const std::int64_t composition[1] = {3};
  const std::int64_t slot[1] = {1};
  Properties p{};
  r.molwts(xval, &nc, p.molar_mass, &ncy, three_inputs, slot, nullptr);
  r.avmolw(xval, &nc, &p.mean_molar_mass, &ncy, composition, slot, nullptr);
  r.dmass(xval, &nc, &p.density, &ncy, three_inputs, slot, nullptr);
  r.enth(xval, &nc, &p.enthalpy, &ncy, three_inputs, slot, nullptr);
  r.visc(xval, &nc, &p.viscosity, &ncy, three_inputs, slot, nullptr);
  return p;
}

// The composition of one point: the mole fractions the library is called
// with and, for --basis mass, the mass fractions they were converted from.
struct Point {
  double t_given;
  double t_kelvin;
  Fractions x;
  Fractions w;
};

struct Output {
  Selection selection;
  Units units;
  bool mass_basis = false;
};

void print_point(const Output& out, const Point& pt, const Properties& p) {
  std::printf("T = %s K", shortest(pt.t_kelvin).c_str());
  if (out.units.celsius_input) std::printf(" (%s C)", shortest(pt.t_given).c_str());
  std::printf(", x = (%s, %s) mole fractions (ethanol, water)", shortest(pt.x.ethanol).c_str(),
              shortest(pt.x.water).c_str());
  if (out.mass_basis) {
    std::printf(", from w = (%s, %s) mass fractions", shortest(pt.w.ethanol).c_str(),
                shortest(pt.w.water).c_str());
  }
  std::printf("\n");
  const Selection& s = out.selection;
  if (s.molar_masses) {
    std::printf("  %-16s %s, %s kg/kmol\n", "molar masses", shortest(p.molar_mass[0]).c_str(),
                shortest(p.molar_mass[1]).c_str());
  }
  if (s.mean_molar_mass) {
    std::printf("  %-16s %s kg/kmol\n", "mean molar mass", shortest(p.mean_molar_mass).c_str());
  }
  if (s.density) std::printf("  %-16s %s kg/m^3\n", "mass density", shortest(p.density).c_str());
  if (s.enthalpy) {
    std::printf("  %-16s %s %s\n", "molar enthalpy",
                shortest(out.units.enthalpy(p.enthalpy)).c_str(), out.units.enthalpy_unit());
  }
  if (s.viscosity) {
    std::printf("  %-16s %s %s\n", "viscosity", shortest(out.units.viscosity(p.viscosity)).c_str(),
                out.units.viscosity_unit());
  }
}

// How a table is printed: aligned text, comma-separated values, or JSON Lines
// (one object per point, the CSV names as keys).
enum class TableFormat { text, csv, json };

// One column of a table: its text header, its CSV and JSON name, its width in
// the text table (the last column is not padded), and its value at a point.
struct Column {
  std::string header;
  std::string csv_name;
  int width;
  std::function<double(const Point&, const Properties&)> value;
};

std::vector<Column> table_columns(const Output& out) {
  std::vector<Column> columns;
  const Units u = out.units;
  if (u.celsius_input) {
    columns.push_back(
        {"T [C]", "T_C", 10, [](const Point& pt, const Properties&) { return pt.t_given; }});
  }
  columns.push_back(
      {"T [K]", "T_K", 10, [](const Point& pt, const Properties&) { return pt.t_kelvin; }});
  if (out.mass_basis) {
    columns.push_back(
        {"w1", "w_ethanol", 8, [](const Point& pt, const Properties&) { return pt.w.ethanol; }});
    columns.push_back(
        {"w2", "w_water", 8, [](const Point& pt, const Properties&) { return pt.w.water; }});
  }
  // Converted mole fractions rarely fit the narrow columns of given ones.
  const int x_width = out.mass_basis ? 20 : 8;
  columns.push_back({"x1", "x_ethanol", x_width,
                     [](const Point& pt, const Properties&) { return pt.x.ethanol; }});
  columns.push_back(
      {"x2", "x_water", x_width, [](const Point& pt, const Properties&) { return pt.x.water; }});
  const Selection& s = out.selection;
  if (s.molar_masses) {
    columns.push_back({"MW1 [kg/kmol]", "molar_mass_ethanol_kg_per_kmol", 20,
                       [](const Point&, const Properties& p) { return p.molar_mass[0]; }});
    columns.push_back({"MW2 [kg/kmol]", "molar_mass_water_kg_per_kmol", 20,
                       [](const Point&, const Properties& p) { return p.molar_mass[1]; }});
  }
  if (s.mean_molar_mass) {
    columns.push_back({"M [kg/kmol]", "mean_molar_mass_kg_per_kmol", 20,
                       [](const Point&, const Properties& p) { return p.mean_molar_mass; }});
  }
  if (s.density) {
    columns.push_back({"rho [kg/m^3]", "density_kg_per_m3", 20,
                       [](const Point&, const Properties& p) { return p.density; }});
  }
  if (s.enthalpy) {
    columns.push_back({std::string("H [") + u.enthalpy_unit() + "]",
                       u.enthalpy_in_j_per_mol ? "enthalpy_J_per_mol" : "enthalpy_kJ_per_mol", 24,
                       [u](const Point&, const Properties& p) { return u.enthalpy(p.enthalpy); }});
  }
  if (s.viscosity) {
    columns.push_back(
        {std::string("mu [") + u.viscosity_unit() + "]",
         u.viscosity_in_mpa_s ? "viscosity_mPa_s" : "viscosity_Pa_s", 24,
         [u](const Point&, const Properties& p) { return u.viscosity(p.viscosity); }});
  }
  return columns;
}

// Output that could not be written (a full disk, a closed pipe) is an error
// like any other, not a silent success.
int finish_output() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    throw std::runtime_error("cannot write the output");
  }
  return 0;
}

void print_cells(TableFormat format, const std::vector<Column>& columns,
                 const std::vector<std::string>& cells) {
  const bool csv = format == TableFormat::csv;
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i != 0) line += csv ? "," : " ";
    line += cells[i];
    if (!csv && i + 1 < cells.size() &&
        cells[i].size() < static_cast<std::size_t>(columns[i].width)) {
      line.append(static_cast<std::size_t>(columns[i].width) - cells[i].size(), ' ');
    }
  }
  std::printf("%s\n", line.c_str());
}

void print_header(TableFormat format, const std::vector<Column>& columns) {
  if (format == TableFormat::json) return;  // every object names its values
  std::vector<std::string> cells;
  cells.reserve(columns.size());
  for (const Column& c : columns) {
    cells.push_back(format == TableFormat::csv ? c.csv_name : c.header);
  }
  print_cells(format, columns, cells);
}

void print_json_object(const std::vector<Column>& columns, const Point& pt, const Properties& p) {
  std::string line = "{";
  for (const Column& c : columns) {
    if (line.size() > 1) line += ",";
    line += '"' + c.csv_name + "\":" + json_value(c.value(pt, p));
  }
  line += "}";
  std::printf("%s\n", line.c_str());
}

void print_row(TableFormat format, const std::vector<Column>& columns, const Point& pt,
               const Properties& p) {
  if (format == TableFormat::json) {
    print_json_object(columns, pt, p);
    return;
  }
  std::vector<std::string> cells;
  cells.reserve(columns.size());
  for (const Column& c : columns) cells.push_back(shortest(c.value(pt, p)));
  print_cells(format, columns, cells);
}

// --version: the version this program was built with, and the library file
// it loads with the version that file's name carries. The library exports
// its five routines and nothing else, so it cannot be asked for a version.
int print_version(const std::string& library_path) {
  std::printf("ewmix-props %s\n", EWMIX_PROPS_VERSION);
  static_cast<void>(std::fflush(stdout));
  const Library library(library_path);
  const std::string file = library.loaded_file();
  const std::string version = version_from_file_name(file);
  std::printf("library: %s\n", file.c_str());
  std::printf("library version: %s\n",
              version.empty() ? "unknown (the file name carries none)" : version.c_str());
  return finish_output();
}

int run(int argc, char** argv) {
  CLI::App app{
      "Properties of a liquid ethanol-water mixture, computed by the ewmix library.\n"
      "Each value is printed as the shortest decimal that reads back as the same\n"
      "binary64 number. Ranges are start:stop:step, stop included.\n"
      "Unit conversions are single binary64 operations on the library's values:\n"
      "T [K] = T [C] + 273.15, mPa*s = Pa*s * 1000, J/mol = kJ/mol * 1000.\n"
      "With --basis mass the fractions given are mass fractions w, turned into the\n"
      "mole fractions the library takes with its own molar masses (SU55IF_PULMOLWTS):\n"
      "n_i = w_i / MW_i, x_i = n_i / (n_1 + n_2).\n"
      "Input the correlations give no meaning to (T <= 0 K, T outside 10 to 80 C,\n"
      "a fraction outside [0, 1], fractions not summing to 1) is computed all the\n"
      "same, with one warning on stderr for each kind.",
      "ewmix-props"};
  std::string t_text, x_text, x1_text, library_path, properties_text;
  std::string t_unit = "K", viscosity_unit = "Pa.s", enthalpy_unit = "kJ/mol", basis = "mole";
  bool csv = false;
  bool json = false;
  bool version = false;
  auto* t_option = app.add_option(
      "--T", t_text,
      "temperature (K, or C with --T-unit C): a value or a range, e.g. 298.15 or 280:360:10");
  auto* x_option = app.add_option(
      "--x", x_text, "fractions x1,x2 (ethanol, water), mole or as --basis says, e.g. 0.5,0.5");
  auto* x1_option =
      app.add_option("--x1", x1_text, "ethanol fraction, a value or a range; water is 1 - x1");
  x_option->excludes(x1_option);
  auto* library_option =
      app.add_option("--library", library_path,
                     "the ewmix library to load (default: the one beside this program)");
  auto* csv_option = app.add_flag("--csv", csv, "print comma-separated values with a header line");
  app.add_flag("--json", json,
               "print JSON Lines: one object per point, keyed by the CSV names; "
               "an infinity or NaN is the string \"inf\", \"-inf\" or \"nan\"")
      ->excludes(csv_option);
  app.add_flag("--version", version,
               "print this program's version, the library file it loads and that file's version");
  app.add_option("--properties", properties_text,
                 std::string("properties to print, comma-separated, from: ") + property_names +
                     " (default: all for one point; all but molar-masses for a table)");
  app.add_option("--T-unit", t_unit, "unit of --T: K (default) or C");
  app.add_option("--viscosity-unit", viscosity_unit,
                 "unit of the viscosity: Pa.s (default) or mPa.s");
  app.add_option("--enthalpy-unit", enthalpy_unit,
                 "unit of the enthalpy: kJ/mol (default) or J/mol");
  app.add_option("--basis", basis,
                 "what --x and --x1 give: mole (default) or mass fractions; water is 1 - w1 "
                 "for --x1");
  try {
    app.parse(argc, argv);
    // --version needs no point (--library still chooses the file).
    if (!version && t_option->count() == 0) throw CLI::RequiredError("--T");
    if (!version && x_option->count() == 0 && x1_option->count() == 0) {
      throw CLI::RequiredError("--x or --x1");
    }
  } catch (const CLI::ParseError& e) {
    // --help prints the usage and succeeds; any other mistake on the
    // command line is reported in one line, as every other error is.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    throw std::invalid_argument(e.what());
  }
  if (library_option->count() != 0 && library_path.empty()) {
    throw std::invalid_argument("--library: the path is empty");
  }
  if (version) return print_version(library_path);

  Output out;
  out.units = parse_units(t_unit, viscosity_unit, enthalpy_unit);
  if (basis != "mole" && basis != "mass") {
    throw std::invalid_argument("--basis: '" + basis + "' is not mole or mass");
  }
  out.mass_basis = basis == "mass";
  const Range t = parse_range(t_text, "--T", max_points_per_axis);
  Range x1;
  bool explicit_pair = false;
  double x2_given = 0.0;
  if (x_option->count() != 0) {
    const std::vector<double> x = parse_list(x_text, "--x");
    if (x.size() != 2) {
      throw std::invalid_argument("--x: give two fractions, ethanol then water");
    }
    x1.start = x[0];
    x2_given = x[1];
    explicit_pair = true;
  } else {
    x1 = parse_range(x1_text, "--x1", max_points_per_axis);
  }
  if (t.count > max_grid_points / x1.count) {
    throw std::invalid_argument("the grid of --T and --x1 has more than " +
                                std::to_string(max_grid_points) + " points");
  }
  const TableFormat format = csv ? TableFormat::csv : json ? TableFormat::json : TableFormat::text;
  const bool one_point = t.count == 1 && x1.count == 1 && format == TableFormat::text;
  Selection all;
  all.molar_masses = one_point;
  all.mean_molar_mass = all.density = all.enthalpy = all.viscosity = true;
  out.selection = parse_selection(properties_text, all);

  const Library library(library_path);
  const Routines& routines = library.routines();
  double molar_mass[2] = {0.0, 0.0};
  if (out.mass_basis) {
    const std::int64_t ncy = 2;
    const std::int64_t slot[1] = {1};
    routines.molwts(nullptr, nullptr, molar_mass, &ncy, nullptr, slot, nullptr);
  }
  // The point at a given temperature and first fraction, as the library
  // takes it; doubtful input is reported the first time it appears.
  InputChecks checks;
  auto point_at = [&](double t_value, double first) {
    Point pt;
    pt.t_given = t_value;
    pt.t_kelvin = out.units.kelvin(t_value);
    const Fractions given{first, explicit_pair ? x2_given : 1.0 - first};
    checks.temperature(pt.t_kelvin);
    checks.fractions(given, out.mass_basis ? "mass" : "mole");
    pt.w = given;
    pt.x = out.mass_basis ? mole_from_mass(given, molar_mass) : given;
    return pt;
  };
  auto properties_at = [&](const Point& pt) {
    return evaluate(routines, pt.t_kelvin, pt.x.ethanol, pt.x.water);
  };

  if (one_point) {
    const Point pt = point_at(t.at(0), x1.at(0));
    print_point(out, pt, properties_at(pt));
    return finish_output();
  }
  // Rows are printed as they are computed, so a large grid streams.
  const std::vector<Column> columns = table_columns(out);
  print_header(format, columns);
  for (std::uint64_t i = 0; i < t.count; ++i) {
    for (std::uint64_t j = 0; j < x1.count; ++j) {
      const Point pt = point_at(t.at(i), x1.at(j));
      print_row(format, columns, pt, properties_at(pt));
    }
    if (std::ferror(stdout) != 0) break;  // the rest could not be written either
  }
  return finish_output();
}

}  // namespace
}  // namespace ewmix_props

int main(int argc, char** argv) {
  try {
    return ewmix_props::run(argc, argv);
  } catch (const std::exception& e) {
    // One line on stderr, whatever the message holds.
    std::string message = e.what();
    for (char& c : message) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    static_cast<void>(std::fprintf(stderr, "ewmix-props: %s\n", message.c_str()));
    return 2;
  }
}
