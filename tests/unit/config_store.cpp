// The settings object and its file "Quorvin.ini".
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/application.h"
#include "config/config_merivox.h"
#include "config/vista_paths.h"
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"

namespace {

// Reads the bytes as they are on disk, without going through the settings code or any line-end
// translation. A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadRaw(const std::string& file) {
    std::string bytes;
    HANDLE handle = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(handle, buffer, sizeof buffer, &read, nullptr) && read) bytes.append(buffer, read);
    CloseHandle(handle);
    return bytes;
}

// Replaces the whole file, so nothing of an earlier content is left. The ASSERT ends this function
// but not the test that called it. The folder must exist already.
void WriteRaw(const std::string& file, const std::string& bytes) {
    HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << file;
    DWORD written = 0;
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(handle);
}

// The file's lines without the blank ones, in order.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        // Each CR or LF ends a piece. In "a\r\nb" the CR ends "a", the LF then ends a piece of
        // length zero, which is dropped, and "b" runs to the end of the text.
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        if (end > start) lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The ways in which a test makes Windows refuse to write the settings file.
enum class Refusal { ReadOnly, Folder, Locked };

const char* Name(Refusal how) {
    switch (how) {
    case Refusal::ReadOnly: return "read-only file";
    case Refusal::Folder: return "folder";
    case Refusal::Locked: return "file open without sharing";
    }
    // Not reached for the three values above; it gives the function a result on every path.
    return "";
}

// Under Wine a root user may write into files marked read-only.
bool ReadOnlyFilesRefuseWrites() {
    // The probe lies in the folder that the fixture's SetUp makes, so this must be called from
    // within a ConfigStore test.
    const std::string probe = CommonAppDataFolder() + "\\Arvensa\\read-only probe";
    WriteRaw(probe, "x");
    SetFileAttributesA(probe.c_str(), FILE_ATTRIBUTE_READONLY);
    // OPEN_EXISTING asks for write access to the file as it stands, and the answer tells whether
    // the attribute has any effect here.
    HANDLE handle = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    bool refused = handle == INVALID_HANDLE_VALUE;
    if (!refused) CloseHandle(handle);
    // Windows does not delete a file marked read-only, so the mark has to go first.
    SetFileAttributesA(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(probe.c_str());
    return refused;
}

// Its path differs from the one ExpectRefusedSave tries to save, so even a partly successful write
// would show when the bytes are compared.
const char kUnwritableFile[] = "[General]\r\nIMGPath=C:\\Antes\r\n";

// Makes the settings file unwritable; returns a handle to close afterwards.
HANDLE MakeUnwritable(Refusal how, const std::string& file) {
    // A folder that bears the file's name cannot be opened as a file. There is no handle to keep,
    // and INVALID_HANDLE_VALUE tells the caller that there is nothing to close.
    if (how == Refusal::Folder) {
        CreateDirectoryA(file.c_str(), nullptr);
        return INVALID_HANDLE_VALUE;
    }
    WriteRaw(file, kUnwritableFile);
    if (how == Refusal::ReadOnly) {
        SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
        return INVALID_HANDLE_VALUE;
    }
    // Share mode 0 keeps others from opening the file, for reading too, for as long as the handle
    // is open. The caller must close it before it looks at the file again.
    return CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// The wide signed type holds the signed, unsigned and bool settings without change, so 65535 and
// -1 stay apart in the table of raw values.
std::string Text(long long value) { return std::to_string(value); }

class ConfigStore : public testing::Test {
protected:
    // The title is set because the failure box shows it as its caption. The folder is made here
    // because creating a file does not create its missing parents.
    void SetUp() override {
        ResetEnvironment();
        Application::SetTitle(L"Quorvin");
        ForceDirectories(CommonAppDataFolder() + "\\Arvensa\\Quorvin");
    }
    // Clears a read-only mark that a test left behind, for instance when ExpectRefusedSave returns
    // early at its ASSERT; with the mark still set, the file could not be rewritten or deleted.
    void TearDown() override { SetFileAttributesA(SettingsFile().c_str(), FILE_ATTRIBUTE_NORMAL); }

    // A save that Windows refuses shows the file in the save box and leaves
    // the fields and the file as they were.
    void ExpectRefusedSave(Refusal how) {
        // One test calls this twice, and what the first call left at the file's path, such as a
        // folder, must be gone before the second.
        ResetEnvironment();
        ForceDirectories(CommonAppDataFolder() + "\\Arvensa\\Quorvin");
        const std::string file = SettingsFile();
        // Built before the file is made unwritable, so that the fields start from the defaults and
        // the only thing that can fail is the save.
        TConfigMerivox config(file);
        HANDLE lock = MakeUnwritable(how, file);
        config.IMGPath = "C:\\Después";
        config.Resolution = 200;
        // Drops any box seen so far, so that the count below is that of Save alone.
        boxes.Clear();
        config.Save();
        // Has to come before ReadRaw, which could not open the file while this handle holds it.
        if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);

        auto seen = boxes.Seen();
        ASSERT_EQ(seen.size(), 1u) << Name(how);
        EXPECT_EQ(seen[0].caption, L"Quorvin") << Name(how);
        EXPECT_EQ(seen[0].icon, static_cast<UINT>(MB_ICONERROR)) << Name(how);
        // The path is widened character by character, which gives the right text as long as the
        // path is plain ASCII.
        EXPECT_EQ(seen[0].text,
                  L"Ha ocurrido alguna incidencia al guardar el fichero de configuración:\r"
                  L"Unable to write to " + std::wstring(file.begin(), file.end()))
            << Name(how);
        EXPECT_EQ(config.IMGPath, "C:\\Después") << Name(how);
        EXPECT_EQ(config.Resolution, 200) << Name(how);
        // In the folder case there is no file whose bytes could be compared.
        if (how != Refusal::Folder) {
            EXPECT_EQ(ReadRaw(file), kUnwritableFile) << Name(how);
        }
        SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    // Collects the message boxes shown during a test, both for tests that expect one and for those
    // that expect none.
    MessageBoxWatcher boxes;
};

}  // namespace

TEST_F(ConfigStore, WithoutAFileEverySettingHasItsDefault) {
    TConfigMerivox config(SettingsFile());
    EXPECT_EQ(config.IMGPath, DefaultImageFolder());
    EXPECT_EQ(config.IMGFormat, "JPG");
    EXPECT_EQ(config.JPEGQuality, 75);
    EXPECT_TRUE(config.ActivarSucesosBotones);
    EXPECT_EQ(config.Boton1, 1);
    EXPECT_EQ(config.Boton2, 2);
    EXPECT_EQ(config.Boton3, 3);
    EXPECT_EQ(config.Resolution, 300);
    EXPECT_EQ(config.Color, 4);
    EXPECT_EQ(config.DefaultRegion, 3);
    EXPECT_EQ(config.IdWidth, 85);
    EXPECT_EQ(config.IdHeight, 55);
    EXPECT_EQ(config.PassportWidth, 145);
    EXPECT_EQ(config.PassportHeight, 85);
    EXPECT_FALSE(config.GetFace);
    EXPECT_FALSE(config.GetSignature);
    EXPECT_FALSE(config.AutoDetectState);
    EXPECT_TRUE(config.SaveImg);
    EXPECT_EQ(config.InitString, "");

    // Loading makes the default image folder but does not write a settings file; that is left to
    // Save.
    EXPECT_TRUE(FolderExists(DefaultImageFolder()));
    EXPECT_FALSE(FileExists(SettingsFile()));
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ConfigStore, DefaultImageFolderIsMadeWhateverTheSettingSays) {
    WriteRaw(SettingsFile(), "[General]\r\nIMGPath=C:\\Otra\\Carpeta\r\n");
    TConfigMerivox config(SettingsFile());
    EXPECT_TRUE(FolderExists(DefaultImageFolder()));
    EXPECT_FALSE(FolderExists("C:\\Otra\\Carpeta"));
}

TEST_F(ConfigStore, RawValuesReadAsTheirFields) {
    const std::string longText(3000, 'x');
    // Numbers are cut to 16 bits: 70000 - 65536 = 4464, 0xFFFF is -1 in the signed Color, and -1
    // is 65535 in the unsigned JPEGQuality. A number that is empty, malformed or beyond 32 bits
    // gives the default, as 42A and 4294967296 do. Row 2 shows that hexadecimal is really parsed,
    // since 500 is not the default. For texts an empty value stays empty, and just a missing key
    // gives the default.
    const struct {
        const char* section;
        const char* line;  // key=value as found in the file, or "" for none
        // Turns the field into text, so that numbers, switches and strings fit one table. The
        // lambdas capture nothing and therefore convert to this plain function pointer.
        std::string (*field)(const TConfigMerivox&);
        std::string expected;
    } rows[] = {
        /* 0 */ {"Scanner", "Resolution=abc", [](auto& c) { return Text(c.Resolution); }, "300"},
        /* 1 */ {"Scanner", "Resolution=0x12C", [](auto& c) { return Text(c.Resolution); }, "300"},
        /* 2 */ {"Scanner", "Resolution=0X1f4", [](auto& c) { return Text(c.Resolution); }, "500"},
        /* 3 */ {"Scanner", "Resolution=70000", [](auto& c) { return Text(c.Resolution); }, "4464"},
        /* 4 */ {"Scanner", "Resolution=", [](auto& c) { return Text(c.Resolution); }, "300"},
        /* 5 */ {"Scanner", "Resolution=42A", [](auto& c) { return Text(c.Resolution); }, "300"},
        /* 6 */ {"Scanner", "Resolution=  600  ", [](auto& c) { return Text(c.Resolution); }, "600"},
        /* 7 */ {"Scanner", "Resolution=4294967296", [](auto& c) { return Text(c.Resolution); }, "300"},
        /* 8 */ {"Scanner", "Color=0xFFFF", [](auto& c) { return Text(c.Color); }, "-1"},
        /* 9 */ {"Documentos", "DefaultRegion=-7", [](auto& c) { return Text(c.DefaultRegion); }, "-7"},
        /* 10 */ {"General", "JPEGQuality=-1", [](auto& c) { return Text(c.JPEGQuality); }, "65535"},
        /* 11 */ {"Process", "GetFace=2", [](auto& c) { return Text(c.GetFace); }, "1"},
        /* 12 */ {"Process", "GetFace=si", [](auto& c) { return Text(c.GetFace); }, "0"},
        /* 13 */ {"Botones", "ActivarSucesosBotones=si", [](auto& c) { return Text(c.ActivarSucesosBotones); }, "1"},
        /* 14 */ {"Botones", "ActivarSucesosBotones=0", [](auto& c) { return Text(c.ActivarSucesosBotones); }, "0"},
        /* 15 */ {"Process", "", [](auto& c) { return Text(c.AutoDetectState); }, "0"},
        /* 16 */ {"General", "IMGPath=", [](auto& c) { return c.IMGPath; }, ""},
        /* 17 */ {"General", "", [](auto& c) { return c.IMGPath; }, DefaultImageFolder()},
        /* 18 */ {"General", "IMGPath=D:\\Fotos\\Imágenes Ñandú", [](auto& c) { return c.IMGPath; }, "D:\\Fotos\\Imágenes Ñandú"},
        /* 19 */ {"General", "IMGFormat=", [](auto& c) { return c.IMGFormat; }, ""},
        /* 20 */ {"General", "imgformat=png", [](auto& c) { return c.IMGFormat; }, "png"},
        /* 21 */ {"Scanner", "InitString=", [](auto& c) { return c.InitString; }, ""},
        /* 22 */ {"Scanner", "InitString=AB-12-CD", [](auto& c) { return c.InitString; }, "AB-12-CD"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Each row replaces the file, so one key at most is present. An empty line leaves the
        // section without the key.
        WriteRaw(SettingsFile(), std::string("[") + rows[i].section + "]\r\n" + rows[i].line + "\r\n");
        TConfigMerivox config(SettingsFile());
        EXPECT_EQ(rows[i].field(config), rows[i].expected) << "row " << i;
    }

    WriteRaw(SettingsFile(), "[General]\r\nIMGPath=" + longText + "\r\n");
    TConfigMerivox config(SettingsFile());
    // Of the 3000 characters the first 2047 are kept, and no message box reports the cut.
    EXPECT_EQ(config.IMGPath, longText.substr(0, 2047));
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ConfigStore, SaveThenLoadGivesBackEveryPersistedField) {
    // Each value set below differs from its default, so a field that is not written, or not read
    // back, shows up as a difference. JPEGQuality 40000 would also turn negative if it passed
    // through a signed 16-bit number.
    TConfigMerivox saved(SettingsFile());
    saved.IMGPath = "D:\\Fotos\\Imágenes Ñandú";
    saved.IMGFormat = "PNG";
    saved.JPEGQuality = 40000;
    saved.ActivarSucesosBotones = false;
    saved.Boton1 = 3;
    saved.Boton2 = -1;
    saved.Boton3 = 0;
    saved.Resolution = 600;
    saved.Color = 2;
    saved.DefaultRegion = 12;
    saved.IdWidth = 134;
    saved.IdHeight = 60;
    saved.PassportWidth = 120;
    saved.PassportHeight = 70;
    saved.GetFace = true;
    saved.GetSignature = true;
    saved.AutoDetectState = true;
    saved.SaveImg = false;
    saved.Save();

    TConfigMerivox loaded(SettingsFile());
    EXPECT_EQ(loaded.IMGPath, saved.IMGPath);
    EXPECT_EQ(loaded.IMGFormat, saved.IMGFormat);
    EXPECT_EQ(loaded.JPEGQuality, saved.JPEGQuality);
    EXPECT_EQ(loaded.ActivarSucesosBotones, saved.ActivarSucesosBotones);
    EXPECT_EQ(loaded.Boton1, saved.Boton1);
    EXPECT_EQ(loaded.Boton2, saved.Boton2);
    EXPECT_EQ(loaded.Boton3, saved.Boton3);
    EXPECT_EQ(loaded.Resolution, saved.Resolution);
    EXPECT_EQ(loaded.Color, saved.Color);
    EXPECT_EQ(loaded.DefaultRegion, saved.DefaultRegion);
    EXPECT_EQ(loaded.IdWidth, saved.IdWidth);
    EXPECT_EQ(loaded.IdHeight, saved.IdHeight);
    EXPECT_EQ(loaded.PassportWidth, saved.PassportWidth);
    EXPECT_EQ(loaded.PassportHeight, saved.PassportHeight);
    EXPECT_EQ(loaded.GetFace, saved.GetFace);
    EXPECT_EQ(loaded.GetSignature, saved.GetSignature);
    EXPECT_EQ(loaded.AutoDetectState, saved.AutoDetectState);
    // SaveImg lives in memory only.
    EXPECT_TRUE(loaded.SaveImg);
    // A new object starts with SaveImg true, while Reload leaves the value in memory alone, so the
    // false set above must survive it.
    saved.Reload();
    EXPECT_FALSE(saved.SaveImg);
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ConfigStore, SaveWritesTheFiveSectionsInOrderAsWindows1252) {
    TConfigMerivox config(SettingsFile());
    config.IMGPath = "C:\\Imágenes";
    config.Save();
    // The á must be the single byte E1; in UTF-8 it would be two. Switches are written as 1 or 0,
    // and SaveImg and InitString do not appear. Blank lines between sections are ignored, but the
    // order of sections and keys counts.
    const std::vector<std::string> expected = {
        "[General]", "IMGPath=C:\\Im\xE1genes", "IMGFormat=JPG", "JPEGQuality=75",
        "[Botones]", "ActivarSucesosBotones=1", "Boton1=1", "Boton2=2", "Boton3=3",
        "[Scanner]", "Resolution=300", "Color=4",
        "[Documentos]", "DefaultRegion=3", "IdWidth=85", "IdHeight=55", "PassportWidth=145",
        "PassportHeight=85",
        "[Process]", "GetFace=0", "GetSignature=0", "AutoDetectState=0"};
    EXPECT_EQ(Lines(ReadRaw(SettingsFile())), expected);
}

TEST_F(ConfigStore, InitStringIsReadButNeverSaved) {
    WriteRaw(SettingsFile(), "[Scanner]\r\nInitString=AB-12-CD\r\n");
    TConfigMerivox config(SettingsFile());
    ASSERT_EQ(config.InitString, "AB-12-CD");
    // Changed in memory so that a save that did write the field would be noticed. The key already
    // in the file must survive, which means Save may not rebuild the file from its own fields.
    config.InitString = "otra";
    config.Save();
    const std::string file = ReadRaw(SettingsFile());
    EXPECT_NE(file.find("InitString=AB-12-CD"), std::string::npos) << file;
    EXPECT_EQ(file.find("otra"), std::string::npos) << file;

    // The second half starts without a file and shows that Save does not add the key either.
    ResetEnvironment();
    ForceDirectories(CommonAppDataFolder() + "\\Arvensa\\Quorvin");
    TConfigMerivox fresh(SettingsFile());
    fresh.InitString = "otra";
    fresh.Save();
    EXPECT_EQ(ReadRaw(SettingsFile()).find("InitString"), std::string::npos);
}

TEST_F(ConfigStore, SaveIntoAReadOnlyFileIsRefused) {
    // The probe comes first because this refusal cannot be produced where the attribute has no
    // effect; the skip ends the test before the save is tried.
    if (!ReadOnlyFilesRefuseWrites())
        GTEST_SKIP() << "this system writes into read-only files (Wine run as root)";
    ExpectRefusedSave(Refusal::ReadOnly);
}

TEST_F(ConfigStore, SaveIntoAFolderOrALockedFileIsRefused) {
    ExpectRefusedSave(Refusal::Folder);
    ExpectRefusedSave(Refusal::Locked);
}

TEST_F(ConfigStore, FailureBoxBelongsToTheActiveWindow) {
    HWND window = CreateWindowExW(0, L"STATIC", L"dialog", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  200, 100, nullptr, nullptr, nullptr, nullptr);
    // The save runs on this same thread, so the window made active here is the one the box should
    // take as its owner.
    SetActiveWindow(window);
    // A folder at the file's path makes the save fail and leaves no handle to close.
    CreateDirectoryA(SettingsFile().c_str(), nullptr);
    TConfigMerivox config(SettingsFile());
    config.IMGFormat = "BMP";
    config.Save();
    auto seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].owner, window);
    DestroyWindow(window);
}
