#include "bridge/library_host.h"

#include <algorithm>
#include <cstdio>

#include "bridge/document_json.h"
#include "bridge/mrz_json.h"
#include "bridge/traveller_json.h"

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

long Today() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wYear * 10000L + now.wMonth * 100L + now.wDay;
}

// The library's failure codes for a scan the user cancelled.
constexpr int kCancelCodes[] = {-3, -7};

}  // namespace

LibraryHost::LibraryHost(DocumentHandler onDocument, unsigned keepImageSeconds)
    : onDocument_(std::move(onDocument)),
      images_(keepImageSeconds),
      messageBoxes_(GetModuleHandleW(L"QuorvinDLL.dll")),
      currentReason_({{"code", nullptr}, {"message", "no document yet"}}) {}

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
    run_ = std::to_string(currentSince_);
    IDInitSystem(nullptr);
    images_.CleanUp(Wide(IDGetPathImg()));
    IDSetNombreBaseImg(ImageStore::BaseName(sequence_ + 1).c_str());
    IDSetAfterScanEvent(QUORVIN_AFTER_SCAN_EVENT(OnAfterScan, this));
    IDStartMonitorizarSucesos();
    started_ = monitoring_ = true;
}

nlohmann::json LibraryHost::Status() const {
    return {{"started", started_}, {"monitoring", monitoring_}, {"version", LibraryVersion()},
            {"windowOpen", WindowOpen()}, {"documents", sequence_}, {"run", run_}};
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
        host.onDocument_(host.FinishDocument("button", since));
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
    return FinishDocument("scan", since);
}

nlohmann::json LibraryHost::ShowConfiguration() {
    modalOpen_ = true;
    IDConfigurar();
    modalOpen_ = false;
    return {{"imageFolder", AnsiToUtf8(IDGetPathImg())}, {"imageFormat", AnsiToUtf8(IDGetExtImg())}};
}

nlohmann::json LibraryHost::FinishDocument(const char* source, uint64_t since) {
    const uint64_t sequence = ++sequence_;
    IDSetNombreBaseImg(ImageStore::BaseName(sequence + 1).c_str());
    std::vector<std::string> messages = messageBoxes_.Take();
    currentReason_ = IDGetData() ? nlohmann::json() : Reason(messages);
    // Also the files of a session that ended without a record.
    std::vector<std::wstring> files;
    for (const char* side = kImageSides; *side; ++side)
        files.push_back(Wide(ImagePath(sequence, *side, IDGetExtImg())));
    // The passport's face comes as a bitmap first, which stays beside it.
    files.push_back(Wide(ImagePath(sequence, 'F', "BMP")));
    std::erase_if(files, [since](const std::wstring& path) {
        return LastWritten(path).value_or(0) < since;
    });
    images_.Add(sequence, files);
    nlohmann::json document = Document(source, sequence, since, currentReason_);
    if (IDGetData()) {
        travellers_.emplace_back(sequence, QuorvinTraveller{});
        QuorvinTravellerFromRecord(IDGetData(), nullptr, Today(), &travellers_.back().second);
        if (travellers_.size() > kKeptTravellers) travellers_.pop_front();
    }
    return document;
}

nlohmann::json LibraryHost::CurrentDocument() const {
    return Document("current", sequence_, currentSince_, currentReason_);
}

std::string LibraryHost::ImagePath(uint64_t sequence, char side, const char* extension) const {
    return std::string(IDGetPathImg()) + "\\" + ImageStore::BaseName(sequence) + side + "." + extension;
}

std::optional<std::wstring> LibraryHost::ImageFile(char side) const {
    if (!sequence_ || !IDGetData()) return std::nullopt;
    std::wstring path = Wide(ImagePath(sequence_, side, IDGetExtImg()));
    auto written = LastWritten(path);
    if (!written || *written < currentSince_) return std::nullopt;
    return path;
}

std::optional<std::wstring> LibraryHost::ImageFile(uint64_t sequence, char side) const {
    std::wstring path = Wide(ImagePath(sequence, side, IDGetExtImg()));
    if (!images_.Keeps(sequence, path)) return std::nullopt;
    return path;
}

std::optional<std::vector<std::string>> LibraryHost::DeleteImages(uint64_t sequence) {
    if (sequence < 1 || sequence > sequence_) return std::nullopt;
    std::erase_if(travellers_, [sequence](const auto& kept) { return kept.first == sequence; });
    std::vector<std::string> names;
    for (const std::wstring& name : images_.Delete(sequence))
        names.push_back(Utf8(name));
    return names;
}

const QuorvinTraveller* LibraryHost::Traveller(uint64_t sequence) const {
    for (const auto& [kept, traveller] : travellers_)
        if (kept == sequence) return &traveller;
    return nullptr;
}

nlohmann::json LibraryHost::Images(uint64_t sequence, uint64_t since) const {
    nlohmann::json images = nlohmann::json::object();
    if (!sequence || !IDGetData()) return images;
    for (const char* side = kImageSides; *side; ++side) {
        std::string path = ImagePath(sequence, *side, IDGetExtImg());
        auto written = LastWritten(Wide(path));
        if (written && *written >= since)
            images[std::string(1, *side)] = AnsiToUtf8(path.substr(path.rfind('\\') + 1).c_str());
    }
    return images;
}

nlohmann::json LibraryHost::Reason(const std::vector<std::string>& messages) const {
    // The first failure: what follows it is often its consequence.
    for (auto message = messages.begin(); message != messages.end(); ++message) {
        int code = 0;
        int used = 0;
        if (std::sscanf(message->c_str(), "ERROR %d: %n", &code, &used) < 1 || !used) continue;
        bool cancelled = std::find(std::begin(kCancelCodes), std::end(kCancelCodes), code) !=
                         std::end(kCancelCodes);
        return {{"code", code}, {"message", cancelled ? "cancelled" : message->substr(used)}};
    }
    if (!messages.empty()) return {{"code", nullptr}, {"message", messages.front()}};
    return {{"code", nullptr}, {"message", "nothing recognised"}};
}

nlohmann::json LibraryHost::Document(const char* source, uint64_t sequence, uint64_t since,
                                     const nlohmann::json& reason) const {
    const TIdData* record = IDGetData();
    nlohmann::json document = {{"sequence", sequence}, {"source", source},
                               {"record", RecordJson(record)}, {"reason", reason},
                               {"traveller", nullptr}, {"problems", nlohmann::json::array()},
                               {"mrz", nullptr}, {"images", Images(sequence, since)}};
    if (!record) return document;
    // The zone and the traveller judged on the local date.
    const long today = Today();
    QuorvinMrzResult zone;
    QuorvinMrzCheckRecord(record, today, &zone);
    QuorvinTraveller traveller;
    QuorvinTravellerFromRecord(record, &zone, today, &traveller);
    document["mrz"] = MrzJson(zone);
    document["traveller"] = TravellerJson(traveller);
    document["problems"] = ProblemsJson(traveller);
    return document;
}

int LibraryHost::CountryNumber(const std::string& iso3) const {
    return ID_ISO3166_3TOA3(iso3.c_str());
}
