// SPDX-License-Identifier: Zlib
#include "sys/ztlog.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <vector>

#include "sys/ztassert.h"
#include "sys/detail/ztlog_platform.h"

namespace zt::sys {

namespace {

constexpr int kLineBufLen = 1024;  // a line and its terminator
constexpr int kEllipsisAt = 1020;  // lines this long or longer end in "..." from here
constexpr int kSummaryBufLen = 96;
constexpr std::uint64_t kIntervalsPerMs = 10000;  // 100-ns intervals

const char* const g_pszSummary = "o.LOG %u warning(s), %u error(s) found.";

// The virtual table of this module's implementation objects, recorded by the first one made.
// An implementation object with another table was made by another module's copy of this code
// (or is none of ours): it is reached only through its virtual operations. Logs are made on any
// thread, each storing the same value: an atomic, so that those stores do not race.
std::atomic<const void*> g_pOwnImplTable{nullptr};

// The state of one log. Other logs (possibly of another module, with their own copy of this
// code) are reached only through their virtual operations.
class LogImpl_t final : public Log_t {
 public:
  LogImpl_t(unsigned uFlags, unsigned uMaxHist, const char* pszFile);
  ~LogImpl_t() override;

  void Bind(Log_t* pNew) override;
  void RegisterSrc(Log_t* pSrc, bool bAdd) override;
  void Write(const char* pszText, bool bAssert) override {
    WriteLine(pszText, std::strlen(pszText), bAssert);
  }
  // Write for a line whose length is known.
  void WriteLine(const char* pszText, std::size_t nLen, bool bAssert);

  unsigned m_uFlags;
  Log_t* m_pAppLog = nullptr;  // the application log's implementation object; not owned
  std::vector<Log_t*> m_Srcs;  // logs bound to this one, in the order bound; not owned
  std::FILE* m_pFile = nullptr;
  std::deque<std::string> m_History;  // oldest first
  unsigned m_uMaxHist;
  unsigned m_uWarnings = 0;
  unsigned m_uErrors = 0;

 private:
  void Keep(const char* pszText, std::size_t nLen);
};

// Looks for the end of a stamp joined to a warning or error marker ("] !." / "] x.") anywhere.
void Classify(const char* pszText, bool& bWarning, bool& bError) {
  bWarning = bError = false;
  for (const char* p = std::strchr(pszText, ']'); p; p = std::strchr(p + 1, ']')) {
    if (p[1] != ' ') continue;
    if (p[2] == '!' && p[3] == '.') bWarning = true;
    if (p[2] == 'x' && p[3] == '.') bError = true;
    if (bWarning && bError) return;
  }
}

// Writes "[%06u:%03u] " for uSec and uMs (< 1000) into pszOut; returns its length.
int FormatStamp(char* pszOut, unsigned uSec, unsigned uMs) {
  char szSec[10];
  int nSec = 0;
  do {
    szSec[nSec++] = static_cast<char>('0' + uSec % 10);
    uSec /= 10;
  } while (uSec);
  char* p = pszOut;
  *p++ = '[';
  for (int i = nSec; i < 6; ++i) *p++ = '0';
  while (nSec) *p++ = szSec[--nSec];
  *p++ = ':';
  *p++ = static_cast<char>('0' + uMs / 100);
  *p++ = static_cast<char>('0' + uMs / 10 % 10);
  *p++ = static_cast<char>('0' + uMs % 10);
  *p++ = ']';
  *p++ = ' ';
  *p = '\0';
  return static_cast<int>(p - pszOut);
}

// This module's implementation object behind pImpl, or null when pImpl is another module's.
LogImpl_t* OwnImpl(Log_t* pImpl) {
  const void* pTable = nullptr;
  std::memcpy(&pTable, static_cast<const void*>(pImpl), sizeof pTable);
  return pTable == g_pOwnImplTable.load(std::memory_order_relaxed) ? static_cast<LogImpl_t*>(pImpl)
                                                                   : nullptr;
}

LogImpl_t::LogImpl_t(unsigned uFlags, unsigned uMaxHist, const char* pszFile)
    : m_uFlags(uFlags), m_uMaxHist(uMaxHist) {
  const void* pTable = nullptr;
  std::memcpy(&pTable, static_cast<const void*>(this), sizeof pTable);
  g_pOwnImplTable.store(pTable, std::memory_order_relaxed);
  if ((uFlags & LOG_FILE) && pszFile) m_pFile = std::fopen(pszFile, "w");
}

LogImpl_t::~LogImpl_t() {
  Bind(nullptr);
  while (!m_Srcs.empty()) {
    Log_t* pSrc = m_Srcs.front();
    // Taken off here, before the source unbinds (and removes itself): an entry that would not
    // remove itself (a null one, or a log registered without being bound here) cannot keep this
    // loop going.
    m_Srcs.erase(std::remove(m_Srcs.begin(), m_Srcs.end(), pSrc), m_Srcs.end());
    if (pSrc) pSrc->Bind(nullptr);
  }
  char szLine[kSummaryBufLen];
  std::snprintf(szLine, sizeof szLine, g_pszSummary, m_uWarnings, m_uErrors);
  Write(szLine, false);
  if (m_pFile) std::fclose(m_pFile);
}

void LogImpl_t::Bind(Log_t* pNew) {
  if (pNew == this || pNew == m_pAppLog) return;
  if (m_pAppLog) m_pAppLog->RegisterSrc(this, false);
  m_pAppLog = pNew;
  if (!pNew) return;
  pNew->RegisterSrc(this, true);
  for (const std::string& strLine : m_History) pNew->Write(strLine.c_str(), false);
  std::deque<std::string>().swap(m_History);
}

void LogImpl_t::RegisterSrc(Log_t* pSrc, bool bAdd) {
  ZT_CHECK(pSrc);
  if (bAdd)
    m_Srcs.push_back(pSrc);
  else
    m_Srcs.erase(std::remove(m_Srcs.begin(), m_Srcs.end(), pSrc), m_Srcs.end());
}

void LogImpl_t::WriteLine(const char* pszText, std::size_t nLen, bool bAssert) {
  if (bAssert) ZT_CHECK_FAIL(pszText);
  bool bWarning, bError;
  Classify(pszText, bWarning, bError);
  if ((m_uFlags & LOG_ASSERT) && (bWarning || bError)) ZT_CHECK_FAIL(pszText);
  if (m_pAppLog) {
    // The application log keeps, writes and counts the line itself.
    m_pAppLog->Write(pszText, false);
    return;
  }
  if (m_uFlags & LOG_HISTORY) Keep(pszText, nLen);
  if (m_pFile) {
    // Every finished line reaches the system at once; a failed write (a full disk) leaves the
    // other outputs and the counts as they are.
    std::fwrite(pszText, 1, nLen, m_pFile);
    std::fputc('\n', m_pFile);
    std::fflush(m_pFile);
  }
  if (m_uFlags & LOG_STDOUT) std::puts(pszText);
  if (m_uFlags & LOG_DEBUGGER) {
    platform::DebuggerOutput(pszText);
    platform::DebuggerOutput("\n");
  }
  if (bWarning) ++m_uWarnings;
  if (bError) ++m_uErrors;
}

void LogImpl_t::Keep(const char* pszText, std::size_t nLen) {
  if (m_History.size() > m_uMaxHist) {
    // The oldest line makes room, and its storage is reused for the newest.
    std::string strLine = std::move(m_History.front());
    m_History.pop_front();
    strLine.assign(pszText, nLen);
    m_History.push_back(std::move(strLine));
  } else {
    m_History.emplace_back(pszText, nLen);
  }
}

// Formats the message into pszOut (nSpace characters, terminator included), cut to fit; returns
// its length. A text without conversions and a lone "%s" are copied as they are, which is what the
// formatter would give, only faster; everything else goes through vsnprintf, which cuts and
// terminates on both runtimes (MinGW's C99 printf).
int FormatMessage(char* pszOut, int nSpace, const char* pszFmt, std::va_list Args) {
  const char* pszPlain = nullptr;
  if (pszFmt[0] == '%' && pszFmt[1] == 's' && pszFmt[2] == '\0') {
    std::va_list Peek;
    va_copy(Peek, Args);
    pszPlain = va_arg(Peek, const char*);  // null goes to the formatter, as it is printed there
    va_end(Peek);
  } else if (!std::strchr(pszFmt, '%')) {
    pszPlain = pszFmt;
  }
  if (pszPlain) {
    const std::size_t nLen = ::strnlen(pszPlain, static_cast<std::size_t>(nSpace - 1));
    std::memcpy(pszOut, pszPlain, nLen);
    pszOut[nLen] = '\0';
    return static_cast<int>(nLen);
  }
  // A conversion the formatter cannot make (glibc: a wide character the C locale lacks, a line
  // beyond INT_MAX characters) fails the whole call, but what it wrote before stays, terminated:
  // the line keeps that, its marker included, rather than losing its message. The two
  // terminators bound it should a runtime leave none.
  pszOut[0] = '\0';
  pszOut[nSpace - 1] = '\0';
  std::vsnprintf(pszOut, static_cast<std::size_t>(nSpace), pszFmt, Args);
  // The length up to the terminator: a "%c" of 0 ends the line there.
  return static_cast<int>(std::strlen(pszOut));
}

}  // namespace

Log_t::Log_t(unsigned uFlags, unsigned uMaxHist, const char* pszFile)
    : m_pImpl(new LogImpl_t(uFlags, uMaxHist, pszFile)) {
  ZT_CHECK_IMPL();
}

Log_t::Log_t() : m_pImpl(nullptr) {}

Log_t::~Log_t() { delete m_pImpl; }

Log_t::Log_t(Log_t&& Other) noexcept : m_pImpl(Other.m_pImpl) {
  Other.m_pImpl = nullptr;
}

Log_t& Log_t::operator=(Log_t&& Other) noexcept {
  if (this != &Other) {
    delete m_pImpl;
    m_pImpl = Other.m_pImpl;
    Other.m_pImpl = nullptr;
  }
  return *this;
}

bool Log_t::IsValid() const { return m_pImpl != nullptr; }

void Log_t::Bind(Log_t* pAppLog) {
  ZT_CHECK_IMPL_RET();
  // The implementation objects are what is bound: the only data read from the other log.
  m_pImpl->Bind(pAppLog ? pAppLog->m_pImpl : nullptr);
}

void Log_t::RegisterSrc(Log_t* pSrc, bool bAdd) {
  ZT_CHECK_IMPL_RET();
  m_pImpl->RegisterSrc(pSrc, bAdd);
}

void Log_t::Write(const char* pszText, bool bAssert) {
  ZT_CHECK_IMPL_RET();
  m_pImpl->Write(pszText, bAssert);
}

void Log_t::Printf(const char* pszFmt, ...) {
  ZT_CHECK_IMPL_RET();
  // Full 64-bit difference; the milliseconds wrap after 2^32 like a 32-bit tick count.
  const std::uint64_t uElapsed = platform::CurrentTime() - platform::ProcessCreationTime();
  const auto uMs = static_cast<std::uint32_t>(uElapsed / kIntervalsPerMs);

  char szBuf[kLineBufLen];
  const int nStamp = FormatStamp(szBuf, uMs / 1000, uMs % 1000);
  std::va_list Args;
  va_start(Args, pszFmt);
  int nLen = nStamp + FormatMessage(szBuf + nStamp, kLineBufLen - nStamp, pszFmt, Args);
  va_end(Args);

  if (nLen >= kEllipsisAt) {
    std::memcpy(szBuf + kEllipsisAt, "...", 4);
    nLen = kEllipsisAt + 3;
  }
  while (szBuf[nLen - 1] == '\r' || szBuf[nLen - 1] == '\n') szBuf[--nLen] = '\0';
  bool bAssert = false;
  if (szBuf[nLen - 1] == '@') {
    szBuf[--nLen] = '\0';
    bAssert = true;
  }
  if (LogImpl_t* pOwn = OwnImpl(m_pImpl))
    pOwn->WriteLine(szBuf, static_cast<std::size_t>(nLen), bAssert);  // the length is known
  else
    m_pImpl->Write(szBuf, bAssert);  // another module's log: its own code writes the line
}

// The views read the implementation's state directly, which only this module's own objects allow.
unsigned Log_t::Warnings() const {
  ZT_CHECK_IMPL_RET(0);
  ZT_CHECK_RETV(OwnImpl(m_pImpl), 0);
  return OwnImpl(m_pImpl)->m_uWarnings;
}

unsigned Log_t::Errors() const {
  ZT_CHECK_IMPL_RET(0);
  ZT_CHECK_RETV(OwnImpl(m_pImpl), 0);
  return OwnImpl(m_pImpl)->m_uErrors;
}

unsigned Log_t::HistoryCount() const {
  ZT_CHECK_IMPL_RET(0);
  ZT_CHECK_RETV(OwnImpl(m_pImpl), 0);
  return static_cast<unsigned>(OwnImpl(m_pImpl)->m_History.size());
}

const char* Log_t::HistoryLine(unsigned uIndex) const {
  ZT_CHECK_IMPL_RET(nullptr);
  ZT_CHECK_RETV(OwnImpl(m_pImpl), nullptr);
  const std::deque<std::string>& History = OwnImpl(m_pImpl)->m_History;
  return uIndex < History.size() ? History[uIndex].c_str() : nullptr;
}

namespace {

bool g_bDefaultEnded = false;

// The default log; the moment it starts to be destroyed, GetLog() turns to the ended log.
class DefaultLog_t final : public Log_t {
 public:
  DefaultLog_t() : Log_t(LOG_HISTORY, 1024, "zt.log") {}
  ~DefaultLog_t() override { g_bDefaultEnded = true; }
};

// What GetLog() hands out after the end: a log without implementation, never destroyed.
class EndedLog_t final : public Log_t {};

}  // namespace

Log_t& GetLog() {
  if (g_bDefaultEnded) {
    alignas(EndedLog_t) static unsigned char s_acEnded[sizeof(EndedLog_t)];
    static EndedLog_t* const s_pEnded = new (s_acEnded) EndedLog_t;
    return *s_pEnded;
  }
  static DefaultLog_t s_DefaultLog;
  return s_DefaultLog;
}

}  // namespace zt::sys
