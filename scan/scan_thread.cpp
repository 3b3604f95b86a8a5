#include "scan/scan_thread.h"

#include "api/engine.h"
#include "scan/scanner.h"
#include "vendor/vendor.h"

namespace {
constexpr short kGeneralFailure = -2;
constexpr short kScanned = 1;
}

void THiloScan::Resume() {
    // Taken here, on the thread that writes it, so it is never read while it
    // is being written.
    OnDone = Scanner->OnScanDone.Current();
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCWSTR>(&THiloScan::Run), &module_);
    HANDLE thread = CreateThread(nullptr, 0, &THiloScan::Run, this, 0, nullptr);
    if (thread)
        CloseHandle(thread);
    else
        Fail();
}

DWORD WINAPI THiloScan::Run(void* self) {
    auto* scan = static_cast<THiloScan*>(self);
    HMODULE module = scan->module_;
    try {
        scan->Execute();
    } catch (...) {
        // Nothing may escape a thread; the scan has ended all the same.
        scan->Scanner->ContinueScan = false;
        scan->Scanner->Busy = false;
    }
    delete scan;
    FreeLibraryAndExitThread(module, 0);
}

void THiloScan::Execute() {
    TScanner* scanner = Scanner;
    TUiThread& ui = scanner->uiThread_;
    TMerivox* engine = scanner->Engine;
    TMerivox::TMonitoringPause pause;
    if (engine) ui.Send([&] { pause = engine->PauseMonitoring(); });

    short result = ScanBmpFile(FileName.c_str());
    if (scanner->Errors.ScanSucceeded(result, kScanned)) scanner->ImageReady = true;

    scanner->ContinueScan = false;
    // Handed over before Busy falls: a scan started next finds monitoring
    // as this one leaves it, and does not poll the buttons while it scans.
    if (pause.WasMonitoring) ui.Post([engine, pause] { engine->ResumeMonitoring(pause); });
    scanner->Busy = false;
    if (OnDone.IsSet())
        ui.Post([scanner, done = OnDone] { scanner->OnScanDone.Fire(done); });
}

void THiloScan::Fail() {
    if (module_) FreeLibrary(module_);
    TScanner* scanner = Scanner;
    scanner->Errors.ShowScanError(kGeneralFailure);
    scanner->ContinueScan = false;
    scanner->Busy = false;
    if (OnDone.IsSet())
        scanner->uiThread_.Post([scanner, done = OnDone] { scanner->OnScanDone.Fire(done); });
    delete this;
}
