// The host's notify event: the handler's code address and its object.
#pragma once

struct TNotifyEvent {
    void* Code = nullptr;
    void* Data = nullptr;

    bool IsSet() const { return Code != nullptr; }

    // Calls a method of the host with the register convention of its method
    // pointers: the object in EAX, Sender in EDX, nothing on the stack.
    void operator()(void* sender) const {
        using Handler = void(__attribute__((regparm(2))) *)(void* self, void* sender);
        reinterpret_cast<Handler>(Code)(Data, sender);
    }
};
static_assert(sizeof(TNotifyEvent) == 8, "two 32-bit words, code first");
