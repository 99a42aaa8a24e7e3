// SPDX-License-Identifier: Zlib
// The platform call of the TGA loader; one implementation per backend (zttgaldr_win32.cpp,
// zttgaldr_posix.cpp).
#pragma once

#include <cstdint>
#include <cstdio>

namespace zt::ras::platform {

// The position of pIn in bytes, in 64 bits whatever the width of long; -1 when it is not known.
std::int64_t TgaTell(std::FILE* pIn);

}  // namespace zt::ras::platform
