#pragma once

// Puts the shell back as the program finds it when it starts: no menu items
// (the start-up defines them), no pointer position or pending click, no
// welcome pending, the picture filling the window, no settings folder chosen,
// no recording and no replay. The sequence repaint it gives the world is installed apart
// (InstallSequenceRepaint).
void ResetShellState();
