# Cross-compiles for 32-bit Windows with Debian's mingw-w64 (posix threads). Programs built with
# it run under Wine's 32-bit side (wine32).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(velmora_mingw_triplet i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# SSE2, which every processor Windows 8 and later runs on has: the picture kernels' vectors need
# it, and doing float and double arithmetic in SSE registers rather than the x87's longer ones
# gives the 64-bit build's results bit for bit.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
