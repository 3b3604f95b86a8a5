#include "api/exports.h"

#include "api/engine.h"

namespace {
char kEmptyText[] = "";
}

void IDInitSystem(char*) {
    if (Engine) return;
    Engine = new TMerivox;
    Engine->StartLibraries();
}

void IDConfigurar() {}

void IDSetAfterScanEvent(TNotifyEvent event) {
    if (!Engine) return;
    Engine->OnAfterScan = event.IsSet() ? event : TNotifyEvent{};
}

void IDShowScanForm() {}

void IDStartMonitorizarSucesos() {
    if (Engine) Engine->StartMonitoring();
}

void IDStopMonitorizarSucesos() {
    if (Engine) Engine->StopMonitoring();
}

void IDSetNombreBaseImg(char* baseName) {
    if (Engine) Engine->ImgBaseName = baseName ? baseName : "";
}

char* IDGetPathImg() { return kEmptyText; }

char* IDGetExtImg() { return kEmptyText; }

TIdData* IDGetData() { return nullptr; }

int ID_ISO3166_3TOA3(char*) { return -1; }
