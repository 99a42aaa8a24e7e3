// Internal, X11: the selections of one console window. It owns PRIMARY or CLIPBOARD with a text
// that it hands out on request (as UTF8_STRING, STRING or TEXT), and fetches the text of either
// for pasting (UTF8_STRING first, then STRING). Texts on this side are the panes' Latin-1.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace zt::rap {

class XSel_t {
 public:
  XSel_t() = default;
  XSel_t(const XSel_t&) = delete;
  XSel_t& operator=(const XSel_t&) = delete;

  // hWnd owns the selections and receives the pasted texts; it lives as long as this object.
  void Init(Display* pDisplay, Window hWnd);
  Atom Primary() const;
  Atom Clipboard() const { return m_aClipboard; }

  // Takes the selection with a copy of the text; false when the server gave it to another.
  bool Own(Atom aSel, const std::string& strText, Time uTime);
  // Asks for the selection's text; it comes with a later event, see OnEvent.
  void Request(Atom aSel, Time uTime);
  // Handles the selection events of the window (others are left alone: false). When a requested
  // text arrives, it is stored in *pPasted and bPasted set.
  bool OnEvent(const XEvent& Ev, std::string* pPasted, bool* pbPasted);

 private:
  void Answer(const XSelectionRequestEvent& Req);
  void Receive(const XSelectionEvent& Notify, std::string* pPasted, bool* pbPasted);
  std::string* Held(Atom aSel);

  Display* m_pDisplay = nullptr;
  Window m_hWnd = 0;
  Atom m_aClipboard = 0, m_aUtf8 = 0, m_aTargets = 0, m_aText = 0, m_aIncr = 0, m_aProp = 0;
  std::string m_strPrimary, m_strClipboard;
  bool m_bPrimary = false, m_bClipboard = false;  // owned
};

}  // namespace zt::rap
