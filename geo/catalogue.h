// The regions, countries and supported states (document issuers) that the
// recognition library knows, read from it once, in its order. Ids are the
// library's, as the identity data record and the settings store them.
#pragma once
#include <memory>
#include <string>
#include <vector>

class TRegion;
class TCountry;

class TState {
public:
    std::string Name;
    short Id = 0;
    TCountry* Country = nullptr;  // the country whose list holds this state
};

class TCountry {
public:
    std::string Name;
    short Id = 0;
    TRegion* Region = nullptr;  // the region whose list holds this country
    std::vector<std::unique_ptr<TState>> States;

    // Appends the library's supported states of this country.
    void LoadStates();
    // Position of the first state with this id; -1 when there is none.
    int IndexOfState(short id) const;
};

class TRegion {
public:
    std::string Name;
    short Id = 0;
    std::vector<std::unique_ptr<TCountry>> Countries;

    // Appends the library's countries of this region, each with its states.
    void LoadCountries();
    // Position of the first country with this id; -1 when there is none.
    int IndexOfCountry(short id) const;
};

using TRegionList = std::vector<std::unique_ptr<TRegion>>;

// Appends the library's regions, each with its countries and their states.
// An enumeration ends at the library's "no more" code (-9 for regions and
// countries, -11 for states) and also at any other negative code.
void LoadRegions(TRegionList& regions);
// Position of the first region with this id; -1 when there is none.
int IndexOfRegion(const TRegionList& regions, short id);
