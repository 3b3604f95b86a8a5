// Timing and reporting for the benchmark programs. Each figure is printed as
// one tab-separated line, "benchmark<TAB>figure<TAB>value<TAB>unit", which
// scripts/bench.sh gathers into a table. Figures are printed, never judged.
#pragma once
#include <string>
#include <vector>

#include "benchmarks/cpu_clock.h"

// Wall-clock milliseconds from a fixed start (QueryPerformanceCounter).
double NowMs();
double Median(std::vector<double> values);

// One figure of each item (document, scan, cycle).
template <typename Item, typename Figure>
std::vector<double> Each(const std::vector<Item>& items, Figure figure) {
    std::vector<double> values;
    for (const Item& item : items) values.push_back(figure(item));
    return values;
}

// How a figure spreads over its cycles (documents, rounds, scans): the
// median, and the 10th and 90th percentiles, between which four cycles in
// five lie.
struct Spread {
    double median, lower, upper;
};
Spread SpreadOf(std::vector<double> values);
// Each value of one side divided by each of the other: the ratios of two
// series measured in turn but not in pairs.
std::vector<double> EveryRatio(const std::vector<double>& measured,
                               const std::vector<double>& baseline);
std::vector<double> EveryDifference(const std::vector<double>& measured,
                                    const std::vector<double>& baseline);

void Report(const std::string& benchmark, const std::string& figure, double value,
            const char* unit);
// Three figures: "<figure>, median", ", 10th percentile", ", 90th percentile".
void ReportSpread(const std::string& benchmark, const std::string& figure,
                  const std::vector<double>& values, const char* unit);
// A figure whose value is a text.
void ReportText(const std::string& benchmark, const std::string& figure, const std::string& text,
                const char* unit);

// A host window on the calling thread, as a host program has one.
void CreateHostWindow();
// Dispatches every message waiting for the calling thread.
void PumpMessages();
