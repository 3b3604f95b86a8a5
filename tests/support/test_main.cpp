// Test programs run as hosts do: with a window of their own on the main
// thread, which is the user-interface thread.
#include <windows.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    HWND host = CreateWindowExW(0, L"STATIC", L"Quorvin test host", WS_OVERLAPPED, 0, 0, 100,
                                100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    int result = RUN_ALL_TESTS();
    DestroyWindow(host);
    return result;
}
