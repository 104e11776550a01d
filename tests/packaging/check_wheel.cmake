# Builds the wheel as the wheel target does, installs it with pip into a
# fresh virtual environment, with no index, and runs check_wheel.py there,
# away from the source and build trees and with no variable pointing at a
# library.
#   cmake -DWHEEL_COMMAND=<;-list> -DWHEEL_SCRIPT=... -DWORK_DIR=... -DPYTHON=...
#         -DCHECK=check_wheel.py -DGOLDEN=<hosts/python/tests/golden.py> -P check_wheel.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/scripts/RunChecked.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
ewmix_run_checked(WORKING_DIRECTORY ${WORK_DIR}
  ${WHEEL_COMMAND} -DSTAGING=${WORK_DIR}/staging -DOUTPUT_DIR=${WORK_DIR}/dist
  -P ${WHEEL_SCRIPT})
file(GLOB wheel ${WORK_DIR}/dist/ewmix-*.whl)
# What an index checks of it: the metadata and that the long description renders.
find_program(TWINE twine)
if(TWINE)
  ewmix_run_checked(${TWINE} check --strict ${wheel})
elseif(DEFINED ENV{CI})
  message(FATAL_ERROR "CI: no twine (.ci/install-deps --full)")
endif()
# The staging tree goes before anything runs: nothing may find the library there.
file(REMOVE_RECURSE ${WORK_DIR}/staging)

foreach(variable EWMIX_LIBRARY PYTHONPATH PYTHONHOME LD_LIBRARY_PATH PIP_INDEX_URL
                 PIP_FIND_LINKS)
  unset(ENV{${variable}})
endforeach()
set(ENV{PYTHONDONTWRITEBYTECODE} 1)
set(ENV{PIP_DISABLE_PIP_VERSION_CHECK} 1)
# The system's packages stay visible, for numpy and the array calls; the
# environment's own ewmix comes first, and check_wheel.py checks it is that.
ewmix_run_checked(WORKING_DIRECTORY ${WORK_DIR} ${PYTHON} -m venv --system-site-packages ${WORK_DIR}/venv)
ewmix_run_checked(WORKING_DIRECTORY ${WORK_DIR} ${WORK_DIR}/venv/bin/python -m pip install --no-index --no-cache-dir ${wheel})
ewmix_run_checked(WORKING_DIRECTORY ${WORK_DIR} ${WORK_DIR}/venv/bin/python ${CHECK} ${GOLDEN})

# A user's script calling every public function: it type-checks with
# Debian's mypy, strict, against the installed package, and it runs.
find_program(MYPY mypy)
if(MYPY)
  ewmix_run_checked(WORKING_DIRECTORY ${WORK_DIR} ${MYPY} --strict --no-incremental
                    --python-executable ${WORK_DIR}/venv/bin/python ${TYPED_USER})
elseif(DEFINED ENV{CI})
  message(FATAL_ERROR "CI: no mypy (.ci/install-deps --full)")
else()
  message("no mypy (.ci/install-deps --full): the package's annotations are not checked")
endif()
ewmix_run_checked(WORKING_DIRECTORY ${WORK_DIR} ${WORK_DIR}/venv/bin/python -W ignore ${TYPED_USER})
