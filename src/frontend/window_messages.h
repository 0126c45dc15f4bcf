#pragma once
#include <string>
#include <vector>

class QWidget;

// The messages the game shows the player: in a box over the window (or on
// its own while the window is hidden), and kept, so that the window's tests,
// which run with nobody there, read them instead of a box.
class WindowMessages {
  public:
    WindowMessages(QWidget& window, bool boxed) : Window(window), Boxed(boxed) {}

    void Show(const std::string& text);
    // A message the program ends after.
    void ShowError(const std::string& text);
    const std::vector<std::string>& Shown() const { return Messages; }

  private:
    QWidget& Window;
    const bool Boxed;
    std::vector<std::string> Messages;
};
