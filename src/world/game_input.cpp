#include "world/game_input.h"

SquareRef SelectedSquare;
std::array<bool, ActionCount> ActionRequest{};
std::array<bool, ActionCount> ActionAvailable{};
int32_t PointerX = 0, PointerY = 0;
