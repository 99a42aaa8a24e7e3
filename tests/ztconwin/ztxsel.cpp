// Another X client's side of the selections, for driving the consoles' copy and paste.
//
//   own <PRIMARY|CLIPBOARD> <utf8|string> <text> <timeout-ms>
//       takes the selection and serves the text in that one form only (UTF8_STRING or STRING,
//       besides TARGETS) until another client takes it or the time is up; prints "owned" once it
//       holds it, and "served: <target>" for each request it answered.
//   get <PRIMARY|CLIPBOARD> <utf8|string> <timeout-ms>
//       asks for the selection in that form and prints "text: <bytes>", or "none" when refused.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock_t = std::chrono::steady_clock;

// Waits for an event of the window up to the deadline; false when the time ran out.
bool NextEvent(Display* pDisplay, Window hWnd, XEvent& Ev, Clock_t::time_point Deadline) {
  while (Clock_t::now() < Deadline) {
    if (::XCheckWindowEvent(pDisplay, hWnd, PropertyChangeMask, &Ev) ||
        ::XCheckTypedWindowEvent(pDisplay, hWnd, SelectionRequest, &Ev) ||
        ::XCheckTypedWindowEvent(pDisplay, hWnd, SelectionNotify, &Ev) ||
        ::XCheckTypedWindowEvent(pDisplay, hWnd, SelectionClear, &Ev))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 5) {
    std::fprintf(stderr, "usage: ztxsel own|get <PRIMARY|CLIPBOARD> <utf8|string> ...\n");
    return 2;
  }
  Display* pDisplay = ::XOpenDisplay(nullptr);
  if (!pDisplay) {
    std::printf("error: no display\n");
    return 2;
  }
  const std::string strCmd = argv[1];
  const Atom aSel = ::XInternAtom(pDisplay, argv[2], False);
  const Atom aUtf8 = ::XInternAtom(pDisplay, "UTF8_STRING", False);
  const Atom aTargets = ::XInternAtom(pDisplay, "TARGETS", False);
  const Atom aForm = std::strcmp(argv[3], "utf8") == 0 ? aUtf8 : XA_STRING;
  const Window hWnd = ::XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, 1, 1, 0, 0, 0);
  ::XSelectInput(pDisplay, hWnd, PropertyChangeMask);
  // A server time for the requests: that of a property change of our own.
  ::XChangeProperty(pDisplay, hWnd, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>("ztxsel"), 6);
  XEvent Ev;
  ::XWindowEvent(pDisplay, hWnd, PropertyChangeMask, &Ev);
  const Time uTime = Ev.xproperty.time;

  if (strCmd == "own" && argc >= 6) {
    const std::string strText = argv[4];
    const auto Deadline = Clock_t::now() + std::chrono::milliseconds(std::atoi(argv[5]));
    ::XSetSelectionOwner(pDisplay, aSel, hWnd, uTime);
    if (::XGetSelectionOwner(pDisplay, aSel) != hWnd) {
      std::printf("error: could not own %s\n", argv[2]);
      return 1;
    }
    std::printf("owned\n");
    while (NextEvent(pDisplay, hWnd, Ev, Deadline)) {
      if (Ev.type == SelectionClear) break;
      if (Ev.type != SelectionRequest) continue;
      const XSelectionRequestEvent& Req = Ev.xselectionrequest;
      XEvent Reply = {};
      Reply.xselection.type = SelectionNotify;
      Reply.xselection.requestor = Req.requestor;
      Reply.xselection.selection = Req.selection;
      Reply.xselection.target = Req.target;
      Reply.xselection.time = Req.time;
      Reply.xselection.property = None;
      if (Req.target == aTargets) {
        const Atom vTargets[] = {aTargets, aForm};
        ::XChangeProperty(pDisplay, Req.requestor, Req.property, XA_ATOM, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(vTargets), 2);
        Reply.xselection.property = Req.property;
      } else if (Req.target == aForm) {
        ::XChangeProperty(pDisplay, Req.requestor, Req.property, aForm, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(strText.data()), static_cast<int>(strText.size()));
        Reply.xselection.property = Req.property;
      }
      char* pszTarget = ::XGetAtomName(pDisplay, Req.target);
      std::printf("%s: %s\n", Reply.xselection.property != None ? "served" : "refused", pszTarget ? pszTarget : "?");
      if (pszTarget) ::XFree(pszTarget);
      ::XSendEvent(pDisplay, Req.requestor, False, NoEventMask, &Reply);
      ::XFlush(pDisplay);
    }
    return 0;
  }
  if (strCmd == "get") {
    const auto Deadline = Clock_t::now() + std::chrono::milliseconds(std::atoi(argv[4]));
    const Atom aProp = ::XInternAtom(pDisplay, "ZTXSEL", False);
    ::XConvertSelection(pDisplay, aSel, aForm, aProp, hWnd, uTime);
    while (NextEvent(pDisplay, hWnd, Ev, Deadline)) {
      if (Ev.type != SelectionNotify) continue;
      if (Ev.xselection.property == None) {
        std::printf("none\n");
        return 1;
      }
      Atom aType = None;
      int nFormat = 0;
      unsigned long nItems = 0, nAfter = 0;
      unsigned char* pData = nullptr;
      ::XGetWindowProperty(pDisplay, hWnd, aProp, 0, 1L << 20, True, AnyPropertyType, &aType, &nFormat, &nItems,
                           &nAfter, &pData);
      if (aType != aForm) {
        std::printf("error: answered in another form\n");
        return 1;
      }
      std::printf("text: %.*s\n", static_cast<int>(nItems), pData ? reinterpret_cast<const char*>(pData) : "");
      if (pData) ::XFree(pData);
      return 0;
    }
    std::printf("none\n");
    return 1;
  }
  std::fprintf(stderr, "ztxsel: unknown command %s\n", strCmd.c_str());
  return 2;
}
