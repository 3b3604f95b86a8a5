#include "tests/support/catalogue_file.h"

#include <windows.h>

#include <fstream>

#include "simulator/sim_control.h"

bool UseCatalogue(const std::string& text) {
    char folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "cat", 0, path);
    std::ofstream(path, std::ios::binary) << text;
    bool loaded = SimLoadCatalogue(path) == 1;
    DeleteFileA(path);
    return loaded;
}
