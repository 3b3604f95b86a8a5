// What the statically linked C++ runtime takes at load and on first use and
// would keep for the life of the host process: its emergency exception pool,
// the thread-local storage index behind its thread-local variables and the
// semaphores of its internal locks. A host that loads and unloads the
// library again and again would lose them every time.
#pragma once

// On FreeLibrary, once nothing of the library runs any more.
void ReleaseRuntime();
