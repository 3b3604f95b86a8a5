#include "scan/scan_done_event.h"

void TScanDoneEvent::Set(Handler handler) { current_ = {handler, ++lastId_}; }

void TScanDoneEvent::Withdraw(const void* object) {
    if (current_.Event.Data == object) current_ = {};
}

bool TScanDoneEvent::Fire(const Registration& registration) const {
    if (!registration.IsSet() || registration.Id != current_.Id) return false;
    registration.Event(nullptr);
    return true;
}
