#pragma once
// The runner's shortcuts, which no player has: set the energy, what the game
// over shows, the view, the render resolution, the stretching. They go
// through the game's door as events of the runner's own, so a runner's
// script records and replays like a game; the program itself takes none of
// them, from the keyboard or from a file.
#include "shell/door.h"

enum RunnerShortcut : int {
    ShortcutEnergy = 1,
    ShortcutCause,
    ShortcutView,
    ShortcutResolution,
    ShortcutStretch,
};

// Lets the door take the shortcuts (and recordings read and write them).
void InstallShortcuts();

bool PostShortcut(RunnerShortcut which, double a = 0, double b = 0);
