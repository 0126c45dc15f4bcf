/*
 * Records what the game shows and asks for, so a run needs no window. Both ways of showing a frame
 * copy it through Keep, set the position fields and then call Shown, which runs the optional
 * callback. UseHeadlessHost installs the host kept here and starts the virtual clock.
 */
#include "headless/headless_host.h"

#include <memory>

#include "platform/clock.h"

namespace {
// The headless host UseHeadlessHost installed.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::unique_ptr<HeadlessHost> Installed;
} // namespace

HeadlessHost& UseHeadlessHost() {
    Installed = std::make_unique<HeadlessHost>();
    SetHost(Installed.get());
    UseVirtualClock(1000, 30);
    return *Installed;
}

HeadlessHost* Headless() {
    // Installed stays set when SetHost later names another host or none, so the current host is
    // compared with it first.
    return HostInstalled() && &TheHost() == Installed.get() ? Installed.get() : nullptr;
}

void HeadlessHost::Keep(const FrameImage& frame) {
    size_t n = static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height);
    // A null pointer gives an empty copy, whatever size the frame claims.
    LastPixels.assign(frame.Pixels, frame.Pixels + (frame.Pixels ? n : 0));
    LastColourTable.assign(frame.ColourTable, frame.ColourTable + (frame.ColourTable ? 1024 : 0));
    LastFrameWidth = frame.Width;
    LastFrameHeight = frame.Height;
    ++FramesShown;
}

void HeadlessHost::Shown() {
    if (FrameShown)
        FrameShown();
}

void HeadlessHost::ShowFrame(const FrameImage& frame, int x, int y) {
    Keep(frame);
    LastX = x;
    LastY = y;
    LastStretched = false;
    // Runs last, so the callback sees this frame's position and stretch flag.
    Shown();
}

void HeadlessHost::ShowFrameStretched(const FrameImage& frame, int, int, int, int, int, int, int,
                                      int) {
    Keep(frame);
    LastX = LastY = 0;
    LastStretched = true;
    Shown();
}

bool HeadlessHost::ScheduleSequenceStep() {
    if (!StepsByHand)
        return false;
    ++StepsAsked;
    return true;
}

void HeadlessHost::AfterSequenceFrame() {
    ++SequenceFrames;
    if (ClockIsVirtual())
        AdvanceClock(10);
}

void HeadlessHost::EndProgram(int code) {
    throw ProgramEnded("program ended with code " + std::to_string(code));
}
