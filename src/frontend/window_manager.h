#pragma once
#include <QMargins>
#include <functional>

class QWidget;

// What the window manager has told the X server about our windows (the
// desktop's EWMH properties). Under another window system, or with no
// window manager, it has told nothing and every answer is "no".

// The margins of the frame round `window`, as the window manager announced
// them; false while it has announced none. A toolkit that works them out
// from the window's parents instead can be wrong (a frame with a shadow),
// and a window placed by a wrong guess moves at every placement.
bool AnnouncedFrameMargins(const QWidget* window, QMargins& margins);

// Whether the window manager has `window` in full screen at the moment.
bool WindowManagerHasFullScreen(const QWidget* window);

// Whether the window runs on Wayland itself (not on XWayland): there the
// compositor frames and places windows and takes them to full screen, and
// tells the toolkit, not us.
bool NativeWayland();

// Whether a window manager runs at all, and whether it takes windows to
// full screen when asked.
bool WindowManagerRunning();
bool WindowManagerDoesFullScreen();

// Calls `noticed`, from the event loop soon after, whenever the window
// manager sets the margins of the frame round `window` anew (the X server's
// notice that the property changed): a manager too slow to announce them
// while the window waited is heard when it does. Under another window
// system it never calls. The watch ends with the window.
void WatchFrameMargins(QWidget* window, std::function<void()> noticed);
