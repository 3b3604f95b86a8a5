// The about window as a user reaches it, through the logo of the
// configuration dialog: the texts of the library's version block, the
// window cut to its artwork, the close button, and the picture it saves
// when the host was started with -gi.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/environment.h"
#include "tests/support/host_fixtures.h"
#include "tests/support/message_boxes.h"
#include "tests/support/modal_export.h"
#include "tests/support/quorvin_host.h"
#include "tests/support/thread.h"
#include "tests/support/ui_driver.h"

namespace {

const wchar_t kDialogCaption[] = L"Configuración Scanner";
// The parameter the child run of the capture test is started with.
const wchar_t kCaptureTest[] = L"AboutWindowCapture.DISABLED_ShowsTheWindowOnce";

// The library's version block as any program reads it.
class VersionBlock {
public:
    VersionBlock() {
        wchar_t file[MAX_PATH] = {};
        GetModuleFileNameW(GetModuleHandleW(L"QuorvinDLL.dll"), file, MAX_PATH);
        DWORD unused = 0;
        block_.resize(GetFileVersionInfoSizeW(file, &unused));
        if (!block_.empty()) GetFileVersionInfoW(file, 0, DWORD(block_.size()), block_.data());
    }
    // The first translation as language << 16 | code page; 0 when none.
    DWORD Translation() const {
        void* value = nullptr;
        UINT length = 0;
        if (block_.empty() ||
            !VerQueryValueW(block_.data(), L"\\VarFileInfo\\Translation", &value, &length) ||
            length < 4)
            return 0;
        auto* pair = static_cast<const WORD*>(value);
        return DWORD(pair[0]) << 16 | pair[1];
    }
    std::wstring String(const std::wstring& key) const {
        void* value = nullptr;
        UINT length = 0;
        std::wstring path = L"\\StringFileInfo\\040904E4\\" + key;
        if (block_.empty() || !VerQueryValueW(block_.data(), path.c_str(), &value, &length))
            return {};
        return static_cast<const wchar_t*>(value);
    }
    std::wstring AboutCaption() const {
        return String(L"CompanyName") + L" - " + String(L"ProductName") + L" -> Acerca";
    }

private:
    std::vector<unsigned char> block_;
};

// Opens the configuration dialog, clicks its logo and has `drive` work the
// about window. Returns the dialog's window.
HWND DriveAboutWindow(QuorvinHost& host, const std::function<void(HWND about)>& drive) {
    HWND dialog = nullptr;
    DriveModalExport(host.IDConfigurar, kDialogCaption, [&](HWND window) {
        dialog = window;
        HWND bar = ui::FindToolButton(window, L"Salir").bar;
        HWND logo = ui::FindControlOfClass(bar, L"TkWindow");
        ASSERT_TRUE(ui::ClickAt(logo, 20, 10));
        HWND about = ui::WaitForWindow(VersionBlock().AboutCaption());
        ASSERT_NE(about, nullptr);
        drive(about);
    });
    return dialog;
}

bool OwnStyleVisible(HWND control) { return GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE; }

// True when a click at this screen point reaches the window or one of its
// controls.
bool HitsWindow(HWND window, int x, int y) {
    HWND hit = WindowFromPoint({x, y});
    return hit == window || IsChild(window, hit);
}

// How many pixels of a control, as shown, are clearly red or clearly blue.
struct Inks {
    int red = 0, blue = 0;
};
Inks InksOf(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    HDC screen = GetDC(control);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP copy = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ previous = SelectObject(memory, copy);
    BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    Inks inks;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            COLORREF pixel = GetPixel(memory, x, y);
            int r = GetRValue(pixel), g = GetGValue(pixel), b = GetBValue(pixel);
            if (r > 180 && g < 90 && b < 90) ++inks.red;
            if (b > 180 && r < 90 && g < 90) ++inks.blue;
        }
    }
    SelectObject(memory, previous);
    DeleteObject(copy);
    DeleteDC(memory);
    ReleaseDC(control, screen);
    return inks;
}

std::wstring TemporaryFolder(const wchar_t* name) {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    std::wstring folder = std::wstring(base) + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    DeleteFileW((folder + L"\\Splash.bmp").c_str());
    return folder;
}

// Runs this test program again with one more parameter, in `folder`.
DWORD RunChild(const std::wstring& parameter, const std::wstring& folder) {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = std::wstring(L"\"") + program +
                           L"\" --gtest_also_run_disabled_tests --gtest_filter=" + kCaptureTest +
                           L" " + parameter;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process))
        return DWORD(-1);
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = DWORD(-1);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

struct Bitmap {
    int width = 0, height = 0, bits = 0;
    std::vector<unsigned char> data;
    // 0xRRGGBB of a 24-bit pixel, top row 0.
    unsigned Pixel(int x, int y) const {
        size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
        const unsigned char* p = &data[stride * (height - 1 - y) + size_t(x) * 3];
        return unsigned(p[2]) << 16 | unsigned(p[1]) << 8 | p[0];
    }
};

bool ReadBitmap(const std::wstring& file, Bitmap& bitmap) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BITMAPFILEHEADER header = {};
    BITMAPINFOHEADER info = {};
    DWORD read = 0;
    bool ok = ReadFile(handle, &header, sizeof header, &read, nullptr) && read == sizeof header &&
              ReadFile(handle, &info, sizeof info, &read, nullptr) && read == sizeof info &&
              header.bfType == 0x4D42;
    if (ok) {
        bitmap.width = info.biWidth;
        bitmap.height = info.biHeight;
        bitmap.bits = info.biBitCount;
        bitmap.data.resize(header.bfSize - header.bfOffBits);
        SetFilePointer(handle, LONG(header.bfOffBits), nullptr, FILE_BEGIN);
        ok = ReadFile(handle, bitmap.data.data(), DWORD(bitmap.data.size()), &read, nullptr) &&
             read == bitmap.data.size();
    }
    CloseHandle(handle);
    return ok;
}

class AboutWindow : public InitialisedHostTest {};

}  // namespace

TEST_F(AboutWindow, VersionBlockHoldsTheTenKeysUnderUsEnglishWithCodePage1252) {
    VersionBlock block;
    EXPECT_EQ(block.Translation(), 0x040904E4u);
    const wchar_t* keys[] = {L"CompanyName",      L"FileDescription", L"FileVersion",
                             L"InternalName",     L"LegalCopyright",  L"OriginalFilename",
                             L"ProductName",      L"ProductVersion",  L"WWW",
                             L"Telefono"};
    for (const wchar_t* key : keys)
        EXPECT_FALSE(block.String(key).empty()) << std::string(key, key + wcslen(key));
    EXPECT_EQ(block.String(L"OriginalFilename"), L"QuorvinDLL.dll");
}

TEST_F(AboutWindow, ShowsTheVersionTextsInItsShapeUntilSalirClosesIt) {
    VersionBlock block;
    const std::wstring folder = TemporaryFolder(L"quorvin-about");
    SetCurrentDirectoryW(folder.c_str());
    HWND closeButton = nullptr;
    HWND dialog = DriveAboutWindow(host, [&](HWND about) {
        const std::wstring texts[] = {block.String(L"ProductVersion"),
                                      block.String(L"LegalCopyright"), block.String(L"Telefono"),
                                      L"Página Soporte"};
        for (const std::wstring& text : texts)
            EXPECT_NE(ui::FindControl(about, text), nullptr) << std::string(text.begin(), text.end());
        EXPECT_EQ(ui::ToolTip(ui::FindControl(about, L"Página Soporte")),
                  L"Visitar la página web...");
        closeButton = ui::FindControl(about, L"&Salir");
        ASSERT_NE(closeButton, nullptr);
        EXPECT_TRUE(ui::IsVisible(closeButton));
        EXPECT_TRUE(ui::SaveScreenshot(about, ui::ScreenshotFile("acerca")));

        RECT frame;
        GetWindowRect(about, &frame);
        EXPECT_EQ(frame.right - frame.left, 397);
        EXPECT_EQ(frame.bottom - frame.top, 303);
        // The rounded corners are cut away; inside the edges the window is whole.
        EXPECT_FALSE(HitsWindow(about, frame.left + 1, frame.top + 1));
        EXPECT_FALSE(HitsWindow(about, frame.right - 2, frame.top + 1));
        EXPECT_FALSE(HitsWindow(about, frame.left + 1, frame.bottom - 2));
        EXPECT_FALSE(HitsWindow(about, frame.right - 2, frame.bottom - 2));
        EXPECT_TRUE(HitsWindow(about, frame.left + 1, frame.top + 151));
        EXPECT_TRUE(HitsWindow(about, frame.left + 198, frame.top + 1));
        EXPECT_TRUE(HitsWindow(about, frame.left + 30, frame.top + 30));

        ASSERT_TRUE(ui::Click(closeButton));
        EXPECT_TRUE(ui::WaitUntilClosed(about));
        // Hidden again once the showing has returned, a moment after the window.
        EXPECT_TRUE(ui::WaitUntil([&] { return !OwnStyleVisible(closeButton); }));
        // Back in the dialog, which the about window had disabled.
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::IsEnabled(ui::WaitForWindow(kDialogCaption)); }));
    });
    EXPECT_NE(dialog, nullptr);
    // Without -gi nothing is saved.
    EXPECT_EQ(GetFileAttributesW((folder + L"\\Splash.bmp").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(AboutWindow, SupportLinkTurnsRedWhilePressedAndReleasedOutsideOpensNothing) {
    DriveAboutWindow(host, [&](HWND about) {
        HWND link = ui::FindControl(about, L"Página Soporte");
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(ui::WaitUntil([&] { return InksOf(link).blue > 10; }));
        EXPECT_EQ(InksOf(link).red, 0);
        PostMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
        EXPECT_TRUE(ui::WaitUntil([&] { return InksOf(link).red > 10; }));
        EXPECT_EQ(InksOf(link).blue, 0);
        // Released over the window's artwork, away from the link.
        PostMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(-100, -100));
        EXPECT_TRUE(ui::WaitUntil([&] { return InksOf(link).blue > 10; }));
        EXPECT_EQ(InksOf(link).red, 0);
        EXPECT_EQ(GetForegroundWindow(), about);
        ui::Click(ui::FindControl(about, L"&Salir"));
        EXPECT_TRUE(ui::WaitUntilClosed(about));
    });
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(AboutWindow, SavesSplashBmpWhenTheHostWasStartedWithGi) {
    // Row: the host's parameter.
    const wchar_t* rows[] = {/* 0 */ L"-gi", /* 1 */ L"/GI"};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const std::wstring folder = TemporaryFolder(L"quorvin-splash");
        EXPECT_EQ(RunChild(rows[i], folder), 0u) << "row " << i;
        Bitmap splash;
        ASSERT_TRUE(ReadBitmap(folder + L"\\Splash.bmp", splash)) << "row " << i;
        EXPECT_EQ(splash.width, 397) << "row " << i;
        EXPECT_EQ(splash.height, 303) << "row " << i;
        ASSERT_EQ(splash.bits, 24) << "row " << i;
        // The artwork, not an empty capture: its light top and dark band.
        EXPECT_GT(splash.Pixel(200, 20) & 0xFF, 0xC0u) << "row " << i;
        EXPECT_LT(splash.Pixel(200, 272) >> 16, 0x40u) << "row " << i;
    }
}

// Run by the test above in a program of its own, started with -gi or /GI.
TEST(AboutWindowCapture, DISABLED_ShowsTheWindowOnce) {
    MessageBoxWatcher boxes;
    ResetEnvironment();
    QuorvinHost host;
    host.IDInitSystem(nullptr);
    DriveAboutWindow(host, [](HWND about) {
        ui::Click(ui::FindControl(about, L"&Salir"));
        EXPECT_TRUE(ui::WaitUntilClosed(about));
    });
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(AboutWindow, UnloadOnAnotherThreadLeavesTheWindowHarmless) {
    HWND about = FindWindowW(nullptr, VersionBlock().AboutCaption().c_str());
    ASSERT_NE(about, nullptr);
    std::vector<HWND> windows = {about};
    for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_CHILD))
        windows.push_back(child);
    Thread unloader([&] { host.Unload(); });
    unloader.join();
    ASSERT_EQ(GetModuleHandleW(L"QuorvinDLL.dll"), nullptr);
    // The window stays with this thread; none of its messages may reach the
    // unloaded code.
    for (HWND window : windows) {
        ASSERT_TRUE(IsWindow(window));
        SendMessageW(window, WM_SETTINGCHANGE, 0, 0);
        SendMessageW(window, WM_PAINT, 0, 0);
    }
    DestroyWindow(about);
    EXPECT_FALSE(IsWindow(about));
}
