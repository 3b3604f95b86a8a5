#include "tests/support/process_counters.h"

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <vector>

namespace {

std::size_t CommittedPrivateBytes() {
    std::size_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= at) break;
        at = next;
    }
    return total;
}

std::size_t CommitCharge() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    return K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)
               ? counters.PagefileUsage
               : 0;
}

// Wine answers 0 to GetProcessHandleCount, so every handle value a process
// can hold is tried instead.
int KernelHandles() {
    int count = 0;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
        DWORD flags;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    }
    return count;
}

int Threads() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    int count = 0;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

bool Ours(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

BOOL CALLBACK CountTopLevelWindow(HWND window, LPARAM count) {
    if (!Ours(window)) return TRUE;
    ++*reinterpret_cast<int*>(count);
    EnumChildWindows(window, CountWindow, count);
    return TRUE;
}

int Windows() {
    int count = 0;
    EnumWindows(CountTopLevelWindow, reinterpret_cast<LPARAM>(&count));
    for (HWND window = nullptr; (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr));)
        count += Ours(window);
    return count;
}

// Wine answers 0 to GetGuiResources; it takes a GDI handle's low word alone,
// so every such word is tried instead (stock objects included).
int GdiObjects() {
    if (DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return count;
    int count = 0;
    for (ULONG_PTR value = 0x20; value < 0x10000; ++value)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(value))) ++count;
    return count;
}

int FreeTlsSlots() {
    std::vector<DWORD> taken;
    for (DWORD slot; (slot = TlsAlloc()) != TLS_OUT_OF_INDEXES;) taken.push_back(slot);
    for (DWORD slot : taken) TlsFree(slot);
    return static_cast<int>(taken.size());
}

}  // namespace

ProcessCounters ProcessCounters::Sample() {
    ProcessCounters counters;
    counters.committedBytes = CommittedPrivateBytes();
    counters.pagefileBytes = CommitCharge();
    counters.handles = KernelHandles();
    counters.threads = Threads();
    counters.windows = Windows();
    counters.gdiObjects = GdiObjects();
    counters.freeTlsSlots = FreeTlsSlots();
    return counters;
}

std::string ProcessCounters::Describe() const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "committed %.2f MB, commit charge %.2f MB, %d handles, %d threads, %d windows, "
                  "%d GDI objects, %d free TLS slots",
                  committedBytes / 1048576.0, pagefileBytes / 1048576.0, handles, threads, windows,
                  gdiObjects, freeTlsSlots);
    return text;
}
