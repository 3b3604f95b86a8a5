#include "tests/support/message_boxes.h"

#include <algorithm>
#include <chrono>

namespace {

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::wstring text(length + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(length);
    return text;
}

// System icons, loaded before any box appears: loading them later could
// wait for the loader lock that a box shown during unload is holding.
struct SystemIcons {
    std::pair<HICON, UINT> kinds[4] = {
        {LoadIconW(nullptr, IDI_HAND), MB_ICONERROR},
        {LoadIconW(nullptr, IDI_QUESTION), MB_ICONQUESTION},
        {LoadIconW(nullptr, IDI_EXCLAMATION), MB_ICONWARNING},
        {LoadIconW(nullptr, IDI_ASTERISK), MB_ICONINFORMATION}};
};

UINT IconKind(const SystemIcons& icons, HICON icon) {
    if (!icon) return 0;
    for (auto& [handle, kind] : icons.kinds)
        if (handle == icon) return kind;
    return 0xFFFF;
}

struct BoxParts {
    std::wstring text;
    HICON icon = nullptr;
};

BOOL CALLBACK CollectPart(HWND child, LPARAM param) {
    auto* parts = reinterpret_cast<BoxParts*>(param);
    if (ClassOf(child) != L"Static") return TRUE;
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        parts->icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    else if (GetWindowTextLengthW(child) > 0)
        parts->text = TextOf(child);
    return TRUE;
}

struct Found {
    std::vector<HWND> boxes;
};

BOOL CALLBACK CollectBox(HWND window, LPARAM param) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
        ClassOf(window) == L"#32770")
        reinterpret_cast<Found*>(param)->boxes.push_back(window);
    return TRUE;
}

}  // namespace

MessageBoxWatcher::MessageBoxWatcher() : thread_([this] { Watch(); }) {}

namespace {
const SystemIcons& Icons() {
    static const SystemIcons icons;
    return icons;
}
// Loads the icons while the test program starts, outside any loader lock.
const SystemIcons& kIconsAtStart = Icons();
}  // namespace

MessageBoxWatcher::~MessageBoxWatcher() {
    {
        std::lock_guard<CriticalSection> guard(mutex_);
        stop_ = true;
    }
    thread_.join();
}

void MessageBoxWatcher::Answer(std::initializer_list<int> buttons) {
    std::lock_guard<CriticalSection> guard(mutex_);
    answers_.insert(answers_.end(), buttons);
}

std::vector<SeenMessageBox> MessageBoxWatcher::Seen() {
    std::lock_guard<CriticalSection> guard(mutex_);
    return seen_;
}

void MessageBoxWatcher::Clear() {
    std::lock_guard<CriticalSection> guard(mutex_);
    seen_.clear();
}

bool MessageBoxWatcher::WaitFor(size_t count, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        {
            std::lock_guard<CriticalSection> guard(mutex_);
            if (seen_.size() >= count) return true;
        }
        Sleep(10);
    }
    return false;
}

void MessageBoxWatcher::Watch() {
    for (;;) {
        {
            std::lock_guard<CriticalSection> guard(mutex_);
            if (stop_) return;
        }
        {
            std::lock_guard<CriticalSection> guard(mutex_);
            handled_.erase(std::remove_if(handled_.begin(), handled_.end(),
                                          [](HWND box) { return !IsWindow(box); }),
                           handled_.end());
        }
        Found found;
        EnumWindows(CollectBox, reinterpret_cast<LPARAM>(&found));
        for (HWND box : found.boxes) Handle(box);
        Sleep(15);
    }
}

void MessageBoxWatcher::Handle(HWND box) {
    std::lock_guard<CriticalSection> guard(mutex_);
    if (std::find(handled_.begin(), handled_.end(), box) != handled_.end()) return;
    BoxParts parts;
    EnumChildWindows(box, CollectPart, reinterpret_cast<LPARAM>(&parts));
    SeenMessageBox seen;
    seen.caption = TextOf(box);
    seen.text = parts.text;
    seen.icon = IconKind(Icons(), parts.icon);
    seen.owner = GetWindow(box, GW_OWNER);
    seen.thread = GetWindowThreadProcessId(box, nullptr);
    int button = LOWORD(SendMessageW(box, DM_GETDEFID, 0, 0));
    if (!answers_.empty()) {
        button = answers_.front();
        answers_.pop_front();
    }
    if (button == 0) button = IDOK;
    seen.pressed = button;
    handled_.push_back(box);
    seen_.push_back(seen);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}
