// SPDX-License-Identifier: Zlib
// The event loop of the native (X11) consoles, in place of the Win32 message loop that a Win32
// program runs itself: RunLoop handles the consoles' window events until QuitLoop is called and
// returns the code given to it (as GetMessage ends on PostQuitMessage). A quit asked for before
// RunLoop makes it return at once.
#pragma once

namespace zt::rap::conwin {

// Handles the consoles' window events until QuitLoop; returns the code given to it, or -1 when
// the last console went (or none was made) with no quit asked for.
int RunLoop();
// Handles the events already queued and redraws what changed, up to the server's answer but
// without waiting for events (for programs with a loop of their own); false without a display.
bool PumpLoop();
// Makes RunLoop return nCode (at once, when asked before it runs).
void QuitLoop(int nCode);

}  // namespace zt::rap::conwin
