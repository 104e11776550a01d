# Makes the Debian packages: configures (once) and builds the packaging build
# in BUILD_DIR, runs CPack there and copies the .deb files into OUTPUT_DIR,
# removing older ones.
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DOUTPUT_DIR=... -DGENERATOR=...
#         -DC_COMPILER=... -DCXX_COMPILER=... [-DWERROR=ON] [-DJOBS=n]
#         -P build_debian_packages.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../scripts/RunChecked.cmake)

find_program(DPKG_DEB dpkg-deb)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG_DEB OR NOT DPKG_SHLIBDEPS)
  message(FATAL_ERROR "The Debian packages need dpkg-deb and dpkg-shlibdeps: "
                      "install Debian's dpkg-dev (.ci/install-deps --full).")
endif()

if(NOT WERROR)
  set(WERROR OFF)
endif()
# Only what the packages hold is built: no tests, benchmarks or Fortran
# module file (module files differ between compilers and their versions, so
# the package carries the interface's source, which any compiler reads).
ewmix_run_checked(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G ${GENERATOR}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=/usr
    -DEWMIX_DEBIAN_PACKAGES=ON
    -DEWMIX_WERROR=${WERROR}
    -DEWMIX_BUILD_TESTS=OFF -DEWMIX_BUILD_BENCHMARKS=OFF -DEWMIX_BUILD_FORTRAN=OFF
    -DEWMIX_VARIANT_BUILDS=OFF)
set(parallel)
if(JOBS)
  set(parallel --parallel ${JOBS})
endif()
ewmix_run_checked(${CMAKE_COMMAND} --build ${BUILD_DIR} ${parallel})

file(GLOB old ${BUILD_DIR}/*.deb)
if(old)
  file(REMOVE ${old})
endif()
ewmix_run_checked(${CMAKE_CPACK_COMMAND} --config ${BUILD_DIR}/CPackConfig.cmake -B ${BUILD_DIR})

file(GLOB debs ${BUILD_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "CPack wrote ${count} packages, not 3: ${debs}")
endif()
file(MAKE_DIRECTORY ${OUTPUT_DIR})
file(GLOB old ${OUTPUT_DIR}/*.deb)
if(old)
  file(REMOVE ${old})
endif()
file(COPY ${debs} DESTINATION ${OUTPUT_DIR})
foreach(deb IN LISTS debs)
  get_filename_component(name ${deb} NAME)
  message(STATUS "Written: ${OUTPUT_DIR}/${name}")
endforeach()
