// SPDX-License-Identifier: Zlib
// Loading a library, resolving its functions and unloading it; the reports of every failure.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "checkrec.h"
#include "sys/ztdll.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

using zt::sys::Dll_t;
using zt::test::CheckRecorder_t;
using Texts_t = std::vector<std::string>;

namespace {

// ZT_TESTLIB: the test library's name (Win32: found beside the test program) or path.
const char* const g_pszLib = ZT_TESTLIB;
#ifdef _WIN32
const char* const g_pszMissing = "zt_no_such_library.dll";
const char* const g_pszSystemLib = "user32.dll";
const char* const g_pszSystemFunc = "MessageBoxA";
#else
const char* const g_pszMissing = "libzt_no_such_library.so";
const char* const g_pszSystemLib = "libc.so.6";
const char* const g_pszSystemFunc = "printf";
#endif

using Add_t = int (*)(int, int);
using Name_t = const char* (*)();
using Add1_t = int (*)(int);

// Whether the library is still mapped into the process, asked without loading it.
bool IsLoaded(const char* pszFile) {
#ifdef _WIN32
  return ::GetModuleHandleA(pszFile) != nullptr;
#else
  void* pHandle = ::dlopen(pszFile, RTLD_LAZY | RTLD_NOLOAD);
  if (pHandle) ::dlclose(pHandle);
  return pHandle != nullptr;
#endif
}

const Texts_t g_vInvalid{"0 && \"IsValid()\" \"<returns:>\" \"0\""};

}  // namespace

TEST(Dll, LoadsResolvesByNameAndCallsThrough) {
  Dll_t Dll(g_pszLib);
  ASSERT_TRUE(Dll.IsValid());
  const auto pfnAdd = reinterpret_cast<Add_t>(Dll.GetFunc("ZtTestAdd"));
  const auto pfnName = reinterpret_cast<Name_t>(Dll.GetFunc("ZtTestName"));
  ASSERT_NE(pfnAdd, nullptr);
  ASSERT_NE(pfnName, nullptr);
  EXPECT_EQ(pfnAdd(40, 2), 42);
  EXPECT_STREQ(pfnName(), "zttestlib");
}

TEST(Dll, UnloadsWhenDestroyedAndEachObjectHoldsItsOwnLoad) {
  ASSERT_FALSE(IsLoaded(g_pszLib));
  {
    Dll_t First(g_pszLib);
    {
      Dll_t Second(g_pszLib);
      ASSERT_TRUE(Second.IsValid());
      EXPECT_EQ(Second.GetFunc("ZtTestAdd"), First.GetFunc("ZtTestAdd"));
    }
    // The second object's unload leaves the first one's library in place.
    EXPECT_TRUE(IsLoaded(g_pszLib));
    EXPECT_EQ(reinterpret_cast<Add_t>(First.GetFunc("ZtTestAdd"))(1, 2), 3);
  }
  EXPECT_FALSE(IsLoaded(g_pszLib));
}

TEST(Dll, GetFileIsTheVeryTextPassedIn) {
  char szName[512];
  std::strcpy(szName, g_pszLib);
  Dll_t Dll(szName);
  ASSERT_TRUE(Dll.IsValid());
  EXPECT_STREQ(Dll.GetFile(), g_pszLib);
  EXPECT_NE(Dll.GetFile(), static_cast<const char*>(szName));  // a copy of its own
  szName[0] = '#';
  EXPECT_STREQ(Dll.GetFile(), g_pszLib);
#ifdef _WIN32
  // Win32 file names ignore case; the object keeps the text as given.
  Dll_t Upper("ZTTESTLIB.DLL");
  ASSERT_TRUE(Upper.IsValid());
  EXPECT_STREQ(Upper.GetFile(), "ZTTESTLIB.DLL");
#endif
}

#ifdef ZT_LOGDLL
TEST(Dll, LogLibraryResolvesItsExportsByName) {
  Dll_t Dll(ZT_LOGDLL);
  ASSERT_TRUE(Dll.IsValid()) << ZT_LOGDLL;
  EXPECT_STREQ(Dll.GetFile(), ZT_LOGDLL);
  EXPECT_NE(Dll.GetFunc("BindAppLog"), nullptr);
  const auto pfnSome = reinterpret_cast<Add1_t>(Dll.GetFunc("SomeDllFunc"));
  ASSERT_NE(pfnSome, nullptr);
  EXPECT_EQ(pfnSome(41), 42);
}
#endif

TEST(Dll, SystemLibraryOfTheDemonstrationProgram) {
  Dll_t Dll(g_pszSystemLib);
  ASSERT_TRUE(Dll.IsValid());
  EXPECT_NE(Dll.GetFunc(g_pszSystemFunc), nullptr);
  EXPECT_STREQ(Dll.GetFile(), g_pszSystemLib);
}

TEST(Dll, NameNotExportedIsNullWithoutReportAndTheObjectStaysUsable) {
  Dll_t Dll(g_pszLib);
  CheckRecorder_t Rec;
  EXPECT_EQ(Dll.GetFunc("ZtNotExported"), nullptr);
  EXPECT_EQ(Dll.GetFunc(""), nullptr);
  EXPECT_TRUE(Rec.Texts().empty());
  EXPECT_TRUE(Dll.IsValid());
  EXPECT_NE(Dll.GetFunc("ZtTestAdd"), nullptr);
}

TEST(Dll, NullFunctionNameIsReportedAndTheObjectStaysUsable) {
  Dll_t Dll(g_pszLib);
  CheckRecorder_t Rec;
  EXPECT_EQ(Dll.GetFunc(nullptr), nullptr);
  EXPECT_EQ(Rec.Texts(), (Texts_t{"0 && \"pszName\" \"<returns:>\" \"0\""}));
  EXPECT_NE(Dll.GetFunc("ZtTestAdd"), nullptr);
}

// A missing file, and the empty name (which the POSIX loader would take for the program itself).
TEST(Dll, MissingFileOrEmptyNameGivesAnUnusableObject) {
  for (const char* pszFile : {g_pszMissing, ""}) {
    SCOPED_TRACE(pszFile);
    CheckRecorder_t Rec;
    Dll_t Dll(pszFile);
    EXPECT_EQ(Rec.Texts(), (Texts_t{"0 && \"pHandle\" \"<return>\""}));
    EXPECT_FALSE(Dll.IsValid());
    Rec.Clear();
    EXPECT_EQ(Dll.GetFunc("ZtTestAdd"), nullptr);
    EXPECT_EQ(Dll.GetFunc("main"), nullptr);
    EXPECT_EQ(Rec.Texts(), (Texts_t{g_vInvalid[0], g_vInvalid[0]}));
    Rec.Clear();
    EXPECT_EQ(Dll.GetFile(), nullptr);
    EXPECT_EQ(Rec.Texts(), g_vInvalid);
  }
}

TEST(Dll, NullFileIsReportedByTheLoaderAndTheConstructor) {
  CheckRecorder_t Rec;
  Dll_t Dll(nullptr);
  EXPECT_EQ(Rec.Texts(),
            (Texts_t{"0 && \"pszFile\" \"<returns:>\" \"0\"", "0 && \"pHandle\" \"<return>\""}));
  EXPECT_FALSE(Dll.IsValid());
  EXPECT_EQ(Dll.GetFunc(nullptr), nullptr);  // the state check comes before the name check
  EXPECT_EQ(Dll.GetFile(), nullptr);
  EXPECT_EQ(Rec.Texts().size(), 4u);
  EXPECT_EQ(Rec.Texts()[2], g_vInvalid[0]);
  EXPECT_EQ(Rec.Texts()[3], g_vInvalid[0]);
}
