// A host as a real one is written: loads QuorvinDLL.dll with LoadLibrary
// and binds the exports by their decorated names.
#pragma once
#include <windows.h>

struct TIdData;

class QuorvinHost {
public:
    QuorvinHost();   // loads the library; fails the test if it cannot
    ~QuorvinHost();  // unloads it, if still loaded
    QuorvinHost(const QuorvinHost&) = delete;
    QuorvinHost& operator=(const QuorvinHost&) = delete;

    void Unload();
    bool Loaded() const { return module_ != nullptr; }

    void (*IDInitSystem)(const char*) = nullptr;
    void (*IDConfigurar)() = nullptr;
    void (*IDSetAfterScanEvent)(void* code, void* data) = nullptr;
    void (*IDShowScanForm)() = nullptr;
    void (*IDStartMonitorizarSucesos)() = nullptr;
    void (*IDStopMonitorizarSucesos)() = nullptr;
    void (*IDSetNombreBaseImg)(const char*) = nullptr;
    const char* (*IDGetPathImg)() = nullptr;
    const char* (*IDGetExtImg)() = nullptr;
    TIdData* (*IDGetData)() = nullptr;
    int (*ID_ISO3166_3TOA3)(const char*) = nullptr;

private:
    template <typename F>
    void Bind(F& function, const char* name);
    HMODULE module_ = nullptr;
};
