#pragma once

// How the stretched picture fills the window. Stretching itself is the
// "Stretch to Window" mark; these choose what stretching means.
enum class ScalingMode : int {
    Fill,          // the whole client, whatever its shape (the game's own)
    KeepAspect,    // as large as fits with the frame's shape, on black
    WholeMultiple, // the largest whole factor that fits, centred on black
};
extern ScalingMode Scaling;
extern bool FullScreenOn;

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
