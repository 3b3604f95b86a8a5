// Simulated catalogue functions: regions, countries and states read from a
// data file, listed through three independent first/next cursors.
#include <windows.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "simulator/sim_catalogue.h"
#include "simulator/sim_control.h"
#include "simulator/sim_state.h"
#include "simulator/sim_vendor.h"

using namespace sim;

namespace {

constexpr short kOk = 1;
constexpr short kBadParameter = -3;
constexpr short kNoSuchCountry = -4;
constexpr short kCountryNotStarted = -8;
constexpr short kNoMoreCountries = -9;  // also the end of the regions
constexpr short kStateNotStarted = -10;
constexpr short kNoMoreStates = -11;
constexpr short kStateNotRecognised = -15;
constexpr short kRegionNotStarted = -18;

struct Entry {
    short id = 0;
    std::string name;
    short parent = 0;  // region of a country, country of a state
    bool supported = true;
};

struct Catalogue {
    std::vector<Entry> regions, countries, states;
};

// A first/next run over one list, restricted to the entries of one parent.
struct Cursor {
    bool started = false;
    short parent = 0;
    std::size_t next = 0;
};

struct State {
    Catalogue catalogue;
    Cursor regions, countries, states;
};

State& The() {
    static State state;
    return state;
}

const Entry* Find(const std::vector<Entry>& entries, short id) {
    for (const Entry& entry : entries)
        if (entry.id == id) return &entry;
    return nullptr;
}

// The next entry of the cursor's parent (any entry when `anyParent`).
short Advance(Cursor& cursor, const std::vector<Entry>& entries, bool anyParent, short end) {
    while (cursor.next < entries.size()) {
        const Entry& entry = entries[cursor.next++];
        if (anyParent || entry.parent == cursor.parent) return entry.id;
    }
    return end;
}

// Set by the tests: a library that writes whole names past the buffer.
bool overlongNames = false;

// Writes at most the 50 bytes of the caller's buffer; a name of 50 bytes or
// more fills it without a terminator.
short WriteName(const Entry* entry, char* buffer) {
    if (!entry || !buffer) return kBadParameter;
    if (overlongNames) {
        std::memcpy(buffer, entry->name.c_str(), entry->name.size() + 1);
        return kOk;
    }
    std::size_t length = std::min<std::size_t>(entry->name.size(), VendorNameBufferSize);
    std::memcpy(buffer, entry->name.data(), length);
    if (length < VendorNameBufferSize) buffer[length] = '\0';
    return kOk;
}

bool ParseId(std::string_view text, short& id) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::string_view NextWord(std::string_view& line) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) start = line.size();
    std::size_t end = line.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = line.size();
    std::string_view word = line.substr(start, end - start);
    std::size_t rest = line.find_first_not_of(" \t", end);
    line = rest == std::string_view::npos ? std::string_view() : line.substr(rest);
    return word;
}

// One line: "region|country|state|unsupported <id> <name>", blank or "#...".
bool ParseLine(std::string_view line, Catalogue& catalogue) {
    std::string_view keyword = NextWord(line);
    if (keyword.empty() || keyword.front() == '#') return true;
    Entry entry;
    if (!ParseId(NextWord(line), entry.id)) return false;
    entry.name = std::string(line);
    if (keyword == "region") {
        catalogue.regions.push_back(entry);
        return true;
    }
    if (keyword == "country") {
        if (catalogue.regions.empty()) return false;
        entry.parent = catalogue.regions.back().id;
        catalogue.countries.push_back(entry);
        return true;
    }
    if (keyword == "state" || keyword == "unsupported") {
        if (catalogue.countries.empty()) return false;
        entry.parent = catalogue.countries.back().id;
        entry.supported = keyword == "state";
        catalogue.states.push_back(entry);
        return true;
    }
    return false;
}

bool IsAbsolute(const std::string& path) {
    return path.size() > 1 && (path[1] == ':' || path[0] == '\\' || path[0] == '/');
}

// Replaces the catalogue and restarts the cursors; on a missing file or a
// malformed line everything stays as it was.
bool Load(std::string path) {
    if (!IsAbsolute(path)) path = ModuleFolder() + path;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        OutputDebugStringA(("simulator: cannot read catalogue " + path + "\n").c_str());
        return false;
    }
    Catalogue catalogue;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!ParseLine(line, catalogue)) {
            OutputDebugStringA(("simulator: " + path + " line " + std::to_string(number) +
                                " is malformed\n")
                                   .c_str());
            return false;
        }
    }
    std::lock_guard<CriticalSection> guard(Lock());
    The() = State{std::move(catalogue), {}, {}, {}};
    return true;
}

const OnReset kReload([] {
    std::lock_guard<CriticalSection> guard(Lock());
    The() = State{};
    overlongNames = false;
    Load(Setting("Catalogue", "File", "catalogue.txt"));
});

}  // namespace

namespace sim {

std::optional<short> CountryOfState(short stateId) {
    std::lock_guard<CriticalSection> guard(Lock());
    const Entry* state = Find(The().catalogue.states, stateId);
    return state ? std::optional<short>(state->parent) : std::nullopt;
}

std::optional<short> RegionOfCountry(short countryId) {
    std::lock_guard<CriticalSection> guard(Lock());
    const Entry* country = Find(The().catalogue.countries, countryId);
    return country ? std::optional<short>(country->parent) : std::nullopt;
}

std::optional<short> StateByName(std::string_view name) {
    std::lock_guard<CriticalSection> guard(Lock());
    for (const Entry& state : The().catalogue.states)
        if (state.name == name) return state.id;
    return std::nullopt;
}

bool RegionExists(short regionId) {
    std::lock_guard<CriticalSection> guard(Lock());
    return Find(The().catalogue.regions, regionId) != nullptr;
}

bool StateExists(short stateId) {
    std::lock_guard<CriticalSection> guard(Lock());
    return Find(The().catalogue.states, stateId) != nullptr;
}

bool StateSupported(short stateId) {
    std::lock_guard<CriticalSection> guard(Lock());
    const Entry* state = Find(The().catalogue.states, stateId);
    return state && state->supported;
}

}  // namespace sim

short __cdecl Sim_GetFirstRegion(void) {
    SIM_ENTER("GetFirstRegion");
    std::lock_guard<CriticalSection> guard(Lock());
    Cursor& cursor = The().regions = Cursor{true, 0, 0};
    return Advance(cursor, The().catalogue.regions, true, kNoMoreCountries);
}

short __cdecl Sim_GetNextRegion(void) {
    SIM_ENTER("GetNextRegion");
    std::lock_guard<CriticalSection> guard(Lock());
    Cursor& cursor = The().regions;
    if (!cursor.started) return kRegionNotStarted;
    return Advance(cursor, The().catalogue.regions, true, kNoMoreCountries);
}

short __cdecl Sim_GetFirstCountryInRegion(short regionId) {
    SIM_ENTER("GetFirstCountryInRegion", regionId);
    std::lock_guard<CriticalSection> guard(Lock());
    if (!RegionExists(regionId)) return kBadParameter;
    Cursor& cursor = The().countries = Cursor{true, regionId, 0};
    return Advance(cursor, The().catalogue.countries, false, kNoMoreCountries);
}

short __cdecl Sim_GetNextCountryInRegion(short regionId) {
    SIM_ENTER("GetNextCountryInRegion", regionId);
    std::lock_guard<CriticalSection> guard(Lock());
    Cursor& cursor = The().countries;
    if (!cursor.started || cursor.parent != regionId) return kCountryNotStarted;
    return Advance(cursor, The().catalogue.countries, false, kNoMoreCountries);
}

short __cdecl Sim_GetFirstStateByCntry(short countryId) {
    SIM_ENTER("GetFirstStateByCntry", countryId);
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Find(The().catalogue.countries, countryId)) return kNoSuchCountry;
    Cursor& cursor = The().states = Cursor{true, countryId, 0};
    return Advance(cursor, The().catalogue.states, false, kNoMoreStates);
}

short __cdecl Sim_GetNextStateByCntry(short countryId) {
    SIM_ENTER("GetNextStateByCntry", countryId);
    std::lock_guard<CriticalSection> guard(Lock());
    Cursor& cursor = The().states;
    if (!cursor.started || cursor.parent != countryId) return kStateNotStarted;
    return Advance(cursor, The().catalogue.states, false, kNoMoreStates);
}

short __cdecl Sim_GetRegionNameById(short id, char* name) {
    SIM_ENTER("GetRegionNameById", id, name);
    std::lock_guard<CriticalSection> guard(Lock());
    return WriteName(Find(The().catalogue.regions, id), name);
}

short __cdecl Sim_GetCntryNameById(short id, char* name) {
    SIM_ENTER("GetCntryNameById", id, name);
    std::lock_guard<CriticalSection> guard(Lock());
    return WriteName(Find(The().catalogue.countries, id), name);
}

// With id -1 the buffer holds a state's name and the result is its id.
short __cdecl Sim_GetStateNameById(short id, char* name) {
    SIM_ENTER("GetStateNameById", id, name);
    std::lock_guard<CriticalSection> guard(Lock());
    if (id != -1) return WriteName(Find(The().catalogue.states, id), name);
    if (!name) return kBadParameter;
    auto end = static_cast<const char*>(std::memchr(name, 0, VendorNameBufferSize));
    std::string_view wanted(name, end ? end - name : VendorNameBufferSize);
    return StateByName(wanted).value_or(kStateNotRecognised);
}

short __cdecl Sim_IsStateSupported(short stateId) {
    SIM_ENTER("IsStateSupported", stateId);
    std::lock_guard<CriticalSection> guard(Lock());
    if (!StateExists(stateId)) return kBadParameter;
    return StateSupported(stateId) ? 1 : 0;
}

SIM_API int __cdecl SimLoadCatalogue(const char* path) {
    Started();  // the simulator's first reset, which loads the default catalogue, comes first
    return path && Load(path) ? 1 : 0;
}

SIM_API void __cdecl SimSetOverlongNames(int overlong) {
    std::lock_guard<CriticalSection> guard(Lock());
    overlongNames = overlong != 0;
}
