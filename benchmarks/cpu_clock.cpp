#include "benchmarks/cpu_clock.h"

#include <windows.h>

#include <cstring>

#include "benchmarks/bench_support.h"

namespace {

// A program under Wine runs inside a Linux process, so Linux's own system
// calls reach the kernel: clock_gettime reads the run time the scheduler
// keeps for the process and for each of its threads. Files under Z:\proc
// would not do: Wine's server opens them, and /proc/self there is the
// server.
constexpr long kGettid = 224;  // i386 system call numbers
constexpr long kClockGettime = 265;
constexpr long kProcessClock = 2;  // CLOCK_PROCESS_CPUTIME_ID
constexpr long kNoLinuxClock = -1;

long LinuxCall(long number, long first, long second) {
#if defined(__i386__)
    long result;
    asm volatile("int $0x80" : "=a"(result) : "0"(number), "b"(first), "c"(second) : "memory");
    return result;
#else
    (void)number, (void)first, (void)second;
    return -38;  // ENOSYS
#endif
}

// The clock id of one thread's scheduler run time (MAKE_THREAD_CPUCLOCK).
long LinuxThreadClock(long tid) { return (~tid << 3) | 6; }

// Milliseconds of a Linux CPU clock, or a negative number when it cannot
// be read.
double LinuxClockMs(long clock) {
    struct {
        long seconds, nanoseconds;
    } time{};
    if (LinuxCall(kClockGettime, clock, reinterpret_cast<long>(&time)) != 0) return -1;
    return time.seconds * 1000.0 + time.nanoseconds / 1e6;
}

bool UnderWineOnLinux() {
    using HostVersion = void(__cdecl*)(const char** system, const char** release);
    const auto hostVersion = reinterpret_cast<HostVersion>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_host_version"));
    if (!hostVersion) return false;
    const char* system = nullptr;
    const char* release = nullptr;
    hostVersion(&system, &release);
    return system && std::strcmp(system, "Linux") == 0;
}

bool LinuxClocks() {
    static const bool available = UnderWineOnLinux() && LinuxClockMs(kProcessClock) >= 0;
    return available;
}

double Milliseconds(const FILETIME& kernel, const FILETIME& user) {
    auto ticks = [](const FILETIME& time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return (ticks(kernel) + ticks(user)) / 10000.0;  // 100 ns units
}

double WindowsThreadCpuMs(HANDLE thread) {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(thread, &created, &exited, &kernel, &user);
    return Milliseconds(kernel, user);
}

}  // namespace

double ProcessCpuMs() {
    if (LinuxClocks()) return LinuxClockMs(kProcessClock);
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return Milliseconds(kernel, user);
}

double ThreadCpuMs() {
    constexpr long kCallingThreadClock = 3;  // CLOCK_THREAD_CPUTIME_ID
    if (LinuxClocks()) return LinuxClockMs(kCallingThreadClock);
    return WindowsThreadCpuMs(GetCurrentThread());
}

ThreadCpuClock::ThreadCpuClock()
    : thread_(OpenThread(THREAD_QUERY_INFORMATION, FALSE, GetCurrentThreadId())),
      linuxClock_(LinuxClocks() ? LinuxThreadClock(LinuxCall(kGettid, 0, 0)) : kNoLinuxClock) {}

ThreadCpuClock::~ThreadCpuClock() {
    if (thread_) CloseHandle(thread_);
}

double ThreadCpuClock::Ms() const {
    if (linuxClock_ != kNoLinuxClock) return LinuxClockMs(linuxClock_);
    return WindowsThreadCpuMs(thread_);
}

void ReportCpuClock(const std::string& benchmark) {
    const char* clock =
        LinuxClocks() ? "Linux run time, ns" : "GetThreadTimes, timer ticks (10-16 ms)";
    ReportText(benchmark, "cpu clock", clock, "");
}
