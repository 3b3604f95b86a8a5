// Conversions between the ANSI code page (host, vendor, INI file) and the
// UTF-16 text of windows and message boxes.
#pragma once
#include <string>

// codePage 0 is the system ANSI code page.
std::wstring AnsiToWide(const std::string& text, unsigned codePage = 0);
std::string WideToAnsi(const std::wstring& text);
