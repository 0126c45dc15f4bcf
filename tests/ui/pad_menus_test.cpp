// The menus and the dialogs from the controller alone: every item of the
// menu bar reached and chosen in a window and in full screen, the dialogs
// worked, and the keys and the controller the game's again afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame_buffer.h"
#include "frontend/about_form.h"
#include "frontend/gamepad_form.h"
#include "frontend/key_form.h"
#include "frontend/manual_window.h"
#include "frontend/screen_form.h"
#include "frontend/sdl_gamepad.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "shell/door.h"
#include "shell/menus.h"
#include "shell/picture_place.h"
#include "shell/screen_state.h"
#include "support/clean_start.h"
#include "support/real_window.h"
#include "ui/virtual_pad.h"
#include "world/game_input.h"
#include "world/world_state.h"

namespace fs = std::filesystem;

namespace {
using B = PadButton;

void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// What went through the door: the commands chosen, the keys and the
// pointer's moves.
struct Taken : EventObserver {
    std::vector<InputEvent> Events;
    void EventTaken(const InputEvent& e) override { Events.push_back(e); }
    void EventDone() override {}
    void SettingsRead(const std::vector<std::string>&) override {}
    bool Saw(EventKind kind) const {
        for (const InputEvent& e : Events)
            if (e.Kind == kind)
                return true;
        return false;
    }
    bool SawCommand(MenuId id) const {
        for (const InputEvent& e : Events)
            if (e.Kind == EventKind::MenuCommand && e.Menu == id)
                return true;
        return false;
    }
};

// The menus from the top down to an item.
std::vector<MenuId> PathTo(MenuId id) {
    std::vector<MenuId> path{id};
    while (Menu(path.front()).Parent != MenuId::Count)
        path.insert(path.begin(), Menu(path.front()).Parent);
    return path;
}

struct PadMenus : RealWindow {
    std::unique_ptr<VirtualPad> Pad;
    Taken Door;

    void SetUp() override {
        RealWindow::SetUp();
        if (IsSkipped())
            return;
        // What an earlier case chose (a window size, the pointer at an edge)
        // is not this one's start.
        StartClean();
        ShowWindow({640, 520});
        Pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(Pad->Plugged()) << SDL_GetError();
        Pad->Sticks(0, 0);
        Form->PollGamepad();
        SetEventObserver(&Door);
    }
    void TearDown() override {
        SetEventObserver(nullptr);
        Pad.reset();
        RealWindow::TearDown();
    }
    void Press(PadButton b) {
        Pad->Button(b, true);
        Form->PollGamepad();
        Pad->Button(b, false);
        Form->PollGamepad();
        Settle();
    }
    QMenuBar* Bar() const {
        if (Form->menuBar()->isVisible())
            return Form->menuBar();
        return Form->findChild<QMenuBar*>("BarOverlay");
    }
    static QMenu* Popup() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    QDialog* ShownDialog() const {
        for (QObject* child : Form->children())
            if (auto* d = qobject_cast<QDialog*>(child); d && d->isVisible())
                return d;
        return nullptr;
    }
    bool PadDialogShown() const { return ShownDialog() != nullptr; }

    // Guide, then the d-pad to the item, as a player looking at the
    // highlight would go; A chooses it. False when the way is not there.
    bool Choose(MenuId id) {
        const std::vector<MenuId> path = PathTo(id);
        Press(B::Guide);
        if (!Popup() || !Bar())
            return false;
        for (int i = 0; i < 8 && Bar()->activeAction() != Form->MenuAction(path[0]); ++i)
            Press(B::DpadRight);
        if (Bar()->activeAction() != Form->MenuAction(path[0]))
            return false;
        for (size_t level = 1; level < path.size(); ++level) {
            QAction* want = Form->MenuAction(path[level]);
            for (int i = 0; i < 30 && Popup() && Popup()->activeAction() != want; ++i)
                Press(B::DpadDown);
            if (!Popup() || Popup()->activeAction() != want)
                return false;
            if (level + 1 < path.size())
                Press(B::DpadRight); // into the submenu
        }
        Press(B::A);
        return true;
    }

    // After the menus close, keys and the controller are the game's again.
    void ExpectTheGameHasTheInput(const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        Door.Events.clear();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(focus, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(focus, &up);
        EXPECT_TRUE(Door.Saw(EventKind::KeyDown));
        // Towards the middle, so that the pointer has room to move.
        Pad->Sticks(Input.PointerX < FrameBuffers[0].Width / 2 ? 32767 : -32767, 0);
        Form->PollGamepad();
        Form->PollGamepad();
        Pad->Sticks(0, 0);
        Form->PollGamepad();
        EXPECT_TRUE(Door.Saw(EventKind::PointerMove));
    }
};
} // namespace

TEST_F(PadMenus, EveryItemIsReachedAndChosenFromTheControllerInAWindowAndInFullScreen) {
    // From the title, where every item is enabled but Pause; the items that
    // leave it or open another window come after.
    const MenuId later[] = {MenuId::Pause, MenuId::GameNew, MenuId::GameExit, MenuId::Help,
                            MenuId::FullScreen};
    std::vector<MenuId> items;
    for (int i = 0; i < MenuCount; ++i) {
        const MenuId id = static_cast<MenuId>(i);
        bool leaf = true;
        for (int j = 0; j < MenuCount; ++j)
            leaf = leaf && Menu(static_cast<MenuId>(j)).Parent != id;
        if (leaf && std::find(std::begin(later), std::end(later), id) == std::end(later))
            items.push_back(id);
    }
    ASSERT_GT(items.size(), 30u);
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "in full screen" : "in a window");
        ASSERT_EQ(FullScreenOn, full);
        for (MenuId id : items) {
            SCOPED_TRACE(Menu(id).Caption);
            if (full && id == MenuId::Size1x) {
                EXPECT_TRUE(FullScreenOn); // every item before was chosen in full screen
            }
            Door.Events.clear();
            ASSERT_TRUE(Choose(id));
            EXPECT_TRUE(Door.SawCommand(id));
            if (PadDialogShown()) // the three dialogs: B closes them
                Press(B::B);
            ExpectTheGameHasTheInput(Menu(id).Caption.c_str());
        }
        if (full) {
            // A window size, the last items but one, leaves full screen
            // for a window of that size, as with the mouse.
            EXPECT_FALSE(FullScreenOn);
            continue;
        }
        Door.Events.clear();
        ASSERT_TRUE(Choose(MenuId::FullScreen));
        EXPECT_TRUE(Door.SawCommand(MenuId::FullScreen));
        EXPECT_TRUE(FullScreenOn);
        ExpectTheGameHasTheInput("full screen");
    }
    Door.Events.clear();
    ASSERT_TRUE(Choose(MenuId::Help)); // the manual opens outside the game
    EXPECT_TRUE(Door.SawCommand(MenuId::Help));
    for (int i = 0; i < 20; ++i)
        Settle();
    if (Form->Dialogs().Manual()) // no browser here: the manual's own window
        delete Form->Dialogs().Manual();
    Form->activateWindow();
    Settle();
    // Help opens the manual; New leaves the title for the code entry, and
    // from play Pause is there too.
    ASSERT_TRUE(Choose(MenuId::GameNew));
    EXPECT_EQ(CurrentStateIndex(), static_cast<int>(ScreenState::CodeEntry));
    Press(B::Start); // landscape 0's preview
    Press(B::A);
    ASSERT_EQ(CurrentStateIndex(), static_cast<int>(ScreenState::Playing));
    for (ScreenState next : {ScreenState::Paused, ScreenState::Playing}) {
        ASSERT_TRUE(Choose(MenuId::Pause));
        EXPECT_EQ(CurrentStateIndex(), static_cast<int>(next));
    }
    ExpectTheGameHasTheInput("pause");
    EXPECT_THROW(Choose(MenuId::GameExit), ProgramEnded);
}

TEST_F(PadMenus, EveryWayOfClosingTheMenusGivesTheInputBack) {
    struct Case {
        const char* name;
        bool chord;                     // LB and Back open them, rather than Guide
        std::vector<PadButton> buttons; // after a step into Settings > Resolution
    } cases[] = {
        {"B, one level at a time", false, {B::B, B::B}},
        {"Back, one level at a time", false, {B::Back, B::Back}},
        {"Guide again, all at once", false, {B::Guide}},
        {"B in the submenu, then Guide", false, {B::B, B::Guide}},
        {"LB and Back, and again", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chord = [this] {
            Pad->Button(B::LeftShoulder, true);
            Form->PollGamepad();
            Press(B::Back);
            Pad->Button(B::LeftShoulder, false);
            Form->PollGamepad();
        };
        if (c.chord)
            chord();
        else
            Press(B::Guide);
        ASSERT_NE(Popup(), nullptr);
        Press(B::DpadRight); // Settings
        for (int i = 0; i < 30 && Popup()->activeAction() != Form->MenuAction(MenuId::Resolution);
             ++i)
            Press(B::DpadDown);
        Press(B::DpadRight); // its items
        ASSERT_NE(Popup(), nullptr);
        EXPECT_EQ(Popup()->menuAction(), Form->MenuAction(MenuId::Resolution));
        Door.Events.clear();
        for (PadButton b : c.buttons)
            Press(b);
        if (c.chord)
            chord();
        EXPECT_FALSE(Door.Saw(EventKind::MenuCommand));
        EXPECT_FALSE(Door.Saw(EventKind::Typed)); // no Escape reached the game
        EXPECT_EQ(Bar()->activeAction(), nullptr);
        ExpectTheGameHasTheInput(c.name);
        EXPECT_EQ(CurrentStateIndex(), static_cast<int>(ScreenState::Title));
    }
}

TEST_F(PadMenus, TheDialogsAreWorkedFromTheController) {
    // The key dialog: the d-pad walks the fields and steps their letters,
    // Start is OK; B is Cancel.
    ASSERT_TRUE(Choose(MenuId::RedefineKeys));
    TKeyForm* keys = Form->Dialogs().Keys();
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(ShownDialog(), keys);
    EXPECT_EQ(keys->focusWidget(), keys->Fields[ActBlock]); // the first of the tab order
    Press(B::DpadDown);                                     // B to C
    Press(B::DpadRight);                                    // to absorb
    EXPECT_EQ(keys->focusWidget(), keys->Fields[ActAbsorb]);
    Press(B::DpadUp); // Q to P
    Press(B::Start);
    EXPECT_FALSE(keys->isVisible());
    EXPECT_EQ(Settings.ActionKeys[ActBlock], 'C');
    EXPECT_EQ(Settings.ActionKeys[ActAbsorb], 'P');
    ExpectTheGameHasTheInput("the key dialog's OK");
    ASSERT_TRUE(Choose(MenuId::RedefineKeys));
    Press(B::DpadDown);
    Press(B::B);
    EXPECT_FALSE(keys->isVisible());
    EXPECT_EQ(Settings.ActionKeys[ActBlock], 'C');
    ExpectTheGameHasTheInput("the key dialog's Cancel");

    // The gamepad dialog: A on a field waits for the controller's button,
    // the d-pad reaches the numbers and the rumble, Start is OK.
    ASSERT_TRUE(Choose(MenuId::GamepadDialog));
    TGamepadForm* pad = Form->Dialogs().Gamepad();
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(ShownDialog(), pad);
    EXPECT_EQ(pad->focusWidget(), pad->Fields[ActBlock]);
    Press(B::A);
    EXPECT_EQ(pad->Waiting(), ActBlock);
    Press(B::DpadLeft); // the button chosen, not a step of the focus
    EXPECT_EQ(pad->Waiting(), -1);
    EXPECT_EQ(pad->focusWidget(), pad->Fields[ActBlock]);
    for (int i = 0; i < 8; ++i)
        Press(B::DpadRight);
    EXPECT_EQ(pad->focusWidget(), pad->DeadZone);
    Press(B::DpadDown);
    Press(B::DpadRight);
    Press(B::DpadRight);
    EXPECT_EQ(pad->focusWidget(), pad->Rumble);
    Press(B::A);
    Press(B::Start);
    EXPECT_FALSE(pad->isVisible());
    EXPECT_EQ(Gamepad.ActionButtons[ActBlock], B::DpadLeft);
    EXPECT_EQ(Gamepad.DeadZone, 19);
    EXPECT_FALSE(Gamepad.Rumble);
    ExpectTheGameHasTheInput("the gamepad dialog's OK");

    // About: B closes it, as does Start.
    for (PadButton close : {B::B, B::Start}) {
        ASSERT_TRUE(Choose(MenuId::GameAbout));
        ASSERT_NE(Form->Dialogs().About(), nullptr);
        ASSERT_EQ(ShownDialog(), Form->Dialogs().About());
        Press(close);
        EXPECT_FALSE(Form->Dialogs().About()->isVisible());
        ExpectTheGameHasTheInput("About");
    }
}

// With no window manager no window is ever active: the game window shown
// reads the controller all the same, and a dialog shown in front takes it.
TEST_F(PadMenus, WithNoWindowActiveAsWithoutAWindowManagerTheShownWindowsReadTheController) {
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    Door.Events.clear();
    Pad->Sticks(32767, 0);
    Form->PollGamepad();
    Form->PollGamepad();
    Pad->Sticks(0, 0);
    Form->PollGamepad();
    EXPECT_TRUE(Door.Saw(EventKind::PointerMove));

    RunMenuCommand(MenuId::RedefineKeys);
    Settle();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    ASSERT_TRUE(Form->Dialogs().Keys() && Form->Dialogs().Keys()->isVisible());
    Door.Events.clear();
    Press(B::DpadDown); // the block's letter, B to C
    Press(B::Start);
    EXPECT_FALSE(Form->Dialogs().Keys()->isVisible());
    EXPECT_EQ(Settings.ActionKeys[ActBlock], 'C');
    EXPECT_FALSE(Door.Saw(EventKind::Typed));
}
