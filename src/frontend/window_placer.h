#pragma once
#include <QElapsedTimer>
#include <QMargins>
#include <QSize>

#include "frontend/frame_follower.h"

#include "platform/host.h"

class FrameView;
class QMainWindow;

// Where the main window is: the saved bounds (the outer frame's, as the
// settings keep them), put where the window manager's frame lets them be
// put, full screen and back, and a client size asked for.
class WindowPlacer {
  public:
    WindowPlacer(QMainWindow& window, FrameView& view);

    WindowBounds Bounds() const;
    void SetBounds(const WindowBounds& saved);
    void SetFullScreen(bool on);
    void SetClientSize(int width, int height);
    // Shows the window for the first time, full screen if the settings say so.
    void ShowAsSaved();
    // The window has been shown; false when it had been before. The first
    // time, bounds set meanwhile are placed.
    bool NoteShown();
    // A replay makes the recorded client size (device pixels), never larger
    // than the screen shows; the saved bounds still waiting must not undo it.
    void MakeRecordedClient(int width, int height);

  private:
    void PlaceWhenFramed(const WindowBounds& b, bool now);
    bool FollowPlacement();
    ManagerLook LookAtManager() const;
    void MarginsNoticed();
    void PlaceFramed(const WindowBounds& b);
    WindowBounds PlacedBounds() const;
    QMargins FrameMargins() const;
    void CoverScreenWithoutManager();
    void EnterFullScreen();
    void LeaveFullScreen();
    void AskCompositor(bool fullScreen);
    void CompositorConfigured();
    void CompositorShown();

    QMainWindow& Window;
    FrameView& View;
    bool Shown = false;
    WindowBounds PendingBounds;
    bool HasPendingBounds = false;
    WindowBounds NormalBounds; // the window's bounds before full screen
    bool HasNormalBounds = false;
    int PlacingRound = 0; // which placement a waiting timer belongs to
    // The placement under way, while Round is PlacingRound; the last one
    // after that.
    struct Placement {
        int Round = -1;
        WindowBounds Target; // where the frame goes
        QSize Client;        // a client size chosen meanwhile (Window size), if valid
        QElapsedTimer Clock; // since it began
    };
    Placement Placing;
    FrameFollower Follower;
    // On Wayland the compositor takes the window to full screen and back,
    // and answers each request by configuring the window. The toolkit asks
    // only for a change from the state last configured, so a request made
    // before the answer came would be lost (F11 twice in quick succession
    // left a window the game took for full screen): it waits for it.
    struct CompositorAnswer {
        bool Awaiting = false;   // a state asked for and not yet configured
        bool Unshown = false;    // configured, the picture after it not yet gone out
        bool Asked = false;      // full screen, or not, as last asked
        bool FullScreen = false; // as last configured
        bool HasHeld = false;    // asked for meanwhile: made once answered and shown
        bool Held = false;
        bool SizeOnReturn = false; // the normal bounds to make once configured back
    };
    CompositorAnswer Compositor;
    // Where the saved bounds put the window: a Wayland client cannot know its
    // place, and saving none would lose the one saved under X.
    bool HasSavedPlace = false;
    int SavedLeft = 0, SavedTop = 0;
};
