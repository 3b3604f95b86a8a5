// The library's settings file (SettingsFile()) as tests prepare and read it.
#pragma once
#include <string>

// One key, written with the folders the file lives in.
void WriteSetting(const char* section, const char* key, const char* value);
// The whole file, byte for byte, with its folders; the process's cached copy
// of the file is dropped, so that the library reads these bytes.
void WriteSettingsFile(const std::string& bytes);
// The file's bytes; empty when there is none.
std::string ReadSettingsFile();
