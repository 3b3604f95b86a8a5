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
    // Each setting's section, key and default stand in the table of settings
    // in config_merivox.cpp, which also sets the fields before loading.
    short Resolution;
    short Color;  // 1 grey, 2 black and white, 3 256 colours, 4 24-bit
    bool AutoDetectState;
    short DefaultRegion;
    short IdWidth;
    short IdHeight;
    short PassportWidth;
    short PassportHeight;
    bool SaveImg;  // in memory only: no key in the file
    bool GetFace;
    bool GetSignature;
    std::string IMGPath;
    std::string IMGFormat;
    unsigned short JPEGQuality;
    bool ActivarSucesosBotones;
    short Boton1;  // document kind: 1 identity card, 2 driving licence, 3 passport
    short Boton2;
    short Boton3;
    // The vendor libraries' licence string, [Scanner] InitString. Read only:
    // never saved, shown or logged.
    std::string InitString;

private:
    void SetValuesBeforeLoading();
    void ReadSettings();
    void WriteSettings();
};
