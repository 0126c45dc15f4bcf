#include "frontend/frame_follower.h"

void FrameFollower::Begin() {
    Looks = 0;
    HasPlaced = false;
    PlacedAt = 0;
    LastMargins = PlacedMargins = QMargins();
    Unframed = false;
}

FrameStep FrameFollower::Place(const ManagerLook& look) {
    if (!HasPlaced)
        PlacedAt = look.Ms; // watched from the first placement on
    HasPlaced = true;
    PlacedMargins = look.Margins;
    Unframed = !look.Announced;
    return FrameStep::Place;
}

FrameStep FrameFollower::Look(const ManagerLook& look) {
    ++Looks;
    if (look.FullScreen && look.Ms < PatienceMs)
        return FrameStep::Wait; // still on its way out of full screen
    if (look.Announced)
        MarginsExpected = true;
    if (!HasPlaced) {
        // Twice the same: margins announced in the middle of a change do
        // not count.
        bool ready =
            (look.Announced || !MarginsExpected) && look.Margins == LastMargins && Looks > 1;
        LastMargins = look.Margins;
        if (!ready && look.Ms < PatienceMs)
            return FrameStep::Wait;
        if (!look.Announced)
            MarginsExpected = false; // none so far: no more waiting for them
        return Place(look);
    }
    if (look.Margins != PlacedMargins)
        return Place(look);
    return look.Ms - PlacedAt < WatchMs ? FrameStep::Wait : FrameStep::Done;
}

FrameStep FrameFollower::LateNotice(const ManagerLook& look) {
    if (!look.Announced)
        return FrameStep::Wait;
    MarginsExpected = true; // it does announce them, only late
    if (!Unframed || look.FullScreen)
        return FrameStep::Wait;
    return Place(look);
}
