# XML query document over TinyXML (built from Debian's sources, see third_party/). Portable.
zt_add_module(ztxmldoc
  SOURCES ztxmldoc.cpp
  MODULES ztstrut ztassert
  LIBS    zt_tinyxml)
