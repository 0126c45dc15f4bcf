#include "world/enemies.h"

// Stubs until the enemies land.
void EnemiesGaze(bool&) {}
void MeaniesGaze(bool&) {}
void TurnEnemiesAndMeanies(int) {}
bool InFieldOfView(float, float, float, float, float) { return false; }
bool LineOfSight(float, float, float, float, float, float) { return true; }
bool DrainSquare(int, int) { return false; }
bool PlaceNewTree() { return false; }
void SpawnMeanie() {}
bool TreeCanGrow(int, int) { return false; }
