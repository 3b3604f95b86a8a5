// Reads PCX pictures, which neither the system's imaging component nor the
// common decoders read: 8-bit planes, run-length encoded, three planes (RGB)
// or one with a 256-colour palette at the end.
#pragma once
#include <optional>
#include <vector>

#include "toolkit/picture_formats.h"

namespace tk {

std::optional<TPixels> DecodePcx(const std::vector<unsigned char>& bytes);

}  // namespace tk
