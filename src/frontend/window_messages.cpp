#include "frontend/window_messages.h"

#include <QMessageBox>
#include <QWidget>
#include <cstdio>

void WindowMessages::Show(const std::string& text) {
    Messages.push_back(text);
    if (!Boxed)
        return;
    QWidget* over = Window.isVisible() ? &Window : nullptr;
    QMessageBox::information(over, "Vantor", QString::fromStdString(text));
}

// What the game ends after: the error icon, so it is not read as a notice,
// and the same words on stderr, for a player who started the game from a
// terminal and reads it there once the box is gone.
void WindowMessages::ShowError(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    Messages.push_back(text);
    if (!Boxed)
        return;
    QMessageBox::critical(Window.isVisible() ? &Window : nullptr, "Vantor",
                          QString::fromStdString(text));
}
