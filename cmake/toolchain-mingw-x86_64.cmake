# Cross build for 64-bit Windows with MinGW-w64, on x86-64's own baseline (SSE2 is part of it).
set(ZT_MINGW_ARCH x86_64)
include("${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake")
