// ZT_DEBUG_BREAK(): a debugger breakpoint trap expanded at the place of use, so that a debugger
// stops in the function that holds the failed check, not inside the framework. Without a debugger
// the trap ends the program (under Windows as an unhandled breakpoint exception, on POSIX with
// SIGTRAP). Define ZT_DEBUG_BREAK before including any zt header to replace it (tests count traps).
#pragma once

#if !defined(ZT_DEBUG_BREAK)
#if defined(_WIN32)
#include <intrin.h>
#define ZT_DEBUG_BREAK() __debugbreak()
#elif defined(__clang__)
#define ZT_DEBUG_BREAK() __builtin_debugtrap()
#elif defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
// The trap instruction itself: raise() would leave the debugger inside the C library.
#define ZT_DEBUG_BREAK() (__extension__({ __asm__ volatile("int3"); }))
#else
#include <csignal>
#define ZT_DEBUG_BREAK() ((void)::raise(SIGTRAP))
#endif
#endif
