// From the options to the output: reads the values, loads the library,
// walks the grid, checks each point's input and writes what was asked for.
#ifndef EWMIX_PROPS_DRIVER_HPP
#define EWMIX_PROPS_DRIVER_HPP

#include "options.hpp"

namespace ewmix_props {

// The exit status; throws std::exception with a one-line message on error.
int run(const Options& o);

}  // namespace ewmix_props

#endif  // EWMIX_PROPS_DRIVER_HPP
