#pragma once
#include <QImage>
#include <QRect>
#include <QWidget>

#include "frontend/frame_presenter.h"
#include "platform/host.h"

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

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    FramePresenter Presenter;
    const QImage* Image;
    QRect Target;
    bool HasFrame = false;
};
