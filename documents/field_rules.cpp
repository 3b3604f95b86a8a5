#include "documents/field_rules.h"

#include <algorithm>
#include <array>

#include "vendor/vendor_functions.h"

void ReadFields(TIdData& record, const TFieldSlot* slots, std::size_t count,
                short (*read)(short index, char* text)) {
    std::array<char, VendorFieldBufferSize> buffer{};
    for (const TFieldSlot* slot = slots; slot != slots + count; ++slot) {
        // A read that fails without writing leaves no earlier field behind.
        buffer.fill('\0');
        read(slot->Index, buffer.data());
        AnsiString& field = record.*(slot->Slot);
        if (slot->Always || field.empty()) field = AnsiString::FromBuffer(buffer.data(), buffer.size());
    }
}

std::string Trimmed(const std::string& text) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    auto first = std::find_if_not(text.begin(), text.end(), blank);
    auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string FillersToBlanks(std::string text) {
    std::replace(text.begin(), text.end(), '<', ' ');
    return text;
}

std::string CharacterAt(const std::string& text, std::size_t position) {
    return position >= 1 && position <= text.size() ? text.substr(position - 1, 1) : std::string();
}
