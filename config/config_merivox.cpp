#include "config/config_merivox.h"

#include <windows.h>

#include <exception>

#include "api/application.h"
#include "api/text.h"
#include "config/vista_paths.h"

namespace {

// Owned by the window the user is working in, the configuration dialog when
// it saves; without one the box has no owner.
void ShowFailure(const wchar_t* prefix, const std::exception& error) {
    Application::ShowMessage(GetActiveWindow(), prefix + AnsiToWide(error.what()),
                             MB_ICONERROR | MB_OK);
}

}  // namespace

TConfigMerivox::TConfigMerivox(const std::string& fileName) : IniFile(fileName) {
    Load();
    ForceDirectories(DefaultImageFolder());
}

std::string TConfigMerivox::DefaultImageFolder() {
    return WideToAnsi(AnsiToWide(TVistaPaths::GetInstance()->GetCommonDocumentsPath()) +
                      L"\\Imágenes Quorvin");
}

void TConfigMerivox::Load() {
    try {
        ReadSettings();
    } catch (const std::exception& error) {
        ShowFailure(L"Ha ocurrido alguna incidencia al leer el fichero de configuración:\r", error);
    }
}

void TConfigMerivox::Reload() { Load(); }

void TConfigMerivox::Save() {
    try {
        WriteSettings();
    } catch (const std::exception& error) {
        ShowFailure(L"Ha ocurrido alguna incidencia al guardar el fichero de configuración:\r", error);
    }
}

// Each value goes into its field as soon as it is read, so that a failure
// keeps what was read before it.
void TConfigMerivox::ReadSettings() {
    IMGPath = IniFile.ReadString(L"General", L"IMGPath", DefaultImageFolder());
    IMGFormat = IniFile.ReadString(L"General", L"IMGFormat", "JPG");
    JPEGQuality = static_cast<unsigned short>(IniFile.ReadInteger(L"General", L"JPEGQuality", 75));
    ActivarSucesosBotones = IniFile.ReadBool(L"Botones", L"ActivarSucesosBotones", true);
    Boton1 = static_cast<short>(IniFile.ReadInteger(L"Botones", L"Boton1", 1));
    Boton2 = static_cast<short>(IniFile.ReadInteger(L"Botones", L"Boton2", 2));
    Boton3 = static_cast<short>(IniFile.ReadInteger(L"Botones", L"Boton3", 3));
    Resolution = static_cast<short>(IniFile.ReadInteger(L"Scanner", L"Resolution", 300));
    Color = static_cast<short>(IniFile.ReadInteger(L"Scanner", L"Color", 4));
    InitString = IniFile.ReadString(L"Scanner", L"InitString", "");
    DefaultRegion = static_cast<short>(IniFile.ReadInteger(L"Documentos", L"DefaultRegion", 3));
    IdWidth = static_cast<short>(IniFile.ReadInteger(L"Documentos", L"IdWidth", 85));
    IdHeight = static_cast<short>(IniFile.ReadInteger(L"Documentos", L"IdHeight", 55));
    PassportWidth = static_cast<short>(IniFile.ReadInteger(L"Documentos", L"PassportWidth", 145));
    PassportHeight = static_cast<short>(IniFile.ReadInteger(L"Documentos", L"PassportHeight", 85));
    GetFace = IniFile.ReadBool(L"Process", L"GetFace", false);
    GetSignature = IniFile.ReadBool(L"Process", L"GetSignature", false);
    AutoDetectState = IniFile.ReadBool(L"Process", L"AutoDetectState", false);
}

void TConfigMerivox::WriteSettings() {
    IniFile.WriteString(L"General", L"IMGPath", IMGPath);
    IniFile.WriteString(L"General", L"IMGFormat", IMGFormat);
    IniFile.WriteInteger(L"General", L"JPEGQuality", JPEGQuality);
    IniFile.WriteBool(L"Botones", L"ActivarSucesosBotones", ActivarSucesosBotones);
    IniFile.WriteInteger(L"Botones", L"Boton1", Boton1);
    IniFile.WriteInteger(L"Botones", L"Boton2", Boton2);
    IniFile.WriteInteger(L"Botones", L"Boton3", Boton3);
    IniFile.WriteInteger(L"Scanner", L"Resolution", Resolution);
    IniFile.WriteInteger(L"Scanner", L"Color", Color);
    IniFile.WriteInteger(L"Documentos", L"DefaultRegion", DefaultRegion);
    IniFile.WriteInteger(L"Documentos", L"IdWidth", IdWidth);
    IniFile.WriteInteger(L"Documentos", L"IdHeight", IdHeight);
    IniFile.WriteInteger(L"Documentos", L"PassportWidth", PassportWidth);
    IniFile.WriteInteger(L"Documentos", L"PassportHeight", PassportHeight);
    IniFile.WriteBool(L"Process", L"GetFace", GetFace);
    IniFile.WriteBool(L"Process", L"GetSignature", GetSignature);
    IniFile.WriteBool(L"Process", L"AutoDetectState", AutoDetectState);
}
