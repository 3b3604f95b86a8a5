// Simulated recognition functions (not simulated yet: they fail).
#include "simulator/sim_catalogue.h"
#include "simulator/sim_state.h"
#include "simulator/sim_vendor.h"

short __cdecl Sim_SetRegion(short regionId) {
    SIM_ENTER("SetRegion", regionId);
    return -2;
}

short __cdecl Sim_DetectStateEx(const char* image, short* reserved) {
    SIM_ENTER("DetectStateEx", image, reserved);
    return -2;
}

short __cdecl Sim_ProcessState(const char* image, short stateId, int option) {
    SIM_ENTER("ProcessState", image, stateId, option);
    return -2;
}

short __cdecl Sim_ProcessPassport(const char* image, int option) {
    SIM_ENTER("ProcessPassport", image, option);
    return -2;
}

short __cdecl Sim_GetField(short index, char* text) {
    SIM_ENTER("GetField", index, text);
    return -2;
}

short __cdecl Sim_GetPassportField(short index, char* text) {
    SIM_ENTER("GetPassportField", index, text);
    return -2;
}

short __cdecl Sim_GetFace(const char* image, const char* destination, short stateId) {
    SIM_ENTER("GetFace", image, destination, stateId);
    return -2;
}

short __cdecl Sim_GetSignature(const char* image, const char* destination, short stateId) {
    SIM_ENTER("GetSignature", image, destination, stateId);
    return -2;
}

short __cdecl Sim_GetPassportFace(const char* destination) {
    SIM_ENTER("GetPassportFace", destination);
    return -2;
}

short __cdecl Sim_SetDatesFormat(short format) {
    SIM_ENTER("SetDatesFormat", format);
    return -2;
}

short __cdecl Sim_GetCountryByState(short stateId) {
    SIM_ENTER("GetCountryByState", stateId);
    return sim::CountryOfState(stateId).value_or(-1);
}

short __cdecl Sim_GetRegionByCountry(short countryId) {
    SIM_ENTER("GetRegionByCountry", countryId);
    return sim::RegionOfCountry(countryId).value_or(-1);
}

