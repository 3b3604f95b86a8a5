// One simulated vendor DLL: forwards its functions to QuorvinSim.dll.
// Built once per library with QUORVIN_SIM_FUNCTIONS naming its list.
#include "simulator/sim_vendor.h"

extern "C" {
#define QUORVIN_FORWARD(name, params, args) \
    short __cdecl name params { return Sim_##name args; }
QUORVIN_SIM_FUNCTIONS(QUORVIN_FORWARD)
#undef QUORVIN_FORWARD
}
