#pragma once
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include "frontend/frame_presenter.h"
#include "platform/host.h"

class QPainter;

// The client area of the main window: shows the last frame the game handed
// over, centred at its own size or scaled, on black. The game counts the
// client in device pixels, the screen's own: on a screen with a scale factor
// a frame pixel is a whole number of them wide wherever the game says so,
// and a fitted picture has exactly the screen's pixels.
class FrameView : public QWidget {
  public:
    explicit FrameView(QWidget* parent);

    // source: frame pixels; target: device pixels of the client.
    void ShowFrame(const FrameImage& frame, const QRect& source, const QRect& target);
    void FillBlack();
    // The picture as last shown, at the size it covers (device pixels).
    const QImage& LastImage() { return Presenter.Picture(); }
    QRect LastTarget() const { return Target; }

    // The client's size in device pixels, and a point of the widget (in Qt's
    // logical pixels) as the device pixel under it, and back.
    QSize DeviceSize() const;
    QPoint DevicePoint(QPointF logical) const;
    QPointF LogicalPoint(QPointF device) const;

    // A marker where a game controller has put the pointer (device pixels),
    // drawn over the picture (never into the game's frame), with the
    // desktop's own pointer hidden over the window while it shows. Off: the
    // desktop's pointer again.
    void SetPointerMarker(bool shown, QPointF at = {});
    bool PointerMarkerShown() const { return MarkerShown; }
    QPointF PointerMarkerAt() const { return MarkerAt; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    static constexpr int MarkerRadius = 6;
    QRect MarkerArea(QPointF at) const;
    void PaintMarker(QPainter& painter);
    // Where the picture lies in logical pixels, and the logical pixels it
    // covers whole (the margins are the rest).
    QRectF LogicalTarget() const;
    QRect CoveredWhole() const;
    void PaintMargins(QPainter& painter, const QRect& exposed);
    // The picture written straight into the window's pixels, without a
    // picture of its own in between; false where the window's pixels are
    // not a plain image at this widget's scale and place.
    bool PaintIntoWindow(const QRect& exposed);

    FramePresenter Presenter;
    QRect Target;
    bool HasFrame = false;
    bool MarkerShown = false;
    QPointF MarkerAt;
};
