#include "config/config_merivox.h"

#include <windows.h>

#include <exception>
#include <type_traits>
#include <variant>

#include "api/application.h"
#include "api/text.h"
#include "config/vista_paths.h"

namespace {

using Config = TConfigMerivox;

// A setting's field and its default when the file lacks the key.
template <typename T, typename Default = T>
struct TValue {
    T Config::* field;
    Default fallback;
};
// Text whose default is the default image folder, found again on each load.
struct TFolder {
    std::string Config::* field;
};

using TText = TValue<std::string, const char*>;
using TNumber = TValue<short>;
using TFlag = TValue<bool>;

enum class TStorage {
    File,        // read and saved
    ReadOnly,    // read, never saved
    MemoryOnly,  // no key: neither read nor saved
};

struct TSetting {
    const wchar_t* section;
    const wchar_t* key;
    std::variant<TFolder, TText, TNumber, TValue<unsigned short>, TFlag> value;
    TStorage storage = TStorage::File;
};

// Every setting, in the order of the file: loading reads and saving writes
// them in this order.
constexpr TSetting kSettings[] = {
    {L"General", L"IMGPath", TFolder{&Config::IMGPath}},
    {L"General", L"IMGFormat", TText{&Config::IMGFormat, "JPG"}},
    {L"General", L"JPEGQuality", TValue<unsigned short>{&Config::JPEGQuality, 75}},
    {L"Botones", L"ActivarSucesosBotones", TFlag{&Config::ActivarSucesosBotones, true}},
    {L"Botones", L"Boton1", TNumber{&Config::Boton1, 1}},
    {L"Botones", L"Boton2", TNumber{&Config::Boton2, 2}},
    {L"Botones", L"Boton3", TNumber{&Config::Boton3, 3}},
    {L"Scanner", L"Resolution", TNumber{&Config::Resolution, 300}},
    {L"Scanner", L"Color", TNumber{&Config::Color, 4}},
    {L"Scanner", L"InitString", TText{&Config::InitString, ""}, TStorage::ReadOnly},
    {L"Documentos", L"DefaultRegion", TNumber{&Config::DefaultRegion, 3}},
    {L"Documentos", L"IdWidth", TNumber{&Config::IdWidth, 85}},
    {L"Documentos", L"IdHeight", TNumber{&Config::IdHeight, 55}},
    {L"Documentos", L"PassportWidth", TNumber{&Config::PassportWidth, 145}},
    {L"Documentos", L"PassportHeight", TNumber{&Config::PassportHeight, 85}},
    {L"Process", L"GetFace", TFlag{&Config::GetFace, false}},
    {L"Process", L"GetSignature", TFlag{&Config::GetSignature, false}},
    {L"Process", L"AutoDetectState", TFlag{&Config::AutoDetectState, false}},
    {nullptr, nullptr, TFlag{&Config::SaveImg, true}, TStorage::MemoryOnly},
};

// The folder has no fixed default: it is empty until loaded.
void SetDefault(const TFolder& folder, Config& config) { (config.*folder.field).clear(); }
template <typename T, typename Default>
void SetDefault(const TValue<T, Default>& value, Config& config) {
    config.*value.field = value.fallback;
}

void Read(const TIniFile& file, const TSetting& at, const TFolder& folder, Config& config) {
    config.*folder.field = file.ReadString(at.section, at.key, Config::DefaultImageFolder());
}
template <typename T, typename Default>
void Read(const TIniFile& file, const TSetting& at, const TValue<T, Default>& value,
          Config& config) {
    T& field = config.*value.field;
    if constexpr (std::is_same_v<T, bool>)
        field = file.ReadBool(at.section, at.key, value.fallback);
    else if constexpr (std::is_integral_v<T>)
        field = static_cast<T>(file.ReadInteger(at.section, at.key, value.fallback));
    else
        field = file.ReadString(at.section, at.key, value.fallback);
}

template <typename T>
void Write(TIniFile& file, const TSetting& at, const T& field) {
    if constexpr (std::is_same_v<T, bool>)
        file.WriteBool(at.section, at.key, field);
    else if constexpr (std::is_integral_v<T>)
        file.WriteInteger(at.section, at.key, field);
    else
        file.WriteString(at.section, at.key, field);
}

// Owned by the window the user is working in, the configuration dialog when
// it saves; without one the box has no owner.
void ShowFailure(const wchar_t* prefix, const std::exception& error) {
    Application::ShowMessage(GetActiveWindow(), prefix + AnsiToWide(error.what()),
                             MB_ICONERROR | MB_OK);
}

}  // namespace

TConfigMerivox::TConfigMerivox(const std::string& fileName) : IniFile(fileName) {
    SetValuesBeforeLoading();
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

// Each field holds its default but two, whose values show only when loading
// fails before it reaches them: AutoDetectState is true although the file's
// default is 0, and IMGPath is empty, its default folder being found by the
// load.
void TConfigMerivox::SetValuesBeforeLoading() {
    for (const TSetting& setting : kSettings)
        std::visit([this](const auto& value) { SetDefault(value, *this); }, setting.value);
    AutoDetectState = true;
}

// Each value goes into its field as soon as it is read, so that a failure
// keeps what was read before it.
void TConfigMerivox::ReadSettings() {
    for (const TSetting& setting : kSettings) {
        if (setting.storage == TStorage::MemoryOnly) continue;
        std::visit([&](const auto& value) { Read(IniFile, setting, value, *this); }, setting.value);
    }
}

void TConfigMerivox::WriteSettings() {
    for (const TSetting& setting : kSettings) {
        if (setting.storage != TStorage::File) continue;
        std::visit([&](const auto& value) { Write(IniFile, setting, this->*value.field); },
                   setting.value);
    }
}
