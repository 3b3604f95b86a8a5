/*
 * Turns the simulator's log into strings by walking it from index 0 to SimLogSize, fetching each
 * entry through EntryAt. Callers get copies, which later log changes do not affect.
 */
#include "tests/support/sim_log.h"

#include "simulator/sim_control.h"

namespace {

struct Entry {
    std::string function, arguments;
};

// The zeroed buffers read as empty strings if nothing is written to them.
Entry EntryAt(int index) {
    char function[64] = {}, arguments[1024] = {};
    SimLogEntry(index, function, sizeof function, arguments, sizeof arguments, nullptr);
    return {function, arguments};
}

}  // namespace

std::vector<std::string> LoggedCalls() {
    std::vector<std::string> calls;
    for (int i = 0; i < SimLogSize(); ++i) {
        Entry entry = EntryAt(i);
        calls.push_back(entry.function + "(" + entry.arguments + ")");
    }
    return calls;
}

// "F(1, 2)" gives "F"; text without a parenthesis comes back whole.
std::string FunctionOf(const std::string& call) { return call.substr(0, call.find('(')); }

std::vector<std::string> ArgumentsOf(const char* function) {
    std::vector<std::string> calls;
    for (int i = 0; i < SimLogSize(); ++i) {
        Entry entry = EntryAt(i);
        if (entry.function == function) calls.push_back(entry.arguments);
    }
    return calls;
}
