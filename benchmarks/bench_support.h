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

void Report(const std::string& benchmark, const std::string& figure, double value,
            const char* unit);
// A figure whose value is a text.
void ReportText(const std::string& benchmark, const std::string& figure, const std::string& text,
                const char* unit);

// A host window on the calling thread, as a host program has one.
void CreateHostWindow();
// Dispatches every message waiting for the calling thread.
void PumpMessages();
