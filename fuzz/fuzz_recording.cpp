// Recorded games: the reader's checks on any bytes, then, for a file it
// takes, a few steps of the replay on a started game, so that every event
// and frame line the checks let through goes through the door, the handlers
// and the animated sequences the way a replay takes it. The program's
// reader: the runner's shortcuts are not installed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/raster_threads.h"
#include "fuzz_support.h"
#include "shell/menus.h"
#include "shell/recording.h"
#include "shell/screen_state.h"

namespace {
// Steps of the replay (each up to a timer tick) and frames shown per input:
// enough for the events of a few ticks and the first frames of a sequence,
// few enough that the campaign explores rather than draws. The frame after
// the last one ends the input the way the program's end does, by
// unwinding (Guarded).
constexpr int StepLimit = 8;
constexpr int FrameLimit = 3;
int FramesShown = 0;

// The costs a file may have changed go back to the cheapest picture, so one
// input's menu commands do not slow down the next.
void BackToTheTitle() {
    RunMenuCommand(MenuId::Res160);
    RunMenuCommand(MenuId::StereoOff);
    EnterTitle(false);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* data = std::getenv("VANTOR_FUZZ_DATA");
    std::error_code ec;
    std::filesystem::current_path(data ? data : VANTOR_DATA_DIR, ec);
    if (ec) {
        std::fprintf(stderr, "fuzz_recording: no data folder (set VANTOR_FUZZ_DATA)\n");
        std::exit(1);
    }
    HeadlessHost& host = UseHeadlessHost();
    RunStartup();
    SetRenderThreads(1); // after the settings: one thread spends the least on each frame
    BackToTheTitle();
    host.FrameShown = [] {
        if (++FramesShown > FrameLimit)
            throw ProgramEnded("the input's frames are drawn");
    };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FramesShown = 0;
    Guarded([&] {
        std::string error;
        if (!ReadRecording(InputBytes(data, size), "fuzz.rec", error))
            return;
        for (int i = 0; i < StepLimit && ReplayStep(); ++i) {
        }
    });
    StopReplay();
    FramesShown = -FrameLimit; // the title's own frame is no input's
    Guarded(BackToTheTitle);
    return 0;
}
