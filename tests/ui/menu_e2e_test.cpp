#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/frame_buffer.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "platform/qt/frame_view.h"
#include "shell/forms/about_form.h"
#include "shell/forms/key_form.h"
#include "shell/forms/screen_form.h"
#include "shell/menus.h"
#include "shell/models.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "world/land_grid.h"

namespace fs = std::filesystem;

namespace {
// The real main window in a copy of the forge's data folder, on a virtual
// clock, with message boxes and the process end kept inside the test.
struct MenuE2E : ::testing::Test {
    std::unique_ptr<QApplication> OwnApp;
    std::unique_ptr<TScreenForm> Form;
    fs::path OldDir, Run;

    void SetUp() override {
        if (!qApp) {
            static int argc = 1;
            static char name[] = "test_ui";
            static char* argv[] = {name, nullptr};
            OwnApp = std::make_unique<QApplication>(argc, argv);
        }
        if (!fs::exists(fs::path(VANTOR_DATA_DIR) / "3DO"))
            GTEST_SKIP() << "no data folder";
        OldDir = fs::current_path();
        std::string t = (fs::temp_directory_path() / "vantor-menu-XXXXXX").string();
        ASSERT_NE(mkdtemp(t.data()), nullptr);
        Run = t;
        fs::copy(VANTOR_DATA_DIR, Run, fs::copy_options::recursive);
        fs::current_path(Run);
        UseVirtualClock(5000, 30);
        TScreenForm::ModalMessages = false;
        TScreenForm::ExitForReal = false;
        Start();
    }
    void TearDown() override {
        Form.reset();
        UseHeadlessHost(); // the game's calls need a host once the window is gone
        StopAllStateTimers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OwnApp.reset();
        if (OldDir.empty())
            return;
        fs::current_path(OldDir);
        fs::remove_all(Run);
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
        Form = std::make_unique<TScreenForm>();
        Form->resize(500, 400);
        Form->show();
    }
    QAction* Item(MenuId id) { return Form->MenuAction(id); }
    void Choose(MenuId id) {
        QAction* a = Item(id);
        ASSERT_NE(a, nullptr) << Menu(id).Caption;
        a->trigger();
    }
    std::string IniText() {
        std::ifstream in(Run / "Vantor.Ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Type(QWidget* target, Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
};
} // namespace

TEST_F(MenuE2E, SettingsItemsChangeTheGameAndTheirMarks) {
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
        {MenuId::TexLandscape, [] { return TexturesOn; }},
        {MenuId::TexSky, [] { return SkyTextureOn && SkyModel; }},
        {MenuId::SoundOff, [] { return !SoundEnabled; }},
        {MenuId::SoundOn, [] { return SoundEnabled; }},
        {MenuId::StereoRedGreen, [] { return StereoOn == 1 && StereoColourMode == 0; }},
        {MenuId::StereoRedBlue, [] { return StereoOn == 1 && StereoColourMode == 1; }},
        {MenuId::StereoOff, [] { return StereoOn == 0; }},
        {MenuId::DiffPro, [] { return Difficulty == 3; }},
        {MenuId::DiffEasy, [] { return Difficulty == 1; }},
        {MenuId::DiffNormal, [] { return Difficulty == 2; }},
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
    EXPECT_EQ(Menu(MenuId::Stretch).Checked, !stretched);
    Choose(MenuId::TexLandscape);
    EXPECT_FALSE(TexturesOn);
    EXPECT_FALSE(Item(MenuId::TexLandscape)->isChecked());
    const int texturedSky = SkyModel->LastVertex;
    Choose(MenuId::TexSky);
    EXPECT_FALSE(SkyTextureOn);
    EXPECT_FALSE(Item(MenuId::TexSky)->isChecked());
    EXPECT_NE(SkyModel->LastVertex, texturedSky); // the plain sky is another model

    EXPECT_EQ(Item(MenuId::IconBar)->text().toStdString(), "Hide &icon bar");
    Choose(MenuId::IconBar);
    EXPECT_FALSE(IconBarShown);
    EXPECT_EQ(Item(MenuId::IconBar)->text().toStdString(), "Show &icon bar");
    EXPECT_EQ(Item(MenuId::Map)->text().toStdString(), "Show &Map");
    Choose(MenuId::Map);
    EXPECT_TRUE(MapShown);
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
    Choose(MenuId::Pause);
    EXPECT_TRUE(IsState(ScreenState::Playing));
    Choose(MenuId::GameMainMenu);
    EXPECT_TRUE(IsState(ScreenState::Title));
    EXPECT_FALSE(Item(MenuId::Pause)->isEnabled());

    Choose(MenuId::GameAbout);
    ASSERT_NE(CurrentAboutForm(), nullptr);
    EXPECT_TRUE(CurrentAboutForm()->isVisible());
    EXPECT_EQ(CurrentAboutForm()->parentWidget(), Form.get());
    CurrentAboutForm()->hide();

    Choose(MenuId::Help); // the manual opens outside the game; the game goes on
    EXPECT_TRUE(IsState(ScreenState::Title));
}

TEST_F(MenuE2E, TheKeyDialogRunsBesideTheGameAndKeepsItsKeys) {
    Choose(MenuId::RedefineKeys);
    TKeyForm* keys = CurrentKeyForm();
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->isVisible());
    EXPECT_EQ(keys->parentWidget(), Form.get());
    EXPECT_TRUE(Form->StateTimer(ScreenState::Title)->isActive()); // the game runs on
    // On the title any key would start the code entry; typed into the
    // dialog it stays there.
    keys->Fields[0]->clear();
    keys->Fields[0]->setFocus();
    Type(keys->Fields[0], Qt::Key_X, "x");
    Type(keys->Fields[0], Qt::Key_Escape, QString(QChar(27)));
    EXPECT_TRUE(IsState(ScreenState::Title));
    EXPECT_FALSE(keys->isVisible());
    EXPECT_EQ(ActionKeys[0], 'Q');

    Choose(MenuId::RedefineKeys);
    EXPECT_EQ(CurrentKeyForm(), keys);
    keys->Fields[0]->setText("z");
    keys->OKButton->click();
    EXPECT_EQ(ActionKeys[0], 'Z');
}

TEST_F(MenuE2E, SettingsSurviveARestart) {
    Choose(MenuId::Res640);
    Choose(MenuId::DiffPro);
    Choose(MenuId::SoundOff);
    Choose(MenuId::Map);
    Choose(MenuId::StereoRedBlue);
    ActionKeys[7] = 'Y';
    Form->close(); // closing the window saves
    EXPECT_NE(IniText().find("Resolution=3"), std::string::npos);
    Form.reset();
    UseHeadlessHost();

    ResetMenus();
    Start();
    EXPECT_EQ(FrameBuffers[0].Width, 640);
    EXPECT_TRUE(Item(MenuId::Res640)->isChecked());
    EXPECT_EQ(Difficulty, 3);
    EXPECT_TRUE(Item(MenuId::DiffPro)->isChecked());
    EXPECT_FALSE(SoundEnabled);
    EXPECT_TRUE(Item(MenuId::SoundOff)->isChecked());
    EXPECT_TRUE(MapShown);
    EXPECT_EQ(Item(MenuId::Map)->text().toStdString(), "Hide &Map");
    EXPECT_EQ(StereoOn, 1);
    EXPECT_TRUE(Item(MenuId::StereoRedBlue)->isChecked());
    EXPECT_EQ(ActionKeys[7], 'Y');
    Choose(MenuId::StereoOff);
}

TEST_F(MenuE2E, ExitSavesAndEnds) {
    Choose(MenuId::DiffEasy);
    EXPECT_THROW(Choose(MenuId::GameExit), ProgramEnded);
    EXPECT_NE(IniText().find("Mode=1"), std::string::npos);
}
