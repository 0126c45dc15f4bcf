/*
 * Holds the single set of input values and shows it to readers as the const reference Input, so
 * changes go through the setters here.
 */
#include "world/game_input.h"

#include <cstddef>

namespace {
// The input values, read through Input.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
constinit InputValues TheInput;
} // namespace

const InputValues& Input = TheInput;

void SelectSquare(SquareRef square) {
    TheInput.SelectedSquare = square;
}
void SetActionRequest(int action, bool requested) {
    // at() throws for an action outside 0..7 instead of writing past the array.
    TheInput.ActionRequest.at(static_cast<std::size_t>(action)) = requested;
}
void ClearActionRequests() {
    TheInput.ActionRequest.fill(false);
}
void SetActionAvailable(int action, bool available) {
    TheInput.ActionAvailable.at(static_cast<std::size_t>(action)) = available;
}
void SetPointer(int32_t x, int32_t y) {
    TheInput.PointerX = x;
    TheInput.PointerY = y;
}
void SetRightDragging(bool dragging) {
    TheInput.RightDragging = dragging;
}
void SetDragRates(float turn, float pitch) {
    TheInput.DragTurnRate = turn;
    TheInput.DragPitchRate = pitch;
}
void ResetInput() {
    // The defaults put the selection back at (-1, -1), meaning none.
    TheInput = {};
}
