# SPDX-License-Identifier: Zlib
# Raster primitives and RLE8 sprites. All but the encoder are header-only.
zt_add_module(ztdraw MODULES ztassert)    # ztdraw.h: DrawLine, DrawCircle, Off_t
zt_add_module(ztbitblt MODULES ztassert)  # ztbitblt.h: BitBlt, PxFmt888_t
zt_add_module(ztmath)                     # ztmath.h: Vec2_t, Range2_t
# ztrle8enc.h/.cpp: Rle8Enc_t; ztrle8blt.h: Rle8Blt
zt_add_module(ztrle8 SOURCES ztrle8enc.cpp MODULES ztassert)
