#include "world/game_frame.h"

void GameFrame(bool) {} // stub until the game frame lands
