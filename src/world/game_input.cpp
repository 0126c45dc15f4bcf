#include "world/game_input.h"

constinit InputValues Input;
