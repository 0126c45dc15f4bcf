#include <gtest/gtest.h>

#include "platform/host.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Every test runs against the headless host: no window, a virtual clock.
    UseHeadlessHost();
    return RUN_ALL_TESTS();
}
