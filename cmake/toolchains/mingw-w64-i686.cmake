# Cross build for 32-bit Windows with Debian's mingw-w64 GCC, run under Wine's
# 32-bit loader (Debian's wine32 from the i386 architecture).
#
# The processor is i686: cmake/modules/ExactArithmetic.cmake then builds double
# arithmetic for SSE2, never for the x87 unit, whose extended precision would
# round differently from every other target.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ewmix_mingw_prefix i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
