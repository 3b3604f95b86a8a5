// A host in C++ written against quorvin.h and linked with libquorvin.a.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "quorvin.h"

#include "api/notify_event.h"
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"

namespace {

// A host's window that wants to know when a button scan is over.
class ScanWindow {
public:
    void OnAfterScan(void* sender) {
        ++afterScanCalls;
        lastSender = sender;
    }

    int afterScanCalls = 0;
    void* lastSender = reinterpret_cast<void*>(1);
};

// The handler the library calls: forwards to the window it was given.
void QUORVIN_AFTER_SCAN_CALL AfterScan(void* self, void* sender) {
    static_cast<ScanWindow*>(self)->OnAfterScan(sender);
}
QUORVIN_AFTER_SCAN_THUNK(AfterScan)

// Raises the event as the library does, from a frame filled with junk, so
// that a handler that read its arguments from the stack would see junk.
[[gnu::noipa]] void RaiseFromJunkFrame(const TNotifyEvent& event) {
    volatile unsigned junk[16];
    for (volatile unsigned& word : junk) word = 0x5eed5eed;
    event(nullptr);
}

// A crash ends the process with the exception's code; left to Wine's
// debugger, the exit code can be 0.
LONG WINAPI ExitOnCrash(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

class CppHost : public testing::Test {
protected:
    void SetUp() override {
        SetUnhandledExceptionFilter(ExitOnCrash);
        ResetEnvironment();
        IDInitSystem(nullptr);
    }
    MessageBoxWatcher boxes;
};

}  // namespace

TEST_F(CppHost, CallsTheExportsThroughTheImportLibrary) {
    const struct {
        const char* code;
        int number;
    } countries[] = {
        /* 0 */ {"ESP", 11},
        /* 1 */ {"DEU", 4},
        /* 2 */ {"XXX", -1},
        /* 3 */ {"", -1},
    };
    for (size_t row = 0; row < sizeof countries / sizeof countries[0]; ++row)
        EXPECT_EQ(ID_ISO3166_3TOA3(countries[row].code), countries[row].number) << "row " << row;
    EXPECT_EQ(std::string(IDGetPathImg()), DefaultImageFolder());
    EXPECT_STREQ(IDGetExtImg(), "JPG");
    IDSetNombreBaseImg("cpp_host");
    EXPECT_EQ(IDGetData(), nullptr);
    IDStartMonitorizarSucesos();
    IDStopMonitorizarSucesos();
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(CppHost, AfterScanHandlerAnswersTheLibrarysCall) {
    ScanWindow window;
    QuorvinNotifyEvent event = QUORVIN_AFTER_SCAN_EVENT(AfterScan, &window);
    IDSetAfterScanEvent(event);

    // The two words as the library receives and keeps them.
    void* words[2];
    static_assert(sizeof words == sizeof event);
    std::memcpy(words, &event, sizeof words);
    RaiseFromJunkFrame(TNotifyEvent{words[0], words[1]});

    EXPECT_EQ(window.afterScanCalls, 1);
    EXPECT_EQ(window.lastSender, nullptr);
    IDSetAfterScanEvent(QuorvinMakeNotifyEvent(nullptr, nullptr));
}
