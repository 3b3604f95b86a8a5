// Simulated device functions (not simulated yet: they fail).
#include "simulator/sim_state.h"
#include "simulator/sim_vendor.h"

short __cdecl Sim_GetScannerType(void) {
    SIM_ENTER("GetScannerType");
    return -2;
}

short __cdecl Sim_SetScannerColor(short color) {
    SIM_ENTER("SetScannerColor", color);
    return -2;
}

short __cdecl Sim_SetScannerResolution(short dpi) {
    SIM_ENTER("SetScannerResolution", dpi);
    return -2;
}

short __cdecl Sim_SetScannerSize(short height, short width) {
    SIM_ENTER("SetScannerSize", height, width);
    return -2;
}

short __cdecl Sim_Calibrate(void) {
    SIM_ENTER("Calibrate");
    return -2;
}

short __cdecl Sim_ResetImage(void) {
    SIM_ENTER("ResetImage");
    return -2;
}

short __cdecl Sim_ScanBmpFile(const char* fileName) {
    SIM_ENTER("ScanBmpFile", fileName);
    return -2;
}

short __cdecl Sim_GetProgress(void) {
    SIM_ENTER("GetProgress");
    return -2;
}

short __cdecl Sim_SetContinueScan(int proceed) {
    SIM_ENTER("SetContinueScan", proceed);
    return -2;
}

short __cdecl Sim_GetPressedButton(void) {
    SIM_ENTER("GetPressedButton");
    return -2;
}

