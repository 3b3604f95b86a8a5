// The module the toolkit's code is linked into (the library, or a test
// program) and the common controls it uses.
#pragma once
#include <windows.h>

namespace tk {
HINSTANCE ModuleInstance();
void EnsureCommonControls();
}  // namespace tk
