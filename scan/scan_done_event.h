// The scanner's completion event: the handler that a scan calls once it has
// finished, registered by the window that scans.
//
// Contract:
// - Register, Withdraw and Fire are called on the user-interface thread only.
//   The window registers its handler before it starts a scan and withdraws
//   it in its destructor:
//       Engine->Scanner->OnScanDone.Register<&TFScan::ScanDone>(this);
//       Engine->Scanner->OnScanDone.Withdraw(this);
//   The handler is a method taking no argument or a sender (void*).
// - Each scan takes the registration when it starts (Current); a later
//   change does not affect that scan.
// - When the scan has finished, and after button monitoring was resumed, the
//   handler is called once on the user-interface thread with a null sender,
//   from whatever message loop that thread runs: the host's, the scan
//   window's waiting loop, a modal box. It may therefore arrive while the
//   action that started the scan is still running; the window defers it.
// - A completion whose registration was withdrawn or replaced since the scan
//   started is dropped without touching the object it named, and so is one
//   still pending when the library is unloaded.
#pragma once
#include <type_traits>

#include "toolkit/method_event.h"

class TScanDoneEvent {
public:
    using Handler = TMethodEvent<void* /*sender*/>;

    // A registration as a scan takes it; Id tells registrations apart, so
    // that a new object at the address of a destroyed one is not mistaken
    // for it.
    struct Registration {
        Handler Event;
        unsigned Id = 0;
        bool IsSet() const { return Event.IsSet(); }
    };

    // Registers object->*Method, replacing any earlier registration.
    template <auto Method, typename T>
    void Register(T* object) {
        if constexpr (std::is_invocable_v<decltype(Method), T*, void*>)
            Set(Handler::Of<Method>(object));
        else
            Set({[](void* self, void*) { (static_cast<T*>(self)->*Method)(); }, object});
    }
    // Withdraws the registration of this object; another object's stays.
    void Withdraw(const void* object);

    bool IsSet() const { return current_.IsSet(); }
    Registration Current() const { return current_; }
    // Calls the handler of `registration` with a null sender when it is
    // still the one registered; returns whether it was called.
    bool Fire(const Registration& registration) const;

private:
    void Set(Handler handler);

    Registration current_;
    unsigned lastId_ = 0;
};
