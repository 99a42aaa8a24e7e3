# SPDX-License-Identifier: Zlib
# The Win32 presentation benchmark, a console program run under Wine on a display by
# bench/ztsurfcl/run_win32.sh. The cross build does not enter bench/ (Google Benchmark is native
# only), so tests/ztsurfcl includes this file there.
add_executable(ztsurfcl_bench_win32 "${CMAKE_CURRENT_LIST_DIR}/bench_surfcl_win32.cpp")
target_link_libraries(ztsurfcl_bench_win32 PRIVATE zt_ztsurfcl zt_ztwinapp gdi32 user32)
set_target_properties(ztsurfcl_bench_win32 PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench/bin")
