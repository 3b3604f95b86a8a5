// The one object that owns the library's state.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/notify_event.h"
#include "documents/document_context.h"
#include "geo/catalogue.h"

class TConfigMerivox;
class TFScan;
class THostRecord;
class TIdDocument;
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
    // The scan window's actions from the window's construction until the
    // engine has freed it, else null: the one mark of an open scan window.
    tk::TActionList* ScanActions = nullptr;
    TConfigMerivox* Config = nullptr;
    // The record handed to the host.
    std::unique_ptr<THostRecord> Data;
    TRegionList Regions;
    TScanner* Scanner = nullptr;
    // The button poller, exactly while Monitoring is true.
    TTimerButtons* TimerButtons = nullptr;
    // The document the scan window works on; made by ButtonPressed or the
    // window, dropped by the window when it goes.
    std::unique_ptr<TIdDocument> Document;
    // What the documents work with: the settings, the scanner, ImgBaseName.
    TDocumentContext DocumentContext;
    // Rows "ESP=11": three-letter country code and country number.
    std::vector<std::string> CountryCodes;

    bool StartLibraries();
    void StopLibraries();
    // On the thread that called IDInitSystem, whose message loop runs the
    // library's timers and windows.
    bool OnInitThread() const;
    // The host's start and stop of the button monitor (and the unload's).
    void StartMonitoring();
    void StopMonitoring();
    // A pause of the monitor by the library itself, around a press or a
    // scan. Resuming restarts the monitor only when it ran before the pause
    // and the host neither started nor stopped it since.
    struct TMonitoringPause {
        bool WasMonitoring = false;
        unsigned HostRequests = 0;
    };
    TMonitoringPause PauseMonitoring();
    void ResumeMonitoring(const TMonitoringPause& pause);
    // The poller's handler: the press of a scanner button.
    void ButtonPressed(void* Sender, unsigned short& Button);
    // Shows the scan window modally; returns when it has closed. Nothing while
    // a scan window is already open.
    void ShowScanForm();
    // Shows the configuration dialog modally; returns when it has closed.
    void Configure();
    // Shows the about window modally, with its close button.
    void ShowAbout();
    // What a screen reader calls the logo that opens it in the scan window
    // and the configuration dialog.
    static constexpr const wchar_t* kAboutLogoName = L"Acerca de Quorvin";

    // Reads the region, country and state catalogue from the recognition
    // library; called before the libraries are started.
    void LoadRegions();
    // Position in Regions of the first region with this id; -1 if none.
    int IndexOfRegion(short id) const;
    TIdData* GetData() const;
    // Rotates the last scanned image onto the clipboard by a rotation code of
    // vendor_functions.h; false after showing the image library's failure.
    bool RotateImage(short Angle);
    void BuildCountryCodes();
    // The country number of a three-letter code; -1 when it has none.
    int CountryCodeFromIso3(const std::string& code) const;

private:
    bool ScanWindowOpen() const { return ScanActions != nullptr; }
    // The document type of a button and its scan window session; false
    // when the button's setting names no document type.
    bool ScanForButton(unsigned short button);
    // The document type set for a scanner button; 0 for any other number.
    short ButtonSetting(unsigned short button) const;
    // Frees the scan window, if it was made, and forgets it.
    void CloseScanForm(TFScan* form);
    void FreeRegions();
    void FreeAboutWindow();
    // The licence string the vendor libraries require.
    std::string InitString() const;

    // The scanner's pause of the monitor around a scan.
    std::function<void()> PauseMonitoringForScan();
    void RunMonitor();
    void EndMonitor();

    bool InitScanLibrary();
    bool InitImageLibrary();
    bool InitOcrLibrary();
    bool InitIdLibrary();
    bool InitPassportLibrary();
    // Shows a failed start code; true when the code is 1, or when the
    // library answers that it was started already.
    bool Started(short result);

    // The scanner library answered its start; it alone has a stop call.
    bool ScanLibraryStarted = false;
    // Counts the host's starts and stops, so that a pause can tell.
    unsigned MonitoringRequests = 0;
};

// The engine of the loaded library; null before IDInitSystem and after unload.
extern TMerivox* Engine;
