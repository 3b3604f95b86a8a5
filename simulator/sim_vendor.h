// The simulated implementations behind the four vendor DLLs: Sim_<name>
// for every vendor function, exported by QuorvinSim.dll.
#pragma once
#include "vendor/vendor_functions.h"

#ifdef QUORVIN_SIM_BUILD
#define SIM_VENDOR_API __declspec(dllexport)
#else
#define SIM_VENDOR_API __declspec(dllimport)
#endif

extern "C" {
#define QUORVIN_DECLARE_SIM(name, params, args) \
    SIM_VENDOR_API short __cdecl Sim_##name params;
QUORVIN_VENDOR_FUNCTIONS(QUORVIN_DECLARE_SIM)
#undef QUORVIN_DECLARE_SIM
}
