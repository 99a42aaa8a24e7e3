# SPDX-License-Identifier: Zlib
# Builds the consumer project in project/ one way (MODE: subdir, fetch, package, or buildtree:
# the package of zt's build folder itself) in WORK with the compiler of this build (TOOLCHAIN,
# GENERATOR), runs its programs (through EMU when set) and checks what a consumer must see: only
# what it links is built, none of zt's tests, and for an installed zt the CMake package and the
# pkg-config files.
cmake_minimum_required(VERSION 3.25)
set(proj "${CMAKE_CURRENT_LIST_DIR}/project")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${cmd}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# Runs a consumer program (the command after the two names) and stops unless it printed expected,
# its line ends taken as LF.
function(expect_output what expected)
  run(${ARGN})
  string(REPLACE "\r\n" "\n" out "${out}")
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "${what} printed:\n${out}expected:\n${expected}")
  endif()
endfunction()

set(consume "${MODE}")
if(MODE STREQUAL "buildtree")
  set(consume package)
endif()
set(cfg -S "${proj}" -B "${WORK}/build" -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=Release
        "-DZT_CONSUME=${consume}")
if(TOOLCHAIN)
  list(APPEND cfg "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
endif()
if(MODE STREQUAL "subdir")
  list(APPEND cfg "-DZT_SOURCE=${SRC}")
elseif(MODE STREQUAL "buildtree")
  list(APPEND cfg "-Dzt_DIR=${ZT_BUILD}")
elseif(MODE MATCHES "^fetch")
  # The committed state of the local clone, as a consumer would fetch it.
  run(git -C "${SRC}" rev-parse HEAD)
  string(STRIP "${out}" head)
  list(APPEND cfg "-DZT_GIT=${SRC}" "-DZT_GIT_TAG=${head}")
  if(MODE STREQUAL "fetch-notinyxml")
    list(APPEND cfg -DZT_TINYXML_FETCH=OFF)
  endif()
else()
  run("${CMAKE_COMMAND}" --install "${ZT_BUILD}" --prefix "${WORK}/prefix")
  # zt_DIR rather than CMAKE_PREFIX_PATH: a cross toolchain re-roots the prefix path.
  list(APPEND cfg "-Dzt_DIR=${WORK}/prefix/lib/cmake/zt")
  foreach(f include/zt/sys/ztlog.h include/zt/sys/ztversion.h include/zt/ras/detail/ztclip.h include/zt/ras/ztpixel.h
            lib/cmake/zt/zt-config.cmake lib/cmake/zt/zt-config-version.cmake
            lib/pkgconfig/zt-ztxmldoc.pc)
    if(NOT EXISTS "${WORK}/prefix/${f}")
      message(FATAL_ERROR "not installed: ${f}")
    endif()
  endforeach()
  file(GLOB_RECURSE internal "${WORK}/prefix/include/*_platform.h" "${WORK}/prefix/include/*_x11.h"
       "${WORK}/prefix/include/*_core.h")
  if(internal)
    message(FATAL_ERROR "internal headers installed: ${internal}")
  endif()
endif()
run("${CMAKE_COMMAND}" ${cfg})
if(MODE STREQUAL "fetch-notinyxml")
  # Without TinyXML (none in the clone, no fetching): the other modules build, and building
  # zt::ztxmldoc stops with what to do.
  run("${CMAKE_COMMAND}" --build "${WORK}/build" --target strapp)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/build" --target xmlapp
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT "${out}${err}" MATCHES "zt::ztxmldoc needs the TinyXML sources.*ZT_TINYXML_DIR")
    message(FATAL_ERROR "building xmlapp without TinyXML (${rc}):\n${out}\n${err}")
  endif()
  message(STATUS "consumer (${MODE}): the other modules built, zt::ztxmldoc said what to do")
  return()
endif()
run("${CMAKE_COMMAND}" --build "${WORK}/build" -j 4)

# Only what the programs link: no other module, no zt program, test or library.
file(GLOB_RECURSE built RELATIVE "${WORK}/build" "${WORK}/build/*ztconwin*.a" "${WORK}/build/*ztwinapp*.a"
     "${WORK}/build/*ztLogDll*" "${WORK}/build/*_checked*.a" "${WORK}/build/*gtest*.a")
list(FILTER built EXCLUDE REGEX "^_deps/[^/]*-src/")
list(FILTER built EXCLUDE REGEX "^ztLogDll\\.dll$")   # the package's, copied beside dllapp
if(built)
  message(FATAL_ERROR "built beside what the consumer links: ${built}")
endif()
run(ctest --test-dir "${WORK}/build" -N)
if(NOT out MATCHES "Total Tests: 1\n")
  message(FATAL_ERROR "the consumer's enable_testing() sees other tests:\n${out}")
endif()

set(emu "")
if(EMU)
  set(emu "${EMU}")
endif()
set(expected "zt 0.9.0: 4 token(s), -in a.xml\n")
if(NOT consume STREQUAL "package")
  string(APPEND expected "NDEBUG: checks off, null key answered\n")
endif()
expect_output(strapp "${expected}" ${emu} "${WORK}/build/strapp${SUFFIX}" -in a.xml -v)
expect_output(xmlapp "2 files, the second of 34 bytes\n" ${emu} "${WORK}/build/xmlapp${SUFFIX}")
expect_output(rasapp "22 red pixels, 11 blitted, 11 drawn from the sprite\n"
              ${emu} "${WORK}/build/rasapp${SUFFIX}")
if(consume STREQUAL "package")
  expect_output(dllapp "SomeDllFunc(41) = 42\n" ${emu} "${WORK}/build/dllapp${SUFFIX}")
endif()

if(MODE STREQUAL "package")
  file(READ "${WORK}/build/cxx.txt" cxx)
  file(READ "${WORK}/build/ztlogdll.txt" dll)
  if(NOT EXISTS "${dll}" OR NOT dll MATCHES "^${WORK}/prefix/")
    message(FATAL_ERROR "zt::ztLogDll names no installed file: ${dll}")
  endif()
  # Each installed public header compiles on its own, with nothing but the installed include path
  # (the memory manager's header last, as it asks), without a warning, with and without NDEBUG.
  file(GLOB headers RELATIVE "${WORK}/prefix/include/zt" "${WORK}/prefix/include/zt/*/*.h")
  list(REMOVE_ITEM headers sys/ztmemmgr.h)
  list(APPEND headers sys/ztmemmgr.h)
  foreach(h IN LISTS headers)
    file(WRITE "${WORK}/header.cpp" "#include \"${h}\"\n#include \"${h}\"\nint main() { return 0; }\n")
    foreach(ndebug "" -DNDEBUG)
      run("${cxx}" -std=c++17 -fsyntax-only -Wall -Wextra -Werror ${ndebug} "-I${WORK}/prefix/include/zt"
          "${WORK}/header.cpp")
    endforeach()
  endforeach()
  set(all "")
  foreach(h IN LISTS headers)
    string(APPEND all "#include \"${h}\"\n")
  endforeach()
  file(WRITE "${WORK}/headers.cpp" "${all}int main() { return 0; }\n")
  run("${cxx}" -std=c++17 -fsyntax-only -Wall -Wextra "-I${WORK}/prefix/include/zt" "${WORK}/headers.cpp")
  set(ENV{PKG_CONFIG_PATH} "${WORK}/prefix/lib/pkgconfig")
  run(pkg-config --cflags --libs zt-ztlog zt-ztxmldoc)
  string(STRIP "${out}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(static "")
  if(SUFFIX)
    set(static -static)
  endif()
  run("${cxx}" -std=c++17 "${proj}/xmlapp.cpp" -o "${WORK}/xmlapp_pc${SUFFIX}" ${flags} ${static})
  expect_output("xmlapp built with pkg-config" "2 files, the second of 34 bytes\n"
                ${emu} "${WORK}/xmlapp_pc${SUFFIX}")
endif()
message(STATUS "consumer (${MODE}) built and ran")
