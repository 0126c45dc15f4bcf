#include "shell/input.h"

// Stubs until input lands.
void FormMouseMove(int, int, int) {}
void FormMouseDown(MouseButton, int, int, int) {}
void FormMouseUp(MouseButton, int, int, int) {}
void FormKeyPress(char) {}
void PlayingTickInput() {}
