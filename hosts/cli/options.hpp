// The command line: what the options say, read and checked for form. What
// the values mean (numbers, ranges, units) is read by the driver.
#ifndef EWMIX_PROPS_OPTIONS_HPP
#define EWMIX_PROPS_OPTIONS_HPP

#include <optional>
#include <string>

namespace ewmix_props {

struct Options {
  std::string t_text;
  std::string x_text;   // --x x1,x2, when given
  std::string x1_text;  // --x1, when given
  bool x_given = false;
  std::string library_path;
  std::string properties_text;
  bool properties_given = false;
  std::string t_unit = "K";
  std::string viscosity_unit = "Pa.s";
  std::string enthalpy_unit = "kJ/mol";
  std::string basis = "mole";
  bool csv = false;
  // --csv-separator as given: ",", ";" or "tab".
  std::string csv_separator = ",";
  bool csv_separator_given = false;
  bool json = false;
  bool version = false;
};

// The options of `argv`; std::nullopt when --help was asked for and the
// usage has been printed. Throws std::invalid_argument for a mistake on the
// command line, in one line.
std::optional<Options> parse_options(int argc, char** argv);

}  // namespace ewmix_props

#endif  // EWMIX_PROPS_OPTIONS_HPP
