// Simulated catalogue functions (not simulated yet: they fail).
#include "simulator/sim_state.h"
#include "simulator/sim_vendor.h"

short __cdecl Sim_GetFirstRegion(void) {
    SIM_ENTER("GetFirstRegion");
    return -2;
}

short __cdecl Sim_GetNextRegion(void) {
    SIM_ENTER("GetNextRegion");
    return -2;
}

short __cdecl Sim_GetFirstCountryInRegion(short regionId) {
    SIM_ENTER("GetFirstCountryInRegion", regionId);
    return -2;
}

short __cdecl Sim_GetNextCountryInRegion(short regionId) {
    SIM_ENTER("GetNextCountryInRegion", regionId);
    return -2;
}

short __cdecl Sim_GetFirstStateByCntry(short countryId) {
    SIM_ENTER("GetFirstStateByCntry", countryId);
    return -2;
}

short __cdecl Sim_GetNextStateByCntry(short countryId) {
    SIM_ENTER("GetNextStateByCntry", countryId);
    return -2;
}

short __cdecl Sim_GetRegionNameById(short id, char* name) {
    SIM_ENTER("GetRegionNameById", id, name);
    return -2;
}

short __cdecl Sim_GetCntryNameById(short id, char* name) {
    SIM_ENTER("GetCntryNameById", id, name);
    return -2;
}

short __cdecl Sim_GetStateNameById(short id, char* name) {
    SIM_ENTER("GetStateNameById", id, name);
    return -2;
}

short __cdecl Sim_IsStateSupported(short stateId) {
    SIM_ENTER("IsStateSupported", stateId);
    return -2;
}

