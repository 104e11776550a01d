/*
 * Prints results into an OutputBuffer, either one point as labelled lines or a grid as rows. For a
 * grid, the constructor fixes the columns from the units, basis and selection, and header and row
 * then walk them in that order. Each cell remembers the bits and buffer position of its last text,
 * so an unchanged value can be copied instead of formatted again. The values passed in must follow
 * the order of the properties table, with no gaps for unselected ones.
 */
#include "writers.hpp"

#include <cstring>

#include "accuracy_note.hpp"

namespace ewmix_props {
namespace {

void put_value(OutputBuffer& out, double value) {
  out.commit(format_shortest(out.reserve(max_value_text), value));
}

}  // namespace

void write_point(OutputBuffer& out, const Shown& shown, const PointInputs& in,
                 const double* values) {
  out.put("T = ");
  put_value(out, in.t_kelvin);
  out.put(" K");
  if (shown.units.celsius_input) {
    out.put(" (");
    put_value(out, in.t_given);
    out.put(" C)");
  }
  out.put(", x = (");
  put_value(out, in.x_ethanol);
  out.put(", ");
  put_value(out, in.x_water);
  out.put(") mole fractions (ethanol, water)");
  if (shown.mass_basis) {
    out.put(", from w = (");
    put_value(out, in.w_ethanol);
    out.put(", ");
    put_value(out, in.w_water);
    out.put(") mass fractions");
  }
  out.put('\n');
  // Each property on a line: its label in 16 columns, its values, its unit.
  constexpr std::size_t label_width = 16;
  for (std::size_t i = 0; i < properties.size(); ++i) {
    if (!shown.selection[i]) continue;
    const Property& p = properties[i];
    out.put("  ");
    out.put(p.label);
    // A 7-character label gets 10 spaces, so values start 17 characters after the indent. Labels
    // must stay within 17 characters, as the difference is unsigned.
    out.pad(label_width + 1 - std::strlen(p.label));
    for (int k = 0; k < p.values; ++k) {
      if (k != 0) out.put(", ");
      put_value(out, *values++);
    }
    out.put(' ');
    out.put(shown.units.text(p.quantity));
    out.put('\n');
  }
  out.put(accuracy_note);
  out.put('\n');
}

void TableWriter::footer() {
  // CSV and JSON are for programs, which would take the line for data.
  if (format_ != TableFormat::text) return;
  out_.put(accuracy_note);
  out_.put('\n');
}

TableWriter::TableWriter(OutputBuffer& out, TableFormat format, const Shown& shown)
    : out_(out),
      format_(format),
      separator_(format == TableFormat::csv ? shown.csv_separator : ' '),
      celsius_(shown.units.celsius_input),
      mass_basis_(shown.mass_basis) {
  if (celsius_) add("T [C]", "T_C", 10);
  add("T [K]", "T_K", 10);
  if (mass_basis_) {
    add("w1", "w_ethanol", 8);
    add("w2", "w_water", 8);
  }
  // Converted mole fractions rarely fit the narrow columns of given ones.
  const std::size_t x_width = mass_basis_ ? 20 : 8;
  add("x1", "x_ethanol", x_width);
  add("x2", "x_water", x_width);
  for (std::size_t i = 0; i < properties.size(); ++i) {
    if (!shown.selection[i]) continue;
    const Property& p = properties[i];
    for (int k = 0; k < p.values; ++k) {
      add(std::string(p.headers[k]) + " [" + shown.units.text(p.quantity) + "]",
          std::string(p.keys[k]) + "_" + shown.units.key(p.quantity),
          static_cast<std::size_t>(p.width));
    }
  }
  // Sized once all columns are added; the cells start invalid, so the first row formats its values
  // afresh.
  cells_.resize(columns_.size());
}

// For JSON the key carries its surrounding punctuation, so cell puts it as it is. The first column
// added opens the object, which row closes.
void TableWriter::add(std::string header, std::string key, std::size_t width) {
  if (format_ == TableFormat::json) {
    key = (columns_.empty() ? "{\"" : ",\"") + key + "\":";
  }
  columns_.push_back({std::move(header), std::move(key), width});
}

void TableWriter::header() {
  if (format_ == TableFormat::json) return;  // every object names its values
  const bool csv = format_ == TableFormat::csv;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i != 0) out_.put(separator_);
    const std::string& text = csv ? columns_[i].key : columns_[i].header;
    out_.put(text);
    // The last column is left unpadded, which avoids trailing spaces. Text wider than its column
    // is not cut; it pushes the rest of the line right.
    if (!csv && i + 1 < columns_.size() && text.size() < columns_[i].width) {
      out_.pad(columns_[i].width - text.size());
    }
  }
  out_.put('\n');
}

void TableWriter::cell(std::size_t i, double value) {
  const Column& column = columns_[i];
  if (format_ == TableFormat::json) {
    out_.put(column.key);
  } else if (i != 0) {
    out_.put(separator_);
  }
  Cell& c = cells_[i];
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  // Room first: reserving may write the buffer out and start a new filling.
  char* room = out_.reserve(max_value_text);
  // Bits are compared rather than doubles, so -0.0 does not reuse the text of 0.0 and a NaN can
  // match itself. The filling is read after reserve, which may have changed it and made the stored
  // offset stale.
  if (c.valid && bits == c.bits && c.filling == out_.filling()) {
    // The same value as in the row before, whose text is still buffered.
    const std::size_t previous = c.offset;
    c.offset = out_.offset();
    out_.repeat(previous, c.size);
  } else {
    c.offset = out_.offset();
    char* end =
        format_ == TableFormat::json ? format_json(room, value) : format_shortest(room, value);
    c.size = static_cast<std::size_t>(end - room);
    out_.commit(end);
    c.bits = bits;
    c.valid = true;
    c.filling = out_.filling();
  }
  if (format_ == TableFormat::text && i + 1 < columns_.size() && c.size < column.width) {
    out_.pad(column.width - c.size);
  }
}

// Cells must follow the order in which the constructor added the columns, because i alone picks
// the key, width and remembered text. The property columns take the remaining positions, one value
// each.
void TableWriter::row(const PointInputs& in, const double* values) {
  std::size_t i = 0;
  if (celsius_) cell(i++, in.t_given);
  cell(i++, in.t_kelvin);
  if (mass_basis_) {
    cell(i++, in.w_ethanol);
    cell(i++, in.w_water);
  }
  cell(i++, in.x_ethanol);
  cell(i++, in.x_water);
  for (const double* v = values; i < columns_.size(); ++i) cell(i, *v++);
  if (format_ == TableFormat::json) out_.put('}');
  out_.put('\n');
}

}  // namespace ewmix_props
