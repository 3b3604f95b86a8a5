// The one object that owns the library's state.
#pragma once
#include <string>
#include <vector>

#include "api/notify_event.h"
#include "geo/catalogue.h"

class TConfigMerivox;
class TLibError;
class TScanner;
class TTimerButtons;
struct TIdData;
namespace tk {
class TActionList;
}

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
    // The scan window's actions while a scan window exists, else null.
    tk::TActionList* ScanActions = nullptr;
    TConfigMerivox* Config = nullptr;
    // The record handed to the host; owned.
    TIdData* Data = nullptr;
    TRegionList Regions;
    TScanner* Scanner = nullptr;
    // The button poller, exactly while Monitoring is true.
    TTimerButtons* TimerButtons = nullptr;
    // Rows "ESP=11": three-letter country code and country number.
    std::vector<std::string> CountryCodes;

    bool StartLibraries();
    void StopLibraries();
    void StartMonitoring();
    void StopMonitoring();
    // The poller's handler: the press of a scanner button.
    void ButtonPressed(void* Sender, unsigned short& Button);
    // Re-evaluates the enabled rules of the scan window's actions; nothing
    // while no scan window exists.
    void UpdateActions();

    // Reads the region, country and state catalogue from the recognition
    // library; called before the libraries are started.
    void LoadRegions();
    // Position in Regions of the first region with this id; -1 if none.
    int IndexOfRegion(short id) const;
    TIdData* GetData() const { return Data; }
    void BuildCountryCodes();
    // The country number of a three-letter code; -1 when it has none.
    int CountryCodeFromIso3(const std::string& code) const;

private:
    void FreeRegions();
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
