// Console window, X11 backend (Xlib): a top-level window of class "ZT_RAP_CONWIN" holding two
// self-drawn child windows, the read-only output pane and the input line, whose texts are
// EditText_t models. Events are handled by RunLoop; each console's windows are found through
// g_ConWins. After every batch of events the changed panes are redrawn and their texts published
// in the property ZT_CONWIN_TEXT of the pane window (what WM_GETTEXT gives under Win32), which
// test drivers and accessibility tools read from outside.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "rap/ztconwin.h"
#include "rap/ztconwin_edit.h"
#include "rap/ztconwin_loop.h"
#include "rap/ztconwin_platform.h"
#include "rap/ztdisplay_x11.h"
#include "sys/ztassert.h"

namespace zt::rap {

namespace {

// Colours as 0xRRGGBB; Px gives their pixel values on the display.
constexpr unsigned long kOutBg = 0xF0F0F0;  // read-only: greyed like a disabled edit's ground
constexpr unsigned long kInBg = 0xFFFFFF;
constexpr unsigned long kInk = 0x000000;
constexpr unsigned long kThumb = 0xA0A0A0;
constexpr int kMargin = 3;   // text inset in both panes
constexpr int kBarW = 6;     // scroll position indicator at the output's right edge
constexpr int kWheelLines = 3;
// Smallest outer size, as the platform's minimum tracking size of a framed window: narrower,
// the output would wrap every character or two and its line limit would hold almost no text.
constexpr int kMinW = 116;
constexpr int kMinH = conwin::kInLineH + 20;

// A monospace core font near 14 pixels, then the server's default.
const char* const g_pszFonts[] = {"-misc-fixed-medium-r-normal--14-*-*-*-c-*-iso8859-1",
                                  "-*-courier-medium-r-normal--14-*-*-*-*-*-iso8859-1", "fixed"};

Display* g_pDisplay = nullptr;
int g_nConWins = 0;  // consoles alive on g_pDisplay; the last one closes it
Atom g_aProtocols = 0, g_aDeleteWnd = 0, g_aText = 0;
bool g_bQuit = false;
int g_nQuitCode = 0;

// Errors come for requests on windows that the user closed (the Win32 calls on stale handles
// likewise do nothing); the default handler would end the program.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Pixel values of the colours on g_pDisplay, looked up once each (allocated on a display
// without true colour).
std::map<unsigned long, unsigned long> g_Pixels;

unsigned long Px(unsigned long uRgb) {
  const auto it = g_Pixels.find(uRgb);
  if (it != g_Pixels.end()) return it->second;
  return g_Pixels[uRgb] = xdisplay::PixelOf(g_pDisplay, static_cast<uint32_t>(uRgb));
}

bool OpenDisplay() {
  if (g_pDisplay) return true;
  g_pDisplay = ::XOpenDisplay(nullptr);
  if (!g_pDisplay) return false;
  ::XSetErrorHandler(IgnoreXError);
  g_aProtocols = ::XInternAtom(g_pDisplay, "WM_PROTOCOLS", False);
  g_aDeleteWnd = ::XInternAtom(g_pDisplay, "WM_DELETE_WINDOW", False);
  g_aText = ::XInternAtom(g_pDisplay, "ZT_CONWIN_TEXT", False);
  return true;
}

}  // namespace

class ConWinImpl_t final : public ConFlow_t {
 public:
  explicit ConWinImpl_t(const char* pszTitle);
  ~ConWinImpl_t() override;

  void Show(bool bShow);
  void SetPos(int nX, int nY, int nW, int nH);
  void ApplyPos();
  void LayOut(unsigned uClW, unsigned uClH);
  void OnEvent(XEvent& Ev);
  void Flush();  // redraws and publishes the panes changed since the last call

  bool m_bValid = false;
  XFontStruct* m_hOutFnt = nullptr;
  Window m_hMainWnd = 0;
  Window m_hOutWnd = 0;
  Window m_hInWnd = 0;

 private:
  void OutCheck() override { ZT_CHECK(m_hOutWnd); }
  int OutLineCount() override { return m_Out.LineCount(); }
  int OutLineIndex(int nLine) override { return m_Out.LineIndex(nLine); }
  int OutLineStartFrom(int nPos) override {
    return conwin::LineStartFrom(m_Out.Text().data(), m_Out.TextLength(), nPos);
  }
  void OutSetSel(int nStart, int nEnd) override { m_Out.SetSel(nStart, nEnd); }
  void OutReplaceSel(const char* pszText) override {
    m_Out.ReplaceSel(pszText);
    ScrollToCaret();
    m_bOutDirty = true;
  }
  int OutTextLength() override { return m_Out.TextLength(); }
  void InCheck() override { ZT_CHECK(m_hInWnd); }
  void InGetText(char* szBuf, int nBufLen) override {
    const size_t nLen = std::min(m_In.Text().size(), static_cast<size_t>(nBufLen > 0 ? nBufLen - 1 : 0));
    m_In.Text().copy(szBuf, nLen);
    if (nBufLen > 0) szBuf[nLen] = '\0';
  }
  void InSetText(const char* pszText) override {
    m_In.SetText(pszText);
    m_bInDirty = true;
  }
  void InSetSel(int nStart, int nEnd) override {
    m_In.SetSel(nStart, nEnd);
    m_bInDirty = true;
  }

  bool Live() const { return g_pDisplay && m_hMainWnd && !m_bGone; }
  int CharW() const { return m_hOutFnt ? std::max(1, static_cast<int>(m_hOutFnt->max_bounds.width)) : 7; }
  int LineH() const { return m_hOutFnt ? m_hOutFnt->ascent + m_hOutFnt->descent : 14; }
  int Ascent() const { return m_hOutFnt ? m_hOutFnt->ascent : 11; }
  int VisibleLines() const { return std::max(1, (m_nOutH - 2 * kMargin) / LineH()); }
  void ScrollToCaret();
  void ScrollBy(int nLines);
  void OnKey(XKeyEvent& Ev);
  void Focus();
  void DrawOut();
  void DrawIn();
  void Publish(Window hWnd, const std::string& strText);

  EditText_t m_Out;
  EditText_t m_In;
  GC m_hGC = nullptr;
  int m_nOutTop = 0;  // first display line shown
  int m_nOutW = 0, m_nOutH = 0, m_nInW = 0;
  bool m_bOutDirty = true, m_bInDirty = true;
  bool m_bFocusOnMap = false;  // X gives focus only to a mapped window
  bool m_bMapped = false;
  bool m_bGone = false;        // the user closed the window
  int m_anPos[4] = {};         // outer rectangle last given to SetPos: x, y, w, h
  bool m_bPosPending = false;  // placed before the window manager told its frame extents
  bool m_bShown = false;       // by Show: the window manager's iconic state is undone
};

namespace {

// Main windows, output panes and input lines of every console of the process.
std::map<Window, ConWinImpl_t*> g_ConWins;

ConWinImpl_t* FindConWin(Window hWnd) {
  const auto it = g_ConWins.find(hWnd);
  return it == g_ConWins.end() ? nullptr : it->second;
}

void SetMinSize(XSizeHints& Hints) {
  Hints.flags |= PMinSize;
  Hints.min_width = kMinW;
  Hints.min_height = kMinH;
}

Window CreatePane(Window hParent, unsigned long uBg, long lEvents) {
  const Window hWnd = ::XCreateSimpleWindow(g_pDisplay, hParent, 0, 0, 1, 1, 0, Px(kInk), Px(uBg));
  ::XSelectInput(g_pDisplay, hWnd, lEvents);
  ::XMapWindow(g_pDisplay, hWnd);  // shown with its parent
  return hWnd;
}

}  // namespace

ConWinImpl_t::ConWinImpl_t(const char* pszTitle) {
  if (!OpenDisplay()) {
    // Without a display a console cannot be anything: the program ends, saying why.
    xdisplay::ReportNoDisplay();
    std::exit(conwin::kNoDisplayExit);
  }
  ++g_nConWins;
  const int nScreen = DefaultScreen(g_pDisplay);
  const Window hMainWnd = ::XCreateSimpleWindow(g_pDisplay, RootWindow(g_pDisplay, nScreen), 0, 0,
                                                conwin::kInitW, conwin::kInitH, 0, Px(kInk),
                                                Px(kOutBg));
  ZT_CHECK(hMainWnd);
  g_ConWins[hMainWnd] = this;
  ::XSelectInput(g_pDisplay, hMainWnd, StructureNotifyMask | KeyPressMask | PropertyChangeMask);
  ::XSetWMProtocols(g_pDisplay, hMainWnd, &g_aDeleteWnd, 1);
  XClassHint Class = {const_cast<char*>("ztconwin"), const_cast<char*>("ZT_RAP_CONWIN")};
  ::XSetClassHint(g_pDisplay, hMainWnd, &Class);
  // As the Win32 frame: resizing, moving, maximising and closing, but no minimising. Motif hints:
  // flags (functions 1 and decorations 2 given), functions (resize 2, move 4, maximise 16,
  // close 32), decorations (border 2, resize handles 4, title 8, menu 16, maximise button 64).
  const long alMotif[5] = {1 | 2, 2 | 4 | 16 | 32, 2 | 4 | 8 | 16 | 64, 0, 0};
  const Atom aMotif = ::XInternAtom(g_pDisplay, "_MOTIF_WM_HINTS", False);
  ::XChangeProperty(g_pDisplay, hMainWnd, aMotif, aMotif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(alMotif), 5);
  XSizeHints MinHints = {};
  SetMinSize(MinHints);
  ::XSetWMNormalHints(g_pDisplay, hMainWnd, &MinHints);

  ZT_CHECK(pszTitle);
  if (pszTitle) ::XStoreName(g_pDisplay, hMainWnd, pszTitle);

  XFontStruct* hOutFnt = nullptr;
  for (const char* pszFont : g_pszFonts)
    if (!hOutFnt) hOutFnt = ::XLoadQueryFont(g_pDisplay, pszFont);
  ZT_CHECK(hOutFnt);
  m_hGC = ::XCreateGC(g_pDisplay, hMainWnd, 0, nullptr);
  if (hOutFnt) ::XSetFont(g_pDisplay, m_hGC, hOutFnt->fid);

  const Window hOutWnd = CreatePane(hMainWnd, kOutBg, ExposureMask | ButtonPressMask | KeyPressMask);
  ZT_CHECK(hOutWnd);
  g_ConWins[hOutWnd] = this;
  const Window hInWnd = CreatePane(hMainWnd, kInBg, ExposureMask | ButtonPressMask | KeyPressMask);
  ZT_CHECK(hInWnd);
  g_ConWins[hInWnd] = this;

  m_hOutFnt = hOutFnt;
  m_hMainWnd = hMainWnd;
  m_hOutWnd = hOutWnd;
  m_hInWnd = hInWnd;
  m_bValid = true;
}

ConWinImpl_t::~ConWinImpl_t() {
  if (!g_pDisplay || !m_hMainWnd) return;
  // The panes go with their parent; a window the user closed is gone already.
  if (!m_bGone) ::XDestroyWindow(g_pDisplay, m_hMainWnd);
  if (m_hOutFnt) ::XFreeFont(g_pDisplay, m_hOutFnt);
  if (m_hGC) ::XFreeGC(g_pDisplay, m_hGC);
  g_ConWins.erase(m_hMainWnd);
  g_ConWins.erase(m_hOutWnd);
  g_ConWins.erase(m_hInWnd);
  if (--g_nConWins == 0) {
    ::XCloseDisplay(g_pDisplay);
    g_Pixels.clear();
    g_pDisplay = nullptr;
  }
}

void ConWinImpl_t::Show(bool bShow) {
  if (bShow) {
    ZT_CHECK(m_hInWnd);
    m_bFocusOnMap = true;
    if (m_bMapped) Focus();
    ZT_CHECK(m_hOutWnd);
    ScrollBy(m_Out.LineCount());
  }
  ZT_CHECK(m_hMainWnd);
  if (!Live()) return;
  m_bShown = bShow;
  if (bShow) {
    ::XMapWindow(g_pDisplay, m_hMainWnd);
  } else {
    ::XUnmapWindow(g_pDisplay, m_hMainWnd);
  }
}

void ConWinImpl_t::SetPos(int nX, int nY, int nW, int nH) {
  ZT_CHECK(m_hMainWnd);
  if (!Live()) return;
  m_anPos[0] = nX;
  m_anPos[1] = nY;
  m_anPos[2] = nW;
  m_anPos[3] = nH;
  ApplyPos();
}

// The rectangle given is the outer one, frame included, as on Win32: the client gets what the
// window manager's frame leaves. Until it has told its frame extents the client gets the whole
// rectangle, and is placed again once they come.
void ConWinImpl_t::ApplyPos() {
  long alFrame[4];  // left, right, top, bottom
  m_bPosPending = !xdisplay::FrameExtents(g_pDisplay, m_hMainWnd, alFrame);
  if (m_bPosPending) xdisplay::RequestFrameExtents(g_pDisplay, m_hMainWnd);
  const int nClW = std::max(kMinW, m_anPos[2] - static_cast<int>(alFrame[0] + alFrame[1]));
  const int nClH = std::max(kMinH, m_anPos[3] - static_cast<int>(alFrame[2] + alFrame[3]));
  // Placed where the program says, also under a window manager: with the default (north-west)
  // gravity the position is that of the frame's corner.
  XSizeHints Hints = {};
  Hints.flags = USPosition | USSize;
  Hints.x = m_anPos[0];
  Hints.y = m_anPos[1];
  Hints.width = nClW;
  Hints.height = nClH;
  SetMinSize(Hints);
  ::XSetWMNormalHints(g_pDisplay, m_hMainWnd, &Hints);
  ::XMoveResizeWindow(g_pDisplay, m_hMainWnd, m_anPos[0], m_anPos[1], static_cast<unsigned>(nClW),
                      static_cast<unsigned>(nClH));
}

void ConWinImpl_t::LayOut(unsigned uClW, unsigned uClH) {
  const conwin::Layout_t L = conwin::LayOut(uClW, uClH);
  m_nOutW = L.nOutW;
  m_nOutH = std::max(0, L.nOutH);
  m_nInW = L.nInW;
  // The output wraps at its width, so its display lines change with it.
  m_Out.SetWrap(std::max(1, (m_nOutW - 2 * kMargin - kBarW) / CharW()));
  ScrollToCaret();
  m_bOutDirty = m_bInDirty = true;
  ZT_CHECK(m_hOutWnd);
  ZT_CHECK(m_hInWnd);
  if (!Live()) return;
  auto Size = [](int n) { return static_cast<unsigned>(std::max(1, n)); };
  ::XMoveResizeWindow(g_pDisplay, m_hOutWnd, 0, 0, Size(L.nOutW), Size(L.nOutH));
  ::XMoveResizeWindow(g_pDisplay, m_hInWnd, 0, L.nInY, Size(L.nInW), Size(L.nInH));
}

void ConWinImpl_t::ScrollToCaret() {
  const int nLine = m_Out.LineFromChar(-1);
  const int nVis = VisibleLines();
  if (nLine >= m_nOutTop + nVis) m_nOutTop = nLine - nVis + 1;
  if (nLine < m_nOutTop) m_nOutTop = nLine;
  ScrollBy(0);
}

void ConWinImpl_t::ScrollBy(int nLines) {
  const int nMaxTop = std::max(0, m_Out.LineCount() - VisibleLines());
  m_nOutTop = std::clamp(m_nOutTop + nLines, 0, nMaxTop);
  m_bOutDirty = true;
}

void ConWinImpl_t::Focus() {
  m_bFocusOnMap = false;
  if (Live()) ::XSetInputFocus(g_pDisplay, m_hInWnd, RevertToParent, CurrentTime);
}

void ConWinImpl_t::OnEvent(XEvent& Ev) {
  switch (Ev.type) {
    case ConfigureNotify: {
      if (Ev.xconfigure.window != m_hMainWnd) break;
      // Without a window manager nothing holds the minimum size: the window grows back to it.
      const int nW = std::max(kMinW, Ev.xconfigure.width), nH = std::max(kMinH, Ev.xconfigure.height);
      if (nW != Ev.xconfigure.width || nH != Ev.xconfigure.height)
        ::XResizeWindow(g_pDisplay, m_hMainWnd, static_cast<unsigned>(nW), static_cast<unsigned>(nH));
      if (nW != m_nOutW || nH != m_nOutH + conwin::kInLineH)
        LayOut(static_cast<unsigned>(nW) & 0xFFFF, static_cast<unsigned>(nH) & 0xFFFF);
      break;
    }
    case MapNotify:
      if (Ev.xmap.window != m_hMainWnd) break;
      m_bMapped = true;
      if (m_bFocusOnMap) Focus();
      break;
    case UnmapNotify:
      if (Ev.xunmap.window == m_hMainWnd) m_bMapped = false;
      break;
    case PropertyNotify:
      if (Ev.xproperty.window != m_hMainWnd) break;
      if (m_bPosPending && Ev.xproperty.atom == ::XInternAtom(g_pDisplay, "_NET_FRAME_EXTENTS", False))
        ApplyPos();
      // A console is not minimised (no minimise box on Win32): window managers that offer it
      // whatever the Motif hints say get the window back at once.
      if (m_bShown && !m_bGone && Ev.xproperty.atom == ::XInternAtom(g_pDisplay, "WM_STATE", False) &&
          xdisplay::IsIconic(g_pDisplay, m_hMainWnd))
        ::XMapWindow(g_pDisplay, m_hMainWnd);
      break;
    case DestroyNotify:
      if (Ev.xdestroywindow.window == m_hMainWnd) m_bGone = true;
      break;
    case ClientMessage:
      // The close button: the window goes, the console object stays (and no receiver hears of it).
      if (Ev.xclient.message_type == g_aProtocols && static_cast<Atom>(Ev.xclient.data.l[0]) == g_aDeleteWnd &&
          !m_bGone) {
        ::XDestroyWindow(g_pDisplay, m_hMainWnd);
        m_bGone = true;
      }
      break;
    case Expose:
      if (Ev.xexpose.count > 0) break;
      if (Ev.xexpose.window == m_hOutWnd) m_bOutDirty = true;
      if (Ev.xexpose.window == m_hInWnd) m_bInDirty = true;
      break;
    case ButtonPress:
      if (Ev.xbutton.button == Button4) ScrollBy(-kWheelLines);
      if (Ev.xbutton.button == Button5) ScrollBy(kWheelLines);
      if (Ev.xbutton.button == Button1) Focus();
      break;
    case KeyPress:
      OnKey(Ev.xkey);  // keys typed anywhere in the console go to its input line
      break;
    default:
      break;
  }
}

void ConWinImpl_t::OnKey(XKeyEvent& Ev) {
  char szChars[16] = {};
  KeySym uSym = NoSymbol;
  const int nChars = ::XLookupString(&Ev, szChars, sizeof szChars, &uSym, nullptr);
  switch (uSym) {
    case XK_Return:
    case XK_KP_Enter:
      EnterLine();
      return;
    case XK_Up:
    case XK_KP_Up:
      HistUp();
      return;
    case XK_Down:
    case XK_KP_Down:
      HistDown();
      return;
    case XK_BackSpace:
      if (m_In.SelStart() == m_In.Caret() && m_In.Caret() > 0) m_In.SetSel(m_In.Caret() - 1, m_In.Caret());
      m_In.ReplaceSel("");
      m_bInDirty = true;
      return;
    default:
      break;
  }
  if (Ev.state & (ControlMask | Mod1Mask)) return;
  for (int i = 0; i < nChars; ++i) {
    const unsigned char c = static_cast<unsigned char>(szChars[i]);
    if (c < 0x20 || c == 0x7F) continue;
    // No scrolling: typing stops at the visible width, and at what one read can take.
    const int nLen = m_In.TextLength();
    if (nLen >= conwin::kInBufLen - 1 || (nLen + 1) * CharW() + 2 * kMargin > m_nInW) return;
    const char szOne[2] = {static_cast<char>(c), '\0'};
    m_In.ReplaceSel(szOne);
    m_bInDirty = true;
  }
}

void ConWinImpl_t::Flush() {
  if (m_bOutDirty) {
    m_bOutDirty = false;
    if (Live()) {
      DrawOut();
      Publish(m_hOutWnd, m_Out.Text());
    }
  }
  if (m_bInDirty) {
    m_bInDirty = false;
    if (Live()) {
      DrawIn();
      Publish(m_hInWnd, m_In.Text());
    }
  }
}

void ConWinImpl_t::DrawOut() {
  ::XClearWindow(g_pDisplay, m_hOutWnd);
  ::XSetForeground(g_pDisplay, m_hGC, Px(kInk));
  const int nCount = m_Out.LineCount();
  const int nVis = VisibleLines();
  std::string strLine;
  for (int i = 0; i < nVis && m_nOutTop + i < nCount; ++i) {
    const int nStart = m_Out.LineIndex(m_nOutTop + i);
    strLine.assign(m_Out.Text(), static_cast<size_t>(nStart), static_cast<size_t>(m_Out.LineLength(nStart)));
    // Control characters other than the line break show as '?'.
    for (char& c : strLine)
      if (static_cast<unsigned char>(c) < 0x20) c = '?';
    ::XDrawString(g_pDisplay, m_hOutWnd, m_hGC, kMargin, kMargin + Ascent() + i * LineH(), strLine.data(),
                  static_cast<int>(strLine.size()));
  }
  if (nCount > nVis && m_nOutH > 0) {
    const int nThumbH = std::max(8, m_nOutH * nVis / nCount);
    const int nThumbY = (m_nOutH - nThumbH) * m_nOutTop / std::max(1, nCount - nVis);
    ::XSetForeground(g_pDisplay, m_hGC, Px(kThumb));
    ::XFillRectangle(g_pDisplay, m_hOutWnd, m_hGC, m_nOutW - kBarW, nThumbY, kBarW, static_cast<unsigned>(nThumbH));
  }
}

void ConWinImpl_t::DrawIn() {
  ::XClearWindow(g_pDisplay, m_hInWnd);
  ::XSetForeground(g_pDisplay, m_hGC, Px(kInk));
  const std::string& strText = m_In.Text();
  const int nBaseY = (conwin::kInLineH + Ascent() - (m_hOutFnt ? m_hOutFnt->descent : 3)) / 2;
  ::XDrawString(g_pDisplay, m_hInWnd, m_hGC, kMargin, nBaseY, strText.data(), static_cast<int>(strText.size()));
  const int nCaretX = kMargin + m_In.Caret() * CharW();
  ::XDrawLine(g_pDisplay, m_hInWnd, m_hGC, nCaretX, 3, nCaretX, conwin::kInLineH - 4);
}

void ConWinImpl_t::Publish(Window hWnd, const std::string& strText) {
  ::XChangeProperty(g_pDisplay, hWnd, g_aText, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strText.data()), static_cast<int>(strText.size()));
}

// ---- backend functions -------------------------------------------------------------------------

ConWinImpl_t* NewConWinImpl(const char* pszTitle) { return new ConWinImpl_t(pszTitle); }
void DeleteConWinImpl(ConWinImpl_t* pImpl) { delete pImpl; }
ConFlow_t& FlowOf(ConWinImpl_t& Impl) { return Impl; }
bool IsConWinValid(const ConWinImpl_t& Impl) { return Impl.m_bValid; }
void ShowConWin(ConWinImpl_t& Impl, bool bShow) { Impl.Show(bShow); }
void SetConWinPos(ConWinImpl_t& Impl, int nX, int nY, int nW, int nH) { Impl.SetPos(nX, nY, nW, nH); }

namespace conwin {

void QuitLoop(int nCode) {
  g_bQuit = true;
  g_nQuitCode = nCode;
}

int RunLoop() {
  while (!g_bQuit && g_pDisplay) {
    for (const auto& Entry : g_ConWins) Entry.second->Flush();
    XEvent Ev;
    ::XNextEvent(g_pDisplay, &Ev);
    // Events of windows already gone with their console are dropped.
    if (ConWinImpl_t* pCW = FindConWin(Ev.xany.window)) Guarded([&] { pCW->OnEvent(Ev); return 0; }, 0);
  }
  g_bQuit = false;
  return g_pDisplay ? g_nQuitCode : -1;
}

}  // namespace conwin

}  // namespace zt::rap
