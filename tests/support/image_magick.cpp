#include "tests/support/image_magick.h"

#include <windows.h>

#include <fstream>
#include <sstream>

namespace {

// Wine's own export: the Unix path of a Windows one (UTF-8).
std::string UnixPath(const std::string& file) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    auto toUnix = reinterpret_cast<ToUnix>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
    if (!toUnix) return {};
    wchar_t wide[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
    char* unix = toUnix(wide);
    std::string path = unix ? unix : "";
    HeapFree(GetProcessHeap(), 0, unix);
    return path;
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::wstring Wide(const std::string& utf8) {
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

}  // namespace

// Wine starts a Unix program without a handle to wait on, so the shell
// renames its answer into place when done and the answer is waited for.
std::string Identify(const std::string& file, const std::string& format) {
    char folder[MAX_PATH] = {}, answer[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "idf", 0, answer);
    DeleteFileA(answer);
    const std::string image = UnixPath(file), done = UnixPath(answer);
    if (image.empty() || done.empty()) return {};
    // Oriented: ImageMagick 6 keeps the rows of a bottom-up TGA file as stored.
    const std::string script = "convert " + ShellQuoted(image) + " -auto-orient -format " +
                               ShellQuoted(format) + " info: >" + ShellQuoted(done + ".part") +
                               " 2>&1; mv " + ShellQuoted(done + ".part") + " " + ShellQuoted(done);
    std::wstring command = L"/bin/sh -c \"" + Wide(script) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return {};
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int waited = 0; waited < 30000 && GetFileAttributesA(answer) == INVALID_FILE_ATTRIBUTES;
         waited += 50)
        Sleep(50);
    std::stringstream text;
    text << std::ifstream(answer, std::ios::binary).rdbuf();
    DeleteFileA(answer);
    return text.str();
}

std::string PixelFormat(int x, int y) {
    std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
    return "%[fx:round(255*" + at + ".r)],%[fx:round(255*" + at + ".g)],%[fx:round(255*" + at +
           ".b)]";
}
