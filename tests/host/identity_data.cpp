// The identity data record as the host receives it from IDGetData.
#include <gtest/gtest.h>

#include "tests/support/environment.h"
#include "tests/support/quorvin_host.h"

TEST(IdentityData, NoRecordIsHandedOutBeforeARecognition) {
    ResetEnvironment();
    QuorvinHost host;
    host.IDInitSystem(nullptr);
    EXPECT_EQ(host.IDGetData(), nullptr);
}
