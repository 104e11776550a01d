# Builds the wheel from the build's python and runtime components:
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DSTAGING=... -DOUTPUT_DIR=...
#         -DPYTHON=... -DVERSION=... -DPYTHONDIR=<relative> -DLIBRARY=<the built library>
#         -DLIBRARY_NAME=libewmix.so.1|ewmix.dll
#         [-DHWCAPS_LIBRARIES=<level>=<its copy>|<level>=<its copy>...]
#         -DSTRIP=... -DPLATFORM=manylinux|win_amd64|win32 -P build_wheel.cmake
# The installed package folder, with the library copied into it and
# stripped, is what setup.py puts into the wheel (EWMIX_WHEEL_PREBUILT); on
# Linux the platform tag is the oldest manylinux policy every ELF file in it
# keeps.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../scripts/RunChecked.cmake)

if(NOT PYTHON)
  message(FATAL_ERROR "The wheel is built with Debian's /usr/bin/python3 (.ci/install-deps --full).")
endif()
set(modules "build, setuptools, wheel")
if(PLATFORM STREQUAL "manylinux")
  string(APPEND modules ", elftools")
endif()
execute_process(COMMAND ${PYTHON} -c "import ${modules}"
                RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
if(NOT missing EQUAL 0)
  message(FATAL_ERROR "The wheel needs Debian's python3-build, python3-setuptools, "
                      "python3-wheel and python3-pyelftools (.ci/install-deps --full).")
endif()

file(REMOVE_RECURSE ${STAGING})
set(prefix ${STAGING}/prefix)
ewmix_run_checked(${CMAKE_COMMAND} --install ${BUILD_DIR} --component python
                  --prefix ${prefix} --strip)

# The package folder as the wheel holds it: the library beside the modules,
# under the name the loader looks for; on Linux the copies for higher x86-64
# levels, where the build has them, in the package's own
# glibc-hwcaps/<level>/, of which the package picks the highest the
# processor runs, as glibc's loader would.
set(package ${STAGING}/package)
file(COPY ${prefix}/${PYTHONDIR}/ewmix/ DESTINATION ${package})
# strip with no option, as CMake's install --strip runs it.
function(copy_stripped from to)
  file(COPY_FILE ${from} ${to})
  if(STRIP)
    ewmix_run_checked(${STRIP} ${to})
  endif()
endfunction()
copy_stripped(${LIBRARY} ${package}/${LIBRARY_NAME})
set(elves ${package}/${LIBRARY_NAME})
string(REPLACE "|" ";" hwcaps_copies "${HWCAPS_LIBRARIES}")
foreach(entry IN LISTS hwcaps_copies)
  string(REGEX REPLACE "=.*" "" level "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" copy "${entry}")
  file(MAKE_DIRECTORY ${package}/glibc-hwcaps/${level})
  copy_stripped(${copy} ${package}/glibc-hwcaps/${level}/${LIBRARY_NAME})
  list(APPEND elves ${package}/glibc-hwcaps/${level}/${LIBRARY_NAME})
endforeach()
file(GLOB loops ${package}/libewmix_loops.so ${package}/ewmix_loops.dll)
if(NOT loops)
  message(FATAL_ERROR "the build installed no array loops into the package: ${package}")
endif()
list(APPEND elves ${loops})

if(PLATFORM STREQUAL "manylinux")
  execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/wheel/manylinux.py tag ${elves}
                  OUTPUT_VARIABLE platform ERROR_VARIABLE why OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the wheel's libraries keep no manylinux policy:\n${why}")
  endif()
else()
  set(platform ${PLATFORM})
endif()
message(STATUS "wheel platform ${platform}")

# The setuptools project: the project's pyproject.toml and setup.py, the
# version's one place (CMakeLists.txt), the package's sources and its page.
set(project ${STAGING}/project)
file(MAKE_DIRECTORY ${project}/hosts/python)
file(COPY ${SOURCE_DIR}/pyproject.toml ${SOURCE_DIR}/setup.py ${SOURCE_DIR}/CMakeLists.txt
          ${SOURCE_DIR}/LICENSE DESTINATION ${project})
file(COPY ${SOURCE_DIR}/hosts/python/README.md ${prefix}/${PYTHONDIR}/ewmix
     DESTINATION ${project}/hosts/python)

file(MAKE_DIRECTORY ${OUTPUT_DIR})
file(GLOB old ${OUTPUT_DIR}/ewmix-*.whl)
if(old)
  file(REMOVE ${old})
endif()
set(ENV{EWMIX_WHEEL_PREBUILT} ${package})
set(ENV{EWMIX_WHEEL_PLATFORM} ${platform})
ewmix_run_checked(${PYTHON} -m build --wheel --no-isolation --outdir ${OUTPUT_DIR} ${project})
set(wheel ${OUTPUT_DIR}/ewmix-${VERSION}-py3-none-${platform}.whl)
if(NOT EXISTS ${wheel})
  file(GLOB made ${OUTPUT_DIR}/*.whl)
  message(FATAL_ERROR "no ${wheel} in ${OUTPUT_DIR}: ${made}")
endif()
message(STATUS "Written: ${wheel}")
