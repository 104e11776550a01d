# Installs a build made with another library folder (a multiarch one such as
# lib/x86_64-linux-gnu, as GNUInstallDirs picks for a /usr prefix on Debian)
# and checks that the installed pieces still find the library by themselves:
#   cmake -DBUILD_DIR=... -DPREFIX=... -DLIBDIR=... -DPKG_CONFIG=... -DPYTHON=...
#         -P check_other_layout.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
if(NOT EXISTS "${PREFIX}/${LIBDIR}/libewmix.so.1")
  message(FATAL_ERROR "the library is not in ${PREFIX}/${LIBDIR}")
endif()

execute_process(COMMAND "${PREFIX}/bin/ewmix-props" --T 298.15 --x 0.5,0.5
                OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT output MATCHES "molar enthalpy +1\\.2111829277659054 kJ/mol")
  message(FATAL_ERROR "installed ewmix-props failed (${result}):\n${output}${error}")
endif()

if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_LIBDIR} "${PREFIX}/${LIBDIR}/pkgconfig")
  execute_process(COMMAND "${PKG_CONFIG}" --variable=libdir ewmix
                  OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT EXISTS "${libdir}/libewmix.so.1")
    message(FATAL_ERROR "pkg-config's libdir '${libdir}' does not hold the library")
  endif()
endif()

if(PYTHON)
  set(ENV{PYTHONPATH} "${PREFIX}/${LIBDIR}/ewmix/python")
  unset(ENV{EWMIX_LIBRARY})
  execute_process(COMMAND "${PYTHON}" -B -c "import ewmix; print(ewmix.library().path)"
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  # The library's folder, or its copy for a higher x86-64 level there on a
  # processor that runs it, as glibc's loader would choose.
  if(NOT result EQUAL 0 OR NOT (found STREQUAL "${PREFIX}/${LIBDIR}/libewmix.so.1" OR
                                found MATCHES "^${PREFIX}/${LIBDIR}/glibc-hwcaps/x86-64-v[34]/libewmix\\.so\\.1"))
    message(FATAL_ERROR "the installed Python package found '${found}'")
  endif()
endif()
message(STATUS "installed with ${LIBDIR}: ewmix-props, pkg-config and Python find the library")
