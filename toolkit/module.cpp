#include "toolkit/module.h"

#include <commctrl.h>
#include <shlwapi.h>
#include <uxtheme.h>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace tk {

HINSTANCE ModuleInstance() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

void EnsureCommonControls() {
    static bool initialised = [] {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                                                              ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS |
                                                              ICC_STANDARD_CLASSES};
        return InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)initialised;
}

bool ClassicCommonControls() {
    static const bool classic = [] {
        auto version = reinterpret_cast<DLLGETVERSIONPROC>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "DllGetVersion")));
        DLLVERSIONINFO info = {sizeof info, 0, 0, 0, 0};
        return !version || FAILED(version(&info)) || info.dwMajorVersion < 6;
    }();
    return classic;
}

void DrawAsTheCommonControlsDo(HWND control) {
    if (ClassicCommonControls()) SetWindowTheme(control, L" ", L" ");
}

}  // namespace tk
