#include "frontend/no_display.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "platform/visible_text.h"

namespace {
// What Qt said as it started, kept to be said in one line: its own message
// handler, the platform plugin it said it could not load, if it said so, and
// whether it could not even find it. Qt's message handler is a plain
// function, so what it keeps is the unit's.
struct QtStart {
    QtMessageHandler Messages = nullptr;
    std::string TriedPlatform;
    bool PlatformMissing = false;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
QtStart Said;

const char* Value(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v ? v : nullptr;
}

// Qt that finds no display aborts with advice to reinstall the program; the
// player needs to hear what is missing instead, and a plain exit code.
[[noreturn]] void EndForNoDisplay() {
    const char* platform =
        Said.TriedPlatform.empty() ? Value("QT_QPA_PLATFORM") : Said.TriedPlatform.c_str();
    const std::string line =
        NoDisplayLine(Value("DISPLAY"), Value("WAYLAND_DISPLAY"), platform, Said.PlatformMissing);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::_Exit(1); // within Qt's start, nothing of ours to save or close yet
}

void WatchForNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg)
        EndForNoDisplay(); // the only fatal a starting application object raises
    // 'Could not load the Qt platform plugin "xcb" in "" even though it was found.'
    constexpr QLatin1String Plugin("platform plugin \"");
    if (const qsizetype at = text.indexOf(Plugin); at >= 0) {
        const qsizetype from = at + Plugin.size(), end = text.indexOf('"', from);
        if (end > from) {
            Said.TriedPlatform = text.mid(from, end - from).toStdString();
            Said.PlatformMissing = text.contains(QStringLiteral("Could not find"));
        }
    }
    Said.Messages(type, context, text);
}

std::string Named(const char* variable, const char* value) {
    return value ? std::string(variable) + "=" + VisibleText(value)
                 : std::string(variable) + " (not set)";
}
} // namespace

std::string NoDisplayLine(const char* display, const char* waylandDisplay, const char* platform,
                          bool pluginMissing) {
    const auto given = [](const char* v) { return v && *v ? v : nullptr; };
    display = given(display);
    waylandDisplay = given(waylandDisplay);
    platform = given(platform);
    if (!display && !waylandDisplay && !platform)
        return "vantor: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)";
    const std::string kind = platform ? platform : "";
    if (pluginMissing && platform) {
        return "vantor: cannot open a display: this Qt has no platform plugin \"" +
               VisibleText(platform) + "\" (is its package installed?)";
    }
    std::string which;
    if (kind.rfind("xcb", 0) == 0 && !display) {
        return std::string("vantor: cannot open an X display: DISPLAY is not set") +
               (waylandDisplay
                    ? " (for the Wayland display " + Named("WAYLAND_DISPLAY", waylandDisplay) +
                          ", set QT_QPA_PLATFORM=wayland)"
                    : "");
    }
    if (kind.rfind("xcb", 0) == 0) {
        which = "the X display " + Named("DISPLAY", display);
    } else if (kind.rfind("wayland", 0) == 0) {
        which = "the Wayland display " + (waylandDisplay ? Named("WAYLAND_DISPLAY", waylandDisplay)
                                                         : "wayland-0 (WAYLAND_DISPLAY not set)");
    } else if (platform) {
        which = "a display for " + Named("QT_QPA_PLATFORM", platform);
    } else {
        which = "the display";
        if (waylandDisplay)
            which += " " + Named("WAYLAND_DISPLAY", waylandDisplay) + (display ? " or" : "");
        if (display)
            which += " " + Named("DISPLAY", display);
    }
    return "vantor: cannot open " + which + " (is it running, and may this user use it?)";
}

void RequireDisplay() {
    if (!Value("QT_QPA_PLATFORM") && !Value("DISPLAY") && !Value("WAYLAND_DISPLAY"))
        EndForNoDisplay();
    Said.Messages = qInstallMessageHandler(WatchForNoDisplay);
}

void DisplayFound() {
    qInstallMessageHandler(Said.Messages);
}
