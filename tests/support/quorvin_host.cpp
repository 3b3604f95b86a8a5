/*
 * The constructor loads the DLL once and fills the public function pointers from its exports;
 * Unload, which the destructor also runs, releases it.
 */
#include "tests/support/quorvin_host.h"

#include <gtest/gtest.h>

template <typename F>
void QuorvinHost::Bind(F& function, const char* name) {
    function = reinterpret_cast<F>(GetProcAddress(module_, name));
    // ASSERT_NE leaves only Bind, so after one missing export the constructor still binds the
    // rest, and each missing name gets its own failure.
    ASSERT_NE(function, nullptr) << name;
}

QuorvinHost::QuorvinHost() {
    module_ = LoadLibraryW(L"QuorvinDLL.dll");
    if (!module_) {
        ADD_FAILURE() << "LoadLibrary failed: " << GetLastError();
        return;
    }
    Bind(IDInitSystem, "@IDInitSystem$qpc");
    Bind(IDConfigurar, "@IDConfigurar$qv");
    Bind(IDSetAfterScanEvent, "@IDSetAfterScanEvent$qynpqqrp14System@TObject$v");
    Bind(IDShowScanForm, "@IDShowScanForm$qv");
    Bind(IDStartMonitorizarSucesos, "@IDStartMonitorizarSucesos$qv");
    Bind(IDStopMonitorizarSucesos, "@IDStopMonitorizarSucesos$qv");
    Bind(IDSetNombreBaseImg, "@IDSetNombreBaseImg$qpc");
    Bind(IDGetPathImg, "@IDGetPathImg$qv");
    Bind(IDGetExtImg, "@IDGetExtImg$qv");
    Bind(IDGetData, "@IDGetData$qv");
    Bind(ID_ISO3166_3TOA3, "@ID_ISO3166_3TOA3$qpc");
}

QuorvinHost::~QuorvinHost() { Unload(); }

// Clearing module_ makes a second call do nothing. The bound pointers keep their old addresses and
// must not be called afterwards.
void QuorvinHost::Unload() {
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
}
