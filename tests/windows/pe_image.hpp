// Reading the export and import tables of a Windows PE image (a DLL) from its
// file, with nothing of Windows: the same reader runs on Linux against the
// cross-built ewmix.dll and under Wine. Both kinds of image: PE32 (32-bit
// x86), whose optional header has 32-bit addresses, and PE32+ (x86-64).
#ifndef EWMIX_TESTS_PE_IMAGE_HPP
#define EWMIX_TESTS_PE_IMAGE_HPP

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace ewmix::testing {

struct PeSection {
  std::uint32_t virtual_address;
  std::uint32_t virtual_size;
  std::uint32_t raw_offset;
  std::uint32_t raw_size;
  std::uint32_t characteristics;
};

struct PeExport {
  std::string name;       // empty for an entry that is exported by ordinal only
  std::uint32_t ordinal;  // base + index into the address table
  std::uint32_t rva;      // the routine's address, relative to the image base
};

// A symbol of the COFF symbol table that the linker leaves in the image
// unless it is stripped: a name defined in one of the sections.
struct PeSymbol {
  std::string name;  // as in the object code: _DllMain@12 for a 32-bit stdcall
  std::uint32_t rva;
};

constexpr std::uint16_t pe_machine_i386 = 0x014c;
constexpr std::uint16_t pe_machine_amd64 = 0x8664;

struct PeImage {
  std::uint16_t machine = 0;
  bool pe32_plus = false;                 // the optional header's format
  std::uint16_t characteristics = 0;      // of the file header
  std::uint16_t dll_characteristics = 0;  // of the optional header
  std::uint64_t image_base = 0;
  std::uint32_t size_of_image = 0;
  std::uint32_t entry_point = 0;
  std::uint32_t tls_directory_size = 0;
  std::uint32_t delay_import_size = 0;
  std::string export_module_name;
  std::uint32_t ordinal_base = 0;
  std::uint32_t function_count = 0;  // entries of the export address table
  std::uint32_t name_count = 0;      // entries of the export name table
  std::vector<PeExport> exports;     // names in the order of the name table
  std::vector<PeExport> unnamed;     // address-table entries no name refers to
  std::vector<std::string> imported_modules;
  std::vector<PeSection> sections;
  std::vector<PeSymbol> symbols;  // empty when the image is stripped

  const PeSymbol* symbol(const std::string& name) const {
    for (const PeSymbol& s : symbols) {
      if (s.name == name) return &s;
    }
    return nullptr;
  }

  const PeSection* section_of(std::uint32_t rva) const {
    for (const PeSection& s : sections) {
      const std::uint32_t size = s.virtual_size != 0 ? s.virtual_size : s.raw_size;
      if (rva >= s.virtual_address && rva - s.virtual_address < size) return &s;
    }
    return nullptr;
  }
};

namespace pe_detail {

class Bytes {
 public:
  explicit Bytes(std::vector<unsigned char> data) : data_(std::move(data)) {}
  template <class T>
  T at(std::size_t offset) const {
    if (offset > data_.size() || data_.size() - offset < sizeof(T)) {
      throw std::runtime_error("PE image: read past the end of the file");
    }
    T value = 0;  // little-endian, whatever the reading machine is
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      value = static_cast<T>(value | static_cast<T>(static_cast<T>(data_[offset + i]) << (8 * i)));
    }
    return value;
  }
  std::string string_at(std::size_t offset) const {
    std::string s;
    while (offset < data_.size() && data_[offset] != 0)
      s.push_back(static_cast<char>(data_[offset++]));
    if (offset >= data_.size()) throw std::runtime_error("PE image: unterminated string");
    return s;
  }

 private:
  std::vector<unsigned char> data_;
};

}  // namespace pe_detail

// Throws std::runtime_error when the file cannot be read or is no PE image.
inline PeImage read_pe_image(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path);
  const pe_detail::Bytes b(std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {}));

  PeImage image;
  if (b.at<std::uint16_t>(0) != 0x5a4d) throw std::runtime_error(path + ": no MZ header");
  const std::size_t pe = b.at<std::uint32_t>(0x3c);
  if (b.at<std::uint32_t>(pe) != 0x00004550) throw std::runtime_error(path + ": no PE signature");
  const std::size_t file_header = pe + 4;
  image.machine = b.at<std::uint16_t>(file_header);
  const std::uint16_t section_count = b.at<std::uint16_t>(file_header + 2);
  const std::uint32_t symbol_table = b.at<std::uint32_t>(file_header + 8);
  const std::uint32_t symbol_count = b.at<std::uint32_t>(file_header + 12);
  const std::uint16_t optional_size = b.at<std::uint16_t>(file_header + 16);
  image.characteristics = b.at<std::uint16_t>(file_header + 18);
  const std::size_t optional = file_header + 20;
  const std::uint16_t magic = b.at<std::uint16_t>(optional);
  if (magic != 0x20b && magic != 0x10b)
    throw std::runtime_error(path + ": unknown optional header");
  const bool pe32_plus = magic == 0x20b;
  image.pe32_plus = pe32_plus;
  image.entry_point = b.at<std::uint32_t>(optional + 16);
  image.image_base =
      pe32_plus ? b.at<std::uint64_t>(optional + 24) : b.at<std::uint32_t>(optional + 28);
  image.size_of_image = b.at<std::uint32_t>(optional + 56);
  image.dll_characteristics = b.at<std::uint16_t>(optional + 70);
  const std::size_t directories = optional + (pe32_plus ? 112 : 96);
  const std::uint32_t directory_count = b.at<std::uint32_t>(directories - 4);
  auto directory = [&](std::uint32_t index, std::uint32_t& rva, std::uint32_t& size) {
    rva = size = 0;
    if (index < directory_count) {
      rva = b.at<std::uint32_t>(directories + 8 * index);
      size = b.at<std::uint32_t>(directories + 8 * index + 4);
    }
  };

  const std::size_t section_table = optional + optional_size;
  for (std::uint16_t i = 0; i < section_count; ++i) {
    const std::size_t s = section_table + 40u * i;
    image.sections.push_back({b.at<std::uint32_t>(s + 12), b.at<std::uint32_t>(s + 8),
                              b.at<std::uint32_t>(s + 20), b.at<std::uint32_t>(s + 16),
                              b.at<std::uint32_t>(s + 36)});
  }
  // Symbols of 18 bytes each, the string table of the longer names right
  // after them; auxiliary records follow a symbol and are skipped.
  if (symbol_table != 0) {
    const std::size_t strings = symbol_table + 18u * std::size_t{symbol_count};
    for (std::uint32_t i = 0; i < symbol_count;
         i += 1u + b.at<std::uint8_t>(symbol_table + 18u * i + 17)) {
      const std::size_t sym = symbol_table + 18u * std::size_t{i};
      const auto section = static_cast<std::int16_t>(b.at<std::uint16_t>(sym + 12));
      if (section < 1 || section > section_count) continue;  // undefined, absolute, debug
      std::string name;
      if (b.at<std::uint32_t>(sym) == 0) {
        name = b.string_at(strings + b.at<std::uint32_t>(sym + 4));
      } else {
        for (std::size_t k = 0; k < 8 && b.at<std::uint8_t>(sym + k) != 0; ++k)
          name.push_back(static_cast<char>(b.at<std::uint8_t>(sym + k)));
      }
      image.symbols.push_back(
          {name, image.sections[static_cast<std::size_t>(section) - 1].virtual_address +
                     b.at<std::uint32_t>(sym + 8)});
    }
  }

  auto offset_of = [&](std::uint32_t rva) -> std::size_t {
    const PeSection* s = image.section_of(rva);
    if (s == nullptr) throw std::runtime_error(path + ": address outside every section");
    return std::size_t{s->raw_offset} + (rva - s->virtual_address);
  };

  std::uint32_t rva = 0, size = 0;
  directory(9, rva, size);
  image.tls_directory_size = size;
  directory(13, rva, size);
  image.delay_import_size = size;

  directory(0, rva, size);
  if (rva != 0) {
    const std::size_t e = offset_of(rva);
    image.export_module_name = b.string_at(offset_of(b.at<std::uint32_t>(e + 12)));
    image.ordinal_base = b.at<std::uint32_t>(e + 16);
    image.function_count = b.at<std::uint32_t>(e + 20);
    image.name_count = b.at<std::uint32_t>(e + 24);
    const std::uint32_t functions = b.at<std::uint32_t>(e + 28);
    const std::uint32_t names = b.at<std::uint32_t>(e + 32);
    const std::uint32_t name_ordinals = b.at<std::uint32_t>(e + 36);
    std::vector<bool> named(image.function_count, false);
    for (std::uint32_t i = 0; i < image.name_count; ++i) {
      const std::uint16_t index = b.at<std::uint16_t>(offset_of(name_ordinals) + 2u * i);
      if (index >= image.function_count) throw std::runtime_error(path + ": name of no entry");
      named[index] = true;
      image.exports.push_back(
          {b.string_at(offset_of(b.at<std::uint32_t>(offset_of(names) + 4u * i))),
           image.ordinal_base + index, b.at<std::uint32_t>(offset_of(functions) + 4u * index)});
    }
    for (std::uint32_t index = 0; index < image.function_count; ++index) {
      const std::uint32_t f = b.at<std::uint32_t>(offset_of(functions) + 4u * index);
      if (!named[index] && f != 0) image.unnamed.push_back({"", image.ordinal_base + index, f});
    }
  }

  directory(1, rva, size);
  if (rva != 0) {
    // Import descriptors of 20 bytes each, up to one of all zeros; the module
    // name's address is the fourth field.
    for (std::size_t d = offset_of(rva);; d += 20) {
      const std::uint32_t name = b.at<std::uint32_t>(d + 12);
      if (name == 0 && b.at<std::uint32_t>(d) == 0 && b.at<std::uint32_t>(d + 16) == 0) break;
      image.imported_modules.push_back(b.string_at(offset_of(name)));
    }
  }
  return image;
}

}  // namespace ewmix::testing

#endif  // EWMIX_TESTS_PE_IMAGE_HPP
