// A clean start for each test: no settings file, no product folders, no
// image folder, the simulator reset.
#pragma once
#include <string>

void ResetEnvironment();

// Windows folders as the library resolves them (ANSI).
std::string CommonAppDataFolder();   // C:\ProgramData
std::string AppDataFolder();         // the user's roaming folder
std::string CommonDocumentsFolder(); // C:\users\Public\Documents
std::string SettingsFile();          // ...\Arvensa\Quorvin\Quorvin.ini
std::string DefaultImageFolder();    // ...\Imágenes Quorvin

// While it lives, this process's simulator reads a settings file of its
// own, in the temporary folder, instead of the one beside its DLLs, which
// test programs running at once share.
class PrivateSimulatorSettings {
public:
    PrivateSimulatorSettings();
    ~PrivateSimulatorSettings();
    PrivateSimulatorSettings(const PrivateSimulatorSettings&) = delete;
    PrivateSimulatorSettings& operator=(const PrivateSimulatorSettings&) = delete;
    const std::string& File() const { return file_; }

private:
    std::string folder_;
    std::string file_;
};

// A new empty folder of this name in the temporary folder.
std::string FreshTempFolder(const std::string& name);
// Removes a folder with everything in it; nothing when it is missing.
void RemoveTree(const std::string& folder);
bool FolderExists(const std::string& folder);
bool FileExists(const std::string& file);
