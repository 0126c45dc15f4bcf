#pragma once
#include <array>

#include "platform/window_codes.h"

// A keyboard as the front end reports it: whether a key is held now, and
// whether it went down since the last time anyone asked about it (the latch
// that lets a quick tap between two frames still count once). The door keeps
// the game's (shell/door.h).
class KeyTable {
  public:
    void SetDown(int vk, bool down);
    void ReleaseAll();
    bool Held(int vk) const;
    bool PressedSinceLastQuery(int vk); // reads and clears the latch
    // Whether the key is down now or was pressed since the last query; drops
    // the pending press so held-key screens do not also see it as a key event.
    bool Down(int vk);

  private:
    std::array<bool, 256> HeldNow{};
    std::array<bool, 256> Latched{};
};
