# Creates the Wine prefix the Windows tests run in, and waits until it is
# complete: wineboot returns while Wine still fills the prefix, and a start
# that went wrong leaves a prefix without its system DLLs, which would fail
# every test after it. Such a prefix is removed and made again.
#
# A prefix left by an earlier run is kept only if it is of the Windows
# architecture asked for (the first line of its registry says which) and has
# its system DLLs. A 64-bit prefix made before Wine's 32-bit loader was
# installed lacks the 32-bit ones, and every 32-bit program in it dies with
# "could not load kernel32.dll"; a 32-bit build asks for a 32-bit prefix, so
# such a prefix is never used for it.
#
#   cmake -DPREFIX=dir -DARCH=win64|win32 -DWINEBOOT=path -DWINESERVER=path
#         -P InitWinePrefix.cmake
# with WINEPREFIX=dir, WINEARCH=arch and the rest of the tests' Wine
# environment set.
function(prefix_is_complete out)
  set(${out} OFF PARENT_SCOPE)
  if(NOT EXISTS ${PREFIX}/system.reg OR NOT EXISTS ${PREFIX}/drive_c/windows/system32/kernel32.dll)
    return()
  endif()
  file(STRINGS ${PREFIX}/system.reg arch REGEX "^#arch=" LIMIT_COUNT 1)
  if(arch STREQUAL "#arch=${ARCH}")
    set(${out} ON PARENT_SCOPE)
  endif()
endfunction()

# (wineboot brings a prefix that is kept up to date with the installed Wine.)
if(EXISTS ${PREFIX})
  prefix_is_complete(complete)
  if(NOT complete)
    message(STATUS "Wine prefix ${PREFIX} is incomplete or not ${ARCH}; making it again")
    execute_process(COMMAND ${WINESERVER} -k)
    file(REMOVE_RECURSE ${PREFIX})
  endif()
endif()

foreach(attempt 1 2 3)
  execute_process(COMMAND ${WINEBOOT} -i RESULT_VARIABLE boot)
  execute_process(COMMAND ${WINESERVER} -w)
  prefix_is_complete(complete)
  if(boot EQUAL 0 AND complete)
    return()
  endif()
  message(WARNING "Wine prefix ${PREFIX} incomplete after attempt ${attempt}; making it again")
  execute_process(COMMAND ${WINESERVER} -k)
  file(REMOVE_RECURSE ${PREFIX})
endforeach()
message(FATAL_ERROR "Cannot make the Wine prefix ${PREFIX}")
