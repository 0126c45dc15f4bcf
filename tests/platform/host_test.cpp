/*
 * Clears the host, then expects asking for one to end the process.
 */
#include <gtest/gtest.h>

#include "platform/host.h"

TEST(HostDeathTest, AskingForTheHostBeforeOneIsInstalledEndsTheProgram) {
    EXPECT_DEATH(
        {
            SetHost(nullptr);
            TheHost();
        },
        "no host installed");
}
