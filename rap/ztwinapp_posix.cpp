// Native stand-in until a windowing backend exists: no window can be created, so a program
// built on the module ends with exit code 0 after its setup.
#include "rap/ztwinapp_platform.h"
#include "sys/ztassert.h"

namespace zt::rap::winapp::platform {

void DesktopSize(int* pnDeskW, int* pnDeskH) {
  *pnDeskW = 0;
  *pnDeskH = 0;
}

Rect_t AdjustRect(const Rect_t& rcCl, uint32_t, uint32_t) { return rcCl; }

HWND CreateAppWindow(const Geom_t&, bool) {
  ZT_CHECK_MSG(g_hWnd, "Could not create application window!");
  return nullptr;
}

void SetTitle(HWND, const char*) {}
void Invalidate(HWND) {}
void Validate(HWND) {}
void ClientSize(HWND, int* pnClW, int* pnClH) {
  *pnClW = 0;
  *pnClH = 0;
}
void Show(HWND) {}
void PostQuit(int) {}
void ApplyGeom(const Geom_t&) {}
void RepaintDesktop() {}

Pump_t PeekMsg(int* pnExitCode) {
  *pnExitCode = 0;
  return Pump_t::kQuit;
}

bool WaitMsg(int* pnExitCode) {
  *pnExitCode = 0;
  return false;
}

}  // namespace zt::rap::winapp::platform
