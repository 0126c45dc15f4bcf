/*
 * Turns a frame of one-byte colour indices into 32-bit pixels, scaled to a target size by
 * repeating or skipping rows and columns. Keep copies the frame and brings two tables up to date:
 * the colour of each index, and the frame column behind each target column. Write converts a part
 * of the target from these, and Picture uses it to fill a whole image, held until the next Keep.
 * Keep has to come first, as without it the others have nothing to draw.
 */
#include "frontend/frame_presenter.h"

#include <algorithm>
#include <cstring>

void FramePresenter::UpdateColours(const uint8_t* table) {
    if (!table) {
        // Without a table all colours are opaque black. The fill is skipped when no palette has
        // been loaded since and the first entry is already black.
        if (ColoursValid || Colours[0] != 0xFF000000u)
            Colours.fill(0xFF000000u);
        ColoursValid = false;
        return;
    }
    // The bytes of the last table are held for this comparison, so an unchanged palette costs no
    // conversion.
    if (ColoursValid && std::memcmp(ColoursFrom.data(), table, ColoursFrom.size()) == 0)
        return;
    std::memcpy(ColoursFrom.data(), table, ColoursFrom.size());
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = table + 4 * i; // blue, green, red, spare
        Colours[i] = qRgb(e[2], e[1], e[0]);
    }
    ColoursValid = true;
}

void FramePresenter::UpdateColumns(const QRect& source, int frameWidth, int targetWidth) {
    if (Columns.size() == static_cast<size_t>(targetWidth) && ColumnsSource == source &&
        ColumnsFrameWidth == frameWidth)
        return;
    Columns.resize(static_cast<size_t>(targetWidth));
    for (int x = 0; x < targetWidth; ++x) {
        // With a source from 10, 320 wide, and a target of 640, x = 5 gives 10 + 5 * 320 / 640 =
        // 12. The product is taken in 64 bits so that it cannot overflow.
        int64_t sx = source.left() + static_cast<int64_t>(x) * source.width() / targetWidth;
        Columns[static_cast<size_t>(x)] =
            static_cast<int32_t>(std::clamp<int64_t>(sx, 0, frameWidth - 1));
    }
    ColumnsSource = source;
    ColumnsFrameWidth = frameWidth;
    // A frame shown one to one (fitted to the window) reads its columns in
    // a run: one look-up a pixel fewer.
    ColumnsInARun = true;
    // A column clamped at the frame's edge repeats its neighbour and so ends the run.
    for (size_t x = 1; x < Columns.size() && ColumnsInARun; ++x)
        ColumnsInARun = Columns[x] == Columns[x - 1] + 1;
}

namespace {
// Eight pixels to a loop, so the loads of the next ones start before the
// stores of these.
void ConvertRun(uint32_t* dst, const uint8_t* from, int width, const uint32_t* colours) {
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        for (int k = 0; k < 8; ++k)
            dst[x + k] = colours[from[x + k]];
    }
    for (; x < width; ++x)
        dst[x] = colours[from[x]];
}
} // namespace

void FramePresenter::Keep(const FrameImage& frame, const QRect& source, const QSize& target) {
    // Cleared even when the new frame turns out empty, so that an older picture is not taken for
    // current.
    PictureCurrent = false;
    Kept = frame.Pixels && frame.Width > 0 && frame.Height > 0 && source.width() > 0 &&
           source.height() > 0 && target.width() > 0 && target.height() > 0;
    if (!Kept)
        return;
    const size_t n = static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height);
    // A copy, so later calls to Write do not depend on the caller's buffer.
    Pixels.assign(frame.Pixels, frame.Pixels + n);
    FrameWidth = frame.Width;
    FrameHeight = frame.Height;
    Source = source;
    TargetSize = target;
    UpdateColours(frame.ColourTable);
    UpdateColumns(source, frame.Width, target.width());
}

// dst is the pixel for the top left of part, even where that lies outside the target, and stride
// counts pixels, not bytes. Pixels outside the target are left untouched.
void FramePresenter::Write(const QRect& part, uint32_t* dst, size_t stride) {
    const QRect area = part & QRect(QPoint(0, 0), TargetSize);
    if (!Kept || area.isEmpty())
        return;
    // Steps over what was clipped: a part starting at column -3 has its first pixel written at dst
    // + 3.
    dst += static_cast<size_t>(area.top() - part.top()) * stride +
           static_cast<size_t>(area.left() - part.left());
    const int th = TargetSize.height(), width = area.width();
    const int32_t* columns = Columns.data() + area.left();
    const uint32_t* colours = Colours.data();
    // No clamped row is -1, so the first row is always converted and the copy below never reads
    // from before the area.
    int64_t previous = -1;
    for (int y = area.top(); y <= area.bottom(); ++y, dst += stride) {
        // With a source of 200 rows from 0 and a target of 400, y = 6 and y = 7 both give row 3,
        // and the second is copied.
        int64_t sy = Source.top() + static_cast<int64_t>(y) * Source.height() / th;
        sy = std::clamp<int64_t>(sy, 0, FrameHeight - 1);
        if (sy == previous) { // a row scaled up repeats the one above
            std::memcpy(dst, dst - stride, static_cast<size_t>(width) * 4);
            continue;
        }
        previous = sy;
        // Memory rows are bottom-up: screen row sy is memory row Height - 1 - sy.
        const uint8_t* row = Pixels.data() + static_cast<size_t>(FrameHeight - 1 - sy) *
                                                 static_cast<size_t>(FrameWidth);
        // The first column is enough here, since each of the others is one further on.
        if (ColumnsInARun) {
            ConvertRun(dst, row + columns[0], width, colours);
            continue;
        }
        for (int x = 0; x < width; ++x)
            dst[x] = colours[row[columns[x]]];
    }
}

const QImage& FramePresenter::Picture() {
    if (!Kept) {
        Image = QImage(); // nothing kept: what was drawn before is not to be shown
        return Image;
    }
    if (!PictureCurrent) {
        if (Image.size() != TargetSize)
            Image = QImage(TargetSize, QImage::Format_RGB32);
        // Write wants its stride in pixels, hence the division by the 4 bytes of each.
        Write(QRect(QPoint(0, 0), TargetSize), reinterpret_cast<uint32_t*>(Image.bits()),
              static_cast<size_t>(Image.bytesPerLine()) / 4);
        PictureCurrent = true;
    }
    return Image;
}

// The reference is to the image held here, which a later Present changes; a caller that needs the
// picture longer has to copy it.
const QImage& FramePresenter::Present(const FrameImage& frame, const QRect& source,
                                      const QSize& target) {
    Keep(frame, source, target);
    return Picture();
}
