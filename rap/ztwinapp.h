// Window application: one application window per process, whose messages become small event
// records handed, in registration order, to every registered event receiver.
//
// The module owns the program's entry point (WinMain on Win32, main on the native X11 build). The
// application defines only SetupWinApp, which adjusts the configuration and registers receivers;
// everything else happens inside receiver handlers.
//
//   bool zt::rap::SetupWinApp(WinApp_t& App, WinApp_t::Cfg_t& Cfg) {
//     Cfg.m_nClW = 512;
//     static MyRcvr_t Rcvr;
//     App.AddEvRcvr(&Rcvr);
//     return true;  // false ends the program with exit code 0 before any window exists
//   }
//
// Key codes are Win32 virtual-key codes on every build (the X11 build maps key symbols to them);
// -1 is the left mouse button. Everything runs on the thread that entered the entry point.
#pragma once

// The window handle type. On Win32 it is the platform's own HWND (declared the same way as there);
// on the X11 build it carries the window's id.
struct HWND__;
typedef struct HWND__* HWND;

namespace zt::rap {

// The application window and its message loop; events go to the registered receivers.
class WinApp_t {
 public:
  // The configuration record; SetupWinApp may change any field.
  struct Cfg_t {
    const char* m_pszTitle = "ZorT' Rapid Window Application";  // the pointer is kept, not the text
    int m_nClW = 640;            // windowed client width; every windowed size change is written back
    int m_nClH = 480;            // windowed client height
    bool m_bResizable = true;    // frame can be resized and maximised
    bool m_bBlackBg = true;      // black background brush; false: no background
    bool m_bRunEvs = false;      // polling loop sending RunEv when idle; false: blocking loop
    bool m_bFullScreen = false;  // borderless popup over the full-screen rectangle
    int m_nFullScrW = -1;        // full-screen size when width > 0 and height != 0; else the desktop
    int m_nFullScrH = -1;
  };

  // Event records: built on the module's stack for one dispatch; do not keep references.
  // The mouse moved.
  struct MouseEv_t {
    int m_nX;  // client pixels
    int m_nY;
  };
  // A key (or the left mouse button) went down or up.
  struct KeyEv_t {
    int m_nKey;    // virtual-key code, or -1 for the left mouse button
    bool m_bDown;  // press or release
    int m_nX;      // the mouse position recorded by the last mouse move
    int m_nY;
  };
  // The client area has a new size.
  struct SizeEv_t {
    int m_nClW;  // client size in pixels
    int m_nClH;
  };
  struct DrawEv_t {};  // the client area needs repainting
  struct RunEv_t {};   // the polling loop found the queue empty
  struct QuitEv_t {};  // the application is quitting
  struct InitEv_t {};  // once, after creation and title, before the first SizeEv_t

  // Event receiver: every handler has an empty default; override the ones wanted.
  class EvRcvr_i {
   public:
    virtual ~EvRcvr_i() {}
    // One handler per event record.
    virtual void OnMouseEv(const MouseEv_t& /*MouseEv*/, WinApp_t& /*App*/) {}
    virtual void OnKeyEv(const KeyEv_t& /*KeyEv*/, WinApp_t& /*App*/) {}
    virtual void OnSizeEv(const SizeEv_t& /*SizeEv*/, WinApp_t& /*App*/) {}
    virtual void OnDrawEv(const DrawEv_t& /*DrawEv*/, WinApp_t& /*App*/) {}
    virtual void OnRunEv(const RunEv_t& /*RunEv*/, WinApp_t& /*App*/) {}
    virtual void OnQuitEv(const QuitEv_t& /*QuitEv*/, WinApp_t& /*App*/) {}
    virtual void OnInitEv(const InitEv_t& /*InitEv*/, WinApp_t& /*App*/) {}
  };

  // The single application object, created on first use.
  static WinApp_t& Get();

  // True once the window exists.
  bool IsValid() const;
  // The command line without the program name; not copied.
  const char* GetCmdLine() const;

  // These need the window: before it exists they report and do nothing.
  void SetTitle(const char* pszTitle);
  void Redraw();  // the whole client area, with erase
  void SetFullScreen(bool bFullScreen);
  void Quit();  // sends QuitEv to every receiver, then asks the loop to end with exit code 0
  HWND GetHWnd() const;

  // Appends a receiver (not owned; it must outlive the message loop). Works in SetupWinApp.
  // A receiver added twice receives every event twice; none can be removed.
  void AddEvRcvr(EvRcvr_i* pEvRcvr);

  WinApp_t(const WinApp_t&) = delete;
  WinApp_t& operator=(const WinApp_t&) = delete;

 private:
  WinApp_t() = default;
};

// Defined by the application: called once by the entry point before any window exists.
bool SetupWinApp(WinApp_t& App, WinApp_t::Cfg_t& Cfg);

}  // namespace zt::rap
