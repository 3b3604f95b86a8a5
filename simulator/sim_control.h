// Control interface of the simulated vendor libraries, for tests, the demo
// and the tester host. Exported by QuorvinSim.dll, which the four simulated
// vendor DLLs share, so that they see one device and one working image.
#pragma once

#ifdef QUORVIN_SIM_BUILD
#define SIM_API extern "C" __declspec(dllexport)
#else
#define SIM_API extern "C" __declspec(dllimport)
#endif

// Back to the state of a freshly loaded simulator: libraries stopped, empty
// log, no scripted results, the simulator's own settings file read again.
SIM_API void __cdecl SimReset(void);

// Scripted results. A scripted call returns the value without its effect.
// SimSetResult scripts every later call, SimQueueResults the next `count`
// calls only (then the function works normally again).
SIM_API void __cdecl SimSetResult(const char* function, int result);
SIM_API void __cdecl SimQueueResults(const char* function, const int* results, int count);
SIM_API void __cdecl SimClearResult(const char* function);

// Call log: every vendor call with its arguments and calling thread.
SIM_API int __cdecl SimCallCount(const char* function);
SIM_API int __cdecl SimLogSize(void);
// Copies entry `index`; returns 0 when there is no such entry.
SIM_API int __cdecl SimLogEntry(int index, char* function, int functionSize,
                                char* arguments, int argumentsSize,
                                unsigned long* threadId);
SIM_API void __cdecl SimClearLog(void);

// The initialisation string the libraries accept; null or "" accepts any.
SIM_API void __cdecl SimRequireInitString(const char* initString);
