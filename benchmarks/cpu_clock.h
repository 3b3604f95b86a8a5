// CPU time for the benchmark programs, in milliseconds. Under Wine on Linux
// the clocks are Linux's own run time of the process and of its threads,
// to the nanosecond; elsewhere GetProcessTimes and GetThreadTimes, which
// step by the timer tick (10 ms under Wine).
#pragma once
#include <string>

// The whole process, every thread it has had included.
double ProcessCpuMs();
// The calling thread.
double ThreadCpuMs();

// The CPU clock of the thread that makes it, read from any thread.
class ThreadCpuClock {
public:
    ThreadCpuClock();
    ~ThreadCpuClock();
    ThreadCpuClock(const ThreadCpuClock&) = delete;
    ThreadCpuClock& operator=(const ThreadCpuClock&) = delete;

    double Ms() const;

private:
    void* thread_;      // a handle for GetThreadTimes
    long linuxClock_;   // the thread's Linux clock id
};

// Prints which clock the CPU figures come from, hence their resolution:
// "Linux run time, ns" or "GetThreadTimes, timer ticks (10-16 ms)".
void ReportCpuClock(const std::string& benchmark);
