/*
 * Resets the world by calling each owner's own reset in turn.
 */
#include "world/game_input.h"
#include "world/land_grid.h"
#include "world/world_state.h"

void ResetWorldState() {
    ResetSharedWorldState();
    ResetInput();
    ResetLandAndPlayer();
}
