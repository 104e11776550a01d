# Builds and runs a C host with nothing but the compiler and what
# `pkg-config --cflags --libs ewmix` says, against an installed prefix:
#   cmake -DPKG_CONFIG=... [-DPC_DIR=<prefix>/<libdir>/pkgconfig] -DCC=...
#         -DSOURCE=... -DOUTPUT=... -DVERSION=... [-DEXPECTED_LIBDIR=...]
#         -P build_with_pkg_config.cmake
# Without PC_DIR, pkg-config and the loader search only their default
# places, as for a library installed into the system.
if(PC_DIR)
  set(ENV{PKG_CONFIG_PATH} "${PC_DIR}")
  # Only the tree under test: no system copy of ewmix may answer.
  set(ENV{PKG_CONFIG_LIBDIR} "${PC_DIR}")
else()
  unset(ENV{PKG_CONFIG_PATH})
  unset(ENV{PKG_CONFIG_LIBDIR})
  unset(ENV{LD_LIBRARY_PATH})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/scripts/RunChecked.cmake)

ewmix_run_checked(OUTPUT_VARIABLE version "${PKG_CONFIG}" --modversion ewmix)
string(STRIP "${version}" version)
if(NOT version STREQUAL VERSION)
  message(FATAL_ERROR "pkg-config reports ewmix ${version}, the build is ${VERSION}")
endif()
ewmix_run_checked(OUTPUT_VARIABLE flags "${PKG_CONFIG}" --cflags --libs ewmix)
string(STRIP "${flags}" flags)
message(STATUS "pkg-config --cflags --libs ewmix: ${flags}")
separate_arguments(flags UNIX_COMMAND "${flags}")
ewmix_run_checked("${CC}" -std=c99 -o "${OUTPUT}" "${SOURCE}" ${flags})

# The flags name the library folder; the loader is told it separately, as
# with any library installed outside the loader's search path.
ewmix_run_checked(OUTPUT_VARIABLE libdir "${PKG_CONFIG}" --variable=libdir ewmix)
string(STRIP "${libdir}" libdir)
if(EXPECTED_LIBDIR AND NOT libdir STREQUAL EXPECTED_LIBDIR)
  message(FATAL_ERROR "pkg-config found ewmix with libdir ${libdir}, not ${EXPECTED_LIBDIR}")
endif()
if(PC_DIR)
  set(ENV{LD_LIBRARY_PATH} "${libdir}")
endif()
ewmix_run_checked(OUTPUT_VARIABLE output "${OUTPUT}")
message(STATUS "${output}")
