// ZT_DEBUG_BREAK(): a debugger breakpoint trap expanded at the place of use, so that a debugger
// stops in the function that holds the failed check, not inside the framework. Without a debugger
// the trap ends the program (under Windows as an unhandled breakpoint exception, on POSIX with
// SIGTRAP). Define ZT_DEBUG_BREAK before including any zt header to replace it (tests count traps).
#pragma once

#if !defined(ZT_DEBUG_BREAK)
#if defined(_WIN32)
#include <intrin.h>
#define ZT_DEBUG_BREAK() __debugbreak()
#else
#include <csignal>
#define ZT_DEBUG_BREAK() ((void)::raise(SIGTRAP))
#endif
#endif
