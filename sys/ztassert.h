// SPDX-License-Identifier: Zlib
// Diagnostics: the interactive assertion report and the check forms used by every module.
//
// Two independent facilities live here.
//
// 1. The dialog facility (ZT_ASSERT, ZT_ASSERT_MSG, ZT_ASSERT_BEEP and their ZT_VERIFY twins):
//    a false expression shows the "ZORT' ASSERT WARNING" report and, when the user answers Yes,
//    executes a breakpoint trap inside the enclosing function. The expression is evaluated exactly
//    once in every build; execution always goes on with the next statement.
//
// 2. The module check forms. Each report carries the text of its check as written in the source
//    (macros in the condition are not expanded), the check's file and line and its function:
//
//      ZT_CHECK(cond)            plain assertion           reports "cond"
//      ZT_CHECK_MSG(cond, "m")   assertion with message    reports "cond && "m""
//      ZT_CHECK_FAIL("m")        explicit failure          reports "0 && "m""
//      ZT_CHECK_IMPL()           implementation guard      reports "m_pImpl && "Invalid implementation pointer!""
//      ZT_CHECK_IMPL_RET(v)      guard-and-return          reports as ZT_CHECK_IMPL(), then returns v
//                                                          (nothing for ZT_CHECK_IMPL_RET()); for
//                                                          objects left without one by a move
//      ZT_CHECK_EXP(expr)        verification              reports "bExp && "expr""; expr runs in every build
//      ZT_CHECK_RET(cond)        check-and-return          reports "0 && "cond" "<return>"", then returns
//      ZT_CHECK_RETV(cond, v)    check-and-return-value    reports "0 && "cond" "<returns:>" "v"", then returns v
//
//    The condition is evaluated once, with the usual short-circuit rules. The check-and-return
//    forms test and return outside the report, so they still return where NDEBUG compiles the
//    reports out or where a handler lets execution go on after its report.
//
//    Where a report goes, for the sources compiled with this header:
//    - ZT_CHECK_HANDLER defined (compile-time switch) to the name of a global function
//          void Handler(const char* pszExp, const char* pszFile, int nLine, const char* pszFunc);
//      every report calls it, in every build. Tests build the modules with it to assert the texts.
//    - otherwise, with NDEBUG defined, the reports are compiled out (as assert() is) and the
//      plain, message, failure and guard forms do not even evaluate their condition;
//    - otherwise the handler set with SetCheckHandler, if any, and by default the runtime's
//      assert-failure report (the expression text, file and line; the program then ends).
#pragma once

#include <cassert>

#include "sys/ztdebugbreak.h"

namespace zt::sys {

// The file-name part of a path: a pointer into pszPath behind its last '/' or '\\'.
// pszPath must not be null.
const char* StripPath(const char* pszPath);

// Composes the report, shows it and returns true when the user answered Yes.
// Any text argument may be null.
bool ShowAssert(const char* pszExp, const char* pszMsg, const char* pszFunc, const char* pszFile,
                int nLine);

// A tone of 300 Hz for 100 ms.
void AssertBeep();

// Sizes of the report buffers, terminator included.
constexpr int kAssertBufLen = 1024;

// Composes the report text into szBuf (kAssertBufLen chars) with the null replacements applied;
// the text is cut at kAssertBufLen - 1 characters and always terminated.
void FormatAssert(char* szBuf, const char* pszExp, const char* pszMsg, const char* pszFunc,
                  const char* pszFile, int nLine);

// Copies a narrow report into wszBuf (kAssertBufLen units) unit by unit, terminator included.
void WidenAssert(wchar_t* wszBuf, const char* szBuf);

// The answer source of ShowAssert. It receives the wide report and the caption and returns the
// dialog's result: kAssertYes for Yes; anything else (No, or 0 / -1 for a dialog that could not
// be shown) counts as No. The default shows the platform's dialog.
constexpr int kAssertYes = 6;
using AssertPrompt_t = int (*)(const wchar_t* pwszText, const wchar_t* pwszCaption);
AssertPrompt_t SetAssertPrompt(AssertPrompt_t pPrompt);  // null restores the default; returns the previous one

// A report handler of the module check forms, with the signature of the ZT_CHECK_HANDLER
// function. It may return: the check then goes on as described above.
using CheckHandler_t = void (*)(const char* pszExp, const char* pszFile, int nLine,
                                const char* pszFunc);
// Sends every later report of the checks built without the compile-time switch (and without
// NDEBUG), in every module, to pHandler; null restores the default, the runtime's assert-failure
// report. A check that fails inside the handler, on the thread that runs it, gets that default
// report. Returns the previous handler, null for the default. Any thread may set it while others
// report.
CheckHandler_t SetCheckHandler(CheckHandler_t pHandler);

namespace detail {
// What a failed check calls without the compile-time switch; pszFullFunc is the function's full
// name, which the runtime's report shows.
void ReportCheck(const char* pszExp, const char* pszFile, int nLine, const char* pszFunc,
                 const char* pszFullFunc);
}  // namespace detail

}  // namespace zt::sys

// ---- dialog facility ---------------------------------------------------------------------------

// The text is taken where the user wrote the check: stringified here, a macro in the expression
// would already be expanded.
#define ZT_DETAIL_ASSERT_DLG(expr, text, msg)                                                    \
  do {                                                                                           \
    const bool bZtHeld = (expr) ? true : false;                                                  \
    if (!bZtHeld && ::zt::sys::ShowAssert(text, msg, __func__, __FILE__, __LINE__))              \
      ZT_DEBUG_BREAK();                                                                          \
  } while (0)

#define ZT_DETAIL_ASSERT_BEEP(expr)                                                              \
  do {                                                                                           \
    const bool bZtHeld = (expr) ? true : false;                                                  \
    if (!bZtHeld) ::zt::sys::AssertBeep();                                                       \
  } while (0)

#define ZT_ASSERT(expr) ZT_DETAIL_ASSERT_DLG(expr, #expr, nullptr)
#define ZT_ASSERT_MSG(expr, msg) ZT_DETAIL_ASSERT_DLG(expr, #expr, msg)
#define ZT_ASSERT_BEEP(expr) ZT_DETAIL_ASSERT_BEEP(expr)
#define ZT_VERIFY(expr) ZT_DETAIL_ASSERT_DLG(expr, #expr, nullptr)
#define ZT_VERIFY_MSG(expr, msg) ZT_DETAIL_ASSERT_DLG(expr, #expr, msg)
#define ZT_VERIFY_BEEP(expr) ZT_DETAIL_ASSERT_BEEP(expr)

// ---- module check forms ------------------------------------------------------------------------

// ZT_DETAIL_CHECK_AS(e, text): reports text when e is false. Every form passes the text of its
// check as the user wrote it, stringified in the outermost macro.
#if defined(ZT_CHECK_HANDLER)
void ZT_CHECK_HANDLER(const char* pszExp, const char* pszFile, int nLine, const char* pszFunc);
#define ZT_DETAIL_CHECK_AS(e, text) ((e) ? (void)0 : ZT_CHECK_HANDLER(text, __FILE__, __LINE__, __func__))
#elif defined(NDEBUG)
#define ZT_DETAIL_CHECK_AS(e, text) ((void)0)
#else
#if defined(__GNUC__)
#define ZT_DETAIL_FULL_FUNC __PRETTY_FUNCTION__
#else
#define ZT_DETAIL_FULL_FUNC __func__
#endif
#define ZT_DETAIL_CHECK_AS(e, text)                                                              \
  ((e) ? (void)0                                                                                 \
       : ::zt::sys::detail::ReportCheck(text, __FILE__, __LINE__, __func__, ZT_DETAIL_FULL_FUNC))
#endif
// For the forms whose condition is already made of literals.
#define ZT_DETAIL_CHECK(e) ZT_DETAIL_CHECK_AS(e, #e)

#define ZT_CHECK(cond) ZT_DETAIL_CHECK_AS(cond, #cond)
#define ZT_CHECK_MSG(cond, msg) ZT_DETAIL_CHECK_AS(cond && msg, #cond " && " #msg)
#define ZT_CHECK_FAIL(msg) ZT_DETAIL_CHECK_AS(0 && msg, "0 && " #msg)
#define ZT_CHECK_IMPL() ZT_DETAIL_CHECK(m_pImpl && "Invalid implementation pointer!")
#define ZT_CHECK_IMPL_RET(...)                                                                   \
  do {                                                                                           \
    ZT_CHECK_IMPL();                                                                             \
    if (!m_pImpl) return __VA_ARGS__;                                                            \
  } while (0)

#define ZT_CHECK_EXP(expr)                                                                       \
  do {                                                                                           \
    const bool bExp = (expr) ? true : false;                                                     \
    ZT_DETAIL_CHECK(bExp && #expr);                                                              \
    (void)bExp;                                                                                  \
  } while (0)

#define ZT_CHECK_RET(cond)                                                                       \
  do {                                                                                           \
    if (!(cond)) {                                                                               \
      ZT_DETAIL_CHECK(0 && #cond "<return>");                                                    \
      return;                                                                                    \
    }                                                                                            \
  } while (0)

#define ZT_CHECK_RETV(cond, value)                                                               \
  do {                                                                                           \
    if (!(cond)) {                                                                               \
      ZT_DETAIL_CHECK(0 && #cond "<returns:>" #value);                                           \
      return value;                                                                              \
    }                                                                                            \
  } while (0)
