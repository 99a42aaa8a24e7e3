// SPDX-License-Identifier: Zlib
// Must not compile: a standard header after the memory manager's header.
#include "sys/ztmemmgr.h"
#include <vector>

int main() { return static_cast<int>(std::vector<int>(1).size()); }
