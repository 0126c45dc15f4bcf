#include "frontend/no_display.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {
// Qt that finds no display aborts with advice to reinstall the program; the
// player needs to hear what is missing instead, and a plain exit code.
const char* const NoDisplayText =
    "vantor: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)\n";
// Qt's messages, kept to be said in one line.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
QtMessageHandler QtMessages = nullptr;

[[noreturn]] void EndForNoDisplay() {
    std::fputs(NoDisplayText, stderr);
    std::fflush(stderr);
    std::_Exit(1); // within Qt's start, nothing of ours to save or close yet
}

void WatchForNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg)
        EndForNoDisplay(); // the only fatal a starting application object raises
    QtMessages(type, context, text);
}

bool Set(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

} // namespace

void RequireDisplay() {
    if (!Set("QT_QPA_PLATFORM") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
        EndForNoDisplay();
    QtMessages = qInstallMessageHandler(WatchForNoDisplay);
}

void DisplayFound() {
    qInstallMessageHandler(QtMessages);
}
