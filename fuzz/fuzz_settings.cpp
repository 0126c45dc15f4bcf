// The settings file through LoadSettings: every key read and applied the way
// start-up does, by the menu commands a player would run. The game is
// started once, in the data folder, so those commands have a game to act on.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fuzz_support.h"
#include "shell/screen_state.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* data = std::getenv("VANTOR_FUZZ_DATA");
    std::error_code ec;
    std::filesystem::current_path(data ? data : VANTOR_DATA_DIR, ec);
    if (ec) {
        std::fprintf(stderr, "fuzz_settings: no data folder (set VANTOR_FUZZ_DATA)\n");
        std::exit(1);
    }
    UseHeadlessHost();
    RunStartup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Guarded([&] { LoadSettingsText(InputBytes(data, size)); });
    return 0;
}
