/*
 * Carries out the menu's commands, whether chosen in the window or asked for by the input code.
 * RunMenuCommand turns away disabled items, looks for a picture size in the Resolutions table, and
 * sends the rest through a switch to small helpers. Most helpers change a setting through its
 * setter and then bring the check marks or the caption in line with it. Where a change can uncover
 * margins, the client area is painted black so that no old picture stays there.
 */
#include <string>

#include "audio/sound_effects.h"
#include "engine/frame_buffer.h"
#include "engine/model3d.h"
#include "platform/file_paths.h"
#include "platform/host.h"
#include "screens/stereo.h"
#include "shell/door.h"
#include "shell/input_rules.h"
#include "shell/menus.h"
#include "shell/models.h"
#include "shell/picture_place.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/window_fit.h"
#include "world/generation.h"

namespace {
using M = MenuId;

struct Resolution {
    MenuId Item;
    int Width, Height;
    bool ClearsWindow; // the three small sizes leave margins that must not show old pictures
};
constexpr Resolution Resolutions[] = {
    {M::Res160, 160, 120, true},  {M::Res320, 320, 240, true},    {M::Res640, 640, 480, true},
    {M::Res800, 800, 600, false}, {M::Res1024, 1024, 768, false}, {M::Res1280, 1280, 1024, false},
};

// Whether to clear is decided first, while WindowFit().On still describes the picture being
// replaced. With Stretch unchecked, 320 by 240 clears the window; 800 by 600 does so only if the
// old picture fitted the window. The loop then leaves one size checked.
void ChooseResolution(const Resolution& r) {
    // A picture that fitted the window leaves margins of any size.
    if ((r.ClearsWindow && !MenuChecked(M::Stretch)) || WindowFit().On)
        TheHost().FillClientBlack();
    NoteFixedSize(r.Item);
    for (const Resolution& other : Resolutions)
        SetMenuChecked(other.Item, other.Item == r.Item);
    SetRenderResolution(r.Width, r.Height, StatePalette());
}

// The chosen item must be in the group, or the whole group ends up unchecked.
void CheckOnly(MenuId chosen, std::initializer_list<MenuId> group) {
    for (MenuId id : group)
        SetMenuChecked(id, id == chosen);
}

// The check mark itself is the state: ChooseResolution reads it back through MenuChecked.
// Switching off clears the window, since the stretched picture would otherwise stay around the
// smaller one.
void ToggleStretch() {
    bool on = !MenuChecked(M::Stretch);
    SetMenuChecked(M::Stretch, on);
    if (!on)
        TheHost().FillClientBlack();
}

void ToggleLandTextures() {
    SetTexturesOn(!Settings.TexturesOn);
    SetMenuChecked(M::TexLandscape, Settings.TexturesOn);
    ApplyLandColours();
}

// The setting changes before LoadSkyModel, so the model is loaded with the new choice in place.
void ToggleSkyTexture() {
    SetSkyTextureOn(!Settings.SkyTextureOn);
    LoadSkyModel();
    SetMenuChecked(M::TexSky, Settings.SkyTextureOn);
}

void SetSound(bool on) {
    SetSoundEnabled(on);
    SetMenuChecked(M::SoundOn, on);
    SetMenuChecked(M::SoundOff, !on);
    if (on) {
        ResumeMusic();
    } else {
        StopLoopingSounds(true);
    }
}

void SetStereo(MenuId item) {
    SelectStereo(item == M::StereoOff       ? StereoMode::Off
                 : item == M::StereoRedBlue ? StereoMode::RedBlue
                                            : StereoMode::RedGreen);
    CheckOnly(item, {M::StereoRedBlue, M::StereoRedGreen, M::StereoOff});
}

// The leading :: on the call is needed: inside this namespace the plain name finds this
// two-argument function and hides the global one.
void SetDifficulty(MenuId item, int32_t level) {
    ::SetDifficulty(level);
    CheckOnly(item, {M::DiffEasy, M::DiffNormal, M::DiffPro});
}

// The caption names what the next choice will do, so it reads "Hide" while the bar is shown. It is
// taken from the setting after the change.
void ToggleIconBar() {
    SetIconBarShown(!Settings.IconBarShown);
    SetMenuCaption(M::IconBar, Settings.IconBarShown ? "Hide &icon bar" : "Show &icon bar");
}

void ToggleMap() {
    SetMapShown(!Settings.MapShown);
    SetMenuCaption(M::Map, Settings.MapShown ? "Hide &Map" : "Show &Map");
}

void MainMenu() {
    if (IsState(ScreenState::Title) || IsState(ScreenState::DocPages))
        return;
    EnterTitle(true);
}

void ToggleFullScreen() {
    SetFullScreenOn(!FullScreenOn);
    SetMenuChecked(M::FullScreen, FullScreenOn);
    TheHost().SetFullScreen(FullScreenOn);
}

void SetScaling(MenuId item, ScalingMode mode) {
    // Compared before the setter overwrites the old mode; choosing the current mode again does not
    // blank the window.
    bool moved = Scaling != mode;
    SetScalingMode(mode);
    CheckOnly(item, {M::ScaleFill, M::ScaleAspect, M::ScaleWhole});
    if (moved)
        TheHost().FillClientBlack(); // the margins of the old place must not stay
}

// The client made a whole multiple of the picture; the menu bar comes on top.
void SizeWindow(int factor) {
    // Full screen is left first, through the toggle, so that its check mark and the host follow
    // before the window gets its size. A factor of 2 with a 640 by 480 picture asks for a 1280 by
    // 960 client.
    if (FullScreenOn)
        ToggleFullScreen();
    TheHost().SetClientSize(factor * FrameBuffers[0].Width, factor * FrameBuffers[0].Height);
}

// Pauses from whatever state is current; keeping the item disabled is what stops a pause where
// none is wanted.
void TogglePause() {
    if (IsState(ScreenState::Paused)) {
        EnterPlaying();
    } else {
        EnterPaused();
    }
}
} // namespace

void RunMenuCommand(MenuId id) {
    // A greyed item cannot be chosen in the window either.
    if (!MenuEnabled(id))
        return;
    // Sizes are found in the table, so the switch has no cases for them and a new size needs a row
    // there.
    for (const Resolution& r : Resolutions) {
        if (r.Item == id)
            return ChooseResolution(r);
    }
    switch (id) {
    case M::GameNew:
        return EnterCodeEntry();
    case M::GameMainMenu:
        return MainMenu();
    case M::GameAbout:
        return TheHost().ShowAboutDialog();
    case M::GameExit:
        SaveAndExit();
    case M::ResWindow:
        ChooseWindowFit();
        // The picture's place may have changed with the mouse at rest, so its last position is
        // mapped again.
        return MapPointer(Mouse.MouseX, Mouse.MouseY);
    case M::Stretch:
        return ToggleStretch();
    case M::TexLandscape:
        return ToggleLandTextures();
    case M::TexSky:
        return ToggleSkyTexture();
    case M::SoundOn:
        return SetSound(true);
    case M::SoundOff:
        return SetSound(false);
    case M::StereoRedBlue:
    case M::StereoRedGreen:
    case M::StereoOff:
        return SetStereo(id);
    case M::DiffEasy:
        return SetDifficulty(id, 1);
    case M::DiffNormal:
        return SetDifficulty(id, 2);
    case M::DiffPro:
        return SetDifficulty(id, 3);
    case M::RedefineKeys:
        return TheHost().ShowKeyDialog();
    case M::GamepadDialog:
        return TheHost().ShowGamepadDialog();
    case M::IconBar:
        return ToggleIconBar();
    case M::Map:
        return ToggleMap();
    case M::Pause:
        return TogglePause();
    case M::FullScreen:
        return ToggleFullScreen();
    case M::ScaleFill:
        return SetScaling(id, ScalingMode::Fill);
    case M::ScaleAspect:
        return SetScaling(id, ScalingMode::KeepAspect);
    case M::ScaleWhole:
        return SetScaling(id, ScalingMode::WholeMultiple);
    case M::Size1x:
    case M::Size2x:
    case M::Size3x:
    case M::Size4x:
        // Relies on the four size items being consecutive in MenuId: Size3x lies 2 past Size1x and
        // gives a factor of 3.
        return SizeWindow(static_cast<int>(id) - static_cast<int>(M::Size1x) + 1);
    case M::Help:
        return TheHost().OpenDocument(ResolvePath("doc\\vantdoc.htm"));
    default:
        return; // the menus that only open their items
    }
}
