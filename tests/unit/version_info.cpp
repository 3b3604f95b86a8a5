// Reading a module's version block, and what the about window shows when
// a module has none.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ui_driver.h"
#include "ui/fsplash_quorvin.h"
#include "ui/version_info.h"

namespace {

// Keeps the folder's last backslash: for C:\t\a.exe it is at index 4, so the first 5 characters
// stay and name follows. With no backslash, npos + 1 wraps to 0 and name is returned alone.
std::wstring BesideThisProgram(const std::wstring& name) {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring folder(program);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

}  // namespace

TEST(VersionInfo, MissingBlocksAndKeysReadAsEmptyText) {
    // Row: file, key, whether a text is expected.
    const struct {
        std::wstring file;
        const wchar_t* key;
        bool found;
    } rows[] = {
        /* 0 */ {BesideThisProgram(L"QuorvinDLL.dll"), L"ProductName", true},
        /* 1 */ {BesideThisProgram(L"QuorvinDLL.dll"), L"Telefono", true},
        /* 2 */ {BesideThisProgram(L"QuorvinDLL.dll"), L"NoSuchKey", false},
        /* 3 */ {BesideThisProgram(L"QuorvinDLL.dll"), L"", false},
        /* 4 */ {ThisModuleFileName(), L"ProductName", false},  // this program has no block
        /* 5 */ {L"C:\\no\\such\\library.dll", L"ProductName", false},
    };
    // A text counts as found when it is not empty. Each row builds its own reader, so no row
    // depends on an earlier one.
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(!TVersionInfo(rows[i].file).ReadVersionString(rows[i].key).empty(), rows[i].found)
            << "row " << i;
    EXPECT_EQ(TVersionInfo(rows[0].file).ReadVersionString(L"OriginalFilename"), L"QuorvinDLL.dll");
}

TEST(VersionInfo, AboutWindowOfAModuleWithoutBlockShowsEmptyTexts) {
    auto* about = new TFSplashQuorvin;
    // Only the caption's fixed punctuation and last word are left when the version texts are
    // empty.
    EXPECT_EQ(about->Caption(), L" -  -> Acerca");
    EXPECT_NE(ui::FindControl(about->Handle(), L"Página Soporte"), nullptr);
    // Reads the style bit, since IsWindowVisible would also say no while the parent window is
    // hidden.
    EXPECT_FALSE(GetWindowLongW(ui::FindControl(about->Handle(), L"&Salir"), GWL_STYLE) & WS_VISIBLE);
    about->Free();
}
