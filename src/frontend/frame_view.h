#pragma once
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include "frontend/frame_presenter.h"
#include "platform/host.h"

class QPainter;

// The client area of the main window: shows the last frame the game handed
// over, centred at its own size or scaled, on black.
class FrameView : public QWidget {
  public:
    explicit FrameView(QWidget* parent);

    void ShowFrame(const FrameImage& frame, const QRect& source, const QRect& target);
    void FillBlack();
    // The picture as last shown, at the size it covers in the window.
    const QImage& LastImage() const { return *Image; }
    QRect LastTarget() const { return Target; }

    // A marker where a game controller has put the pointer, drawn over the
    // picture (never into the game's frame), with the desktop's own pointer
    // hidden over the window while it shows. Off: the desktop's pointer again.
    void SetPointerMarker(bool shown, QPointF at = {});
    bool PointerMarkerShown() const { return MarkerShown; }
    QPointF PointerMarkerAt() const { return MarkerAt; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    static constexpr int MarkerRadius = 6;
    QRect MarkerArea(QPointF at) const;
    void PaintMarker(QPainter& painter);

    FramePresenter Presenter;
    const QImage* Image;
    QRect Target;
    bool HasFrame = false;
    bool MarkerShown = false;
    QPointF MarkerAt;
};
