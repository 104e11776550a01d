// ewmix-props: prints the properties of an ethanol-water mixture by loading
// the ewmix library and calling its five routines, the way a host does.
#include <cstdio>
#include <exception>
#include <string>

#include "driver.hpp"
#include "options.hpp"
#include "quoted.hpp"

int main(int argc, char** argv) {
  try {
    const auto options = ewmix_props::parse_options(argc, argv);
    return options ? ewmix_props::run(*options) : 0;
  } catch (const std::exception& e) {
    // One line on stderr, whatever the message holds: user text in it is
    // escaped already, and so, once more, is the whole, since a message
    // may carry text of the system's that holds the user's (the loader's
    // error names the path it was given).
    std::string message = e.what();
    for (char& c : message) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    static_cast<void>(
        std::fprintf(stderr, "ewmix-props: %s\n", ewmix_props::escaped(message).c_str()));
    return 2;
  }
}
