// Loading the ewmix shared library at run time and resolving its routines,
// as any host does.
#ifndef EWMIX_PROPS_LIBRARY_HPP
#define EWMIX_PROPS_LIBRARY_HPP

#include <cstdint>
#include <string>

#include "ewmix.h"

namespace ewmix_props {

using RoutineFn = ewmix_property_routine*;

// A loaded library; unloaded when destroyed.
class Library {
 public:
  // Loads `path`, or, when it is empty, the library the system's loader
  // finds for the soname (through this program's run path first), then the
  // one beside this program or in its installed library folder. Throws
  // std::runtime_error naming the file and why, or every place looked in.
  explicit Library(const std::string& path);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // The routine the library exports as `name`. Throws std::runtime_error
  // naming the library and the routine when it lacks it.
  RoutineFn routine(const char* name) const;

  // The file the system actually loaded, found from `routine`, one of its
  // routines, with every symbolic link resolved (libewmix.so.1 ->
  // libewmix.so.1.0.0): the path given or searched for may be a link, or a
  // bare name the loader looked up on its own path.
  std::string loaded_file(RoutineFn routine) const;

 private:
  void* handle_ = nullptr;
  std::string path_;
  std::string searched_;
};

// The version a library file carries in its name: "1.0.0" for
// libewmix.so.1.0.0, "1" for libewmix.so.1, empty for a name without one
// (ewmix.dll, or a copy renamed). The library exports its five routines and
// nothing else, so its file name is the only place a version can be read.
std::string version_from_file_name(const std::string& path);

}  // namespace ewmix_props

#endif  // EWMIX_PROPS_LIBRARY_HPP
