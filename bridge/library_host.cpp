#include "bridge/library_host.h"

#include <cstdio>

#include "bridge/document_json.h"
#include "bridge/mrz_json.h"

namespace {

uint64_t FileTimeValue(const FILETIME& time) {
    return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::wstring Wide(const std::string& ansi) {
    int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), wide.data(), length);
    return wide;
}

std::string AnsiToUtf8(const char* text) { return Utf8(text, int(strlen(text)), CP_ACP); }

// When the file was last written, or nothing when there is no such file.
std::optional<uint64_t> LastWritten(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return FileTimeValue(data.ftLastWriteTime);
}

std::string LibraryVersion() {
    wchar_t path[MAX_PATH] = {};
    if (!GetModuleFileNameW(GetModuleHandleW(L"QuorvinDLL.dll"), path, MAX_PATH)) return {};
    DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    std::string block(size, '\0');
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoSize = 0;
    if (!size || !GetFileVersionInfoW(path, 0, size, block.data()) ||
        !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &infoSize))
        return {};
    return std::to_string(HIWORD(info->dwFileVersionMS)) + "." +
           std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(info->dwFileVersionLS)) + "." +
           std::to_string(LOWORD(info->dwFileVersionLS));
}

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM found) {
    if (!IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

}  // namespace

LibraryHost::LibraryHost(DocumentHandler onDocument) : onDocument_(std::move(onDocument)) {}

LibraryHost::~LibraryHost() {
    if (!started_) return;
    IDStopMonitorizarSucesos();
    IDSetAfterScanEvent(QuorvinMakeNotifyEvent(nullptr, nullptr));
}

uint64_t LibraryHost::Now() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return FileTimeValue(now);
}

void LibraryHost::Start() {
    currentSince_ = nextSince_ = Now();
    IDInitSystem(nullptr);
    IDSetNombreBaseImg(kImageBaseName);
    IDSetAfterScanEvent(QUORVIN_AFTER_SCAN_EVENT(OnAfterScan, this));
    IDStartMonitorizarSucesos();
    started_ = monitoring_ = true;
}

nlohmann::json LibraryHost::Status() const {
    return {{"started", started_}, {"monitoring", monitoring_}, {"version", LibraryVersion()},
            {"windowOpen", WindowOpen()}, {"documents", sequence_}};
}

bool LibraryHost::WindowOpen() const {
    bool found = modalOpen_;
    EnumThreadWindows(GetCurrentThreadId(), FindVisibleWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Called by the library: nothing may escape into it.
void QUORVIN_AFTER_SCAN_CALL LibraryHost::OnAfterScan(void* self, void*) {
    auto& host = *static_cast<LibraryHost*>(self);
    uint64_t since = host.nextSince_;
    host.nextSince_ = Now();
    host.currentSince_ = since;
    try {
        nlohmann::json document = host.Document("button", since);
        document["sequence"] = ++host.sequence_;
        host.onDocument_(document);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorvin-bridge: after-scan event lost: %s\n", error.what());
    }
}

nlohmann::json LibraryHost::ShowScanWindow() {
    uint64_t since = Now();
    modalOpen_ = true;
    IDShowScanForm();
    modalOpen_ = false;
    currentSince_ = since;
    nextSince_ = Now();
    return Document("scan", since);
}

nlohmann::json LibraryHost::ShowConfiguration() {
    modalOpen_ = true;
    IDConfigurar();
    modalOpen_ = false;
    return {{"imageFolder", AnsiToUtf8(IDGetPathImg())}, {"imageFormat", AnsiToUtf8(IDGetExtImg())}};
}

nlohmann::json LibraryHost::CurrentDocument() const {
    nlohmann::json document = Document("current", currentSince_);
    document["sequence"] = sequence_;
    return document;
}

std::string LibraryHost::ImagePath(char side) const {
    return std::string(IDGetPathImg()) + "\\" + kImageBaseName + side + "." + IDGetExtImg();
}

std::optional<std::wstring> LibraryHost::ImageFile(char side) const {
    if (!IDGetData()) return std::nullopt;
    std::wstring path = Wide(ImagePath(side));
    auto written = LastWritten(path);
    if (!written || *written < currentSince_) return std::nullopt;
    return path;
}

nlohmann::json LibraryHost::Document(const char* source, uint64_t since) const {
    const TIdData* record = IDGetData();
    nlohmann::json images = nlohmann::json::object();
    for (const char* side = kImageSides; *side; ++side) {
        std::string path = ImagePath(*side);
        auto written = LastWritten(Wide(path));
        if (record && written && *written >= since)
            images[std::string(1, *side)] = AnsiToUtf8(path.substr(path.rfind('\\') + 1).c_str());
    }
    return {{"source", source}, {"record", RecordJson(record)}, {"mrz", MrzJson(record)},
            {"images", images}};
}

int LibraryHost::CountryNumber(const std::string& iso3) const {
    return ID_ISO3166_3TOA3(iso3.c_str());
}
