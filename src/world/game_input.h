#pragma once
#include <array>
#include <cstdint>

// What input hands to the rules: the chosen square and one-shot requests.
enum Action : int {
    ActAbsorb,
    ActBlock,
    ActTree,
    ActRobot,
    ActTeleport,
    ActHyperSpace,
    ActLookEnemy,
    ActTurn,
};
constexpr int ActionCount = 8;

struct SquareRef {
    int32_t X = -1, Z = -1;
    bool None() const { return X < 0; }
};

extern SquareRef SelectedSquare;
extern std::array<bool, ActionCount> ActionRequest;
extern std::array<bool, ActionCount> ActionAvailable;
extern int32_t PointerX, PointerY;
