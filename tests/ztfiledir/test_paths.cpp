// SPDX-License-Identifier: Zlib
// Separator, line end, start-up directory, directory test, path creation and path normalising.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "checkrec.h"
#include "sys/ztfiledir.h"
#include "tree.h"

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace zt::sys;
using zt::test::CheckRecorder_t;
using zt::test::InDir;
using zt::test::Native;
using zt::test::TempDir_t;
using Texts_t = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

// Returned as a std::string so that results can be joined with + and compared by content; two
// plain char pointers allow neither.
std::string Spr() { return GetPathSpr(); }

}  // namespace

TEST(FileDirConstants, SeparatorIsThePlatformsAndLineEndIsNewline) {
#ifdef _WIN32
  EXPECT_STREQ(GetPathSpr(), "\\");
#else
  EXPECT_STREQ(GetPathSpr(), "/");
#endif
  // Outside the #if on purpose: the line end is a lone "\n" on Win32 too.
  EXPECT_STREQ(GetLineEnd(), "\n");
}

// ---- GetStartupDir -----------------------------------------------------------------------------

TEST(GetStartupDir, IsTheCurrentDirectoryWithSeparatorReadAnewInOneBuffer) {
  TempDir_t Dir;
  Dir.MakeDir("sub");
  // Declared outside both lambdas because the second one compares its own result with this
  // address.
  const char* pszFirst = nullptr;
  InDir(Dir.Path(), [&] {
    pszFirst = GetStartupDir();
    EXPECT_EQ(pszFirst, fs::current_path().string() + Spr());
    EXPECT_TRUE(IsDirExist(pszFirst));
  });
  // A second call from another directory shows that the first answer is not kept: the text must
  // follow the process's current directory.
  InDir(Dir / "sub", [&] {
    const char* pszSecond = GetStartupDir();
    // Both sides are const char*, so EXPECT_EQ compares the addresses and not the texts. A caller
    // that needs the earlier directory has to copy it before the next call.
    EXPECT_EQ(pszSecond, pszFirst);  // the same shared buffer, overwritten
    EXPECT_EQ(std::string(pszSecond), fs::current_path().string() + Spr());
  });
}

TEST(GetStartupDir, RootDirectoryGetsNoSecondSeparator) {
  const std::string strRoot = fs::current_path().root_path().string();
  ASSERT_FALSE(strRoot.empty());
  InDir(strRoot, [&] {
    const std::string strDir = GetStartupDir();
    // No Spr() is added here, unlike in the test above: the root already ends with its separator,
    // so "/" must stay "/" and not become "//".
    EXPECT_EQ(strDir, Native(fs::current_path().string()));
    EXPECT_EQ(strDir.back(), Spr()[0]);
    EXPECT_EQ(strDir.find(Spr() + Spr()), std::string::npos) << strDir;
  });
}

#ifndef _WIN32
// A current directory that cannot be read, or does not fit, gives "./": still the current
// directory, and never a write behind the buffer.
TEST(GetStartupDir, UnreadableCurrentDirectoryGivesDotSeparator) {
  TempDir_t Dir;
  Dir.MakeDir("gone");
  InDir(Dir / "gone", [&] {
    // Removing the directory the process stands in makes its path unreadable. A failed ASSERT
    // returns from the lambda only, so InDir still goes back to the old directory.
    ASSERT_EQ(::rmdir((Dir / "gone").c_str()), 0);
    EXPECT_STREQ(GetStartupDir(), "./");
  });
}

TEST(GetStartupDir, LongCurrentDirectoryFitsUpTo259Characters) {
  TempDir_t Dir;
  // Nested levels of up to 200 characters each, down to a directory of exactly nLen characters.
  auto MakeDeep = [&](size_t nLen) {
    // Path() ends with the separator; it is cut off so that the size counts the bare directory, as
    // the loop expects.
    std::string strPath = Dir.Path().substr(0, Dir.Path().size() - 1);
    while (strPath.size() < nLen) {
      const size_t nLeft = nLen - strPath.size();  // a level takes its name and a separator
      // Up to 201 left, one name ends the path exactly. With 202 left, a 200-character name would
      // leave 1, room for a separator but for no name; a name of 100 takes 101 and leaves 101,
      // which the next round fills with another 100. From 203 on, a full level of 200 leaves at
      // least 2.
      const size_t nName = nLeft <= 201 ? nLeft - 1 : nLeft == 202 ? 100 : 200;
      strPath += "/" + std::string(nName, 'd');
      fs::create_directory(strPath);
    }
    return strPath;
  };
  const std::string strFits = MakeDeep(259);
  ASSERT_EQ(strFits.size(), 259u);
  // The 259 characters become 260 with the separator, plus the terminating null.
  InDir(strFits, [&] { EXPECT_EQ(GetStartupDir(), strFits + "/"); });

  fs::remove_all(Dir.Path());
  // MakeDeep creates only the levels below the base directory, so the base must exist again before
  // each length is tried.
  fs::create_directories(Dir.Path());
  for (size_t nLen : {260u, 261u, 1000u}) {
    const std::string strLong = MakeDeep(nLen);
    ASSERT_EQ(strLong.size(), nLen);
    // 260 is the first length that no longer fits, so together with the 259 above it pins the
    // limit from both sides.
    InDir(strLong, [&] { EXPECT_STREQ(GetStartupDir(), "./") << nLen; });
    fs::remove_all(Dir.Path());
    fs::create_directories(Dir.Path());
  }
}
#endif

// ---- IsDirExist --------------------------------------------------------------------------------

TEST(IsDirExist, FilesDirectoriesAndMissingPaths) {
  TempDir_t Dir;
  Dir.MakeDir("d");
  Dir.MakeFile("f.txt");
  const struct {
    std::string strPath;
    bool bExpected;
  } aCases[] = {
      {Dir.Path(), true},        {Dir / "d", true},
      {Dir / "d/", true},        {Dir / "f.txt", false},
      {Dir / "f.txt/", false},   {Dir / "missing", false},
      {Dir / "missing/", false}, {"", false},
  };
  for (const auto& Case : aCases)
    EXPECT_EQ(IsDirExist(Case.strPath.c_str()), Case.bExpected) << Case.strPath;
}

TEST(IsDirExist, NullIsReportedAndFalse) {
  // Has to exist before the call, since it collects the reports of checks that fail while it is
  // alive.
  CheckRecorder_t Rec;
  EXPECT_FALSE(IsDirExist(nullptr));
  // The whole list is compared, so a second report would fail the test as well as a changed text.
  EXPECT_EQ(Rec.Texts(), (Texts_t{"0 && \"pszFullDir\" \"<returns:>\" \"false\""}));
}

// ---- CreatePath --------------------------------------------------------------------------------

TEST(CreatePath, CreatesEveryMissingLevelButNotTheTextAfterTheLast) {
  TempDir_t Dir;
  EXPECT_TRUE(CreatePath((Dir / "n1/n2/").c_str()));
  EXPECT_TRUE(IsDirExist((Dir / "n1/n2/").c_str()));

  // "tail" has no separator behind it, so it counts as a file name: only "n3" is a level to
  // create.
  EXPECT_TRUE(CreatePath((Dir / "n3/tail").c_str()));
  EXPECT_TRUE(IsDirExist((Dir / "n3/").c_str()));
  EXPECT_EQ(Dir.Names("n3"), (std::vector<std::string>{}));
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"n1", "n3"}));
}

TEST(CreatePath, ExistingLevelsAreTrueAndCreateNothing) {
  TempDir_t Dir;
  Dir.MakeDir("a/b");
  Dir.MakeFile("a/b/keep.txt");
  EXPECT_TRUE(CreatePath((Dir / "a/b/").c_str()));
  EXPECT_TRUE(CreatePath(Dir.Path().c_str()));
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"a"}));
  // The file inside shows that an existing level is left as it is, not emptied or made anew.
  EXPECT_EQ(Dir.Names("a/b"), (std::vector<std::string>{"keep.txt"}));
}

TEST(CreatePath, StartupDirectoryAndRelativePaths) {
  TempDir_t Dir;
  InDir(Dir.Path(), [&] {
    // The directory already ends with the separator, so the relative part is appended directly.
    const std::string strPath = std::string(GetStartupDir()) + Native("dir1/dir2/");
    EXPECT_TRUE(CreatePath(strPath.c_str()));
    EXPECT_TRUE(CreatePath(Native("rel1/rel2/").c_str()));
  });
  // Checked by full path after InDir has gone back, which proves that both trees were made below
  // Dir.
  EXPECT_TRUE(IsDirExist((Dir / "dir1/dir2").c_str()));
  EXPECT_TRUE(IsDirExist((Dir / "rel1/rel2").c_str()));
}

TEST(CreatePath, StopsAtALevelThatCannotBeMadeAndKeepsTheLevelsBefore) {
  TempDir_t Dir;
  Dir.MakeFile("blk");
  // A file where a level should be.
  EXPECT_FALSE(CreatePath((Dir / "blk/x/").c_str()));
  EXPECT_FALSE(IsDirExist((Dir / "blk/x").c_str()));
  // A level whose name no file system takes (over 255 characters): the level before it stays.
  const std::string strLong = Dir / ("made/" + std::string(300, 'n') + "/after/");
  EXPECT_FALSE(CreatePath(strLong.c_str()));
  // Nothing is rolled back on failure: "made" was created before the long name failed, and it
  // stays.
  EXPECT_TRUE(IsDirExist((Dir / "made").c_str()));
  EXPECT_EQ(Dir.Names("made"), (std::vector<std::string>{}));
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"blk", "made"}));
}

// A root of several levels (Win32: "\\?\" before a drive, "\\server\share\") is tested whole:
// its first levels ("\", "\\", "\\?\") are no directories and cannot be made.
TEST(CreatePath, LevelsBehindARootOfSeveralLevels) {
#ifndef _WIN32
  GTEST_SKIP() << "such roots are Win32's";
#else
  TempDir_t Dir;
  // Characters 1 and 2 must be ":\", as in "C:\", because the prefix added below is meant for a
  // path that starts with a drive.
  ASSERT_EQ(Dir.Path().compare(1, 2, ":\\"), 0) << Dir.Path();  // on a drive
  const std::string strLong = "\\\\?\\" + (Dir / "l1/l2/");
  EXPECT_TRUE(CreatePath(strLong.c_str()));
  EXPECT_TRUE(IsDirExist((Dir / "l1/l2").c_str()));
  EXPECT_TRUE(CreatePath(strLong.c_str()));  // every level exists
  EXPECT_TRUE(CreatePath(("\\\\?\\" + Dir.Path()).c_str()));
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"l1"}));
#endif
}

TEST(CreatePath, PathWithoutSeparatorIsReportedAndCreatesNothing) {
  TempDir_t Dir;
  // Run inside Dir so that a directory wrongly made from one of these relative paths would show up
  // in the listing at the end.
  InDir(Dir.Path(), [&] {
    CheckRecorder_t Rec;
    EXPECT_FALSE(CreatePath("plain"));
    // Only the other platform's separator: an ordinary character natively, so no "a\b" file.
#ifdef _WIN32
    EXPECT_FALSE(CreatePath("a/b/"));
#else
    EXPECT_FALSE(CreatePath("a\\b\\"));
#endif
    EXPECT_FALSE(CreatePath(nullptr));
    // Reports come in call order: one "pSpr" for each of the two paths without a native separator,
    // then the null pointer's own text.
    EXPECT_EQ(Rec.Texts(),
              (Texts_t{"pSpr", "pSpr", "0 && \"pszFullDir\" \"<returns:>\" \"false\""}));
  });
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{}));
}

// ---- NicePath ----------------------------------------------------------------------------------

TEST(NicePath, OneSeparatorKindNoRunsTrailingSeparatorWithoutFile) {
  // Expected results written with "/" for the platform's separator.
  const struct {
    const char* pszDir;
    const char* pszFile;
    const char* pszExpected;
  } aCases[] = {
      {"C:\\dir1////dir2\\dir3", nullptr, "C:/dir1/dir2/dir3/"},
      {"a/b//c", nullptr, "a/b/c/"},
      {"C:\\dir\\", "x.txt", "C:/dir/x.txt"},
      {"C:\\dir", "/x", "C:/dir/x"},
      {"C:\\dir", "\\x", "C:/dir/x"},
      {"", nullptr, "/"},
      {"", "name", "/name"},
      {"\\\\server\\share", nullptr, "/server/share/"},
      {"//", nullptr, "/"},
      {"a\\/\\/b", nullptr, "a/b/"},
      {"dir", "sub//f.txt", "dir/sub/f.txt"},
      {"dir", "", "dir/"},
      {"dir", "f/", "dir/f/"},
      {"no change/", nullptr, "no change/"},
  };
  for (const auto& Case : aCases) {
    const std::string strExpected = Native(Case.pszExpected);
    // The 2 covers an added separator and the terminating null. An empty directory with "name"
    // needs all of it: 0 + 4 + 2 = 6 for "/name" and its null.
    const size_t nSize =
        std::strlen(Case.pszDir) + (Case.pszFile ? std::strlen(Case.pszFile) : 0) + 2;
    // A separate destination of exactly the documented size...
    std::vector<char> vOut(nSize, '#');
    NicePath(vOut.data(), Case.pszDir, Case.pszFile);
    EXPECT_STREQ(vOut.data(), strExpected.c_str()) << Case.pszDir;
    // ...and the directory's own buffer of that size.
    std::vector<char> vInPlace(nSize, '#');
    // The + 1 copies the terminating null too; without it the input would run on into the '#'
    // filling.
    std::memcpy(vInPlace.data(), Case.pszDir, std::strlen(Case.pszDir) + 1);
    // Input and output overlap completely. For "dir" with an empty file name, the added separator
    // lands at index 3, where the input's null stood.
    NicePath(vInPlace.data(), vInPlace.data(), Case.pszFile);
    EXPECT_STREQ(vInPlace.data(), strExpected.c_str()) << Case.pszDir;
  }
}

TEST(NicePath, MissingArgumentsAreReportedAndWriteNothing) {
  CheckRecorder_t Rec;
  char szOut[8] = "keep";
  NicePath(szOut, nullptr, "f");
  // The file is null here too, but the report names only the other two arguments: a null file is a
  // valid way to say "directory only".
  NicePath(nullptr, "dir", nullptr);
  EXPECT_STREQ(szOut, "keep");
  EXPECT_EQ(Rec.Texts(), (Texts_t{"0 && \"pszOut && pszDir\" \"<return>\"",
                                  "0 && \"pszOut && pszDir\" \"<return>\""}));
}
