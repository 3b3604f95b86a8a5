#include "simulator/sim_state.h"

#include <windows.h>

#include <cstring>
#include <deque>
#include <map>

#include "simulator/sim_control.h"

namespace sim {
namespace {

struct Call {
    std::string function, arguments;
    unsigned long threadId;
    double loggedMs, vendorMs;  // when, and the vendor time of all threads by then
};

struct Script {
    std::optional<short> always;
    std::deque<short> queued;
};

struct Core {
    std::vector<Call> log;
    std::map<std::string, Script> scripts;
    std::string requiredInitString;
    Libraries started;
    WorkingImage working;
    bool initialised = false;
};

Core& TheCore() {
    static Core core;
    return core;
}

std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

void ResetAll() {
    Core& core = TheCore();
    core.log.clear();
    core.scripts.clear();
    core.started = Libraries{};
    core.working = WorkingImage{};
    core.requiredInitString = Setting("Licence", "InitString", "");
    // Results scripted by the settings file: [Results] Function=code
    char keys[8192] = {};
    GetPrivateProfileStringA("Results", nullptr, "", keys, sizeof keys, SettingsFile().c_str());
    for (const char* key = keys; *key; key += std::strlen(key) + 1)
        core.scripts[key].always = static_cast<short>(SettingInt("Results", key, 0));
    for (auto& hook : ResetHooks()) hook();
    core.initialised = true;
}

Core& Initialised() {
    Core& core = TheCore();
    if (!core.initialised) ResetAll();
    return core;
}

HMODULE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisModule), &module);
    return module;
}

}  // namespace

std::string FormatArgument(const char* text) {
    return text ? "\"" + std::string(text) + "\"" : "null";
}
std::string FormatArgument(char* buffer) { return buffer ? "buffer" : "null"; }
std::string FormatArgument(short* pointer) { return pointer ? "pointer" : "null"; }
std::string FormatArgument(int value) { return std::to_string(value); }
std::string FormatArgument(short value) { return std::to_string(value); }

CriticalSection& Lock() {
    static CriticalSection mutex;
    return mutex;
}

namespace {
thread_local int timersRunning = 0;
thread_local long long ticksInside = 0;

long long Ticks() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double TicksToMilliseconds(long long ticks) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return ticks * 1000.0 / frequency.QuadPart;
}

// Time during which some thread was inside a simulated function: calls
// that overlap on several threads count once.
struct AnyThreadInside {
    CriticalSection lock;
    int threads = 0;
    long long since = 0;
    long long ticks = 0;
};
AnyThreadInside& AnyInside() {
    static AnyThreadInside inside;
    return inside;
}

void ThreadEnters(long long now) {
    AnyThreadInside& inside = AnyInside();
    std::lock_guard<CriticalSection> guard(inside.lock);
    if (inside.threads++ == 0) inside.since = now;
}

void ThreadLeaves(long long now) {
    AnyThreadInside& inside = AnyInside();
    std::lock_guard<CriticalSection> guard(inside.lock);
    if (--inside.threads == 0) inside.ticks += now - inside.since;
}
}  // namespace

CallTimer::CallTimer() : start_(timersRunning++ == 0 ? Ticks() : 0) {
    if (timersRunning == 1) ThreadEnters(start_);
}

CallTimer::~CallTimer() {
    if (--timersRunning == 0) {
        const long long now = Ticks();
        ticksInside += now - start_;
        ThreadLeaves(now);
    }
}

std::optional<short> RecordCall(const char* function, const std::string& arguments) {
    const double loggedMs = NowMs(), vendorMs = SimVendorMillisecondsAllThreads();
    std::lock_guard<CriticalSection> guard(Lock());
    Core& core = Initialised();
    core.log.push_back({function, arguments, GetCurrentThreadId(), loggedMs, vendorMs});
    auto found = core.scripts.find(function);
    if (found == core.scripts.end()) return std::nullopt;
    Script& script = found->second;
    if (!script.queued.empty()) {
        short result = script.queued.front();
        script.queued.pop_front();
        return result;
    }
    return script.always;
}

Libraries& Started() { return Initialised().started; }
WorkingImage& Working() { return Initialised().working; }

double NowMs() { return TicksToMilliseconds(Ticks()); }

bool InitStringAccepted(const char* initString) {
    const std::string& required = Initialised().requiredInitString;
    return required.empty() || (initString && required == initString);
}

std::string ModuleFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(ThisModule(), path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string SettingsFile() {
    char file[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableA("QUORVIN_SIM_SETTINGS", file, MAX_PATH);
    if (length > 0 && length < MAX_PATH) return file;
    return ModuleFolder() + "QuorvinSim.ini";
}

std::string Setting(const char* section, const char* key, const char* fallback) {
    char value[2048] = {};
    GetPrivateProfileStringA(section, key, fallback, value, sizeof value, SettingsFile().c_str());
    return value;
}

int SettingInt(const char* section, const char* key, int fallback) {
    std::string value = Setting(section, key, "");
    if (value.empty()) return fallback;
    char* end = nullptr;
    long parsed = std::strtol(value.c_str(), &end, 0);
    return *end == '\0' ? static_cast<int>(parsed) : fallback;
}

OnReset::OnReset(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

}  // namespace sim

using namespace sim;

SIM_API void __cdecl SimReset(void) {
    std::lock_guard<CriticalSection> guard(Lock());
    ResetAll();
}

SIM_API void __cdecl SimSetResult(const char* function, int result) {
    std::lock_guard<CriticalSection> guard(Lock());
    Script& script = Initialised().scripts[function];
    script.always = static_cast<short>(result);
    script.queued.clear();
}

SIM_API void __cdecl SimQueueResults(const char* function, const int* results, int count) {
    std::lock_guard<CriticalSection> guard(Lock());
    Script& script = Initialised().scripts[function];
    for (int i = 0; i < count; ++i) script.queued.push_back(static_cast<short>(results[i]));
}

SIM_API void __cdecl SimClearResult(const char* function) {
    std::lock_guard<CriticalSection> guard(Lock());
    Initialised().scripts.erase(function);
}

SIM_API int __cdecl SimCallCount(const char* function) {
    std::lock_guard<CriticalSection> guard(Lock());
    int count = 0;
    for (const Call& call : Initialised().log) count += call.function == function;
    return count;
}

SIM_API int __cdecl SimLogSize(void) {
    std::lock_guard<CriticalSection> guard(Lock());
    return static_cast<int>(Initialised().log.size());
}

SIM_API int __cdecl SimLogEntry(int index, char* function, int functionSize,
                                char* arguments, int argumentsSize,
                                unsigned long* threadId) {
    std::lock_guard<CriticalSection> guard(Lock());
    const auto& log = Initialised().log;
    if (index < 0 || index >= static_cast<int>(log.size())) return 0;
    const Call& call = log[index];
    if (function && functionSize > 0) lstrcpynA(function, call.function.c_str(), functionSize);
    if (arguments && argumentsSize > 0) lstrcpynA(arguments, call.arguments.c_str(), argumentsSize);
    if (threadId) *threadId = call.threadId;
    return 1;
}

SIM_API int __cdecl SimLogEntryTime(int index, double* loggedMs, double* vendorMs) {
    std::lock_guard<CriticalSection> guard(Lock());
    const auto& log = Initialised().log;
    if (index < 0 || index >= static_cast<int>(log.size())) return 0;
    if (loggedMs) *loggedMs = log[index].loggedMs;
    if (vendorMs) *vendorMs = log[index].vendorMs;
    return 1;
}

SIM_API void __cdecl SimClearLog(void) {
    std::lock_guard<CriticalSection> guard(Lock());
    Initialised().log.clear();
}

SIM_API void __cdecl SimRequireInitString(const char* initString) {
    std::lock_guard<CriticalSection> guard(Lock());
    Initialised().requiredInitString = initString ? initString : "";
}

SIM_API double __cdecl SimVendorMilliseconds(void) {
    return sim::TicksToMilliseconds(sim::ticksInside);
}

SIM_API double __cdecl SimVendorMillisecondsAllThreads(void) {
    sim::AnyThreadInside& inside = sim::AnyInside();
    std::lock_guard<CriticalSection> guard(inside.lock);
    long long ticks = inside.ticks;
    if (inside.threads > 0) ticks += sim::Ticks() - inside.since;
    return sim::TicksToMilliseconds(ticks);
}
