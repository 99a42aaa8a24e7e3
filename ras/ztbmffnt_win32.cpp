// SPDX-License-Identifier: Zlib
// ftell's long is 32 bits here: past 2 GiB it gives a wrapped position. _ftelli64 does not.
#include <stdio.h>

#include "ras/detail/ztbmffnt_platform.h"

namespace zt::ras::platform {

std::int64_t BmfTell(std::FILE* pIn) { return static_cast<std::int64_t>(::_ftelli64(pIn)); }

}  // namespace zt::ras::platform
