#include "api/exports.h"

#include "api/engine.h"
#include "config/config_merivox.h"

namespace {

char kEmptyText[] = "";

// An export's work. The host may be written in a language that knows no
// C++ exceptions, and one crossing the boundary would end it: an exception
// ends the work, and the export returns `failure`.
template <typename Result, typename Work>
Result Guarded(Result failure, Work work) noexcept {
    try {
        return work();
    } catch (...) {
        return failure;
    }
}

template <typename Work>
void Guarded(Work work) noexcept {
    try {
        work();
    } catch (...) {
    }
}

}  // namespace

void IDInitSystem(char*) {
    Guarded([] {
        if (Engine) return;
        Engine = new TMerivox;
        Engine->LoadRegions();
        Engine->StartLibraries();
    });
}

void IDConfigurar() {
    Guarded([] {
        if (Engine) Engine->Configure();
    });
}

void IDSetAfterScanEvent(TNotifyEvent event) {
    if (!Engine) return;
    Engine->OnAfterScan = event.IsSet() ? event : TNotifyEvent{};
}

void IDShowScanForm() {
    Guarded([] {
        if (Engine) Engine->ShowScanForm();
    });
}

void IDStartMonitorizarSucesos() {
    Guarded([] {
        if (Engine && Engine->Config->ActivarSucesosBotones) Engine->StartMonitoring();
    });
}

void IDStopMonitorizarSucesos() {
    Guarded([] {
        if (Engine) Engine->StopMonitoring();
    });
}

void IDSetNombreBaseImg(char* baseName) {
    Guarded([baseName] {
        if (Engine) Engine->ImgBaseName = baseName ? baseName : "";
    });
}

// Points into the setting's characters: valid until the setting changes.
char* IDGetPathImg() { return Engine ? Engine->Config->IMGPath.data() : kEmptyText; }

char* IDGetExtImg() { return Engine ? Engine->Config->IMGFormat.data() : kEmptyText; }

TIdData* IDGetData() { return Engine ? Engine->GetData() : nullptr; }

int ID_ISO3166_3TOA3(char* code) {
    return Guarded(-1, [code] {
        return Engine ? Engine->CountryCodeFromIso3(code ? code : "") : -1;
    });
}
