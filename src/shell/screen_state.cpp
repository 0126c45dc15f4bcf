#include "shell/screen_state.h"

#include <array>
#include <cmath>
#include <string>

#include "audio/music.h"
#include "audio/sound_effects.h"
#include "engine/frame_buffer.h"
#include "engine/raster_threads.h"
#include "engine/scene.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "screens/screens.h"
#include "shell/gamepad_rumble.h"
#include "shell/menus.h"
#include "shell/picture_place.h"
#include "shell/polled_keys.h"
#include "shell/window_fit.h"
#include "world/actions.h"
#include "world/game_frame.h"
#include "world/game_input.h"
#include "world/generation.h"
#include "world/land_grid.h"
#include "world/turning.h"

namespace {

// The steps every entry shares, around the state's own variables (prepare)
// and its extras once the palette is set (after).
template <typename Prepare, typename After>
void EnterState(ScreenState state, bool newEnabled, bool pauseEnabled, Prepare prepare,
                After after) {
    if (state == ScreenState::Title) {
        StopLoopingSounds(false); // the title keeps the module music playing
    } else if (state != ScreenState::DocPages) {
        StopLoopingSounds(true);
    }
    BlankWindow();
    for (int i = 0; i < ScreenStateCount; ++i) {
        SetStateTimerEnabled(static_cast<ScreenState>(i), i == static_cast<int>(state));
    }
    prepare();
    SetMenuEnabled(MenuId::Settings, true);
    SetMenuEnabled(MenuId::GameNew, newEnabled);
    SetMenuEnabled(MenuId::Pause, pauseEnabled);
    SetShownPalette(StatePalette());
    after();
}

void Nothing() {}

// The preview turns by the arrows polled as it draws.
void RenderPreviewByArrows(PaintDrawing& paint) {
    ArrowKeys keys;
    keys.Right = KeyDown(VK_RIGHT);
    keys.Left = KeyDown(VK_LEFT);
    keys.Up = KeyDown(VK_UP);
    keys.Down = KeyDown(VK_DOWN);
    RenderLevelPreview(paint, keys);
}

// The renderers in the order the paint routine tests their states.
struct StateRenderer {
    ScreenState State;
    void (*Render)(PaintDrawing&);
};
// Play's renderer, the game frame, comes first and may pause for a sequence.
constexpr StateRenderer Renderers[] = {
    {ScreenState::Paused, RenderPaused},
    {ScreenState::Title, RenderTitle},
    {ScreenState::GameOver, RenderGameOver},
    {ScreenState::LevelCleared, RenderLevelCleared},
    {ScreenState::LevelPreview, RenderPreviewByArrows},
    {ScreenState::CodeEntry, RenderCodeEntry},
    {ScreenState::DocPages, RenderDocPages},
};

void ShowFinishedFrame() {
    const FrameBuffer& fb = FrameBuffers[0];
    Host& host = TheHost();
    if (WindowFit().On) {
        // At its own size once the window has settled; until then whole,
        // placed as the pointer mapping places it.
        PictureRect r = CurrentPicturePlace(host.ClientWidth(), host.ClientHeight());
        if (r.Width == fb.Width && r.Height == fb.Height)
            return ShowFrameBuffer(fb, r.Left, r.Top);
        return ShowFrameBufferStretched(fb, 0, 0, fb.Width, fb.Height, r.Left, r.Top,
                                        r.Left + r.Width, r.Top + r.Height);
    }
    if (MenuChecked(MenuId::Stretch) && Scaling != ScalingMode::Fill) {
        // The scaled modes show every pixel of the frame, so a whole factor
        // stays whole; the game's own stretch keeps its rectangle below.
        PictureRect r = CurrentPicturePlace(host.ClientWidth(), host.ClientHeight());
        ShowFrameBufferStretched(fb, 0, 0, fb.Width, fb.Height, r.Left, r.Top, r.Left + r.Width,
                                 r.Top + r.Height);
    } else if (MenuChecked(MenuId::Stretch)) {
        ShowFrameBufferStretched(fb, 0, 0, fb.Width - 1, fb.Height - 1, 0, 0, host.ClientWidth(),
                                 host.ClientHeight());
    } else {
        ShowFrameBuffer(fb, (host.ClientWidth() - fb.Width) / 2,
                        (host.ClientHeight() - fb.Height) / 2);
    }
}
} // namespace

// A state is entered between paints, or by a renderer before it draws, so
// the colours it sets are those of the picture shown: frame buffer 0.
void BlankWindow() {
    TheHost().FillClientBlack();
    SetShownPalette(WorldScene.Palette);
    RealizeShownPalette();
}

void EnterTitle(bool restartMusic) {
    EnterState(ScreenState::Title, true, false, Nothing, [&] {
        GenerateLandscape(static_cast<int32_t>(RandomBelow(10000)), false);
        // the centre of square (10, 10)
        PlaceEyeFacing(2688, static_cast<float>(TerrainHeight(10, 10) + 250), 2688, 0);
        if (restartMusic)
            PlayMusicModule("MUSIC/INTRO.MOD", 63, true);
    });
}

void EnterLevelCleared() {
    EnterState(ScreenState::LevelCleared, true, false, PrepareLevelCleared,
               [] { PlayEffect(SndCongratulations, 0, 0, false); });
}

void EnterGameOver() {
    EnterState(ScreenState::GameOver, false, false, Nothing, Nothing);
}

void EnterPaused() {
    EnterState(ScreenState::Paused, false, true, Nothing, Nothing);
}

void EnterPlaying() {
    EnterState(ScreenState::Playing, false, true, Nothing, [] {
        SelectSquare(SquareRef{});
        SetGameOverCause(0);
        PlayEffect(SndMusic[Land.ColourScheme], 0, 0, true);
        RecolourSquare(RoundEven(Player.EyeX) / 256, RoundEven(Player.EyeZ) / 256);
    });
}

void EnterLevelPreview() {
    EnterState(ScreenState::LevelPreview, false, false, PrepareLevelPreview,
               [] { PlayEffect(SndArena, 0, 0, false); });
}

void EnterCodeEntry() {
    EnterState(ScreenState::CodeEntry, false, false, PrepareCodeEntry, Nothing);
}

void EnterDocPages() {
    EnterState(ScreenState::DocPages, true, false, PrepareDocPages, Nothing);
}

Steps PaintFrame() {
    AdvanceFrameClock(TickCount(), Player.Heading);

    {
        // The renderers' pixel work goes to the drawing threads as it is
        // queued, so the second eye is listed while the first is drawn; it
        // is all done when this block ends.
        PaintDrawing paint;
        // One test after another, not alternatives: the state a renderer
        // posts is entered as soon as it returns, and a later state is drawn
        // in this same paint.
        if (IsState(ScreenState::Playing)) {
            co_await GameFrame(paint, true);
            EnterPostedState();
        }
        for (const StateRenderer& r : Renderers) {
            if (IsState(r.State)) {
                r.Render(paint);
                EnterPostedState();
            }
        }
    }

    if (Settings.StereoOn == 1)
        CombineStereoImages();
    ShowFinishedFrame();
    FeelFrame();
}

Steps GameOverSequence() {
    uint32_t t0 = TickCount();
    PlayEffect(SndGameOver, 0, 0, false);
    do {
        int32_t r = Player.LampRange;
        r = r - 1 - RoundEven(FrameScaled(static_cast<float>(r) / 15));
        if (r < 1)
            r = 1;
        SetLampRange(r);
        co_await NextFrame();
    } while (TickCount() - t0 <= 4000);
    EnterGameOver();
}

void ResumeMusic() {
    if (IsState(ScreenState::Title))
        PlayMusicModule("MUSIC/INTRO.MOD", 63, true);
    if (IsState(ScreenState::Playing) && Land.ColourScheme >= 0 && Land.ColourScheme < 3) {
        PlayEffect(SndMusic[Land.ColourScheme], 0, 0, true);
    }
}

void EnterPostedState() {
    switch (TakeTransition()) {
    case Transition::None:
        return;
    case Transition::LevelCleared:
        return EnterLevelCleared();
    case Transition::Title:
        return EnterTitle(false);
    case Transition::TitleWithMusic:
        return EnterTitle(true);
    case Transition::LevelPreview:
        return EnterLevelPreview();
    case Transition::DocPages:
        return EnterDocPages();
    }
}

void PaintSequenceFrame() {
    RunToEnd(PaintFrame(), PaintSequenceFrame);
    TheHost().AfterSequenceFrame();
    // Each frame of a sequence has a time of its own in a recorded game.
    LatchClock(ClockRead::Frame);
}
