// The scan window as a user at the screen sees and works it, from a test's
// own thread while the user-interface thread runs the window's modal loop.
#pragma once
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

#include "tests/support/thread.h"
#include "tests/support/ui_driver.h"

constexpr wchar_t kScanWindowCaption[] = L"Quorvin v1.1";
constexpr wchar_t kIdleStatus[] = L"En espera ...";

// The edit boxes in their order on the window, top row first.
enum ScanEdit {
    edID, edFirstName, edMiddleName, edSexo, edApellido1, edApellido2, edAddress, edCity,
    edProvincia, edNacioEnLocalidad, edNacioEnProvincia, edDOB, edHijoDe, edIssue, edExpires,
};
// The drop-down lists, left to right, top to bottom.
enum ScanList { lsRegion, lsCountry, lsState };

class ScanWindow {
public:
    explicit ScanWindow(HWND window) : window_(window) {}
    HWND Handle() const { return window_; }

    ui::ToolButton Button(const std::wstring& caption) const;
    bool Click(const std::wstring& caption) const { return ui::Click(Button(caption)); }
    bool Enabled(const std::wstring& caption) const { return ui::IsEnabled(Button(caption)); }
    HWND Control(const std::wstring& text) const { return ui::FindControl(window_, text); }
    HWND Edit(ScanEdit edit) const { return ui::FindControlOfClass(window_, L"Edit", edit); }
    std::wstring EditText(ScanEdit edit) const { return ui::Text(Edit(edit)); }
    HWND List(ScanList list) const { return ui::FindControlOfClass(window_, L"ComboBox", list); }
    std::wstring ListText(ScanList list) const;
    std::wstring Status() const;
    int Progress() const;
    bool Open() const { return IsWindow(window_) && IsWindowVisible(window_); }
    // The image boxes of the document, the face and the signature.
    HWND Picture(int index) const;
    // Idle, with this holding, and still so a little later: the actions
    // that a recognition runs one after the other have all finished.
    bool WaitUntilSettled(const std::function<bool()>& condition, DWORD timeoutMs = 15000) const;
    // As a clerk does by hand: chooses the document type, scans and, once
    // scanned, clicks Detectar; false when a step could not be taken.
    bool ScanAndDetect(const std::wstring& type) const;
    // Clicks Salir until the window has gone (it refuses while busy).
    bool Leave() const;

private:
    HWND window_;
};

// Runs `open` on this thread, the user-interface thread (an export that
// shows the scan window, or a message loop in which a button press shows
// it), while `drive` works the window from a thread of its own. However
// `drive` ends, the window is then closed, so that a failing test cannot
// leave it open. Returns false when no scan window appeared.
bool DriveScanWindow(const std::function<void()>& open,
                     const std::function<void(ScanWindow& window)>& drive);

// For tests about something else that a button press also does: closes
// every scan window that opens, once it has settled, and counts them.
class ScanWindowCloser {
public:
    ScanWindowCloser();
    ~ScanWindowCloser();
    ScanWindowCloser(const ScanWindowCloser&) = delete;
    ScanWindowCloser& operator=(const ScanWindowCloser&) = delete;

    int Closed() const { return closed_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> closed_{0};
    Thread thread_;
};
