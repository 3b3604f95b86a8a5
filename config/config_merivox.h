// The library's settings, held in memory and kept in the INI file
// "Quorvin.ini". Other units read and change the fields directly.
#pragma once
#include <string>

#include "config/ini_file.h"

class TConfigMerivox {
public:
    // Loads every setting, then makes sure the default image folder exists.
    explicit TConfigMerivox(const std::string& fileName);

    // Failures are shown in a message box and never passed on; a missing
    // file reads as all defaults.
    void Load();
    void Reload();
    // Writes every setting that has a key, each at once.
    void Save();

    // The folder images go to when the file names none.
    static std::string DefaultImageFolder();

    TIniFile IniFile;
    short Resolution = 300;
    short Color = 4;  // 1 grey, 2 black and white, 3 256 colours, 4 24-bit
    bool AutoDetectState = true;
    short DefaultRegion = 3;
    short IdWidth = 85;
    short IdHeight = 55;
    short PassportWidth = 145;
    short PassportHeight = 85;
    bool SaveImg = true;  // in memory only: no key in the file
    bool GetFace = false;
    bool GetSignature = false;
    std::string IMGPath;
    std::string IMGFormat = "JPG";
    unsigned short JPEGQuality = 75;
    bool ActivarSucesosBotones = true;
    short Boton1 = 1;  // document kind: 1 identity card, 2 driving licence, 3 passport
    short Boton2 = 2;
    short Boton3 = 3;
    // The vendor libraries' licence string, [Scanner] InitString. Read only:
    // never saved, shown or logged.
    std::string InitString;

private:
    void ReadSettings();
    void WriteSettings();
};
