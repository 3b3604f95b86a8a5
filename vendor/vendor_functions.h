// The scanner maker's C functions, declared once for both sides of the
// boundary. Every function returns a signed 16-bit status and takes its
// arguments in 32-bit stack slots (C calling convention): text is a pointer
// to zero-terminated Windows-1252, ids, codes, angles and sizes are signed
// 16-bit values, "int" is a 32-bit integer, buffers belong to the caller.
//
// X(name, parameter list, argument list)
#pragma once

// SLIB.DLL: the device.
#define QUORVIN_SLIB_FUNCTIONS(X)                                          \
    X(InitScanLib, (const char* initString), (initString))                 \
    X(SetScanDbgFlag, (int flag), (flag))                                  \
    X(UnInitScanLib, (void), ())                                           \
    X(GetScannerType, (void), ())                                          \
    X(SetScannerColor, (short color), (color))                             \
    X(SetScannerResolution, (short dpi), (dpi))                            \
    X(SetScannerSize, (short height, short width), (height, width))        \
    X(Calibrate, (void), ())                                               \
    X(ResetImage, (void), ())                                              \
    X(ScanBmpFile, (const char* fileName), (fileName))                     \
    X(GetProgress, (void), ())                                             \
    X(SetContinueScan, (int proceed), (proceed))                           \
    X(GetPressedButton, (void), ())

// IMAGECTRL.DLL: rotation, conversion and saving of images.
#define QUORVIN_IMAGECTRL_FUNCTIONS(X)                                     \
    X(InitImageLib, (const char* initString), (initString))                \
    X(SetImgDbgFlag, (int flag), (flag))                                   \
    X(SetJpgQuality, (short quality), (quality))                           \
    X(LoadRotateSave,                                                      \
      (const char* source, short rotation, int toClipboard,                \
       const char* destination),                                           \
      (source, rotation, toClipboard, destination))                        \
    X(ConvertImgFormat,                                                    \
      (const char* source, int option1, int option2,                       \
       const char* destination),                                           \
      (source, option1, option2, destination))

// SOCRDLL.DLL: character recognition engine, only started.
#define QUORVIN_SOCRDLL_FUNCTIONS(X)                                       \
    X(InitOcrLib, (const char* initString, int option), (initString, option))

// IDCARD.DLL: document recognition and the region/country/state catalogue.
#define QUORVIN_IDCARD_FUNCTIONS(X)                                        \
    X(InitIdLib, (const char* initString), (initString))                   \
    X(InitPassportLib, (const char* initString), (initString))             \
    X(SetIdDebugFlag, (int flag), (flag))                                  \
    X(GetFirstRegion, (void), ())                                          \
    X(GetNextRegion, (void), ())                                           \
    X(GetFirstCountryInRegion, (short regionId), (regionId))               \
    X(GetNextCountryInRegion, (short regionId), (regionId))                \
    X(GetFirstStateByCntry, (short countryId), (countryId))                \
    X(GetNextStateByCntry, (short countryId), (countryId))                 \
    X(GetRegionNameById, (short id, char* name), (id, name))               \
    X(GetCntryNameById, (short id, char* name), (id, name))                \
    X(GetStateNameById, (short id, char* name), (id, name))                \
    X(IsStateSupported, (short stateId), (stateId))                        \
    X(SetRegion, (short regionId), (regionId))                             \
    X(DetectStateEx, (const char* image, short* reserved), (image, reserved)) \
    X(ProcessState, (const char* image, short stateId, int option),        \
      (image, stateId, option))                                            \
    X(ProcessPassport, (const char* image, int option), (image, option))   \
    X(GetField, (short index, char* text), (index, text))                  \
    X(GetPassportField, (short index, char* text), (index, text))          \
    X(GetFace, (const char* image, const char* destination, short stateId), \
      (image, destination, stateId))                                       \
    X(GetSignature,                                                        \
      (const char* image, const char* destination, short stateId),         \
      (image, destination, stateId))                                       \
    X(GetPassportFace, (const char* destination), (destination))           \
    X(SetDatesFormat, (short format), (format))                            \
    X(GetCountryByState, (short stateId), (stateId))                       \
    X(GetRegionByCountry, (short countryId), (countryId))

#define QUORVIN_VENDOR_FUNCTIONS(X)                                        \
    QUORVIN_SLIB_FUNCTIONS(X)                                              \
    QUORVIN_IMAGECTRL_FUNCTIONS(X)                                         \
    QUORVIN_SOCRDLL_FUNCTIONS(X)                                           \
    QUORVIN_IDCARD_FUNCTIONS(X)

// Buffer sizes the caller provides.
enum { VendorFieldBufferSize = 255, VendorNameBufferSize = 50 };

// Rotation codes of LoadRotateSave, the two this library passes: the image as
// scanned, and half a turn for passports, which the scanner delivers upside
// down.
enum : short { VendorRotationNone = 0, VendorRotationHalfTurn = 2 };
