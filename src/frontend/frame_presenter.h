#pragma once
#include <QImage>
#include <QRect>
#include <QSize>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host.h"

// Turns the engine's bottom-up 8-bit frame into the picture the window shows:
// the colour table looked up once per colour change, the rows turned round,
// and the source rectangle scaled to the target size by nearest pixel, all in
// one pass, straight into the window's own pixels where it can. A target
// pixel (x, y) shows source pixel (left + x * w / tw, top + y * h / th): the
// same arithmetic the pointer mapping uses, so a click lands on the pixel
// seen.
class FramePresenter {
  public:
    // Keeps the frame to show at the target size: its 8-bit pixels and its
    // colours, a quarter of the picture's bytes, so the window can paint it
    // again at any time after the game's frame buffers have changed.
    void Keep(const FrameImage& frame, const QRect& source, const QSize& target);
    bool HasPicture() const { return Kept; }
    QSize Target() const { return TargetSize; }
    // Writes the part of the target picture (in target pixels) into rows of
    // 32-bit pixels, dst the part's top-left pixel, stride pixels a row.
    void Write(const QRect& part, uint32_t* dst, size_t stride);
    // The whole picture as an image; null when nothing is kept. Valid until
    // the next call.
    const QImage& Picture();
    // Keep, then Picture.
    const QImage& Present(const FrameImage& frame, const QRect& source, const QSize& target);

  private:
    void UpdateColours(const uint8_t* table);
    void UpdateColumns(const QRect& source, int frameWidth, int targetWidth);

    std::vector<uint8_t> Pixels; // the kept frame, bottom-up as the engine's
    int FrameWidth = 0, FrameHeight = 0;
    QRect Source;
    QSize TargetSize;
    bool Kept = false;
    bool PictureCurrent = false;
    QImage Image;
    std::array<uint32_t, 256> Colours{};
    std::array<uint8_t, 1024> ColoursFrom{};
    bool ColoursValid = false;
    std::vector<int32_t> Columns; // source column of each target column
    QRect ColumnsSource;
    bool ColumnsInARun = false; // Columns[x] = Columns[0] + x
    int ColumnsFrameWidth = -1;
};
