// SPDX-License-Identifier: Zlib
// Helpers shared by the log tests: reading a log's history and files, taking lines apart.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "sys/ztlog.h"

namespace zt::test {

// The kept lines of Log, oldest first.
inline std::vector<std::string> History(const zt::sys::Log_t& Log) {
  std::vector<std::string> vLines;
  for (unsigned u = 0; u < Log.HistoryCount(); ++u) vLines.push_back(Log.HistoryLine(u));
  return vLines;
}

// Length of the stamp "[" 6+ digits ":" 3 digits "] " at the start of strLine, or 0 if none.
inline size_t StampLength(const std::string& strLine) {
  size_t i = 0;
  if (strLine.size() < 13 || strLine[i++] != '[') return 0;
  while (i < strLine.size() && strLine[i] >= '0' && strLine[i] <= '9') ++i;
  if (i < 7 || i + 6 > strLine.size() || strLine[i] != ':') return 0;
  for (size_t j = i + 1; j < i + 4; ++j)
    if (strLine[j] < '0' || strLine[j] > '9') return 0;
  if (strLine[i + 4] != ']' || strLine[i + 5] != ' ') return 0;
  return i + 6;
}

// The stamp as milliseconds since the process was created (the line must carry a stamp).
inline unsigned long long StampMs(const std::string& strLine) {
  const size_t nColon = strLine.find(':');
  return std::stoull(strLine.substr(1, nColon - 1)) * 1000 +
         std::stoull(strLine.substr(nColon + 1, 3));
}

// The message behind the stamp; the whole line when it has none.
inline std::string Message(const std::string& strLine) { return strLine.substr(StampLength(strLine)); }

inline std::vector<std::string> Messages(const std::vector<std::string>& vLines) {
  std::vector<std::string> vMsgs;
  for (const std::string& str : vLines) vMsgs.push_back(Message(str));
  return vMsgs;
}

// The whole file read in text mode ("\r\n" -> "\n" on Win32); empty if it cannot be opened.
inline std::string ReadFile(const char* pszPath) {
  std::string strText;
  if (std::FILE* pFile = std::fopen(pszPath, "r")) {
    char szChunk[4096];
    size_t n;
    while ((n = std::fread(szChunk, 1, sizeof szChunk, pFile)) > 0) strText.append(szChunk, n);
    std::fclose(pFile);
  }
  return strText;
}

inline bool FileExists(const char* pszPath) {
  std::FILE* pFile = std::fopen(pszPath, "r");
  if (pFile) std::fclose(pFile);
  return pFile != nullptr;
}

// The lines of a text, without their line ends.
inline std::vector<std::string> SplitLines(const std::string& strText) {
  std::vector<std::string> vLines;
  size_t nStart = 0;
  for (size_t nEnd; (nEnd = strText.find('\n', nStart)) != std::string::npos; nStart = nEnd + 1)
    vLines.push_back(strText.substr(nStart, nEnd - nStart));
  if (nStart < strText.size()) vLines.push_back(strText.substr(nStart));
  return vLines;
}

}  // namespace zt::test
