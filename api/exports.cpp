#include "api/exports.h"

#include "api/engine.h"
#include "config/config_merivox.h"

namespace {
char kEmptyText[] = "";
}

void IDInitSystem(char*) {
    if (Engine) return;
    Engine = new TMerivox;
    Engine->LoadRegions();
    Engine->StartLibraries();
}

void IDConfigurar() {
    if (Engine) Engine->Configure();
}

void IDSetAfterScanEvent(TNotifyEvent event) {
    if (!Engine) return;
    Engine->OnAfterScan = event.IsSet() ? event : TNotifyEvent{};
}

void IDShowScanForm() {
    if (Engine) Engine->ShowScanForm();
}

void IDStartMonitorizarSucesos() {
    if (Engine && Engine->Config->ActivarSucesosBotones) Engine->StartMonitoring();
}

void IDStopMonitorizarSucesos() {
    if (Engine) Engine->StopMonitoring();
}

void IDSetNombreBaseImg(char* baseName) {
    if (Engine) Engine->ImgBaseName = baseName ? baseName : "";
}

// Points into the setting's characters: valid until the setting changes.
char* IDGetPathImg() { return Engine ? Engine->Config->IMGPath.data() : kEmptyText; }

char* IDGetExtImg() { return Engine ? Engine->Config->IMGFormat.data() : kEmptyText; }

TIdData* IDGetData() { return Engine ? Engine->GetData() : nullptr; }

int ID_ISO3166_3TOA3(char* code) {
    return Engine ? Engine->CountryCodeFromIso3(code ? code : "") : -1;
}
