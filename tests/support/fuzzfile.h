// SPDX-License-Identifier: Zlib
// For the fuzz targets: an input as a file, so that a loader's file entry point reads the same
// bytes as its memory one.
#pragma once
#include <cstddef>

namespace zt::test {

// Writes nSize bytes at pData into this process's one scratch file (replacing what it held) and
// returns a path that opens it, or null when the file cannot be written. Nothing is left behind
// when the process ends.
const char* FuzzFile(const void* pData, std::size_t nSize);

}  // namespace zt::test
