#pragma once
#include <cstdint>

// The player's pending action, at most one per frame; animated sequences run
// inside this call and repaint the window until they are over.
void ProcessAction();

// What a sequence calls to draw one of its frames. The shell installs its own
// (InstallSequenceRepaint: the paint routine, then the host's keep-alive)
// before the first frame; tests may put a cheaper frame in its place. A
// sequence that runs with none installed ends the program with a message.
using RepaintFunction = void (*)();
// The frame a sequence draws, installed by the shell.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
extern RepaintFunction SequenceRepaint;

// The square actions are checked again when their turn comes: a request made
// while the action was possible may have gone stale (the square filled, the
// energy drained).
bool AbsorbPossible(int x, int z);
bool BlockPossible(int x, int z);
bool TreePossible(int x, int z);
bool RobotPossible(int x, int z);
bool TeleportPossible(int x, int z);

// Where a hyperspace from eye height limit comes down: a free flat square whose
// top of blocks is at most limit. Returns false when no free flat square is
// left at all.
bool FindLandingSquare(int32_t limit, int& x, int& z);

// Energy + everything standing on the landscape: constant through a landscape.
int64_t TotalEnergy();
