// SPDX-License-Identifier: Zlib
// Records the module check reports that the checked module flavours route to
// zt_test_check_handler (see ZT_CHECK_HANDLER in sys/ztassert.h).
#pragma once

#include <string>
#include <vector>

namespace zt::test {

struct CheckReport_t {
  std::string strExp;
  std::string strFile;
  int nLine = 0;
  std::string strFunc;
};

// While a recorder lives, reports are collected in it; a report with no recorder alive fails
// the running test, since no check should fire unnoticed.
class CheckRecorder_t {
 public:
  CheckRecorder_t();
  ~CheckRecorder_t();
  CheckRecorder_t(const CheckRecorder_t&) = delete;
  CheckRecorder_t& operator=(const CheckRecorder_t&) = delete;

  const std::vector<CheckReport_t>& Reports() const { return m_vReports; }
  // The expression texts, in the order reported.
  std::vector<std::string> Texts() const;
  void Clear() { m_vReports.clear(); }

  void Add(CheckReport_t Report) { m_vReports.push_back(std::move(Report)); }

 private:
  std::vector<CheckReport_t> m_vReports;
  CheckRecorder_t* m_pOuter;
};

}  // namespace zt::test

void zt_test_check_handler(const char* pszExp, const char* pszFile, int nLine, const char* pszFunc);
