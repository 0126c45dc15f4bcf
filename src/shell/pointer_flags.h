#pragma once

// The modifiers and buttons held with a pointer event, as the old window
// reported them.
enum ShiftFlag : int {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};
constexpr int ShiftFlagsAll = 127;
enum class MouseButton { Left, Right, Middle };
