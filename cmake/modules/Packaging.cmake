# What a user installs, all from this one file:
#
#   cmake --build <build> --target package   Linux: the Debian packages libewmix1,
#                                            libewmix-dev and ewmix-tools;
#                                            Windows (MinGW): ewmix-<version>-win64.zip
#                                            (win32 for a 32-bit target);
#                                            WebAssembly: the npm package
#                                            ewmix-<version>.tgz
#   cmake --build <build> --target wheel     the Python wheel: Linux x86-64
#                                            (manylinux), Windows (MinGW:
#                                            win_amd64, win32)
#
# Everything is written into <build>/packages/. docs/packaging.md describes
# the packages and the soname policy.
set(EWMIX_PACKAGE_DIR ${PROJECT_BINARY_DIR}/packages)
set(ewmix_package_files ${PROJECT_SOURCE_DIR}/cmake/package)

option(EWMIX_DEBIAN_PACKAGES
  "Configure this build to make the Debian packages (install prefix /usr); set by the package target"
  OFF)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(${ewmix_package_files}/abi.cmake)
endif()

if(WIN32)
  include(${ewmix_package_files}/windows-zip.cmake)
  include(${ewmix_package_files}/wheel.cmake)
elseif(EMSCRIPTEN)
  include(${ewmix_package_files}/npm.cmake)
elseif(EWMIX_DEBIAN_PACKAGES)
  include(${ewmix_package_files}/debian.cmake)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
  # The Debian packages are made by a build of their own, configured for
  # /usr: its library folder is the multiarch one (lib/<triplet>), which
  # GNUInstallDirs gives only for that prefix, and its demo host carries no
  # run path. This build's own install layout (prefix /usr/local by default)
  # stays as it is.
  set(ewmix_debian_build ${PROJECT_BINARY_DIR}/debian-packages-build)
  set(EWMIX_DEBIAN_PACKAGES_COMMAND
    ${CMAKE_COMMAND}
      -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
      -DBUILD_DIR=${ewmix_debian_build}
      -DGENERATOR=${CMAKE_GENERATOR}
      -DC_COMPILER=${CMAKE_C_COMPILER}
      -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
      -DWERROR=${EWMIX_WERROR})
  set(EWMIX_DEBIAN_PACKAGES_SCRIPT ${ewmix_package_files}/build_debian_packages.cmake)
  add_custom_target(package
    COMMAND ${EWMIX_DEBIAN_PACKAGES_COMMAND} -DOUTPUT_DIR=${EWMIX_PACKAGE_DIR}
            -P ${EWMIX_DEBIAN_PACKAGES_SCRIPT}
    COMMENT "Debian packages into ${EWMIX_PACKAGE_DIR}"
    USES_TERMINAL VERBATIM)

  include(${ewmix_package_files}/wheel.cmake)
endif()
