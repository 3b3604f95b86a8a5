#include "api/engine.h"

#include "api/lib_error.h"
#include "config/config_merivox.h"
#include "config/vista_paths.h"
#include "documents/id_data.h"
#include "geo/country_codes.h"
#include "scan/scanner.h"
#include "scan/timer_buttons.h"
#include "toolkit/actions.h"
#include "vendor/vendor.h"

TMerivox* Engine = nullptr;

TMerivox::TMerivox() {
    LibError = new TLibError;
    const std::string productFolder = "\\Arvensa\\Quorvin";
    TVistaPaths* paths = TVistaPaths::GetInstance();
    paths->SetAppFolder(productFolder);
    Config = new TConfigMerivox(paths->GetCommonAppDataPath() + productFolder + "\\Quorvin.ini");
    Scanner = new TScanner;
    Scanner->Engine = this;
    BuildCountryCodes();
}

TMerivox::~TMerivox() {
    FreeRegions();
    delete Config;
    delete Scanner;
    delete Data;
    if (LibsStarted) StopLibraries();
    delete LibError;
}

std::string TMerivox::InitString() const { return Config->InitString; }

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
    TimerButtons = new TTimerButtons;
    TimerButtons->Engine = this;
    TimerButtons->OnButton = TTimerButtons::ButtonEvent::Of<&TMerivox::ButtonPressed>(this);
    Monitoring = true;
    TimerButtons->Start();
}

void TMerivox::StopMonitoring() {
    if (!TimerButtons) return;
    TimerButtons->Stop();
    delete TimerButtons;
    TimerButtons = nullptr;
    Monitoring = false;
}

void TMerivox::ButtonPressed(void*, unsigned short& Button) {
    bool wasMonitoring = Monitoring;
    if (wasMonitoring) StopMonitoring();
    short kind = 0;
    switch (Button) {
    case 1: kind = Config->Boton1; break;
    case 3: kind = Config->Boton2; break;
    case 2: kind = Config->Boton3; break;
    }
    if (kind >= 1 && kind <= 3 && OnAfterScan.IsSet()) OnAfterScan(nullptr);
    if (wasMonitoring) StartMonitoring();
}

void TMerivox::UpdateActions() {
    if (ScanActions) ScanActions->UpdateAll();
}

void TMerivox::LoadRegions() { ::LoadRegions(Regions); }

int TMerivox::IndexOfRegion(short id) const { return ::IndexOfRegion(Regions, id); }

void TMerivox::FreeRegions() { Regions.clear(); }

void TMerivox::BuildCountryCodes() { AddCountryCodeRows(CountryCodes); }

int TMerivox::CountryCodeFromIso3(const std::string& code) const {
    return CountryNumber(CountryCodes, code);
}
