// The clerk at the front desk, for the bridge's tests: works the library's
// windows in the bridge's process as a user at the screen would. It answers
// every message box with OK; in a scan window that a scanner button opened
// it waits for the scan and the recognition to finish, and in one opened by
// hand it picks DNI, scans and detects first; then it leaves with Salir. A
// configuration dialog it leaves at once. It prints what it does.
//
//   bridge_clerk [--for SECONDS]
//
// The tool bar and the status bar answer only with data in the caller's
// memory, so their replies are read through a buffer in the bridge's.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kScanWindow[] = L"Quorvin v1.1";
constexpr wchar_t kConfigurationDialog[] = L"Configuración Scanner";
constexpr wchar_t kIdleStatus[] = L"En espera ...";
constexpr DWORD kSettleMs = 400;
constexpr DWORD kManualAfterMs = 1000;  // a window still idle then was opened by hand
constexpr DWORD kStepTimeoutMs = 20000;

std::string Utf8(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(size - 1);
    return utf8;
}

void Say(const char* what, const std::wstring& detail = L"") {
    std::printf("clerk: %s%s%s\n", what, detail.empty() ? "" : ": ", Utf8(detail).c_str());
    std::fflush(stdout);
}

LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &result);
    return LRESULT(result);
}

std::wstring Text(HWND window) {
    wchar_t text[512] = {};
    Send(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// A page of memory in another process for the replies of its controls.
class RemoteBuffer {
public:
    explicit RemoteBuffer(HWND window) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                               process);
        if (process_)
            memory_ = VirtualAllocEx(process_, nullptr, kSize, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteBuffer() {
        if (memory_) VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    LPARAM Address() const { return reinterpret_cast<LPARAM>(memory_); }
    template <typename T>
    T Read() const {
        T value{};
        ReadProcessMemory(process_, memory_, &value, sizeof value, nullptr);
        return value;
    }
    std::wstring ReadText() const {
        wchar_t text[kSize / sizeof(wchar_t)] = {};
        ReadProcessMemory(process_, memory_, text, kSize - sizeof(wchar_t), nullptr);
        return text;
    }
    void Clear() const {
        static const char zeros[kSize] = {};
        WriteProcessMemory(process_, memory_, zeros, kSize, nullptr);
    }

private:
    static constexpr SIZE_T kSize = 4096;
    HANDLE process_ = nullptr;
    void* memory_ = nullptr;
};

std::vector<HWND> Descendants(HWND window) {
    std::vector<HWND> found;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM list) -> BOOL CALLBACK {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND Child(HWND window, const std::wstring& className, const std::wstring& text = L"") {
    for (HWND child : Descendants(window))
        if (ClassOf(child) == className && (text.empty() || Text(child) == text)) return child;
    return nullptr;
}

struct ToolButton {
    HWND bar = nullptr;
    int id = 0;
    RECT place = {};
};

std::optional<ToolButton> FindToolButton(HWND window, const std::wstring& caption) {
    HWND bar = Child(window, TOOLBARCLASSNAMEW);
    if (!bar) return std::nullopt;
    RemoteBuffer remote(bar);
    int count = int(Send(bar, TB_BUTTONCOUNT));
    for (int index = 0; index < count; ++index) {
        Send(bar, TB_GETBUTTON, index, remote.Address());
        TBBUTTON button = remote.Read<TBBUTTON>();
        if (button.fsStyle & BTNS_SEP) continue;
        remote.Clear();
        Send(bar, TB_GETBUTTONTEXTW, button.idCommand, remote.Address());
        if (remote.ReadText() != caption) continue;
        Send(bar, TB_GETITEMRECT, index, remote.Address());
        return ToolButton{bar, button.idCommand, remote.Read<RECT>()};
    }
    return std::nullopt;
}

bool Click(HWND window, const std::wstring& caption) {
    auto button = FindToolButton(window, caption);
    if (!button || !Send(button->bar, TB_ISBUTTONENABLED, button->id)) return false;
    LPARAM at = MAKELPARAM((button->place.left + button->place.right) / 2,
                           (button->place.top + button->place.bottom) / 2);
    PostMessageW(button->bar, WM_MOUSEMOVE, 0, at);
    PostMessageW(button->bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(button->bar, WM_LBUTTONUP, 0, at);
    return true;
}

std::wstring Status(HWND window) {
    HWND bar = Child(window, STATUSCLASSNAMEW);
    if (!bar) return {};
    RemoteBuffer remote(bar);
    remote.Clear();
    Send(bar, SB_GETTEXTW, 1, remote.Address());
    return remote.ReadText();
}

DWORD CurrentProcess() { return GetCurrentProcessId(); }

// Visible top-level windows of other processes.
std::vector<HWND> OtherWindows() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL CALLBACK {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process != CurrentProcess() && IsWindowVisible(window))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND FindWindowCaptioned(const std::wstring& caption) {
    for (HWND window : OtherWindows())
        if (ClassOf(window) != L"#32770" && Text(window) == caption) return window;
    return nullptr;
}

void AnswerMessageBoxes() {
    static std::vector<HWND> answered;
    for (HWND box : OtherWindows()) {
        if (ClassOf(box) != L"#32770" || std::find(answered.begin(), answered.end(), box) != answered.end())
            continue;
        std::wstring text;
        for (HWND child : Descendants(box))
            if (ClassOf(child) == L"Static" && !Text(child).empty()) text = Text(child);
        Say("message box", text);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        answered.push_back(box);
    }
}

template <typename Condition>
bool WaitFor(Condition condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        AnswerMessageBoxes();
        if (condition()) return true;
        Sleep(50);
    }
    return false;
}

bool Gone(HWND window) { return !IsWindow(window) || !IsWindowVisible(window); }

// Idle, and still so a little later: every action of a recognition is done.
bool WaitUntilSettled(HWND window) {
    auto idle = [&] { return Gone(window) || Status(window) == kIdleStatus; };
    return WaitFor(
        [&] {
            if (!idle()) return false;
            Sleep(kSettleMs);
            return idle();
        },
        kStepTimeoutMs);
}

void Leave(HWND window) {
    WaitFor([&] { return Gone(window) || (Click(window, L"Salir") && WaitFor([&] { return Gone(window); }, 500)); },
            kStepTimeoutMs);
    Say(Gone(window) ? "left the window" : "could not leave the window");
}

void WorkScanWindow(HWND window) {
    bool byHand = WaitFor([&] { return Gone(window) || Status(window) != kIdleStatus; },
                          kManualAfterMs) == false;
    if (byHand) {
        Say("scan window opened by hand: DNI, Scan, Detectar");
        if (HWND dni = Child(window, L"Button", L"DNI")) PostMessageW(dni, BM_CLICK, 0, 0);
        WaitFor([&] { return Click(window, L"Scan"); }, kStepTimeoutMs);
        WaitUntilSettled(window);
        WaitFor([&] { return Gone(window) || Click(window, L"Detectar"); }, kStepTimeoutMs);
    } else {
        Say("scan window opened by a button");
    }
    WaitUntilSettled(window);
    Leave(window);
}

}  // namespace

int main(int argc, char** argv) {
    DWORD lifetimeMs = 600 * 1000;
    if (argc == 3 && std::string(argv[1]) == "--for") lifetimeMs = std::atoi(argv[2]) * 1000;
    Say("at the desk");
    DWORD start = GetTickCount();
    while (GetTickCount() - start < lifetimeMs) {
        AnswerMessageBoxes();
        if (HWND scan = FindWindowCaptioned(kScanWindow)) {
            WorkScanWindow(scan);
        } else if (HWND dialog = FindWindowCaptioned(kConfigurationDialog)) {
            Say("configuration dialog");
            Sleep(kSettleMs);
            Leave(dialog);
        }
        Sleep(50);
    }
    return 0;
}
