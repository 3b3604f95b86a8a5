// The simulated image library: JPEG quality, rotation of the working image
// or of an image file onto the clipboard, into a file or in place, and
// conversion between file formats. Success is 0 here.
//
// Rotation codes are clockwise quarter turns: 0 none, 1 90 degrees,
// 2 180 degrees, 3 270 degrees. With neither clipboard nor destination the
// turned image replaces the working image.
#include <windows.h>


#include "simulator/sim_image.h"
#include "simulator/sim_state.h"
#include "simulator/sim_vendor.h"

using namespace sim;

namespace {

constexpr short kDone = 0;
constexpr short kNotInitialised = -18;
constexpr short kOpenFailed = -100;
constexpr short kBadAngle = -101;
constexpr short kBadDestination = -103;
constexpr short kNotStored = -104;
constexpr short kClipboardFailed = -105;
constexpr short kBadParameter = -109;
constexpr short kBadImage = -132;

constexpr int kDefaultJpegQuality = 75;
int jpegQuality = kDefaultJpegQuality;

const OnReset resetQuality([] { jpegQuality = kDefaultJpegQuality; });

bool Named(const char* file) { return file && *file; }

// Another program may hold the clipboard for a moment.
bool OpenClipboardSoon() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (OpenClipboard(nullptr)) return true;
        Sleep(25);
    }
    return false;
}

// A 24-bit device-independent bitmap; the system offers it as CF_BITMAP too.
bool PutOnClipboard(const Image& image) {
    const size_t stride = (static_cast<size_t>(image.width) * 3 + 3) & ~size_t(3);
    const size_t size = sizeof(BITMAPINFOHEADER) + stride * image.height;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!memory) return false;
    auto header = static_cast<BITMAPINFOHEADER*>(GlobalLock(memory));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = image.width;
    header->biHeight = image.height;  // rows bottom to top
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(stride * image.height);
    auto rows = reinterpret_cast<std::uint8_t*>(header + 1);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* source = &image.rgb[static_cast<size_t>(y) * image.width * 3];
        std::uint8_t* target = rows + stride * (image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            target[x * 3] = source[x * 3 + 2];
            target[x * 3 + 1] = source[x * 3 + 1];
            target[x * 3 + 2] = source[x * 3];
        }
    }
    GlobalUnlock(memory);
    if (!OpenClipboardSoon()) {
        GlobalFree(memory);
        return false;
    }
    bool placed = EmptyClipboard() && SetClipboardData(CF_DIB, memory);
    CloseClipboard();
    if (!placed) GlobalFree(memory);
    return placed;
}

short Save(const Image& image, const char* destination) {
    std::optional<ImageFormat> format = FormatOfFile(destination);
    if (!format) return kBadDestination;
    return WriteImageFile(image, destination, *format, jpegQuality) ? kDone : kNotStored;
}

}  // namespace

int sim::JpegQuality() {
    std::lock_guard<CriticalSection> guard(Lock());
    return jpegQuality;
}

short __cdecl Sim_SetJpgQuality(short quality) {
    SIM_ENTER("SetJpgQuality", quality);
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Started().image) return kNotInitialised;
    if (quality < 10 || quality > 100) return kBadParameter;
    jpegQuality = quality;
    return kDone;
}

short __cdecl Sim_LoadRotateSave(const char* source, short rotation, int toClipboard, const char* destination) {
    SIM_ENTER("LoadRotateSave", source, rotation, toClipboard, destination);
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Started().image) return kNotInitialised;
    if (rotation < 0 || rotation > 3) return kBadAngle;
    if (toClipboard != 0 && toClipboard != 1) return kBadParameter;
    const bool inPlace = !toClipboard && !Named(destination);
    // A file turned in place would need a destination to go to.
    if (inPlace && Named(source)) return kBadDestination;

    WorkingImage& working = Working();
    std::optional<Image> loaded;
    if (Named(source)) {
        loaded = ReadImageFile(source);
        if (!loaded) return kOpenFailed;
    } else if (working.image.empty()) {
        return kBadImage;
    }
    Image turned = Turned(loaded ? *loaded : working.image, rotation);
    if (inPlace) {
        working.image = std::move(turned);
        working.quarterTurns = (working.quarterTurns + rotation) % 4;
        return kDone;
    }
    if (toClipboard && !PutOnClipboard(turned)) return kClipboardFailed;
    return Named(destination) ? Save(turned, destination) : kDone;
}

// The two options are reserved and must be 0.
short __cdecl Sim_ConvertImgFormat(const char* source, int option1, int option2, const char* destination) {
    SIM_ENTER("ConvertImgFormat", source, option1, option2, destination);
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Started().image) return kNotInitialised;
    if (option1 != 0 || option2 != 0) return kBadParameter;
    if (!Named(destination)) return kBadDestination;
    std::optional<Image> image = Named(source) ? ReadImageFile(source) : std::nullopt;
    if (!image) return kOpenFailed;
    return Save(*image, destination);
}
