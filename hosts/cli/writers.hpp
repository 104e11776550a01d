// The tool's outputs: one point as a block of text, and a grid as an
// aligned text table, CSV or JSON Lines. Values are written straight into
// the output buffer; a cell whose value is the one in the row before reuses
// that row's text.
#ifndef EWMIX_PROPS_WRITERS_HPP
#define EWMIX_PROPS_WRITERS_HPP

#include <cstdint>
#include <string>
#include <vector>

#include "format.hpp"
#include "output_buffer.hpp"
#include "properties.hpp"

namespace ewmix_props {

// How a table is printed: aligned text, comma-separated values, or JSON Lines
// (one object per point, the CSV names as keys).
enum class TableFormat { text, csv, json };

// The inputs of one point as printed: the temperature as given and in
// kelvin, the fractions as given (mass fractions with --basis mass) and the
// mole fractions the library is called with.
struct PointInputs {
  double t_given;
  double t_kelvin;
  double w_ethanol, w_water;
  double x_ethanol, x_water;
};

// What the output shows besides the properties.
struct Shown {
  Selection selection{};
  Units units;
  bool mass_basis = false;
  // Between the fields of a CSV line: ',', or ';' or a tab for a spreadsheet
  // that reads a comma as the decimal separator.
  char csv_separator = ',';
};

// One point as a block of text: its inputs, one line per property, and the
// line on what the digits are worth.
void write_point(OutputBuffer& out, const Shown& shown, const PointInputs& in,
                 const double* values);

class TableWriter {
 public:
  TableWriter(OutputBuffer& out, TableFormat format, const Shown& shown);
  void header();
  void row(const PointInputs& in, const double* values);
  // After the rows: for a text table, the line on what the digits are worth.
  void footer();

 private:
  struct Column {
    std::string header;
    std::string key;  // for JSON, with its punctuation: {"T_K": or ,"x_water":
    std::size_t width;
  };
  // The column's value in the row before, and where its text is in the
  // output buffer (while that filling of the buffer lasts).
  struct Cell {
    std::uint64_t bits = 0;
    bool valid = false;
    std::size_t filling = 0;
    std::size_t offset = 0;
    std::size_t size = 0;
  };
  void add(std::string header, std::string key, std::size_t width);
  void cell(std::size_t i, double value);

  OutputBuffer& out_;
  TableFormat format_;
  // What goes between two fields: the CSV's separator, or a space.
  char separator_;
  bool celsius_;
  bool mass_basis_;
  std::vector<Column> columns_;
  std::vector<Cell> cells_;
};

}  // namespace ewmix_props

#endif  // EWMIX_PROPS_WRITERS_HPP
