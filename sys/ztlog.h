// Log: stamped lines to an in-memory history, a file, standard output and the debugger's output,
// warning and error counts, and binding of one log (say, a DLL's) to the log of the program.
//
// A line made by Printf is "[SSSSSS:mmm] " (whole seconds since the process was created, at least
// six digits, and the milliseconds within that second) followed by the message. Messages start with a level marker: "o."
// information, "!." warning, "x." error. A line that contains "] !." is counted as a warning, one
// that contains "] x." as an error. A message that ends in "@" is written without it and reports
// an assertion failure.
//
// Binding: Bind(&AppLog) hands this log's history to AppLog and sends every later line there.
// Logs of different modules (a program and the DLLs it loads) talk to each other only through the
// four virtual operations below, so the layout of Log_t (virtual table pointer, then m_pImpl) and
// the slot order destructor, Bind, RegisterSrc, Write must not change.
//
// Outputs: the debugger's output is OutputDebugStringA on Win32 and standard error elsewhere.
// A log and every log bound to it must be used by one thread at a time.
#pragma once

#include <cstdio>  // the runtime's printf flavour (MinGW: its C99 one)

#if defined(__MINGW_PRINTF_FORMAT)
#define ZT_LOG_PRINTF(fmt, args) __attribute__((format(__MINGW_PRINTF_FORMAT, fmt, args)))
#elif defined(__GNUC__)
#define ZT_LOG_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ZT_LOG_PRINTF(fmt, args)
#endif

namespace zt::sys {

// Output and behaviour flags; they may be combined.
enum : unsigned {
  LOG_HISTORY = 1,   // keep the written lines in memory (at most the limit + 1)
  LOG_FILE = 2,      // create the log file at construction and write each line to it
  LOG_STDOUT = 4,    // write each line to standard output
  LOG_DEBUGGER = 8,  // send each line to the debugger's output
  LOG_ASSERT = 16,   // report an assertion failure for every warning or error line
};

// The longest line, terminator excluded; longer lines are cut to 1020 characters and "...".
constexpr unsigned kLogLineMax = 1023;

// A log: stamped lines to its outputs, or to the log it is bound to.
class Log_t {
 public:
  // Opens pszFile (created or emptied) when LOG_FILE is set and pszFile is not null; a file that
  // cannot be opened is left out silently.
  Log_t(unsigned uFlags, unsigned uMaxHist, const char* pszFile);
  virtual ~Log_t();

  // Binds this log to pAppLog (null unbinds): the kept lines go there first, then every new one.
  virtual void Bind(Log_t* pAppLog);
  // Adds (bAdd) or removes a log bound to this one; called by the source's Bind.
  virtual void RegisterSrc(Log_t* pSrc, bool bAdd);
  // Writes a finished line (no line end, not null) to the outputs, or to the application log.
  virtual void Write(const char* pszText, bool bAssert);

  // Stamps, formats (printf rules) and writes a message.
  void Printf(const char* pszFmt, ...) ZT_LOG_PRINTF(2, 3);

  // Read-only views of this log's own state (idle while it is bound). They read the state
  // directly, so they serve only logs made by this module's copy of the code: for a Log_t made by
  // another module (say, the program that loaded this library) they report a failed check and
  // return 0 or null. Every other operation serves any log: what reaches the implementation goes
  // through the four virtual operations, so the side that made a log runs its code for it.
  unsigned Warnings() const;
  unsigned Errors() const;
  unsigned HistoryCount() const;
  // The kept line uIndex, oldest first; null when uIndex is out of range. Valid until the next
  // write to this log.
  const char* HistoryLine(unsigned uIndex) const;

  Log_t(const Log_t&) = delete;
  Log_t& operator=(const Log_t&) = delete;
  // Moving hands the log over, bindings included (they are to its implementation, which stays
  // where it is); the moved-from object is left without one: IsValid() false, every other
  // operation reports the implementation guard and does nothing. Copies: none.
  Log_t(Log_t&& Other) noexcept;
  Log_t& operator=(Log_t&& Other) noexcept;

  // False only for a moved-from object.
  bool IsValid() const;

 protected:
  // The base part of an implementation object: no implementation of its own.
  Log_t();

 private:
  Log_t* m_pImpl;  // the implementation object (a LogImpl_t of this module); owned
};

// The default log of this program or library: Log_t(LOG_HISTORY, 1024, "zt.log"), created on the
// first call and destroyed with the other statics.
// After that (say, in the destructor of a static object made before the first call, which
// outlives it) GetLog() returns another log, one without implementation that is never destroyed:
// each of its operations reports the implementation guard and does nothing (lines written to it
// are lost; the views return 0 or null; binding a log to it unbinds that log). A reference taken
// from GetLog() before the end must not be used after it.
Log_t& GetLog();

}  // namespace zt::sys
