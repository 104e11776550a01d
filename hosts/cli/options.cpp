#include "options.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "accuracy_note.hpp"
#include "output_buffer.hpp"
#include "properties.hpp"
#include "quoted.hpp"

namespace ewmix_props {
namespace {

// The option parser's complaints, said as the rest of the tool says things.
// The option names in them are this program's own; anything else of the
// user's is quoted and escaped.
std::string parser_message(const CLI::ParseError& e) {
  const std::string what = e.what();
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
    // "--T: 1 required TEXT missing": the option came last, without its value.
    return what.substr(0, what.find(':')) + " needs a value";
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&e) != nullptr) {
    const auto excludes = what.find(" excludes ");
    if (excludes != std::string::npos) {
      return what.substr(0, excludes) + " and " + what.substr(excludes + 10) +
             " cannot be given together";
    }
  }
  return escaped(what, 200);
}

}  // namespace

std::optional<Options> parse_options(int argc, char** argv) {
  CLI::App app{
      "Properties of a liquid ethanol-water mixture, computed by the ewmix library.\n"
      "Each value is printed as the shortest decimal that reads back as the same\n"
      "binary64 number. Lists are a,b,c; ranges are start:stop:step, stop included.\n"
      "Unit conversions are single binary64 operations on the library's values:\n"
      "T [K] = T [C] + 273.15, mPa*s = Pa*s * 1000, J/mol = kJ/mol * 1000.\n"
      "With --basis mass the fractions given are mass fractions w, turned into the\n"
      "mole fractions the library takes with its own molar masses (SU55IF_PULMOLWTS):\n"
      "n_i = w_i / MW_i, x_i = n_i / (n_1 + n_2).\n"
      "Input the correlations give no meaning to (T <= 0 K, T outside 10 to 80 C,\n"
      "a fraction outside [0, 1], fractions not summing to 1) is computed all the\n"
      "same, with one warning on stderr for each kind. A NaN prints as nan, its sign\n"
      "not shown.",
      "ewmix-props"};
  app.footer(accuracy_note);
  Options o;
  auto* t_option = app.add_option(
      "--T", o.t_text,
      "temperature (K, or C with --T-unit C): a value, a list or a range, e.g. 298.15, "
      "280,290,300 or 280:360:10");
  auto* x_option = app.add_option(
      "--x", o.x_text, "fractions x1,x2 (ethanol, water), mole or as --basis says, e.g. 0.5,0.5");
  auto* x1_option = app.add_option("--x1", o.x1_text,
                                   "ethanol fraction, a value, a list or a range; water is 1 - x1");
  x_option->excludes(x1_option);
  auto* library_option = app.add_option(
      "--library", o.library_path,
      "the ewmix library to load (default: the one the system's loader finds for this "
      "program, else the one beside it)");
  auto* csv_option =
      app.add_flag("--csv", o.csv, "print comma-separated values with a header line");
  auto* separator_option = app.add_option(
      "--csv-separator", o.csv_separator,
      "the CSV's field separator: , (default), ; or tab, for a spreadsheet whose decimal "
      "separator is a comma; implies --csv (the decimal point stays a point)");
  app.add_flag("--json", o.json,
               "print JSON Lines: one object per point, keyed by the CSV names; "
               "an infinity or NaN is the string \"inf\", \"-inf\" or \"nan\"")
      ->excludes(csv_option)
      ->excludes(separator_option);
  app.add_flag("--version", o.version,
               "print this program's version, the library file it loads and that file's version");
  auto* properties_option =
      app.add_option("--properties", o.properties_text,
                     "properties to print, comma-separated, from: " + property_names() +
                         " (default: all for one point; all but molar-masses for a table)");
  app.add_option("--T-unit", o.t_unit, "unit of --T: K (default) or C");
  app.add_option("--viscosity-unit", o.viscosity_unit,
                 "unit of the viscosity: Pa.s (default) or mPa.s");
  app.add_option("--enthalpy-unit", o.enthalpy_unit,
                 "unit of the enthalpy: kJ/mol (default) or J/mol");
  app.add_option("--basis", o.basis,
                 "what --x and --x1 give: mole (default) or mass fractions; water is 1 - w1 "
                 "for --x1");
  // Unknown options and stray words are reported below, in the tool's words.
  app.allow_extras();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help prints the usage and succeeds; any other mistake on the
    // command line is reported in one line, as every other error is.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      // Written as every output is, so that a failed write (a full disk, a
      // closed pipe) is an error with a message, not a silent success.
      OutputBuffer out(stdout);
      out.put(dynamic_cast<const CLI::CallForAllHelp*>(&e) != nullptr
                  ? app.help("", CLI::AppFormatMode::All)
                  : app.help());
      out.finish();
      return std::nullopt;
    }
    throw std::invalid_argument(parser_message(e));
  }
  const std::vector<std::string> extras = app.remaining();
  if (!extras.empty()) {
    const std::string& word = extras.front();
    throw std::invalid_argument(
        (word.rfind('-', 0) == 0 ? "there is no option " : "a word that belongs to no option: ") +
        quoted_text(word) + " (see --help)");
  }
  // --version needs no point (--library still chooses the file).
  if (!o.version && t_option->count() == 0) {
    throw std::invalid_argument("--T is required: give a temperature, e.g. --T 298.15");
  }
  if (!o.version && x_option->count() == 0 && x1_option->count() == 0) {
    throw std::invalid_argument(
        "--x or --x1 is required: give a composition, e.g. --x 0.5,0.5 or --x1 0.5");
  }
  if (library_option->count() != 0 && o.library_path.empty()) {
    throw std::invalid_argument("--library: the path is empty");
  }
  o.x_given = x_option->count() != 0;
  o.csv_separator_given = separator_option->count() != 0;
  if (o.csv_separator_given) o.csv = true;
  o.properties_given = properties_option->count() != 0;
  return o;
}

}  // namespace ewmix_props
