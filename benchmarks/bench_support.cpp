#include "benchmarks/bench_support.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

double NowMs() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return now.QuadPart * 1000.0 / frequency.QuadPart;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void Report(const std::string& benchmark, const std::string& figure, double value,
            const char* unit) {
    // Counts print whole; times and shares with three decimals.
    const bool whole = value == std::floor(value) && std::fabs(value) < 1e15;
    std::printf(whole ? "%s\t%s\t%.0f\t%s\n" : "%s\t%s\t%.3f\t%s\n", benchmark.c_str(),
                figure.c_str(), value, unit);
    std::fflush(stdout);
}

void ReportText(const std::string& benchmark, const std::string& figure, const std::string& text,
                const char* unit) {
    std::printf("%s\t%s\t%s\t%s\n", benchmark.c_str(), figure.c_str(), text.c_str(), unit);
    std::fflush(stdout);
}

void CreateHostWindow() {
    CreateWindowExW(0, L"STATIC", L"Quorvin benchmark host", WS_OVERLAPPED, 0, 0, 100, 100,
                    nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
