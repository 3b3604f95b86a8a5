#include "config/ini_file.h"

#include <windows.h>

#include <cstdint>

#include "api/text.h"

namespace {

int DigitValue(wchar_t c, int base) {
    int digit = -1;
    if (c >= L'0' && c <= L'9') digit = c - L'0';
    else if (c >= L'a' && c <= L'f') digit = c - L'a' + 10;
    else if (c >= L'A' && c <= L'F') digit = c - L'A' + 10;
    return digit < base ? digit : -1;
}

// A whole 32-bit integer: optional sign, then decimal digits, or "0x"/"0X"
// and up to 32 bits of hexadecimal digits.
bool ParseInteger(const std::wstring& text, int& value) {
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) negative = text[at++] == L'-';
    int base = 10;
    if (text.compare(at, 2, L"0x") == 0 || text.compare(at, 2, L"0X") == 0) {
        base = 16;
        at += 2;
    }
    if (at == text.size()) return false;
    const uint64_t limit = base == 16 ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
    uint64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        int digit = DigitValue(text[at], base);
        if (digit < 0) return false;
        magnitude = magnitude * base + digit;
        if (magnitude > limit) return false;
    }
    uint32_t bits = static_cast<uint32_t>(magnitude);
    value = static_cast<int32_t>(negative ? 0u - bits : bits);
    return true;
}

}  // namespace

TIniFile::TIniFile(const std::string& fileName)
    : fileName_(fileName), widePath_(AnsiToWide(fileName)) {}

std::wstring TIniFile::Read(const wchar_t* section, const wchar_t* key,
                            const std::wstring& defaultValue) const {
    wchar_t buffer[MaxText + 1] = {};
    DWORD length = GetPrivateProfileStringW(section, key, defaultValue.c_str(), buffer,
                                            MaxText + 1, widePath_.c_str());
    return std::wstring(buffer, length);
}

std::string TIniFile::ReadString(const wchar_t* section, const wchar_t* key,
                                 const std::string& defaultValue) const {
    return WideToAnsi(Read(section, key, AnsiToWide(defaultValue)));
}

int TIniFile::ReadInteger(const wchar_t* section, const wchar_t* key, int defaultValue) const {
    int value = 0;
    return ParseInteger(Read(section, key, L""), value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const wchar_t* section, const wchar_t* key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::Write(const wchar_t* section, const wchar_t* key, const std::wstring& value) {
    if (!WritePrivateProfileStringW(section, key, value.c_str(), widePath_.c_str()))
        throw EIniFileError("Unable to write to " + fileName_);
}

void TIniFile::WriteString(const wchar_t* section, const wchar_t* key, const std::string& value) {
    Write(section, key, AnsiToWide(value));
}

void TIniFile::WriteInteger(const wchar_t* section, const wchar_t* key, long long value) {
    Write(section, key, std::to_wstring(value));
}

void TIniFile::WriteBool(const wchar_t* section, const wchar_t* key, bool value) {
    Write(section, key, value ? L"1" : L"0");
}
