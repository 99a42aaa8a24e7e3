// SPDX-License-Identifier: Zlib
// Shared by the TGA and BMF tests: byte blocks and scratch files in the test's temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zt::test {

using Bytes_t = std::vector<std::uint8_t>;

inline std::string TempPath(const char* pszName) { return testing::TempDir() + pszName; }

inline void WriteFile(const std::string& strPath, const Bytes_t& Bytes) {
  std::FILE* pOut = std::fopen(strPath.c_str(), "wb");
  ASSERT_NE(pOut, nullptr) << strPath;
  if (!Bytes.empty()) {
    EXPECT_EQ(std::fwrite(Bytes.data(), Bytes.size(), 1, pOut), 1u);
  }
  std::fclose(pOut);
}

}  // namespace zt::test
