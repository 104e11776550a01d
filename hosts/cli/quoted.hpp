// User text inside a message: quoted, every control character escaped (an
// ESC or BEL in an argument must not reach the terminal) and cut at 80
// characters, so that a message stays one readable line whatever was typed.
#ifndef EWMIX_PROPS_QUOTED_HPP
#define EWMIX_PROPS_QUOTED_HPP

#include <cstdio>
#include <string>

namespace ewmix_props {

constexpr std::size_t max_quoted_characters = 80;

// Control characters (and DEL) as \xNN; the text cut after 80 characters of
// the original, marked by "..." after the closing quote.
inline std::string escaped(const std::string& text, std::size_t limit = std::string::npos) {
  std::string out;
  std::size_t shown = 0;
  for (const char c : text) {
    if (shown == limit) break;
    ++shown;
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char code[5];
      static_cast<void>(std::snprintf(code, sizeof code, "\\x%02x", byte));
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

inline std::string quoted_text(const std::string& text) {
  const bool cut = text.size() > max_quoted_characters;
  return "'" + escaped(text, max_quoted_characters) + (cut ? "'..." : "'");
}

}  // namespace ewmix_props

#endif  // EWMIX_PROPS_QUOTED_HPP
