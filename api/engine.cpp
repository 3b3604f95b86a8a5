#include "api/engine.h"

#include "api/lib_error.h"
#include "vendor/vendor.h"

TMerivox* Engine = nullptr;

TMerivox::TMerivox() { LibError = new TLibError; }

TMerivox::~TMerivox() {
    if (LibsStarted) StopLibraries();
    delete LibError;
}

std::string TMerivox::InitString() const { return {}; }

bool TMerivox::Started(short result) {
    if (result == 1) return true;
    LibError->ShowScanError(result);
    return false;
}

bool TMerivox::InitScanLibrary() { return Started(InitScanLib(InitString().c_str())); }
bool TMerivox::InitImageLibrary() { return Started(InitImageLib(InitString().c_str())); }
bool TMerivox::InitOcrLibrary() { return Started(InitOcrLib(InitString().c_str(), 0)); }
bool TMerivox::InitIdLibrary() { return Started(InitIdLib(InitString().c_str())); }
bool TMerivox::InitPassportLibrary() { return Started(InitPassportLib(InitString().c_str())); }

bool TMerivox::StartLibraries() {
    bool started = false;
    try {
        started = InitScanLibrary() && (SetScanDbgFlag(0), InitImageLibrary()) &&
                  (SetImgDbgFlag(0), InitOcrLibrary()) && InitIdLibrary() &&
                  (SetIdDebugFlag(0), InitPassportLibrary());
    } catch (...) {
        started = false;
    }
    LibsStarted = started;
    return LibsStarted;
}

void TMerivox::StopLibraries() {
    short result = UnInitScanLib();
    if (result == 1)
        LibsStarted = false;
    else
        LibError->ShowScanError(result);
}

void TMerivox::StartMonitoring() {
    if (!LibsStarted || Monitoring) return;
    Monitoring = true;
}

void TMerivox::StopMonitoring() { Monitoring = false; }
