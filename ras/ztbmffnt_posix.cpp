// SPDX-License-Identifier: Zlib
// off_t is 64 bits on the builds served here; ftello reports a position it cannot hold.
#include <stdio.h>

#include "ras/detail/ztbmffnt_platform.h"

namespace zt::ras::platform {

std::int64_t BmfTell(std::FILE* pIn) { return static_cast<std::int64_t>(::ftello(pIn)); }

}  // namespace zt::ras::platform
