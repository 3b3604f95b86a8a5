// Load and unload of the library.
#include <windows.h>

#include "api/application.h"
#include "api/engine.h"
#include "api/runtime_release.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        Engine = nullptr;
        Application::SetTitle(L"Quorvin");
        break;
    case DLL_PROCESS_DETACH:
        // At process termination other DLLs may already be gone: leave the
        // engine alone. On FreeLibrary tear everything down.
        if (reserved != nullptr) break;
        if (Engine) {
            Engine->StopMonitoring();
            delete Engine;
            Engine = nullptr;
        }
        ReleaseRuntime();
        break;
    }
    return TRUE;
}
