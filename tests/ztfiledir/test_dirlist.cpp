// SPDX-License-Identifier: Zlib
// Directory listings on a temporary tree: every combination of the three flags, links that
// must not be followed, invalid lists and their reports.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "checkrec.h"
#include "sys/ztfiledir.h"
#include "tree.h"

using namespace zt::sys;
using zt::test::CheckRecorder_t;
using zt::test::Native;
using zt::test::TempDir_t;
using Texts_t = std::vector<std::string>;
using Names_t = std::set<std::string>;

namespace {

std::vector<std::string> Entries(const DirList_t& List) {
  std::vector<std::string> vEntries;
  for (int i = 0; i < List.GetNum(); ++i) vEntries.push_back(List.GetEntry(i));
  return vEntries;
}

bool IsDirEntry(const std::string& str) { return !str.empty() && str.back() == GetPathSpr()[0]; }

// The directory entry an entry lies in ("" for the listed directory itself).
std::string ParentOf(const std::string& str) {
  const size_t nEnd = IsDirEntry(str) ? str.size() - 1 : str.size();
  const size_t nSpr = str.rfind(GetPathSpr()[0], nEnd == 0 ? 0 : nEnd - 1);
  return nSpr == std::string::npos ? "" : str.substr(0, nSpr + 1);
}

// A listing as its runs of entries of one kind in one directory: enumeration order is the
// platform's, so entries are compared as sets within each run, and runs in order.
struct Run_t {
  bool bDirs;
  std::string strParent;
  Names_t Names;
  bool operator==(const Run_t& Other) const {
    return bDirs == Other.bDirs && strParent == Other.strParent && Names == Other.Names;
  }
};
using Runs_t = std::vector<Run_t>;

std::ostream& operator<<(std::ostream& Out, const Run_t& Run) {
  Out << (Run.bDirs ? "dirs of '" : "files of '") << Run.strParent << "':";
  for (const std::string& str : Run.Names) Out << " " << str;
  return Out;
}

Runs_t RunsOf(const std::vector<std::string>& vEntries) {
  Runs_t Runs;
  for (const std::string& str : vEntries) {
    const bool bDir = IsDirEntry(str);
    const std::string strParent = ParentOf(str);
    if (Runs.empty() || Runs.back().bDirs != bDir || Runs.back().strParent != strParent)
      Runs.push_back(Run_t{bDir, strParent, {}});
    Runs.back().Names.insert(str);
  }
  return Runs;
}

// What the tree holds, per directory entry ("" for the top), in "/" notation.
struct Tree_t {
  std::map<std::string, Names_t> Dirs;   // the subdirectories of each directory
  std::map<std::string, Names_t> Files;  // the files of each directory
  Names_t Links;                         // directories reached through a link

  void Dir(const std::string& str) { Dirs[Native(ParentOfSlash(str))].insert(Native(str)); }
  void File(const std::string& str) { Files[Native(ParentOfSlash(str))].insert(Native(str)); }
  static std::string ParentOfSlash(const std::string& str) {
    const size_t nEnd = str.back() == '/' ? str.size() - 1 : str.size();
    const size_t nSpr = str.rfind('/', nEnd - 1);
    return nSpr == std::string::npos ? "" : str.substr(0, nSpr + 1);
  }

  // The runs a listing must have, given the order in which the walk met the directories.
  Runs_t Expected(bool bSubDirs, bool bDirs, bool bFiles,
                  const std::vector<std::string>& vDirOrder) const {
    Runs_t Runs;
    auto Add = [&](bool bDirRun, const std::map<std::string, Names_t>& Map) {
      auto Of = [&](const std::string& strParent) {
        auto It = Map.find(strParent);
        if (It != Map.end() && !It->second.empty())
          Runs.push_back(Run_t{bDirRun, strParent, It->second});
      };
      Of("");
      for (const std::string& str : vDirOrder)
        if (!Links.count(str)) Of(str);
    };
    if (bSubDirs && bDirs) Add(true, Dirs);
    if (bFiles) {
      if (bSubDirs) {
        Add(false, Files);
      } else if (Files.count("")) {
        Runs.push_back(Run_t{false, "", Files.at("")});
      }
    }
    return Runs;
  }
};

class DirListTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Files at three depths, an empty directory, a directory with a dot in its name.
    for (const char* psz : {"s/t", "e", "x.y"}) m_Dir.MakeDir(psz);
    for (const char* psz : {"s/", "s/t/", "e/", "x.y/"}) m_Tree.Dir(psz);
    for (const char* psz :
         {"a.txt", "b.dat", "noext", "s/c.txt", "s/t/d.txt", "s/t/e.txt", "x.y/f.txt"}) {
      m_Dir.MakeFile(psz);
      m_Tree.File(psz);
    }
    // A link to the directory's parent, and one to a sibling: listed, never searched.
    m_bLinks = m_Dir.MakeDirLink("s/up", "..") && m_Dir.MakeDirLink("alias", "s");
    if (m_bLinks) {
      for (const char* psz : {"s/up/", "alias/"}) {
        m_Tree.Dir(psz);
        m_Tree.Links.insert(Native(psz));
      }
    }
#ifndef _WIN32
    ASSERT_TRUE(m_bLinks);
#endif
  }

  TempDir_t m_Dir;
  Tree_t m_Tree;
  bool m_bLinks = false;
};

}  // namespace

TEST_F(DirListTree, EveryCombinationOfTheFlags) {
  if (!m_bLinks) std::printf("note: no directory links can be made here; tested without them\n");
  // The order in which the walk meets the directories, itself checked to be breadth-first.
  const DirList_t DirsOnly(m_Dir.Path().c_str(), true, true, false);
  const std::vector<std::string> vDirOrder = Entries(DirsOnly);
  ASSERT_EQ(RunsOf(vDirOrder), m_Tree.Expected(true, true, false, vDirOrder));

  for (int nFlags = 0; nFlags < 8; ++nFlags) {
    const bool bSubDirs = nFlags & 4, bDirs = nFlags & 2, bFiles = nFlags & 1;
    const DirList_t List(m_Dir.Path().c_str(), bSubDirs, bDirs, bFiles);
    ASSERT_TRUE(List.IsValid());
    EXPECT_EQ(std::string(List.GetDir()), m_Dir.Path());
    const std::vector<std::string> vEntries = Entries(List);
    EXPECT_EQ(RunsOf(vEntries), m_Tree.Expected(bSubDirs, bDirs, bFiles, vDirOrder))
        << "bSubDirs " << bSubDirs << " bDirs " << bDirs << " bFiles " << bFiles;
    if (bSubDirs && bDirs) {  // the directories in the walk's order, ahead of every file
      const std::vector<std::string> vHead(
          vEntries.begin(), vEntries.begin() + std::min(vEntries.size(), vDirOrder.size()));
      EXPECT_EQ(vHead, vDirOrder);
    }
  }
}

TEST_F(DirListTree, DirectoryWithoutTrailingSeparatorListsTheSame) {
  const std::string strNoSpr = m_Dir.Path().substr(0, m_Dir.Path().size() - 1);
  const DirList_t With(m_Dir.Path().c_str(), true, true, true);
  const DirList_t Without(strNoSpr.c_str(), true, true, true);
  EXPECT_EQ(Entries(Without), Entries(With));
  EXPECT_EQ(std::string(Without.GetDir()), strNoSpr);
}

TEST_F(DirListTree, ListingIsASnapshot) {
  const DirList_t List(m_Dir.Path().c_str(), false, false, true);
  const int nNum = List.GetNum();
  m_Dir.MakeFile("later.txt");
  EXPECT_EQ(List.GetNum(), nNum);
  EXPECT_EQ(DirList_t(m_Dir.Path().c_str(), false, false, true).GetNum(), nNum + 1);
}

TEST(DirList, FilesBelowInWalkOrder) {
  TempDir_t Dir;
  Dir.MakeDir("s/t");
  for (const char* psz : {"a.txt", "s/b.txt", "s/t/c.txt"}) Dir.MakeFile(psz);
  const DirList_t List(Dir.Path().c_str(), true, false, true);
  EXPECT_EQ(Entries(List),
            (std::vector<std::string>{"a.txt", Native("s/b.txt"), Native("s/t/c.txt")}));
}

TEST(DirList, LinkToTheListedDirectoryItself) {
  TempDir_t Dir;
  Dir.MakeFile("a.txt");
  if (!Dir.MakeDirLink("self", ".")) GTEST_SKIP() << "no directory links can be made here";
  const DirList_t List(Dir.Path().c_str(), true, true, true);
  EXPECT_EQ(Entries(List), (std::vector<std::string>{Native("self/"), "a.txt"}));
}

#ifndef _WIN32
TEST(DirList, LinksToFilesAndDanglingLinksAreFiles) {
  TempDir_t Dir;
  Dir.MakeFile("a.txt");
  ASSERT_TRUE(Dir.MakeDirLink("file.lnk", "a.txt"));  // a link is a link, whatever its target
  ASSERT_TRUE(Dir.MakeDirLink("dangling", "nowhere"));
  const DirList_t List(Dir.Path().c_str(), true, true, true);
  const std::vector<std::string> vEntries = Entries(List);
  EXPECT_EQ(Names_t(vEntries.begin(), vEntries.end()), (Names_t{"a.txt", "file.lnk", "dangling"}));
}
#endif

TEST(DirList, MissingDirectoryIsValidAndEmpty) {
  TempDir_t Dir;
  const std::string strMissing = Dir / "missing/";
  const DirList_t List(strMissing.c_str(), true, true, true);
  EXPECT_TRUE(List.IsValid());
  EXPECT_EQ(List.GetNum(), 0);
  EXPECT_EQ(std::string(List.GetDir()), strMissing);
}

TEST(DirList, NullOrEmptyDirectoryGivesAnInvalidList) {
  CheckRecorder_t Rec;
  const DirList_t Null(nullptr, true, true, true);
  EXPECT_FALSE(Null.IsValid());
  EXPECT_EQ(Null.GetNum(), 0);
  EXPECT_EQ(Null.GetEntry(0), nullptr);
  EXPECT_EQ(Null.GetDir(), nullptr);
  const Texts_t vInvalid(3, "0 && \"IsValid()\" \"<returns:>\" \"0\"");
  Texts_t vExpected{"0 && \"pszFullDir\" \"<return>\""};
  vExpected.insert(vExpected.end(), vInvalid.begin(), vInvalid.end());
  EXPECT_EQ(Rec.Texts(), vExpected);

  Rec.Clear();
  const DirList_t Empty("", true, true, true);
  EXPECT_FALSE(Empty.IsValid());
  EXPECT_EQ(Empty.GetNum(), 0);
  EXPECT_EQ(Empty.GetEntry(0), nullptr);
  EXPECT_EQ(Empty.GetDir(), nullptr);
  EXPECT_EQ(Rec.Texts(), vInvalid);
}

TEST(DirList, EntryIndexOutOfRangeIsReportedAndNull) {
  TempDir_t Dir;
  Dir.MakeFile("only.txt");
  const DirList_t List(Dir.Path().c_str(), false, false, true);
  ASSERT_EQ(List.GetNum(), 1);
  CheckRecorder_t Rec;
  EXPECT_EQ(List.GetEntry(-1), nullptr);
  EXPECT_EQ(List.GetEntry(1), nullptr);
  EXPECT_STREQ(List.GetEntry(0), "only.txt");
  EXPECT_EQ(Rec.Texts(),
            Texts_t(2, "0 && \"nIndex >= 0 && nIndex < GetNum()\" \"<returns:>\" \"0\""));
}
