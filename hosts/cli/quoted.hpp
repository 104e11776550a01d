// User text inside a message: quoted, every control character escaped (an
// ESC, a BEL or a CSI in an argument must not reach the terminal) and cut
// at 80 characters, so that a message stays one readable line whatever was
// typed.
#ifndef EWMIX_PROPS_QUOTED_HPP
#define EWMIX_PROPS_QUOTED_HPP

#include <cstdio>
#include <string>

namespace ewmix_props {

constexpr std::size_t max_quoted_characters = 80;

namespace detail {

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts `text` (of `n` bytes), or 0: no overlong form, no surrogate,
// nothing beyond U+10FFFF (the table of well-formed sequences in the
// Unicode standard, chapter 3).
inline std::size_t utf8_sequence(const unsigned char* text, std::size_t n) {
  const unsigned char lead = text[0];
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (n < length || text[1] < low || text[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (text[i] < 0x80 || text[i] > 0xbf) return 0;
  }
  return length;
}

inline void append_escaped_byte(std::string& out, unsigned char byte) {
  char code[5];
  static_cast<void>(std::snprintf(code, sizeof code, "\\x%02x", byte));
  out += code;
}

}  // namespace detail

// Every control character as \xNN: the C0 controls and DEL; the C1
// controls U+0080 to U+009F, whose UTF-8 form (C2 80 to C2 9F) is written
// as its two bytes, "\xc2\x9b" for the CSI; and every byte that is not
// part of well-formed UTF-8, which a terminal in an 8-bit mode would take
// as a C1 control too. Well-formed UTF-8 text of other characters stays as
// it is. The text is cut after `limit` characters (a character being one
// code point, or one byte that is not UTF-8).
inline std::string escaped(const std::string& text, std::size_t limit = std::string::npos) {
  std::string out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t shown = 0;
  for (std::size_t i = 0; i < n && shown != limit; ++shown) {
    const unsigned char byte = bytes[i];
    if (byte >= 0x20 && byte < 0x7f) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    const std::size_t length = byte >= 0x80 ? detail::utf8_sequence(bytes + i, n - i) : 0;
    if (length == 0) {
      detail::append_escaped_byte(out, byte);
      ++i;
    } else if (byte == 0xc2 && bytes[i + 1] <= 0x9f) {
      detail::append_escaped_byte(out, byte);
      detail::append_escaped_byte(out, bytes[i + 1]);
      i += 2;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

// The number of characters escaped() counts in `text`.
inline std::size_t character_count(const std::string& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const std::size_t length =
        bytes[i] >= 0x80 ? detail::utf8_sequence(bytes + i, text.size() - i) : 0;
    i += length == 0 ? 1 : length;
  }
  return count;
}

inline std::string quoted_text(const std::string& text) {
  const bool cut = character_count(text) > max_quoted_characters;
  return "'" + escaped(text, max_quoted_characters) + (cut ? "'..." : "'");
}

}  // namespace ewmix_props

#endif  // EWMIX_PROPS_QUOTED_HPP
