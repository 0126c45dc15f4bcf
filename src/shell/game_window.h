#pragma once
// The window as the game keeps it, one object: its menu bar (menus.h), where
// the picture goes in it (picture_place.h), whether the frame buffers follow
// its size (window_fit.h) and whether its first show owes the welcome
// (screen_state.h). Those headers' operations on it live in game_window.cpp.

// As a fresh program has it: no menu items (the start-up defines them), the
// picture filling the window, "Fit the window" off, no welcome owed. The
// host is not told.
void ResetGameWindow();
