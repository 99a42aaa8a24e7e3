# SPDX-License-Identifier: Zlib
# Install rules: the public headers below include/zt, the static module libraries, ztLogDll, the
# CMake package zt (targets zt::<module>) and one pkg-config file zt-<module>.pc per module.
include(CMakePackageConfigHelpers)
include(cmake/ztheaders.cmake)

foreach(h IN LISTS ZT_PUBLIC_HEADERS ZT_SUPPORT_HEADERS)
  get_filename_component(d "${h}" DIRECTORY)
  install(FILES "${ZT_ROOT}/${h}" DESTINATION "${ZT_INSTALL_INCLUDEDIR}/${d}" COMPONENT devel)
endforeach()
install(FILES "${ZT_GEN_INCLUDE_DIR}/sys/ztversion.h" DESTINATION "${ZT_INSTALL_INCLUDEDIR}/sys"
        COMPONENT devel)
# The function types of ztLogDll's exports.
install(FILES "${ZT_ROOT}/demos/ztlog/dll.h" DESTINATION "${ZT_INSTALL_INCLUDEDIR}/ztlogdll"
        COMPONENT devel)

get_property(zt_modules GLOBAL PROPERTY ZT_MODULES)
set(zt_targets zt_tinyxml)
foreach(m IN LISTS zt_modules)
  list(APPEND zt_targets zt_${m})
endforeach()
install(TARGETS ${zt_targets} EXPORT zt-targets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT devel)
set_target_properties(ztLogDll PROPERTIES EXPORT_NAME ztLogDll)
# dll.h includes "sys/ztlog.h": a program that links the library alone needs zt's include root too.
target_include_directories(ztLogDll INTERFACE
  "$<BUILD_INTERFACE:${ZT_ROOT}/demos/ztlog;${ZT_ROOT};${ZT_GEN_INCLUDE_DIR}>"
  "$<INSTALL_INTERFACE:${ZT_INSTALL_INCLUDEDIR}/ztlogdll;${ZT_INSTALL_INCLUDEDIR}>")
install(TARGETS ztLogDll EXPORT zt-targets
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT runtime
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT runtime
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT devel)

list(JOIN zt_modules " " ZT_MODULE_LIST)
string(APPEND ZT_MODULE_LIST " ztLogDll")
set(zt_cmakedir "${CMAKE_INSTALL_LIBDIR}/cmake/zt")
install(EXPORT zt-targets NAMESPACE zt:: DESTINATION "${zt_cmakedir}" COMPONENT devel)
# The build folder holds zt-config.cmake as well, which a consumer finds there (zt_DIR or
# CMAKE_PREFIX_PATH naming the build folder): the targets it loads have to be beside it.
export(EXPORT zt-targets NAMESPACE zt:: FILE "${PROJECT_BINARY_DIR}/zt-targets.cmake")
configure_package_config_file("${ZT_ROOT}/cmake/zt-config.cmake.in"
  "${PROJECT_BINARY_DIR}/zt-config.cmake" INSTALL_DESTINATION "${zt_cmakedir}")
# Before 1.0.0 a minor version may change the interface: 0.9.x satisfies a request for 0.9 only.
write_basic_package_version_file("${PROJECT_BINARY_DIR}/zt-config-version.cmake"
  COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/zt-config.cmake" "${PROJECT_BINARY_DIR}/zt-config-version.cmake"
        DESTINATION "${zt_cmakedir}" COMPONENT devel)

# pkg-config: paths relative to the file's own folder, so the prefix can move.
set(zt_pcdir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
file(RELATIVE_PATH zt_pc_up "/root/${zt_pcdir}" "/root")
function(zt_pc_libs out)
  set(r "")
  foreach(l IN LISTS ARGN)
    if(l MATCHES "^-")
      string(APPEND r " ${l}")
    else()
      string(APPEND r " -l${l}")   # a system library or zt's own (zt_tinyxml)
    endif()
  endforeach()
  set(${out} "${r}" PARENT_SCOPE)
endfunction()
foreach(m IN LISTS zt_modules)
  get_property(deps GLOBAL PROPERTY ZT_MODULE_${m}_MODULES)
  get_property(libs GLOBAL PROPERTY ZT_MODULE_${m}_LIBS)
  get_property(haslib GLOBAL PROPERTY ZT_MODULE_${m}_HAS_LIB)
  list(TRANSFORM deps PREPEND "zt-")
  list(JOIN deps " " requires)
  set(own "")
  if(haslib)
    set(own " -lzt_${m}")
  endif()
  zt_pc_libs(extra ${libs})
  if(m STREQUAL "ztwinapp" AND ZT_BACKEND STREQUAL "win32")
    string(APPEND extra " -Wl,-u,${ZT_WINMAIN_SYMBOL}")
  endif()
  file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/pkgconfig/zt-${m}.pc" CONTENT
"prefix=\${pcfiledir}/${zt_pc_up}
includedir=\${prefix}/${ZT_INSTALL_INCLUDEDIR}
libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}

Name: zt-${m}
Description: zt module ${m}
Version: ${PROJECT_VERSION}
Requires: ${requires}
Cflags: -I\${includedir}
Libs: -L\${libdir}${own}${extra}
")
  install(FILES "${PROJECT_BINARY_DIR}/pkgconfig/zt-${m}.pc" DESTINATION "${zt_pcdir}" COMPONENT devel)
endforeach()
