#pragma once
#include <QMargins>

// What the window manager shows of the window at one look, while a
// placement waits for its frame.
struct ManagerLook {
    int Ms = 0;              // real time since the placement began
    bool FullScreen = false; // the manager has the window in full screen still
    bool Announced = false;  // it has announced the frame's margins
    QMargins Margins;        // those margins; none while it has not
};

enum class FrameStep {
    Wait,  // look again
    Place, // place the window by the margins announced now, and look again
    Done,  // the placement is over
};

// When to place a window by its frame. A window manager that decorates the
// window reparents it into its frame a little after it is mapped (or after
// it leaves full screen), and only then are the frame's margins known. The
// window is placed once they are, or once it is clear that they never will
// be; after that the margins are watched a little longer, since a manager
// may announce the frame's final margins only just after leaving full
// screen. Time is the time that passed, whatever the timer that looks
// managed to fire: on a busy machine it fires late. A manager too busy to
// announce the margins within the patience is heard when it does: a window
// placed as if it had no frame is placed again by them.
class FrameFollower {
  public:
    static constexpr int PatienceMs = 1000, WatchMs = 500;

    // A placement begins; what was learnt of the manager stays.
    void Begin();
    // One look while it is under way.
    FrameStep Look(const ManagerLook& look);
    // The manager announced margins after the placement was over: Place
    // when the window, placed as if it had no frame, is to be placed again.
    FrameStep LateNotice(const ManagerLook& look);
    // The window was moved or sized since by other means: a late notice no
    // longer places it.
    void Forget() { Unframed = false; }
    bool Placed() const { return HasPlaced; }

  private:
    FrameStep Place(const ManagerLook& look);

    bool MarginsExpected = true; // until the manager shows it never announces them
    int Looks = 0;
    bool HasPlaced = false;
    int PlacedAt = 0;
    QMargins LastMargins, PlacedMargins;
    bool Unframed = false; // the last placement was made with no margins announced
};
