// Reads the data files of the sample documents: UTF-8 text in INI sections,
// handed to the recognition library's callers in Windows-1252.
#include <windows.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <string_view>

#include "simulator/sim_samples.h"

namespace sim {
namespace {

std::string_view Trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// A value in double quotes keeps its blanks.
std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

// Characters without a Windows-1252 form become "?".
std::string ToWindows1252(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    const int wideSize = static_cast<int>(wide.size());
    std::string text(WideCharToMultiByte(1252, 0, wide.data(), wideSize, nullptr, 0, "?", nullptr), '\0');
    WideCharToMultiByte(1252, 0, wide.data(), wideSize, text.data(), static_cast<int>(text.size()),
                        "?", nullptr);
    return text;
}

bool ParseNumbers(std::string_view text, int* numbers, int count) {
    for (int i = 0; i < count; ++i) {
        text = Trimmed(text);
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), numbers[i]);
        if (error != std::errc()) return false;
        text.remove_prefix(end - text.data());
        text = Trimmed(text);
        if (i + 1 < count) {
            if (text.empty() || text.front() != ',') return false;
            text.remove_prefix(1);
        }
    }
    return text.empty();
}

bool ParseRect(std::string_view text, std::optional<Rect>& rect) {
    int n[4];
    if (!ParseNumbers(text, n, 4) || n[2] <= 0 || n[3] <= 0) return false;
    rect = Rect{n[0], n[1], n[2], n[3]};
    return true;
}

struct Parser {
    std::string section;
    bool kind = false;
    Sample sample;
};

bool ParseDocumentKey(std::string_view key, std::string_view value, Parser& parser) {
    Sample& sample = parser.sample;
    int n[2];
    if (key == "Kind") {
        sample.passport = value == "Passport";
        parser.kind = value == "Passport" || value == "Card";
        return parser.kind;
    }
    if (key == "State") {
        if (!ParseNumbers(value, n, 1)) return false;
        sample.state = static_cast<short>(n[0]);
        return true;
    }
    if (key == "Size") {
        if (!ParseNumbers(value, n, 2) || n[0] <= 0 || n[1] <= 0) return false;
        sample.width = n[0];
        sample.height = n[1];
        return true;
    }
    if (key == "Face") return ParseRect(value, sample.face);
    if (key == "Signature") return ParseRect(value, sample.signature);
    return true;
}

bool ParseLine(std::string_view line, Parser& parser) {
    line = Trimmed(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') return true;
    if (line.front() == '[' && line.back() == ']') {
        parser.section = std::string(line.substr(1, line.size() - 2));
        return true;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    std::string_view key = Trimmed(line.substr(0, equals));
    std::string_view value = Unquoted(Trimmed(line.substr(equals + 1)));
    if (parser.section == "Document") return ParseDocumentKey(key, value, parser);
    if (parser.section == "Fields") {
        int index = 0;
        if (!ParseNumbers(key, &index, 1) || index < 0) return false;
        parser.sample.fields[index] = ToWindows1252(value);
    }
    return true;
}

}  // namespace

std::optional<Sample> ReadSample(const std::string& name) {
    if (name.empty()) return std::nullopt;
    const std::string path = ModuleFolder() + "samples\\" + name + ".ini";
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    Parser parser;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        if (++number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!ParseLine(line, parser)) {
            OutputDebugStringA(("simulator: " + path + " line " + std::to_string(number) +
                                " is malformed\n").c_str());
            return std::nullopt;
        }
    }
    const Sample& sample = parser.sample;
    if (!parser.kind || sample.width <= 0 || (!sample.passport && sample.state < 0))
        return std::nullopt;
    return sample;
}

Rect OnWorkingImage(const Rect& rect, const Sample& sample, const WorkingImage& working) {
    const bool across = working.quarterTurns % 2 != 0;
    const int pageWidth = across ? working.image.height : working.image.width;
    const int pageHeight = across ? working.image.width : working.image.height;
    const double sx = static_cast<double>(pageWidth) / sample.width;
    const double sy = static_cast<double>(pageHeight) / sample.height;
    Rect onPage{static_cast<int>(std::lround(rect.x * sx)), static_cast<int>(std::lround(rect.y * sy)),
                static_cast<int>(std::lround(rect.width * sx)),
                static_cast<int>(std::lround(rect.height * sy))};
    return TurnedRect(onPage, pageWidth, pageHeight, working.quarterTurns);
}

}  // namespace sim
