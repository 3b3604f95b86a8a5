// A DLL that holds nothing of the library but its C++ runtime, linked and
// released at unload the same way, and that takes what the runtime makes on
// first use (a function-local static, an exception and its thread-local
// state) on every call.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "api/runtime_release.h"

namespace {
const std::string& Text() {
    static const std::string text = "the static C++ runtime, nothing else";
    return text;
}
}  // namespace

extern "C" __declspec(dllexport) int RuntimeBaselineLength() {
    try {
        throw std::runtime_error(Text());
    } catch (const std::exception& error) {
        return static_cast<int>(std::string(error.what()).size());
    }
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) ReleaseRuntime();
    return TRUE;
}
