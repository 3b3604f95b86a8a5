// The bridge as a host of QuorvinDLL.dll, through the public header: starts
// the library, watches the buttons, and turns each session's record, its
// image files and the reason when it has no record into a document with a
// sequence number of its own. User-interface thread only.
#pragma once
#include <windows.h>

#include <cstdint>
#include <deque>
#include <utility>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "bridge/image_store.h"
#include "bridge/message_box_watch.h"
#include "quorvin.h"
#include "quorvin_traveller.h"

class LibraryHost {
public:
    static constexpr char kImageSides[] = "ABFS";

    // Called with each after-scan event's document.
    using DocumentHandler = std::function<void(const nlohmann::json& document)>;

    LibraryHost(DocumentHandler onDocument, unsigned keepImageSeconds);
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
    // The image file that document `sequence` wrote, while it is kept.
    std::optional<std::wstring> ImageFile(uint64_t sequence, char side) const;
    // Deletes a document's image files now (the desk is done with it); the
    // names deleted, or nothing for a sequence not given yet.
    std::optional<std::vector<std::string>> DeleteImages(uint64_t sequence);
    void DeleteExpiredImages() { images_.DeleteExpired(); }
    // The traveller of one of the last documents with a record, for the
    // register file; null once the desk is done with it or it is too old.
    const QuorvinTraveller* Traveller(uint64_t sequence) const;
    int CountryNumber(const std::string& iso3) const;

private:
    static void QUORVIN_AFTER_SCAN_CALL OnAfterScan(void* self, void* sender);
    // The document of the session that has just ended, under the next
    // sequence number; the next session's files get a base name of their own.
    nlohmann::json FinishDocument(const char* source, uint64_t since);
    nlohmann::json Document(const char* source, uint64_t sequence, uint64_t since,
                            const nlohmann::json& reason) const;
    // Side letter to file name, of the files document `sequence` wrote
    // since `since`.
    nlohmann::json Images(uint64_t sequence, uint64_t since) const;
    std::string ImagePath(uint64_t sequence, char side, const char* extension) const;
    // Why the session has no record, from the message boxes it showed.
    nlohmann::json Reason(const std::vector<std::string>& messages) const;
    static uint64_t Now();

    DocumentHandler onDocument_;
    ImageStore images_;
    MessageBoxWatch messageBoxes_;
    nlohmann::json currentReason_;
    static constexpr size_t kKeptTravellers = 32;
    std::deque<std::pair<uint64_t, QuorvinTraveller>> travellers_;
    bool started_ = false;
    bool monitoring_ = false;
    bool modalOpen_ = false;  // from the call until the window is visible, too
    uint64_t sequence_ = 0;
    // Names this start of the bridge: sequences begin again with another.
    std::string run_;
    // The current document's files are those written since currentSince_;
    // the next button document's since nextSince_ (file times).
    uint64_t currentSince_ = 0;
    uint64_t nextSince_ = 0;
};
