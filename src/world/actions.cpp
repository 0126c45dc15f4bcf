#include "world/actions.h"

// Stubs until the actions land.
void ProcessAction() {}
RepaintFunction SequenceRepaint = nullptr;
void RepaintDuringSequence() {}
bool AbsorbPossible(int, int) { return false; }
bool BlockPossible(int, int) { return false; }
bool TreePossible(int, int) { return false; }
bool RobotPossible(int, int) { return false; }
bool TeleportPossible(int, int) { return false; }
bool FindLandingSquare(int32_t, int&, int&) { return false; }
int64_t TotalEnergy() { return 0; }
