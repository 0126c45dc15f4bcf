#pragma once
// Window events as the main window delivers them, in client coordinates.
enum ShiftFlag : int {
    ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64,
};
enum class MouseButton { Left, Right, Middle };

void FormMouseMove(int shift, int x, int y);
void FormMouseDown(MouseButton button, int shift, int x, int y);
void FormMouseUp(MouseButton button, int shift, int x, int y);
void FormKeyPress(char key); // a typed character: Escape 27, Backspace 8, Enter 13
void PlayingTickInput();     // held arrow keys and right-button dragging, every GameLoop tick
