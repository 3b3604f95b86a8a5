// A reference-counted 8-bit string in the layout a host reads in place: one
// pointer to the first character, null for the empty string. Before the
// characters lie the code page (uint16), the element size (uint16, 1), the
// reference count (int32) and the length (int32); after them one zero byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class AnsiString {
public:
    AnsiString() = default;
    // The text up to its first zero byte; null and "" give the empty string.
    AnsiString(const char* text);
    AnsiString(const std::string& text);
    // The text of a fixed-size buffer: up to its first zero byte, or all of
    // it when it holds none.
    static AnsiString FromBuffer(const char* buffer, std::size_t size);

    // Copies share the characters; the last one to go frees them, unless a
    // host's string still shares them: then they are never freed.
    AnsiString(const AnsiString& other) noexcept;
    AnsiString(AnsiString&& other) noexcept;
    AnsiString& operator=(const AnsiString& other) noexcept;
    AnsiString& operator=(AnsiString&& other) noexcept;
    ~AnsiString();

    bool empty() const { return chars_ == nullptr; }
    std::size_t length() const;
    // Never null: "" for the empty string.
    const char* c_str() const { return chars_ ? chars_ : ""; }
    std::string str() const { return std::string(c_str(), length()); }
    // The pointer as the host sees it: null for the empty string.
    const char* data() const { return chars_; }
    // How many strings share these characters; 0 for the empty string.
    int RefCount() const;

private:
    AnsiString(const char* chars, std::size_t length);
    void Release() noexcept;

    char* chars_ = nullptr;
};

static_assert(sizeof(AnsiString) == 4, "one 32-bit pointer");
