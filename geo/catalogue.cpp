#include "geo/catalogue.h"

#include <cstring>

#include "vendor/vendor.h"

namespace {

// -9 (regions, countries) and -11 (states) are the normal end of a run. Any
// other negative code is an error and ends the run as well, so that a library
// that keeps returning it cannot keep the loop going.
bool EndOfRun(short id) { return id < 0; }

constexpr std::size_t kVendorNameRoom = 4096;

// One name buffer per enumeration run, cleared before each name so that a
// name call that writes nothing leaves no earlier name behind. The library
// is given 50 bytes; the rest is room for one that writes past them.
class NameBuffer {
public:
    char* Cleared() {
        std::memset(buffer_, 0, sizeof buffer_);
        return buffer_;
    }
    // Up to the first zero byte, at most 49 characters.
    std::string Name() const {
        constexpr std::size_t kLongest = VendorNameBufferSize - 1;
        auto end = static_cast<const char*>(std::memchr(buffer_, 0, kLongest));
        return std::string(buffer_, end ? end : buffer_ + kLongest);
    }

private:
    char buffer_[kVendorNameRoom];
};

template <typename Entries>
int IndexOfId(const Entries& entries, short id) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->Id == id) return static_cast<int>(i);
    return -1;
}

}  // namespace

void LoadRegions(TRegionList& regions) {
    NameBuffer buffer;
    for (short id = GetFirstRegion(); !EndOfRun(id);
         id = GetNextRegion()) {
        GetRegionNameById(id, buffer.Cleared());
        auto& region = regions.emplace_back(std::make_unique<TRegion>());
        region->Name = buffer.Name();
        region->Id = id;
        region->LoadCountries();
    }
}

void TRegion::LoadCountries() {
    NameBuffer buffer;
    for (short id = GetFirstCountryInRegion(Id); !EndOfRun(id);
         id = GetNextCountryInRegion(Id)) {
        GetCntryNameById(id, buffer.Cleared());
        auto& country = Countries.emplace_back(std::make_unique<TCountry>());
        country->Name = buffer.Name();
        country->Id = id;
        country->Region = this;
        country->LoadStates();
    }
}

void TCountry::LoadStates() {
    NameBuffer buffer;
    for (short id = GetFirstStateByCntry(Id); !EndOfRun(id);
         id = GetNextStateByCntry(Id)) {
        if (IsStateSupported(id) != 1) continue;
        GetStateNameById(id, buffer.Cleared());
        auto& state = States.emplace_back(std::make_unique<TState>());
        state->Name = buffer.Name();
        state->Id = id;
        state->Country = this;
    }
}

int IndexOfRegion(const TRegionList& regions, short id) { return IndexOfId(regions, id); }
int TRegion::IndexOfCountry(short id) const { return IndexOfId(Countries, id); }
int TCountry::IndexOfState(short id) const { return IndexOfId(States, id); }
