// The simulated scanner's tray and buttons, bound from QuorvinSim.dll at run
// time: a real installation has no simulator and the bridge needs none.
#pragma once
#include <windows.h>

#include <string>

class SimulatorControl {
public:
    // False when the simulator is not beside the bridge.
    bool Load();
    bool Loaded() const { return trayPut_ != nullptr; }

    // A sample is a file samples\NAME.png beside the simulator.
    bool SampleExists(const std::string& name) const;
    void TrayPut(const std::string& name) const { trayPut_(name.c_str()); }
    int TraySize() const { return traySize_(); }
    void PressButton(int button) const { pressButton_(button); }

private:
    std::wstring folder_;
    void(__cdecl* trayPut_)(const char*) = nullptr;
    int(__cdecl* traySize_)() = nullptr;
    void(__cdecl* pressButton_)(int) = nullptr;
};
