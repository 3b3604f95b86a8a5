// The scanner maker's functions as this library imports them.
#pragma once
#include "vendor/vendor_functions.h"

extern "C" {
#define QUORVIN_DECLARE_IMPORT(name, params, args) \
    __declspec(dllimport) short __cdecl name params;
QUORVIN_VENDOR_FUNCTIONS(QUORVIN_DECLARE_IMPORT)
#undef QUORVIN_DECLARE_IMPORT
}
