#include <gtest/gtest.h>

#include <cstdlib>

#include "support/clean_start.h"

#if defined(VANTOR_NO_LEAK_CHECK)
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name AddressSanitizer looks for
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
#endif

int main(int argc, char** argv) {
    // No test needs a screen or a sound card, whoever runs it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // Every test runs against the headless host: no window, a virtual clock.
    StartClean();
    return RUN_ALL_TESTS();
}
