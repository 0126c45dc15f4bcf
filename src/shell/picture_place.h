#pragma once

// How the stretched picture fills the window. Stretching itself is the
// "Stretch to Window" mark; these choose what stretching means.
enum class ScalingMode : int {
    Fill,          // the whole client, whatever its shape (the game's own)
    KeepAspect,    // as large as fits with the frame's shape, on black
    WholeMultiple, // the largest whole factor that fits, centred on black
};
// The scaling and whether the window fills the screen, part of the window as
// the game keeps it (game_window.h); the settings file, the menu and the
// command line change them.
struct PicturePlaceState {
    ScalingMode Scaling = ScalingMode::Fill;
    bool FullScreenOn = false;
    bool operator==(const PicturePlaceState&) const = default;
};
extern const ScalingMode& Scaling;
extern const bool& FullScreenOn;
void SetScalingMode(ScalingMode mode);
void SetFullScreenOn(bool on);

struct PictureRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// Where the frame is drawn in a client of cw x ch: centred at its own size
// when not stretched, otherwise by the scaling mode. The picture shown and
// the pointer mapping both come from here, so a click lands on the pixel
// seen under it.
PictureRect PicturePlace(int cw, int ch, int frameWidth, int frameHeight, bool stretched,
                         ScalingMode mode);
// The same for the current frame buffers, stretch mark and mode.
PictureRect CurrentPicturePlace(int cw, int ch);
