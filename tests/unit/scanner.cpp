// The scanner settings object and its scan thread, on the simulated device:
// settings, model, flags through real scans, monitoring around a scan and
// the completion handed to the user-interface thread.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "api/application.h"
#include "api/engine.h"
#include "scan/scanner.h"
#include "scan/timer_buttons.h"
#include "simulator/sim_control.h"
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"
#include "tests/support/message_pump.h"
#include "tests/support/sample_page.h"
#include "tests/support/sim_log.h"

namespace {

const char kSample[] = "scanner-test-page";

DWORD LastThreadOf(const char* function) {
    DWORD thread = 0;
    for (int i = 0; i < SimLogSize(); ++i) {
        char name[64] = {};
        unsigned long id = 0;
        SimLogEntry(i, name, sizeof name, nullptr, 0, &id);
        if (std::string(name) == function) thread = id;
    }
    return thread;
}

struct Flags {
    bool busy, continueScan, cancelled, imageReady;
};

Flags FlagsOf(const TScanner& scanner) {
    return {scanner.Busy, scanner.ContinueScan, scanner.Cancelled, scanner.ImageReady};
}

void ExpectFlags(const TScanner& scanner, Flags expected, const char* state) {
    Flags got = FlagsOf(scanner);
    EXPECT_EQ(got.busy, expected.busy) << state << ": Busy";
    EXPECT_EQ(got.continueScan, expected.continueScan) << state << ": ContinueScan";
    EXPECT_EQ(got.cancelled, expected.cancelled) << state << ": Cancelled";
    EXPECT_EQ(got.imageReady, expected.imageReady) << state << ": ImageReady";
}

// What a scan window does with the completion.
struct CompletionWindow {
    TMerivox* engine = nullptr;
    int calls = 0;
    DWORD thread = 0;
    bool monitoringAtCall = false;
    bool busyAtCall = true;

    void ScanDone() {
        ++calls;
        thread = GetCurrentThreadId();
        monitoringAtCall = engine->Monitoring;
        busyAtCall = engine->Scanner->Busy;
    }
};

class ScannerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Application::SetTitle(L"Quorvin");
        WriteSamplePage(kSample, 170, 110, {200, 100, 50}, {255, 255, 255});
    }
    static void TearDownTestSuite() { RemoveSamplePage(kSample); }

    void SetUp() override {
        ResetEnvironment();
        SimSetScanDuration(150);
        engine = std::make_unique<TMerivox>();
        ASSERT_TRUE(engine->StartLibraries());
        scanner = engine->Scanner;
        SimClearLog();
    }

    void TearDown() override {
        engine->StopMonitoring();
        engine.reset();
    }

    // The scan window's waiting loop, then the end of the scan thread and
    // the work it handed to this thread.
    void WaitForScan() {
        ASSERT_TRUE(PumpMessagesUntil([&] {
            scanner->ReadProgress();
            return !scanner->ContinueScan;
        })) << "the scan did not end";
        WaitForScanThread();
    }

    void WaitForScanThread() {
        ASSERT_TRUE(PumpMessagesUntil([&] { return !scanner->Busy; }));
        HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, LastThreadOf("ScanBmpFile"));
        if (thread) {
            EXPECT_TRUE(PumpMessagesUntil(
                [&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }))
                << "the scan thread did not end";
            CloseHandle(thread);
        }
        PumpMessagesFor(0);
    }

    void Scan() {
        SimTrayPut(kSample);
        scanner->StartScan("");
        WaitForScan();
    }

    MessageBoxWatcher boxes;
    std::unique_ptr<TMerivox> engine;
    TScanner* scanner = nullptr;
};

TEST_F(ScannerTest, SendsTheSizeHeightFirstInHundredthsOfAnInch) {
    const struct {
        short widthMm, heightMm;
        const char* sent;
    } rows[] = {
        /* 0 */ {85, 55, "216, 334"},
        /* 1 */ {145, 85, "334, 570"},
        /* 2 */ {134, 61, "240, 527"},  // 240.157 and 527.558, truncated
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SimClearLog();
        EXPECT_TRUE(scanner->SetSize(rows[i].widthMm, rows[i].heightMm)) << "row " << i;
        EXPECT_EQ(ArgumentsOf("SetScannerSize"), std::vector<std::string>{rows[i].sent}) << "row " << i;
    }
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ScannerTest, NamesTheFourModelsAndReportsAnyOtherCodeOnce) {
    const struct {
        int code;
        const char* name;
        const wchar_t* box;  // nullptr: none
    } rows[] = {
        /* 0 */ {1, "Orvane 600", nullptr},
        /* 1 */ {2, "Orvane 800", nullptr},
        /* 2 */ {3, "Orvane 800N", nullptr},
        /* 3 */ {4, "Orvane 1000", nullptr},
        /* 4 */ {0, "", L"ERROR 0: "},
        /* 5 */ {5, "", L"ERROR 5: "},
        /* 6 */ {-4, "", L"ERROR -4: El scanner no está conectado al PC\r\rPor favor conéctelo y reinicie la aplicación"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        boxes.Clear();
        if (rows[i].code == -4)
            SimSetDeviceFault(-4);
        else
            SimSetScannerModel(rows[i].code);
        EXPECT_EQ(scanner->GetModelName(), rows[i].name) << "row " << i;
        auto seen = boxes.Seen();
        if (!rows[i].box) {
            EXPECT_TRUE(seen.empty()) << "row " << i;
            continue;
        }
        ASSERT_EQ(seen.size(), 1u) << "row " << i;
        EXPECT_EQ(seen[0].text, rows[i].box) << "row " << i;
        EXPECT_EQ(seen[0].caption, L"Quorvin") << "row " << i;
        EXPECT_EQ(seen[0].icon, static_cast<UINT>(MB_ICONERROR)) << "row " << i;
    }
}

// Run in order, as a document prepares the scanner: a refused setting does
// not keep the next ones from the device.
TEST_F(ScannerTest, ReportsEachRefusedSettingOnceAndGoesOn) {
    enum Operation { kColor, kResolution, kSize, kCalibration };
    const struct {
        Operation operation;
        short a, b;
        int fault;
        const wchar_t* box;  // nullptr: accepted
    } rows[] = {
        /* 0 */ {kColor, 0, 0, 0, L"ERROR -130: Tipo de color incorrecto"},
        /* 1 */ {kResolution, 300, 0, 0, nullptr},
        /* 2 */ {kSize, 85, 55, 0, nullptr},
        /* 3 */ {kColor, 5, 0, 0, L"ERROR -130: Tipo de color incorrecto"},
        /* 4 */ {kColor, 1, 0, 0, nullptr},
        /* 5 */ {kColor, 4, 0, 0, nullptr},
        /* 6 */ {kResolution, 99, 0, 0, L"ERROR -131: Resolución incorrecta"},
        /* 7 */ {kResolution, 601, 0, 0, L"ERROR -131: Resolución incorrecta"},
        /* 8 */ {kResolution, 100, 0, 0, nullptr},
        /* 9 */ {kResolution, 600, 0, 0, nullptr},
        /* 10 */ {kSize, 0, 55, 0, L"ERROR -109: Parámetro incorrecto"},
        /* 11 */ {kSize, 85, 200, 0, L"ERROR -109: Parámetro incorrecto"},
        /* 12 */ {kSize, 152, 152, 0, nullptr},  // 598 by 598
        /* 13 */ {kCalibration, 0, 0, 0, nullptr},
        /* 14 */ {kCalibration, 0, 0, -4, L"ERROR -4: El scanner no está conectado al PC\r\rPor favor conéctelo y reinicie la aplicación"},
        /* 15 */ {kColor, 2, 0, -4, L"ERROR -4: El scanner no está conectado al PC\r\rPor favor conéctelo y reinicie la aplicación"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        boxes.Clear();
        SimSetDeviceFault(row.fault);
        bool result = false;
        switch (row.operation) {
        case kColor: result = scanner->SetColor(row.a); break;
        case kResolution: result = scanner->SetResolution(row.a); break;
        case kSize: result = scanner->SetSize(row.a, row.b); break;
        case kCalibration: result = scanner->RunCalibration(); break;
        }
        EXPECT_EQ(result, row.box == nullptr) << "row " << i;
        auto seen = boxes.Seen();
        if (!row.box) {
            EXPECT_TRUE(seen.empty()) << "row " << i;
            continue;
        }
        ASSERT_EQ(seen.size(), 1u) << "row " << i;
        EXPECT_EQ(seen[0].text, row.box) << "row " << i;
    }
    EXPECT_EQ(ArgumentsOf("SetScannerColor").size(), 5u);
    EXPECT_EQ(ArgumentsOf("SetScannerResolution").size(), 5u);
    EXPECT_EQ(ArgumentsOf("SetScannerSize").size(), 4u);
    EXPECT_EQ(SimCalibrated(), 1);
}

TEST_F(ScannerTest, ReadProgressPassesOnWhateverTheDeviceAnswers) {
    const int answers[] = {-5, 250, 0};
    SimQueueResults("GetProgress", answers, 3);
    for (int answer : answers) EXPECT_EQ(scanner->ReadProgress(), answer);
}

TEST_F(ScannerTest, ClearImageDiscardsTheWorkingImageAndFailsSilently) {
    Scan();
    ASSERT_EQ(SimWorkingImage(nullptr, nullptr, nullptr, 0), 1);
    EXPECT_TRUE(scanner->ClearImage());
    EXPECT_EQ(SimWorkingImage(nullptr, nullptr, nullptr, 0), 0);

    SimSetResult("ResetImage", -2);
    EXPECT_FALSE(scanner->ClearImage());
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ScannerTest, FlagsFollowARealScan) {
    ExpectFlags(*scanner, {false, true, false, false}, "constructed");
    ASSERT_TRUE(scanner->SetColor(4) && scanner->SetResolution(200) && scanner->SetSize(85, 55));
    SimSetScanDuration(600);
    SimTrayPut(kSample);

    scanner->StartScan("");
    ExpectFlags(*scanner, {true, true, false, false}, "scanning");
    short highest = 0, lowest = 100;
    ASSERT_TRUE(PumpMessagesUntil([&] {
        short progress = scanner->ReadProgress();
        highest = std::max(highest, progress);
        if (SimScanning()) lowest = std::min(lowest, progress);
        return !scanner->ContinueScan;
    }));
    EXPECT_TRUE(scanner->ImageReady) << "ImageReady is final once ContinueScan is false";
    WaitForScanThread();
    ExpectFlags(*scanner, {false, false, false, true}, "finished");

    EXPECT_LT(lowest, 50);
    EXPECT_EQ(highest, 100);
    int width = 0, height = 0;
    char sample[64] = {};
    ASSERT_EQ(SimWorkingImage(&width, &height, sample, sizeof sample), 1);
    EXPECT_STREQ(sample, kSample);
    EXPECT_EQ(width, 334 * 200 / 100);
    EXPECT_EQ(height, 216 * 200 / 100);
    EXPECT_EQ(ArgumentsOf("ScanBmpFile"), std::vector<std::string>{"\"\""});
    EXPECT_NE(LastThreadOf("ScanBmpFile"), GetCurrentThreadId());
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ScannerTest, CancelDuringTheDeviceCallGivesUpTheScan) {
    SimSetScanDuration(5000);
    SimTrayPut(kSample);
    scanner->StartScan("");
    ASSERT_TRUE(PumpMessagesUntil([] { return SimScanning() == 1; }));

    scanner->CancelScan();
    ExpectFlags(*scanner, {true, false, true, false}, "cancel requested");
    EXPECT_EQ(ArgumentsOf("SetContinueScan"), std::vector<std::string>{"0"});
    EXPECT_EQ(LastThreadOf("SetContinueScan"), GetCurrentThreadId());

    WaitForScanThread();
    ExpectFlags(*scanner, {false, false, true, false}, "finished");
    auto seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, L"ERROR -7: Se ha cancelado el proceso de escaneado");
    EXPECT_EQ(seen[0].owner, nullptr);
    EXPECT_EQ(seen[0].thread, LastThreadOf("ScanBmpFile"));
    EXPECT_EQ(SimTraySize(), 1) << "the page stays in the tray";
}

TEST_F(ScannerTest, ACancelledScanWhoseDeviceCallStillSucceedsHasItsImage) {
    SimSetScanDuration(1000);
    SimSetIgnoreCancel(1);
    SimTrayPut(kSample);
    scanner->StartScan("");
    ASSERT_TRUE(PumpMessagesUntil([] { return SimScanning() == 1; }));
    scanner->CancelScan();
    WaitForScanThread();
    ExpectFlags(*scanner, {false, false, true, true}, "finished");
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ScannerTest, AFailedScanIsReportedFromTheScanThreadWithoutOwner) {
    const struct {
        const char* tray;  // nullptr: empty
        int fault;
        const wchar_t* box;
    } rows[] = {
        /* 0 */ {nullptr, 0, L"ERROR -8: No hay ningún documento en la bandeja"},
        /* 1 */ {kSample, -9, L"ERROR -9: Atasco de papel"},
        /* 2 */ {kSample, -4, L"ERROR -4: El scanner no está conectado al PC\r\rPor favor conéctelo y reinicie la aplicación"},
        /* 3 */ {"no-such-sample", 0, L"ERROR -10: Error E/S en sistema de ficheros"},
    };
    CompletionWindow window{engine.get()};
    scanner->OnScanDone.Register<&CompletionWindow::ScanDone>(&window);
    for (size_t i = 0; i < std::size(rows); ++i) {
        boxes.Clear();
        SimTrayClear();
        if (rows[i].tray) SimTrayPut(rows[i].tray);
        SimSetDeviceFault(rows[i].fault);
        scanner->StartScan("");
        WaitForScan();
        ExpectFlags(*scanner, {false, false, false, false}, "finished");
        auto seen = boxes.Seen();
        ASSERT_EQ(seen.size(), 1u) << "row " << i;
        EXPECT_EQ(seen[0].text, rows[i].box) << "row " << i;
        EXPECT_EQ(seen[0].owner, nullptr) << "row " << i;
        EXPECT_EQ(seen[0].thread, LastThreadOf("ScanBmpFile")) << "row " << i;
        EXPECT_NE(seen[0].thread, GetCurrentThreadId()) << "row " << i;
        EXPECT_EQ(window.calls, static_cast<int>(i) + 1) << "row " << i << ": the completion still runs";
    }
}

TEST_F(ScannerTest, CancelWithoutAScanOnlyChangesTheFlags) {
    scanner->CancelScan();
    ExpectFlags(*scanner, {false, false, true, false}, "cancelled idle");
    EXPECT_EQ(ArgumentsOf("SetContinueScan"), std::vector<std::string>{"0"});

    SimTrayPut(kSample);
    scanner->StartScan("");
    ExpectFlags(*scanner, {true, true, false, false}, "next scan");
    WaitForScan();
    ExpectFlags(*scanner, {false, false, false, true}, "finished");
}

// Monitoring is paused on the user-interface thread before the device call
// and resumed there after it, whatever its outcome; the completion follows
// the resumption on that thread.
TEST_F(ScannerTest, AScanPausesMonitoringAroundTheDeviceCallAndThenCompletes) {
    enum Outcome { kScanned, kJammed, kCancelled };
    const struct {
        Outcome outcome;
        bool imageReady;
    } rows[] = {
        /* 0 */ {kScanned, true},
        /* 1 */ {kJammed, false},
        /* 2 */ {kCancelled, false},
    };
    engine->LibsStarted = true;
    for (size_t i = 0; i < std::size(rows); ++i) {
        SimTrayClear();
        SimTrayPut(kSample);
        SimSetDeviceFault(rows[i].outcome == kJammed ? -9 : 0);
        SimSetScanDuration(1600);
        CompletionWindow window{engine.get()};
        scanner->OnScanDone.Register<&CompletionWindow::ScanDone>(&window);
        engine->StartMonitoring();
        ASSERT_TRUE(engine->Monitoring);

        scanner->StartScan("");
        ASSERT_TRUE(PumpMessagesUntil([] { return SimScanning() == 1; })) << "row " << i;
        EXPECT_FALSE(engine->Monitoring) << "row " << i;
        EXPECT_EQ(engine->TimerButtons, nullptr) << "row " << i;
        int polls = SimCallCount("GetPressedButton");
        if (rows[i].outcome == kCancelled) scanner->CancelScan();
        ASSERT_TRUE(PumpMessagesUntil([] { return SimScanning() == 0; })) << "row " << i;
        EXPECT_EQ(SimCallCount("GetPressedButton"), polls) << "row " << i << ": polled while scanning";

        WaitForScan();
        EXPECT_EQ(scanner->ImageReady, rows[i].imageReady) << "row " << i;
        EXPECT_TRUE(engine->Monitoring) << "row " << i;
        EXPECT_NE(engine->TimerButtons, nullptr) << "row " << i;
        EXPECT_EQ(window.calls, 1) << "row " << i;
        EXPECT_EQ(window.thread, GetCurrentThreadId()) << "row " << i;
        EXPECT_TRUE(window.monitoringAtCall) << "row " << i << ": completion before resumption";
        EXPECT_FALSE(window.busyAtCall) << "row " << i;
        scanner->OnScanDone.Withdraw(&window);
        engine->StopMonitoring();
    }
}

TEST_F(ScannerTest, AScanWithMonitoringOffLeavesItOff) {
    Scan();
    EXPECT_FALSE(engine->Monitoring);
    EXPECT_EQ(engine->TimerButtons, nullptr);
    EXPECT_EQ(SimCallCount("GetPressedButton"), 0);
}

TEST_F(ScannerTest, ACompletionWhoseRegistrationWasWithdrawnIsDropped) {
    SimSetScanDuration(400);
    auto first = std::make_unique<CompletionWindow>(CompletionWindow{engine.get()});
    CompletionWindow second{engine.get()};
    scanner->OnScanDone.Register<&CompletionWindow::ScanDone>(first.get());
    SimTrayPut(kSample);
    scanner->StartScan("");
    // The window that started the scan closes; another one registers.
    scanner->OnScanDone.Withdraw(first.get());
    first.reset();
    scanner->OnScanDone.Register<&CompletionWindow::ScanDone>(&second);
    WaitForScan();
    EXPECT_EQ(second.calls, 0) << "a scan calls only the handler it started with";

    Scan();
    EXPECT_EQ(second.calls, 1);
    scanner->OnScanDone.Withdraw(&second);
    Scan();
    EXPECT_EQ(second.calls, 1);
}

TEST_F(ScannerTest, WithdrawLeavesAnotherObjectsRegistration) {
    CompletionWindow window{engine.get()}, other{engine.get()};
    scanner->OnScanDone.Register<&CompletionWindow::ScanDone>(&window);
    scanner->OnScanDone.Withdraw(&other);
    Scan();
    EXPECT_EQ(window.calls, 1);
}

TEST_F(ScannerTest, AHandlerMayTakeTheNullSender) {
    struct SenderWindow {
        int calls = 0;
        void* sender = this;
        void ScanDone(void* Sender) {
            ++calls;
            sender = Sender;
        }
    } window;
    scanner->OnScanDone.Register<&SenderWindow::ScanDone>(&window);
    Scan();
    EXPECT_EQ(window.calls, 1);
    EXPECT_EQ(window.sender, nullptr);
}

int ThreadCount() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

// Open handles, counted by probing: Wine answers GetProcessHandleCount with 0.
int HandleCount() {
    int count = 0;
    DWORD flags = 0;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4)
        count += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) != 0;
    return count;
}

BOOL CALLBACK CountOwnWindow(HWND window, LPARAM count) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    *reinterpret_cast<int*>(count) += process == GetCurrentProcessId();
    return TRUE;
}

// Top-level and message-only windows of this process.
int WindowCount() {
    int count = 0;
    EnumWindows(CountOwnWindow, reinterpret_cast<LPARAM>(&count));
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr))
        CountOwnWindow(window, reinterpret_cast<LPARAM>(&count));
    return count;
}

struct Resources {
    int threads, handles, windows;
    DWORD gdiObjects, userObjects;
};

Resources ProcessResources() {
    return {ThreadCount(), HandleCount(), WindowCount(),
            GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
            GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)};
}

TEST_F(ScannerTest, AHundredScansLeaveNoThreadOrHandleBehind) {
    SimSetScanDuration(0);
    ASSERT_TRUE(scanner->SetResolution(100) && scanner->SetSize(20, 20));
    engine->LibsStarted = true;
    engine->StartMonitoring();
    CompletionWindow window{engine.get()};
    scanner->OnScanDone.Register<&CompletionWindow::ScanDone>(&window);
    Scan();  // first use of everything
    Resources before = ProcessResources();
    for (int i = 0; i < 100; ++i) Scan();
    Resources after = ProcessResources();
    printf("threads %d -> %d, handles %d -> %d, windows %d -> %d, GDI %lu -> %lu, "
           "USER %lu -> %lu\n",
           before.threads, after.threads, before.handles, after.handles, before.windows,
           after.windows, before.gdiObjects, after.gdiObjects, before.userObjects,
           after.userObjects);
    EXPECT_EQ(window.calls, 101);
    EXPECT_TRUE(engine->Monitoring);
    EXPECT_EQ(after.threads, before.threads);
    // A lock gets its event on its first contention: once, not for each scan.
    EXPECT_LE(after.handles, before.handles + 2);
    EXPECT_LE(after.windows, before.windows);
    EXPECT_LE(after.gdiObjects, before.gdiObjects);
    EXPECT_LE(after.userObjects, before.userObjects);
    EXPECT_TRUE(boxes.Seen().empty());
}

}  // namespace
