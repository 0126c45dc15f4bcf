#pragma once
#include <Qt>

#include "shell/door.h"

class QKeyEvent;

// Qt's words for a key, a button and the modifiers held, in the game's own:
// the shift state of its mouse handlers, its buttons, the old virtual-key
// codes of the keys it polls and the characters it reads.

int ShiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
// False for a button the game has no use for.
bool ToButton(Qt::MouseButton b, MouseButton& out);
// The keys the game polls while playing, by their old virtual-key codes; -1
// for any other.
int VirtualKey(int qtKey);
// The character a key press types, as the game reads keys: Escape, Backspace
// and Enter are characters too. 0 when the key types nothing.
char TypedCharacter(const QKeyEvent* e);
