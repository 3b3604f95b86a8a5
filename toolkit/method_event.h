// An event of the library's own objects: the code of a handler and the
// object it belongs to, the two words of the host's notify event
// (api/notify_event.h), but called as a plain C++ function.
#pragma once

template <typename... Args>
struct TMethodEvent {
    using Handler = void (*)(void* object, Args... args);
    Handler Code = nullptr;
    void* Data = nullptr;

    // The event that calls object->*Method.
    template <auto Method, typename T>
    static TMethodEvent Of(T* object) {
        return {[](void* self, Args... args) { (static_cast<T*>(self)->*Method)(args...); },
                object};
    }

    bool IsSet() const { return Code != nullptr; }
    void operator()(Args... args) const { Code(Data, args...); }
};
