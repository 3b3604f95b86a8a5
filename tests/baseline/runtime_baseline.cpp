// A DLL that holds nothing of the library but its C++ runtime, linked the
// same way: what one load and unload costs before the library does anything.
#include <string>

namespace {
const std::string kText = "the static C++ runtime, nothing else";
}

extern "C" __declspec(dllexport) int RuntimeBaselineLength() {
    return static_cast<int>(kText.size());
}
