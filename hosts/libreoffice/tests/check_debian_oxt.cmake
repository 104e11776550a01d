# The Calc extension as ewmix-tools ships it (/usr/share/ewmix/ewmix.oxt),
# unpacked from the packages without installing them: no library of its
# own (it uses libewmix1's), its array module for this system, with the
# surface the module must have, and its array formulas through that module
# against the per-point path of libewmix1's library, found by the loader.
#   cmake -DPACKAGE_DIR=... -DWORK_DIR=... -DVERSION=... -DMACHINE=<x86_64...>
#         -DPYTHON=... -DNM=... -DREADELF=... -DSOURCE_DIR=<the source tree>
#         -P check_debian_oxt.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/scripts/RunChecked.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/oxt)
foreach(package ewmix-tools libewmix1)
  file(GLOB deb ${PACKAGE_DIR}/${package}_${VERSION}-*.deb)
  list(LENGTH deb count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one ${package} package of ${VERSION} in ${PACKAGE_DIR}: ${deb}")
  endif()
  ewmix_run_checked(dpkg-deb -x ${deb} ${WORK_DIR}/${package})
endforeach()
ewmix_run_checked(${CMAKE_COMMAND} -E tar xf ${WORK_DIR}/ewmix-tools/usr/share/ewmix/ewmix.oxt
                  WORKING_DIRECTORY ${WORK_DIR}/oxt)

file(GLOB_RECURSE libraries RELATIVE ${WORK_DIR}/oxt ${WORK_DIR}/oxt/lib/*)
set(module lib/linux-${MACHINE}/libewmix_calc_arrays.so)
if(NOT libraries STREQUAL module)
  message(FATAL_ERROR "the packaged ewmix.oxt carries [${libraries}], not [${module}] alone")
endif()
ewmix_run_checked(${CMAKE_COMMAND} -DLIBRARY=${WORK_DIR}/oxt/${module} -DNM=${NM}
                  -DREADELF=${READELF} -DEXPORTS=ewmix_calc_table -DMODULE=ON
                  -P ${SOURCE_DIR}/tests/library/check_library_surface.cmake)

file(GLOB_RECURSE library ${WORK_DIR}/libewmix1/usr/lib/*/libewmix.so.1)
list(FILTER library EXCLUDE REGEX "/glibc-hwcaps/")
if(NOT library)
  message(FATAL_ERROR "libewmix1 has no libewmix.so.1")
endif()
get_filename_component(library_dir ${library} DIRECTORY)
ewmix_run_checked(ECHO ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${library_dir}
                  ${PYTHON} ${SOURCE_DIR}/hosts/libreoffice/tests/array_formulas_test.py
                  ${WORK_DIR}/oxt/pythonpath)
file(REMOVE_RECURSE ${WORK_DIR})
