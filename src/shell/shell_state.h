#pragma once

// Puts the shell back as the program finds it when it starts: no menu items
// (the start-up defines them), no pointer position or pending click, no
// welcome pending, the picture filling the window, no settings folder chosen,
// no recording and no replay, no controller held and its settings at their
// defaults, and no event in progress or waiting at the door.
void ResetShellState();
