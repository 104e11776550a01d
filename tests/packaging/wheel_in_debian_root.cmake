# The wheel where its users are: installed with pip, from no index, into a
# virtual environment of a throwaway Debian root (cmake/scripts/
# ThrowawayRoot.cmake) of the release SUITE, with that release's own Python
# and numpy, and checked there by check_wheel.py. With SOURCE (bookworm and
# later, whose CMake is recent enough), a clone of the source tree in the
# root is built as a user would: `pip install .` and `python3 -m build`,
# each offline, with the release's setuptools.
#   cmake -DSUITE=... -DWHEEL_DIR=... -DCHECK=check_wheel.py -DGOLDEN=<golden.py>
#         -DGOLDEN_TABLES=<its tables' folder> -DPROJECT_SOURCE=<source tree>
#         -DINSIDE=use_wheel_in_root.sh [-DSOURCE=<source tree>]
#         -DROOT_CACHE=... -DWORK_DIR=... -P wheel_in_debian_root.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/scripts/ThrowawayRoot.cmake)

file(GLOB wheel ${WHEEL_DIR}/ewmix-*-manylinux*.whl)
list(LENGTH wheel count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one manylinux wheel in ${WHEEL_DIR}: ${wheel}")
endif()

set(contents python3 python3-numpy python3-pip python3-venv)
if(SOURCE)
  list(APPEND contents cmake g++ make python3-build python3-setuptools python3-wheel)
endif()
set(root ${WORK_DIR}/root)
ewmix_throwaway_root(ROOT ${root} CACHE ${ROOT_CACHE} NAME python SUITE ${SUITE}
                     CONTENTS ${contents} RESULT why_not)
if(why_not)
  ewmix_skip("${why_not}, so the wheel was not tried on Debian ${SUITE}")
  return()
endif()

set(inside /ewmix-test)
file(COPY ${wheel} DESTINATION ${root}${inside}/wheel)
file(COPY ${CHECK} ${INSIDE} DESTINATION ${root}${inside})
# golden.py and the golden tables it reads, where the source tree has them
# relative to each other.
file(RELATIVE_PATH golden_py ${PROJECT_SOURCE} ${GOLDEN})
file(RELATIVE_PATH tables ${PROJECT_SOURCE} ${GOLDEN_TABLES})
get_filename_component(golden_folder ${golden_py} DIRECTORY)
file(COPY ${GOLDEN} DESTINATION ${root}${inside}/golden/${golden_folder})
file(COPY ${GOLDEN_TABLES}/golden_cases.inc ${GOLDEN_TABLES}/golden_molar_masses.inc
     DESTINATION ${root}${inside}/golden/${tables})
if(SOURCE)
  # The clone: the files git tracks, as the work tree has them.
  find_program(GIT git)
  execute_process(COMMAND ${GIT} -C ${SOURCE} ls-files OUTPUT_VARIABLE tracked
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "git ls-files failed in ${SOURCE}: the clone is made from git's list")
  endif()
  string(REPLACE "\n" ";" tracked "${tracked}")
  foreach(path IN LISTS tracked)
    if(path AND EXISTS ${SOURCE}/${path})
      get_filename_component(folder ${path} DIRECTORY)
      file(COPY ${SOURCE}/${path} DESTINATION ${root}${inside}/clone/${folder})
    endif()
  endforeach()
endif()
get_filename_component(inside_script ${INSIDE} NAME)
get_filename_component(check_script ${CHECK} NAME)
set(golden_file golden/${golden_py})
ewmix_run_in_root(ROOT ${root} ENVIRONMENT PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1
                                           PYTHONDONTWRITEBYTECODE=1
                  COMMAND sh ${inside}/${inside_script} ${inside} ${check_script} ${golden_file})
# The sdist the clone made, checked as an index would take it by this
# machine's twine, where the root is this machine's release: a newer
# release's setuptools writes metadata newer than its twine reads.
_ewmix_host_suite(host_suite)
if(SOURCE AND SUITE STREQUAL host_suite)
  file(GLOB sdist ${root}${inside}/dist/ewmix-*.tar.gz)
  find_program(TWINE twine)
  if(TWINE)
    execute_process(COMMAND ${TWINE} check --strict ${sdist} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "twine check failed on the sdist ${sdist}")
    endif()
  else()
    ewmix_skip("no twine (.ci/install-deps --full): the sdist was not checked by it")
  endif()
endif()
file(REMOVE_RECURSE ${WORK_DIR})
