# Target 'docs': the API reference of the public headers, by doxygen (Debian package doxygen),
# in <build>/docs/html. Any warning, an undocumented public name among them, fails it.
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
  message(FATAL_ERROR "zt: the 'docs' target needs doxygen (Debian package doxygen); "
          "install it or configure with -DZT_BUILD_DOCS=OFF.")
endif()
include(cmake/ztheaders.cmake)
set(ZT_DOCS_DIR "${PROJECT_BINARY_DIR}/docs")
set(ZT_DOCS_INPUT "${ZT_GEN_INCLUDE_DIR}/sys/ztversion.h")
foreach(h IN LISTS ZT_PUBLIC_HEADERS)
  string(APPEND ZT_DOCS_INPUT " ${ZT_ROOT}/${h}")
endforeach()
configure_file("${ZT_ROOT}/docs/Doxyfile.in" "${ZT_DOCS_DIR}/Doxyfile" @ONLY)
set(zt_docs_deps "")
foreach(h IN LISTS ZT_PUBLIC_HEADERS)
  list(APPEND zt_docs_deps "${ZT_ROOT}/${h}")
endforeach()
add_custom_command(OUTPUT "${ZT_DOCS_DIR}/html/index.html"
  COMMAND "${CMAKE_COMMAND}" -E rm -f "${ZT_DOCS_DIR}/warnings.log"
  COMMAND Doxygen::doxygen "${ZT_DOCS_DIR}/Doxyfile"
  DEPENDS ${zt_docs_deps} "${ZT_DOCS_DIR}/Doxyfile" "${ZT_ROOT}/docs/doxyfilter.py"
  WORKING_DIRECTORY "${ZT_DOCS_DIR}"
  COMMENT "API reference (doxygen) in ${ZT_DOCS_DIR}/html"
  VERBATIM)
add_custom_target(docs DEPENDS "${ZT_DOCS_DIR}/html/index.html")

# CI: the reference is built by a test of the native build, so that a warning fails the run.
if(ZT_BUILD_TESTS AND NOT CMAKE_CROSSCOMPILING AND NOT ZT_SANITIZE)
  add_test(NAME docs COMMAND "${CMAKE_COMMAND}" --build "${PROJECT_BINARY_DIR}" --target docs)
  set_tests_properties(docs PROPERTIES LABELS docs TIMEOUT 300)
endif()
