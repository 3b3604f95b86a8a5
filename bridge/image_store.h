// The image files of the bridge's documents, which are personal data. Each
// document writes under a base name of its own ("bridge-7"), so that no
// event names another guest's file; its files, the passport's face bitmap
// with them, are deleted a set time after its event, or at once when the
// desk is done with it. At start the bridge's leftovers of earlier runs are
// deleted once they are that old. User-interface thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ImageStore {
public:
    explicit ImageStore(unsigned keepSeconds);

    static std::string BaseName(uint64_t sequence);  // "bridge-7"

    // Deletes the leftovers in `folder` older than the keeping time and
    // keeps the younger ones until then.
    void CleanUp(const std::wstring& folder);
    // The files that document `sequence` wrote.
    void Add(uint64_t sequence, const std::vector<std::wstring>& files);
    // `path` is a file of document `sequence` not deleted yet.
    bool Keeps(uint64_t sequence, const std::wstring& path) const;
    // Deletes the document's files now; the names of those deleted.
    std::vector<std::wstring> Delete(uint64_t sequence);
    void DeleteExpired();

private:
    struct Kept {
        uint64_t sequence;  // 0: a leftover of an earlier run
        std::wstring path;
        uint64_t deadline;  // file time
    };
    static bool IsBridgeImage(const std::wstring& name);
    static uint64_t Now();

    uint64_t keep_;  // file-time units
    std::vector<Kept> kept_;
};
