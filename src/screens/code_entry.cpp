#include "screens/code_entry.h"

#include <cstdlib>

#include "audio/sound_effects.h"
#include "engine/frame_buffer.h"
#include "engine/scene.h"
#include "screens/screen_math.h"
#include "screens/screens.h"
#include "screens/screens_floor.h"
#include "world/generation.h"
#include "world/world_state.h"

namespace {
CodeEntryState& Entry() {
    return CodeEntryToChange();
}
} // namespace

void ResetCodeEntry() {
    Entry() = {};
}

namespace {
constexpr int32_t MaxEntryBeforeDigit = 9999999; // one more digit still fits in eight
constexpr float FullTurn = 32768;

void PlayKeySound() {
    PlayEffect(SndKey, 0, 0, false);
}

// A number that passed every check: build its landscape and show it.
void StartSelectedLevel() {
    GenerateLandscape(Settings.SelectedLevel, true);
    PostTransition(Transition::LevelPreview);
}

void SpinButtonsDown() {
    const float step = FrameScaled(2400);
    for (float& spin : Entry().ButtonSpin) {
        if (spin <= 0)
            continue;
        spin -= step;
        if (spin < 0)
            spin = 0;
    }
}

// The row of twelve buttons, 0 to 9 then DEL and OK, one spacing apart.
constexpr int32_t RowLeft = -3410, RowY = -2100, RowZ = 3000;
int32_t ButtonX(int b) {
    return RowLeft + ButtonSpacing * b;
}

void DrawButtons(Scene& world) {
    for (int d = 0; d < 10; ++d) {
        const int32_t spin = RoundInt(Entry().ButtonSpin[d]);
        DrawModel(Models.DigitModels[d], ButtonX(d), RowY, RowZ, spin, spin, 0, d, world);
    }
    DrawModel(Models.DelButtonModel, ButtonX(DelButton), RowY, RowZ,
              RoundInt(Entry().ButtonSpin[DelButton]), 0, 0, DelButton, world);
    DrawModel(Models.OkButtonModel, ButtonX(OkButton), RowY, RowZ,
              RoundInt(Entry().ButtonSpin[OkButton]), 0, 0, OkButton, world);
}

// "Level" while it faces the viewer, "Code" once the label has turned past
// edge-on.
void DrawLabel(Scene& world) {
    if (CosAngle(Entry().LabelAngle) >= 0)
        DrawModel(Models.LevelLabelModel, 0, 700, 1400, Entry().LabelAngle, 0, 0, -1, world);
    else
        DrawModel(Models.CodeLabelModel(), 0, 700, 1400, WrapAdd(Entry().LabelAngle, -16384), 0, 0,
                  -1, world);
}

// The digits stand 620 apart; one or two are centred, and an odd count of
// three or more sits half a spacing to the left.
void DrawTypedNumber(Scene& icons) {
    int64_t n = std::llabs(static_cast<int64_t>(Entry().EntryNumber));
    int count = 1;
    for (int64_t rest = n; rest > 9; rest /= 10)
        ++count;
    const int32_t x0 = (count / 2) * ButtonSpacing - (n > 9 ? ButtonSpacing / 2 : 0);
    for (int k = 0; k < count; ++k, n /= 10)
        DrawModel(Models.DigitModels[n % 10], x0 - ButtonSpacing * k, 0, 2000, 0, 0, 0, -1, icons);
}

// The number goes over the buttons through the icon viewport. Where the
// overlay follows the width (a frame taller than 4:3, or a little narrower
// than a reference), that viewport is aimed at a 4:3 area at the frame's top,
// for the icon bar; the number belongs in the middle of the buttons' view,
// where a 4:3 picture has it.
void RenderTypedNumber(const EyePass& eye) {
    Scene& icons = eye.Icons;
    const uint16_t iconRow = icons.CentreY;
    icons.CentreY = eye.World.CentreY;
    SetCamera(40 * eye.Index, 0, 0, 0, 0, 0, icons);
    AddLight(0, 0, 0, 100000, icons);
    DrawTypedNumber(icons);
    RenderScene(icons, eye.Target, eye.Drawing);
    icons.CentreY = iconRow;
}
} // namespace

void PrepareCodeEntry() {
    Entry() = {};
    Entry().EntryNumber = Settings.SelectedLevel;
}

void EntryAddDigit(int d) {
    if (d < 0 || d > 9 || Entry().EntryNumber > MaxEntryBeforeDigit)
        return;
    Entry().ButtonSpin[d] = FullTurn;
    Entry().EntryNumber = Entry().EntryNumber * 10 + d;
    PlayKeySound();
}

void EntryDeleteDigit() {
    if (Entry().EntryNumber < 10) {
        Entry().EntryNumber = 0;
        return;
    }
    Entry().ButtonSpin[DelButton] = FullTurn;
    Entry().EntryNumber /= 10;
    PlayKeySound();
}

void EntryValidate() {
    PlayEffect(SndClick, 0, 0, false);
    Entry().ButtonSpin[OkButton] = FullTurn;
    if (Entry().LabelTarget > 7000) {
        // Right or wrong, the typed code is the one kept from now on.
        SetSavedCode(Entry().EntryNumber);
        if (LevelCode(Settings.SelectedLevel) != Settings.SavedCode) {
            PostTransition(Transition::TitleWithMusic);
            return;
        }
        StartSelectedLevel();
        return;
    }
    SetSelectedLevel(Entry().EntryNumber);
    if (Settings.SelectedLevel <= Settings.HighestLevel) {
        StartSelectedLevel();
        return;
    }
    Entry().EntryNumber = Settings.SavedCode;
    Entry().LabelTarget = WrapAdd(Entry().LabelTarget, CodeStage);
}

void EntryEscape() {
    if (Entry().LabelTarget > 0) {
        Entry().LabelTarget = 0;
        Entry().EntryNumber = Settings.SelectedLevel;
        return;
    }
    PostTransition(Transition::TitleWithMusic);
}

void CodeEntryPress(int32_t x, int32_t y) {
    int32_t id = -1, face = -1;
    PickPolygon(x, y, id, face, WorldScene);
    if (id >= 0 && id <= 9)
        EntryAddDigit(id);
    else if (id == DelButton)
        EntryDeleteDigit();
    else if (id == OkButton || id == -1)
        EntryValidate();
}

void RenderCodeEntry(PaintDrawing& paint) {
    Entry().LabelAngle =
        WrapAdd(Entry().LabelAngle,
                RoundInt(FrameScaled((Entry().LabelTarget - Entry().LabelAngle) * 0.1f)));
    SpinButtonsDown();
    for (int e = 0; e < EyePassCount(); ++e) {
        const EyePass eye = PaintEye(paint, e);
        ClearFrameBuffer(0, eye.Target, eye.Drawing);
        SetCamera(40 * e, 0, 0, 0, 0, 0, eye.World);
        AddLight(0, 0, 0, 100000, eye.World);
        DrawButtons(eye.World);
        DrawLabel(eye.World);
        RenderScene(eye.World, eye.Target, eye.Drawing);
        RenderTypedNumber(eye);
    }
}

Point2 EntryButtonOnFrame(int button) {
    return ProjectPoint(WorldScene, ToCameraSpace(WorldScene, ButtonX(button), RowY, RowZ));
}
