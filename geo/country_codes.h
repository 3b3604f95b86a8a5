// Three-letter country codes (ISO 3166-1 alpha-3) and their numbers in the
// European Union's geonomenclature, as rows "ESP=11".
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Appends the 181 rows, in ascending order of number.
void AddCountryCodeRows(std::vector<std::string>& rows);

// The number of the first row whose key, the text before its first '=',
// equals `code` ignoring letter case; -1 when the code is empty, no row
// matches or the row's number is not a decimal integer. The code is used as
// it is: no trimming.
int CountryNumber(const std::vector<std::string>& rows, std::string_view code);
