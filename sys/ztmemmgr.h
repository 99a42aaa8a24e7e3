// SPDX-License-Identifier: Zlib
// Memory manager: replaces the program's global allocation and release operators, records every
// live block with the source position of the new-expression that made it, checks every release
// and writes a leak report "zt_mmgr_<module>.log" into the current directory at program exit.
//
// Linking the module is enough to replace the operators (every form the compiler can call:
// single and array, sized, nothrow and aligned). Including this header adds the source position:
// it redefines the keyword new, so that each new-expression written after it records its function,
// file and line; every such new-expression is kept by the optimiser, even with its result unused.
// Failed checks (a null block, a release of an unknown block, a release of the wrong kind: single
// or array, plain or aligned, leaks at exit) stop in the debugger with a breakpoint trap; without a debugger the platform
// ends the program there. The C streams are flushed before each trap, so nothing the program
// printed is lost.
//
// INCLUDE THIS HEADER LAST in a source file: a standard header included after it would see new as a
// macro. With libstdc++ such an include stops the compilation with the message
// "sys/ztmemmgr.h must be the last #include". After it, "operator new" cannot be named either (call
// it in a file without the macro). Define ZT_MEMMGR_NO_NEW_MACRO before including it to get the
// declarations without the macro (allocations are then recorded with the site "?", "?", -1).
//
// "::new T(...)" and "::new (p) T" compile after the header, but the macro cannot keep the "::": for
// a class with an operator new (or new[]) of its own, which "::" is there to pass by, such a
// new-expression is a compile error ("::new of a class with its own operator new ..."; when the
// class lacks the placement form, the compiler says so instead). Write those where the header is
// not included.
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
// The module name; when none is set, the address of this function as "0x" and lowercase
// hexadecimal digits, as many as a pointer has (8 in 32-bit builds, 16 in 64-bit ones).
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
  MM_TRAP_UNKNOWN_BLOCK = 1,  // release of an address that is not recorded or already released
  MM_TRAP_KIND_MISMATCH = 2,  // released by another family than it was allocated with: array
                              // memory as a single object or the other way round, aligned memory
                              // by a plain release or the other way round
  MM_TRAP_LEAKS = 3,          // the exit report shows leaks
};
// Called instead of the breakpoint trap while set (tests count traps with it; it must not allocate).
// Null restores the trap. Returns the previous hook.
using MemTrapHook_t = void (*)(int nTrap);
MemTrapHook_t SetMemTrapHook(MemTrapHook_t pHook) noexcept;

// Called by the new macro with the result of every new-expression. The block escapes into this
// call, so the compiler keeps the allocation (and the leak) even where the result goes unused; a
// site that no allocation took (placement, a class's own operator new) is dropped here.
void OnNewExpression(const volatile void* p) noexcept;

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

#if __cplusplus < 201703L
#error "sys/ztmemmgr.h needs C++17: its new macro relies on the left operand of ->* coming first"
#endif

// The parts of the new macro; not for direct use.
namespace zt::sys::newmacro {

struct SiteTag_t {};
struct Plain_t {};      // new
struct Qualified_t {};  // ::new
struct PlainDeref_t {};
struct QualifiedDeref_t {};

// Whether T (or a base) declares an operator new or new[] of its own.
template <int N>
struct Rank_t : Rank_t<N - 1> {};
template <>
struct Rank_t<0> {};
template <class T>
constexpr auto OwnsNew(Rank_t<5>) -> decltype(T::operator new(std::size_t{}), true) { return true; }
template <class T>
constexpr auto OwnsNew(Rank_t<4>) -> decltype(T::operator new(std::size_t{}, static_cast<void*>(nullptr)), true) {
  return true;
}
template <class T>
constexpr auto OwnsNew(Rank_t<3>) -> decltype(&T::operator new, true) { return true; }
template <class T>
constexpr auto OwnsNew(Rank_t<2>) -> decltype(T::operator new[](std::size_t{}), true) { return true; }
template <class T>
constexpr auto OwnsNew(Rank_t<1>) -> decltype(&T::operator new[], true) { return true; }
template <class T>
constexpr bool OwnsNew(Rank_t<0>) { return false; }

// Unqualified, the macro's call finds this one by argument-dependent lookup and prefers it to the
// global template below; after "::" only the global one is found. So the macro knows which form
// was written, though the new-expression that follows is always the unqualified one.
inline Plain_t ZtMemMgrNewSite(SiteTag_t, const char* pszFunc, const char* pszFile, int nLine) noexcept {
  SetAllocSite(pszFunc, pszFile, nLine);
  return {};
}

template <class T>
T* operator->*(Plain_t, T* p) noexcept {
  OnNewExpression(p);
  return p;
}
template <class T>
T* operator->*(Qualified_t, T* p) noexcept {
  static_assert(!OwnsNew<T>(Rank_t<5>{}),
                "::new of a class with its own operator new cannot keep its :: after "
                "sys/ztmemmgr.h (the class's operator new would be called): write it where the "
                "header is not included, or define ZT_MEMMGR_NO_NEW_MACRO");
  OnNewExpression(p);
  return p;
}
// *new T
inline PlainDeref_t operator*(Plain_t) noexcept { return {}; }
inline QualifiedDeref_t operator*(Qualified_t) noexcept { return {}; }
template <class T>
T& operator->*(PlainDeref_t, T* p) noexcept {
  return *(Plain_t{}->*p);
}
template <class T>
T& operator->*(QualifiedDeref_t, T* p) noexcept {
  return *(Qualified_t{}->*p);
}

}  // namespace zt::sys::newmacro

template <class Tag_T>
::zt::sys::newmacro::Qualified_t ZtMemMgrNewSite(Tag_T, const char* pszFunc, const char* pszFile,
                                                 int nLine) noexcept {
  ::zt::sys::SetAllocSite(pszFunc, pszFile, nLine);
  return {};
}

// "new ..." becomes "ZtMemMgrNewSite(...) ->* new ...": the call records the site, then the
// new-expression runs as written (single, array, nothrow, placement, aligned; "::new" too) and
// its result passes through ->*, which binds tighter than any binary operator that may follow.
// As the operand of a unary operator other than * or of a cast, a new-expression needs
// parentheses: "(char*)(new int)". "::new" of a class with its own operator new (or new[]) is a
// compile error: the macro cannot keep the "::" in front of the new-expression.
// A compile error "in expansion of macro 'new'" means a header was included after this one.
#define new ZtMemMgrNewSite(::zt::sys::newmacro::SiteTag_t{}, ZT_MEMMGR_FUNC, __FILE__, __LINE__)->*new

#endif
