/*
 * Checks the program's dialogs, manual window and splash screen from outside, by showing them and
 * reading back flags, sizes, text and pixels. The fixture makes a scratch folder the current one,
 * so a test decides which files the frontend finds by writing them there under relative names. The
 * dialogs come from the shared WindowDialogs object, while the splash screen is made directly on
 * the owner widget and deleted by the test itself.
 */
#include "frontend/about_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "frontend/gamepad_form.h"
#include "frontend/key_form.h"
#include "frontend/manual_window.h"
#include "frontend/splash_screen.h"
#include "support/dialog_owner.h"

namespace fs = std::filesystem;

namespace {
// Runs each test in a folder of its own.
struct DialogTest : DialogOwner {
    // OldDir is the folder the test program was in, Dir the scratch one; Dir stays empty if the
    // folder can't be made.
    fs::path OldDir, Dir;

    void SetUp() override {
        DialogOwner::SetUp();
        OldDir = fs::current_path();
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and t holds the
        // real name afterwards.
        std::string t = (fs::temp_directory_path() / "vantor-dialog-XXXXXX").string();
        ASSERT_NE(mkdtemp(t.data()), nullptr);
        Dir = t;
        fs::current_path(Dir);
    }
    void TearDown() override {
        // The dialogs go while the scratch folder is still current; the folder is then left before
        // it is removed, so the process is not stranded in a deleted directory.
        DialogOwner::TearDown();
        fs::current_path(OldDir);
        fs::remove_all(Dir);
    }
    void Write(const std::string& name, const std::string& bytes) {
        // Makes the DOC or PCX level a name may carry; for a bare name this is Dir itself and
        // nothing happens. The stream below is a temporary, closed when its statement ends, so the
        // file is complete on return, and a second write replaces the first.
        fs::create_directories((Dir / name).parent_path());
        std::ofstream(Dir / name, std::ios::binary) << bytes;
    }
};

// A PCX file of the given size, every pixel one colour, colour 1 bright red.
std::string TinyPcx(int w, int h, uint8_t colour) {
    std::string b(128, '\0');
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    // The header holds the last column and row, low byte first: width 401 gives 400, stored as
    // 0x90 then 0x01.
    b[8] = static_cast<char>((w - 1) & 0xFF);
    b[9] = static_cast<char>((w - 1) >> 8);
    b[10] = static_cast<char>((h - 1) & 0xFF);
    b[11] = static_cast<char>((h - 1) >> 8);
    b[65] = 1;
    b[66] = static_cast<char>(w & 0xFF);
    b[67] = static_cast<char>(w >> 8);
    for (int y = 0; y < h; ++y) {
        for (int left = w; left > 0;) {
            // A run's length has six bits, so 63 is the most. A row of 401 becomes six runs of 63
            // and one of 23, and no run crosses into the next row.
            int run = std::min(left, 63);
            b += static_cast<char>(0xC0 | run);
            b += static_cast<char>(colour);
            left -= run;
        }
    }
    // This byte marks the 256-colour palette that ends the file, three bytes an entry, so entry 1
    // begins at offset 3.
    b += '\x0C';
    std::string palette(768, '\0');
    palette[3] = '\xFF'; // colour 1: red
    return b + palette;
}
} // namespace

// A window manager is told which buttons a window wants; without the
// customising flag it is told every one, minimise and maximise included.
TEST_F(DialogTest, TheDialogsHaveACloseBoxAndSystemMenuOnly) {
    for (QWidget* dialog :
         std::initializer_list<QWidget*>{Dialogs->ShowAbout(), Dialogs->ShowKeys()}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        // The native window's flags are what the window system is given; the widget's own serve
        // only where no native window exists.
        Qt::WindowFlags f =
            dialog->windowHandle() ? dialog->windowHandle()->flags() : dialog->windowFlags();
        EXPECT_TRUE(f & Qt::CustomizeWindowHint);
        EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(f & Qt::WindowSystemMenuHint);
        EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
        // Equal minimum and maximum sizes mean the user can't resize it.
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        dialog->hide();
    }
}

TEST_F(DialogTest, AboutShowsItsLinesAndOKHidesIt) {
    Dialogs->ShowAbout();
    TAboutForm* f = Dialogs->About();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(f->windowTitle().toStdString(), "About Vantor");
    EXPECT_EQ(f->VersionLabel->text().toStdString(), "Vantor for Win95/98 V1.09");
    EXPECT_EQ(f->DateLabel->text().toStdString(), "14/12/1999");
    EXPECT_NE(f->CreditsLabel->text().indexOf("Distribution"), -1);
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f->minimumSize(), f->maximumSize());
    EXPECT_EQ(f->OKButton->text().toStdString(), "O&K");
    f->OKButton->click();
    EXPECT_FALSE(f->isVisible());
    Dialogs->ShowAbout();
    EXPECT_EQ(Dialogs->About(), f); // one dialog, shown again
    EXPECT_TRUE(f->isVisible());
}

// Each is one of its kind while it lives, and none outlives its owner: the
// manual's window, a window of its own on the desktop, goes with the others.
TEST_F(DialogTest, TheDialogsAndTheManualGoWithTheirOwner) {
    Write("manual.html", "<html><body><p>The manual.</p></body></html>");
    const QString manual = QString::fromStdString((Dir / "manual.html").string());
    Dialogs->ShowManual(manual);
    Dialogs->ShowManual(manual);
    // A QPointer turns null when its widget is destroyed, so the checks after the reset don't
    // touch freed memory.
    QPointer<QWidget> shown[] = {Dialogs->ShowAbout(), Dialogs->ShowKeys(), Dialogs->ShowGamepad(),
                                 Dialogs->Manual()};
    EXPECT_EQ(Dialogs->ShowKeys(), Dialogs->Keys());
    EXPECT_EQ(Owner->findChildren<TKeyForm*>().size(), 1);
    for (const QPointer<QWidget>& w : shown) {
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    }
    // Without a parent, deleting the owner widget would not take the manual along; WindowDialogs
    // has to.
    EXPECT_EQ(shown[3]->parentWidget(), nullptr); // not the window's own
    // The owner widget is still alive here and no events run before the checks, so the windows
    // must be deleted at once by WindowDialogs itself.
    Dialogs.reset();
    for (const QPointer<QWidget>& w : shown)
        EXPECT_TRUE(w.isNull()) << "still there after its owner went";
}

TEST_F(DialogTest, AboutTextComesFromItsFileWhenThereIsOne) {
    EXPECT_NE(AboutText().indexOf("Credits"), -1); // our own
    Write("DOC/About.TXT", "Made by us.\r\nShare it.\r\n");
    // Line ends become plain newlines and the last one is dropped.
    EXPECT_EQ(AboutText().toStdString(), "Made by us.\nShare it.");
    Write("DOC/About.TXT", std::string(100000, 'x'));
    EXPECT_LE(AboutText().size(), 8192); // a runaway file is cut short
    // A file of nothing but white space counts as no text, so the built-in credits return.
    Write("DOC/About.TXT", "  \n");
    EXPECT_NE(AboutText().indexOf("Credits"), -1);
}

TEST_F(DialogTest, SplashShowsItsPictureOrAPlainPanel) {
    struct Case {
        const char* name;
        std::string file; // empty: no file
        bool picture;
    } cases[] = {
        {"the forged picture", TinyPcx(401, 301, 1), true},
        {"no file", "", false},
        {"a picture of another size", TinyPcx(40, 30, 1), false},
        {"a damaged file", std::string(200, '\x55'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's picture, without which "no file" would find the red one.
        fs::remove_all(Dir / "PCX");
        if (!c.file.empty())
            Write("PCX/SPLASH.PCX", c.file);
        QWidget* w = ShowSplashScreen(Owner);
        auto* splash = qobject_cast<TSplashScreen*>(w);
        ASSERT_NE(splash, nullptr);
        EXPECT_TRUE(splash->isVisible());
        EXPECT_TRUE(splash->isWindow());
        EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
        // The size holds in all four cases, the 40 x 30 picture included.
        EXPECT_EQ(splash->size(), QSize(401, 301));
        EXPECT_EQ(!splash->Picture().isNull(), c.picture);
        QImage shot = splash->grab().toImage();
        QRgb middle = shot.pixel(shot.width() / 2, 10);
        if (c.picture) {
            EXPECT_EQ(middle, qRgb(255, 0, 0));
        } else {
            // The three channels could add up to 765, so a sum below 100 means a nearly black
            // panel.
            EXPECT_LT(qRed(middle) + qGreen(middle) + qBlue(middle), 100); // dark
        }
        delete w;
    }
}

TEST_F(DialogTest, SplashReadsTheForgedPicture) {
    fs::path forged = fs::path(VANTOR_DATA_DIR) / "PCX" / "SPLASH.PCX";
    if (!fs::exists(forged))
        GTEST_SKIP() << "no data folder";
    fs::create_directories(Dir / "PCX");
    fs::copy_file(forged, Dir / "PCX" / "SPLASH.PCX");
    QWidget* w = ShowSplashScreen(Owner);
    auto* splash = qobject_cast<TSplashScreen*>(w);
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->Picture().isNull());
    // Saved in the folder the program started in, because the scratch folder is removed at
    // teardown.
    splash->grab().save(QString::fromStdString((OldDir / "splash_screen.png").string()));
    delete w;
}
