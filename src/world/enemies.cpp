#include "world/enemies.h"

// Stubs until the enemies land.
void EnemiesGaze(bool&) {}
void MeaniesGaze(bool&) {}
void TurnEnemiesAndMeanies(int) {}
