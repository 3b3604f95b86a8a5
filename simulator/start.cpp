// Start, stop and debug-flag functions of the four libraries.
#include "simulator/sim_state.h"
#include "simulator/sim_vendor.h"

using namespace sim;

namespace {
// The licence string is never written to the call log.
const char* Masked(const char* initString) { return initString ? "***" : nullptr; }

constexpr short kScanOk = 1;
constexpr short kGeneralFailure = -2;     // scanner table: general failure
constexpr short kBadParameter = -109;     // image table: wrong parameter
constexpr short kIdBadParameter = -3;     // recognition table: wrong parameter
constexpr short kNotInitialised = -18;
constexpr short kAlreadyStarted = -13;

short Start(bool& started, const char* initString, short refusal) {
    std::lock_guard<CriticalSection> guard(Lock());
    if (started) return kAlreadyStarted;
    if (!InitStringAccepted(initString)) return refusal;
    started = true;
    return kScanOk;
}
}  // namespace

short __cdecl Sim_InitScanLib(const char* initString) {
    SIM_ENTER("InitScanLib", Masked(initString));
    return Start(Started().scan, initString, kGeneralFailure);
}

short __cdecl Sim_SetScanDbgFlag(int flag) {
    SIM_ENTER("SetScanDbgFlag", flag);
    return 1;
}

short __cdecl Sim_UnInitScanLib(void) {
    SIM_ENTER("UnInitScanLib");
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Started().scan) return kNotInitialised;
    Started().scan = false;
    Working() = WorkingImage{};
    return 1;
}

short __cdecl Sim_InitImageLib(const char* initString) {
    SIM_ENTER("InitImageLib", Masked(initString));
    return Start(Started().image, initString, kBadParameter);
}

short __cdecl Sim_SetImgDbgFlag(int flag) {
    SIM_ENTER("SetImgDbgFlag", flag);
    return 0;
}

short __cdecl Sim_InitOcrLib(const char* initString, int option) {
    SIM_ENTER("InitOcrLib", Masked(initString), option);
    return Start(Started().ocr, initString, kGeneralFailure);
}

short __cdecl Sim_InitIdLib(const char* initString) {
    SIM_ENTER("InitIdLib", Masked(initString));
    return Start(Started().id, initString, kIdBadParameter);
}

short __cdecl Sim_InitPassportLib(const char* initString) {
    SIM_ENTER("InitPassportLib", Masked(initString));
    return Start(Started().passport, initString, kIdBadParameter);
}

short __cdecl Sim_SetIdDebugFlag(int flag) {
    SIM_ENTER("SetIdDebugFlag", flag);
    return 1;
}
