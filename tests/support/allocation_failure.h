// A module that runs out of memory: its import of the C runtime's malloc is
// pointed at a function that fails while a failure is armed, so that the
// module's own allocations (operator new among them) fail and nothing else's.
#pragma once
#include <windows.h>

#include <cstddef>

class AllocationFailure {
public:
    // Fails the test when the module imports no malloc.
    explicit AllocationFailure(HMODULE module);
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;

    // Allocation `n` from now (0 the next one) fails, the others succeed:
    // the runtime still has memory to raise and unwind the failure with.
    void FailNth(std::size_t n);
    void Stop();
    // The allocation that is to fail has been asked for.
    bool Failed() const;

private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};
