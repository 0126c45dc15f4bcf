/*
 * Runs the real main window, chooses menu items or delivers keys, and checks the game's state, the
 * marks in the menus and the saved Vantor.Ini. The game's state, settings and menu table are
 * globals that outlive the window, while the timers belong to the window. A restart is therefore
 * imitated in a fixed order: close to save, destroy Form, install the headless host, reset the
 * menus, then Start. Events posted by a menu, dialog or resize need a call of Settle before the
 * checks that depend on them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/frame_buffer.h"
#include "frontend/about_form.h"
#include "frontend/frame_view.h"
#include "frontend/key_form.h"
#include "frontend/manual_window.h"
#include "frontend/screen_form.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "shell/menus.h"
#include "shell/models.h"
#include "shell/picture_place.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/key_events.h"
#include "support/real_window.h"
#include "world/land_grid.h"
#include "world/world_state.h"

namespace fs = std::filesystem;

namespace {
// The real main window in a copy of the forge's data folder, on a virtual
// clock, with message boxes and the process end kept inside the test.
struct MenuE2E : RealWindow {
    // The folder the window saves Vantor.Ini to, and where the Help test puts its own xdg-open.
    fs::path Run;

    // A skip in the base SetUp leaves just that function, so it is asked about here before Data is
    // used.
    void SetUp() override {
        RealWindow::SetUp();
        if (IsSkipped())
            return;
        Run = Data->Path();
        Start();
    }
    // Stopping the timers is a call into the game and needs a host, so the headless one is
    // installed between destroying the window and stopping them. Deferred deletes are sent by hand
    // because no event loop runs any more.
    void TearDown() override {
        Form.reset();
        UseHeadlessHost(); // the game's calls need a host once the window is gone
        StopAllStateTimers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RealWindow::TearDown();
    }
    // The state lives in the game, the timers in the window: a window built
    // after another one starts only the timers whose state changes, so each
    // starts from none running.
    static void StopAllStateTimers() {
        for (int i = 0; i < ScreenStateCount; ++i)
            SetStateTimerEnabled(static_cast<ScreenState>(i), false);
    }
    void Start() {
        StopAllStateTimers();
        MakeWindow();
        Form->resize(500, 400);
        Form->show();
    }
    QAction* Item(MenuId id) { return Form->MenuAction(id); }
    // trigger runs the item's handlers before it returns, so the effect can be checked on the next
    // line. A failed ASSERT here leaves Choose but not the test that called it.
    void Choose(MenuId id) {
        QAction* a = Item(id);
        ASSERT_NE(a, nullptr) << Menu(id).Caption;
        a->trigger();
    }
    // Reads the file byte for byte; a missing file gives an empty string, so the searches in the
    // tests fail instead of crashing.
    std::string IniText() {
        std::ifstream in(Run / "Vantor.Ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};
} // namespace

TEST_F(MenuE2E, SettingsItemsChangeTheGameAndTheirMarks) {
    // The cases run on one window and build on each other, so their order counts. The resolution,
    // sound, stereo and difficulty groups end on 320 wide, sound on, stereo off and normal, which
    // the unmarked items checked below depend on.
    struct Case {
        MenuId item;
        std::function<bool()> effect;
    } cases[] = {
        {MenuId::Res160, [] { return FrameBuffers[0].Width == 160; }},
        {MenuId::Res640, [] { return FrameBuffers[0].Width == 640; }},
        {MenuId::Res800, [] { return FrameBuffers[0].Width == 800; }},
        {MenuId::Res1024, [] { return FrameBuffers[0].Width == 1024; }},
        {MenuId::Res1280, [] { return FrameBuffers[0].Height == 1024; }},
        {MenuId::Res320, [] { return FrameBuffers[0].Width == 320; }},
        {MenuId::TexLandscape, [] { return Settings.TexturesOn; }},
        {MenuId::TexSky, [] { return Settings.SkyTextureOn && Models.SkyModel; }},
        {MenuId::SoundOff, [] { return !SoundEnabled; }},
        {MenuId::SoundOn, [] { return SoundEnabled; }},
        {MenuId::StereoRedGreen,
         [] { return Settings.StereoOn == 1 && Settings.StereoColourMode == 0; }},
        {MenuId::StereoRedBlue,
         [] { return Settings.StereoOn == 1 && Settings.StereoColourMode == 1; }},
        {MenuId::StereoOff, [] { return Settings.StereoOn == 0; }},
        {MenuId::DiffPro, [] { return Settings.Difficulty == 3; }},
        {MenuId::DiffEasy, [] { return Settings.Difficulty == 1; }},
        {MenuId::DiffNormal, [] { return Settings.Difficulty == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Menu(c.item).Caption);
        Choose(c.item);
        EXPECT_TRUE(c.effect());
        EXPECT_TRUE(Item(c.item)->isChecked());
    }
    for (MenuId other : {MenuId::Res160, MenuId::Res640, MenuId::Res1280, MenuId::SoundOff,
                         MenuId::StereoRedBlue, MenuId::DiffPro}) {
        EXPECT_FALSE(Item(other)->isChecked()) << Menu(other).Caption;
    }

    // The toggles go back and forth, the window's marks with them.
    bool stretched = Item(MenuId::Stretch)->isChecked();
    Choose(MenuId::Stretch);
    EXPECT_NE(Item(MenuId::Stretch)->isChecked(), stretched);
    // The mark exists twice, in the game's menu table and in the window's action; both have to
    // flip.
    EXPECT_EQ(Menu(MenuId::Stretch).Checked, !stretched);
    Choose(MenuId::TexLandscape);
    EXPECT_FALSE(Settings.TexturesOn);
    EXPECT_FALSE(Item(MenuId::TexLandscape)->isChecked());
    // Read before the switch, because choosing TexSky replaces the model.
    const int texturedSky = Models.SkyModel->LastVertex;
    Choose(MenuId::TexSky);
    EXPECT_FALSE(Settings.SkyTextureOn);
    EXPECT_FALSE(Item(MenuId::TexSky)->isChecked());
    EXPECT_NE(Models.SkyModel->LastVertex, texturedSky); // the plain sky is another model

    // The caption names what the next choice will do: the bar is shown at the start, so it reads
    // Hide, and the map is not, so it reads Show.
    EXPECT_EQ(Item(MenuId::IconBar)->text().toStdString(), "Hide &icon bar");
    Choose(MenuId::IconBar);
    EXPECT_FALSE(Settings.IconBarShown);
    EXPECT_EQ(Item(MenuId::IconBar)->text().toStdString(), "Show &icon bar");
    EXPECT_EQ(Item(MenuId::Map)->text().toStdString(), "Show &Map");
    Choose(MenuId::Map);
    EXPECT_TRUE(Settings.MapShown);
    EXPECT_EQ(Item(MenuId::Map)->text().toStdString(), "Hide &Map");
}

TEST_F(MenuE2E, GameItemsMoveBetweenTheScreens) {
    ASSERT_TRUE(IsState(ScreenState::Title));
    Choose(MenuId::GameMainMenu); // already there: nothing
    EXPECT_TRUE(IsState(ScreenState::Title));
    Choose(MenuId::GameNew);
    EXPECT_TRUE(IsState(ScreenState::CodeEntry));
    EXPECT_FALSE(Item(MenuId::GameNew)->isEnabled());
    Choose(MenuId::GameMainMenu);
    EXPECT_TRUE(IsState(ScreenState::Title));

    EnterLevelPreview();
    EnterPlaying();
    ASSERT_TRUE(Item(MenuId::Pause)->isEnabled());
    Choose(MenuId::Pause);
    EXPECT_TRUE(IsState(ScreenState::Paused));
    EXPECT_TRUE(Form->StateTimer(ScreenState::Paused)->isActive());
    // The same item pauses and resumes, depending on the state it finds.
    Choose(MenuId::Pause);
    EXPECT_TRUE(IsState(ScreenState::Playing));
    Choose(MenuId::GameMainMenu);
    EXPECT_TRUE(IsState(ScreenState::Title));
    EXPECT_FALSE(Item(MenuId::Pause)->isEnabled());

    Choose(MenuId::GameAbout);
    ASSERT_NE(Form->Dialogs().About(), nullptr);
    EXPECT_TRUE(Form->Dialogs().About()->isVisible());
    EXPECT_EQ(Form->Dialogs().About()->parentWidget(), Form.get());
    Form->Dialogs().About()->hide();

    Choose(MenuId::Help); // the manual opens outside the game; the game goes on
    EXPECT_TRUE(IsState(ScreenState::Title));
}

TEST_F(MenuE2E, TheKeyDialogRunsBesideTheGameAndKeepsItsKeys) {
    Choose(MenuId::RedefineKeys);
    TKeyForm* keys = Form->Dialogs().Keys();
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->isVisible());
    EXPECT_EQ(keys->parentWidget(), Form.get());
    EXPECT_TRUE(Form->StateTimer(ScreenState::Title)->isActive()); // the game runs on
    // On the title any key would start the code entry; typed into the
    // dialog it stays there.
    keys->Fields[0]->clear();
    keys->Fields[0]->setFocus();
    SendKey(keys->Fields[0], Qt::Key_X, "x");
    SendKey(keys->Fields[0], Qt::Key_Escape, QString(QChar(27)));
    EXPECT_TRUE(IsState(ScreenState::Title));
    EXPECT_FALSE(keys->isVisible());
    EXPECT_EQ(Settings.ActionKeys[0], 'Q');

    Choose(MenuId::RedefineKeys);
    // Escape hid the dialog without destroying it, so the same object comes back and keys stays
    // valid.
    EXPECT_EQ(Form->Dialogs().Keys(), keys);
    keys->Fields[0]->setText("z");
    keys->OKButton->click();
    EXPECT_EQ(Settings.ActionKeys[0], 'Z');
}

TEST_F(MenuE2E, SettingsSurviveARestart) {
    Choose(MenuId::Res640);
    Choose(MenuId::DiffPro);
    Choose(MenuId::SoundOff);
    Choose(MenuId::Map);
    Choose(MenuId::StereoRedBlue);
    SetActionKey(7, 'Y');
    Form->close(); // closing the window saves
    // The file stores the resolution as a number; 640 wide is 3.
    EXPECT_NE(IniText().find("Resolution=3"), std::string::npos);
    Form.reset();
    UseHeadlessHost();

    // The menu table outlives the window. Without the reset, the marks checked below could be left
    // over from the first one instead of set by the second start.
    ResetMenus();
    Start();
    EXPECT_EQ(FrameBuffers[0].Width, 640);
    EXPECT_TRUE(Item(MenuId::Res640)->isChecked());
    EXPECT_EQ(Settings.Difficulty, 3);
    EXPECT_TRUE(Item(MenuId::DiffPro)->isChecked());
    EXPECT_FALSE(SoundEnabled);
    EXPECT_TRUE(Item(MenuId::SoundOff)->isChecked());
    EXPECT_TRUE(Settings.MapShown);
    EXPECT_EQ(Item(MenuId::Map)->text().toStdString(), "Hide &Map");
    EXPECT_EQ(Settings.StereoOn, 1);
    EXPECT_TRUE(Item(MenuId::StereoRedBlue)->isChecked());
    EXPECT_EQ(Settings.ActionKeys[7], 'Y');
    Choose(MenuId::StereoOff);
}

TEST_F(MenuE2E, ExitSavesAndEnds) {
    Choose(MenuId::DiffEasy);
    // The process end arrives as an exception, which passes through trigger and Choose. The file
    // is already written by then: Mode is the difficulty, 1 for easy.
    EXPECT_THROW(Choose(MenuId::GameExit), ProgramEnded);
    EXPECT_NE(IniText().find("Mode=1"), std::string::npos);
}

namespace {
// Where the window system sends a key: the open pop-up, else the widget
// with the keyboard focus.
void Deliver(int key, Qt::KeyboardModifiers mods, const QString& text) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no widget has the keyboard";
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    // The target is looked up once, so the release goes to the widget that got the press even if
    // the press opened or closed a pop-up.
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}
// Several rounds, because handling one event, such as a close, can post another, such as a focus
// change.
void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}
} // namespace

// After a menu or a dialog closes, by whatever means, the next key is the
// game's: on the title any key starts the code entry. And the menus' own
// keys still open them afterwards.
TEST_F(MenuE2E, TheKeyAfterAMenuOrDialogClosesReachesTheGame) {
    // Without an active window no widget has the focus and Deliver would fail.
    Form->activateWindow();
    Settle();
    QMenuBar* bar = Form->menuBar();
    QAction* game = Item(MenuId::Game);
    struct Case {
        const char* name;
        std::function<void()> open, close;
    } cases[] = {
        {"menu clicked open, closed by Escape", [&] { bar->setActiveAction(game); },
         [] { Deliver(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27))); }},
        {"menu opened by Alt+G, closed by Escape", [] { Deliver(Qt::Key_G, Qt::AltModifier, "g"); },
         [] { Deliver(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27))); }},
        {"menu opened by Alt alone, closed by Escape",
         [] { Deliver(Qt::Key_Alt, Qt::AltModifier, ""); },
         [] { Deliver(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27))); }},
        {"menu opened by F10, closed by Escape", [] { Deliver(Qt::Key_F10, Qt::NoModifier, ""); },
         [] { Deliver(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27))); }},
        {"submenu opened, closed by two Escapes",
         [&] {
             // Opens the menu without a mouse; the pop-up must be up before R is delivered, or the
             // key would go to the focus widget and reach the game.
             bar->setActiveAction(Item(MenuId::Settings));
             Settle();
             Deliver(Qt::Key_R, Qt::NoModifier, "r"); // "&Resolution"
         },
         [] {
             // The first Escape closes the submenu and the second the menu it hangs from. Settle
             // lies between them so that the second finds the remaining pop-up.
             Deliver(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
             Settle();
             Deliver(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
         }},
        {"menu closed by a click elsewhere", [&] { bar->setActiveAction(game); },
         [] { QApplication::activePopupWidget()->close(); }},
        {"About closed by O&K", [&] { Choose(MenuId::GameAbout); },
         [this] { Form->Dialogs().About()->OKButton->click(); }},
        {"About closed by its close box", [&] { Choose(MenuId::GameAbout); },
         [this] { Form->Dialogs().About()->close(); }},
        {"key dialog closed by Escape", [&] { Choose(MenuId::RedefineKeys); },
         [] { Deliver(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27))); }},
        {"key dialog closed by its close box", [&] { Choose(MenuId::RedefineKeys); },
         [this] { Form->Dialogs().Keys()->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From the second case on, the game stands in the code entry that the case before started,
        // so the title has to be entered afresh for the check below to mean anything.
        EnterTitle(true);
        c.open();
        Settle();
        c.close();
        Settle();
        // A pop-up still open would take the H below, since Deliver prefers it to the focus
        // widget.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        Deliver(Qt::Key_H, Qt::NoModifier, "h");
        Settle();
        EXPECT_TRUE(IsState(ScreenState::CodeEntry))
            << "the key went to "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nobody");
    }
    // The menu keys still open the menus.
    EnterTitle(true);
    Deliver(Qt::Key_G, Qt::AltModifier, "g");
    Settle();
    EXPECT_NE(QApplication::activePopupWidget(), nullptr);
    Deliver(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    Settle();
    for (int key : {Qt::Key_F10, Qt::Key_Alt}) {
        // Alt counts as held during its own press, so its event carries the modifier; F10 comes
        // without one.
        Deliver(key, key == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier, "");
        Settle();
        EXPECT_NE(QApplication::activePopupWidget(), nullptr) << key;
        Deliver(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        Settle();
    }
    EXPECT_TRUE(IsState(ScreenState::Title));
}

// F11 and Alt+Enter toggle full screen, the Settings item follows, the bar
// hides while the menus still open, and leaving comes back to the bounds.
TEST_F(MenuE2E, FullScreenTogglesByKeyAndMenu) {
    Form->activateWindow();
    Settle();
    WindowBounds before = Form->GetWindowBounds();
    Deliver(Qt::Key_F11, Qt::NoModifier, "");
    Settle();
    EXPECT_TRUE(FullScreenOn);
    EXPECT_TRUE(Form->isFullScreen());
    EXPECT_TRUE(Item(MenuId::FullScreen)->isChecked());
    EXPECT_FALSE(Form->menuBar()->isVisible());
    EXPECT_TRUE(IsState(ScreenState::Title)); // the key was the window's, not the game's
    Deliver(Qt::Key_F10, Qt::NoModifier, "");
    Settle();
    EXPECT_NE(QApplication::activePopupWidget(), nullptr);
    Deliver(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    Settle();
    // Asked for in full screen, the bounds are those of the normal window, not of the screen, so
    // saving now keeps the size to come back to.
    WindowBounds saved = Form->GetWindowBounds();
    EXPECT_EQ(saved.Width, before.Width);
    EXPECT_EQ(saved.Height, before.Height);
    Deliver(Qt::Key_Return, Qt::AltModifier, "\r");
    Settle();
    EXPECT_FALSE(FullScreenOn);
    EXPECT_FALSE(Form->isFullScreen());
    EXPECT_TRUE(Form->menuBar()->isVisible());
    Choose(MenuId::FullScreen);
    EXPECT_TRUE(Form->isFullScreen());
    Form->close();
    EXPECT_NE(IniText().find("[Linux]"), std::string::npos);
    EXPECT_NE(IniText().find("FullScreen=yes"), std::string::npos);
}

// With no viewer on the desktop, or one that fails, Help shows the manual in
// a window of the game's own, and only the local page is read.
TEST_F(MenuE2E, HelpWithoutABrowserShowsTheManualItself) {
    fs::path bin = Run / "bin";
    fs::create_directories(bin);
    // Copied, because the pointer from getenv may not survive setenv; an unset PATH gives an empty
    // string.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    struct Case {
        const char* name;
        const char* opener; // the xdg-open on the PATH; nullptr: none at all
    } cases[] = {{"no opener", nullptr}, {"an opener that finds no browser", "exit 3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(bin / "xdg-open");
        if (c.opener) {
            // The temporary stream is closed at the end of the statement, so the script is
            // complete before it can be run. A new file is not executable, hence the permissions.
            std::ofstream(bin / "xdg-open") << "#!/bin/sh\n" << c.opener << "\n";
            fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        }
        // PATH names this one folder, so an installed xdg-open is not found. The script still
        // works: /bin/sh is given in full and exit is built into the shell.
        setenv("PATH", bin.c_str(), 1);
        // A manual from the case before would end the wait below at once and pass for the new one.
        if (Form->Dialogs().Manual())
            delete Form->Dialogs().Manual();
        Choose(MenuId::Help);
        // Whether an opener failed is learnt later, through events, so this waits for the window:
        // 200 rounds with 5 ms of sleep, at least one second before giving up.
        for (int i = 0; i < 200 && !Form->Dialogs().Manual(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            usleep(5000);
        }
        // Restored before the ASSERT, which would otherwise leave the test with PATH still
        // changed.
        setenv("PATH", oldPath.c_str(), 1);
        ASSERT_NE(Form->Dialogs().Manual(), nullptr);
        EXPECT_TRUE(Form->Dialogs().Manual()->isVisible());
        EXPECT_TRUE(Form->Dialogs().Manual()->source().isLocalFile());
        EXPECT_FALSE(Form->Dialogs().Manual()->toPlainText().isEmpty());
        // An invalid result means the address was not loaded, so an image named by a page is not
        // fetched from the network.
        EXPECT_FALSE(
            Form->Dialogs()
                .Manual()
                ->loadResource(QTextDocument::ImageResource, QUrl("http://example.com/a.png"))
                .isValid());
        EXPECT_TRUE(IsState(ScreenState::Title));
    }
    delete Form->Dialogs().Manual();
}

// The size items make the client a whole multiple of the picture (the menu
// bar on top of it), and the scaling mode is kept in the settings' own
// section while the original keys stay as they were.
TEST_F(MenuE2E, WindowSizesAndTheScalingModeAreKept) {
    Settle();
    // 2x comes first, so that 1x has to shrink the window and 3x to enlarge it again.
    for (auto [item, factor] : {std::pair{MenuId::Size2x, 2}, std::pair{MenuId::Size1x, 1},
                                std::pair{MenuId::Size3x, 3}}) {
        Choose(item);
        Settle();
        EXPECT_EQ(Form->View()->size(), QSize(320 * factor, 240 * factor)) << factor;
    }
    Choose(MenuId::ScaleWhole);
    EXPECT_EQ(Scaling, ScalingMode::WholeMultiple);
    EXPECT_TRUE(Item(MenuId::ScaleWhole)->isChecked());
    EXPECT_FALSE(Item(MenuId::ScaleFill)->isChecked());
    Form->close();
    std::string text = IniText();
    EXPECT_NE(text.find("[Linux]"), std::string::npos);
    EXPECT_NE(text.find("Scaling=whole"), std::string::npos);
    // A missing KeyTurn= would give npos, the largest value, and fail here as well.
    EXPECT_LT(text.find("KeyTurn="), text.find("[Linux]")); // after every original key
    Form.reset();
    UseHeadlessHost();
    ResetMenus();
    Start();
    EXPECT_EQ(Scaling, ScalingMode::WholeMultiple);
    EXPECT_TRUE(Item(MenuId::ScaleWhole)->isChecked());
    Choose(MenuId::ScaleFill);
}
