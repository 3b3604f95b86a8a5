#include "tests/support/environment.h"

#include <windows.h>
#include <shlobj.h>

#include "simulator/sim_control.h"

namespace {
std::string ShellFolder(int csidl) {
    char path[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, 0, path);
    return path;
}
}  // namespace

std::string CommonAppDataFolder() { return ShellFolder(CSIDL_COMMON_APPDATA); }
std::string AppDataFolder() { return ShellFolder(CSIDL_APPDATA); }
std::string CommonDocumentsFolder() { return ShellFolder(CSIDL_COMMON_DOCUMENTS); }
std::string SettingsFile() { return CommonAppDataFolder() + "\\Arvensa\\Quorvin\\Quorvin.ini"; }
std::string DefaultImageFolder() { return CommonDocumentsFolder() + "\\Imágenes Quorvin"; }

bool FolderExists(const std::string& folder) {
    DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& file) {
    DWORD attributes = GetFileAttributesA(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = entry.cFileName;
            if (name == "." || name == "..") continue;
            std::string path = folder + "\\" + name;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(folder.c_str());
}

std::string FreshTempFolder(const std::string& name) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + name;
    RemoveTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

namespace {
constexpr char kSimulatorSettingsVariable[] = "QUORVIN_SIM_SETTINGS";
}  // namespace

PrivateSimulatorSettings::PrivateSimulatorSettings()
    : folder_(FreshTempFolder("simulator-settings")), file_(folder_ + "\\QuorvinSim.ini") {
    SetEnvironmentVariableA(kSimulatorSettingsVariable, file_.c_str());
}

PrivateSimulatorSettings::~PrivateSimulatorSettings() {
    SetEnvironmentVariableA(kSimulatorSettingsVariable, nullptr);
    RemoveTree(folder_);
}

void ResetEnvironment() {
    RemoveTree(CommonAppDataFolder() + "\\Arvensa");
    RemoveTree(AppDataFolder() + "\\Arvensa");
    RemoveTree(DefaultImageFolder());
    SimReset();
}
