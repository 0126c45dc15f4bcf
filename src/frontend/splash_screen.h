#pragma once
#include <QImage>
#include <QWidget>

// The borderless picture shown, centred on the screen, while the game loads.
class TSplashScreen : public QWidget {
    Q_OBJECT
  public:
    static constexpr int PictureWidth = 401, PictureHeight = 301;

    explicit TSplashScreen(QWidget* owner);
    // Null when "PCX\SPLASH.PCX" is missing or damaged: a plain panel with
    // the name stands in, since a missing picture must not stop the game.
    const QImage& Picture() const { return Image; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage Image;
};

// The splash picture as the forge wrote it, in the game's palette.
QImage LoadSplashPicture();
