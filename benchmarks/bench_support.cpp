#include "benchmarks/bench_support.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

double NowMs() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return now.QuadPart * 1000.0 / frequency.QuadPart;
}

namespace {

// The value at `fraction` of the sorted values, between neighbours linearly.
double Quantile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    const double at = fraction * (sorted.size() - 1);
    const size_t below = static_cast<size_t>(at);
    if (below + 1 >= sorted.size()) return sorted.back();
    return sorted[below] + (at - below) * (sorted[below + 1] - sorted[below]);
}

template <typename Combine>
std::vector<double> EveryPair(const std::vector<double>& measured,
                              const std::vector<double>& baseline, Combine combine) {
    std::vector<double> values;
    for (double value : measured)
        for (double base : baseline) values.push_back(combine(value, base));
    return values;
}

}  // namespace

Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {Quantile(values, 0.5), Quantile(values, 0.1), Quantile(values, 0.9)};
}

std::vector<double> EveryRatio(const std::vector<double>& measured,
                               const std::vector<double>& baseline) {
    return EveryPair(measured, baseline, [](double value, double base) { return value / base; });
}

std::vector<double> EveryDifference(const std::vector<double>& measured,
                                    const std::vector<double>& baseline) {
    return EveryPair(measured, baseline, [](double value, double base) { return value - base; });
}

double Median(std::vector<double> values) { return SpreadOf(std::move(values)).median; }

void Report(const std::string& benchmark, const std::string& figure, double value,
            const char* unit) {
    // Counts print whole; times and shares with three decimals.
    const bool whole = value == std::floor(value) && std::fabs(value) < 1e15;
    std::printf(whole ? "%s\t%s\t%.0f\t%s\n" : "%s\t%s\t%.3f\t%s\n", benchmark.c_str(),
                figure.c_str(), value, unit);
    std::fflush(stdout);
}

void ReportSpread(const std::string& benchmark, const std::string& figure,
                  const std::vector<double>& values, const char* unit) {
    const Spread spread = SpreadOf(values);
    Report(benchmark, figure + ", median", spread.median, unit);
    Report(benchmark, figure + ", 10th percentile", spread.lower, unit);
    Report(benchmark, figure + ", 90th percentile", spread.upper, unit);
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
