// Timing and reporting for the benchmark programs. Each figure is printed as
// one tab-separated line, "benchmark<TAB>figure<TAB>value<TAB>unit", which
// scripts/bench.sh gathers into a table. Figures are printed, never judged.
#pragma once
#include <string>
#include <vector>

// Wall-clock milliseconds from a fixed start (QueryPerformanceCounter).
double NowMs();
// CPU time of the whole process and of the calling thread, in milliseconds.
double ProcessCpuMs();
double ThreadCpuMs();
double Median(std::vector<double> values);

void Report(const std::string& benchmark, const std::string& figure, double value,
            const char* unit);

// A host window on the calling thread, as a host program has one.
void CreateHostWindow();
// Dispatches every message waiting for the calling thread.
void PumpMessages();
