// Shared state of the simulated vendor libraries.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/critical_section.h"

namespace sim {

// Formats one argument for the call log.
std::string FormatArgument(const char* text);
std::string FormatArgument(char* buffer);
std::string FormatArgument(short* pointer);
std::string FormatArgument(int value);
std::string FormatArgument(short value);

template <typename... Args>
std::string FormatArguments(Args... args) {
    std::string out;
    ((out += (out.empty() ? "" : ", ") + FormatArgument(args)), ...);
    return out;
}

// Logs a call; returns the scripted result when one is set.
std::optional<short> RecordCall(const char* function, const std::string& arguments);

// Adds the time from its construction to its destruction to the calling
// thread's time inside simulated functions (SimVendorMilliseconds) and to
// the time any thread was inside (SimVendorMillisecondsAllThreads); a timer
// inside another on the same thread adds nothing.
class CallTimer {
public:
    CallTimer();
    ~CallTimer();
    CallTimer(const CallTimer&) = delete;
    CallTimer& operator=(const CallTimer&) = delete;

private:
    long long start_;
};

// Every simulated function starts with this: timer, log, then scripted result.
#define SIM_ENTER(function, ...)                                            \
    ::sim::CallTimer simCallTimer;                                          \
    if (auto scripted = ::sim::RecordCall(function,                         \
                                          ::sim::FormatArguments(__VA_ARGS__))) \
        return *scripted

// Guards all simulator state; the scan thread shares it with the UI thread.
CriticalSection& Lock();

// Which libraries are started.
struct Libraries {
    bool scan = false, image = false, ocr = false, id = false, passport = false;
};
Libraries& Started();

// Checks the initialisation string against the one configured.
bool InitStringAccepted(const char* initString);

// Milliseconds of QueryPerformanceCounter, the benchmarks' clock.
double NowMs();

// An RGB image, 3 bytes a pixel, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    bool empty() const { return width <= 0 || height <= 0; }
};

// What the last scan left inside the libraries.
struct WorkingImage {
    Image image;
    std::string sample;  // name of the sample document scanned, "" if none
    int quarterTurns = 0;  // clockwise turns the image library gave it since the scan
};
WorkingImage& Working();

// Folder of the simulator's DLLs, with a trailing backslash.
std::string ModuleFolder();
// The simulator's own settings file: "QuorvinSim.ini" beside its DLLs, or
// the file named by the environment variable QUORVIN_SIM_SETTINGS.
std::string SettingsFile();
// Reads a value of the simulator's own settings file.
std::string Setting(const char* section, const char* key, const char* fallback);
int SettingInt(const char* section, const char* key, int fallback);

// Registers work to run on every reset (and at load).
struct OnReset {
    explicit OnReset(std::function<void()> hook);
};

}  // namespace sim
