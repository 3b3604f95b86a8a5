// ID_ISO3166_3TOA3 as a host calls it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "tests/support/country_code_rows.h"
#include "tests/support/environment.h"
#include "tests/support/host_fixtures.h"
#include "tests/support/message_boxes.h"
#include "tests/support/quorvin_host.h"

namespace {

class CountryCodes : public InitialisedHostTest {};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), ::tolower);
    return text;
}

}  // namespace

TEST_F(CountryCodes, EveryCodeOfTheTableGivesItsNumberInAnyCase) {
    for (size_t i = 0; i < std::size(kCountryCodeRows); ++i) {
        const CountryCodeRow& row = kCountryCodeRows[i];
        EXPECT_EQ(host.ID_ISO3166_3TOA3(row.code), row.number) << "row " << i << ": " << row.code;
        EXPECT_EQ(host.ID_ISO3166_3TOA3(Lower(row.code).c_str()), row.number)
            << "row " << i << ": lower-case " << row.code;
    }
}

TEST_F(CountryCodes, AnythingButAThreeLetterCodeOfTheTableGivesMinusOne) {
    const struct {
        const char* code;
        int expected;
    } rows[] = {
        /* 0 */ {"Esp", 11},
        /* 1 */ {"eSP", 11},
        /* 2 */ {" ESP", -1},
        /* 3 */ {"ESP ", -1},
        /* 4 */ {"ES", -1},
        /* 5 */ {"ESPA", -1},
        /* 6 */ {"ESP=11", -1},
        /* 7 */ {"", -1},
        /* 8 */ {"XYZ", -1},
        /* 9 */ {"=11", -1},
        /* 10 */ {"11", -1},
        /* 11 */ {"IND", 664},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(host.ID_ISO3166_3TOA3(rows[i].code), rows[i].expected)
            << "row " << i << ": \"" << rows[i].code << "\"";
    EXPECT_EQ(host.ID_ISO3166_3TOA3(nullptr), -1);
    EXPECT_TRUE(boxes.Seen().empty());
}
