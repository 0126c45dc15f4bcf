#include "frontend/frame_view.h"

#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <cmath>

FrameView::FrameView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
}

QSize FrameView::DeviceSize() const {
    const qreal ratio = devicePixelRatioF();
    return {qRound(width() * ratio), qRound(height() * ratio)};
}

// A device pixel covers [k, k + 1) of the logical position times the
// ratio; the small margin keeps a position that is a device pixel's edge
// exactly (151 / 1.5 x 1.5) from falling into the pixel before it.
QPoint FrameView::DevicePoint(QPointF logical) const {
    const qreal ratio = devicePixelRatioF();
    return {static_cast<int>(std::floor(logical.x() * ratio + 1e-6)),
            static_cast<int>(std::floor(logical.y() * ratio + 1e-6))};
}

QPointF FrameView::LogicalPoint(QPointF device) const {
    return device / devicePixelRatioF();
}

void FrameView::ShowFrame(const FrameImage& frame, const QRect& source, const QRect& target) {
    Presenter.Keep(frame, source, target.size());
    Target = target;
    HasFrame = Presenter.HasPicture();
    repaint(); // the frame is due now, not whenever the event loop gets round to it
}

void FrameView::FillBlack() {
    HasFrame = false;
    repaint();
}

QRectF FrameView::LogicalTarget() const {
    const qreal ratio = devicePixelRatioF();
    return {Target.x() / ratio, Target.y() / ratio, Target.width() / ratio,
            Target.height() / ratio};
}

QRect FrameView::CoveredWhole() const {
    const QRectF t = LogicalTarget();
    const int left = static_cast<int>(std::ceil(t.left())),
              top = static_cast<int>(std::ceil(t.top()));
    const int right = static_cast<int>(std::floor(t.right())),
              bottom = static_cast<int>(std::floor(t.bottom()));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// Only the margins around the picture need black; the picture covers the
// rest without blending.
void FrameView::PaintMargins(QPainter& painter, const QRect& exposed) {
    const QRegion margins = QRegion(exposed) - QRegion(CoveredWhole());
    for (const QRect& r : margins)
        painter.fillRect(r, Qt::black);
}

bool FrameView::PaintIntoWindow(const QRect& exposed) {
    // Only while Qt paints this widget into the window's own pixels (not
    // into a picture taken of it, say), where the widget is in them.
    QBackingStore* store = backingStore();
    QPoint offset;
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || redirected(&offset) != device ||
        sharedPainter())
        return false;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const qreal ratio = devicePixelRatioF();
    if (std::abs(image->devicePixelRatio() - ratio) > 1e-9)
        return false;
    // The widget's corner must be a corner of a device pixel, as Qt's own
    // painting would place it.
    const QPointF cornerF = QPointF(-offset) * ratio;
    const QPoint corner(qRound(cornerF.x()), qRound(cornerF.y()));
    if (std::abs(cornerF.x() - corner.x()) > 1e-6 || std::abs(cornerF.y() - corner.y()) > 1e-6)
        return false;
    // The device pixels of the exposed part that show the picture.
    const QRect exposedDevice(
        QPoint(static_cast<int>(std::floor(exposed.left() * ratio)),
               static_cast<int>(std::floor(exposed.top() * ratio))),
        QPoint(static_cast<int>(std::ceil((exposed.right() + 1) * ratio)) - 1,
               static_cast<int>(std::ceil((exposed.bottom() + 1) * ratio)) - 1));
    const QRect part = Target & exposedDevice & QRect(QPoint(0, 0), DeviceSize());
    if (part.isEmpty())
        return true;
    if (!image->rect().contains(part.translated(corner)))
        return false;
    auto* pixels = reinterpret_cast<uint32_t*>(image->bits());
    const auto stride = static_cast<size_t>(image->bytesPerLine()) / 4;
    Presenter.Write(part.translated(-Target.topLeft()),
                    pixels + static_cast<size_t>(corner.y() + part.top()) * stride +
                        static_cast<size_t>(corner.x() + part.left()),
                    stride);
    return true;
}

void FrameView::paintEvent(QPaintEvent* event) {
    const QRect exposed = event->rect();
    if (!HasFrame) {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (MarkerShown)
            PaintMarker(painter);
        return;
    }
    {
        QPainter painter(this);
        PaintMargins(painter, exposed);
    }
    if (!PaintIntoWindow(exposed)) {
        // Qt's own copy: the picture at the screen's scale, device pixel for
        // device pixel.
        QImage picture = Presenter.Picture();
        picture.setDevicePixelRatio(devicePixelRatioF());
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(LogicalTarget().topLeft(), picture);
    }
    if (MarkerShown) {
        QPainter painter(this);
        PaintMarker(painter);
    }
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
    return QRect(LogicalPoint(at).toPoint() - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1));
}

// A ring with a dot, white on a dark edge, so it shows on any landscape.
void FrameView::PaintMarker(QPainter& painter) {
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF at = LogicalPoint(MarkerAt);
    for (auto [colour, width] : {std::pair{QColor(0, 0, 0, 200), 3.5}, {QColor(Qt::white), 1.5}}) {
        painter.setPen(QPen(colour, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, MarkerRadius, MarkerRadius);
        painter.setBrush(colour);
        painter.drawEllipse(at, width / 2, width / 2);
    }
}
