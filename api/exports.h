// The eleven functions a host binds, under their decorated export names.
#pragma once
#include "api/notify_event.h"

struct TIdData;

#define QUORVIN_EXPORT(decorated) __asm__(decorated)

extern "C" {
void IDInitSystem(char* reserved) QUORVIN_EXPORT("@IDInitSystem$qpc");
void IDConfigurar() QUORVIN_EXPORT("@IDConfigurar$qv");
void IDSetAfterScanEvent(TNotifyEvent event)
    QUORVIN_EXPORT("@IDSetAfterScanEvent$qynpqqrp14System@TObject$v");
void IDShowScanForm() QUORVIN_EXPORT("@IDShowScanForm$qv");
void IDStartMonitorizarSucesos() QUORVIN_EXPORT("@IDStartMonitorizarSucesos$qv");
void IDStopMonitorizarSucesos() QUORVIN_EXPORT("@IDStopMonitorizarSucesos$qv");
void IDSetNombreBaseImg(char* baseName) QUORVIN_EXPORT("@IDSetNombreBaseImg$qpc");
char* IDGetPathImg() QUORVIN_EXPORT("@IDGetPathImg$qv");
char* IDGetExtImg() QUORVIN_EXPORT("@IDGetExtImg$qv");
TIdData* IDGetData() QUORVIN_EXPORT("@IDGetData$qv");
int ID_ISO3166_3TOA3(char* code) QUORVIN_EXPORT("@ID_ISO3166_3TOA3$qpc");
}
