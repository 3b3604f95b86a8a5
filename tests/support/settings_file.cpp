/*
 * Prepares the settings file either key by key through the Windows profile functions or as raw
 * bytes, and reads it back raw. Both writers create the folders first.
 */
#include "tests/support/settings_file.h"

#include <windows.h>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "tests/support/environment.h"

namespace {

// CreateDirectory makes one level at a time, so the parent comes first; folders that already exist
// are left as they are.
void MakeSettingsFolder() {
    const std::string folder = CommonAppDataFolder() + "\\Arvensa";
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA((folder + "\\Quorvin").c_str(), nullptr);
}

}  // namespace

void WriteSetting(const char* section, const char* key, const char* value) {
    MakeSettingsFolder();
    WritePrivateProfileStringA(section, key, value, SettingsFile().c_str());
}

void WriteSettingsFile(const std::string& bytes) {
    MakeSettingsFolder();
    std::ofstream file(SettingsFile(), std::ios::binary);
    // Binary mode keeps line ends as given; a failed open also shows up here.
    if (!(file << bytes)) ADD_FAILURE() << "cannot write " << SettingsFile();
    file.close();
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, SettingsFile().c_str());
}

std::string ReadSettingsFile() {
    std::ifstream file(SettingsFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}
