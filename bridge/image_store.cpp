#include "bridge/image_store.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

namespace {

constexpr uint64_t kFileTimePerSecond = 10'000'000;
constexpr wchar_t kSides[] = L"ABFS";

uint64_t FileTimeValue(const FILETIME& time) {
    return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::wstring FileName(const std::wstring& path) { return path.substr(path.rfind(L'\\') + 1); }

}  // namespace

ImageStore::ImageStore(unsigned keepSeconds) : keep_(keepSeconds * kFileTimePerSecond) {}

std::string ImageStore::BaseName(uint64_t sequence) { return "bridge-" + std::to_string(sequence); }

uint64_t ImageStore::Now() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return FileTimeValue(now);
}

// "bridge-7F.JPG", and "bridgeF.JPG" of versions with one base name.
bool ImageStore::IsBridgeImage(const std::wstring& name) {
    if (name.rfind(L"bridge", 0) != 0) return false;
    size_t at = 6;
    if (at < name.size() && name[at] == L'-') {
        size_t digits = ++at;
        while (at < name.size() && std::iswdigit(name[at])) ++at;
        if (at == digits) return false;
    }
    return at + 2 < name.size() && std::wcschr(kSides, name[at]) && name[at + 1] == L'.';
}

void ImageStore::CleanUp(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\bridge*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    const uint64_t now = Now();
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsBridgeImage(found.cFileName))
            continue;
        std::wstring path = folder + L"\\" + found.cFileName;
        uint64_t deadline = FileTimeValue(found.ftLastWriteTime) + keep_;
        if (deadline <= now)
            DeleteFileW(path.c_str());
        else
            kept_.push_back({0, path, deadline});
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void ImageStore::Add(uint64_t sequence, const std::vector<std::wstring>& files) {
    const uint64_t deadline = Now() + keep_;
    for (const std::wstring& path : files) {
        std::erase_if(kept_, [&path](const Kept& file) { return file.path == path; });
        kept_.push_back({sequence, path, deadline});
    }
}

bool ImageStore::Keeps(uint64_t sequence, const std::wstring& path) const {
    return std::any_of(kept_.begin(), kept_.end(), [&](const Kept& file) {
        return file.sequence == sequence && file.path == path;
    });
}

std::vector<std::wstring> ImageStore::Delete(uint64_t sequence) {
    std::vector<std::wstring> deleted;
    std::erase_if(kept_, [&](const Kept& file) {
        if (file.sequence != sequence) return false;
        if (DeleteFileW(file.path.c_str())) deleted.push_back(FileName(file.path));
        return true;
    });
    return deleted;
}

void ImageStore::DeleteExpired() {
    const uint64_t now = Now();
    std::erase_if(kept_, [now](const Kept& file) {
        if (file.deadline > now) return false;
        // One that cannot be deleted yet (open elsewhere) is tried again.
        return DeleteFileW(file.path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
    });
}
