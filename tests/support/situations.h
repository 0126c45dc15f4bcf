#pragma once
// Situations a test sets up, each made the way the game makes it: through the
// game's own operations, so a test sees the state the rules would leave.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/frame_buffer.h"
#include "world/game_input.h"
#include "world/land_grid.h"
#include "world/world_state.h"

// Every square of the landscape through the grid's door, as the generation
// walks it.
template <typename Change> void ChangeEveryCell(Change&& change) {
    for (int x = 0; x < GridSize; ++x)
        for (int z = 0; z < GridSize; ++z)
            change(ChangeCell(x, z));
}

// The clock as a paint at tick now leaves it, frameTime after the one before:
// the renderers and the rules see that frame time and the eyes' offsets for
// the player's heading.
inline void PaintClockAt(uint32_t now, int32_t frameTime) {
    StartFrameClock(now - static_cast<uint32_t>(frameTime));
    AdvanceFrameClock(now, Player.Heading);
}
// The same paint at the clock's present tick.
inline void PaintClockFrameTime(int32_t frameTime) {
    PaintClockAt(Clock.LastPaintTick, frameTime);
}

// Every action marked offered (or none), as the icon bar marks them: the next
// frame's icon bar then shows what it takes away (or gives) for the square.
inline void OfferEveryAction(bool offered) {
    for (int a = 0; a < ActionCount; ++a)
        SetActionAvailable(a, offered);
}

// Every action asked for at once, as keys pressed in one frame would.
inline void RequestEveryAction() {
    for (int a = 0; a < ActionCount; ++a)
        SetActionRequest(a, true);
}

// The eight action keys as the key dialog stores them, one action at a time.
inline void SetActionKeys(const std::array<char, 8>& keys) {
    for (int a = 0; a < ActionCount; ++a)
        SetActionKey(a, keys[static_cast<size_t>(a)]);
}

// The twelve stereo colour values as the settings file gives them.
inline void SetStereoColours(const std::array<uint16_t, 12>& colours) {
    for (int i = 0; i < 12; ++i)
        SetStereoColour(i, colours[static_cast<size_t>(i)]);
}

// A frame buffer cleared to one colour, as a paint clears it before it draws.
inline void ClearFrame(int eye, uint8_t colour) {
    PaintDrawing paint;
    ClearFrameBuffer(colour, paint.Target(eye), paint.Drawing());
}

// The Ostrel's sphere at spin, one of the four quarter turns the frames step
// it through.
inline void TurnSphereTo(uint16_t spin) {
    for (int i = 0; i < 4 && Counters.SphereSpin != spin; ++i)
        StepSphereSpin();
}

// The program's one generator seeded so that its next draw below n is want,
// for a rule that draws once (the win screen's entry, say).
inline void SeedSoTheNextDrawIs(uint32_t n, uint32_t want) {
    for (uint32_t seed = 1;; ++seed) {
        SeedRandom(seed);
        if (RandomBelow(n) == want) {
            SeedRandom(seed);
            return;
        }
    }
}

// Every choice of values made through the settings' own changes, as the
// settings file's load makes them.
inline void UseSettingsValues(const SettingsValues& s) {
    SetTexturesOn(s.TexturesOn);
    SetSkyTextureOn(s.SkyTextureOn);
    SetIconBarShown(s.IconBarShown);
    SetMapShown(s.MapShown);
    SetDifficulty(s.Difficulty);
    SetStereoOn(s.StereoOn);
    SetStereoColourMode(s.StereoColourMode);
    SetStereoColours(s.StereoColours);
    SetStereoGain(s.StereoGain);
    SetActionKeys(s.ActionKeys);
    SetHighestLevel(s.HighestLevel);
    SetSelectedLevel(s.SelectedLevel);
    SetSavedCode(s.SavedCode);
}

// The input as given, through the changes the door and the rules make.
inline void UseInputValues(const InputValues& in) {
    SelectSquare(in.SelectedSquare);
    for (int a = 0; a < ActionCount; ++a) {
        SetActionRequest(a, in.ActionRequest[static_cast<size_t>(a)]);
        SetActionAvailable(a, in.ActionAvailable[static_cast<size_t>(a)]);
    }
    SetPointer(in.PointerX, in.PointerY);
    SetRightDragging(in.RightDragging);
    SetDragRates(in.DragTurnRate, in.DragPitchRate);
}
