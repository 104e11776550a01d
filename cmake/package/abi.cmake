# The ABI baseline: abi/libewmix.so.1.abi, written by abidw from the library
# of a release, and the test that compares each build's library with it.
#
# The translation unit that defines the exported routines carries debug
# information (-g) on Linux, so that abidw sees each routine's parameter
# types, not only its symbol: a routine whose parameter changes type fails
# the comparison as surely as one that is removed or added. Only that unit:
# the others hold nothing a host sees, and their internals would otherwise
# show in the baseline. -g does not change the code GCC or Clang generate;
# the Debian packages and the wheel are stripped. Paths inside that
# information are relative to the source tree (-ffile-prefix-map), so the
# baseline holds nothing of the machine or the folder it was made in.
#
#   cmake --build <build> --target abi-baseline   rewrites the baseline (a
#                                                 new soname, or a release
#                                                 that adds to the ABI)
set(EWMIX_ABI_BASELINE ${PROJECT_SOURCE_DIR}/abi/libewmix.so.${PROJECT_VERSION_MAJOR}.abi)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/boundary/exported_routines.cpp
    APPEND PROPERTY COMPILE_OPTIONS -g
      "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")
endif()

find_program(EWMIX_ABIDW abidw)
find_program(EWMIX_ABIDIFF abidiff)
# Only what a host sees: the routines in the dynamic symbol table and the
# types of their parameters, with no source locations, build folders or
# file names of the machine.
set(EWMIX_ABIDW_OPTIONS --no-corpus-path --no-comp-dir-path --no-show-locs
    --headers-dir ${PROJECT_SOURCE_DIR}/include --drop-private-types)
if(EWMIX_ABIDW)
  add_custom_target(abi-baseline
    COMMAND ${EWMIX_ABIDW} ${EWMIX_ABIDW_OPTIONS} --out-file ${EWMIX_ABI_BASELINE}
            $<TARGET_FILE:ewmix>
    COMMENT "ABI baseline ${EWMIX_ABI_BASELINE}"
    VERBATIM)
  add_dependencies(abi-baseline ewmix)
endif()
