// Demo host: loads QuorvinDLL.dll on the simulated scanner, initialises it
// and reports what it did.
#include <windows.h>

#include <cstdio>

#include "simulator/sim_control.h"

int main() {
    HMODULE library = LoadLibraryW(L"QuorvinDLL.dll");
    if (!library) {
        std::printf("QuorvinDLL.dll could not be loaded (error %lu)\n", GetLastError());
        return 1;
    }
    auto init = reinterpret_cast<void (*)(const char*)>(GetProcAddress(library, "@IDInitSystem$qpc"));
    init(nullptr);
    std::printf("IDInitSystem: %d vendor calls\n", SimLogSize());
    for (int i = 0; i < SimLogSize(); ++i) {
        char function[64], arguments[256];
        SimLogEntry(i, function, sizeof function, arguments, sizeof arguments, nullptr);
        std::printf("  %s(%s)\n", function, arguments);
    }
    FreeLibrary(library);
    return 0;
}
