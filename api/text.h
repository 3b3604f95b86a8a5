// Conversions between the ANSI code page (host, vendor, INI file) and the
// UTF-16 text of windows and message boxes.
#pragma once
#include <string>
#include <string_view>

// codePage 0 is the system ANSI code page.
std::wstring AnsiToWide(const std::string& text, unsigned codePage = 0);
std::string WideToAnsi(const std::wstring& text);

// Equal but for the case of the letters A to Z.
bool SameText(std::string_view a, std::string_view b);
