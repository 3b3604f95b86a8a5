// Simulated image functions (not simulated yet: they fail).
#include "simulator/sim_state.h"
#include "simulator/sim_vendor.h"

short __cdecl Sim_SetJpgQuality(short quality) {
    SIM_ENTER("SetJpgQuality", quality);
    return -2;
}

short __cdecl Sim_LoadRotateSave(const char* source, short rotation, int toClipboard, const char* destination) {
    SIM_ENTER("LoadRotateSave", source, rotation, toClipboard, destination);
    return -2;
}

short __cdecl Sim_ConvertImgFormat(const char* source, int option1, int option2, const char* destination) {
    SIM_ENTER("ConvertImgFormat", source, option1, option2, destination);
    return -2;
}

