#pragma once
// The watchers' rules: the enemies turn on their squares, drain what they
// fully see and raise meanies near a player they only half see; a meanie
// that sees the player sends him into hyperspace.

// The game frame's steps, in its order.
void EnemiesGaze(bool& nobodySees);        // every enemy over all squares; drains on a drain tick
void MeaniesGaze(bool& nobodySees);        // the meanies' gaze at the player
void TurnEnemiesAndMeanies(int turnSpeed); // the ones not busy turn; meanies sound

// A watcher at (viewerX, viewerZ) with the given heading looks along
// (sin H, -cos H) and sees 1500 angle units to either side.
bool InFieldOfView(float viewerX, float viewerZ, float heading, float targetX, float targetZ);
// One sample per square crossed along the longer horizontal axis, the two end
// squares left out; whatever is stacked up to the ray's height blocks it.
bool LineOfSight(float tx, float ty, float tz, float vx, float vy, float vz);

// Takes one unit of energy from a square. Returns false when there was none
// to take (a sloping square that is not the player's, or a bare one).
bool DrainSquare(int x, int z);
// Puts a drained unit back as a tree on a free flat square. Returns false,
// placing nothing, when no such square is left anywhere.
bool PlaceNewTree();
// A meanie grows out of the first tree of the 7 x 7 window around the
// player, unless the window already has one.
void SpawnMeanie();

// A square a new tree may grow on (flat, no tree, robot, enemy or meanie;
// blocks allowed).
bool TreeCanGrow(int x, int z);
