// The bridge as a host of QuorvinDLL.dll, through the public header: starts
// the library, watches the buttons, and turns the record and its image
// files into documents. User-interface thread only.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "quorvin.h"

class LibraryHost {
public:
    static constexpr char kImageBaseName[] = "bridge";
    static constexpr char kImageSides[] = "ABFS";

    // Called with each after-scan event's document.
    using DocumentHandler = std::function<void(const nlohmann::json& document)>;

    explicit LibraryHost(DocumentHandler onDocument);
    ~LibraryHost();
    LibraryHost(const LibraryHost&) = delete;
    LibraryHost& operator=(const LibraryHost&) = delete;

    void Start();
    nlohmann::json Status() const;
    // A window of the library is open (scan window, dialog, message box).
    bool WindowOpen() const;

    // Modal: return when the window is closed.
    nlohmann::json ShowScanWindow();
    nlohmann::json ShowConfiguration();

    nlohmann::json CurrentDocument() const;
    // The image file of the current document, when it wrote one.
    std::optional<std::wstring> ImageFile(char side) const;
    int CountryNumber(const std::string& iso3) const;

private:
    static void QUORVIN_AFTER_SCAN_CALL OnAfterScan(void* self, void* sender);
    nlohmann::json Document(const char* source, uint64_t since) const;
    std::string ImagePath(char side) const;
    static uint64_t Now();

    DocumentHandler onDocument_;
    bool started_ = false;
    bool monitoring_ = false;
    bool modalOpen_ = false;  // from the call until the window is visible, too
    uint64_t sequence_ = 0;
    // The current document's files are those written since currentSince_;
    // the next button document's since nextSince_ (file times).
    uint64_t currentSince_ = 0;
    uint64_t nextSince_ = 0;
};
