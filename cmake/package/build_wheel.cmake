# Builds the wheel from a staging prefix:
#   cmake -DBUILD_DIR=... -DSTAGING=... -DOUTPUT_DIR=... -DPYTHON=... -DVERSION=...
#         -DSUMMARY=... -DPYTHONDIR=<relative> -DLIBDIR=<relative>
#         -DLIBRARY_FILE=libewmix.so.N -DPROJECT_FILES=... -DLICENSE=... -DREADME=...
#         -P build_wheel.cmake
# The tag is the platform's always (the wheel carries a native library); the
# interpreter's and its ABI's when the package holds a CPython extension
# module, else py3-none.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../scripts/RunChecked.cmake)

if(NOT PYTHON)
  message(FATAL_ERROR "The wheel is built with Debian's /usr/bin/python3 (.ci/install-deps --full).")
endif()
execute_process(COMMAND ${PYTHON} -c "import build, setuptools, wheel"
                RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
if(NOT missing EQUAL 0)
  message(FATAL_ERROR "The wheel needs Debian's python3-build, python3-setuptools and "
                      "python3-wheel (.ci/install-deps --full).")
endif()

file(REMOVE_RECURSE ${STAGING})
set(prefix ${STAGING}/prefix)
foreach(component python runtime)
  ewmix_run_checked(${CMAKE_COMMAND} --install ${BUILD_DIR} --component ${component} --prefix ${prefix} --strip)
endforeach()

# The setuptools project: the installed package folder, with the library in
# it under the name the loader looks for.
set(project ${STAGING}/project)
file(MAKE_DIRECTORY ${project})
file(COPY ${prefix}/${PYTHONDIR}/ewmix DESTINATION ${project})
file(REAL_PATH ${prefix}/${LIBDIR}/${LIBRARY_FILE} library)
file(COPY_FILE ${library} ${project}/ewmix/${LIBRARY_FILE})
# The x86-64-v3 copy, where the build has one, in the package's own
# glibc-hwcaps/x86-64-v3/: the package picks it as glibc's loader would, on
# a processor that runs it.
set(v3 ${prefix}/${LIBDIR}/glibc-hwcaps/x86-64-v3/${LIBRARY_FILE})
if(EXISTS ${v3})
  file(REAL_PATH ${v3} v3_library)
  file(MAKE_DIRECTORY ${project}/ewmix/glibc-hwcaps/x86-64-v3)
  file(COPY_FILE ${v3_library} ${project}/ewmix/glibc-hwcaps/x86-64-v3/${LIBRARY_FILE})
endif()
file(COPY ${LICENSE} ${README} DESTINATION ${project})
file(COPY ${PROJECT_FILES}/setup.py DESTINATION ${project})
configure_file(${PROJECT_FILES}/pyproject.toml.in ${project}/pyproject.toml @ONLY)

execute_process(
  COMMAND ${PYTHON} -c
    "import sys, sysconfig; print(sysconfig.get_platform().replace('-', '_').replace('.', '_')); print(sysconfig.get_config_var('EXT_SUFFIX')); print('cp%d%d' % sys.version_info[:2])"
  OUTPUT_VARIABLE facts OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not ask ${PYTHON} for its platform")
endif()
string(REPLACE "\n" ";" facts "${facts}")
list(GET facts 0 platform)
list(GET facts 1 ext_suffix)
list(GET facts 2 cpython)
file(GLOB_RECURSE extensions RELATIVE ${project}/ewmix ${project}/ewmix/*${ext_suffix})
file(GLOB_RECURSE limited_api RELATIVE ${project}/ewmix ${project}/ewmix/*.abi3.so)
if(extensions)
  set(tag ${cpython}-${cpython}-${platform})
elseif(limited_api)
  set(tag ${cpython}-abi3-${platform})
else()
  set(tag py3-none-${platform})
endif()
file(WRITE ${project}/wheel-tag.txt "${tag}\n")
message(STATUS "wheel tag ${tag} (extension modules: ${extensions}${limited_api})")

file(MAKE_DIRECTORY ${OUTPUT_DIR})
file(GLOB old ${OUTPUT_DIR}/ewmix-*.whl)
if(old)
  file(REMOVE ${old})
endif()
ewmix_run_checked(${PYTHON} -m build --wheel --no-isolation --outdir ${OUTPUT_DIR} ${project})
file(GLOB wheel ${OUTPUT_DIR}/ewmix-${VERSION}-${tag}.whl)
if(NOT wheel)
  message(FATAL_ERROR "no ewmix-${VERSION}-${tag}.whl in ${OUTPUT_DIR}")
endif()
message(STATUS "Written: ${wheel}")
