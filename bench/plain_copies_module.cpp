// The plain copies of plain_routines.hpp as a shared module of their own,
// loaded with dlopen beside the library: a call through a pointer into a
// shared library costs more than one into the program itself (about 1 ns on
// the machine of docs/x86-64-copies.md, for any routine), so a fair plain copy
// sits in a shared library too.
#include <cstdint>

#include "plain_routines.hpp"

#define EWMIX_PLAIN_EXPORT extern "C" __attribute__((visibility("default")))

EWMIX_PLAIN_EXPORT void PLAIN_MOLWTS(const double* xval, const std::int64_t* nc, double* yval,
                                     const std::int64_t* ncy, const std::int64_t* ixpos,
                                     const std::int64_t* iypos, void* spare) {
  plain::molwts(xval, nc, yval, ncy, ixpos, iypos, spare);
}
EWMIX_PLAIN_EXPORT void PLAIN_AVMOLW(const double* xval, const std::int64_t* nc, double* yval,
                                     const std::int64_t* ncy, const std::int64_t* ixpos,
                                     const std::int64_t* iypos, void* spare) {
  plain::avmolw(xval, nc, yval, ncy, ixpos, iypos, spare);
}
EWMIX_PLAIN_EXPORT void PLAIN_DMASS(const double* xval, const std::int64_t* nc, double* yval,
                                    const std::int64_t* ncy, const std::int64_t* ixpos,
                                    const std::int64_t* iypos, void* spare) {
  plain::dmass(xval, nc, yval, ncy, ixpos, iypos, spare);
}
EWMIX_PLAIN_EXPORT void PLAIN_ENTH(const double* xval, const std::int64_t* nc, double* yval,
                                   const std::int64_t* ncy, const std::int64_t* ixpos,
                                   const std::int64_t* iypos, void* spare) {
  plain::enth(xval, nc, yval, ncy, ixpos, iypos, spare);
}
