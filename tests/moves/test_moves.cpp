// Module objects move and never copy: a moved-to object carries on with the state, the
// moved-from one answers IsValid() false without a report, reports the implementation guard for
// everything else (and returns the neutral value), and is destroyed silently. They fit in
// std::vector and are returned from functions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "checkrec.h"
#include "ras/ztbmffnt.h"
#include "ras/ztrle8enc.h"
#include "ras/zttgaldr.h"
#include "sys/ztdll.h"
#include "sys/ztfiledir.h"
#include "sys/ztlog.h"
#include "ut/ztstrut.h"
#include "ut/ztxmldoc.h"

using zt::test::CheckRecorder_t;
using Texts_t = std::vector<std::string>;

namespace {

const Texts_t kGuard = {"m_pImpl && \"Invalid implementation pointer!\""};

// Make() gives a valid object; Use(x) answers something of it that a valid object gives as
// Valid and an object without implementation as Neutral.
template <typename T, typename Make_T, typename Use_T, typename Res_T>
void CheckMoves(Make_T Make, Use_T Use, Res_T Valid, Res_T Neutral) {
  static_assert(!std::is_copy_constructible_v<T> && !std::is_copy_assignable_v<T>);
  static_assert(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>);
  CheckRecorder_t Rec;
  {
    T A = Make();  // returned from a function
    ASSERT_TRUE(A.IsValid());
    T B(std::move(A));
    EXPECT_FALSE(A.IsValid());  // NOLINT(bugprone-use-after-move): what is tested
    EXPECT_TRUE(B.IsValid());
    EXPECT_EQ(Use(B), Valid);
    EXPECT_EQ(Rec.Texts(), Texts_t{});
    EXPECT_EQ(Use(A), Neutral);
    EXPECT_EQ(Rec.Texts(), kGuard);
    Rec.Clear();

    T C = Make();
    C = std::move(B);  // C's own state is released, B's taken over
    EXPECT_TRUE(C.IsValid());
    EXPECT_FALSE(B.IsValid());
    EXPECT_EQ(Use(C), Valid);
    B = std::move(C);  // into a moved-from object
    EXPECT_TRUE(B.IsValid());
    EXPECT_FALSE(C.IsValid());

    std::vector<T> v;
    for (int i = 0; i < 9; ++i) v.push_back(Make());  // moved on every growth
    for (T& x : v) {
      EXPECT_TRUE(x.IsValid());
      EXPECT_EQ(Use(x), Valid);
    }
  }
  EXPECT_EQ(Rec.Texts(), Texts_t{});  // moved-from objects are destroyed without a report
}

TEST(Moves, XmlDoc) {
  CheckMoves<zt::ut::XmlDoc_t>(
      [] { return zt::ut::XmlDoc_t("<a><b/><b/></a>", true); },
      [](const zt::ut::XmlDoc_t& D) {
        int n = -1;
        return D.GetInt("a/#b", n) ? n : -1;
      },
      2, -1);
}

TEST(Moves, StrTokAndCmdLn) {
  CheckMoves<zt::ut::StrTok_t>(
      // A borrowed text with as many tokens as the checks take, each "one".
      [] { return zt::ut::StrTok_t("one one one one one one one one", " "); },
      [](zt::ut::StrTok_t& T) {
        const char* p = T.GetNextTok();
        return std::string(p ? p : "(null)");
      },
      std::string("one"), std::string("(null)"));
  CheckMoves<zt::ut::CmdLn_t>([] { return zt::ut::CmdLn_t("prog -in a.xml -v"); },
                              [](const zt::ut::CmdLn_t& C) { return C.FindTok("-v"); }, 3, -1);
}

TEST(Moves, Log) {
  CheckMoves<zt::sys::Log_t>(
      [] {
        zt::sys::Log_t Log(zt::sys::LOG_HISTORY, 16, nullptr);
        Log.Printf("!.TST one warning");
        return Log;
      },
      [](const zt::sys::Log_t& L) { return L.Warnings(); }, 1u, 0u);
}

TEST(Moves, LogBindingsSurviveTheMove) {
  zt::sys::Log_t App(zt::sys::LOG_HISTORY, 16, nullptr);
  zt::sys::Log_t Src(zt::sys::LOG_HISTORY, 16, nullptr);
  Src.Bind(&App);
  zt::sys::Log_t MovedApp(std::move(App));
  zt::sys::Log_t MovedSrc(std::move(Src));
  MovedSrc.Printf("o.TST after the moves");
  ASSERT_EQ(MovedApp.HistoryCount(), 1u);
  EXPECT_NE(std::string(MovedApp.HistoryLine(0)).find("o.TST after the moves"), std::string::npos);
}

TEST(Moves, DllAndDirList) {
  CheckMoves<zt::sys::Dll_t>([] { return zt::sys::Dll_t(ZT_TEST_DLL); },
                             [](zt::sys::Dll_t& D) { return D.GetFunc(ZT_TEST_DLL_FUNC) != nullptr; },
                             true, false);
  CheckMoves<zt::sys::DirList_t>(
      [] { return zt::sys::DirList_t(ZT_TEST_DIR, false, true, true); },
      [](const zt::sys::DirList_t& L) { return L.GetNum() > 0; }, true, false);
}

TEST(Moves, ImageLoadersAndEncoder) {
  // A 1 x 1 true-colour TGA image, top row first.
  const std::uint8_t aTga[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0x20, 1, 2, 3};
  CheckMoves<zt::ras::TgaLdr_t>([&] { return zt::ras::TgaLdr_t(aTga, sizeof aTga); },
                                [](const zt::ras::TgaLdr_t& T) { return T.GetWidth(); }, 1, 0);
  CheckMoves<zt::ras::BmfFnt_t>(
      [] { return zt::ras::BmfFnt_t(ZT_DEMO_BMF_DIR "/bringn12.bmf"); },
      [](const zt::ras::BmfFnt_t& F) {
        std::uint32_t aDst[16 * 16] = {};
        F.DrawTxt(0, 0, "A", aDst, 16, 16, 0, 0, -1, -1);
        for (std::uint32_t u : aDst)
          if (u) return true;
        return false;
      },
      true, false);
  const zt::ras::PxFmt8888_t aPx[2] = {{1, 2, 3, 255}, {0, 0, 0, 0}};
  CheckMoves<zt::ras::Rle8Enc_t>([&] { return zt::ras::Rle8Enc_t(aPx, 2, 1); },
                                 [](const zt::ras::Rle8Enc_t& R) {
                                   int nW = 0, nH = 0;
                                   return R.GetSize(nW, nH) ? nW : 0;
                                 },
                                 2, 0);
}

}  // namespace
