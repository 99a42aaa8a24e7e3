// Internal, X11: the selections of one console window.
#include "rap/ztconwin_xsel_x11.h"

#include <X11/Xatom.h>

#include "rap/ztconwin_edit.h"

namespace zt::rap {

// Must run before the other methods are of use: Own and Request do nothing without a display and
// window. The window serves both as owner of the selections and as requestor of pastes. Passing
// False creates an atom the server does not know yet.
void XSel_t::Init(Display* pDisplay, Window hWnd) {
  m_pDisplay = pDisplay;
  m_hWnd = hWnd;
  m_aClipboard = ::XInternAtom(pDisplay, "CLIPBOARD", False);
  m_aUtf8 = ::XInternAtom(pDisplay, "UTF8_STRING", False);
  m_aTargets = ::XInternAtom(pDisplay, "TARGETS", False);
  m_aText = ::XInternAtom(pDisplay, "TEXT", False);
  m_aIncr = ::XInternAtom(pDisplay, "INCR", False);
  m_aProp = ::XInternAtom(pDisplay, "ZT_CONWIN_PASTE", False);
}

Atom XSel_t::Primary() const { return XA_PRIMARY; }

// Gives the text to serve for a selection, or null when this window does not own it. The test for
// a nonzero m_aClipboard keeps an atom of 0 from matching before Init.
std::string* XSel_t::Held(Atom aSel) {
  if (aSel == XA_PRIMARY && m_bPrimary) return &m_strPrimary;
  if (aSel == m_aClipboard && m_aClipboard && m_bClipboard) return &m_strClipboard;
  return nullptr;
}

bool XSel_t::Own(Atom aSel, const std::string& strText, Time uTime) {
  if (!m_pDisplay || !m_hWnd) return false;
  ::XSetSelectionOwner(m_pDisplay, aSel, m_hWnd, uTime);
  // XSetSelectionOwner reports no result, and the server ignores a request whose time is older
  // than the last change of owner, so the owner is asked back. The text is stored either way, but
  // Held hands it out only while the flag is set.
  const bool bOwn = ::XGetSelectionOwner(m_pDisplay, aSel) == m_hWnd;
  if (aSel == XA_PRIMARY) {
    m_bPrimary = bOwn;
    m_strPrimary = strText;
  } else if (aSel == m_aClipboard) {
    m_bClipboard = bOwn;
    m_strClipboard = strText;
  }
  return bOwn;
}

// Only sends the request; the text comes later as a SelectionNotify, which OnEvent passes to
// Receive.
void XSel_t::Request(Atom aSel, Time uTime) {
  if (!m_pDisplay || !m_hWnd) return;
  ::XConvertSelection(m_pDisplay, aSel, m_aUtf8, m_aProp, m_hWnd, uTime);
}

// The result says whether the event was a selection event; *pbPasted says whether text arrived.
// *pPasted is written only in that case.
bool XSel_t::OnEvent(const XEvent& Ev, std::string* pPasted, bool* pbPasted) {
  *pbPasted = false;
  switch (Ev.type) {
    case SelectionRequest:
      Answer(Ev.xselectionrequest);
      return true;
    case SelectionNotify:
      Receive(Ev.xselection, pPasted, pbPasted);
      return true;
    case SelectionClear:
      if (Ev.xselectionclear.selection == XA_PRIMARY) m_bPrimary = false;
      if (Ev.xselectionclear.selection == m_aClipboard) m_bClipboard = false;
      return true;
    default:
      return false;
  }
}

void XSel_t::Answer(const XSelectionRequestEvent& Req) {
  XEvent Reply = {};
  Reply.xselection.type = SelectionNotify;
  Reply.xselection.display = Req.display;
  Reply.xselection.requestor = Req.requestor;
  Reply.xselection.selection = Req.selection;
  Reply.xselection.target = Req.target;
  Reply.xselection.time = Req.time;
  Reply.xselection.property = None;  // refused unless answered below
  // Old clients name no property: the target is used in its place.
  const Atom aProp = Req.property != None ? Req.property : Req.target;
  if (const std::string* pText = Held(Req.selection)) {
    if (Req.target == m_aTargets) {
      // Xlib reads format 32 data as an array of longs, also where a long has 64 bits, so Atom
      // elements fit as they are.
      const Atom vTargets[] = {m_aTargets, m_aUtf8, XA_STRING, m_aText};
      ::XChangeProperty(m_pDisplay, Req.requestor, aProp, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(vTargets), 4);
      Reply.xselection.property = aProp;
    } else if (Req.target == m_aUtf8 || Req.target == XA_STRING || Req.target == m_aText) {
      const bool bUtf8 = Req.target == m_aUtf8;
      // The held text is Latin-1: the byte E9 goes out as C3 A9 for UTF8_STRING, but unchanged for
      // STRING and TEXT, both labelled STRING.
      const std::string strData = bUtf8 ? conwin::Latin1ToUtf8(*pText) : *pText;
      ::XChangeProperty(m_pDisplay, Req.requestor, aProp, bUtf8 ? m_aUtf8 : XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(strData.data()), static_cast<int>(strData.size()));
      Reply.xselection.property = aProp;
    }
  }
  ::XSendEvent(m_pDisplay, Req.requestor, False, NoEventMask, &Reply);
}

void XSel_t::Receive(const XSelectionEvent& Notify, std::string* pPasted, bool* pbPasted) {
  if (Notify.requestor != m_hWnd) return;
  // The second request asks for STRING, so if that is refused too the target test fails and the
  // exchange ends.
  if (Notify.property == None) {
    // No UTF-8 from this owner: Latin-1 then.
    if (Notify.target == m_aUtf8) ::XConvertSelection(m_pDisplay, Notify.selection, XA_STRING, m_aProp, m_hWnd, Notify.time);
    return;
  }
  Atom aType = None;
  int nFormat = 0;
  unsigned long nItems = 0, nAfter = 0;
  // The length limit below counts 32-bit units: 262144 times 4 gives 1048576 bytes.
  unsigned char* pData = nullptr;
  // A single line is taken from it, so the first megabyte is plenty.
  if (::XGetWindowProperty(m_pDisplay, m_hWnd, Notify.property, 0, 1L << 18, True, AnyPropertyType, &aType,
                           &nFormat, &nItems, &nAfter, &pData) != Success) {
    return;
  }
  // Texts sent in pieces (INCR) are far longer than an input line; they are not taken.
  if (pData && nFormat == 8 && (aType == m_aUtf8 || aType == XA_STRING)) {
    const std::string strData(reinterpret_cast<const char*>(pData), nItems);
    *pPasted = aType == m_aUtf8 ? conwin::Utf8ToLatin1(strData) : strData;
    *pbPasted = true;
  }
  // Xlib allocated the buffer, so it is freed also when its type or format was not accepted.
  if (pData) ::XFree(pData);
}

}  // namespace zt::rap
