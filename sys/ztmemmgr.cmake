# SPDX-License-Identifier: Zlib
# Linking this module replaces the program's global allocation and release operators.
zt_add_module(ztmemmgr SOURCES ztmemmgr.cpp)

set(anchor zt_memmgr_anchor)
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(anchor _${anchor})  # C names carry an underscore in 32-bit Windows objects
endif()
foreach(t IN ITEMS zt_ztmemmgr zt_ztmemmgr_checked)
  if(TARGET ${t})
    # A program that calls none of the module's functions still gets its operators: where they
    # are defined before the library is searched (the sanitizers' runtime has weak ones), nothing
    # else would pull the module in.
    target_link_options(${t} INTERFACE "LINKER:-u,${anchor}")
    # A leak checker has to see every leak the source makes: GCC would drop a new-expression whose
    # result goes unused, and with it the leak. Clang drops such a leak too, and a block allocated
    # and released in one function (a local std::vector's storage), unless the operators are no
    # built-ins to it: it has no narrower option.
    target_compile_options(${t} INTERFACE $<$<CXX_COMPILER_ID:GNU>:-fno-allocation-dce>
                                          $<$<CXX_COMPILER_ID:Clang,AppleClang>:-fno-builtin>)
  endif()
endforeach()
