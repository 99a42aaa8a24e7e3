# SPDX-License-Identifier: Zlib
# Image and font loading: the TGA loader and the BMF font, two independent modules.
zt_add_module(zttgaldr
  SOURCES zttgaldr.cpp
  MODULES ztassert)
zt_add_module(ztbmffnt
  SOURCES ztbmffnt.cpp
  MODULES ztassert)
# The channel exchange loops of the TGA loader are written for the compiler's vectoriser, which
# -O2 leaves mostly off; optimised builds get -O3 for that file.
set_source_files_properties(zttgaldr.cpp PROPERTIES COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-O3>")
