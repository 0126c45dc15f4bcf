#pragma once
#include "world/game_input.h"
#include "world/land_grid.h"
#include "world/world_state.h"

// The five animated sequences, each asked for so that the next tick in play
// starts it (on landscape 0, as a fresh game has it).
struct SequenceCase {
    const char* name;
    void (*start)();
};
inline constexpr SequenceCase Sequences[] = {
    {"U-turn", [] { SetActionRequest(ActTurn, true); }},
    {"look at the enemy",
     [] {
         SetSeenByIndex(0); // the Ostrel, as the last frame's gaze left it
         SetActionRequest(ActLookEnemy, true);
     }},
    {"transfer",
     [] {
         ChangeCell(12, 12).Flat = true;
         ChangeCell(12, 12).Robots = 1;
         SelectSquare(SquareRef{12, 12});
         SetActionRequest(ActTeleport, true);
     }},
    {"hyperspace", [] { SetActionRequest(ActHyperSpace, true); }},
    {"game over", [] { SetEnergy(-1); }},
};
