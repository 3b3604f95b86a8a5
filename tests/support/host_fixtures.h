// The fixtures many host tests share.
#pragma once
#include <gtest/gtest.h>

#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"
#include "tests/support/quorvin_host.h"

// A clean environment for each test, and the message boxes it shows.
class CleanEnvironmentTest : public testing::Test {
protected:
    void SetUp() override { ResetEnvironment(); }
    MessageBoxWatcher boxes;
};

// The same with the library loaded and initialised, as a host starts it.
class InitialisedHostTest : public CleanEnvironmentTest {
protected:
    void SetUp() override {
        CleanEnvironmentTest::SetUp();
        host.IDInitSystem(nullptr);
    }
    QuorvinHost host;
};
