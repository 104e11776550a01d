# Static checks of the tree, each a test of the main run: clang-tidy over the
# compile database for src/ and hosts/cli/ (its tests left out), cppcheck
# over the same, and the layout of every tracked C and C++ file against
# .clang-format. A checker that is not installed gives a failing test that
# says so.
option(EWMIX_STATIC_CHECKS "Run clang-tidy, cppcheck and the format check as tests" ON)

# The message is printed and WILL_FAIL turns the passing echo into a failure.
function(ewmix_missing_tool_test name tool)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "${tool} is not installed")
  set_tests_properties(${name} PROPERTIES WILL_FAIL ON LABELS static)
endfunction()

if(EWMIX_STATIC_CHECKS)
  find_program(EWMIX_CLANG_TIDY NAMES clang-tidy clang-tidy-14)
  if(EWMIX_CLANG_TIDY)
    add_test(NAME clang_tidy
      COMMAND ${CMAKE_COMMAND} -DCLANG_TIDY=${EWMIX_CLANG_TIDY} -DBUILD_DIR=${PROJECT_BINARY_DIR}
              -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DFOLDERS=src,hosts/cli
              -P ${PROJECT_SOURCE_DIR}/cmake/scripts/RunClangTidy.cmake)
    set_tests_properties(clang_tidy PROPERTIES LABELS static TIMEOUT 600)
  else()
    ewmix_missing_tool_test(clang_tidy clang-tidy)
  endif()

  find_program(EWMIX_CPPCHECK cppcheck)
  if(EWMIX_CPPCHECK)
    add_test(NAME cppcheck
      COMMAND ${EWMIX_CPPCHECK} --std=c++17 --language=c++ --quiet --inconclusive
              --enable=warning,style,performance,portability --error-exitcode=1
              --inline-suppr --suppressions-list=${PROJECT_SOURCE_DIR}/.cppcheck-suppressions
              -I ${PROJECT_SOURCE_DIR}/include -I ${PROJECT_SOURCE_DIR}/src
              -i ${PROJECT_SOURCE_DIR}/hosts/cli/tests
              ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/hosts/cli)
    set_tests_properties(cppcheck PROPERTIES LABELS static TIMEOUT 600)
  else()
    ewmix_missing_tool_test(cppcheck cppcheck)
  endif()

  find_program(EWMIX_CLANG_FORMAT NAMES clang-format clang-format-14)
  if(EWMIX_CLANG_FORMAT)
    add_test(NAME clang_format
      COMMAND ${CMAKE_COMMAND} -DCLANG_FORMAT=${EWMIX_CLANG_FORMAT}
              -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
              -P ${PROJECT_SOURCE_DIR}/cmake/scripts/CheckFormat.cmake)
    set_tests_properties(clang_format PROPERTIES LABELS static)
  else()
    ewmix_missing_tool_test(clang_format clang-format)
  endif()
endif()
