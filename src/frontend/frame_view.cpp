#include "frontend/frame_view.h"

#include <QPaintEvent>
#include <QPainter>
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
        return;
    }
    // Only the margins around the picture need black; the picture covers
    // the rest without blending.
    QRegion margins = QRegion(event->rect()) - QRegion(Target);
    for (const QRect& r : margins)
        painter.fillRect(r, Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(Target.topLeft(), *Image);
}
