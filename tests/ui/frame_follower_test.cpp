// When the window is placed by the window manager's frame, against managers
// that announce the frame promptly, late or never, and against a timer that
// fires on time, slowly or not at all for a while: the window ends where a
// prompt manager and a quiet machine would have put it, within the same
// real time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/frame_follower.h"

namespace {
const QMargins Frame{4, 24, 4, 4};

// What a manager announces, and when (ms since the placement began).
struct Manager {
    int AnnouncesAt = -1; // never
    QMargins Margins = Frame;
    int ChangesAt = -1; // announces Later from then on
    QMargins Later;
    int FullScreenUntil = 0;

    Manager() = default;
    explicit Manager(int at, QMargins m = Frame) : AnnouncesAt(at), Margins(m) {}
    Manager Then(int at, QMargins later) const {
        Manager m = *this;
        m.ChangesAt = at;
        m.Later = later;
        return m;
    }
    Manager FullScreenTill(int ms) const {
        Manager m = *this;
        m.FullScreenUntil = ms;
        return m;
    }

    ManagerLook At(int ms) const {
        ManagerLook look;
        look.Ms = ms;
        look.FullScreen = ms < FullScreenUntil;
        look.Announced = AnnouncesAt >= 0 && ms >= AnnouncesAt;
        if (look.Announced)
            look.Margins = ChangesAt >= 0 && ms >= ChangesAt ? Later : Margins;
        return look;
    }
    // The times it sets the property after `ms`, as the X server tells them.
    std::vector<int> NoticesAfter(int ms) const {
        std::vector<int> at;
        for (int t : {AnnouncesAt, ChangesAt})
            if (t > ms)
                at.push_back(t);
        return at;
    }
};

struct Placed {
    int Ms;
    QMargins Margins;
};

// The timer's firings: the first at `FirstAt`, then every `Step` ms.
struct Timer {
    int FirstAt = 0;
    int Step = 10;
};

// One placement followed as the window does: looks at the timer's firings
// until it is over, then the manager's later notices.
std::vector<Placed> Follow(FrameFollower& f, const Manager& m, Timer timer) {
    std::vector<Placed> placed;
    f.Begin();
    int t = timer.FirstAt;
    for (;; t += timer.Step) {
        ManagerLook look = m.At(t);
        FrameStep step = f.Look(look);
        if (step == FrameStep::Place)
            placed.push_back({t, look.Margins});
        if (step == FrameStep::Done)
            break;
        if (t > 60000) {
            ADD_FAILURE() << "the placement never ends";
            break;
        }
    }
    for (int at : m.NoticesAfter(t)) {
        ManagerLook look = m.At(at);
        if (f.LateNotice(look) == FrameStep::Place)
            placed.push_back({at, look.Margins});
    }
    return placed;
}

std::string Text(const QMargins& m) {
    return std::to_string(m.left()) + "," + std::to_string(m.top()) + "," +
           std::to_string(m.right()) + "," + std::to_string(m.bottom());
}
} // namespace

TEST(FrameFollower, EndsWhereAPromptManagerPutsItWithinTheSameRealTime) {
    const QMargins none;
    struct Case {
        const char* name;
        Manager manager;
        Timer timer;
        QMargins last; // the margins of the last placement
        int firstBy;   // the first placement no later than this (ms)
        size_t placements;
    } cases[] = {
        {"a prompt manager", Manager(30), {}, Frame, 60, 1},
        {"a manager that never announces", Manager(), {}, none, 1010, 1},
        {"a manager that never announces, on a busy timer", Manager(), {0, 50}, none, 1050, 1},
        {"a manager announcing while the placement is watched", Manager(1300), {}, Frame, 1010, 2},
        {"a manager late to announce", Manager(2500), {}, Frame, 1010, 2},
        {"a manager late to announce, on a busy timer", Manager(2500), {0, 70}, Frame, 1070, 2},
        {"a timer starved while the manager announced", Manager(250), {1300, 10}, Frame, 1300, 1},
        {"a timer starved past a late manager", Manager(2000), {1300, 10}, Frame, 1300, 2},
        {"a manager slow to leave full screen",
         Manager(450).FullScreenTill(400),
         {},
         Frame,
         480,
         1},
        {"margins that change just after the placement",
         Manager(20, {1, 1, 1, 1}).Then(200, Frame),
         {},
         Frame,
         50,
         2},
        {"margins that change long after the placement",
         Manager(20).Then(2000, {1, 1, 1, 1}),
         {},
         Frame,
         50,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFollower f;
        std::vector<Placed> placed = Follow(f, c.manager, c.timer);
        ASSERT_FALSE(placed.empty());
        EXPECT_EQ(Text(placed.back().Margins), Text(c.last));
        EXPECT_LE(placed.front().Ms, c.firstBy);
        EXPECT_EQ(placed.size(), c.placements);
    }
}

// What a placement learns of the manager serves the next: one that has
// never announced margins is not waited for again, until it does.
TEST(FrameFollower, OnlyAManagerThatNeverAnnouncesIsNotWaitedForAgain) {
    FrameFollower f;
    std::vector<Placed> first = Follow(f, Manager{}, Timer{});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_GE(first[0].Ms, FrameFollower::PatienceMs);

    std::vector<Placed> second = Follow(f, Manager{}, Timer{});
    ASSERT_FALSE(second.empty());
    EXPECT_LE(second[0].Ms, 10);

    // A late one: heard once the placement is over, and waited for again.
    std::vector<Placed> late = Follow(f, Manager(1200), Timer{});
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(Text(late.back().Margins), Text(Frame));
    std::vector<Placed> after = Follow(f, Manager(300), Timer{});
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(Text(after[0].Margins), Text(Frame));
}

// A window moved or sized otherwise since is the player's: a late notice
// leaves it where it is.
TEST(FrameFollower, ALateNoticeLeavesAWindowMovedSince) {
    FrameFollower f;
    Manager late(2500);
    f.Begin();
    for (int t = 0; f.Look(late.At(t)) != FrameStep::Done; t += 10) {
    }
    f.Forget();
    EXPECT_EQ(f.LateNotice(late.At(2500)), FrameStep::Wait);
}
