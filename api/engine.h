// The one object that owns the library's state.
#pragma once
#include <string>

#include "api/notify_event.h"

class TLibError;

class TMerivox {
public:
    TMerivox();
    ~TMerivox();
    TMerivox(const TMerivox&) = delete;
    TMerivox& operator=(const TMerivox&) = delete;

    TLibError* LibError = nullptr;
    bool LibsStarted = false;
    bool Monitoring = false;
    TNotifyEvent OnAfterScan;
    std::string ImgBaseName;

    bool StartLibraries();
    void StopLibraries();
    void StartMonitoring();
    void StopMonitoring();

private:
    // The licence string the vendor libraries require.
    std::string InitString() const;

    bool InitScanLibrary();
    bool InitImageLibrary();
    bool InitOcrLibrary();
    bool InitIdLibrary();
    bool InitPassportLibrary();
    // Shows a failed start code; true when the code is 1.
    bool Started(short result);
};

// The engine of the loaded library; null before IDInitSystem and after unload.
extern TMerivox* Engine;
