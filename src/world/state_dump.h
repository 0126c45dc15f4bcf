#pragma once
#include <string>

// A readable text picture of the landscape being played: number, heights,
// what stands on each square, the enemies and meanies with their headings,
// the player's energy, eye and angles. Two runs that should agree are
// compared by diffing their dumps.
std::string DumpLandscapeState();
