// SPDX-License-Identifier: Zlib
// Consoles with their real windows and edit controls (needs a display: under Wine, DISPLAY).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "checkrec.h"
#include "rap/ztconwin.h"

namespace {

using zt::rap::ConWin_t;
using zt::test::CheckRecorder_t;
using Texts_t = std::vector<std::string>;

// Runs real consoles and inspects them through the Windows API instead of through their members.
// Find looks up the main window by class and title and yields its two panes; Key and Enter then
// send messages to the input pane, and Text reads either pane back. Messages are sent, not posted,
// so their effects are complete when the call returns and no test needs a message loop. Each test
// uses its own window title, because the title is what tells the consoles apart. A CheckRecorder_t
// declared before the console also catches checks that fail during construction.
struct Panes_t {
  HWND hMain = nullptr, hOut = nullptr, hIn = nullptr;
};

// Returning TRUE keeps the enumeration going; FALSE would end it after the first child. lParam
// carries the vector to fill.
BOOL CALLBACK CollectChild(HWND hWnd, LPARAM lParam) {
  reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
  return TRUE;
}

// The console's windows, found the way an outside program would: by class and title.
Panes_t Find(const char* pszTitle) {
  // The handles stay null when nothing matches. The first child is taken as the output and the
  // second as the input, and any count other than two leaves both null, so callers can test hIn to
  // know that the lookup worked.
  Panes_t P;
  P.hMain = ::FindWindowA("ZT_RAP_CONWIN", pszTitle);
  std::vector<HWND> vChildren;
  if (P.hMain) ::EnumChildWindows(P.hMain, CollectChild, reinterpret_cast<LPARAM>(&vChildren));
  if (vChildren.size() == 2) {
    P.hOut = vChildren[0];
    P.hIn = vChildren[1];
  }
  return P;
}

std::string Text(HWND hWnd) {
  // The reported length leaves out the terminating null, which the copy needs room for. An empty
  // pane therefore still gets a buffer of one byte.
  std::vector<char> vBuf(static_cast<size_t>(::GetWindowTextLengthA(hWnd)) + 1, '\0');
  ::GetWindowTextA(hWnd, vBuf.data(), static_cast<int>(vBuf.size()));
  return vBuf.data();
}

RECT ChildRect(HWND hChild) {
  // GetWindowRect gives screen coordinates. Mapping both corners, hence the 2, into the parent's
  // client area makes the result comparable with GetClientRect, whose origin is 0, 0.
  RECT rc = {};
  ::GetWindowRect(hChild, &rc);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hChild), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// The messages go straight to the window procedure, so the control does not need the keyboard
// focus. No WM_CHAR follows, since nothing translates the key.
void Key(HWND hWnd, WPARAM wKey) {
  ::SendMessageW(hWnd, WM_KEYDOWN, wKey, 1);
  ::SendMessageW(hWnd, WM_KEYUP, wKey, 0xC0000001);
}

void Enter(HWND hIn, const char* pszLine) {
  ::SetWindowTextA(hIn, pszLine);
  Key(hIn, VK_RETURN);
}

struct Rcvr_t : ConWin_t::TxtRcvr_i {
  Texts_t vTexts;
  void OnTxt(const char* pszText, bool bInput) override {
    vTexts.push_back(std::string(bInput ? "in:" : "out:") + pszText);
  }
};

// A console with static storage, made before main and destroyed after it returns, in another
// source file than the module's own state (when there is a display to make it on).
struct StaticCon_t {
  std::optional<ConWin_t> Con;
  StaticCon_t() {
    if (std::getenv("DISPLAY")) Con.emplace("Static console");
  }
} g_Static;

// A static console is one like the others: its input line and its size messages find it.
TEST(ConWinWin32, StaticConsoleIsServed) {
  ASSERT_TRUE(g_Static.Con.has_value());
  CheckRecorder_t Rec;
  ConWin_t& Con = *g_Static.Con;
  Con.SetPos(0, 0, 500, 300);
  const Panes_t P = Find("Static console");
  ASSERT_NE(P.hIn, nullptr);
  Con.Print("printed");
  Enter(P.hIn, "entered");
  EXPECT_EQ(Text(P.hOut), "printed\r\n> entered");
  EXPECT_EQ(ChildRect(P.hIn).bottom - ChildRect(P.hIn).top, 20);
  EXPECT_TRUE(Rec.Texts().empty());
}

TEST(ConWinWin32, CreatedHiddenWithItsTitleSizeAndPanes) {
  CheckRecorder_t Rec;
  ConWin_t Con("Created");
  ConWin_t Other("Created 2");  // the class is registered once and shared
  EXPECT_TRUE(Con.IsValid());
  EXPECT_TRUE(Other.IsValid());
  const Panes_t P = Find("Created");
  ASSERT_TRUE(P.hMain && P.hOut && P.hIn);
  EXPECT_TRUE(Find("Created 2").hIn);
  EXPECT_FALSE(::IsWindowVisible(P.hMain));
  RECT rc = {};
  ::GetWindowRect(P.hMain, &rc);
  EXPECT_EQ(rc.right - rc.left, 700);
  EXPECT_EQ(rc.bottom - rc.top, 450);
  const LONG lStyle = ::GetWindowLongW(P.hMain, GWL_STYLE);
  // The minimize box is in the mask but not in the expected value, so this also proves that it is
  // absent.
  EXPECT_EQ(lStyle & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX),
            WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX);
  EXPECT_TRUE(::GetWindowLongW(P.hOut, GWL_STYLE) & ES_READONLY);
  EXPECT_TRUE(::GetWindowLongW(P.hOut, GWL_STYLE) & ES_MULTILINE);
  EXPECT_FALSE(::GetWindowLongW(P.hIn, GWL_STYLE) & (ES_MULTILINE | ES_AUTOHSCROLL));
  EXPECT_TRUE(Rec.Texts().empty());
}

TEST(ConWinWin32, PlacingLaysOutThePanesAndShowingFocusesTheInput) {
  CheckRecorder_t Rec;
  ConWin_t Con("Placed");
  Con.SetPos(20, 20, 750, 260);
  Con.Show(true);
  const Panes_t P = Find("Placed");
  ASSERT_TRUE(P.hIn);
  RECT rcWin = {}, rcCl = {};
  ::GetWindowRect(P.hMain, &rcWin);
  ::GetClientRect(P.hMain, &rcCl);
  EXPECT_EQ(rcWin.left, 20);
  EXPECT_EQ(rcWin.top, 20);
  EXPECT_EQ(rcWin.right - rcWin.left, 750);
  EXPECT_EQ(rcWin.bottom - rcWin.top, 260);
  const RECT rcOut = ChildRect(P.hOut), rcIn = ChildRect(P.hIn);
  EXPECT_EQ(rcOut.left, 0);
  EXPECT_EQ(rcOut.top, 0);
  EXPECT_EQ(rcOut.right, rcCl.right);
  EXPECT_EQ(rcOut.bottom, rcCl.bottom - 20);
  EXPECT_EQ(rcIn.left, 0);
  EXPECT_EQ(rcIn.top, rcCl.bottom - 20);
  EXPECT_EQ(rcIn.right, rcCl.right);
  EXPECT_EQ(rcIn.bottom, rcCl.bottom);
  EXPECT_TRUE(::IsWindowVisible(P.hMain));
  EXPECT_EQ(::GetFocus(), P.hIn);
  Con.Show(false);
  EXPECT_FALSE(::IsWindowVisible(P.hMain));
  EXPECT_TRUE(Rec.Texts().empty());
}

TEST(ConWinWin32, PrintAndEnterThroughTheEditControls) {
  CheckRecorder_t Rec;
  ConWin_t Con("Flow");
  Rcvr_t R;
  Con.AddTxtRcvr(&R);
  const Panes_t P = Find("Flow");
  Con.Print("a");
  EXPECT_EQ(Text(P.hOut), "a");
  Con.Print("b");
  Enter(P.hIn, "c");
  EXPECT_EQ(Text(P.hOut), "a\r\nb\r\n> c");
  EXPECT_EQ(Text(P.hIn), "");
  Enter(P.hIn, "");
  EXPECT_EQ(Text(P.hOut), "a\r\nb\r\n> c");
  // The empty Enter leaves no trace here: no "in:" entry follows "in:c".
  EXPECT_EQ(R.vTexts, (Texts_t{"out:a", "out:b", "in:c"}));

  Enter(P.hIn, "d");
  ::SetWindowTextA(P.hIn, "draft");
  // Up replaces the unsent draft with the newest history line.
  Key(P.hIn, VK_UP);
  EXPECT_EQ(Text(P.hIn), "d");
  Key(P.hIn, VK_UP);
  EXPECT_EQ(Text(P.hIn), "c");
  Key(P.hIn, VK_DOWN);
  EXPECT_EQ(Text(P.hIn), "d");
  DWORD dwStart = 0, dwEnd = 0;
  ::SendMessageW(P.hIn, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
  EXPECT_EQ(dwStart, 1u);  // caret behind the recalled text
  EXPECT_EQ(dwEnd, 1u);
  EXPECT_TRUE(Rec.Texts().empty());
}

TEST(ConWinWin32, OutputKeepsTheNewest301Lines) {
  CheckRecorder_t Rec;
  ConWin_t Con("Trim");
  Con.SetPos(0, 0, 750, 260);
  for (int i = 1; i <= 310; ++i) Con.Print(("line " + std::to_string(i)).c_str());
  const std::string strOut = Text(Find("Trim").hOut);
  EXPECT_EQ(strOut.substr(0, 8), "line 10\r");
  EXPECT_EQ(strOut.substr(strOut.size() - 8), "line 310");
  EXPECT_EQ(::SendMessageW(Find("Trim").hOut, EM_GETLINECOUNT, 0, 0), 301);
}

TEST(ConWinWin32, OutputIsNotCutAtTheEditControlsDefaultLimit) {
  CheckRecorder_t Rec;
  ConWin_t Con("Long");
  Con.SetPos(0, 0, 1250, 400);  // wide enough for unwrapped lines
  const Panes_t P = Find("Long");
  const std::string strLine(110, 'x');
  // The fill alone makes 301 * 110 = 33,110 characters, above the 30,000 an edit control takes by
  // default. The last 113 characters are the 110 of fill and the number 301.
  for (int i = 1; i <= 301; ++i) Con.Print((strLine + std::to_string(i)).c_str());
  ASSERT_EQ(::SendMessageW(P.hOut, EM_GETLINECOUNT, 0, 0), 301);
  const std::string strOut = Text(P.hOut);
  EXPECT_GT(strOut.size(), 30000u);
  EXPECT_EQ(strOut.substr(strOut.size() - 113), strLine + "301");
}

TEST(ConWinWin32, LongOutputStaysInOrderPast65535Characters) {
  CheckRecorder_t Rec;
  ConWin_t Con("Longer");
  Con.SetPos(0, 0, 1280, 1024);
  const Panes_t P = Find("Longer");
  const std::string strFill(240, '.');  // narrow characters: one display line each
  for (int i = 1; i <= 300; ++i) Con.Print((std::to_string(i) + strFill).c_str());
  const std::string strOut = Text(P.hOut);
  ASSERT_GT(strOut.size(), 65535u);
  std::string strWant;
  for (int i = 1; i <= 300; ++i) strWant += (i > 1 ? "\r\n" : "") + std::to_string(i) + strFill;
  EXPECT_EQ(strOut, strWant);
}

TEST(ConWinWin32, TrimInANarrowWindowRemovesWholeLines) {
  CheckRecorder_t Rec;
  ConWin_t Con("Narrow");
  Con.SetPos(0, 0, 750, 260);
  const Panes_t P = Find("Narrow");
  for (int i = 1; i <= 300; ++i) Con.Print(("RECEIVED: line " + std::to_string(i)).c_str());
  Con.SetPos(0, 0, 120, 260);  // near the narrowest a user can drag it
  // Each line takes two display lines now; the second print finds an odd count above the limit.
  Con.Print("n");
  // At two display lines each, the 300 lines take 600; printing "n" removes 150 of them and leaves
  // 301 display lines. This print is then one over the limit and must take a whole text line, not
  // half of one.
  Con.Print("m");
  Con.SetPos(0, 0, 750, 260);
  const std::string strOut = Text(P.hOut);
  // What is left is the newest lines, each whole, then the new one.
  std::vector<std::string> vLines;
  for (size_t nStart = 0;;) {
    // For the last line nBreak is npos, and substr then simply takes the rest of the text.
    const size_t nBreak = strOut.find("\r\n", nStart);
    vLines.push_back(strOut.substr(nStart, nBreak - nStart));
    if (nBreak == std::string::npos) break;
    nStart = nBreak + 2;
  }
  // The bounds are wide because the number of lines kept depends on how the font wraps in the
  // narrow window.
  ASSERT_GE(vLines.size(), 60u);
  ASSERT_LT(vLines.size(), 300u);
  EXPECT_EQ(vLines[vLines.size() - 2], "n");
  EXPECT_EQ(vLines.back(), "m");
  const size_t nKept = vLines.size() - 2;
  for (size_t i = 0; i < nKept; ++i)
    EXPECT_EQ(vLines[i], "RECEIVED: line " + std::to_string(300 - nKept + 1 + i)) << i;
}

TEST(ConWinWin32, NullTitleAndNullReceiverAreReported) {
  CheckRecorder_t Rec;
  {
    // The inner scope destroys the console before the recorder is read, so a check failing in the
    // destructor would show up too.
    ConWin_t Con(nullptr);
    Con.AddTxtRcvr(nullptr);
    EXPECT_TRUE(Con.IsValid());
    Con.Print("still works");
  }
  EXPECT_EQ(Rec.Texts(), (Texts_t{"pszTitle", "pRcvr"}));
}

TEST(ConWinWin32, ClosedWindowLeavesTheObjectUsable) {
  CheckRecorder_t Rec;
  Rcvr_t R;
  {
    ConWin_t Con("Closed");
    Con.AddTxtRcvr(&R);
    const Panes_t P = Find("Closed");
    ::SendMessageW(P.hMain, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(P.hMain));
    // The receiver still gets the text although there is no pane left to show it, and neither this
    // nor the two calls below may report a failed check.
    Con.Print("after close");
    Con.Show(true);
    Con.SetPos(0, 0, 100, 100);
  }
  EXPECT_EQ(R.vTexts, (Texts_t{"out:after close"}));
  EXPECT_TRUE(Rec.Texts().empty());
}

// The library's own copy of the module (dll_console.cpp).
extern "C" __declspec(dllimport) ConWin_t* ZtConWinDllMake(const char* pszTitle);
extern "C" __declspec(dllimport) void ZtConWinDllPlace(ConWin_t* pCon, int nX, int nY, int nW, int nH);
extern "C" __declspec(dllimport) void ZtConWinDllDelete(ConWin_t* pCon);

// A console of the program (the static one made first) and one of a library with its own copy of
// the module: each module's windows reach that module's consoles, whose panes follow the size.
TEST(ConWinWin32, ConsolesOfTwoModulesAreEachServed) {
  CheckRecorder_t Rec;
  ConWin_t Con("From the program");
  ConWin_t* pDllCon = ZtConWinDllMake("From the library");
  Con.SetPos(0, 0, 500, 300);
  ZtConWinDllPlace(pDllCon, 0, 320, 400, 200);
  for (const char* pszTitle : {"From the program", "From the library"}) {
    const Panes_t P = Find(pszTitle);
    ASSERT_NE(P.hIn, nullptr) << pszTitle;
    RECT rcCl = {};
    ::GetClientRect(P.hMain, &rcCl);
    EXPECT_EQ(ChildRect(P.hIn).top, rcCl.bottom - 20) << pszTitle;
    EXPECT_EQ(ChildRect(P.hOut).right, rcCl.right) << pszTitle;
  }
  ZtConWinDllDelete(pDllCon);
  EXPECT_EQ(Rec.Texts(), Texts_t{});
}

template <class Fn_T>
Fn_T Export(HMODULE hMod, const char* pszName) {
  return reinterpret_cast<Fn_T>(reinterpret_cast<void*>(::GetProcAddress(hMod, pszName)));
}

// A library that made and destroyed its consoles leaves no window class behind when it is
// unloaded: a class of its instance would keep the procedure of the unloaded image, and a
// library loaded there next (another image at the same base) would create its consoles with it.
TEST(ConWinWin32, LibraryUnloadedAfterItsConsolesLeavesNoClassBehind) {
  CheckRecorder_t Rec;
  using Make_t = ConWin_t* (*)(const char*);
  using Place_t = void (*)(ConWin_t*, int, int, int, int);
  using Delete_t = void (*)(ConWin_t*);
  HMODULE ahMods[2] = {};
  const char* const apszDlls[2] = {ZT_UNLOAD_DLL_A, ZT_UNLOAD_DLL_B};
  for (int i = 0; i < 2; ++i) {
    const HMODULE hMod = ::LoadLibraryA(apszDlls[i]);
    ASSERT_NE(hMod, nullptr) << apszDlls[i];
    ahMods[i] = hMod;
    const auto pfnMake = Export<Make_t>(hMod, "ZtConWinDllMake");
    const auto pfnPlace = Export<Place_t>(hMod, "ZtConWinDllPlace");
    const auto pfnDelete = Export<Delete_t>(hMod, "ZtConWinDllDelete");
    ASSERT_TRUE(pfnMake && pfnPlace && pfnDelete) << apszDlls[i];
    ConWin_t* pCon = pfnMake(apszDlls[i]);
    pfnPlace(pCon, 0, 0, 400, 200);
    const Panes_t P = Find(apszDlls[i]);
    ASSERT_NE(P.hIn, nullptr) << apszDlls[i];
    RECT rcCl = {};
    ::GetClientRect(P.hMain, &rcCl);
    EXPECT_EQ(ChildRect(P.hIn).top, rcCl.bottom - 20) << apszDlls[i];
    pfnDelete(pCon);
    ASSERT_TRUE(::FreeLibrary(hMod)) << apszDlls[i];
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    EXPECT_FALSE(::GetClassInfoExW(hMod, L"ZT_RAP_CONWIN", &wc)) << apszDlls[i];
  }
  // Both at the one base: the second library is the image that came there after the first.
  EXPECT_EQ(ahMods[0], ahMods[1]);
  EXPECT_TRUE(Rec.Texts().empty());
}

// The input line's procedure goes on after Enter with its console destroyed by a receiver.
TEST(ConWinWin32, ReceiverMayCloseItsConsoleOnEnter) {
  CheckRecorder_t Rec;
  struct Closer_t : ConWin_t::TxtRcvr_i {
    ConWin_t* pCon = nullptr;
    void OnTxt(const char* pszText, bool bInput) override {
      if (bInput && std::string(pszText) == "close") delete std::exchange(pCon, nullptr);
    }
  } Closer;
  Rcvr_t After;
  Closer.pCon = new ConWin_t("Closing");
  Closer.pCon->AddTxtRcvr(&Closer);
  Closer.pCon->AddTxtRcvr(&After);
  Closer.pCon->SetPos(0, 0, 500, 300);
  const Panes_t P = Find("Closing");
  ASSERT_NE(P.hIn, nullptr);
  Enter(P.hIn, "kept");
  Enter(P.hIn, "close");
  EXPECT_EQ(Closer.pCon, nullptr);
  EXPECT_FALSE(::IsWindow(P.hMain));
  EXPECT_EQ(After.vTexts, (Texts_t{"in:kept"}));
  EXPECT_TRUE(Rec.Texts().empty());
}

TEST(ConWinWin32, ExceptionFromAReceiverStopsInTheWindowProcedure) {
  CheckRecorder_t Rec;
  ConWin_t Con("Throw");
  struct Thrower_t : ConWin_t::TxtRcvr_i {
    void OnTxt(const char*, bool bInput) override {
      // Only typed lines throw. Enter runs the receiver inside the window procedure, and an
      // exception must not travel on through the system's own frames, so it has to be caught and
      // reported there.
      if (bInput) throw std::runtime_error("receiver failed");
    }
  } Thrower;
  Con.AddTxtRcvr(&Thrower);
  const Panes_t P = Find("Throw");
  Enter(P.hIn, "boom");
  EXPECT_EQ(Rec.Texts(), (Texts_t{"0 && \"Exception in a console window procedure!\""}));
  // The line was not taken; the console goes on working.
  EXPECT_EQ(Text(P.hOut), "");
  Con.Print("printed");
  EXPECT_EQ(Text(P.hOut), "printed");
}

}  // namespace
