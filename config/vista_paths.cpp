#include "config/vista_paths.h"

#include <windows.h>
#include <shlobj.h>

#include "api/text.h"

namespace {

std::string ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    HRESULT status = SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr,
                                      SHGFP_TYPE_CURRENT, path);
    if (FAILED(status)) return {};
    return WideToAnsi(path);
}

bool DirectoryExists(const std::wstring& folder) {
    DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void CreateWithParents(const std::wstring& folder) {
    if (folder.empty() || DirectoryExists(folder)) return;
    size_t parentEnd = folder.find_last_of(L"\\/");
    if (parentEnd != std::wstring::npos && parentEnd > 0)
        CreateWithParents(folder.substr(0, parentEnd));
    CreateDirectoryW(folder.c_str(), nullptr);
}

}  // namespace

TVistaPaths::TVistaPaths()
    : AppDataPath(ShellFolder(CSIDL_APPDATA)),
      CommonAppDataPath(ShellFolder(CSIDL_COMMON_APPDATA)),
      CommonDocumentsPath(ShellFolder(CSIDL_COMMON_DOCUMENTS)) {}

TVistaPaths* TVistaPaths::GetInstance() {
    static TVistaPaths instance;
    return &instance;
}

void TVistaPaths::SetAppFolder(const std::string& folder) {
    AppFolder = folder;
    ForceDirectories(AppDataPath + AppFolder);
    ForceDirectories(CommonAppDataPath + AppFolder);
}

std::string TVistaPaths::GetCommonAppDataPath() const { return CommonAppDataPath; }

std::string TVistaPaths::GetCommonDocumentsPath() const { return CommonDocumentsPath; }

void ForceDirectories(const std::string& folder) { CreateWithParents(AnsiToWide(folder)); }
