# Linking this module replaces the program's global allocation and release operators.
zt_add_module(ztmemmgr SOURCES ztmemmgr.cpp)
