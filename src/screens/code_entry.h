#pragma once
// The code entry screen: the number typed so far, the spinning buttons, the
// label that turns between "Level" and "Code", and what typing and clicking do.
#include <array>
#include <cstdint>

struct CodeEntryState {
    int32_t EntryNumber = 0;            // never negative, at most eight digits
    std::array<float, 12> ButtonSpin{}; // 0..9 the digits, 10 DEL, 11 OK
    int32_t LabelTarget = 0;            // 0 the Level stage, 16384 the Code stage
    int32_t LabelAngle = 0;             // follows LabelTarget
    bool operator==(const CodeEntryState&) const = default;
};
// Written by code_entry.cpp alone, through the operations below.
extern const CodeEntryState& CodeEntry;
void ResetCodeEntry(); // as a fresh program has it

constexpr int DelButton = 10;
constexpr int OkButton = 11;
constexpr int32_t CodeStage = 16384;
constexpr int32_t ButtonSpacing = 620;

// The key "0".."9" or a click on a digit button.
void EntryAddDigit(int d);
// Backspace or a click on DEL.
void EntryDeleteDigit();
// Enter, a click on OK, or a click on nothing at all.
void EntryValidate();
// Escape (the key handler plays SndKey first): back to the Level stage from
// the Code stage, otherwise to the title.
void EntryEscape();
// Any mouse button pressed at frame-buffer pixel (x, y), y down: the pick in
// WorldScene decides which button, and a miss counts as OK.
void CodeEntryPress(int32_t x, int32_t y);
