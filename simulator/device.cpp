// The simulated scanner: its model, its settings, calibration, a tray of
// sample documents, the scan into the working image and the buttons.
//
// QuorvinSim.ini, section [Device], read at every reset:
//   Model=1..4            model code (default 1)
//   ScanDuration=ms       time a scan takes (default 800)
//   Fault=0|-9|-4         none, paper jam, scanner not connected
//   IgnoreCancel=0|1      a cancel arrives too late: the scan succeeds
//   Tray=name,name,...    sample documents lying in the tray, first on top
//   Buttons=1,3,...       presses waiting to be reported, oldest first
// A sample document named N is the image samples\N.png beside the DLLs.
// While a scan runs, the settings and calibration answer -15 (busy).
#include <windows.h>

#include <stb_image_resize.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <sstream>

#include "simulator/sim_control.h"
#include "simulator/sim_image.h"
#include "simulator/sim_state.h"
#include "simulator/sim_vendor.h"

using namespace sim;

namespace {

constexpr short kOk = 1;
constexpr short kCancelled = -7;
constexpr short kNotConnected = -4;
constexpr short kEmptyTray = -8;
constexpr short kPaperJam = -9;
constexpr short kFileError = -10;
constexpr short kBusy = -15;
constexpr short kNotInitialised = -18;
constexpr short kBadParameter = -109;
constexpr short kBadColor = -130;
constexpr short kBadResolution = -131;

enum Color : short { kGrey = 1, kBlackAndWhite = 2, k256Colors = 3, kTrueColor = 4 };

constexpr short kMinResolution = 100, kMaxResolution = 600;
// Hundredths of an inch: a card scanner takes at most six inches a side.
constexpr short kMaxLength = 600;

struct Device {
    int model = 1;
    int scanDurationMs = 800;
    int fault = 0;
    bool ignoreCancel = false;
    short color = kTrueColor, resolution = 300, height = 216, width = 334;
    bool calibrated = false;
    std::deque<std::string> tray;
    std::deque<int> presses;
    double lastPressReportedMs = 0;
};

// Guarded by Lock(); the scan itself runs without it, sharing only these
// three with the thread that asks for progress and cancels.
Device& TheDevice() {
    static Device device;
    return device;
}
std::atomic<int> progress{0};
std::atomic<bool> proceed{true};
std::atomic<bool> scanning{false};

std::vector<std::string> List(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');) {
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

OnReset resetDevice([] {
    Device& device = TheDevice();
    device = Device{};
    device.model = SettingInt("Device", "Model", 1);
    device.scanDurationMs = std::max(0, SettingInt("Device", "ScanDuration", 800));
    device.fault = SettingInt("Device", "Fault", 0);
    device.ignoreCancel = SettingInt("Device", "IgnoreCancel", 0) != 0;
    for (const std::string& sample : List(Setting("Device", "Tray", "")))
        device.tray.push_back(sample);
    for (const std::string& button : List(Setting("Device", "Buttons", "")))
        device.presses.push_back(std::atoi(button.c_str()));
    progress = 0;
    proceed = true;
});

// The state every device operation needs: started and connected.
short Unavailable() {
    if (!Started().scan) return kNotInitialised;
    if (TheDevice().fault == kNotConnected) return kNotConnected;
    return 0;
}

// A sample document as the scanner reads it: the page image stretched to
// the scan area at the resolution, in the colour mode.
bool ReadPage(const std::string& sample, short color, int dpi, int height, int width,
              Image& page) {
    std::optional<Image> source = ReadImageFile(ModuleFolder() + "samples\\" + sample + ".png");
    if (!source || source->empty()) return false;
    page.width = std::max(1, width * dpi / 100);
    page.height = std::max(1, height * dpi / 100);
    page.rgb.resize(static_cast<size_t>(page.width) * page.height * 3);
    stbir_resize_uint8(source->rgb.data(), source->width, source->height, 0, page.rgb.data(),
                       page.width, page.height, 0, 3);
    for (size_t i = 0; i < page.rgb.size(); i += 3) {
        std::uint8_t* pixel = &page.rgb[i];
        int luma = (299 * pixel[0] + 587 * pixel[1] + 114 * pixel[2]) / 1000;
        switch (color) {
        case kGrey:
            pixel[0] = pixel[1] = pixel[2] = static_cast<std::uint8_t>(luma);
            break;
        case kBlackAndWhite:
            pixel[0] = pixel[1] = pixel[2] = luma >= 128 ? 255 : 0;
            break;
        case k256Colors:  // 3 bits red, 3 green, 2 blue
            pixel[0] = static_cast<std::uint8_t>((pixel[0] >> 5) * 255 / 7);
            pixel[1] = static_cast<std::uint8_t>((pixel[1] >> 5) * 255 / 7);
            pixel[2] = static_cast<std::uint8_t>((pixel[2] >> 6) * 255 / 3);
            break;
        }
    }
    return true;
}

// Feeds the page for the scan's duration while the progress rises; false
// when the scan was given up (cancelled) or stopped at `stopPercent`.
bool Feed(int durationMs, int stopPercent, bool ignoreCancel) {
    DWORD start = GetTickCount();
    for (;;) {
        int elapsed = static_cast<int>(GetTickCount() - start);
        int percent = durationMs > 0 ? std::min(100, elapsed * 100 / durationMs) : 100;
        progress = std::min(percent, 99);
        if (!proceed && !ignoreCancel) return false;
        if (percent >= stopPercent) return stopPercent >= 100;
        Sleep(10);
    }
}

}  // namespace

short __cdecl Sim_GetScannerType(void) {
    SIM_ENTER("GetScannerType");
    std::lock_guard<CriticalSection> guard(Lock());
    if (short failure = Unavailable()) return failure;
    return static_cast<short>(TheDevice().model);
}

short __cdecl Sim_SetScannerColor(short color) {
    SIM_ENTER("SetScannerColor", color);
    std::lock_guard<CriticalSection> guard(Lock());
    if (short failure = Unavailable()) return failure;
    if (scanning) return kBusy;
    if (color < kGrey || color > kTrueColor) return kBadColor;
    TheDevice().color = color;
    return kOk;
}

short __cdecl Sim_SetScannerResolution(short dpi) {
    SIM_ENTER("SetScannerResolution", dpi);
    std::lock_guard<CriticalSection> guard(Lock());
    if (short failure = Unavailable()) return failure;
    if (scanning) return kBusy;
    if (dpi < kMinResolution || dpi > kMaxResolution) return kBadResolution;
    TheDevice().resolution = dpi;
    return kOk;
}

short __cdecl Sim_SetScannerSize(short height, short width) {
    SIM_ENTER("SetScannerSize", height, width);
    std::lock_guard<CriticalSection> guard(Lock());
    if (short failure = Unavailable()) return failure;
    if (scanning) return kBusy;
    if (height < 1 || height > kMaxLength || width < 1 || width > kMaxLength) return kBadParameter;
    TheDevice().height = height;
    TheDevice().width = width;
    return kOk;
}

short __cdecl Sim_Calibrate(void) {
    SIM_ENTER("Calibrate");
    std::lock_guard<CriticalSection> guard(Lock());
    if (short failure = Unavailable()) return failure;
    if (scanning) return kBusy;
    TheDevice().calibrated = true;
    return kOk;
}

short __cdecl Sim_ResetImage(void) {
    SIM_ENTER("ResetImage");
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Started().scan) return kNotInitialised;
    Working() = WorkingImage{};
    return kOk;
}

short __cdecl Sim_ScanBmpFile(const char* fileName) {
    SIM_ENTER("ScanBmpFile", fileName);
    Device settings;
    {
        std::lock_guard<CriticalSection> guard(Lock());
        if (short failure = Unavailable()) return failure;
        if (scanning) return kBusy;
        if (TheDevice().tray.empty()) return kEmptyTray;
        settings = TheDevice();
        scanning = true;
        progress = 0;
        proceed = true;
    }
    bool jammed = settings.fault == kPaperJam;
    bool fed = Feed(settings.scanDurationMs, jammed ? 50 : 100, settings.ignoreCancel);
    if (!fed) {
        scanning = false;
        return jammed && proceed ? kPaperJam : kCancelled;
    }
    const std::string& sample = settings.tray.front();
    Image page;
    bool read = ReadPage(sample, settings.color, settings.resolution, settings.height,
                         settings.width, page);
    // A target file gets the page as a bitmap; the working image holds it too.
    if (read && fileName && *fileName)
        read = WriteImageFile(page, fileName, ImageFormat::Bmp, JpegQuality());
    std::lock_guard<CriticalSection> guard(Lock());
    if (!TheDevice().tray.empty()) TheDevice().tray.pop_front();
    scanning = false;
    if (!read) return kFileError;
    Working() = WorkingImage{std::move(page), sample};
    progress = 100;
    return kOk;
}

short __cdecl Sim_GetProgress(void) {
    SIM_ENTER("GetProgress");
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Started().scan) return kNotInitialised;
    return static_cast<short>(progress.load());
}

short __cdecl Sim_SetContinueScan(int proceedScan) {
    SIM_ENTER("SetContinueScan", proceedScan);
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Started().scan) return kNotInitialised;
    // Outside a scan there is nothing to give up: the next scan proceeds.
    if (scanning) proceed = proceedScan != 0;
    return kOk;
}

short __cdecl Sim_GetPressedButton(void) {
    SIM_ENTER("GetPressedButton");
    std::lock_guard<CriticalSection> guard(Lock());
    if (short failure = Unavailable()) return failure;
    std::deque<int>& presses = TheDevice().presses;
    if (presses.empty()) return 0;
    short button = static_cast<short>(presses.front());
    presses.pop_front();
    TheDevice().lastPressReportedMs = NowMs();
    return button;
}

SIM_API void __cdecl SimSetScannerModel(int model) {
    std::lock_guard<CriticalSection> guard(Lock());
    TheDevice().model = model;
}

SIM_API void __cdecl SimSetScanDuration(int milliseconds) {
    std::lock_guard<CriticalSection> guard(Lock());
    TheDevice().scanDurationMs = std::max(0, milliseconds);
}

SIM_API void __cdecl SimSetDeviceFault(int fault) {
    std::lock_guard<CriticalSection> guard(Lock());
    TheDevice().fault = fault;
}

SIM_API void __cdecl SimSetIgnoreCancel(int ignore) {
    std::lock_guard<CriticalSection> guard(Lock());
    TheDevice().ignoreCancel = ignore != 0;
}

SIM_API void __cdecl SimTrayPut(const char* sample) {
    std::lock_guard<CriticalSection> guard(Lock());
    if (sample && *sample) TheDevice().tray.push_back(sample);
}

SIM_API void __cdecl SimTrayClear(void) {
    std::lock_guard<CriticalSection> guard(Lock());
    TheDevice().tray.clear();
}

SIM_API int __cdecl SimTraySize(void) {
    std::lock_guard<CriticalSection> guard(Lock());
    return static_cast<int>(TheDevice().tray.size());
}

SIM_API void __cdecl SimPressButton(int button) {
    std::lock_guard<CriticalSection> guard(Lock());
    TheDevice().presses.push_back(button);
}

SIM_API double __cdecl SimLastPressReportedMs(void) {
    std::lock_guard<CriticalSection> guard(Lock());
    return TheDevice().lastPressReportedMs;
}

SIM_API int __cdecl SimScanning(void) { return scanning ? 1 : 0; }

SIM_API int __cdecl SimCalibrated(void) {
    std::lock_guard<CriticalSection> guard(Lock());
    return TheDevice().calibrated ? 1 : 0;
}

SIM_API int __cdecl SimWorkingImage(int* width, int* height, char* sample, int sampleSize) {
    std::lock_guard<CriticalSection> guard(Lock());
    const WorkingImage& working = Working();
    if (width) *width = working.image.width;
    if (height) *height = working.image.height;
    if (sample && sampleSize > 0) lstrcpynA(sample, working.sample.c_str(), sampleSize);
    return working.image.empty() ? 0 : 1;
}

SIM_API int __cdecl SimWorkingPixel(int x, int y) {
    std::lock_guard<CriticalSection> guard(Lock());
    const Image& image = Working().image;
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return -1;
    const std::uint8_t* pixel = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
    return pixel[0] << 16 | pixel[1] << 8 | pixel[2];
}
