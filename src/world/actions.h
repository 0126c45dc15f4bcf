#pragma once
#include <cstdint>

#include "world/steps.h"

// The player's pending action, at most one per frame. The four that move
// the view (the U-turn, the look at the enemy, the hyperspace, the transfer)
// are animated sequences: the call pauses for each of their frames (Steps),
// and ends with the sequence.
Steps ProcessAction();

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
