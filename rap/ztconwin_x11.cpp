// SPDX-License-Identifier: Zlib
// Console window, X11 backend (Xlib): a top-level window of class "ZT_RAP_CONWIN" holding two
// self-drawn panes (XPane_t), the read-only output and the input line, with the editing keys and
// the X selections (XSel_t) of an edit control. Events are handled by RunLoop; each console's
// windows are found through ConWins(). After every batch of events the changed panes are
// redrawn and their texts published in the property ZT_CONWIN_TEXT of the pane window (what
// WM_GETTEXT gives under Win32), which test drivers and accessibility tools read from outside.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "rap/ztconwin.h"
#include "rap/detail/ztconwin_edit.h"
#include "rap/ztconwin_loop.h"
#include "rap/detail/ztconwin_pane_x11.h"
#include "rap/detail/ztconwin_platform.h"
#include "rap/detail/ztdisplay_x11.h"
#include "rap/detail/ztconwin_xsel_x11.h"
#include "sys/ztassert.h"

namespace zt::rap {

namespace {

// Colours as 0xRRGGBB; Px gives their pixel values on the display.
constexpr unsigned long kOutBg = 0xF0F0F0;  // read-only: greyed like a disabled edit's ground
constexpr unsigned long kInBg = 0xFFFFFF;
constexpr unsigned long kInk = 0x000000;
constexpr unsigned long kThumb = 0xA0A0A0;
constexpr unsigned long kTrack = 0xDCDCDC;
constexpr unsigned long kSelBg = 0x3060C0;  // selected text: light on dark blue
constexpr unsigned long kSelInk = 0xFFFFFF;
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
// A function's static, as the console map below.
std::map<unsigned long, unsigned long>& Pixels() {
  static std::map<unsigned long, unsigned long> s_Pixels;
  return s_Pixels;
}

unsigned long Px(unsigned long uRgb) {
  const auto it = Pixels().find(uRgb);
  if (it != Pixels().end()) return it->second;
  return Pixels()[uRgb] = xdisplay::PixelOf(g_pDisplay, static_cast<uint32_t>(uRgb));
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
  int OutLineCount() override { return m_Out.Text().LineCount(); }
  int OutLineIndex(int nLine) override { return m_Out.Text().LineIndex(nLine); }
  int OutLineStartFrom(int nPos) override {
    return conwin::LineStartFrom(m_Out.Text().Text().data(), m_Out.Text().TextLength(), nPos);
  }
  void OutSetSel(int nStart, int nEnd) override { m_Out.Text().SetSel(nStart, nEnd); }
  void OutReplaceSel(const char* pszText) override {
    m_Out.Text().ReplaceSel(pszText);
    m_Out.ScrollToCaret();
    m_bOutPublish = true;
  }
  int OutTextLength() override { return m_Out.Text().TextLength(); }
  void InCheck() override { ZT_CHECK(m_hInWnd); }
  void InGetText(char* szBuf, int nBufLen) override {
    const std::string& strIn = m_In.Text().Text();
    const size_t nLen = std::min(strIn.size(), static_cast<size_t>(nBufLen > 0 ? nBufLen - 1 : 0));
    strIn.copy(szBuf, nLen);
    if (nBufLen > 0) szBuf[nLen] = '\0';
  }
  void InSetText(const char* pszText) override {
    m_In.Text().SetText(pszText);
    InChanged();
  }
  void InSetSel(int nStart, int nEnd) override {
    m_In.Text().SetSel(nStart, nEnd);
    InChanged();
  }

  bool Live() const { return g_pDisplay && m_hMainWnd && !m_bGone; }
  void InChanged() {
    m_In.Changed();
    m_bInPublish = true;
  }
  // Typing stops at the visible width (there is no horizontal scrolling), and at what one read
  // of the line can take.
  int InCapacity() const { return std::min(conwin::kInBufLen - 1, m_In.Capacity()); }
  void OnKey(XKeyEvent& Ev);
  bool OnEditKey(KeySym uSym, unsigned uState, Time uTime);
  void OnButton(XButtonEvent& Ev);
  void Copy(Atom aSel, Time uTime);
  void Paste(Atom aSel, Time uTime) { m_Sel.Request(aSel, uTime); }
  void OwnPrimary(const XPane_t& Pane, Time uTime) {
    if (Pane.Text().HasSel()) m_Sel.Own(m_Sel.Primary(), Pane.Text().SelText(), uTime);
  }
  void Focus();
  void FocusOutput();
  PaneLook_t Look(unsigned long uBg, XFontStruct* hFont) const;
  void Publish(Window hWnd, const std::string& strText);

  XPane_t m_Out{true};
  XPane_t m_In{false};
  XSel_t m_Sel;
  GC m_hGC = nullptr;
  int m_nClW = 0, m_nClH = 0;  // client size last laid out
  bool m_bOutPublish = true, m_bInPublish = true;
  bool m_bOutKeys = false;     // the output pane has the keyboard (after a click into it)
  bool m_bFocusOnMap = false;  // X gives focus only to a mapped window
  bool m_bMapped = false;
  bool m_bGone = false;        // the user closed the window
  int m_anPos[4] = {};         // outer rectangle last given to SetPos: x, y, w, h
  bool m_bPosPending = false;  // placed before the window manager told its frame extents
  bool m_bShown = false;       // by Show: the window manager's iconic state is undone
};

namespace {

// Main windows, output panes and input lines of every console of the process.
// A function's static: a console with static storage in another source file finds it made
// before its constructor runs, and still there when its destructor runs.
std::map<Window, ConWinImpl_t*>& ConWins() {
  static std::map<Window, ConWinImpl_t*> s_ConWins;
  return s_ConWins;
}

ConWinImpl_t* FindConWin(Window hWnd) {
  const auto it = ConWins().find(hWnd);
  return it == ConWins().end() ? nullptr : it->second;
}

void SetMinSize(XSizeHints& Hints) {
  Hints.flags |= PMinSize;
  Hints.min_width = kMinW;
  Hints.min_height = kMinH;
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
  ConWins()[hMainWnd] = this;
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
  m_Sel.Init(g_pDisplay, hMainWnd);

  const long lPaneEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask | KeyPressMask;
  const Window hOutWnd = m_Out.Create(g_pDisplay, hMainWnd, Look(kOutBg, hOutFnt), lPaneEvents);
  ZT_CHECK(hOutWnd);
  ConWins()[hOutWnd] = this;
  const Window hInWnd = m_In.Create(g_pDisplay, hMainWnd, Look(kInBg, hOutFnt), lPaneEvents);
  ZT_CHECK(hInWnd);
  ConWins()[hInWnd] = this;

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
  ConWins().erase(m_hMainWnd);
  ConWins().erase(m_hOutWnd);
  ConWins().erase(m_hInWnd);
  if (--g_nConWins == 0) {
    ::XCloseDisplay(g_pDisplay);
    Pixels().clear();
    g_pDisplay = nullptr;
  }
}

void ConWinImpl_t::Show(bool bShow) {
  if (bShow) {
    ZT_CHECK(m_hInWnd);
    m_bFocusOnMap = true;
    if (m_bMapped) Focus();
    ZT_CHECK(m_hOutWnd);
    m_Out.ScrollToEnd();
  }
  ZT_CHECK(m_hMainWnd);
  if (!Live()) return;
  m_bShown = bShow;
  if (bShow) {
    // A window never placed gets no size event without a window manager (X sends none for the
    // size it was created with): the first showing lays out its panes, as on Win32.
    XWindowAttributes Attr = {};
    if (m_nClW == 0 && m_nClH == 0 && ::XGetWindowAttributes(g_pDisplay, m_hMainWnd, &Attr))
      LayOut(static_cast<unsigned>(Attr.width) & 0xFFFF,
             static_cast<unsigned>(Attr.height) & 0xFFFF);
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
  // In 64 bits: the frame taken from a size near INT_MIN would overflow an int. The protocol
  // carries a size in 16 bits: a larger one becomes the largest, not its low bits.
  auto Client = [](int nOuter, long lFrame1, long lFrame2, int nMin) {
    const long long llCl = static_cast<long long>(nOuter) - lFrame1 - lFrame2;
    return static_cast<int>(std::clamp<long long>(llCl, nMin, 0xFFFF));
  };
  const int nClW = Client(m_anPos[2], alFrame[0], alFrame[1], kMinW);
  const int nClH = Client(m_anPos[3], alFrame[2], alFrame[3], kMinH);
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
  m_nClW = static_cast<int>(uClW);
  m_nClH = static_cast<int>(uClH);
  // The output wraps at its width, so its display lines change with it.
  m_Out.Resize(L.nOutW, L.nOutH);
  m_In.Resize(L.nInW, L.nInH);
  ZT_CHECK(m_hOutWnd);
  ZT_CHECK(m_hInWnd);
  if (!Live()) return;
  auto Size = [](int n) { return static_cast<unsigned>(std::max(1, n)); };
  ::XMoveResizeWindow(g_pDisplay, m_hOutWnd, 0, 0, Size(L.nOutW), Size(L.nOutH));
  ::XMoveResizeWindow(g_pDisplay, m_hInWnd, 0, L.nInY, Size(L.nInW), Size(L.nInH));
}

PaneLook_t ConWinImpl_t::Look(unsigned long uBg, XFontStruct* hFont) const {
  PaneLook_t L;
  L.pFont = hFont;
  L.hGC = m_hGC;
  L.uBg = Px(uBg);
  L.uInk = Px(kInk);
  L.uSelBg = Px(kSelBg);
  L.uSelInk = Px(kSelInk);
  L.uTrack = Px(kTrack);
  L.uThumb = Px(kThumb);
  return L;
}

void ConWinImpl_t::Focus() {
  m_bFocusOnMap = false;
  m_bOutKeys = false;
  if (Live()) ::XSetInputFocus(g_pDisplay, m_hInWnd, RevertToParent, CurrentTime);
}

void ConWinImpl_t::FocusOutput() {
  m_bOutKeys = true;
  if (Live()) ::XSetInputFocus(g_pDisplay, m_hOutWnd, RevertToParent, CurrentTime);
}

void ConWinImpl_t::OnEvent(XEvent& Ev) {
  switch (Ev.type) {
    case ConfigureNotify: {
      if (Ev.xconfigure.window != m_hMainWnd) break;
      // Without a window manager nothing holds the minimum size: the window grows back to it.
      const int nW = std::max(kMinW, Ev.xconfigure.width), nH = std::max(kMinH, Ev.xconfigure.height);
      if (nW != Ev.xconfigure.width || nH != Ev.xconfigure.height)
        ::XResizeWindow(g_pDisplay, m_hMainWnd, static_cast<unsigned>(nW), static_cast<unsigned>(nH));
      if (nW != m_nClW || nH != m_nClH)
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
      if (Ev.xexpose.window == m_hOutWnd) m_Out.Changed();
      if (Ev.xexpose.window == m_hInWnd) m_In.Changed();
      break;
    case ButtonPress:
      OnButton(Ev.xbutton);
      break;
    case MotionNotify:
      if (Ev.xmotion.window == m_hOutWnd) m_Out.OnMotion(Ev.xmotion.x, Ev.xmotion.y);
      if (Ev.xmotion.window == m_hInWnd) {
        m_In.OnMotion(Ev.xmotion.x, Ev.xmotion.y);
        m_bInPublish = true;
      }
      break;
    case ButtonRelease:
      if (Ev.xbutton.button != Button1) break;
      if (Ev.xbutton.window == m_hOutWnd && m_Out.OnRelease()) OwnPrimary(m_Out, Ev.xbutton.time);
      if (Ev.xbutton.window == m_hInWnd && m_In.OnRelease()) OwnPrimary(m_In, Ev.xbutton.time);
      break;
    case SelectionRequest:
    case SelectionNotify:
    case SelectionClear: {
      std::string strPasted;
      bool bPasted = false;
      m_Sel.OnEvent(Ev, &strPasted, &bPasted);
      if (bPasted && m_In.Text().Insert(conwin::PasteLine(strPasted), InCapacity()) > 0) InChanged();
      break;
    }
    case KeyPress:
      OnKey(Ev.xkey);  // keys typed anywhere in the console go to its input line
      break;
    default:
      break;
  }
}

void ConWinImpl_t::OnButton(XButtonEvent& Ev) {
  const bool bOut = Ev.window == m_hOutWnd;
  if (Ev.button == Button4 || Ev.button == Button5) {
    m_Out.ScrollBy(Ev.button == Button4 ? -kWheelLines : kWheelLines);
    return;
  }
  if (Ev.button == Button1) {
    // A click gives the keyboard to the pane, as it focuses an edit control.
    if (bOut) {
      FocusOutput();
      m_Out.OnPress(Ev.x, Ev.y, Ev.state & ShiftMask);
    } else {
      Focus();
      if (Ev.window == m_hInWnd) {
        m_In.OnPress(Ev.x, Ev.y, Ev.state & ShiftMask);
        m_bInPublish = true;
      }
    }
  } else if (Ev.button == Button2 && Ev.window == m_hInWnd) {
    // The primary selection goes where the middle button was pressed.
    Focus();
    m_In.Text().MoveCaret(m_In.CharAtPoint(Ev.x, Ev.y), false);
    InChanged();
    Paste(m_Sel.Primary(), Ev.time);
  }
}

void ConWinImpl_t::Copy(Atom aSel, Time uTime) {
  const EditText_t& Text = m_bOutKeys ? m_Out.Text() : m_In.Text();
  if (Text.HasSel()) m_Sel.Own(aSel, Text.SelText(), uTime);
}

void ConWinImpl_t::OnKey(XKeyEvent& Ev) {
  char szChars[16] = {};
  KeySym uSym = NoSymbol;
  const int nChars = ::XLookupString(&Ev, szChars, sizeof szChars, &uSym, nullptr);
  if (OnEditKey(uSym, Ev.state, Ev.time)) return;
  switch (uSym) {
    case XK_Return:
    case XK_KP_Enter:
      if (m_bOutKeys) Focus();
      EnterLine();
      return;
    case XK_Up:
    case XK_KP_Up:
      if (m_bOutKeys) {
        m_Out.ScrollBy(-1);
      } else {
        HistUp();
      }
      return;
    case XK_Down:
    case XK_KP_Down:
      if (m_bOutKeys) {
        m_Out.ScrollBy(1);
      } else {
        HistDown();
      }
      return;
    default:
      break;
  }
  if (Ev.state & (ControlMask | Mod1Mask)) return;
  std::string strTyped;
  for (int i = 0; i < nChars; ++i) {
    const unsigned char c = static_cast<unsigned char>(szChars[i]);
    if (c >= 0x20 && c != 0x7F) strTyped += static_cast<char>(c);
  }
  if (strTyped.empty()) return;
  // Typing into the read-only output goes to the input line.
  if (m_bOutKeys) Focus();
  if (m_In.Text().Insert(strTyped, InCapacity()) > 0) InChanged();
}

// The keys of an edit control that do not enter or recall a line; true when the key was one.
bool ConWinImpl_t::OnEditKey(KeySym uSym, unsigned uState, Time uTime) {
  const bool bShift = uState & ShiftMask, bCtrl = uState & ControlMask;
  EditText_t& In = m_In.Text();
  switch (uSym) {
    case XK_Prior:
    case XK_KP_Prior:
    case XK_Next:
    case XK_KP_Next:
      m_Out.Page(uSym == XK_Prior || uSym == XK_KP_Prior ? -1 : 1);
      return true;
    case XK_c:
    case XK_C:
    case XK_Insert:
    case XK_KP_Insert:
      if (uSym == XK_Insert || uSym == XK_KP_Insert) {
        if (bShift && !m_bOutKeys) {
          Paste(m_Sel.Clipboard(), uTime);
          return true;
        }
        if (!bCtrl) return true;  // no overwrite mode
      }
      if (!bCtrl) return false;
      Copy(m_Sel.Clipboard(), uTime);
      return true;
    case XK_a:
    case XK_A:
      if (!bCtrl) return false;
      (m_bOutKeys ? m_Out : m_In).Text().SetSel(0, -1);
      (m_bOutKeys ? m_Out : m_In).Changed();
      OwnPrimary(m_bOutKeys ? m_Out : m_In, uTime);
      m_bInPublish = true;
      return true;
    default:
      break;
  }
  // The rest edit the input line; in the output pane they do nothing.
  switch (uSym) {
    case XK_v:
    case XK_V:
      if (!bCtrl) return false;
      if (!m_bOutKeys) Paste(m_Sel.Clipboard(), uTime);
      return true;
    case XK_x:
    case XK_X:
      if (!bCtrl) return false;
      if (m_bOutKeys) return true;
      Copy(m_Sel.Clipboard(), uTime);
      In.ReplaceSel("");
      break;
    case XK_Delete:
    case XK_KP_Delete:
      if (m_bOutKeys) return true;
      if (bShift && In.HasSel()) Copy(m_Sel.Clipboard(), uTime);  // Shift+Delete cuts
      In.KeyDelete();
      break;
    case XK_BackSpace:
      if (m_bOutKeys) return true;
      In.KeyBackspace();
      break;
    case XK_Left:
    case XK_KP_Left:
    case XK_Right:
    case XK_KP_Right:
    case XK_Home:
    case XK_KP_Home:
    case XK_End:
    case XK_KP_End:
      if (m_bOutKeys) {
        if (uSym == XK_Home || uSym == XK_KP_Home) m_Out.ScrollBy(-m_Out.Text().LineCount());
        if (uSym == XK_End || uSym == XK_KP_End) m_Out.ScrollToEnd();
        return true;
      }
      if (uSym == XK_Left || uSym == XK_KP_Left) In.KeyLeft(bShift);
      if (uSym == XK_Right || uSym == XK_KP_Right) In.KeyRight(bShift);
      if (uSym == XK_Home || uSym == XK_KP_Home) In.KeyHome(bShift);
      if (uSym == XK_End || uSym == XK_KP_End) In.KeyEnd(bShift);
      if (bShift) OwnPrimary(m_In, uTime);
      break;
    default:
      return false;
  }
  InChanged();
  return true;
}

void ConWinImpl_t::Flush() {
  if (!Live()) return;
  m_Out.Draw(false);
  m_In.Draw(!m_bOutKeys);
  if (m_bOutPublish) Publish(m_hOutWnd, m_Out.Text().Text());
  if (m_bInPublish) Publish(m_hInWnd, m_In.Text().Text());
  m_bOutPublish = m_bInPublish = false;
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

namespace {

void FlushAll() {
  for (const auto& Entry : ConWins()) Entry.second->Flush();
}

void Dispatch(XEvent& Ev) {
  // Events of windows already gone with their console are dropped.
  if (ConWinImpl_t* pCW = FindConWin(Ev.xany.window)) Guarded([&] { pCW->OnEvent(Ev); return 0; }, 0);
}

}  // namespace

int RunLoop() {
  while (!g_bQuit && g_pDisplay) {
    FlushAll();
    XEvent Ev;
    ::XNextEvent(g_pDisplay, &Ev);
    Dispatch(Ev);
  }
  // A quit asked for stands also when the receiver that asked closed the last console (and with
  // it the display); -1 only when the consoles went without one.
  const bool bQuit = g_bQuit;
  g_bQuit = false;
  return bQuit ? g_nQuitCode : -1;
}

bool PumpLoop() {
  if (!g_pDisplay) return false;
  while (g_pDisplay && ::XPending(g_pDisplay)) {
    XEvent Ev;
    ::XNextEvent(g_pDisplay, &Ev);
    Dispatch(Ev);
  }
  if (!g_pDisplay) return false;
  FlushAll();
  ::XSync(g_pDisplay, False);
  return true;
}

}  // namespace conwin

}  // namespace zt::rap
