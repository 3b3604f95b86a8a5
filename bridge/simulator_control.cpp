#include "bridge/simulator_control.h"

namespace {

template <typename Function>
bool Bind(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(GetProcAddress(module, name));
    return function != nullptr;
}

}  // namespace

bool SimulatorControl::Load() {
    HMODULE module = LoadLibraryW(L"QuorvinSim.dll");
    if (!module) return false;
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    folder_ = path;
    folder_.resize(folder_.find_last_of(L'\\') + 1);
    bool bound = Bind(module, "SimTrayPut", trayPut_) & Bind(module, "SimTraySize", traySize_) &
                 Bind(module, "SimPressButton", pressButton_);
    if (!bound) trayPut_ = nullptr;
    return bound;
}

bool SimulatorControl::SampleExists(const std::string& name) const {
    std::wstring file = folder_ + L"samples\\" + std::wstring(name.begin(), name.end()) + L".png";
    DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
