#include "frontend/window_manager.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {
xcb_connection_t* Connection() {
    if (!qGuiApp)
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem ? screens.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// Asked each time: an atom belongs to the X server, and a cache kept past
// the connection would answer for another one.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// A property of 32-bit items of the given type; false when the window has
// none (or no longer exists).
bool Property(xcb_connection_t* c, xcb_window_t window, const char* name, xcb_atom_t type,
              std::vector<uint32_t>& values) {
    values.clear();
    xcb_atom_t atom = Atom(c, name);
    if (window == XCB_WINDOW_NONE || atom == XCB_ATOM_NONE)
        return false;
    xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, atom, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return false;
    bool found = reply->type == type && reply->format == 32;
    if (found) {
        auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        int count = xcb_get_property_value_length(reply) / 4;
        values.assign(data, data + count);
    }
    std::free(reply);
    return found;
}

// The top-level X window of a widget, without making one for it.
xcb_window_t WindowOf(const QWidget* widget) {
    if (!widget || !widget->window()->internalWinId())
        return XCB_WINDOW_NONE;
    return static_cast<xcb_window_t>(widget->window()->internalWinId());
}

// The notices of one window's frame margins, among the X server's events
// the toolkit reads; it goes with the window, its parent.
class MarginsWatch : public QObject, public QAbstractNativeEventFilter {
  public:
    MarginsWatch(QWidget* window, std::function<void()> noticed)
        : QObject(window), Window(window), Noticed(std::move(noticed)) {
        if (xcb_connection_t* c = Connection())
            Extents = Atom(c, "_NET_FRAME_EXTENTS"); // once: every property change asks
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~MarginsWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    MarginsWatch(const MarginsWatch&) = delete;
    MarginsWatch& operator=(const MarginsWatch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        xcb_connection_t* c = Connection();
        if (!c || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notice = static_cast<const xcb_property_notify_event_t*>(message);
        if (notice->atom == Extents && notice->window == WindowOf(Window))
            QTimer::singleShot(0, this, Noticed); // the toolkit reads the event first
        return false;
    }

  private:
    QWidget* Window;
    std::function<void()> Noticed;
    xcb_atom_t Extents = XCB_ATOM_NONE;
};

bool Contains(const std::vector<uint32_t>& values, uint32_t value) {
    for (uint32_t v : values)
        if (v == value)
            return true;
    return false;
}
} // namespace

bool AnnouncedFrameMargins(const QWidget* window, QMargins& margins) {
    xcb_connection_t* c = Connection();
    std::vector<uint32_t> v;
    if (!c || !Property(c, WindowOf(window), "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, v) ||
        v.size() != 4) {
        return false;
    }
    // Left, right, top, bottom; nothing sane is larger than a screen.
    for (uint32_t m : v)
        if (m > 10000)
            return false;
    margins = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    return true;
}

bool WindowManagerHasFullScreen(const QWidget* window) {
    xcb_connection_t* c = Connection();
    std::vector<uint32_t> state;
    return c && Property(c, WindowOf(window), "_NET_WM_STATE", XCB_ATOM_ATOM, state) &&
           Contains(state, Atom(c, "_NET_WM_STATE_FULLSCREEN"));
}

bool WindowManagerRunning() {
    // A running manager names a window of its own on the root, and that
    // window names itself; a manager that has gone leaves the first behind.
    xcb_connection_t* c = Connection();
    std::vector<uint32_t> check, self;
    return c && Property(c, Root(c), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, check) &&
           check.size() == 1 &&
           Property(c, check[0], "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, self) &&
           self.size() == 1 && self[0] == check[0];
}

bool WindowManagerDoesFullScreen() {
    xcb_connection_t* c = Connection();
    std::vector<uint32_t> supported;
    return WindowManagerRunning() &&
           Property(c, Root(c), "_NET_SUPPORTED", XCB_ATOM_ATOM, supported) &&
           Contains(supported, Atom(c, "_NET_WM_STATE_FULLSCREEN"));
}

void WatchFrameMargins(QWidget* window, std::function<void()> noticed) {
    if (window && QCoreApplication::instance())
        new MarginsWatch(window, std::move(noticed));
}

bool NativeWayland() {
    return QGuiApplication::platformName().startsWith("wayland");
}
