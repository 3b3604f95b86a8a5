// Reads the string values of a module file's version block.
#pragma once
#include <string>

class TVersionInfo {
public:
    explicit TVersionInfo(std::wstring fileName) : fileName_(std::move(fileName)) {}

    // The value of `key` under the block's first translation; empty when the
    // file has no version block, no translation or no such key.
    std::wstring ReadVersionString(const std::wstring& key) const;

private:
    std::wstring fileName_;
};

// The file of the module this code is linked into: the library, not the
// host's program.
std::wstring ThisModuleFileName();
