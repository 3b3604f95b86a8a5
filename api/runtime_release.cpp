// The runtime offers no release of its own for its TLS indexes and lock
// semaphores, so the link wraps the functions that make them (-Wl,--wrap,
// quorvin_release_runtime_at_unload in CMakeLists.txt) and this unit
// records what they make.
#include "api/runtime_release.h"

#include <windows.h>

#include <mutex>  // the runtime's lock types and functions (bits/gthr.h)

namespace __gnu_cxx {
void __freeres();  // frees the emergency exception pool
}

extern "C" {
int __real___mingwthr_key_dtor(DWORD key, void (*destructor)(void*));
void __real___gthr_win32_mutex_init_function(__gthread_mutex_t* mutex);
void __real___gthr_win32_recursive_mutex_init_function(__gthread_recursive_mutex_t* mutex);
}

extern "C" IMAGE_DOS_HEADER __ImageBase;  // this DLL's image, from the linker

namespace {

// The runtime makes a handful of each, once: a fixed table is enough, and
// anything beyond it is merely kept as before.
template <typename T>
class Registry {
public:
    void Add(T item) {
        LONG slot = InterlockedIncrement(&count_) - 1;
        if (slot < kCapacity) items_[slot] = item;
    }
    template <typename Release>
    void ReleaseAll(Release release) {
        LONG count = count_ < kCapacity ? count_ : kCapacity;
        for (LONG i = 0; i < count; ++i) release(items_[i]);
        count_ = 0;
    }

private:
    static constexpr LONG kCapacity = 16;
    T items_[kCapacity] = {};
    LONG count_ = 0;
};

// Only locks in the DLL's own static storage are recorded: they last until
// the image is unmapped, so releasing them at unload never touches memory
// that has been freed or handles that were closed with their lock.
bool InThisImage(const void* address) {
    MEMORY_BASIC_INFORMATION region;
    return VirtualQuery(address, &region, sizeof region) == sizeof region &&
           region.AllocationBase == &__ImageBase;
}

// Trivially constructed, so usable before any constructor of the DLL runs.
Registry<DWORD> tlsIndexes;
Registry<__gthread_mutex_t*> mutexes;
Registry<__gthread_recursive_mutex_t*> recursiveMutexes;

}  // namespace

// Every TLS index the runtime allocates with a destructor is registered here
// (those of thread-local variables); the runtime never frees them itself.
extern "C" int __wrap___mingwthr_key_dtor(DWORD key, void (*destructor)(void*)) {
    tlsIndexes.Add(key);
    return __real___mingwthr_key_dtor(key, destructor);
}

extern "C" void __wrap___gthr_win32_mutex_init_function(__gthread_mutex_t* mutex) {
    __real___gthr_win32_mutex_init_function(mutex);
    if (InThisImage(mutex)) mutexes.Add(mutex);
}

extern "C" void __wrap___gthr_win32_recursive_mutex_init_function(
    __gthread_recursive_mutex_t* mutex) {
    __real___gthr_win32_recursive_mutex_init_function(mutex);
    if (InThisImage(mutex)) recursiveMutexes.Add(mutex);
}

void ReleaseRuntime() {
    __gnu_cxx::__freeres();
    // A lock taken later without contention never touches its semaphore.
    mutexes.ReleaseAll([](__gthread_mutex_t* mutex) {
        __gthr_win32_mutex_destroy(mutex);
        mutex->sema = nullptr;
    });
    recursiveMutexes.ReleaseAll([](__gthread_recursive_mutex_t* mutex) {
        __gthr_win32_recursive_mutex_destroy(mutex);
        mutex->sema = nullptr;
    });
    tlsIndexes.ReleaseAll([](DWORD index) { TlsFree(index); });
}
