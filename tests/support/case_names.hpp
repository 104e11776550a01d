// Names for the cases of a table-driven GoogleTest suite, made from the
// words each case carries in its `what`: case 3, "mean molar mass, nc 0",
// is named "3_mean_molar_mass_nc_0". Without a name, ctest shows a case by
// its parameter's raw bytes, pointers included, so a case's name would
// change from build to build and `ctest -R` could not follow it. The index
// keeps two cases described alike apart.
#ifndef EWMIX_TESTS_CASE_NAMES_HPP
#define EWMIX_TESTS_CASE_NAMES_HPP

#include <string>

#include <gtest/gtest.h>

namespace ewmix::testing {

// GoogleTest's names allow letters, digits and underscores only: every run
// of other characters becomes one underscore.
inline std::string test_name_words(const char* words) {
  std::string name;
  for (const char* p = words; *p != '\0'; ++p) {
    const unsigned char ch = static_cast<unsigned char>(*p);
    const bool kept =
        (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    if (kept) {
      name += static_cast<char>(ch);
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

struct NamedByWhat {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    const std::string words = test_name_words(info.param.what);
    return std::to_string(info.index) + (words.empty() ? "" : "_" + words);
  }
};

}  // namespace ewmix::testing

#endif  // EWMIX_TESTS_CASE_NAMES_HPP
