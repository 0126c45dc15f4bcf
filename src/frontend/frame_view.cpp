#include "frontend/frame_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QRegion>

namespace {
const QImage Nothing;
}

FrameView::FrameView(QWidget* parent) : QWidget(parent), Image(&Nothing) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
}

void FrameView::ShowFrame(const FrameImage& frame, const QRect& source, const QRect& target) {
    Image = &Presenter.Present(frame, source, target.size());
    Target = target;
    HasFrame = !Image->isNull();
    repaint(); // the frame is due now, not whenever the event loop gets round to it
}

void FrameView::FillBlack() {
    HasFrame = false;
    repaint();
}

void FrameView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!HasFrame) {
        painter.fillRect(rect(), Qt::black);
        if (MarkerShown)
            PaintMarker(painter);
        return;
    }
    // Only the margins around the picture need black; the picture covers
    // the rest without blending.
    QRegion margins = QRegion(event->rect()) - QRegion(Target);
    for (const QRect& r : margins)
        painter.fillRect(r, Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(Target.topLeft(), *Image);
    if (MarkerShown)
        PaintMarker(painter);
}

void FrameView::SetPointerMarker(bool shown, QPointF at) {
    if (shown == MarkerShown && (!shown || at == MarkerAt))
        return;
    if (shown != MarkerShown) {
        if (shown)
            setCursor(Qt::BlankCursor);
        else
            unsetCursor();
    }
    QRect old = MarkerArea(MarkerAt);
    MarkerShown = shown;
    MarkerAt = at;
    update(old | MarkerArea(at)); // the old place shows the picture again at the next paint
}

QRect FrameView::MarkerArea(QPointF at) const {
    const int r = MarkerRadius + 2;
    return QRect(at.toPoint() - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1));
}

// A ring with a dot, white on a dark edge, so it shows on any landscape.
void FrameView::PaintMarker(QPainter& painter) {
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    for (auto [colour, width] : {std::pair{QColor(0, 0, 0, 200), 3.5}, {QColor(Qt::white), 1.5}}) {
        painter.setPen(QPen(colour, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(MarkerAt, MarkerRadius, MarkerRadius);
        painter.setBrush(colour);
        painter.drawEllipse(MarkerAt, width / 2, width / 2);
    }
}
