# A Windows target, from the Linux test run: ewmix.dll cross-built with
# mingw-w64 and its whole suite run under Wine, as one test of this run; then
# the Linux side reads the DLL's export and import tables and compares a grid
# of its results with the Linux library's (linux_and_<preset>_agree).
#
#   ewmix_windows_variant(<preset> <toolchain file> <ewmix_variant_build args>)
#
# for the preset of a cmake/toolchains/mingw-w64-<arch>.cmake toolchain
# (CrossVariants.cmake lists the presets); a 32-bit DLL's tests need Wine's
# 32-bit loader. It uses the test sources and the grid_dump program of
# tests/windows/CMakeLists.txt.
include(VariantBuilds)
include(WineTesting)

function(ewmix_windows_variant preset toolchain)
  ewmix_toolchain_setting(triple ${toolchain} ewmix_mingw_prefix)
  ewmix_toolchain_setting(processor ${toolchain} CMAKE_SYSTEM_PROCESSOR)
  string(REGEX REPLACE "-.*" "" arch ${triple})
  find_program(EWMIX_MINGW_CXX_${arch} ${triple}-g++-posix)
  find_program(EWMIX_WINE_FOR_VARIANT NAMES wine wine64)
  set(missing "")
  if(NOT EXISTS "${EWMIX_MINGW_CXX_${arch}}")
    string(REPLACE "_" "-" package ${arch})
    list(APPEND missing "g++-mingw-w64-${package}-posix")
  endif()
  if(NOT EXISTS "${EWMIX_WINE_FOR_VARIANT}")
    list(APPEND missing "wine")
  endif()
  if(processor STREQUAL "i686")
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
    ewmix_skipped_variant(${preset}
      "the ${preset} variant needs Debian's ${missing} (.ci/install-deps --full)")
    return()
  endif()

  set(dir ${PROJECT_BINARY_DIR}/variants/${preset})
  ewmix_variant_build(NAME ${preset} ${ARGN}
    # A Windows program under Wine has been seen, once in several full runs,
    # to die at start-up with no output while many start at once; a second
    # try tells that apart from a real failure, which fails again.
    TEST_ARGS --repeat until-pass:2)
  set_tests_properties(variant_${preset} PROPERTIES FIXTURES_SETUP ${preset}_dll)

  # One reader of PE images for every DLL, run here on Linux.
  set(tests ${PROJECT_SOURCE_DIR}/tests)
  if(NOT TARGET pe_image_test)
    add_executable(pe_image_test ${tests}/windows/pe_image_test.cpp)
    target_include_directories(pe_image_test PRIVATE ${tests} ${PROJECT_SOURCE_DIR}/include)
    target_link_libraries(pe_image_test PRIVATE GTest::gtest GTest::gtest_main ewmix_point_layout)
    ewmix_compile_flags(pe_image_test)
  endif()
  gtest_discover_tests(pe_image_test DISCOVERY_TIMEOUT 60 TEST_PREFIX "${preset}_dll."
    PROPERTIES
      ENVIRONMENT "EWMIX_DLL=${dir}/ewmix.dll"
      FIXTURES_REQUIRED ${preset}_dll)

  set(out ${CMAKE_CURRENT_BINARY_DIR}/grids-${preset})
  file(MAKE_DIRECTORY ${out})
  ewmix_wine_environment(wine_environment ${dir} ${wine_arch})
  add_test(NAME linux_and_${preset}_agree
    COMMAND ${CMAKE_COMMAND} -E env ${wine_environment}
            ${CMAKE_COMMAND} -DLINUX_DUMP=$<TARGET_FILE:grid_dump>
            -DWINDOWS_DUMP=${dir}/grid_dump.exe
            -DWINE=${EWMIX_WINE_FOR_VARIANT} -DOUT=${out}
            -P ${tests}/library/compare_grids.cmake)
  set_tests_properties(linux_and_${preset}_agree PROPERTIES FIXTURES_REQUIRED ${preset}_dll)
endfunction()
