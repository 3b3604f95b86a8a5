// The library's record as JSON: the three ids and every text slot by its
// name, in UTF-8, null for an empty slot.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "quorvin.h"

// Null for no record.
nlohmann::json RecordJson(const TIdData* record);

// 8-bit text in `codePage` as UTF-8.
std::string Utf8(const char* text, int length, unsigned codePage);
