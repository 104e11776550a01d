# The Windows wheel: built as the wheel target builds it, its name and tags
# and what it holds checked, its DLLs compared with those of the release zip's
# install (the runtime component, stripped as CPack strips it), and a C host
# run under Wine against the unpacked wheel's DLLs. Windows CPython itself
# is not at hand here.
#   cmake -DWHEEL_COMMAND=<;-list> -DWHEEL_SCRIPT=... -DBUILD_DIR=... -DWORK_DIR=...
#         -DPLATFORM=win_amd64|win32 -DVERSION=... -DCC=... -DWINE=... -DPYTHON=...
#         -DHOST_SOURCE=windows_wheel_host.c -DINCLUDE_DIR=... -P check_windows_wheel.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/scripts/RunChecked.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
ewmix_run_checked(WORKING_DIRECTORY ${WORK_DIR}
  ${WHEEL_COMMAND} -DSTAGING=${WORK_DIR}/staging -DOUTPUT_DIR=${WORK_DIR}/dist
  -P ${WHEEL_SCRIPT})
set(wheel ${WORK_DIR}/dist/ewmix-${VERSION}-py3-none-${PLATFORM}.whl)
if(NOT EXISTS ${wheel})
  message(FATAL_ERROR "no ${wheel}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${wheel}
                WORKING_DIRECTORY ${WORK_DIR}/unpacked RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${wheel}")
endif()
set(unpacked ${WORK_DIR}/unpacked)
file(GLOB_RECURSE listing RELATIVE ${unpacked} ${unpacked}/*)
list(SORT listing)
list(JOIN listing "\n  " shown)
message(STATUS "${wheel}:\n  ${shown}")

# The layout: the modules, their data and the two DLLs in ewmix/, and
# nothing native of another platform or of GCC's runtime.
set(missing)
foreach(file ewmix/__init__.py ewmix/py.typed ewmix/input-rules.json ewmix/accuracy.md
             ewmix/_version.py ewmix/ewmix.dll ewmix/ewmix_loops.dll
             ewmix-${VERSION}.dist-info/WHEEL ewmix-${VERSION}.dist-info/METADATA
             ewmix-${VERSION}.dist-info/RECORD)
  if(NOT EXISTS ${unpacked}/${file})
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "the wheel lacks ${missing}")
endif()
set(native ${listing})
list(FILTER native INCLUDE REGEX "\\.(so|so\\.[0-9]+|dll|pyd|exe|dylib)$")
if(NOT native STREQUAL "ewmix/ewmix.dll;ewmix/ewmix_loops.dll")
  message(FATAL_ERROR "the wheel's native files are ${native}, not the two DLLs")
endif()
file(STRINGS ${unpacked}/ewmix-${VERSION}.dist-info/WHEEL wheel_file)
if(NOT "Tag: py3-none-${PLATFORM}" IN_LIST wheel_file OR NOT "Root-Is-Purelib: false" IN_LIST wheel_file)
  message(FATAL_ERROR "the WHEEL file says ${wheel_file}")
endif()

# The DLLs are the release's: byte for byte the runtime component's as the
# release zip installs it (stripped), and the loops the python component
# installs, but for the two fields each strip writes afresh: the PE header's
# time stamp and the checksum over the file.
foreach(component runtime python)
  ewmix_run_checked(${CMAKE_COMMAND} --install ${BUILD_DIR} --component ${component}
                    --prefix ${WORK_DIR}/release --strip)
endforeach()
file(GLOB_RECURSE release_loops ${WORK_DIR}/release/*/ewmix_loops.dll)
set(compare [=[
import struct, sys
def image(path):
    data = bytearray(open(path, "rb").read())
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    struct.pack_into("<I", data, pe + 8, 0)        # COFF TimeDateStamp
    struct.pack_into("<I", data, pe + 24 + 64, 0)  # optional header CheckSum
    return data
sys.exit(0 if image(sys.argv[1]) == image(sys.argv[2]) else 1)
]=])
foreach(pair "${WORK_DIR}/release/bin/ewmix.dll;ewmix.dll" "${release_loops};ewmix_loops.dll")
  list(GET pair 0 release_file)
  list(GET pair 1 name)
  execute_process(COMMAND ${PYTHON} -c "${compare}" ${release_file} ${unpacked}/ewmix/${name}
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "the wheel's ${name} is not the release's ${release_file}")
  endif()
endforeach()

# A C host of the two DLLs, under Wine.
ewmix_run_checked(${CC} -O2 -std=c99 -I${INCLUDE_DIR} -o ${WORK_DIR}/windows_wheel_host.exe
                  ${HOST_SOURCE})
file(TO_NATIVE_PATH ${unpacked}/ewmix folder)
execute_process(COMMAND ${WINE} ${WORK_DIR}/windows_wheel_host.exe Z:${unpacked}/ewmix
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the host of the wheel's DLLs failed under Wine (${rc})")
endif()
