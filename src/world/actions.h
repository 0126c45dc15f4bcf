#pragma once
#include <cstdint>

// The player's pending action, at most one per frame; animated sequences run
// inside this call and repaint the window until they are over.
void ProcessAction();

// What a sequence calls to draw one frame: the paint routine and a breath for
// the desktop window. Tests may put a cheaper frame in its place.
using RepaintFunction = void (*)();
extern RepaintFunction SequenceRepaint;
void RepaintDuringSequence(); // the default: PaintFrame, then KeepWindowAlive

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
