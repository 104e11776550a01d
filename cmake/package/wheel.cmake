# The Python wheel: the package's files as the python component installs
# them (the modules, the input rules, the accuracy notes, the array loops),
# and the library, which the package finds beside itself. Built offline by
# Debian's python3-build, setuptools and wheel from the project's own
# pyproject.toml and setup.py, with no build isolation. One wheel per
# platform: py3-none-manylinux_<glibc>_x86_64 (the oldest policy its ELF
# files keep, as cmake/package/wheel/manylinux.py finds), win_amd64, win32.
find_program(EWMIX_WHEEL_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH
             NO_CMAKE_FIND_ROOT_PATH)
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(ewmix_wheel_platform win_amd64)
  else()
    set(ewmix_wheel_platform win32)
  endif()
  set(ewmix_wheel_library bin/ewmix.dll)
else()
  set(ewmix_wheel_platform manylinux)
  set(ewmix_wheel_library ${CMAKE_INSTALL_LIBDIR}/libewmix.so.${PROJECT_VERSION_MAJOR})
endif()
set(EWMIX_WHEEL_COMMAND
  ${CMAKE_COMMAND}
    -DBUILD_DIR=${PROJECT_BINARY_DIR}
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DPYTHON=${EWMIX_WHEEL_PYTHON}
    -DVERSION=${PROJECT_VERSION}
    -DPYTHONDIR=${EWMIX_INSTALL_PYTHONDIR}
    -DLIBRARY=${ewmix_wheel_library}
    -DPLATFORM=${ewmix_wheel_platform})
set(EWMIX_WHEEL_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/build_wheel.cmake)
add_custom_target(wheel
  COMMAND ${EWMIX_WHEEL_COMMAND} -DSTAGING=${PROJECT_BINARY_DIR}/wheel-staging
          -DOUTPUT_DIR=${EWMIX_PACKAGE_DIR} -P ${EWMIX_WHEEL_SCRIPT}
  COMMENT "Python wheel into ${EWMIX_PACKAGE_DIR}"
  VERBATIM)
add_dependencies(wheel ewmix)

# A target that builds something the python component installs (the array
# loops) is named in the global property EWMIX_PYTHON_TARGETS; the wheel
# depends on each, wherever in the tree it is defined.
function(ewmix_wheel_dependencies)
  get_property(targets GLOBAL PROPERTY EWMIX_PYTHON_TARGETS)
  if(targets)
    add_dependencies(wheel ${targets})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL ewmix_wheel_dependencies)
