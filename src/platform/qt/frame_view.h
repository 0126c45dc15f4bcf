#pragma once
#include <QImage>
#include <QRect>
#include <QWidget>

#include "platform/host.h"

// The client area of the main window: shows the last frame the game handed
// over, centred at its own size or stretched, on black.
class FrameView : public QWidget {
  public:
    explicit FrameView(QWidget* parent);

    void ShowFrame(const FrameImage& frame, const QRect& source, const QRect& target);
    void FillBlack();
    const QImage& LastImage() const { return Image; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage Image; // top-down copy of the frame with its colour table
    QRect Source, Target;
    bool HasFrame = false;
};

// Converts the engine's bottom-up indexed frame into a top-down QImage: the
// one place the row order is turned round.
QImage FrameToImage(const FrameImage& frame);
