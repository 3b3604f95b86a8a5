#include "ui/version_info.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "toolkit/module.h"

std::wstring TVersionInfo::ReadVersionString(const std::wstring& key) const {
    DWORD unused = 0;
    DWORD size = GetFileVersionInfoSizeW(fileName_.c_str(), &unused);
    if (size == 0) return {};
    std::vector<unsigned char> block(size + 1);
    if (!GetFileVersionInfoW(fileName_.c_str(), 0, size, block.data())) return {};

    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) ||
        length < 2 * sizeof(WORD))
        return {};
    const WORD* translation = static_cast<const WORD*>(value);
    wchar_t path[64];
    std::swprintf(path, 64, L"\\StringFileInfo\\%04X%04X\\", translation[0], translation[1]);
    if (!VerQueryValueW(block.data(), (path + key).c_str(), &value, &length) || length == 0)
        return {};
    return static_cast<const wchar_t*>(value);
}

std::wstring ThisModuleFileName() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        DWORD copied = GetModuleFileNameW(tk::ModuleInstance(), name.data(), DWORD(name.size()));
        if (copied < name.size()) {
            name.resize(copied);
            return name;
        }
        name.resize(name.size() * 2);
    }
}
