// ewmix-props: prints the properties of an ethanol-water mixture by loading
// the ewmix library and calling its five routines, the way a host does.
#include <cstdio>
#include <exception>
#include <string>

#include "driver.hpp"
#include "options.hpp"

int main(int argc, char** argv) {
  try {
    const auto options = ewmix_props::parse_options(argc, argv);
    return options ? ewmix_props::run(*options) : 0;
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
