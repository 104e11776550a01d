# The Windows builds, from the Linux test run: ewmix.dll cross-built with
# mingw-w64 and its whole suite run under Wine, as one test of this run; then
# the Linux side reads the DLL's export and import tables and compares a grid
# of its results with the Linux library's. CI installs the cross compilers
# and Wine, so there a missing one fails the run; elsewhere the variant is
# reported as skipped.
#
#   ewmix_windows_variant(NAME preset TRIPLE triple GRID_TEST name [WINE32])
#
# builds the toolchain file cmake/toolchains/mingw-w64-<arch>.cmake of
# `triple` in variants/<preset> as the test variant_<preset>; WINE32 for a
# 32-bit DLL, whose tests need Wine's 32-bit loader. Called from
# tests/CMakeLists.txt, whose sources and programs it uses.
include(VariantBuilds)
include(WineTesting)

function(ewmix_windows_variant)
  cmake_parse_arguments(W "WINE32" "NAME;TRIPLE;GRID_TEST" "" ${ARGN})
  string(REGEX REPLACE "-.*" "" arch ${W_TRIPLE})
  set(toolchain ${PROJECT_SOURCE_DIR}/cmake/toolchains/mingw-w64-${arch}.cmake)
  find_program(EWMIX_MINGW_CXX_${arch} ${W_TRIPLE}-g++-posix)
  find_program(EWMIX_WINE_FOR_VARIANT NAMES wine wine64)
  set(missing "")
  if(NOT EXISTS "${EWMIX_MINGW_CXX_${arch}}")
    string(REPLACE "_" "-" package ${arch})
    list(APPEND missing "g++-mingw-w64-${package}-posix")
  endif()
  if(NOT EXISTS "${EWMIX_WINE_FOR_VARIANT}")
    list(APPEND missing "wine")
  endif()
  if(W_WINE32)
    ewmix_find_wine32(wine32)
    if(NOT EXISTS "${wine32}")
      list(APPEND missing "wine32:i386")
    endif()
    set(wine_arch win32)
  else()
    set(wine_arch win64)
  endif()
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    list(APPEND missing "googletest")
  endif()

  if(missing)
    string(REPLACE ";" ", " missing "${missing}")
    ewmix_skipped_variant(${W_NAME}
      "the ${W_NAME} variant needs Debian's ${missing} (.ci/install-deps --full)")
    return()
  endif()

  set(dir ${PROJECT_BINARY_DIR}/variants/${W_NAME})
  ewmix_variant_build(NAME ${W_NAME}
    CONFIGURE_ARGS -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DEWMIX_WERROR=${EWMIX_WERROR}
    # A Windows program under Wine has been seen, once in several full runs,
    # to die at start-up with no output while many start at once; a second
    # try tells that apart from a real failure, which fails again.
    TEST_ARGS --repeat until-pass:2)
  set_tests_properties(variant_${W_NAME} PROPERTIES FIXTURES_SETUP ${W_NAME}_dll)

  # One reader of PE images for every DLL, run here on Linux.
  if(NOT TARGET pe_image_test)
    add_executable(pe_image_test ${CMAKE_CURRENT_SOURCE_DIR}/pe_image_test.cpp)
    target_include_directories(pe_image_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                                                     ${PROJECT_SOURCE_DIR}/include)
    target_link_libraries(pe_image_test PRIVATE GTest::gtest GTest::gtest_main)
    ewmix_warnings(pe_image_test)
  endif()
  gtest_discover_tests(pe_image_test DISCOVERY_TIMEOUT 60 TEST_PREFIX "${W_NAME}_dll."
    PROPERTIES
      ENVIRONMENT "EWMIX_DLL=${dir}/ewmix.dll"
      FIXTURES_REQUIRED ${W_NAME}_dll)

  set(out ${CMAKE_CURRENT_BINARY_DIR}/grids-${W_NAME})
  file(MAKE_DIRECTORY ${out})
  ewmix_wine_environment(wine_environment ${dir} ${wine_arch})
  add_test(NAME ${W_GRID_TEST}
    COMMAND ${CMAKE_COMMAND} -E env ${wine_environment}
            ${CMAKE_COMMAND} -DLINUX_DUMP=$<TARGET_FILE:grid_dump>
            -DWINDOWS_DUMP=${dir}/grid_dump.exe
            -DWINE=${EWMIX_WINE_FOR_VARIANT} -DOUT=${out}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/compare_grids.cmake)
  set_tests_properties(${W_GRID_TEST} PROPERTIES FIXTURES_REQUIRED ${W_NAME}_dll)
endfunction()
