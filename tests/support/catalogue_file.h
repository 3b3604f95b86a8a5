// Catalogues of the simulated recognition library written by a test.
#pragma once
#include <string>

// Writes `text` (the format of simulator/data/catalogue.txt) to a temporary
// file and has the simulator load it; false when the simulator refuses it.
bool UseCatalogue(const std::string& text);
