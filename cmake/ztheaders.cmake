# SPDX-License-Identifier: Zlib
# The public headers (installed, and documented by the 'docs' target), by path from the
# repository root, and the internal ones a public header includes (installed, not documented).
set(ZT_PUBLIC_HEADERS
  sys/ztassert.h sys/ztdll.h sys/ztfiledir.h sys/ztlog.h sys/ztmemmgr.h
  ut/ztstrut.h ut/ztxmldoc.h
  ras/ztbitblt.h ras/ztbmffnt.h ras/ztdraw.h ras/ztmath.h ras/ztpixel.h ras/ztrle8blt.h
  ras/ztrle8enc.h ras/zttgaldr.h
  rap/ztconwin.h rap/ztconwin_loop.h rap/ztsurfcl.h rap/ztwinapp.h)
set(ZT_SUPPORT_HEADERS sys/ztdebugbreak.h ras/detail/ztclip.h ras/detail/ztcpu.h)
