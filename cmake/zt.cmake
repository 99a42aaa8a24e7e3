# SPDX-License-Identifier: Zlib
# Helpers that every module, demonstration program, test and benchmark is declared with.
#
#   zt_add_module(<name> [SOURCES ...] [WIN32_SOURCES ...] [POSIX_SOURCES ...]
#                 [MODULES <zt modules> ...] [LIBS ...] [WIN32_LIBS ...] [POSIX_LIBS ...])
#       Target zt_<name> (alias zt::<name>, exported and installed as zt::<name>): portable
#       sources plus those of this build's backend. With the tests a second flavour
#       zt_<name>_checked routes every check report to the test recorder (ZT_CHECK_HANDLER); unit
#       tests link that one.
#   zt_add_demo(<Program> SOURCES ... [MODULES ...] [LIBS ...] [WINDOWED] [RUN_DIR <dir>]
#               [ENDS_AT_TRAP <report file>])
#       A demonstration program <Program>(.exe) in <build>/bin. RUN_DIR is the directory it is
#       started in (where its data files are); the run script starts it there. ENDS_AT_TRAP: the
#       program's expected end is a breakpoint trap, after writing the report file (in RUN_DIR),
#       which the run script prints.
#   zt_add_gtest(<name> SOURCES ... [MODULES ...] [LIBS ...])
#   zt_add_gui_gtest(<name> SOURCES ... [MODULES ...] [LIBS ...])   the same, needing a display
#       A GoogleTest program over the checked module flavours, run by CTest (under Wine for Win32).
#   zt_add_output_test(<name> TARGET <program> EXPECTED <file> [ARGS ...]
#                      [WORKING_DIRECTORY <dir>] [EXIT_CODE <n>])
#       Runs the program and compares its whole standard output, byte for byte, with <file>
#       (the Windows runtime's "\r\n" counts as "\n"), and its exit code.
#   zt_add_fuzzer(<name> SOURCES ... [MODULES ...] [LIBS ...] [CORPUS <dir>] [SECONDS <n>]
#                 [MAX_LEN <bytes>])
#       A libFuzzer target (ZT_FUZZ builds only) over the checked flavours with reports ignored
#       and the scratch file of tests/support/fuzzfile.h,
#       plus a CTest run bounded to SECONDS (default 10) starting from CORPUS, with inputs of up
#       to MAX_LEN bytes (default: libFuzzer's choice, 4096 or the largest seed).
#   zt_add_tsan_test(<name> SOURCES ... MODULES ...)
#       A program built with ThreadSanitizer, the sources of its modules (and of theirs) compiled
#       into it (native builds without the other sanitizers); the test fails on a data race.
#   zt_add_gui_test(<name> [TIMEOUT <s>] COMMAND ...)
#       A windowed test (label gui, run one at a time on the virtual display by scripts/test.sh);
#       its command exits 77 to be counted as skipped when DISPLAY is unset.
#   zt_add_wine_test(<name> COMMAND ...)   (any build)
#       add_test with what a test needs under Wine: the emulator's prefix and server fixture.

set(ZT_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." CACHE INTERNAL "")
get_filename_component(ZT_ROOT "${ZT_ROOT}" ABSOLUTE)
if(WIN32)
  set(ZT_BACKEND win32)
else()
  set(ZT_BACKEND posix)
endif()
# The entry point of windowed programs as the linker names it: decorated as stdcall on 32-bit x86
# only.
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(ZT_WINMAIN_SYMBOL "_WinMain@16")
else()
  set(ZT_WINMAIN_SYMBOL "WinMain")
endif()
# Everything lands in zt's own build folder, also when zt is a subproject.
set(ZT_BIN_DIR "${PROJECT_BINARY_DIR}/bin")
# Generated public headers (sys/ztversion.h).
set(ZT_GEN_INCLUDE_DIR "${PROJECT_BINARY_DIR}/include")
include(GNUInstallDirs)
# Installed headers keep their paths below include/zt: #include "sys/ztlog.h" stays as it is
# without zt's folder names mixing with the system's (<sys/...>) in the prefix's include folder.
set(ZT_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/zt")

if(CMAKE_CROSSCOMPILING AND (ZT_BUILD_TESTS OR ZT_BUILD_DEMOS OR ZT_BUILD_EXAMPLES))
  # Tests run through a wrapper that uses a Wine prefix of this build folder.
  set(ZT_WINEPREFIX "${PROJECT_BINARY_DIR}/wineprefix")
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    # 64-bit programs run under Wine's 64-bit loader, in a 64-bit prefix.
    set(ZT_WINEARCH win64)
    find_program(ZT_WINE64 NAMES wine64 PATHS /usr/lib/wine REQUIRED)
    set(ZT_WINE "${ZT_WINE64}")
  else()
    set(ZT_WINEARCH win32)
    set(ZT_WINE wine)
  endif()
  configure_file("${ZT_ROOT}/cmake/wine-run.in" "${PROJECT_BINARY_DIR}/wine-run" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_BINARY_DIR}/wine-run")
  set(ZT_EMULATOR "${PROJECT_BINARY_DIR}/wine-run")
else()
  set(ZT_EMULATOR "")
endif()

function(zt_add_module name)
  cmake_parse_arguments(A "" "" "SOURCES;WIN32_SOURCES;POSIX_SOURCES;MODULES;LIBS;WIN32_LIBS;POSIX_LIBS" ${ARGN})
  if(ZT_BACKEND STREQUAL "win32")
    set(srcs ${A_SOURCES} ${A_WIN32_SOURCES})
    set(libs ${A_LIBS} ${A_WIN32_LIBS})
  else()
    set(srcs ${A_SOURCES} ${A_POSIX_SOURCES})
    set(libs ${A_LIBS} ${A_POSIX_LIBS})
  endif()
  set(flavours "")
  if(ZT_BUILD_TESTS)
    set(flavours "_checked")
  endif()
  foreach(flavour IN ITEMS "" ${flavours})
    set(t zt_${name}${flavour})
    if(srcs)
      add_library(${t} STATIC ${srcs})
      set(vis PUBLIC)
    else()
      add_library(${t} INTERFACE)
      set(vis INTERFACE)
    endif()
    target_include_directories(${t} ${vis}
      "$<BUILD_INTERFACE:${ZT_ROOT};${ZT_GEN_INCLUDE_DIR}>"
      "$<INSTALL_INTERFACE:${ZT_INSTALL_INCLUDEDIR}>")
    target_compile_features(${t} ${vis} cxx_std_17)
    target_link_libraries(${t} ${vis} ${libs})
    foreach(m IN LISTS A_MODULES)
      target_link_libraries(${t} ${vis} zt_${m}${flavour})
    endforeach()
    if(flavour)
      # The handler itself comes with the program: the test recorder or the fuzzers' quiet one.
      target_compile_definitions(${t} ${vis} ZT_CHECK_HANDLER=zt_test_check_handler)
    endif()
  endforeach()
  add_library(zt::${name} ALIAS zt_${name})
  set_target_properties(zt_${name} PROPERTIES EXPORT_NAME ${name})
  # For the install rules and the pkg-config files.
  set_property(GLOBAL APPEND PROPERTY ZT_MODULES ${name})
  set_property(GLOBAL PROPERTY ZT_MODULE_${name}_MODULES ${A_MODULES})
  set_property(GLOBAL PROPERTY ZT_MODULE_${name}_LIBS ${libs})
  set_property(GLOBAL PROPERTY ZT_MODULE_${name}_HAS_LIB ${srcs})
endfunction()

function(zt_add_demo name)
  cmake_parse_arguments(A "WINDOWED" "RUN_DIR;ENDS_AT_TRAP" "SOURCES;MODULES;LIBS" ${ARGN})
  if(A_WINDOWED)
    add_executable(${name} WIN32 ${A_SOURCES})
  else()
    add_executable(${name} ${A_SOURCES})
  endif()
  foreach(m IN LISTS A_MODULES)
    target_link_libraries(${name} PRIVATE zt_${m})
  endforeach()
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ZT_BIN_DIR}")
  if(NOT A_RUN_DIR)
    set(A_RUN_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(kind console)
  if(A_WINDOWED)
    set(kind windowed)
  endif()
  set(end "exit 0")
  if(A_ENDS_AT_TRAP)
    set(end "trap ${A_ENDS_AT_TRAP}")
  endif()
  # For scripts/build.sh: kind, working directory, program, expected end.
  file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/demos/${name}.run"
       CONTENT "${kind}\n${A_RUN_DIR}\n$<TARGET_FILE:${name}>\n${end}\n")
endfunction()

# Sets <out> to the arguments <prefix><first> ... <prefix><count - 1>, each bracket-quoted, for
# cmake_language(EVAL): passed on that way an empty argument (say, an absent runner) survives,
# where expanding a list would drop it.
macro(zt_quote_argv out first count prefix)
  set(${out} "")
  set(zt_i ${first})
  while(zt_i LESS ${count})
    string(APPEND ${out} " [==[${${prefix}${zt_i}}]==]")
    math(EXPR zt_i "${zt_i} + 1")
  endwhile()
endmacro()

function(zt_add_wine_test name)
  zt_quote_argv(args 1 ${ARGC} ARGV)
  cmake_language(EVAL CODE "add_test(NAME ${name}${args})")
  if(CMAKE_CROSSCOMPILING)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()

function(zt_add_gui_test name)
  set(timeout 300)
  set(first 1)
  if(ARGV1 STREQUAL "TIMEOUT")
    set(timeout ${ARGV2})
    set(first 3)
  endif()
  zt_quote_argv(args ${first} ${ARGC} ARGV)
  cmake_language(EVAL CODE "zt_add_wine_test(${name}${args})")
  set_tests_properties(${name} PROPERTIES LABELS gui SKIP_RETURN_CODE 77 TIMEOUT ${timeout})
endfunction()

function(zt_add_gtest name)
  cmake_parse_arguments(A "" "" "SOURCES;MODULES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  foreach(m IN LISTS A_MODULES)
    target_link_libraries(${name} PRIVATE zt_${m}_checked)
  endforeach()
  target_link_libraries(${name} PRIVATE zt_checkrec ${A_LIBS} GTest::gmock GTest::gtest_main)
  zt_add_wine_test(${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS unit TIMEOUT 600)
endfunction()

# A unit test that needs a display (label gui): skipped when there is none.
function(zt_add_gui_gtest name)
  zt_add_gtest(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE zt_displaymain)
  set_tests_properties(${name} PROPERTIES LABELS gui SKIP_RETURN_CODE 77)
endfunction()

function(zt_add_output_test name)
  cmake_parse_arguments(A "" "TARGET;EXPECTED;WORKING_DIRECTORY;EXIT_CODE" "ARGS" ${ARGN})
  if(NOT DEFINED A_EXIT_CODE)
    set(A_EXIT_CODE 0)
  endif()
  if(NOT A_WORKING_DIRECTORY)
    set(A_WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  string(REPLACE ";" "@@" args "${A_ARGS}")
  get_filename_component(expected "${A_EXPECTED}" ABSOLUTE)
  zt_add_wine_test(${name}
    COMMAND ${CMAKE_COMMAND} "-DPROG=$<TARGET_FILE:${A_TARGET}>" "-DEMU=${ZT_EMULATOR}"
            "-DEXPECTED=${expected}" "-DARGS=${args}" "-DEXIT_CODE=${A_EXIT_CODE}"
            "-DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/${name}.actual"
            -P "${ZT_ROOT}/cmake/run_output_test.cmake"
    WORKING_DIRECTORY "${A_WORKING_DIRECTORY}")
  set_tests_properties(${name} PROPERTIES LABELS output TIMEOUT 300)
endfunction()

# A program built with ThreadSanitizer, with the sources of its modules (and of the modules they
# use) compiled into it, so that every access of theirs is seen: the test fails on any data race.
# Native builds only, and not beside the other sanitizers, which cannot share a program with it.
function(zt_add_tsan_test name)
  if(CMAKE_CROSSCOMPILING OR ZT_SANITIZE OR ZT_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;MODULES" ${ARGN})
  set(srcs ${A_SOURCES})
  set(libs "")
  set(todo ${A_MODULES})
  set(seen "")
  while(todo)
    list(POP_FRONT todo m)
    if(m IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${m})
    get_property(has_lib GLOBAL PROPERTY ZT_MODULE_${m}_HAS_LIB)
    if(has_lib)
      get_target_property(dir zt_${m} SOURCE_DIR)
      get_target_property(msrcs zt_${m} SOURCES)
      foreach(s IN LISTS msrcs)
        get_filename_component(s "${s}" ABSOLUTE BASE_DIR "${dir}")
        list(APPEND srcs "${s}")
      endforeach()
    endif()
    get_property(deps GLOBAL PROPERTY ZT_MODULE_${m}_MODULES)
    get_property(mlibs GLOBAL PROPERTY ZT_MODULE_${m}_LIBS)
    list(APPEND todo ${deps})
    list(APPEND libs ${mlibs})
  endwhile()
  find_package(Threads REQUIRED)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE "${ZT_ROOT}" "${ZT_GEN_INCLUDE_DIR}")
  target_compile_features(${name} PRIVATE cxx_std_17)
  target_compile_options(${name} PRIVATE -fsanitize=thread)
  target_link_options(${name} PRIVATE -fsanitize=thread)
  target_link_libraries(${name} PRIVATE ${libs} Threads::Threads)
  # Without address randomisation: the sanitizer's fixed memory layout cannot start beside the
  # wider randomisation of some kernels.
  find_program(ZT_SETARCH setarch)
  set(run "")
  if(ZT_SETARCH)
    set(run "${ZT_SETARCH}" "${CMAKE_HOST_SYSTEM_PROCESSOR}" -R)
  endif()
  add_test(NAME ${name} COMMAND ${run} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES LABELS unit TIMEOUT 300
                       ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1 exitcode=66")
endfunction()

# Adds the subdirectories of the current directory that exist among the given names.
function(zt_add_existing_subdirs)
  foreach(d IN LISTS ARGN)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${d}/CMakeLists.txt")
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()

# Includes the module fragments <name>.cmake of the current directory that exist.
macro(zt_include_modules)
  foreach(zt_m IN ITEMS ${ARGN})
    include("${CMAKE_CURRENT_SOURCE_DIR}/${zt_m}.cmake" OPTIONAL)
  endforeach()
endmacro()

function(zt_add_fuzzer name)
  if(NOT ZT_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "CORPUS;SECONDS;MAX_LEN" "SOURCES;MODULES;LIBS" ${ARGN})
  if(NOT A_SECONDS)
    set(A_SECONDS 10)
  endif()
  set(max_len "")
  if(A_MAX_LEN)
    set(max_len "-max_len=${A_MAX_LEN}")
  endif()
  add_executable(${name} ${A_SOURCES} "${ZT_ROOT}/tests/support/checkquiet.cpp"
                 "${ZT_ROOT}/tests/support/fuzzfile_posix.cpp")
  target_include_directories(${name} PRIVATE "${ZT_ROOT}/tests/support")
  foreach(m IN LISTS A_MODULES)
    target_link_libraries(${name} PRIVATE zt_${m}_checked)
  endforeach()
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus "${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus")
  set(seeds "")
  if(A_CORPUS)
    get_filename_component(seeds "${A_CORPUS}" ABSOLUTE)
  endif()
  add_test(NAME ${name}
           COMMAND sh -c "mkdir -p '${corpus}' && exec \"$0\" -max_total_time=${A_SECONDS} -timeout=10 -rss_limit_mb=2048 ${max_len} '${corpus}' ${seeds}"
                   $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()
