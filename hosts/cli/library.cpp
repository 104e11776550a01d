#include "library.hpp"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "quoted.hpp"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#endif

// The library folder relative to the program's folder once installed (the
// build gives it from the install layout; lib/ next to bin/ by default).
#ifndef EWMIX_PROPS_RELATIVE_LIBDIR
#define EWMIX_PROPS_RELATIVE_LIBDIR "../lib/"
#endif

namespace ewmix_props {
namespace {

#if defined(_WIN32)
constexpr const char* library_file = "ewmix.dll";

std::string program_directory() {
  char buffer[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  std::string path(buffer, n);
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void* open_library(const std::string& path, std::string& error) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) error = "error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(module);
}

void* find_symbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void close_library(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }

std::string file_of(void* handle, void* /*symbol*/) {
  char buffer[MAX_PATH];
  const DWORD n = GetModuleFileNameA(static_cast<HMODULE>(handle), buffer, MAX_PATH);
  return std::string(buffer, n);
}
#else
constexpr const char* library_file = "libewmix.so.1";

std::string program_directory() {
  std::vector<char> buffer(4096);
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  std::string path(buffer.data(), static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void* open_library(const std::string& path, std::string& error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* message = dlerror();
    error = message != nullptr ? message : "unknown error";
  }
  return handle;
}

void* find_symbol(void* handle, const char* name) { return dlsym(handle, name); }

void close_library(void* handle) { dlclose(handle); }

// The object that holds a resolved routine is the library that was loaded;
// realpath turns the name it was found by into the file behind the links.
std::string file_of(void* /*handle*/, void* symbol) {
  Dl_info info{};
  if (dladdr(symbol, &info) == 0 || info.dli_fname == nullptr) return {};
  char resolved[PATH_MAX];
  if (realpath(info.dli_fname, resolved) == nullptr) return info.dli_fname;
  return resolved;
}
#endif

// Why `path` cannot be a library, or empty when it may be one: only a
// regular file (or a link to one) is opened, so that a directory or a FIFO
// given by mistake is named as such instead of blocking the open.
std::string not_a_library_file(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return "no such file";
  if (error) return error.message();
  if (status.type() == std::filesystem::file_type::directory) return "it is a directory";
  if (status.type() != std::filesystem::file_type::regular) return "it is not a regular file";
  return {};
}

}  // namespace

Library::Library(const std::string& path) {
  std::string error;
  if (!path.empty()) {
    path_ = path;
    error = not_a_library_file(path);
    if (error.empty()) handle_ = open_library(path, error);
    if (handle_ == nullptr) {
      throw std::runtime_error("cannot load library " + quoted_text(path) + ": " + error);
    }
  } else {
    // First the system loader's own search for the soname: it looks in the
    // program's run path (its own folder in the build tree, the library
    // folder once installed) and the system's folders, and on Linux picks
    // the copy for this processor from glibc-hwcaps/ there. Then, by path,
    // beside the program and in the installed library folder.
    const std::string dir = program_directory();
    for (const std::string& candidate : {std::string(library_file), dir + library_file,
                                         dir + EWMIX_PROPS_RELATIVE_LIBDIR + library_file}) {
      path_ = candidate;
      handle_ = open_library(candidate, error);
      if (handle_ != nullptr) break;
      if (!searched_.empty()) searched_ += "; ";
      searched_.append(candidate).append(" (").append(error).append(")");
    }
    if (handle_ == nullptr) {
      throw std::runtime_error("cannot find the ewmix library; looked for " + searched_);
    }
  }
}

RoutineFn Library::routine(const char* name) const {
  void* symbol = find_symbol(handle_, name);
  if (symbol == nullptr) {
    throw std::runtime_error("library " + quoted_text(path_) + " lacks the routine " + name);
  }
  // Function and object pointers share a representation on every platform
  // with dlsym or GetProcAddress.
  return reinterpret_cast<RoutineFn>(symbol);
}

std::string Library::loaded_file(RoutineFn routine) const {
  return file_of(handle_, reinterpret_cast<void*>(routine));
}

std::string version_from_file_name(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto so = name.find(".so.");
  if (so == std::string::npos) return {};
  std::string version = name.substr(so + 4);
  if (version.empty() || version.find_first_not_of("0123456789.") != std::string::npos) return {};
  return version;
}

Library::~Library() {
  if (handle_ != nullptr) close_library(handle_);
}

}  // namespace ewmix_props
