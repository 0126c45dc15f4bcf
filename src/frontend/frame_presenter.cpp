#include "frontend/frame_presenter.h"

#include <algorithm>
#include <cstring>

namespace {
const QImage NoPicture;
}

void FramePresenter::UpdateColours(const uint8_t* table) {
    if (!table) {
        if (ColoursValid || Colours[0] != 0xFF000000u)
            Colours.fill(0xFF000000u);
        ColoursValid = false;
        return;
    }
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
        int64_t sx = source.left() + static_cast<int64_t>(x) * source.width() / targetWidth;
        Columns[static_cast<size_t>(x)] =
            static_cast<int32_t>(std::clamp<int64_t>(sx, 0, frameWidth - 1));
    }
    ColumnsSource = source;
    ColumnsFrameWidth = frameWidth;
}

const QImage& FramePresenter::Present(const FrameImage& frame, const QRect& source,
                                      const QSize& target) {
    if (!frame.Pixels || frame.Width <= 0 || frame.Height <= 0 || source.width() <= 0 ||
        source.height() <= 0 || target.width() <= 0 || target.height() <= 0)
        return NoPicture;
    if (Picture.size() != target)
        Picture = QImage(target, QImage::Format_RGB32);
    UpdateColours(frame.ColourTable);
    UpdateColumns(source, frame.Width, target.width());
    const int tw = target.width(), th = target.height();
    const int32_t* columns = Columns.data();
    const uint32_t* colours = Colours.data();
    int64_t previous = -1;
    for (int y = 0; y < th; ++y) {
        int64_t sy = source.top() + static_cast<int64_t>(y) * source.height() / th;
        sy = std::clamp<int64_t>(sy, 0, frame.Height - 1);
        auto* out = reinterpret_cast<uint32_t*>(Picture.scanLine(y));
        if (sy == previous) { // a row scaled up repeats the one above
            std::memcpy(out, Picture.constScanLine(y - 1), static_cast<size_t>(tw) * 4);
            continue;
        }
        previous = sy;
        // Memory rows are bottom-up: screen row sy is memory row Height - 1 - sy.
        const uint8_t* row = frame.Pixels + static_cast<size_t>(frame.Height - 1 - sy) *
                                                static_cast<size_t>(frame.Width);
        for (int x = 0; x < tw; ++x)
            out[x] = colours[row[columns[x]]];
    }
    return Picture;
}
