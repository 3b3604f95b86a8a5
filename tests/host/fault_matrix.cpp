// Every vendor function the library calls, failing with the codes it can
// answer and with one that no table knows, in the flows that call it: the
// start, the stop, a button press that scans, recognises and extracts, and
// the configuration dialog. Each failure shows its message once with the
// right caption and owner, or none where the flow goes on silently; the
// flow ends, and a clean run right after it still works.
#include <windows.h>

#define QUORVIN_NO_IMPORTS
#include "include/quorvin.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "simulator/sim_control.h"
#include "tests/support/after_scan.h"
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_export.h"
#include "tests/support/quorvin_host.h"
#include "tests/support/scan_window.h"
#include "tests/support/settings_file.h"
#include "tests/support/ui_driver.h"

namespace {

constexpr wchar_t kCaption[] = L"Quorvin";
constexpr wchar_t kNotConfigured[] = L"No se ha podido configurar el scanner correctamente";

// One failing call: the function's `call`-th call in the flow answers
// `code`; the calls before it answer `success` without doing anything.
// `message` is what the user reads, or null where nothing is shown.
struct Fault {
    const char* function;
    int code;
    const wchar_t* message;
    int call = 1;
    int success = 1;
};

void Script(const Fault& fault) {
    std::vector<int> results(fault.call - 1, fault.success);
    results.push_back(fault.code);
    SimQueueResults(fault.function, results.data(), static_cast<int>(results.size()));
}

// The texts of the boxes, for a failure message.
std::wstring Texts(const std::vector<SeenMessageBox>& boxes) {
    std::wstring texts;
    for (const SeenMessageBox& box : boxes) texts += L"\n  \"" + box.text + L"\"";
    return texts;
}

// Whose message box it is.
enum class Owner { kAny, kNone, kScanWindow };

// A button press and what it scans: the document kind the button reads,
// the sample on the tray, and the last vendor call of a clean run.
struct Press {
    int button;
    const char* sample;
    const char* tipoDoc;
    const char* lastCall;
};

constexpr Press kCardPress = {1, "es_id_front", "D", "GetSignature"};
constexpr Press kPassportPress = {2, "es_passport", "P", "ConvertImgFormat"};

class FaultMatrix : public testing::Test {
protected:
    void SetUp() override {
        ResetEnvironment();
        SimSetScanDuration(0);
    }

    // The start a host makes before its first button press.
    void StartForButtons() {
        WriteSetting("Process", "GetFace", "1");
        WriteSetting("Process", "GetSignature", "1");
        WriteSetting("Process", "AutoDetectState", "1");
        host.emplace();
        host->IDInitSystem(nullptr);
        afterScan.ListenTo(*host);
        host->IDSetNombreBaseImg("fault");
        host->IDStartMonitorizarSucesos();
    }

    // Presses the button with the sample on the tray; once `settled` holds
    // and the window is idle, the clerk closes it. Returns the window, or
    // null when none opened or the host's event did not follow.
    HWND PressButton(const Press& press, const std::function<bool()>& settled) {
        SimTrayPut(press.sample);
        const int events = afterScan.calls;
        HWND scanWindow = nullptr;
        bool appeared = DriveScanWindow(
            [&] {
                SimPressButton(press.button);
                PumpMessagesUntil([&] { return afterScan.calls > events; }, 30000);
            },
            [&](ScanWindow& window) {
                scanWindow = window.Handle();
                EXPECT_TRUE(window.WaitUntilSettled(settled));
                EXPECT_TRUE(window.Leave());
            });
        SimTrayClear();
        if (!appeared || afterScan.calls != events + 1) return nullptr;
        return scanWindow;
    }

    // A press with nothing scripted recognises its document silently.
    void ExpectCleanPress(const Press& press, size_t row) {
        boxes.Clear();
        const int last = SimCallCount(press.lastCall);
        ASSERT_TRUE(PressButton(press, [&] { return SimCallCount(press.lastCall) > last; }))
            << "row " << row << ": the clean press after it";
        const TIdData* data = host->IDGetData();
        ASSERT_NE(data, nullptr) << "row " << row << ": the clean press after it";
        EXPECT_STREQ(QuorvinStringText(data->TipoDoc), press.tipoDoc) << "row " << row;
        EXPECT_TRUE(boxes.Seen().empty()) << "row " << row << ": the clean press" << Texts(boxes.Seen());
    }

    // Runs one press per fault, each followed by a clean press.
    void RunPresses(const Press& press, const Fault* faults, size_t count, Owner owner,
                    const wchar_t* followUp = nullptr) {
        StartForButtons();
        for (size_t i = 0; i < count; ++i) {
            const Fault& fault = faults[i];
            boxes.Clear();
            const int calls = SimCallCount(fault.function);
            Script(fault);
            HWND scanWindow = PressButton(
                press, [&] { return SimCallCount(fault.function) >= calls + fault.call; });
            SimClearResult(fault.function);
            ASSERT_TRUE(scanWindow) << "row " << i << ": " << fault.function << " " << fault.code;
            ExpectShown(fault, i, owner, scanWindow, followUp);
            ExpectCleanPress(press, i);
        }
    }

    // The row's message, once, then `followUp` when given; nothing else.
    void ExpectShown(const Fault& fault, size_t row, Owner owner, HWND scanWindow,
                     const wchar_t* followUp, size_t before = 0) {
        std::vector<SeenMessageBox> seen = boxes.Seen();
        std::vector<std::wstring> expected;
        if (fault.message) expected.push_back(fault.message);
        if (fault.message && followUp) expected.push_back(followUp);
        ASSERT_EQ(seen.size(), before + expected.size())
            << "row " << row << ": " << fault.function << " " << fault.code << Texts(seen);
        for (size_t k = 0; k < expected.size(); ++k) {
            const SeenMessageBox& box = seen[before + k];
            EXPECT_EQ(box.text, expected[k]) << "row " << row << " box " << k;
            EXPECT_EQ(box.caption, kCaption) << "row " << row << " box " << k;
            EXPECT_EQ(box.icon, UINT(MB_ICONERROR)) << "row " << row << " box " << k;
        }
        if (!fault.message) return;
        if (owner == Owner::kNone) {
            EXPECT_EQ(seen[before].owner, nullptr) << "row " << row;
        } else if (owner == Owner::kScanWindow) {
            EXPECT_EQ(seen[before].owner, scanWindow) << "row " << row;
        }
        // What the window itself adds is in front of it.
        if (followUp) {
            EXPECT_EQ(seen[before + 1].owner, scanWindow) << "row " << row;
        }
    }

    AfterScanLog afterScan;  // outlives the host that calls it
    MessageBoxWatcher boxes;
    std::optional<QuorvinHost> host;
};

TEST_F(FaultMatrix, AFailedStartShowsItsCodeAndTheNextLoadStarts) {
    const Fault rows[] = {
        /* 0 */ {"InitScanLib", -4, L"ERROR -4: El scanner no está conectado al PC\r\rPor favor conéctelo y reinicie la aplicación"},
        /* 1 */ {"InitScanLib", -14, L"ERROR -14: El driver del scanner no está debidamente instalado\r\rPor favor instale el driver y reinicie la aplicación"},
        /* 2 */ {"InitScanLib", -19, L"ERROR -19: La librería está siendo usada por otra aplicación"},
        /* 3 */ {"InitScanLib", -77, L"ERROR -77: "},
        /* 4 */ {"InitImageLib", -12, L"ERROR -12: No hay memoria suficiente para crear imagen temporal"},
        /* 5 */ {"InitImageLib", -77, L"ERROR -77: "},
        /* 6 */ {"InitOcrLib", -77, L"ERROR -77: "},
        /* 7 */ {"InitIdLib", -77, L"ERROR -77: "},
        /* 8 */ {"InitPassportLib", -77, L"ERROR -77: "},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        boxes.Clear();
        Script(rows[i]);
        host.emplace();
        host->IDInitSystem(nullptr);
        SimClearResult(rows[i].function);
        ExpectShown(rows[i], i, Owner::kAny, nullptr, nullptr);
        host.reset();
        // The scanner library is stopped when it started, the rest has no stop.
        const bool scannerStarted = std::string(rows[i].function) != "InitScanLib";
        EXPECT_EQ(SimCallCount("UnInitScanLib"), scannerStarted ? 1 : 0) << "row " << i;

        boxes.Clear();
        const int started = SimCallCount("InitPassportLib");
        host.emplace();
        host->IDInitSystem(nullptr);
        EXPECT_EQ(SimCallCount("InitPassportLib"), started + 1) << "row " << i << ": the next load";
        host.reset();
        EXPECT_EQ(SimCallCount("UnInitScanLib"), scannerStarted ? 2 : 1) << "row " << i;
        EXPECT_TRUE(boxes.Seen().empty()) << "row " << i;
        SimReset();
    }
}

TEST_F(FaultMatrix, AFailedStopShowsItsCodeAndTheNextLoadStarts) {
    const Fault rows[] = {
        /* 0 */ {"UnInitScanLib", -2, L"ERROR -2: Fallo general en el scanner"},
        /* 1 */ {"UnInitScanLib", -15, L"ERROR -15: El scanner está ocupado"},
        /* 2 */ {"UnInitScanLib", -18, L"ERROR -18: Librería no inicializada"},
        /* 3 */ {"UnInitScanLib", -77, L"ERROR -77: "},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        boxes.Clear();
        host.emplace();
        host->IDInitSystem(nullptr);
        Script(rows[i]);
        host.reset();
        ExpectShown(rows[i], i, Owner::kAny, nullptr, nullptr);

        boxes.Clear();
        SimReset();
        host.emplace();
        host->IDInitSystem(nullptr);
        EXPECT_EQ(SimCallCount("InitPassportLib"), 1) << "row " << i << ": the next load";
        host.reset();
        EXPECT_TRUE(boxes.Seen().empty()) << "row " << i;
    }
}

TEST_F(FaultMatrix, RefusedScannerSettingsStopThePressBeforeTheScan) {
    const Fault rows[] = {
        /* 0 */ {"SetScannerColor", -130, L"ERROR -130: Tipo de color incorrecto"},
        /* 1 */ {"SetScannerColor", -15, L"ERROR -15: El scanner está ocupado"},
        /* 2 */ {"SetScannerColor", -77, L"ERROR -77: "},
        /* 3 */ {"SetScannerResolution", -131, L"ERROR -131: Resolución incorrecta"},
        /* 4 */ {"SetScannerResolution", -4, L"ERROR -4: El scanner no está conectado al PC\r\rPor favor conéctelo y reinicie la aplicación"},
        /* 5 */ {"SetScannerResolution", -77, L"ERROR -77: "},
        /* 6 */ {"SetScannerSize", -109, L"ERROR -109: Parámetro incorrecto"},
        /* 7 */ {"SetScannerSize", -18, L"ERROR -18: Librería no inicializada"},
        /* 8 */ {"SetScannerSize", -77, L"ERROR -77: "},
    };
    RunPresses(kCardPress, rows, std::size(rows), Owner::kAny, kNotConfigured);
}

TEST_F(FaultMatrix, AFailedScanIsReportedFromTheScanThreadThenByTheRotation) {
    const Fault rows[] = {
        /* 0 */ {"ScanBmpFile", -4, L"ERROR -4: El scanner no está conectado al PC\r\rPor favor conéctelo y reinicie la aplicación"},
        /* 1 */ {"ScanBmpFile", -5, L"ERROR -5: Error de hardware"},
        /* 2 */ {"ScanBmpFile", -6, L"ERROR -6: Error de alimentación de papel"},
        /* 3 */ {"ScanBmpFile", -8, L"ERROR -8: No hay ningún documento en la bandeja"},
        /* 4 */ {"ScanBmpFile", -9, L"ERROR -9: Atasco de papel"},
        /* 5 */ {"ScanBmpFile", -10, L"ERROR -10: Error E/S en sistema de ficheros"},
        /* 6 */ {"ScanBmpFile", -12, L"ERROR -12: No hay memoria suficiente para crear imagen temporal"},
        /* 7 */ {"ScanBmpFile", -15, L"ERROR -15: El scanner está ocupado"},
        /* 8 */ {"ScanBmpFile", -77, L"ERROR -77: "},
    };
    // The window still turns the image the device holds, which fails too.
    RunPresses(kCardPress, rows, std::size(rows), Owner::kNone, L"ERROR -132: Imagen interna errónea");
}

TEST_F(FaultMatrix, CardImageAndRecognitionFaultsAreOwnedByTheScanWindow) {
    const Fault rows[] = {
        // The upright image for the window, through the clipboard.
        /* 0 */ {"LoadRotateSave", -105, L"ERROR -105: Error copiando al portapapeles", 1, 0},
        /* 1 */ {"LoadRotateSave", -132, L"ERROR -132: Imagen interna errónea", 1, 0},
        /* 2 */ {"LoadRotateSave", -77, L"ERROR -77: ", 1, 0},
        /* 3 */ {"DetectStateEx", -2, L"ERROR -2: Estado no soportado"},
        /* 4 */ {"DetectStateEx", -8, L"ERROR -8: País no inicializado"},
        /* 5 */ {"DetectStateEx", -15, L"ERROR -15: Estado no reconocido"},
        /* 6 */ {"DetectStateEx", -19, L"ERROR -19: Autodetección no soportada"},
        /* 7 */ {"DetectStateEx", -77, L"ERROR -77: "},
        /* 8 */ {"ProcessState", -2, L"ERROR -2: Estado no soportado"},
        /* 9 */ {"ProcessState", -10, L"ERROR -10: Estado no inicializado"},
        /* 10 */ {"ProcessState", -15, L"ERROR -15: Estado no reconocido"},
        /* 11 */ {"ProcessState", -77, L"ERROR -77: "},
    };
    RunPresses(kCardPress, rows, std::size(rows), Owner::kScanWindow);
}

TEST_F(FaultMatrix, CardImageSavingFaultsAreOwnedByTheScanWindow) {
    const Fault rows[] = {
        // Saving the document image: the quality, then the file.
        /* 0 */ {"SetJpgQuality", -109, L"ERROR -109: Parámetro incorrecto", 1, 0},
        /* 1 */ {"SetJpgQuality", -77, L"ERROR -77: ", 1, 0},
        /* 2 */ {"LoadRotateSave", -100, L"ERROR -100: Error abriendo fichero", 2, 0},
        /* 3 */ {"LoadRotateSave", -103, L"ERROR -103: Destino incorrecto", 2, 0},
        /* 4 */ {"LoadRotateSave", -104, L"ERROR -104: Error almacenando en fichero", 2, 0},
        /* 5 */ {"LoadRotateSave", -77, L"ERROR -77: ", 2, 0},
    };
    RunPresses(kCardPress, rows, std::size(rows), Owner::kScanWindow);
}

TEST_F(FaultMatrix, CardFaceAndSignatureFaultsAreOwnedByTheScanWindow) {
    const Fault rows[] = {
        // The face and the signature, each after its own quality setting.
        /* 0 */ {"SetJpgQuality", -109, L"ERROR -109: Parámetro incorrecto", 2, 0},
        /* 1 */ {"SetJpgQuality", -77, L"ERROR -77: ", 3, 0},
        /* 2 */ {"GetFace", -3, L"ERROR -3: Parámetro incorrecto"},
        /* 3 */ {"GetFace", -12, L"ERROR -12: No se puede eliminar la imagen destino"},
        /* 4 */ {"GetFace", -13, L"ERROR -13: No se puede copiar en el fichero de destino"},
        /* 5 */ {"GetFace", -14, nullptr},
        /* 6 */ {"GetFace", -77, L"ERROR -77: "},
        /* 7 */ {"GetSignature", -3, L"ERROR -3: Parámetro incorrecto"},
        /* 8 */ {"GetSignature", -13, L"ERROR -13: No se puede copiar en el fichero de destino"},
        /* 9 */ {"GetSignature", -14, nullptr},
        /* 10 */ {"GetSignature", -77, L"ERROR -77: "},
    };
    RunPresses(kCardPress, rows, std::size(rows), Owner::kScanWindow);
}

TEST_F(FaultMatrix, CardImageClearingFaultsPassSilently) {
    const Fault rows[] = {
        // Clearing the device's image, on opening and before the scan.
        /* 0 */ {"ResetImage", -2, nullptr},
        /* 1 */ {"ResetImage", -18, nullptr, 2},
        /* 2 */ {"ResetImage", -77, nullptr, 2},
    };
    RunPresses(kCardPress, rows, std::size(rows), Owner::kScanWindow);
}

TEST_F(FaultMatrix, PassportRecognitionFaultsAreOwnedByTheScanWindowOrPassSilently) {
    const Fault rows[] = {
        // The half turn before recognition is not reported itself: the
        // recognition goes on and cannot read the passport upside down.
        /* 0 */ {"LoadRotateSave", -101, L"ERROR -15: Estado no reconocido", 2, 0},
        /* 1 */ {"LoadRotateSave", -132, L"ERROR -15: Estado no reconocido", 2, 0},
        /* 2 */ {"LoadRotateSave", -77, L"ERROR -15: Estado no reconocido", 2, 0},
        /* 3 */ {"ProcessPassport", -3, L"ERROR -3: Parámetro incorrecto"},
        /* 4 */ {"ProcessPassport", -5, L"ERROR -5: Error abriendo fichero"},
        /* 5 */ {"ProcessPassport", -132, L"ERROR -132: Imagen interna errónea"},
        /* 6 */ {"ProcessPassport", -77, L"ERROR -77: "},
    };
    RunPresses(kPassportPress, rows, std::size(rows), Owner::kScanWindow);
}

TEST_F(FaultMatrix, PassportFaceAndConversionFaultsAreOwnedByTheScanWindowOrPassSilently) {
    const Fault rows[] = {
        // The face, then the conversion of the saved images.
        /* 0 */ {"GetPassportFace", -40, L"ERROR -40: Parámetro incorrecto"},
        /* 1 */ {"GetPassportFace", -41, L"ERROR -41: No se puede eliminar la imagen destino"},
        /* 2 */ {"GetPassportFace", -42, L"ERROR -42: No se puede copiar en el fichero de destino"},
        /* 3 */ {"GetPassportFace", -43, nullptr},
        /* 4 */ {"GetPassportFace", -77, L"ERROR -77: "},
        /* 5 */ {"ConvertImgFormat", -16, nullptr, 1, 0},
        /* 6 */ {"ConvertImgFormat", -100, nullptr, 1, 0},
        /* 7 */ {"ConvertImgFormat", -77, nullptr, 1, 0},
    };
    RunPresses(kPassportPress, rows, std::size(rows), Owner::kScanWindow);
}

// The configuration dialog's scanner actions.
class DialogFaults : public FaultMatrix {
protected:
    void Press(const wchar_t* tool) {
        DriveModalExport(host->IDConfigurar, L"Configuración Scanner", [&](HWND window) {
            const size_t before = boxes.Seen().size();
            ASSERT_TRUE(ui::Click(ui::FindToolButton(window, tool)));
            ASSERT_TRUE(boxes.WaitFor(before + 1));
            // Whatever follows comes at once.
            boxes.WaitFor(before + 3, 500);
        });
    }
};

TEST_F(DialogFaults, AFailedCalibrationShowsItsCodeAfterTheQuestion) {
    const Fault rows[] = {
        /* 0 */ {"Calibrate", -4, L"ERROR -4: El scanner no está conectado al PC\r\rPor favor conéctelo y reinicie la aplicación"},
        /* 1 */ {"Calibrate", -5, L"ERROR -5: Error de hardware"},
        /* 2 */ {"Calibrate", -9, L"ERROR -9: Atasco de papel"},
        /* 3 */ {"Calibrate", -15, L"ERROR -15: El scanner está ocupado"},
        /* 4 */ {"Calibrate", -77, L"ERROR -77: "},
    };
    host.emplace();
    host->IDInitSystem(nullptr);
    for (size_t i = 0; i < std::size(rows); ++i) {
        boxes.Clear();
        Script(rows[i]);
        boxes.Answer({IDYES});
        Press(L"Calibrar");
        ExpectShown(rows[i], i, Owner::kAny, nullptr, nullptr, 1);

        boxes.Clear();
        boxes.Answer({IDYES});
        Press(L"Calibrar");
        std::vector<SeenMessageBox> seen = boxes.Seen();
        ASSERT_EQ(seen.size(), 2u) << "row " << i << ": the calibration after it";
        EXPECT_EQ(seen[1].text, L"El proceso de calibración ha finalizado correctamente") << "row " << i;
    }
}

TEST_F(DialogFaults, AFailedModelQueryShowsOnlyItsCode) {
    const Fault rows[] = {
        /* 0 */ {"GetScannerType", -1, L"ERROR -1: El scanner no es válido"},
        /* 1 */ {"GetScannerType", -4, L"ERROR -4: El scanner no está conectado al PC\r\rPor favor conéctelo y reinicie la aplicación"},
        /* 2 */ {"GetScannerType", -14, L"ERROR -14: El driver del scanner no está debidamente instalado\r\rPor favor instale el driver y reinicie la aplicación"},
        /* 3 */ {"GetScannerType", -18, L"ERROR -18: Librería no inicializada"},
        /* 4 */ {"GetScannerType", -77, L"ERROR -77: "},
    };
    host.emplace();
    host->IDInitSystem(nullptr);
    for (size_t i = 0; i < std::size(rows); ++i) {
        boxes.Clear();
        Script(rows[i]);
        Press(L"Información Scanner");
        ExpectShown(rows[i], i, Owner::kAny, nullptr, nullptr);

        boxes.Clear();
        Press(L"Información Scanner");
        std::vector<SeenMessageBox> seen = boxes.Seen();
        ASSERT_EQ(seen.size(), 1u) << "row " << i << ": the query after it";
        EXPECT_EQ(seen[0].text.rfind(L"El Scanner conectado al sistema es: ", 0), 0u) << "row " << i;
    }
}

}  // namespace
