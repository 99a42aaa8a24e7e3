// What the XML document's load tests share: the reports of a failed load and temporary files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zt::test {

inline constexpr char kLoadFailed[] = "0 && \"ptrDoc->LoadFile(pszFile)\" \"<return>\"";
inline constexpr char kParseFailed[] = "0 && \"!ptrDoc->Error()\" \"<return>\"";

// A file in the current directory, removed again at the end of the test.
class TempFile_t {
 public:
  TempFile_t(const char* pszName, const std::string& strData) : m_strName(pszName) {
    std::FILE* pFile = std::fopen(pszName, "wb");
    EXPECT_NE(pFile, nullptr);
    if (!pFile) return;
    std::fwrite(strData.data(), 1, strData.size(), pFile);
    std::fclose(pFile);
  }
  ~TempFile_t() { std::remove(m_strName.c_str()); }
  TempFile_t(const TempFile_t&) = delete;
  TempFile_t& operator=(const TempFile_t&) = delete;
  const char* Name() const { return m_strName.c_str(); }

 private:
  std::string m_strName;
};

}  // namespace zt::test
