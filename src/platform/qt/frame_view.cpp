/*
 * Turns the engine's 8-bit frames into Qt images and paints them. ShowFrame and FillBlack set what
 * is to be seen and repaint at once; paintEvent draws from that stored state, so later exposures
 * show the same picture.
 */
#include "platform/qt/frame_view.h"

#include <QPainter>
#include <cstring>

QImage FrameToImage(const FrameImage& frame) {
    if (!frame.Pixels || frame.Width <= 0 || frame.Height <= 0)
        return {};
    QImage image(frame.Width, frame.Height, QImage::Format_Indexed8);
    for (int y = 0; y < frame.Height; ++y) {
        // Flips the bottom-up rows: at height 3, y 0 takes row 2. Rows are copied singly because
        // QImage may pad its scan lines.
        const uint8_t* row = frame.Pixels + static_cast<size_t>(frame.Height - 1 - y) * frame.Width;
        std::memcpy(image.scanLine(y), row, static_cast<size_t>(frame.Width));
    }
    // Without a colour table every index stays black.
    QList<QRgb> colours(256, qRgb(0, 0, 0));
    if (frame.ColourTable) {
        for (int i = 0; i < 256; ++i) {
            const uint8_t* e = frame.ColourTable + 4 * i; // blue, green, red, spare
            colours[i] = qRgb(e[2], e[1], e[0]);
        }
    }
    image.setColorTable(colours);
    return image;
}

FrameView::FrameView(QWidget* parent) : QWidget(parent) {
    // Qt will not clear the background, so paintEvent must cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
}

void FrameView::ShowFrame(const FrameImage& frame, const QRect& source, const QRect& target) {
    Image = FrameToImage(frame);
    Source = source;
    Target = target;
    HasFrame = !Image.isNull();
    repaint(); // the frame is due now, not whenever the event loop gets round to it
}

void FrameView::FillBlack() {
    HasFrame = false;
    repaint();
}

void FrameView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!HasFrame)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(Target, Image, Source);
}
