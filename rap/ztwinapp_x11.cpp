// SPDX-License-Identifier: Zlib
// X11 backend of the window application (Xlib, no toolkit). X events are turned into the same
// messages, with the same parameter packing, that the Win32 window procedure receives, and fed to
// the same table (HandleMsg):
//
//   ConfigureNotify (size changed), UnmapNotify (0 x 0), MapNotify   -> size
//   Expose, a size change, Redraw                                    -> paint, once the queue is empty
//   WM_DELETE_WINDOW from the window manager                         -> close
//   KeyPress / KeyRelease, key symbol mapped to a virtual-key code   -> key down / up
//   Return or keypad Enter with Alt held                             -> Alt+character 13
//   MotionNotify inside the client area                              -> mouse move
//   button 1                                                         -> left button down / up
//
// Keys follow the Win32 keyboard rules, so that an application sees the same events on both
// builds: keys pressed or released with Alt held and F10 are system keys (no key event); Alt
// released after such a combination is a plain key-up of VK_MENU (18); auto-repeat gives repeated
// key-downs without key-ups.
//
// Full screen is a borderless window (Motif decoration hint off, and the window manager's
// full-screen state when it covers the screen) moved over the full-screen rectangle; with no
// window manager the move alone does it. Window positions refer to the client area (static
// gravity), so the client is what gets centred, as on Win32.
#include "rap/detail/ztwinapp_x11.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstring>

#include "rap/detail/ztdisplay_x11.h"
#include "rap/detail/ztwinapp_platform.h"
#include "sys/ztassert.h"

namespace zt::rap::winapp {

namespace {

Display* g_pDpy = nullptr;
bool g_bTriedOpen = false;
Window g_Win = 0;
Atom g_aWmProtocols = None;
Atom g_aWmDelete = None;

bool g_bPaintPending = false;  // the client area is invalid: a paint once the queue is empty
bool g_bQuit = false;          // the quit request and its code
int g_nQuitCode = 0;
int g_nLastW = 0;              // the client size last reported (or created)
int g_nLastH = 0;
int g_nPtrX = -1;              // the pointer position last reported as a move
int g_nPtrY = -1;
bool g_bAltCombo = false;      // a key went down while Alt was held

// Errors of asynchronous requests (a window that went away, a size the server refuses) must not
// end the program, as Xlib's default handler would.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

Atom Intern(const char* pszName) { return XInternAtom(g_pDpy, pszName, False); }

// X has no empty windows: sizes below 1 become 1. The protocol carries a size in 16 bits, so a
// larger one becomes the largest: cut to its low bits, 65536 would be 0, and the server would
// refuse the window.
unsigned Dim(int n) { return n <= 0 ? 1u : n > 0xFFFF ? 0xFFFFu : static_cast<unsigned>(n); }

bool IsPopup(uint32_t uStyle) { return (uStyle & kStylePopup) != 0; }

// Decorations and size limits for the styles; the position refers to the client area.
void SetHints(const Geom_t& Geom) {
  const Rect_t& rc = Geom.m_rcWin;
  XSizeHints* pHints = XAllocSizeHints();
  if (pHints) {
    pHints->flags = PPosition | USPosition | PSize | PWinGravity;
    pHints->x = rc.m_nLeft;
    pHints->y = rc.m_nTop;
    pHints->width = static_cast<int>(Dim(rc.m_nRight - rc.m_nLeft));
    pHints->height = static_cast<int>(Dim(rc.m_nBottom - rc.m_nTop));
    pHints->win_gravity = StaticGravity;
    if (!IsPopup(Geom.m_uStyle) && !(Geom.m_uStyle & kStyleThickFrame)) {
      pHints->flags |= PMinSize | PMaxSize;  // fixed frame: the size cannot change
      pHints->min_width = pHints->max_width = pHints->width;
      pHints->min_height = pHints->max_height = pHints->height;
    }
    XSetWMNormalHints(g_pDpy, g_Win, pHints);
    XFree(pHints);
  }
  // Motif hints: flags (decorations present), functions, decorations, input mode, status.
  const long alMotif[5] = {2, 0, IsPopup(Geom.m_uStyle) ? 0 : 1, 0, 0};
  const Atom aMotif = Intern("_MOTIF_WM_HINTS");
  XChangeProperty(g_pDpy, g_Win, aMotif, aMotif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(alMotif), 5);
}

// Asks a window manager for (or out of) its full-screen state; without one nothing listens.
void SetWmFullScreen(bool bOn) {
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = g_Win;
  ev.xclient.message_type = Intern("_NET_WM_STATE");
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = bOn ? 1 : 0;  // add / remove
  ev.xclient.data.l[1] = static_cast<long>(Intern("_NET_WM_STATE_FULLSCREEN"));
  ev.xclient.data.l[3] = 1;  // from an application
  XSendEvent(g_pDpy, DefaultRootWindow(g_pDpy), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

void ReportSize(int nW, int nH) {
  if (nW == g_nLastW && nH == g_nLastH) return;
  g_nLastW = nW;
  g_nLastH = nH;
  g_bPaintPending = true;  // the whole client is repainted after a size change, as on Win32
  HandleMsg(kMsgSize, 0, PackLParam(nW, nH));
}

void ReportMove(int nX, int nY) {
  if (nX < 0 || nY < 0 || nX >= g_nLastW || nY >= g_nLastH) return;  // outside: no capture
  g_nPtrX = nX;
  g_nPtrY = nY;
  HandleMsg(kMsgMouseMove, 0, PackLParam(nX, nY));
}

bool IsAltKey(KeySym uKeySym) {
  return uKeySym == XK_Alt_L || uKeySym == XK_Alt_R || uKeySym == XK_Meta_L ||
         uKeySym == XK_Meta_R;
}

void TranslateKey(XKeyEvent& Key) {
  const bool bDown = Key.type == KeyPress;
  KeySym uKeySym = XLookupKeysym(&Key, 0);  // the unshifted symbol: 'a' for A and Shift+A
  if (uKeySym >= XK_KP_Space && uKeySym <= XK_KP_9) {
    // Keypad keys depend on Num Lock, which the lookup with the event's state applies.
    KeySym uLocked = NoSymbol;
    char szBuf[8];
    XLookupString(&Key, szBuf, sizeof szBuf, &uLocked, nullptr);
    if (uLocked != NoSymbol) uKeySym = uLocked;
  }
  if (IsAltKey(uKeySym)) {
    if (bDown) {
      g_bAltCombo = false;  // Alt itself is a system key
    } else if (g_bAltCombo) {
      g_bAltCombo = false;
      HandleMsg(kMsgKeyUp, 0x12, 0);  // after a combination, Alt's release is a plain key-up
    }
    return;
  }
  if (Key.state & Mod1Mask) {  // system key: only Alt+Enter means something
    if (bDown) {
      g_bAltCombo = true;
      if (uKeySym == XK_Return || uKeySym == XK_KP_Enter) HandleMsg(kMsgSysChar, 13, 0);
    }
    return;
  }
  if (uKeySym == XK_F10) return;  // a system key on Win32 too
  const int nVk = x11::VkFromKeySym(uKeySym);
  if (nVk) HandleMsg(bDown ? kMsgKeyDown : kMsgKeyUp, static_cast<uintptr_t>(nVk), 0);
}

void TranslateButton(const XButtonEvent& Button) {
  if (Button.button != Button1) return;  // right, middle and the wheel are not translated
  // Win32 sends a move before a button message from a new position.
  if (Button.x != g_nPtrX || Button.y != g_nPtrY) ReportMove(Button.x, Button.y);
  HandleMsg(Button.type == ButtonPress ? kMsgLButtonDown : kMsgLButtonUp, 0, 0);
}

void Translate(XEvent& ev) {
  if (ev.xany.window != g_Win) return;
  switch (ev.type) {
    case Expose:
      g_bPaintPending = true;
      break;
    case ConfigureNotify:
      ReportSize(ev.xconfigure.width, ev.xconfigure.height);
      break;
    case UnmapNotify:  // iconified
      ReportSize(0, 0);
      break;
    case MapNotify: {
      XWindowAttributes Attr;
      if (XGetWindowAttributes(g_pDpy, g_Win, &Attr)) ReportSize(Attr.width, Attr.height);
      break;
    }
    case ClientMessage:
      if (ev.xclient.message_type == g_aWmProtocols &&
          static_cast<Atom>(ev.xclient.data.l[0]) == g_aWmDelete)
        HandleMsg(kMsgClose, 0, 0);
      break;
    case KeyPress:
    case KeyRelease:
      TranslateKey(ev.xkey);
      break;
    case MotionNotify: {
      // Only the latest of the queued moves counts, as Win32 coalesces them.
      XEvent Next;
      while (XCheckTypedWindowEvent(g_pDpy, g_Win, MotionNotify, &Next)) ev = Next;
      ReportMove(ev.xmotion.x, ev.xmotion.y);
      break;
    }
    case ButtonPress:
    case ButtonRelease:
      TranslateButton(ev.xbutton);
      break;
    case FocusIn:
      g_bAltCombo = false;
      break;
    default:
      break;
  }
}

// Handles the next queued event, or the pending paint once the queue is empty.
bool HandleQueued() {
  if (XPending(g_pDpy)) {
    XEvent ev;
    XNextEvent(g_pDpy, &ev);
    Translate(ev);
    return true;
  }
  if (g_bPaintPending) {
    HandleMsg(kMsgPaint, 0, 0);  // the table validates, unless a handler asked again
    return true;
  }
  return false;
}

bool TakeQuit(int* pnExitCode) {
  if (!g_bQuit) return false;
  g_bQuit = false;
  *pnExitCode = g_nQuitCode;
  return true;
}

}  // namespace

namespace x11 {

Display* GetDisplay() {
  if (!g_bTriedOpen) {
    g_bTriedOpen = true;
    g_pDpy = XOpenDisplay(nullptr);
    if (g_pDpy) XSetErrorHandler(IgnoreXError);
  }
  return g_pDpy;
}

int VkFromKeySym(KeySym uKeySym) {
  if (uKeySym >= XK_a && uKeySym <= XK_z) return static_cast<int>('A' + (uKeySym - XK_a));
  if (uKeySym >= XK_A && uKeySym <= XK_Z) return static_cast<int>('A' + (uKeySym - XK_A));
  if (uKeySym >= XK_0 && uKeySym <= XK_9) return static_cast<int>('0' + (uKeySym - XK_0));
  if (uKeySym >= XK_F1 && uKeySym <= XK_F24) return static_cast<int>(0x70 + (uKeySym - XK_F1));
  if (uKeySym >= XK_KP_0 && uKeySym <= XK_KP_9) return static_cast<int>(0x60 + (uKeySym - XK_KP_0));
  struct Map_t {
    KeySym uKeySym;
    int nVk;
  };
  static const Map_t s_aMap[] = {
      {XK_BackSpace, 0x08}, {XK_Tab, 0x09}, {XK_ISO_Left_Tab, 0x09}, {XK_Return, 0x0D},
      {XK_Shift_L, 0x10}, {XK_Shift_R, 0x10}, {XK_Control_L, 0x11}, {XK_Control_R, 0x11},
      {XK_Alt_L, 0x12}, {XK_Alt_R, 0x12}, {XK_Meta_L, 0x12}, {XK_Meta_R, 0x12},
      {XK_Pause, 0x13}, {XK_Caps_Lock, 0x14}, {XK_Escape, 0x1B}, {XK_space, 0x20},
      {XK_Prior, 0x21}, {XK_Next, 0x22}, {XK_End, 0x23}, {XK_Home, 0x24},
      {XK_Left, 0x25}, {XK_Up, 0x26}, {XK_Right, 0x27}, {XK_Down, 0x28},
      {XK_Print, 0x2C}, {XK_Insert, 0x2D}, {XK_Delete, 0x2E},
      {XK_Super_L, 0x5B}, {XK_Super_R, 0x5C}, {XK_Menu, 0x5D},
      {XK_KP_Multiply, 0x6A}, {XK_KP_Add, 0x6B}, {XK_KP_Separator, 0x6C},
      {XK_KP_Subtract, 0x6D}, {XK_KP_Decimal, 0x6E}, {XK_KP_Divide, 0x6F},
      {XK_KP_Enter, 0x0D}, {XK_KP_Space, 0x20}, {XK_KP_Tab, 0x09}, {XK_KP_Begin, 0x0C},
      {XK_KP_Prior, 0x21}, {XK_KP_Next, 0x22}, {XK_KP_End, 0x23}, {XK_KP_Home, 0x24},
      {XK_KP_Left, 0x25}, {XK_KP_Up, 0x26}, {XK_KP_Right, 0x27}, {XK_KP_Down, 0x28},
      {XK_KP_Insert, 0x2D}, {XK_KP_Delete, 0x2E},
      {XK_Num_Lock, 0x90}, {XK_Scroll_Lock, 0x91},
      {XK_semicolon, 0xBA}, {XK_equal, 0xBB}, {XK_comma, 0xBC}, {XK_minus, 0xBD},
      {XK_period, 0xBE}, {XK_slash, 0xBF}, {XK_grave, 0xC0}, {XK_bracketleft, 0xDB},
      {XK_backslash, 0xDC}, {XK_bracketright, 0xDD}, {XK_apostrophe, 0xDE}, {XK_less, 0xE2},
  };
  for (const Map_t& Map : s_aMap)
    if (Map.uKeySym == uKeySym) return Map.nVk;
  return 0;
}

}  // namespace x11

namespace platform {

bool ConnectDesktop() {
  if (x11::GetDisplay()) return true;
  xdisplay::ReportNoDisplay();
  return false;
}

void DesktopSize(int* pnDeskW, int* pnDeskH) {
  Display* pDpy = x11::GetDisplay();
  const Window hWnd = pDpy ? DefaultRootWindow(pDpy) : 0;
  ZT_CHECK(hWnd);
  *pnDeskW = pDpy ? DisplayWidth(pDpy, DefaultScreen(pDpy)) : 0;
  *pnDeskH = pDpy ? DisplayHeight(pDpy, DefaultScreen(pDpy)) : 0;
}

// The frame belongs to the window manager; the position given is the client's (static gravity).
Rect_t AdjustRect(const Rect_t& rcCl, uint32_t, uint32_t) { return rcCl; }

HWND CreateAppWindow(const Geom_t& Geom, bool bBlackBg) {
  if (!x11::GetDisplay()) {
    ZT_CHECK_MSG(g_hWnd, "Could not create application window!");  // g_hWnd is still null
    return nullptr;
  }
  const int nScreen = DefaultScreen(g_pDpy);
  XSetWindowAttributes Attr = {};
  unsigned long uMask = CWEventMask | CWBitGravity;
  Attr.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                    PointerMotionMask | ButtonPressMask | ButtonReleaseMask | FocusChangeMask;
  Attr.bit_gravity = NorthWestGravity;  // keep the picture on resize until it is repainted
  if (bBlackBg) {
    Attr.background_pixel = BlackPixel(g_pDpy, nScreen);
    uMask |= CWBackPixel;
  } else {
    Attr.background_pixmap = None;  // no background: nothing is erased
    uMask |= CWBackPixmap;
  }
  const Rect_t& rc = Geom.m_rcWin;
  g_Win = XCreateWindow(g_pDpy, RootWindow(g_pDpy, nScreen), rc.m_nLeft, rc.m_nTop,
                        Dim(rc.m_nRight - rc.m_nLeft), Dim(rc.m_nBottom - rc.m_nTop), 0,
                        CopyFromParent, InputOutput, CopyFromParent, uMask, &Attr);
  if (!g_Win) {
    ZT_CHECK_MSG(g_hWnd, "Could not create application window!");
    return nullptr;
  }
  // The class name, as on Win32: the window's class and its first title.
  char szClass[] = "ZT_RAP_WINAPP";
  XClassHint* pClass = XAllocClassHint();
  if (pClass) {
    pClass->res_name = szClass;
    pClass->res_class = szClass;
    XSetClassHint(g_pDpy, g_Win, pClass);
    XFree(pClass);
  }
  XStoreName(g_pDpy, g_Win, szClass);
  g_aWmProtocols = Intern("WM_PROTOCOLS");
  g_aWmDelete = Intern("WM_DELETE_WINDOW");
  XSetWMProtocols(g_pDpy, g_Win, &g_aWmDelete, 1);
  SetHints(Geom);
  XkbSetDetectableAutoRepeat(g_pDpy, True, nullptr);
  g_nLastW = rc.m_nRight - rc.m_nLeft;
  g_nLastH = rc.m_nBottom - rc.m_nTop;
  return x11::HandleOf(g_Win);
}

void SetTitle(HWND hWnd, const char* pszTitle) {
  const Window Win = x11::WindowOf(hWnd);
  XStoreName(g_pDpy, Win, pszTitle);
  XChangeProperty(g_pDpy, Win, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(pszTitle),
                  static_cast<int>(std::strlen(pszTitle)));
}

void Invalidate(HWND) { g_bPaintPending = true; }

void Validate(HWND) { g_bPaintPending = false; }

void ClientSize(HWND hWnd, int* pnClW, int* pnClH) {
  Window Root;
  int nX = 0, nY = 0;
  unsigned uW = 0, uH = 0, uBorder = 0, uDepth = 0;
  XGetGeometry(g_pDpy, x11::WindowOf(hWnd), &Root, &nX, &nY, &uW, &uH, &uBorder, &uDepth);
  *pnClW = static_cast<int>(uW);
  *pnClH = static_cast<int>(uH);
  g_nLastW = *pnClW;
  g_nLastH = *pnClH;
}

void Show(HWND hWnd) {
  XMapWindow(g_pDpy, x11::WindowOf(hWnd));
  XSync(g_pDpy, False);
}

void PostQuit(int nExitCode) {
  g_bQuit = true;
  g_nQuitCode = nExitCode;
}

void ApplyGeom(const Geom_t& Geom) {
  // Xlib requests are asynchronous: a failure shows up as an error event (ignored), not as a
  // result, so there is nothing to verify here.
  const Rect_t& rc = Geom.m_rcWin;
  const bool bPopup = IsPopup(Geom.m_uStyle);
  SetHints(Geom);
  const Screen* pScreen = DefaultScreenOfDisplay(g_pDpy);
  SetWmFullScreen(bPopup && rc.m_nLeft == 0 && rc.m_nTop == 0 &&
                  rc.m_nRight == WidthOfScreen(pScreen) && rc.m_nBottom == HeightOfScreen(pScreen));
  XMoveResizeWindow(g_pDpy, g_Win, rc.m_nLeft, rc.m_nTop, Dim(rc.m_nRight - rc.m_nLeft),
                    Dim(rc.m_nBottom - rc.m_nTop));
  XMapRaised(g_pDpy, g_Win);  // shown and on top
  XFlush(g_pDpy);
}

void RepaintDesktop() {
  const Window hDeskWnd = DefaultRootWindow(g_pDpy);
  ZT_CHECK(hDeskWnd);
  XClearArea(g_pDpy, hDeskWnd, 0, 0, 0, 0, True);
}

Pump_t PeekMsg(int* pnExitCode) {
  if (TakeQuit(pnExitCode)) return Pump_t::kQuit;
  return HandleQueued() ? Pump_t::kHandled : Pump_t::kEmpty;
}

bool WaitMsg(int* pnExitCode) {
  for (;;) {
    if (TakeQuit(pnExitCode)) return false;
    if (HandleQueued()) return true;
    XEvent ev;
    XPeekEvent(g_pDpy, &ev);  // sleeps until the next event
  }
}

}  // namespace platform
}  // namespace zt::rap::winapp
