#include "shell/input.h"

int32_t MouseX = 0, MouseY = 0;
bool LeftClickPending = false;
bool RightDragging = false;
float DragTurnRate = 0, DragPitchRate = 0;

// Stubs until input lands.
void FormMouseMove(int, int, int) {}
void FormMouseDown(MouseButton, int, int, int) {}
void FormMouseUp(MouseButton, int, int, int) {}
void FormKeyPress(char) {}
void PlayingTickInput() {}
void MapPointer(int, int) {}
