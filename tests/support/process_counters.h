// What a process holds, sampled the same way on Windows and under Wine, for
// leak checks over many cycles: memory, kernel handles, threads, windows,
// GDI objects and thread-local storage slots.
#pragma once
#include <cstddef>
#include <string>

struct ProcessCounters {
    std::size_t committedBytes = 0;  // private committed memory (VirtualQuery)
    // GetProcessMemoryInfo's commit charge. Wine answers the resident
    // anonymous memory instead, its own included, which also grows when
    // committed pages are first touched.
    std::size_t pagefileBytes = 0;
    int handles = 0;
    int threads = 0;
    int windows = 0;                 // top-level, child and message-only
    int gdiObjects = 0;
    int freeTlsSlots = 0;            // TlsAlloc would still succeed this often

    static ProcessCounters Sample();
    // "committed 5.3 MB, commit charge 2.3 MB, 21 handles, ..."
    std::string Describe() const;
};
