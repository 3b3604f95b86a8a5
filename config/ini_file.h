// A Windows INI file read and written key by key through the private-profile
// functions. Values are ANSI text, as the file holds them.
#pragma once
#include <stdexcept>
#include <string>

// Windows refused to write the file.
class EIniFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIniFile {
public:
    // Longest text a read returns; longer values are cut.
    static constexpr size_t MaxText = 2047;

    explicit TIniFile(const std::string& fileName);
    const std::string& FileName() const { return fileName_; }

    // A key that is present with an empty value reads as "".
    std::string ReadString(const wchar_t* section, const wchar_t* key,
                           const std::string& defaultValue) const;
    // Decimal, or hexadecimal after "0x"; anything else reads as the default.
    int ReadInteger(const wchar_t* section, const wchar_t* key, int defaultValue) const;
    // An integer; any value but 0 is true.
    bool ReadBool(const wchar_t* section, const wchar_t* key, bool defaultValue) const;

    // Each write reaches the file at once; throws EIniFileError when refused.
    void WriteString(const wchar_t* section, const wchar_t* key, const std::string& value);
    void WriteInteger(const wchar_t* section, const wchar_t* key, long long value);
    void WriteBool(const wchar_t* section, const wchar_t* key, bool value);

private:
    std::wstring Read(const wchar_t* section, const wchar_t* key,
                      const std::wstring& defaultValue) const;
    void Write(const wchar_t* section, const wchar_t* key, const std::wstring& value);

    std::string fileName_;
    std::wstring widePath_;
};
