#include "shell/picture_place.h"

#include <algorithm>
#include <cstdint>

#include "engine/frame_buffer.h"
#include "shell/menus.h"
#include "shell/window_fit.h"

PictureRect PicturePlace(int cw, int ch, int frameWidth, int frameHeight, bool stretched,
                         ScalingMode mode) {
    if (frameWidth <= 0 || frameHeight <= 0)
        return {};
    if (!stretched)
        return {(cw - frameWidth) / 2, (ch - frameHeight) / 2, frameWidth, frameHeight};
    if (mode == ScalingMode::Fill || cw <= 0 || ch <= 0)
        return {0, 0, cw, ch};
    int w = 0, h = 0;
    if (mode == ScalingMode::WholeMultiple) {
        // A client smaller than the frame still shows it, centred and cut.
        int k = std::max(1, std::min(cw / frameWidth, ch / frameHeight));
        w = k * frameWidth;
        h = k * frameHeight;
    } else if (int64_t(cw) * frameHeight <= int64_t(ch) * frameWidth) {
        w = cw; // the width decides: bars above and below
        h = std::max<int>(1, static_cast<int>(int64_t(cw) * frameHeight / frameWidth));
    } else {
        h = ch;
        w = std::max<int>(1, static_cast<int>(int64_t(ch) * frameWidth / frameHeight));
    }
    return {(cw - w) / 2, (ch - h) / 2, w, h};
}

PictureRect CurrentPicturePlace(int cw, int ch) {
    const FrameBuffer& fb = FrameBuffers[0];
    if (WindowFit().On) {
        // The frame has the client's size rounded up to what the engine
        // takes: from the corner it fills the client, the rounding past the
        // right and bottom edges. While a resize settles, or past the limits
        // of a fitted size: centred when it fits, else scaled down whole.
        if (fb.Width >= cw && fb.Height >= ch && fb.Width - cw < 4 && fb.Height - ch < 2)
            return {0, 0, fb.Width, fb.Height};
        const bool fits = fb.Width <= cw && fb.Height <= ch;
        return PicturePlace(cw, ch, fb.Width, fb.Height, !fits, ScalingMode::KeepAspect);
    }
    return PicturePlace(cw, ch, FrameBuffers[0].Width, FrameBuffers[0].Height,
                        MenuChecked(MenuId::Stretch), Scaling);
}
