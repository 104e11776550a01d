# Runs clang-tidy on every file of the compile database under the given
# folders of the source tree, leaving out their tests/ folders:
#   cmake -DCLANG_TIDY=<clang-tidy> -DBUILD_DIR=<build> -DSOURCE_DIR=<tree>
#         -DFOLDERS=src,hosts/cli -P RunClangTidy.cmake
# Files built only for another platform are not in this build's database and
# are left to that platform's build.
file(READ ${BUILD_DIR}/compile_commands.json database)
string(JSON count LENGTH "${database}")
string(REPLACE "," "|" folder_pattern "${FOLDERS}")
set(files)
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON file GET "${database}" ${i} file)
    file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
    if(relative MATCHES "^(${folder_pattern})/" AND NOT relative MATCHES "/tests/")
      list(APPEND files ${file})
    endif()
  endforeach()
endif()
list(REMOVE_DUPLICATES files)
list(LENGTH files checked)
if(checked EQUAL 0)
  message(FATAL_ERROR "no files of ${FOLDERS} in ${BUILD_DIR}/compile_commands.json")
endif()
execute_process(COMMAND ${CLANG_TIDY} -p ${BUILD_DIR} --quiet ${files} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "clang-tidy found problems")
endif()
message(STATUS "clang-tidy: ${checked} files clean")
