# Cross-compiles for 32-bit Windows with Debian's mingw-w64 (posix threads). Programs built with
# it run under Wine's 32-bit side (wine32).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(velmora_mingw_triplet i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
