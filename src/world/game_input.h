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
    bool operator==(const SquareRef&) const = default;
};

struct InputValues {
    SquareRef SelectedSquare;
    std::array<bool, ActionCount> ActionRequest{};
    std::array<bool, ActionCount> ActionAvailable{};
    int32_t PointerX = 0, PointerY = 0; // frame-buffer pixels, y down
    // A press of the right button alone: the view follows the pointer.
    bool RightDragging = false;
    // Heading and pitch change per 90 ms while dragging, from the pointer's
    // distance to the middle of the window.
    float DragTurnRate = 0, DragPitchRate = 0;
    bool operator==(const InputValues&) const = default;
};
extern const InputValues& Input;
// Its named changes: the door and the rules make them.
void SelectSquare(SquareRef square);
void SetActionRequest(int action, bool requested); // action 0..7
void ClearActionRequests();
void SetActionAvailable(int action, bool available);
void SetPointer(int32_t x, int32_t y);
void SetRightDragging(bool dragging);
void SetDragRates(float turn, float pitch);
// As a fresh program has it (part of ResetWorldState).
void ResetInput();
