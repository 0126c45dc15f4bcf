#pragma once
#include <QImage>
#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/host.h"

// Turns the engine's bottom-up 8-bit frame into the picture the window shows:
// the colour table looked up once per colour change, the rows turned round,
// and the source rectangle scaled to the target size by nearest pixel, all in
// one pass into an image that is kept from frame to frame. A target pixel
// (x, y) shows source pixel (left + x * w / tw, top + y * h / th): the same
// arithmetic the pointer mapping uses, so a click lands on the pixel seen.
class FramePresenter {
  public:
    // The picture for this frame; null when the frame or the target is empty.
    // Valid until the next call.
    const QImage& Present(const FrameImage& frame, const QRect& source, const QSize& target);

  private:
    void UpdateColours(const uint8_t* table);
    void UpdateColumns(const QRect& source, int frameWidth, int targetWidth);

    QImage Picture;
    std::array<uint32_t, 256> Colours{};
    std::array<uint8_t, 1024> ColoursFrom{};
    bool ColoursValid = false;
    std::vector<int32_t> Columns; // source column of each target column
    QRect ColumnsSource;
    int ColumnsFrameWidth = -1;
};
