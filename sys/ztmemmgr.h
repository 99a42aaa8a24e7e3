// Memory manager: replaces the program's global allocation and release operators, records every
// live block with the source position of the new-expression that made it, checks every release
// and writes a leak report "zt_mmgr_<module>.log" into the current directory at program exit.
//
// Linking the module is enough to replace the operators (every form the compiler can call:
// single and array, sized, nothrow and aligned). Including this header adds the source position:
// it redefines the keyword new, so that each new-expression written after it records its function,
// file and line. Failed checks (a null block, a release of an unknown block, a release of the wrong
// kind, leaks at exit) stop in the debugger with a breakpoint trap; without a debugger the platform
// ends the program there. The C streams are flushed before each trap, so nothing the program
// printed is lost.
//
// INCLUDE THIS HEADER LAST in a source file: a standard header included after it would see new as a
// macro. With libstdc++ such an include stops the compilation with the message
// "sys/ztmemmgr.h must be the last #include". After it, "operator new" cannot be named either (call
// it in a file without the macro). Define ZT_MEMMGR_NO_NEW_MACRO before including it to get the
// declarations without the macro (allocations are then recorded with the site "?", "?", -1).
//
// A failed allocation is recorded as a null block and trapped; then the nothrow forms return null
// and the others throw std::bad_alloc.
//
// The memory manager serves one thread; a program that allocates from several threads must
// serialise its allocations itself.
#pragma once

#include <cstddef>
#include <new>

namespace zt::sys {

// Makes the given position the site of the next allocation. A null name stays "?"; names longer
// than 31 characters keep "..." and their last 28 characters.
void SetAllocSite(const char* pszFunc, const char* pszFile, int nLine) noexcept;

// The name in the report's file name "zt_mmgr_<name>.log": the first 31 characters of pszName;
// null empties it.
void SetModuleName(const char* pszName) noexcept;
// The module name; when none is set, the address of this function as "0x" and at least eight
// lowercase hexadecimal digits (the whole address, also in 64-bit builds).
const char* GetModuleName() noexcept;

// A byte count as "%d B", "%.2f KB" or "%.2f MB" (decimal units). The text stays valid until the
// next call.
const char* FormatSize(int nSize) noexcept;

// The basic layer under the operators: counted but not recorded, straight from malloc and back to
// free. The first RawAlloc makes the exit report due; RawFree(nullptr) counts as a release.
void* RawAlloc(std::size_t uSize) noexcept;
void RawFree(void* p) noexcept;

// Why the memory manager stops in the debugger.
enum MemTrap_t {
  MM_TRAP_NULL_BLOCK = 0,     // the system allocator returned null
  MM_TRAP_UNKNOWN_BLOCK = 1,  // release of an address that is not recorded
  MM_TRAP_KIND_MISMATCH = 2,  // released by another family than it was allocated with: array
                              // memory as a single object or the other way round, aligned memory
                              // by a plain release or the other way round
  MM_TRAP_LEAKS = 3,          // the exit report shows leaks
};
// Called instead of the breakpoint trap while set (tests count traps with it; it must not allocate).
// Null restores the trap. Returns the previous hook.
using MemTrapHook_t = void (*)(int nTrap);
MemTrapHook_t SetMemTrapHook(MemTrapHook_t pHook) noexcept;

}  // namespace zt::sys

#if !defined(ZT_MEMMGR_NO_NEW_MACRO)

// From here on, a standard header would break (or silently record its own sites): make including
// one a clear error. Every libstdc++ header opens its namespace with this macro.
#if defined(__GLIBCXX__) && defined(_GLIBCXX_INLINE_VERSION) && !_GLIBCXX_INLINE_VERSION
#undef _GLIBCXX_BEGIN_NAMESPACE_VERSION
#define _GLIBCXX_BEGIN_NAMESPACE_VERSION \
  static_assert(false, "sys/ztmemmgr.h must be the last #include: it redefines new");
#endif

// The enclosing function's name; also valid (and empty) outside functions, where __func__ is not.
#if defined(__GNUC__)
#define ZT_MEMMGR_FUNC __builtin_FUNCTION()
#else
#define ZT_MEMMGR_FUNC __func__
#endif

// The value of the conditional is always the new-expression that follows the macro, so single,
// array, nothrow and placement forms keep working; the condition records the site first.
// A compile error "in expansion of macro 'new'" means a header was included after this one.
#define new (::zt::sys::SetAllocSite(ZT_MEMMGR_FUNC, __FILE__, __LINE__), false) ? nullptr : new

#endif
