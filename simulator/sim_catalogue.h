// The simulated recognition library's catalogue of regions, countries and
// states, for the other simulated functions. Read from the data file that
// the simulator's settings name ([Catalogue] File, "catalogue.txt" beside
// the DLLs by default) or that SimLoadCatalogue loads.
#pragma once
#include <optional>
#include <string_view>

namespace sim {

// The first entry with the id decides; nothing for an unknown id.
std::optional<short> CountryOfState(short stateId);
std::optional<short> RegionOfCountry(short countryId);
// The first state with exactly this name (case-sensitive).
std::optional<short> StateByName(std::string_view name);

bool RegionExists(short regionId);
bool StateExists(short stateId);
// Known and supported; an unsupported state is listed but not recognised.
bool StateSupported(short stateId);

}  // namespace sim
