// Test programs run as hosts do: with a window of their own on the main
// thread, which is the user-interface thread.
#include <windows.h>

#include <cstdio>

#include <gtest/gtest.h>

namespace {
// Under Wine an unhandled exception can end the process with code 0: make
// a crash a failure that names the exception.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception) {
    std::printf("[  FAILED  ] crashed with exception 0x%08lx at %p\n",
                exception->ExceptionRecord->ExceptionCode,
                exception->ExceptionRecord->ExceptionAddress);
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}
}  // namespace

int main(int argc, char** argv) {
    SetUnhandledExceptionFilter(ReportCrash);
    testing::InitGoogleTest(&argc, argv);
    HWND host = CreateWindowExW(0, L"STATIC", L"Quorvin test host", WS_OVERLAPPED, 0, 0, 100,
                                100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    int result = RUN_ALL_TESTS();
    DestroyWindow(host);
    return result;
}
