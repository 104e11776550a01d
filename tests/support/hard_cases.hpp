// The published hard cases of 10^x (tests/power_of_ten/exp10-hard-cases.txt),
// read once per test program: one decimal exponent a line, with '#' comments
// and empty lines between. The build names the file (EWMIX_HARD_CASES_FILE),
// so the same reader serves the native, emulated and WebAssembly runs.
#ifndef EWMIX_TESTS_SUPPORT_HARD_CASES_HPP
#define EWMIX_TESTS_SUPPORT_HARD_CASES_HPP

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace ewmix::testing {

inline const std::vector<double>& hard_cases() {
  static const std::vector<double> xs = [] {
    std::ifstream in(EWMIX_HARD_CASES_FILE);
    std::vector<double> read;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      read.push_back(std::strtod(line.c_str(), nullptr));
    }
    return read;
  }();
  return xs;
}

}  // namespace ewmix::testing

#endif  // EWMIX_TESTS_SUPPORT_HARD_CASES_HPP
