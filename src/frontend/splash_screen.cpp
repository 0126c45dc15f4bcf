/*
 * Decodes the splash picture into an indexed image and shows it in a frameless window centred on
 * the primary screen, or paints a plain panel with the name when there is no picture.
 * ShowSplashScreen builds the window, which loads the image as it is constructed, and has it
 * painted before returning.
 */
#include "frontend/splash_screen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <string>

#include "engine/textures.h"
#include "frontend/dialogs.h"
#include "platform/file_paths.h"

QImage LoadSplashPicture() {
    std::string bytes;
    PcxImage pcx;
    std::string error;
    if (!ReadWholeFile("PCX\\SPLASH.PCX", bytes) ||
        !DecodePcx(bytes, pcx, error, TSplashScreen::PictureWidth, TSplashScreen::PictureHeight)) {
        return QImage();
    }
    QImage image(pcx.Width, pcx.Height, QImage::Format_Indexed8);
    QList<QRgb> colours(256);
    for (int i = 0; i < 256; ++i) {
        // The palette holds 256 reds, then 256 greens, then 256 blues: colour 5 comes from entries
        // 5, 261 and 517.
        colours[i] = qRgb(pcx.Palette[i], pcx.Palette[256 + i], pcx.Palette[512 + i]);
    }
    image.setColorTable(colours);
    for (int y = 0; y < pcx.Height; ++y) {
        // Copied row by row because QImage pads each line to a multiple of four bytes: 401 pixels
        // take 404 bytes there but 401 in Pixels.
        std::copy_n(pcx.Pixels.begin() + static_cast<ptrdiff_t>(y) * pcx.Width, pcx.Width,
                    image.scanLine(y));
    }
    return image;
}

TSplashScreen::TSplashScreen(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint), Image(LoadSplashPicture()) {
    setObjectName("SplashScreen");
    setFixedSize(PictureWidth, PictureHeight);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - rect().center());
}

void TSplashScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!Image.isNull()) {
        p.drawImage(rect(), Image);
        return;
    }
    p.fillRect(rect(), QColor(16, 19, 28));
    QFont f = p.font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 233, 110));
    p.drawText(rect(), Qt::AlignCenter, "VANTOR");
}

// A non-null owner deletes the splash with itself, as Qt parents do; without one, that is left to
// the caller.
QWidget* ShowSplashScreen(QWidget* owner) {
    auto* splash = new TSplashScreen(owner);
    splash->show();
    // Loading keeps the event loop away until it is done: let the desktop
    // map the window now (no input, no timers) and paint it at once.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    splash->repaint();
    return splash;
}
