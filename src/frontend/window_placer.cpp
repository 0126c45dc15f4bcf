#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <vector>

#include "frontend/frame_view.h"
#include "frontend/window_manager.h"
#include "frontend/window_placer.h"
#include "shell/picture_place.h"
#include "shell/window_place.h"

WindowPlacer::WindowPlacer(QMainWindow& window, FrameView& view) : Window(window), View(view) {
    WatchFrameMargins(&Window, [this] { MarginsNoticed(); });
}

WindowBounds WindowPlacer::Bounds() const {
    WindowBounds b;
    if (HasPendingBounds)
        b = PendingBounds;
    else if (HasNormalBounds)
        b = NormalBounds; // full screen: the bounds to come back to
    else
        b = PlacedBounds();
    if (NativeWayland() && HasSavedPlace) { // the toolkit says 0,0 for any place
        b.Left = SavedLeft;
        b.Top = SavedTop;
    }
    return b;
}

namespace {
// Hears the window system report the window's state (on Wayland, each
// configure of the compositor's) and, once the client area has drawn a
// picture after the report, says so too: the picture goes out as it is
// drawn. The reports end with the window.
class StateReports : public QObject {
  public:
    StateReports(QWindow* window, QWidget* client, std::function<void()> reported,
                 std::function<void()> drawn)
        : QObject(window), Client(client), Reported(std::move(reported)), Drawn(std::move(drawn)) {
        window->installEventFilter(this);
        client->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != Client && event->type() == QEvent::WindowStateChange && event->spontaneous())
            Reported();
        // Heard after the painting, the picture has gone to the compositor.
        if (watched == Client && event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { Drawn(); });
        return false;
    }

  private:
    QWidget* Client;
    std::function<void()> Reported, Drawn;
};

// The screens' areas that windows may use (without the desktop's panels).
std::vector<ScreenArea> ScreenAreas() {
    std::vector<ScreenArea> areas;
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect r = screen->availableGeometry();
        areas.push_back({r.left(), r.top(), r.width(), r.height()});
    }
    return areas;
}
} // namespace

void WindowPlacer::SetBounds(const WindowBounds& saved) {
    HasSavedPlace = true;
    SavedLeft = saved.Left;
    SavedTop = saved.Top;
    // A window whose title bar no screen shows could not be dragged back;
    // the settings file keeps what it says until the next save.
    const WindowBounds b = ReachableBounds(saved, ScreenAreas());
    // The bounds are the outer frame's. Before the window is shown the frame
    // has no decorations yet, so the bounds wait until it has: applied now,
    // the window would grow by its title bar at every restart.
    if (!Window.isVisible() || HasPendingBounds) {
        PendingBounds = b;
        HasPendingBounds = true;
        return;
    }
    if (FullScreenOn) {
        NormalBounds = b;
        HasNormalBounds = true;
        return;
    }
    PlaceWhenFramed(b, true);
}

// The frame's margins as the window manager announced them. None until it
// has (the window is placed as if it had none), and none from one that
// never does: the toolkit's own guess, from the windows round ours, counts
// a frame's shadow too, and a window placed by a wrong guess moves at every
// placement.
QMargins WindowPlacer::FrameMargins() const {
    QMargins margins;
    return AnnouncedFrameMargins(&Window, margins) ? margins : QMargins();
}

// The window is placed by its frame once the window manager has put it
// round the window (FrameFollower); `now` places it at once as well, as if
// it had no frame, so that it is near its place meanwhile.
void WindowPlacer::PlaceWhenFramed(const WindowBounds& b, bool now) {
    Placing = Placement{};
    Placing.Target = b;
    Follower.Begin();
    if (now)
        PlaceFramed(b);
    if (!WindowManagerRunning()) {
        if (!now)
            PlaceFramed(b); // no one to frame it: where it is asked to be is where it is
        return;
    }
    Placing.Round = ++PlacingRound;
    Placing.Clock.start();
    auto* poll = new QTimer(&Window);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, &Window, [this, poll] {
        if (!FollowPlacement()) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

ManagerLook WindowPlacer::LookAtManager() const {
    ManagerLook look;
    look.Ms = Placing.Clock.isValid() ? static_cast<int>(Placing.Clock.elapsed()) : 0;
    look.FullScreen = WindowManagerHasFullScreen(&Window);
    look.Announced = AnnouncedFrameMargins(&Window, look.Margins);
    if (!look.Announced)
        look.Margins = QMargins();
    return look;
}

// One look at the window while a placement is under way; false once it is
// over (done, or overtaken by another placement or by full screen).
bool WindowPlacer::FollowPlacement() {
    if (Placing.Round != PlacingRound || Window.isFullScreen())
        return false;
    switch (Follower.Look(LookAtManager())) {
    case FrameStep::Wait:
        return true;
    case FrameStep::Place:
        PlaceFramed(Placing.Target);
        return true;
    case FrameStep::Done:
        break;
    }
    Placing.Round = -1;
    return false;
}

// The manager announced the frame's margins: a placement under way sees
// them at its next look; one that is over may have to be made again.
void WindowPlacer::MarginsNoticed() {
    if (Placing.Round == PlacingRound || Window.isFullScreen())
        return;
    if (Follower.LateNotice(LookAtManager()) == FrameStep::Place)
        PlaceFramed(Placing.Target);
}

void WindowPlacer::PlaceFramed(const WindowBounds& b) {
    QMargins m = FrameMargins();
    QSize client(b.Width - m.left() - m.right(), b.Height - m.top() - m.bottom());
    if (Placing.Client.isValid())
        client = Placing.Client; // chosen since: Settings > Window size
    // The client's own geometry: placing the frame through it needs no
    // trust in how a window manager reads a frame position.
    Window.setGeometry(b.Left + m.left(), b.Top + m.top(), std::max(1, client.width()),
                       std::max(1, client.height()));
}

// Where the window is to be: the placement under way knows it better than
// the window, which may not be there yet.
WindowBounds WindowPlacer::PlacedBounds() const {
    QMargins m = FrameMargins();
    if (Placing.Round != PlacingRound) {
        QRect r = Window.geometry().marginsAdded(m);
        return WindowBounds{r.left(), r.top(), r.width(), r.height()};
    }
    WindowBounds b = Placing.Target;
    if (Placing.Client.isValid()) {
        b.Width = Placing.Client.width() + m.left() + m.right();
        b.Height = Placing.Client.height() + m.top() + m.bottom();
    }
    return b;
}

void WindowPlacer::SetFullScreen(bool on) {
    if (!Shown)
        return; // the first showing looks at the setting
    if (Compositor.Awaiting || Compositor.Unshown) {
        Compositor.Held = on;
        Compositor.HasHeld = true;
        return;
    }
    if (on)
        EnterFullScreen();
    else
        LeaveFullScreen();
    View.setFocus();
}

void WindowPlacer::EnterFullScreen() {
    Compositor.SizeOnReturn = false;
    if (!HasNormalBounds) {
        NormalBounds = Bounds();
        HasNormalBounds = true;
    }
    ++PlacingRound; // a placement still waiting is for the window left behind
    Follower.Forget();
    Window.menuBar()->hide();
    CoverScreenWithoutManager();
    AskCompositor(true);
    Window.showFullScreen();
}

void WindowPlacer::LeaveFullScreen() {
    Window.menuBar()->show();
    AskCompositor(false);
    Window.showNormal();
    if (!HasNormalBounds)
        return;
    if (NativeWayland()) {
        // Sized before the compositor has taken the window out of full
        // screen, the window would be sized again by its answer.
        Compositor.SizeOnReturn = true;
        return;
    }
    HasNormalBounds = false;
    // Not at once: the window manager has yet to put its frame back.
    PlaceWhenFramed(NormalBounds, false);
}

void WindowPlacer::AskCompositor(bool fullScreen) {
    if (!NativeWayland())
        return;
    Compositor.Asked = fullScreen;
    // Asked for the state it has, the compositor is asked nothing and says nothing.
    Compositor.Awaiting = Compositor.FullScreen != fullScreen;
}

// The compositor configured the window (every configure, changed or not).
void WindowPlacer::CompositorConfigured() {
    const QWindow* handle = Window.windowHandle();
    Compositor.FullScreen = handle && (handle->windowStates() & Qt::WindowFullScreen);
    Compositor.Unshown = true;
    View.update(); // a picture in the state configured, the compositor's to take
    if (!Compositor.Awaiting || Compositor.FullScreen != Compositor.Asked)
        return; // not the answer: one sent before the request was read
    Compositor.Awaiting = false;
    const bool goingOn = Compositor.HasHeld && Compositor.Held != Compositor.FullScreen;
    if (Compositor.SizeOnReturn && !goingOn) {
        Compositor.SizeOnReturn = false;
        HasNormalBounds = false;
        Window.resize(std::max(1, NormalBounds.Width), std::max(1, NormalBounds.Height));
    }
}

// The compositor takes the state it configured with the next picture, and
// compares a request read before it with the state before (weston 10 then
// answers nothing, also after a configure of its own, such as the focus
// coming back): a request waits for that picture.
void WindowPlacer::CompositorShown() {
    if (!Compositor.Unshown)
        return;
    Compositor.Unshown = false;
    if (Compositor.Awaiting || !Compositor.HasHeld)
        return;
    Compositor.HasHeld = false;
    if (Compositor.Held != Compositor.FullScreen)
        SetFullScreen(Compositor.Held); // the normal bounds stay for the next return
}

// Where no window manager takes the window to full screen, asking for it
// changes nothing: the window covers the screen by its own geometry. (Set
// before asking: a geometry set afterwards would take it out again.) A
// Wayland compositor always does, and the toolkit keeps the geometry from
// before for the way back: covering the screen there would bring the window
// back at the size of the screen.
void WindowPlacer::CoverScreenWithoutManager() {
    if (NativeWayland() || WindowManagerDoesFullScreen())
        return;
    QScreen* on = Window.screen() ? Window.screen() : QGuiApplication::primaryScreen();
    if (on)
        Window.setGeometry(on->geometry());
}

void WindowPlacer::SetClientSize(int width, int height) {
    if (Window.isFullScreen())
        return;
    int bar = Window.menuBar()->isVisible() ? Window.menuBar()->height()
                                            : Window.menuBar()->sizeHint().height();
    // Asked for in device pixels, made in Qt's logical ones.
    const qreal ratio = View.devicePixelRatioF();
    QSize client(std::max(1, qRound(width / ratio)), std::max(1, qRound(height / ratio)) + bar);
    if (Compositor.SizeOnReturn) { // made once the compositor has the window back
        NormalBounds.Width = client.width();
        NormalBounds.Height = client.height();
        return;
    }
    if (Placing.Round == PlacingRound) {
        // A placement is under way (the window has just left full screen):
        // it makes this size, at its place; once it has placed the window
        // the size is made at once as well.
        Placing.Client = client;
        if (!Follower.Placed())
            return;
    } else {
        Follower.Forget(); // the size chosen is the player's now
    }
    Window.resize(client);
}

void WindowPlacer::ShowAsSaved() {
    if (FullScreenOn) {
        NormalBounds = Bounds();
        HasNormalBounds = true;
        HasPendingBounds = false;
        Window.menuBar()->hide();
        CoverScreenWithoutManager();
        AskCompositor(true);
        Window.showFullScreen();
    } else {
        if (HasPendingBounds) // sized before mapping, so the first picture is near right
            Window.setGeometry(PendingBounds.Left, PendingBounds.Top,
                               std::max(1, PendingBounds.Width), std::max(1, PendingBounds.Height));
        Window.show();
    }
}

bool WindowPlacer::NoteShown() {
    if (Shown)
        return false;
    Shown = true;
    if (NativeWayland() && Window.windowHandle())
        new StateReports(
            Window.windowHandle(), &View, [this] { CompositorConfigured(); },
            [this] { CompositorShown(); });
    if (HasPendingBounds) {
        HasPendingBounds = false;
        if (!FullScreenOn)
            PlaceWhenFramed(PendingBounds, true);
    }
    return true;
}

void WindowPlacer::MakeRecordedClient(int w, int h) {
    // Never larger than the screens could show: the file's size is outside
    // input, and the picture is allocated for the client area.
    const qreal ratio = View.devicePixelRatioF(); // recorded in device pixels
    if (const QScreen* where = Window.screen()) {
        const QSize most = where->availableVirtualSize() * ratio;
        w = std::min(w, most.width());
        h = std::min(h, most.height());
    }
    ++PlacingRound;
    Follower.Forget();
    Window.resize(Window.width() + qRound(w / ratio) - View.width(),
                  Window.height() + qRound(h / ratio) - View.height());
}
