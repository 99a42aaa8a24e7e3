# Cross build for 32-bit Windows with MinGW-w64.
set(ZT_MINGW_ARCH i686)
include("${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake")

# Baseline: SSE2 with SSE maths instead of the Pentium Pro / x87 default (every Windows that
# runs 32-bit programs today has SSE2).
set(CMAKE_C_FLAGS_INIT "-march=pentium4 -mtune=generic -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-march=pentium4 -mtune=generic -mfpmath=sse")
