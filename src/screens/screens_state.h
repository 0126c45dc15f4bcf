#pragma once

// Puts the screens' own counters back as the program finds them when it
// starts (code entry, level cleared, preview, the pages). One object holds
// them (screens_state.cpp); their readers are declared in code_entry.h,
// play_screens.h and title_pages.h.
void ResetScreensState();
