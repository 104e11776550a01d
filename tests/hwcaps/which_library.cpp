// A host that loads libewmix.so.1 by its soname, as hosts do, and prints
// which file the loader mapped for it (the link map's name) and the viscosity
// of an equimolar mixture at 25 C as a hex float, one per line. The test
// runs it against an installed tree to see glibc's loader choose the copy.
#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstdio>

#include "ewmix.h"

int main() {
  void* handle = dlopen("libewmix.so.1", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "cannot load libewmix.so.1: %s\n", dlerror());
    return 1;
  }
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
    std::fprintf(stderr, "dlinfo: %s\n", dlerror());
    return 1;
  }
  auto* visc = reinterpret_cast<ewmix_property_routine*>(dlsym(handle, "SU55IF_PULVISC"));
  if (visc == nullptr) {
    std::fprintf(stderr, "no SU55IF_PULVISC\n");
    return 1;
  }
  const double xval[4] = {298.15, 0.0, 0.5, 0.5};
  const std::int64_t nc = 2, ncy = 2, ixpos[3] = {1, 2, 3}, iypos[1] = {1};
  double y = 0.0;
  visc(xval, &nc, &y, &ncy, ixpos, iypos, nullptr);
  std::printf("%s\n%a\n", map->l_name, y);
  return 0;
}
