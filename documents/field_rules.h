// Reading the recognition library's fields into a record, and the text
// operations of the national rules.
#pragma once
#include <cstddef>
#include <string>

#include "documents/id_data.h"

// A field of the library's result and the record slot it fills: while the
// slot is empty, or every time when Always is set.
struct TFieldSlot {
    short Index;
    AnsiString TIdData::*Slot;
    bool Always = false;
};
constexpr bool kAlways = true;  // TFieldSlot::Always

// Reads the fields in table order into one 255-byte buffer, cleared before
// each read; each text ends at the buffer's first zero byte or at its end.
void ReadFields(TIdData& record, const TFieldSlot* slots, std::size_t count,
                short (*read)(short index, char* text));

// Without leading and trailing characters of codes 0 to 32.
std::string Trimmed(const std::string& text);
// Every machine-readable zone filler "<" replaced by a blank.
std::string FillersToBlanks(std::string text);
// The character at a position counted from 1; "" when the text is shorter.
std::string CharacterAt(const std::string& text, std::size_t position);
