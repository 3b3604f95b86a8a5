/*
 * Works the scan window by its visible parts: buttons by caption, lists by position, image boxes
 * by the place of their panel. Clicks only post input, so the steps are separated by waits on the
 * status bar and on buttons becoming enabled. DriveScanWindow and ScanWindowCloser run this on a
 * second thread, because the thread that shows the window is busy in its modal loop.
 */
#include "tests/support/scan_window.h"
#include "tests/support/thread.h"

#include <commctrl.h>

#include <vector>


namespace {

// The panels around the three image boxes, in window coordinates.
const RECT kPicturePanels[] = {{8, 183, 289, 336}, {8, 366, 97, 456}, {120, 366, 289, 456}};

constexpr DWORD kSettleMs = 400;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

ui::ToolButton ScanWindow::Button(const std::wstring& caption) const {
    return ui::FindToolButton(window_, caption);
}

// Index and items are read by separate messages, so the range check covers a list that changed in
// between as well as no selection (-1).
std::wstring ScanWindow::ListText(ScanList list) const {
    HWND combo = List(list);
    int index = ui::ComboIndex(combo);
    std::vector<std::wstring> items = ui::ComboItems(combo);
    return index >= 0 && index < int(items.size()) ? items[index] : std::wstring();
}

std::wstring ScanWindow::Status() const {
    return ui::StatusText(ui::FindControlOfClass(window_, STATUSCLASSNAMEW), 1);
}

int ScanWindow::Progress() const {
    return ui::ProgressPosition(ui::FindControlOfClass(window_, PROGRESS_CLASSW));
}

// Compares the direct children only and needs an exact match of all four edges. The image box is
// the panel's first child; index must be 0 to 2.
HWND ScanWindow::Picture(int index) const {
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (SameRect(ui::Bounds(child), kPicturePanels[index])) return GetWindow(child, GW_CHILD);
    return nullptr;
}

// The condition must hold twice, kSettleMs apart; if it has lapsed by the second look, waiting
// resumes with what is left of the timeout.
bool ScanWindow::WaitUntilSettled(const std::function<bool()>& condition, DWORD timeoutMs) const {
    auto settled = [&] { return Status() == kIdleStatus && condition(); };
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        if (!ui::WaitUntil(settled, timeoutMs - (GetTickCount() - start))) return false;
        Sleep(kSettleMs);
        if (settled()) return true;
    }
    return false;
}

// Each try clicks and then waits 250 ms, so a click ignored while busy is repeated, for about 20
// seconds in all.
bool ScanWindow::Leave() const {
    return ui::WaitUntil(
        [&] {
            if (!Open()) return true;
            Click(L"Salir");
            return ui::WaitUntilClosed(window_, 250);
        },
        20000);
}

bool ScanWindow::ScanAndDetect(const std::wstring& type) const {
    return ui::Click(Control(type)) && ui::WaitUntil([&] { return Enabled(L"Scan"); }) &&
           Click(L"Scan") && WaitUntilSettled([&] { return Enabled(L"Detectar"); }) &&
           Click(L"Detectar");
}

// The driver thread uses this function's locals by reference, so it is joined before returning.
// Setting finished once open returns ends the closing loop.
bool DriveScanWindow(const std::function<void()>& open,
                     const std::function<void(ScanWindow& window)>& drive) {
    std::atomic<bool> finished{false};
    std::atomic<bool> appeared{false};
    Thread driver([&] {
        HWND handle = ui::WaitForWindow(kScanWindowCaption, 20000);
        if (!handle) return;
        appeared = true;
        ScanWindow window(handle);
        drive(window);
        // Closed as a user would; the system close button if Salir is out of reach.
        while (!finished && window.Open() && !window.Leave()) ui::Close(handle);
    });
    open();
    finished = true;
    driver.join();
    return appeared;
}

// Waits in slices of 100 ms so that stop_ is noticed soon when no window opens.
ScanWindowCloser::ScanWindowCloser()
    : thread_([this] {
          while (!stop_) {
              HWND handle = ui::WaitForWindow(kScanWindowCaption, 100);
              if (!handle) continue;
              ScanWindow window(handle);
              window.WaitUntilSettled([] { return true; });
              if (window.Leave()) ++closed_;
          }
      }) {}

ScanWindowCloser::~ScanWindowCloser() {
    stop_ = true;
    thread_.join();
}
