// SPDX-License-Identifier: Zlib
// The window application's plain logic, without a window: configuration defaults, styles and
// rectangles, the message table with the start-up gate, dispatch order, the checks that fail
// before a window exists, and the entry body when setup declines.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "checkrec.h"
#include "rap/ztwinapp.h"
#include "rap/detail/ztwinapp_core.h"

using zt::rap::WinApp_t;
using zt::test::CheckRecorder_t;
namespace winapp = zt::rap::winapp;
using Texts_t = std::vector<std::string>;

// The application's setup function, as each test wants it.
static std::function<bool(WinApp_t&, WinApp_t::Cfg_t&)> g_Setup;

// The module under test calls this from its entry body. Forwarding to g_Setup lets each test
// supply its own body. With none set it returns false, which makes the run end before a window is
// created.
bool zt::rap::SetupWinApp(WinApp_t& App, WinApp_t::Cfg_t& Cfg) {
  return g_Setup ? g_Setup(App, Cfg) : false;
}

namespace {

// The report text expected when an operation is refused because there is no window: the failed
// condition, then what the check does next. Comparisons are exact, so a change to the check's
// wording must be repeated here.
const std::string kIsValidRet = "0 && \"IsValid()\" \"<return>\"";

// Writes one line per event into a shared log, prefixed with its name.
class LogRcvr_t : public WinApp_t::EvRcvr_i {
 public:
  // The log is borrowed, not owned, so it must outlive the receiver. Several receivers may share
  // one log, which makes the order of calls between them visible.
  LogRcvr_t(std::vector<std::string>* pvLog, std::string strName)
      : m_pvLog(pvLog), m_strName(std::move(strName)) {}

  void OnMouseEv(const WinApp_t::MouseEv_t& Ev, WinApp_t&) override {
    Log("mouse " + std::to_string(Ev.m_nX) + " " + std::to_string(Ev.m_nY));
  }
  void OnKeyEv(const WinApp_t::KeyEv_t& Ev, WinApp_t&) override {
    // Key and button events share this form, for example "A: key 65 down 0 0": key code,
    // direction, then the mouse position carried by the event.
    Log("key " + std::to_string(Ev.m_nKey) + (Ev.m_bDown ? " down " : " up ") +
        std::to_string(Ev.m_nX) + " " + std::to_string(Ev.m_nY));
  }
  void OnSizeEv(const WinApp_t::SizeEv_t& Ev, WinApp_t&) override {
    Log("size " + std::to_string(Ev.m_nClW) + " " + std::to_string(Ev.m_nClH));
  }
  void OnDrawEv(const WinApp_t::DrawEv_t&, WinApp_t&) override { Log("draw"); }
  void OnRunEv(const WinApp_t::RunEv_t&, WinApp_t&) override { Log("run"); }
  void OnQuitEv(const WinApp_t::QuitEv_t&, WinApp_t&) override { Log("quit"); }
  void OnInitEv(const WinApp_t::InitEv_t&, WinApp_t&) override { Log("init"); }

 private:
  void Log(const std::string& strLine) { m_pvLog->push_back(m_strName + ": " + strLine); }
  std::vector<std::string>* m_pvLog;
  std::string m_strName;
};

// The application's state is shared by the whole process, so it is reset on both sides of each
// test. The exact log comparisons below depend on no receivers or settings being left over.
class WinAppTest : public ::testing::Test {
 protected:
  void SetUp() override { winapp::ResetState(); }
  // Receivers are locals of the test body and are already destroyed when this runs. The setup
  // function may also hold references to such locals, so it is dropped here rather than kept for
  // the next test.
  void TearDown() override {
    winapp::ResetState();
    g_Setup = nullptr;
  }
  // Until the gate is opened HandleMsg turns down messages, so a test that expects events must
  // call this first.
  static void Open() { winapp::SetStartUpGate(false); }
  std::vector<std::string> m_vLog;
};

}  // namespace

TEST_F(WinAppTest, ConfigurationDefaultsInFieldOrder) {
  const WinApp_t::Cfg_t Cfg;
  EXPECT_STREQ(Cfg.m_pszTitle, "ZorT' Rapid Window Application");
  EXPECT_EQ(Cfg.m_nClW, 640);
  EXPECT_EQ(Cfg.m_nClH, 480);
  EXPECT_TRUE(Cfg.m_bResizable);
  EXPECT_TRUE(Cfg.m_bBlackBg);
  EXPECT_FALSE(Cfg.m_bRunEvs);
  EXPECT_FALSE(Cfg.m_bFullScreen);
  EXPECT_EQ(Cfg.m_nFullScrW, -1);
  EXPECT_EQ(Cfg.m_nFullScrH, -1);
  using C = WinApp_t::Cfg_t;
  // The offsets must rise strictly, so swapping two fields fails here even though every default
  // above would still hold.
  const std::vector<size_t> vOffsets = {
      offsetof(C, m_pszTitle),   offsetof(C, m_nClW),        offsetof(C, m_nClH),
      offsetof(C, m_bResizable), offsetof(C, m_bBlackBg),    offsetof(C, m_bRunEvs),
      offsetof(C, m_bFullScreen), offsetof(C, m_nFullScrW), offsetof(C, m_nFullScrH)};
  for (size_t i = 1; i < vOffsets.size(); ++i) EXPECT_LT(vOffsets[i - 1], vOffsets[i]) << i;
}

TEST_F(WinAppTest, StylesFollowModeAndResizability) {
  struct Case_t {
    bool bFullScreen, bResizable;
    uint32_t uStyle, uExStyle;
  };
  // Without resizability the windowed style loses the bits 0x00050000 (0x06CF0000 becomes
  // 0x06CA0000). In full screen the resizable flag makes no difference, and the extended style
  // depends on the mode alone.
  const Case_t aCases[] = {
      {false, true, 0x06CF0000u, 0x00040100u},
      {false, false, 0x06CA0000u, 0x00040100u},
      {true, true, 0x80000000u, 0x00040000u},
      {true, false, 0x80000000u, 0x00040000u},
  };
  for (const Case_t& Case : aCases) {
    WinApp_t::Cfg_t Cfg;
    Cfg.m_bFullScreen = Case.bFullScreen;
    Cfg.m_bResizable = Case.bResizable;
    EXPECT_EQ(winapp::WinStyle(Cfg), Case.uStyle) << Case.bFullScreen << Case.bResizable;
    EXPECT_EQ(winapp::WinExStyle(Cfg), Case.uExStyle) << Case.bFullScreen << Case.bResizable;
    EXPECT_EQ(winapp::WinStyle(Cfg) & 0x10000000u, 0u) << "never WS_VISIBLE";
  }
}

TEST_F(WinAppTest, ClientRectangleCentredOrFullScreen) {
  struct Case_t {
    const char* pszName;
    bool bFullScreen;
    int nClW, nClH, nFullScrW, nFullScrH, nDeskW, nDeskH;
    winapp::Rect_t rc;
  };
  // Windowed, each edge starts at half the desktop minus half the size: 1279/2 - 641/2 = 639 - 320
  // = 319, and the right edge is 319 + 641 = 960. A window larger than the desktop gets negative
  // edges instead of being clamped. In full screen a width of -1 or 0 selects the desktop, while a
  // height of -1 beside a width of 800 is taken as it stands.
  const Case_t aCases[] = {
      {"512 on 1280x1024", false, 512, 512, -1, -1, 1280, 1024, {384, 256, 896, 768}},
      {"defaults on 1280x1024", false, 640, 480, -1, -1, 1280, 1024, {320, 272, 960, 752}},
      {"odd sizes truncate each quotient", false, 641, 479, -1, -1, 1279, 1023,
       {319, 272, 960, 751}},
      {"larger than the desktop", false, 1001, 700, -1, -1, 800, 600, {-100, -50, 901, 650}},
      {"negative width truncates toward zero", false, -3, 10, -1, -1, 100, 100,
       {51, 45, 48, 55}},
      {"full screen: the desktop", true, 512, 512, -1, -1, 1280, 1024, {0, 0, 1280, 1024}},
      {"full screen: configured size", true, 512, 512, 800, 600, 1280, 1024, {0, 0, 800, 600}},
      {"full screen: height only needs to be non-zero", true, 512, 512, 800, -1, 1280, 1024,
       {0, 0, 800, -1}},
      {"full screen: zero width means the desktop", true, 512, 512, 0, 600, 1280, 1024,
       {0, 0, 1280, 1024}},
      {"full screen: zero height means the desktop", true, 512, 512, 800, 0, 1280, 1024,
       {0, 0, 1280, 1024}},
  };
  for (const Case_t& Case : aCases) {
    WinApp_t::Cfg_t Cfg;
    Cfg.m_bFullScreen = Case.bFullScreen;
    Cfg.m_nClW = Case.nClW;
    Cfg.m_nClH = Case.nClH;
    Cfg.m_nFullScrW = Case.nFullScrW;
    Cfg.m_nFullScrH = Case.nFullScrH;
    const winapp::Rect_t rc = winapp::ClientRect(Cfg, Case.nDeskW, Case.nDeskH);
    EXPECT_TRUE(rc == Case.rc) << Case.pszName << ": " << rc.m_nLeft << " " << rc.m_nTop << " "
                               << rc.m_nRight << " " << rc.m_nBottom;
  }
}

TEST_F(WinAppTest, GateClosedEveryMessageGetsDefaultHandling) {
  LogRcvr_t Rcvr(&m_vLog, "A");
  WinApp_t::Get().AddEvRcvr(&Rcvr);
  // The parameters are chosen to have an effect if the gate leaked: 13 would make the system
  // character a full-screen request, and the packed 1 and 2 would become a new client size.
  for (unsigned uMsg : {winapp::kMsgSize, winapp::kMsgPaint, winapp::kMsgClose,
                        winapp::kMsgKeyDown, winapp::kMsgKeyUp, winapp::kMsgSysChar,
                        winapp::kMsgMouseMove, winapp::kMsgLButtonDown, winapp::kMsgLButtonUp})
    EXPECT_FALSE(winapp::HandleMsg(uMsg, 13, winapp::PackLParam(1, 2))) << uMsg;
  EXPECT_TRUE(m_vLog.empty());
  // The size message carried a width of 1, so the default 640 shows that nothing was stored
  // either.
  EXPECT_EQ(winapp::Cfg().m_nClW, 640);
}

TEST_F(WinAppTest, MessageTableTurnsMessagesIntoEvents) {
  LogRcvr_t Rcvr(&m_vLog, "A");
  WinApp_t::Get().AddEvRcvr(&Rcvr);
  Open();
  // A key before any mouse move carries (0, 0); button events carry the last move's position.
  EXPECT_TRUE(winapp::HandleMsg(winapp::kMsgKeyDown, 65, 0x001E0001));
  EXPECT_TRUE(winapp::HandleMsg(winapp::kMsgMouseMove, 0, winapp::PackLParam(10, 20)));
  // The position in a button message is ignored: the log shows 10 20, not 99 99. The left button
  // is reported as key -1.
  EXPECT_TRUE(winapp::HandleMsg(winapp::kMsgLButtonDown, 1, winapp::PackLParam(99, 99)));
  EXPECT_TRUE(winapp::HandleMsg(winapp::kMsgLButtonUp, 0, winapp::PackLParam(98, 98)));
  EXPECT_TRUE(winapp::HandleMsg(winapp::kMsgKeyUp, 0x1B, static_cast<intptr_t>(0xC0010001u)));
  EXPECT_TRUE(winapp::HandleMsg(winapp::kMsgPaint, 0, 0));
  EXPECT_TRUE(winapp::HandleMsg(winapp::kMsgSize, 0, winapp::PackLParam(300, 200)));
  // Coordinates are unsigned 16-bit halves.
  EXPECT_TRUE(winapp::HandleMsg(winapp::kMsgMouseMove, 0, static_cast<intptr_t>(0xFFFEFFFFu)));
  // A system character other than Enter counts as handled, yet it produces no event, so no line
  // for it appears in the log.
  EXPECT_TRUE(winapp::HandleMsg(winapp::kMsgSysChar, 'a', 0));
  // Right button, wheel, system keys, character messages: not the module's.
  for (unsigned uMsg : {0x0204u, 0x0205u, 0x020Au, 0x0104u, 0x0102u, 0x0014u})
    EXPECT_FALSE(winapp::HandleMsg(uMsg, 0, 0)) << uMsg;
  // The last line comes from 0xFFFEFFFF: low half 0xFFFF is x = 65535, high half 0xFFFE is y =
  // 65534. A signed reading would give -1 and -2.
  EXPECT_EQ(m_vLog, (Texts_t{"A: key 65 down 0 0", "A: mouse 10 20", "A: key -1 down 10 20",
                             "A: key -1 up 10 20", "A: key 27 up 10 20", "A: draw",
                             "A: size 300 200", "A: mouse 65535 65534"}));
}

TEST_F(WinAppTest, SizeIsStoredOnlyWhenWindowed) {
  LogRcvr_t Rcvr(&m_vLog, "A");
  WinApp_t::Get().AddEvRcvr(&Rcvr);
  Open();
  winapp::HandleMsg(winapp::kMsgSize, 0, winapp::PackLParam(0, 0));  // minimised
  EXPECT_EQ(winapp::Cfg().m_nClW, 0);
  EXPECT_EQ(winapp::Cfg().m_nClH, 0);
  winapp::HandleMsg(winapp::kMsgSize, 0, winapp::PackLParam(512, 384));
  // Setting the flag directly stands for full-screen mode, as SetFullScreen would be refused
  // without a window.
  winapp::Cfg().m_bFullScreen = true;
  winapp::HandleMsg(winapp::kMsgSize, 0, winapp::PackLParam(1280, 1024));
  // The receivers still hear of 1280 by 1024, but the stored size stays 512 by 384, so the
  // windowed size survives a spell in full screen.
  EXPECT_EQ(winapp::Cfg().m_nClW, 512);
  EXPECT_EQ(winapp::Cfg().m_nClH, 384);
  EXPECT_EQ(m_vLog, (Texts_t{"A: size 0 0", "A: size 512 384", "A: size 1280 1024"}));
}

TEST_F(WinAppTest, CloseAndAltEnterNeedTheWindow) {
  LogRcvr_t Rcvr(&m_vLog, "A");
  WinApp_t::Get().AddEvRcvr(&Rcvr);
  Open();
  CheckRecorder_t Rec;
  // The message counts as handled even though the operation behind it is refused, so it does not
  // fall through to default handling.
  EXPECT_TRUE(winapp::HandleMsg(winapp::kMsgClose, 0, 0));     // Quit(): no window, no QuitEv
  EXPECT_TRUE(winapp::HandleMsg(winapp::kMsgSysChar, 13, 0));  // SetFullScreen(true)
  EXPECT_EQ(Rec.Texts(), (Texts_t{kIsValidRet, kIsValidRet}));
  // The window check comes before the flag is changed, so a refused switch leaves the
  // configuration as it was.
  EXPECT_FALSE(winapp::Cfg().m_bFullScreen);
  EXPECT_TRUE(m_vLog.empty());
}

TEST_F(WinAppTest, DispatchInRegistrationOrderWithLateAndDoubleReceivers) {
  LogRcvr_t A(&m_vLog, "A");
  LogRcvr_t B(&m_vLog, "B");
  LogRcvr_t C(&m_vLog, "C");
  // Adds C while the first mouse event is being dispatched.
  struct Adder_t : WinApp_t::EvRcvr_i {
    WinApp_t::EvRcvr_i* m_pLate = nullptr;
    void OnMouseEv(const WinApp_t::MouseEv_t&, WinApp_t& App) override {
      // The receiver list grows here while dispatch is still walking it, so the walk must tolerate
      // growth. Clearing the pointer afterwards keeps C from being added again by the second
      // event.
      if (m_pLate) App.AddEvRcvr(m_pLate);
      m_pLate = nullptr;
    }
  } Adder;
  Adder.m_pLate = &C;
  WinApp_t& App = WinApp_t::Get();
  App.AddEvRcvr(&A);
  App.AddEvRcvr(&Adder);
  App.AddEvRcvr(&B);
  App.AddEvRcvr(&A);  // twice: every event twice
  Open();
  winapp::HandleMsg(winapp::kMsgMouseMove, 0, winapp::PackLParam(1, 2));
  winapp::HandleMsg(winapp::kMsgMouseMove, 0, winapp::PackLParam(3, 4));
  // C is appended behind the second A and still gets the event during which it was added, so
  // dispatch must look at the current end of the list. Adder logs nothing.
  EXPECT_EQ(m_vLog, (Texts_t{"A: mouse 1 2", "B: mouse 1 2", "A: mouse 1 2", "C: mouse 1 2",
                             "A: mouse 3 4", "B: mouse 3 4", "A: mouse 3 4", "C: mouse 3 4"}));
}

TEST_F(WinAppTest, NullReceiverIsReportedAndNotAdded) {
  CheckRecorder_t Rec;
  WinApp_t::Get().AddEvRcvr(nullptr);
  EXPECT_EQ(Rec.Texts(), (Texts_t{"0 && \"pEvRcvr\" \"<return>\""}));
  Open();
  winapp::HandleMsg(winapp::kMsgPaint, 0, 0);  // would crash on a null entry
}

TEST_F(WinAppTest, OperationsBeforeTheWindowReportAndDoNothing) {
  LogRcvr_t Rcvr(&m_vLog, "A");
  WinApp_t& App = WinApp_t::Get();
  App.AddEvRcvr(&Rcvr);
  CheckRecorder_t Rec;
  EXPECT_FALSE(App.IsValid());
  App.SetTitle("x");
  App.SetTitle(nullptr);  // the window check comes first
  App.Redraw();
  App.SetFullScreen(true);
  App.Quit();
  EXPECT_EQ(App.GetHWnd(), nullptr);
  // Five refusals in call order, then the one from GetHWnd, whose text differs because it returns
  // a value, 0. IsValid itself reports nothing.
  EXPECT_EQ(Rec.Texts(), (Texts_t{kIsValidRet, kIsValidRet, kIsValidRet, kIsValidRet, kIsValidRet,
                                  "0 && \"IsValid()\" \"<returns:>\" \"0\""}));
  EXPECT_FALSE(winapp::Cfg().m_bFullScreen);
  EXPECT_TRUE(m_vLog.empty());  // no QuitEv
}

TEST_F(WinAppTest, SetupDecliningEndsWithZeroAndNoEvents) {
  LogRcvr_t Rcvr(&m_vLog, "A");
  char szCmdLine[] = "-x \"a b\"";
  const char* pszSeen = nullptr;
  g_Setup = [&](WinApp_t& App, WinApp_t::Cfg_t& Cfg) {
    // Setup edits the module's own configuration in place, not a copy that is handed back.
    EXPECT_EQ(&Cfg, &winapp::Cfg());
    EXPECT_EQ(&App, &WinApp_t::Get());
    pszSeen = App.GetCmdLine();
    App.AddEvRcvr(&Rcvr);
    App.SetTitle("t");
    App.Redraw();
    App.SetFullScreen(true);
    App.Quit();
    return false;
  };
  CheckRecorder_t Rec;
  EXPECT_EQ(winapp::Run(szCmdLine), 0);
  // Both sides are pointers, so this compares addresses, not text. The caller's buffer must
  // therefore stay alive as long as GetCmdLine may be used.
  EXPECT_EQ(pszSeen, szCmdLine);  // not copied
  // One report each for SetTitle, Redraw, SetFullScreen and Quit. Adding a receiver and reading
  // the command line need no window and report nothing.
  EXPECT_EQ(Rec.Texts(), (Texts_t{kIsValidRet, kIsValidRet, kIsValidRet, kIsValidRet}));
  EXPECT_TRUE(m_vLog.empty());
  EXPECT_FALSE(WinApp_t::Get().IsValid());
}

TEST_F(WinAppTest, NullCommandLineIsReportedAndSetupStillRuns) {
  bool bCalled = false;
  g_Setup = [&](WinApp_t& App, WinApp_t::Cfg_t&) {
    bCalled = true;
    EXPECT_EQ(App.GetCmdLine(), nullptr);
    return false;
  };
  CheckRecorder_t Rec;
  EXPECT_EQ(winapp::Run(nullptr), 0);
  EXPECT_TRUE(bCalled);
  // These texts are the bare expression, without the "<return>" part seen elsewhere: the check
  // reports and carries on, so setup is reached and reads a null command line.
  EXPECT_EQ(Rec.Texts(), (Texts_t{"g_pszCmdLine", "g_pszCmdLine"}));
}
