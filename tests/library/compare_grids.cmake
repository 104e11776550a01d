# Compares the Linux and the Windows library bit for bit over grid_dump's
# grid: the same program built for each, the Windows one run under Wine.
#   cmake -DLINUX_DUMP=<grid_dump> -DWINDOWS_DUMP=<grid_dump.exe> -DWINE=<wine>
#         -DOUT=<folder> -P compare_grids.cmake
# with the Wine environment of the Windows build set. Every point must agree.
set(linux ${OUT}/grid_linux.txt)
set(windows ${OUT}/grid_windows.txt)
execute_process(COMMAND ${LINUX_DUMP} ${linux} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${LINUX_DUMP} failed: ${rc}")
endif()
execute_process(COMMAND ${WINE} ${WINDOWS_DUMP} ${windows} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${WINDOWS_DUMP} under Wine failed: ${rc}")
endif()
file(SIZE ${linux} size)
if(size EQUAL 0)
  message(FATAL_ERROR "${linux} is empty")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${linux} ${windows} RESULT_VARIABLE same)
if(same EQUAL 0)
  message(STATUS "Linux and Windows agree bit for bit at every point (${size} bytes)")
  return()
endif()

execute_process(COMMAND diff ${linux} ${windows} OUTPUT_VARIABLE differences)
string(REGEX MATCHALL "< [^\n]+" points "${differences}")
list(LENGTH points count)
list(SUBLIST points 0 10 first)
string(REPLACE ";" "\n" first "${first}")
message(FATAL_ERROR "${count} points differ between Linux (<) and Windows; the first ones, "
                    "with the Linux bits:\n${first}")
