// The controller in the real window: read by the window's own loop, its
// pointer marked over the picture, and the gamepad dialog taking a button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "engine/frame_buffer.h"
#include "frontend/frame_view.h"
#include "frontend/gamepad_form.h"
#include "frontend/screen_form.h"
#include "frontend/sdl_gamepad.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "shell/menus.h"
#include "shell/screen_state.h"
#include "support/real_window.h"
#include "ui/virtual_pad.h"
#include "world/game_input.h"

namespace {
using B = PadButton;

// Runs three passes instead of one, so that events posted while earlier ones are handled are
// delivered too.
void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

ScreenState Current() {
    return static_cast<ScreenState>(CurrentStateIndex());
}

struct GamepadFormTest : RealWindow {
    void SetUp() override {
        RealWindow::SetUp();
        if (IsSkipped())
            return;
        UseGamepadSettings({});
        ShowWindow();
    }
    void Press(VirtualPad& pad, PadButton b) {
        pad.Button(b, true);
        Form->PollGamepad();
        pad.Button(b, false);
        Form->PollGamepad();
    }
    void MoveMouse(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), Form->View()->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Form->View(), &move);
    }
};
} // namespace

TEST_F(GamepadFormTest, TheWindowReadsTheControllerAndMarksItsPointer) {
    ASSERT_TRUE(GamepadDeviceStarted()) << GamepadDeviceState().Failure;
    ASSERT_TRUE(Form->isActiveWindow());
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged());
    MoveMouse({20, 20});
    MoveMouse({30, 30}); // the desktop's pointer in use: no marker
    Form->PollGamepad();
    EXPECT_FALSE(Form->View()->PointerMarkerShown());

    ASSERT_EQ(Current(), ScreenState::Title);
    Press(pad, B::A);
    EXPECT_EQ(Current(), ScreenState::CodeEntry);
    // The stick moves the pointer: the marker follows it and the desktop's
    // pointer hides over the picture.
    const int before = Input.PointerX;
    // Full deflection to the right, held over five polls. The stick is centred and polled once
    // more before the pointer is compared.
    pad.Sticks(32767, 0);
    for (int i = 0; i < 5; ++i)
        Form->PollGamepad();
    pad.Sticks(0, 0);
    Form->PollGamepad();
    EXPECT_GT(Input.PointerX, before);
    EXPECT_TRUE(Form->View()->PointerMarkerShown());
    EXPECT_EQ(Form->View()->cursor().shape(), Qt::BlankCursor);
    // Over the pixel the game points at (the picture fills the client).
    QPointF at = Form->View()->PointerMarkerAt();
    // Converts the marker from view to frame coordinates. With a frame 320 wide in a view 640
    // wide, a marker at 101.0 gives 50.5, and the cast cuts it to pixel 50, so a marker anywhere
    // within the pixel passes.
    EXPECT_EQ(static_cast<int>(at.x() * FrameBuffers[0].Width / Form->View()->width()),
              Input.PointerX);
    EXPECT_EQ(static_cast<int>(at.y() * FrameBuffers[0].Height / Form->View()->height()),
              Input.PointerY);
    // The mouse takes over again.
    MoveMouse({40, 40});
    EXPECT_FALSE(Form->View()->PointerMarkerShown());
    EXPECT_NE(Form->View()->cursor().shape(), Qt::BlankCursor);

    // Unplugged, nothing shows and nothing moves.
    pad.Unplug();
    // The window learns of the unplugging at this poll, so the marker is checked only after it.
    Form->PollGamepad();
    EXPECT_FALSE(Form->View()->PointerMarkerShown());
}

TEST_F(GamepadFormTest, TheDialogTakesAButtonForAnActionAndKeepsItFromTheGame) {
    VirtualPad pad;
    pad.Sticks(0, 20000); // the pad plays, and only the pointer moves
    Form->PollGamepad();
    pad.Sticks(0, 0);
    RunMenuCommand(MenuId::GamepadDialog);
    Settle();
    TGamepadForm* f = Form->Dialogs().Gamepad();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle().toStdString(), "Gamepad");
    EXPECT_FALSE(f->isModal());
    f->activateWindow();
    Settle();
    ASSERT_TRUE(f->isActiveWindow());
    EXPECT_EQ(f->Fields[ActAbsorb]->text().toStdString(), "x");
    EXPECT_EQ(f->Fields[ActHyperSpace]->text().toStdString(), "rightshoulder");
    EXPECT_EQ(f->DeadZone->value(), 20);
    EXPECT_NE(f->Status->text().indexOf("Test pad"), -1);

    f->Fields[ActAbsorb]->click();
    EXPECT_EQ(f->Waiting(), ActAbsorb);
    Press(pad, B::A); // kept for clicking: refused, still waiting
    EXPECT_EQ(f->Waiting(), ActAbsorb);
    EXPECT_EQ(Current(), ScreenState::Title); // and the game did not see it
    Press(pad, B::LeftTrigger);
    EXPECT_EQ(f->Waiting(), -1);
    EXPECT_EQ(f->Fields[ActAbsorb]->text().toStdString(), "lefttrigger");
    EXPECT_EQ(Gamepad.ActionButtons[ActAbsorb], B::X); // not before OK
    f->DeadZone->setValue(33);
    f->OKButton->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Gamepad.ActionButtons[ActAbsorb], B::LeftTrigger);
    EXPECT_EQ(Gamepad.DeadZone, 33);

    // Cancel keeps what there was; Defaults fills the fields, for OK to keep.
    RunMenuCommand(MenuId::GamepadDialog);
    Settle();
    EXPECT_EQ(f->Fields[ActAbsorb]->text().toStdString(), "lefttrigger");
    f->Fields[ActTurn]->click();
    f->ControllerPressed(B::Paddle1);
    f->CancelButton->click();
    EXPECT_EQ(Gamepad.ActionButtons[ActTurn], B::DpadDown);
    RunMenuCommand(MenuId::GamepadDialog);
    Settle();
    f->DefaultsButton->click();
    EXPECT_EQ(f->Fields[ActAbsorb]->text().toStdString(), "x");
    f->OKButton->click();
    EXPECT_EQ(Gamepad.ActionButtons[ActAbsorb], B::X);
    EXPECT_EQ(Gamepad.DeadZone, 20);
}
