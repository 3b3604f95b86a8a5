#include "documents/ansi_string.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

struct Header {
    std::uint16_t codePage;
    std::uint16_t elementSize;
    std::int32_t refCount;
    std::int32_t length;
};
static_assert(sizeof(Header) == 12, "the 12 bytes before the first character");

Header* HeaderOf(const char* chars) {
    return reinterpret_cast<Header*>(const_cast<char*>(chars)) - 1;
}

}  // namespace

AnsiString::AnsiString(const char* chars, std::size_t length) {
    if (length == 0) return;
    auto header = static_cast<Header*>(std::malloc(sizeof(Header) + length + 1));
    if (!header) throw std::bad_alloc();
    header->codePage = static_cast<std::uint16_t>(GetACP());
    header->elementSize = 1;
    header->refCount = 1;
    header->length = static_cast<std::int32_t>(length);
    chars_ = reinterpret_cast<char*>(header + 1);
    std::memcpy(chars_, chars, length);
    chars_[length] = '\0';
}

AnsiString::AnsiString(const char* text) : AnsiString(text, text ? std::strlen(text) : 0) {}

// A host reads the characters up to the zero byte, so the string ends there.
AnsiString::AnsiString(const std::string& text)
    : AnsiString(text.c_str(), std::strlen(text.c_str())) {}

AnsiString AnsiString::FromBuffer(const char* buffer, std::size_t size) {
    if (!buffer) return {};
    auto end = static_cast<const char*>(std::memchr(buffer, 0, size));
    return AnsiString(buffer, end ? static_cast<std::size_t>(end - buffer) : size);
}

AnsiString::AnsiString(const AnsiString& other) noexcept : chars_(other.chars_) {
    if (chars_) InterlockedIncrement(reinterpret_cast<LONG*>(&HeaderOf(chars_)->refCount));
}

AnsiString::AnsiString(AnsiString&& other) noexcept : chars_(other.chars_) {
    other.chars_ = nullptr;
}

AnsiString& AnsiString::operator=(const AnsiString& other) noexcept {
    AnsiString copy(other);
    std::swap(chars_, copy.chars_);
    return *this;
}

AnsiString& AnsiString::operator=(AnsiString&& other) noexcept {
    if (this != &other) {
        Release();
        chars_ = other.chars_;
        other.chars_ = nullptr;
    }
    return *this;
}

AnsiString::~AnsiString() { Release(); }

void AnsiString::Release() noexcept {
    if (!chars_) return;
    Header* header = HeaderOf(chars_);
    chars_ = nullptr;
    if (InterlockedDecrement(reinterpret_cast<LONG*>(&header->refCount)) == 0) std::free(header);
}

std::size_t AnsiString::length() const {
    return chars_ ? static_cast<std::size_t>(HeaderOf(chars_)->length) : 0;
}

int AnsiString::RefCount() const { return chars_ ? HeaderOf(chars_)->refCount : 0; }
