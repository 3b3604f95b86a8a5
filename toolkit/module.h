// The module the toolkit's code is linked into (the library, or a test
// program) and the common controls it uses.
#pragma once
#include <windows.h>

namespace tk {
HINSTANCE ModuleInstance();
void EnsureCommonControls();

// Version 5 of the common controls, the one a host without a manifest for
// version 6 gets, draws them classic on Windows; Wine's themes them all the
// same, at a cost of milliseconds a repaint. Controls are drawn the way
// Windows draws them for the version loaded.
void DrawAsTheCommonControlsDo(HWND control);
}  // namespace tk
