# The library package's symbols file names exactly what its library exports:
# dpkg-gensymbols at its strictest check level (-c4) compares the file with
# the dynamic symbols of every library in the package, and fails on a routine
# the file lacks (a host calling it would get too weak a dependency) as on
# one the library no longer has.
#   cmake -DPACKAGE_DIR=... -DWORK_DIR=... -DVERSION=<upstream-revision>
#         -DDPKG_GENSYMBOLS=... -P check_debian_symbols.cmake
cmake_minimum_required(VERSION 3.25)
set(package libewmix1)
file(GLOB deb ${PACKAGE_DIR}/${package}_*.deb)
list(LENGTH deb count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one ${package} package in ${PACKAGE_DIR}: ${deb}")
endif()
if(NOT deb MATCHES "/${package}_([^_]+)_[^/]+\\.deb$")
  message(FATAL_ERROR "no version in the name ${deb}")
endif()
set(version ${CMAKE_MATCH_1})

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/debian)
execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${WORK_DIR}/tree RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK_DIR}/tree/DEBIAN/symbols)
  message(FATAL_ERROR "${deb} could not be unpacked, or has no symbols file")
endif()
# dpkg-gensymbols reads the package's entry in a debian/control.
file(WRITE ${WORK_DIR}/debian/control
     "Source: ewmix\n\nPackage: ${package}\nArchitecture: any\n")
execute_process(
  COMMAND ${DPKG_GENSYMBOLS} -c4 -p${package} -P${WORK_DIR}/tree -v${version}
          -I${WORK_DIR}/tree/DEBIAN/symbols -O${WORK_DIR}/symbols.generated
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the symbols file of ${package} does not match its library's "
                      "exports:\n${out}")
endif()
file(STRINGS ${WORK_DIR}/tree/DEBIAN/symbols listed REGEX "^ ")
list(LENGTH listed count)
message(STATUS "${package}'s symbols file matches its library: ${count} symbols")
