/*
 * Drives the shell with made-up input events and checks the globals they change: the pointer, the
 * selection, the action requests, the view angles and the current screen. Most tests are tables:
 * each row brings the program to a known start, sends its events through PostEvent and compares
 * the result. Picks are prepared with CoverScene or EmptyScene on the world and icon scenes before
 * a press or key arrives. Held keys take a second step: the event just records them, and
 * PlayingTickInput or a painted preview frame turns them into movement. The rows of a table share
 * one fixture, so each has to release buttons and keys or set its state afresh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "screens/code_entry.h"
#include "screens/play_screens.h"
#include "shell/door.h"
#include "shell/input_rules.h"
#include "shell/picture_place.h"
#include "shell/shell_fixture.h"
#include "support/one_paint.h"
#include "support/situations.h"
#include "world/game_frame.h"
#include "world/player_eye.h"

namespace {
// Brings the program into a state through that state's own entry function, so a table can name its
// start by enumerator. There is no default branch: a value outside the list does nothing, and a
// compiler that warns about unhandled enumerators points here when a state is added.
void Enter(ScreenState s) {
    switch (s) {
    case ScreenState::Playing:
        return EnterPlaying();
    case ScreenState::Paused:
        return EnterPaused();
    case ScreenState::Title:
        return EnterTitle(false);
    case ScreenState::GameOver:
        return EnterGameOver();
    case ScreenState::LevelCleared:
        return EnterLevelCleared();
    case ScreenState::LevelPreview:
        return EnterLevelPreview();
    case ScreenState::CodeEntry:
        return EnterCodeEntry();
    case ScreenState::DocPages:
        return EnterDocPages();
    }
}

// Text for failure traces. The enumerator's number is the index, so the strings must stand in the
// order of ScreenState, and a new state needs its string at the matching place or the lookup reads
// the wrong entry or past the end.
const char* Name(ScreenState s) {
    static const char* names[] = {"Playing",      "Paused",       "Title",     "GameOver",
                                  "LevelCleared", "LevelPreview", "CodeEntry", "DocPages"};
    return names[static_cast<int>(s)];
}

// Turns the shell's state index back into the enumerator, which works because both use the same
// numbering.
ScreenState Current() {
    return static_cast<ScreenState>(CurrentStateIndex());
}

// Index of the first of the two terrain triangles of a square. Squares run along x in rows of 31,
// so (7, 2) gives 2 * (62 + 7) = 138 and its second triangle is 139. The last square, (30, 30),
// has 1920 and 1921, which makes 2 * 961 = 1922 the first face past the terrain.
constexpr int SquareFace(int x, int z) {
    return 2 * (31 * z + x);
}

class InputTest : public ShellTest {};
} // namespace

TEST_F(InputTest, PointerMapsToFramePixelsCentredAndStretched) {
    struct Case {
        bool stretched;
        int clientW, clientH, x, y, pointerX, pointerY;
    } cases[] = {
        // 387 x 286 around 320 x 240: margins of 33 and 23.
        {false, 387, 286, 33, 23, 0, 0},
        {false, 387, 286, 0, 0, 0, 0}, // left of and above the picture
        {false, 387, 286, 352, 262, 319, 239},
        {false, 387, 286, 386, 285, 319, 239}, // right of and below it
        {false, 387, 286, -40, -40, 0, 0},
        // A client narrower than the picture: the offset is negative and
        // rounds toward zero ((315 - 320) / 2 is -2, not -3).
        {false, 315, 235, 0, 0, 2, 2},
        {false, 300, 200, 299, 199, 309, 219},
        // Stretched: the whole client covers the whole frame.
        {true, 640, 480, 0, 0, 0, 0},
        {true, 640, 480, 1, 1, 0, 0},
        {true, 640, 480, 639, 479, 319, 239},
        {true, 640, 480, 320, 240, 160, 120},
        {true, 100, 100, 99, 50, 316, 120},
        {true, 640, 480, 5000, -3, 319, 0},
        // A window shrunk to nothing must not divide by zero.
        {true, 0, 0, 10, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.stretched ? "stretched " : "centred ") << c.clientW
                                        << "x" << c.clientH << " at " << c.x << "," << c.y);
        SetMenuChecked(MenuId::Stretch, c.stretched);
        Host->Width = c.clientW;
        Host->Height = c.clientH;
        PostEvent(InputEvent::Move(0, c.x, c.y));
        EXPECT_EQ(Input.PointerX, c.pointerX);
        EXPECT_EQ(Input.PointerY, c.pointerY);
        EXPECT_EQ(Mouse.MouseX, c.x);
        EXPECT_EQ(Mouse.MouseY, c.y);
        // Wipes out what the move has just stored. Otherwise the checks after the press would pass
        // on the old values even if a press did no mapping of its own.
        SetPointer(-1, -1);
        PostEvent(
            InputEvent::Press(MouseButton::Right, ssRight | ssShift, c.x, c.y)); // a press maps too
        EXPECT_EQ(Input.PointerX, c.pointerX);
        EXPECT_EQ(Input.PointerY, c.pointerY);
        // Ends the press before the next row, which would otherwise begin with the right button
        // still down.
        PostEvent(InputEvent::Release(MouseButton::Right, 0, c.x, c.y));
    }
}

// Each mode first finds the rectangle the picture covers, then maps the pointer back into it. For
// a whole multiple, 1000 x 800 allows a factor of 3, so the picture is 960 x 720 at (20, 40); x 22
// is 2 / 3 = 0 and x 23 is 3 / 3 = 1. Positions on the bars are held at the nearest picture edge:
// 720 - 80 = 640, halved to 320, becomes 319.
TEST_F(InputTest, PointerMapsAcrossThePictureInEveryScalingMode) {
    struct Case {
        ScalingMode mode;
        int clientW, clientH, x, y, pointerX, pointerY;
    } cases[] = {
        // 800 x 480 keeps 4:3 as 640 x 480 with bars of 80 left and right.
        {ScalingMode::KeepAspect, 800, 480, 80, 0, 0, 0},
        {ScalingMode::KeepAspect, 800, 480, 79, 10, 0, 5}, // on the left bar
        {ScalingMode::KeepAspect, 800, 480, 719, 479, 319, 239},
        {ScalingMode::KeepAspect, 800, 480, 720, 240, 319, 120}, // on the right bar
        // 640 x 600: 640 x 480 with bars of 60 above and below.
        {ScalingMode::KeepAspect, 640, 600, 320, 60, 160, 0},
        {ScalingMode::KeepAspect, 640, 600, 320, 539, 160, 239},
        // 1000 x 800 holds 3 x 320 by 3 x 240 at (20, 40).
        {ScalingMode::WholeMultiple, 1000, 800, 20, 40, 0, 0},
        {ScalingMode::WholeMultiple, 1000, 800, 22, 42, 0, 0},
        {ScalingMode::WholeMultiple, 1000, 800, 23, 43, 1, 1},
        {ScalingMode::WholeMultiple, 1000, 800, 979, 759, 319, 239},
        // Smaller than the picture: shown once, centred and cut.
        {ScalingMode::WholeMultiple, 300, 200, 0, 0, 10, 20},
        {ScalingMode::Fill, 640, 480, 639, 479, 319, 239},
    };
    // Stretch stays checked for all rows, so the scaling mode alone makes the difference between
    // them.
    SetMenuChecked(MenuId::Stretch, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.clientW << "x"
                                        << c.clientH << " at " << c.x << "," << c.y);
        SetScalingMode(c.mode);
        Host->Width = c.clientW;
        Host->Height = c.clientH;
        PostEvent(InputEvent::Move(0, c.x, c.y));
        EXPECT_EQ(Input.PointerX, c.pointerX);
        EXPECT_EQ(Input.PointerY, c.pointerY);
    }
    // Ends on Fill, the mode in which the picture covers the whole client, as the stretched rows
    // of the centred and stretched test expect.
    SetScalingMode(ScalingMode::Fill);
}

// The rates grow linearly from 0 in the middle of the client to 750 at its edges. For (300, 225)
// in 400 x 300 the pointer is 100 of 200 to the right, so the turn is 375, and 75 of 150 down, so
// the pitch is -375. Window y grows downwards, which is why the pitch has the opposite sign. No
// button is held here: a plain move already sets the rates.
TEST_F(InputTest, DragRatesFollowTheDistanceFromTheMiddle) {
    struct Case {
        int x, y;
        float turn, pitch;
    } cases[] = {
        {200, 150, 0, 0},      // the middle of a 400 x 300 client
        {0, 0, -750, 750},     // top left: turn left, look up
        {400, 300, 750, -750}, // bottom right
        {300, 225, 375, -375},
    };
    Host->Width = 400;
    Host->Height = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        PostEvent(InputEvent::Move(0, c.x, c.y));
        EXPECT_FLOAT_EQ(Input.DragTurnRate, c.turn);
        EXPECT_FLOAT_EQ(Input.DragPitchRate, c.pitch);
    }
}

// A click or a drag needs its button with no modifier, no other button and no double-click flag in
// the shift set. Each row is tried in the preview, where a click changes the screen, and again in
// play, where it selects a square.
TEST_F(InputTest, OnlyAButtonPressedAloneCounts) {
    struct Case {
        const char* name;
        MouseButton button;
        int shift;
        bool click, drag;
    } cases[] = {
        {"left alone", MouseButton::Left, ssLeft, true, false},
        {"left with Shift", MouseButton::Left, ssLeft | ssShift, false, false},
        {"left with Control", MouseButton::Left, ssLeft | ssCtrl, false, false},
        {"left with Alt", MouseButton::Left, ssLeft | ssAlt, false, false},
        {"left with the right held", MouseButton::Left, ssLeft | ssRight, false, false},
        {"left with the middle held", MouseButton::Left, ssLeft | ssMiddle, false, false},
        {"second press of a double click", MouseButton::Left, ssLeft | ssDouble, false, false},
        {"right alone", MouseButton::Right, ssRight, false, true},
        {"right with Control", MouseButton::Right, ssRight | ssCtrl, false, false},
        {"right double click", MouseButton::Right, ssRight | ssDouble, false, false},
        {"middle", MouseButton::Middle, ssMiddle, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the preview only a click starts the game.
        EnterLevelPreview();
        // A lone left press leaves the preview for play; a lone right press starts a drag but
        // stays. The other rows must do neither.
        PostEvent(InputEvent::Press(c.button, c.shift, 10, 10));
        EXPECT_EQ(IsState(ScreenState::Playing), c.click);
        EXPECT_EQ(Input.RightDragging, c.drag);
        PostEvent(InputEvent::Release(c.button, 0, 10, 10));
        EXPECT_FALSE(Input.RightDragging);
        EXPECT_FALSE(Mouse.LeftClickPending);

        // In play only a click selects; the flag is taken by the click.
        EnterPlaying();
        // Puts the first triangle of (4, 5), face 318, where the press will find it. The square is
        // then made flat, because a click on a sloping one selects nothing and the row could not
        // tell a click from a refused press.
        CoverScene(OnePaint().World(), TerrainPickId, SquareFace(4, 5));
        ChangeCell(4, 5).Flat = true;
        PostEvent(InputEvent::Press(c.button, c.shift, 10, 10));
        // Depends on the way back through the preview into play dropping the old selection: "left
        // with Shift" expects (4, 5) unselected right after "left alone" has selected it.
        EXPECT_EQ(Input.SelectedSquare.X == 4 && Input.SelectedSquare.Z == 5, c.click);
        EXPECT_FALSE(Mouse.LeftClickPending);
        EXPECT_EQ(Input.RightDragging, c.drag);
        PostEvent(InputEvent::Release(c.button, 0, 10, 10));
        EXPECT_FALSE(Input.RightDragging);
    }
}

// The title, the document pages, the cleared level and the game over screen answer to a press of
// any button, even with Shift or as a double click. The preview is stricter and wants a lone left
// press, and a press on the pause screen does not resume the game.
TEST_F(InputTest, MousePressOfEveryState) {
    struct Case {
        ScreenState from;
        MouseButton button;
        int shift;
        ScreenState to;
    } cases[] = {
        {ScreenState::Title, MouseButton::Left, ssLeft, ScreenState::CodeEntry},
        {ScreenState::Title, MouseButton::Right, ssRight | ssShift, ScreenState::CodeEntry},
        {ScreenState::DocPages, MouseButton::Middle, ssMiddle, ScreenState::CodeEntry},
        {ScreenState::LevelCleared, MouseButton::Right, ssRight, ScreenState::CodeEntry},
        {ScreenState::GameOver, MouseButton::Left, ssLeft | ssDouble, ScreenState::Title},
        {ScreenState::LevelPreview, MouseButton::Left, ssLeft, ScreenState::Playing},
        {ScreenState::LevelPreview, MouseButton::Right, ssRight, ScreenState::LevelPreview},
        {ScreenState::Paused, MouseButton::Left, ssLeft, ScreenState::Paused},
        {ScreenState::Playing, MouseButton::Right, ssRight, ScreenState::Playing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.from) << " -> " << Name(c.to));
        Enter(c.from);
        // Both scenes are emptied after the state is entered, so that no button, icon or square
        // under the pointer can decide the outcome.
        EmptyScene(OnePaint().World());
        EmptyScene(OnePaint().Icons());
        PostEvent(InputEvent::Press(c.button, c.shift, 50, 50));
        EXPECT_EQ(Current(), c.to);
        PostEvent(InputEvent::Release(c.button, 0, 50, 50));
    }
}

// A picked digit is appended to the number, so 3 and then 7 give 3 * 10 + 7 = 37, and DEL drops
// the last digit, so 3 becomes 0. The label can be hit but does nothing. A press that hits nothing
// at all counts as OK.
TEST_F(InputTest, CodeEntryPressPicksTheButtonAndEmptySpaceValidates) {
    struct Case {
        const char* name;
        int32_t pickId; // -2: nothing drawn at all
        int32_t entryAfter;
        ScreenState to;
    } cases[] = {
        {"digit 7", 7, 37, ScreenState::CodeEntry},
        {"DEL", DelButton, 0, ScreenState::CodeEntry},
        {"the label's id", 12, 3, ScreenState::CodeEntry},
        {"OK", OkButton, 3, ScreenState::LevelPreview},
        {"empty space", -2, 3, ScreenState::LevelPreview},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry starts from the selected level, 3. With the highest level also 3 that
        // landscape counts as reached, so OK leads straight to the preview and asks for no code.
        SetSelectedLevel(3);
        SetHighestLevel(3);
        EnterCodeEntry();
        if (c.pickId == -2) {
            EmptyScene(OnePaint().World());
        } else {
            CoverScene(OnePaint().World(), c.pickId, 0);
        }
        PostEvent(InputEvent::Press(MouseButton::Right, ssRight, 100, 100));
        EXPECT_EQ(Current(), c.to);
        // The number is compared while the entry screen is still open; for the rows that leave it,
        // the state reached is the whole check.
        if (c.to == ScreenState::CodeEntry) {
            EXPECT_EQ(CodeEntry.EntryNumber, c.entryAfter);
        }
        PostEvent(InputEvent::Release(MouseButton::Right, 0, 100, 100));
    }
}

// The icons are tried first, and one that can act takes the press, so the landscape behind it is
// not touched: the absorb icon leaves (4, 5) selected although (7, 2) lies under the pointer. An
// icon that needs a square when none is selected, or the energy display, lets the press through to
// the landscape. There a flat square is selected, or deselected if it was selected already.
TEST_F(InputTest, GameClickChoosesIconsThenSquares) {
    struct Case {
        const char* name;
        bool selectedBefore;   // (4, 5) selected beforehand
        int32_t iconId;        // -1: no icon under the pointer
        int32_t worldId, face; // what the landscape pick finds
        bool flat;             // the square (4, 5) or (7, 2) is flat
        int request;           // the ActionRequest set, or -1
        int selX, selZ;        // the selection afterwards
    } cases[] = {
        {"ground of a flat square", false, -1, TerrainPickId, SquareFace(7, 2), true, -1, 7, 2},
        {"second triangle of the square", false, -1, TerrainPickId, SquareFace(7, 2) + 1, true, -1,
         7, 2},
        {"a robot selects its square", false, -1, RobotPickId(7, 2), 3, true, -1, 7, 2},
        {"a block selects its square", false, -1, BlockPickId(7, 2), 3, true, -1, 7, 2},
        {"a tree selects nothing", false, -1, TreePickId(7, 2), 0, true, -1, -1, -1},
        {"the enemy selects nothing", false, -1, EnemyPickId(7, 2), 0, true, -1, -1, -1},
        {"a meanie selects nothing", false, -1, MeaniePickId(7, 2), 0, true, -1, -1, -1},
        {"a sloping square keeps the old selection", true, -1, TerrainPickId, SquareFace(7, 2),
         false, -1, 4, 5},
        {"the selected square again deselects", true, -1, TerrainPickId, SquareFace(4, 5), true, -1,
         -1, -1},
        {"another flat square moves the selection", true, -1, TerrainPickId, SquareFace(7, 2), true,
         -1, 7, 2},
        {"a face past the terrain names no square", false, -1, TerrainPickId, 2 * 961, true, -1, -1,
         -1},
        {"nothing under the pointer", true, -1, -1, 0, true, -1, 4, 5},
        {"absorb icon with a square", true, 7, TerrainPickId, SquareFace(7, 2), true, ActAbsorb, 4,
         5},
        {"block icon", true, 4, -1, 0, true, ActBlock, 4, 5},
        {"tree icon", true, 3, -1, 0, true, ActTree, 4, 5},
        {"robot icon", true, 8, -1, 0, true, ActRobot, 4, 5},
        {"teleport icon", true, 2, -1, 0, true, ActTeleport, 4, 5},
        {"hyperspace icon", false, 6, TerrainPickId, SquareFace(7, 2), true, ActHyperSpace, -1, -1},
        {"look icon", false, 256, -1, 0, true, ActLookEnemy, -1, -1},
        {"turn icon", false, 9, -1, 0, true, ActTurn, -1, -1},
        // Without a square the square icons fall through to the landscape.
        {"absorb icon without a square", false, 7, TerrainPickId, SquareFace(7, 2), true, -1, 7, 2},
        {"the energy display is inert", false, 5, TerrainPickId, SquareFace(7, 2), true, -1, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnterPlaying();
        ResetInput();
        // An earlier request that differs from the one the row expects, so that the two can be
        // told apart. A click adds its request to those already set, unlike an action key, which
        // replaces them.
        int kept = c.request == ActTurn ? ActLookEnemy : ActTurn; // an earlier request stays
        SetActionRequest(kept, true);
        ChangeCell(4, 5).Flat = true;
        ChangeCell(7, 2).Flat = c.flat;
        if (c.selectedBefore)
            SelectSquare(SquareRef{4, 5});
        // A row with -1 sets up no pick and so relies on the row before leaving none behind when
        // play is entered again.
        if (c.iconId >= 0)
            CoverScene(OnePaint().Icons(), c.iconId, 0);
        if (c.worldId >= 0)
            CoverScene(OnePaint().World(), c.worldId, c.face);
        PostEvent(InputEvent::Press(MouseButton::Left, ssLeft, 100, 100));
        // Goes through all actions, not just the expected one, so that an icon setting a second
        // request by mistake is noticed.
        for (int a = 0; a < ActionCount; ++a) {
            bool expected = a == c.request || a == kept;
            EXPECT_EQ(Input.ActionRequest[a], expected) << "action " << a;
        }
        EXPECT_EQ(Input.SelectedSquare.X, c.selX);
        EXPECT_EQ(Input.SelectedSquare.Z, c.selZ);
        EXPECT_FALSE(Mouse.LeftClickPending);
        PostEvent(InputEvent::Release(MouseButton::Left, 0, 100, 100));
    }
}

// Escape (27) leads back from where the player is, and from play it goes to the code entry, not to
// the title. Backspace (8) restarts from the preview during play but counts as any other key in
// the preview itself. Pause ignores all but Escape here. Escape on the title and the document
// pages is missing from the table because it ends the program, which has its own test.
TEST_F(InputTest, KeysOfEveryState) {
    struct Case {
        ScreenState from;
        char key;
        ScreenState to;
    } cases[] = {
        {ScreenState::Playing, 27, ScreenState::CodeEntry},
        {ScreenState::Paused, 27, ScreenState::Playing},
        {ScreenState::LevelPreview, 27, ScreenState::Title},
        {ScreenState::GameOver, 27, ScreenState::Title},
        {ScreenState::LevelCleared, 27, ScreenState::Title},
        {ScreenState::CodeEntry, 27, ScreenState::Title}, // the number stage
        {ScreenState::Title, 'x', ScreenState::CodeEntry},
        {ScreenState::Title, 13, ScreenState::CodeEntry},
        {ScreenState::DocPages, ' ', ScreenState::CodeEntry},
        {ScreenState::LevelPreview, 'q', ScreenState::Playing},
        {ScreenState::LevelPreview, 8, ScreenState::Playing},
        {ScreenState::Playing, 8, ScreenState::LevelPreview},
        {ScreenState::Playing, 'z', ScreenState::Playing},
        {ScreenState::LevelCleared, 'k', ScreenState::CodeEntry},
        {ScreenState::GameOver, 'k', ScreenState::Title},
        {ScreenState::Paused, 'k', ScreenState::Paused},
        {ScreenState::Paused, 8, ScreenState::Paused},
        {ScreenState::CodeEntry, 'k', ScreenState::CodeEntry},
    };
    for (const Case& c : cases) {
        // The key is printed as a number because Escape, Return and Backspace would be unreadable
        // as characters.
        SCOPED_TRACE(testing::Message() << Name(c.from) << " key " << int(c.key));
        Enter(c.from);
        PostEvent(InputEvent::Typed(c.key));
        EXPECT_EQ(Current(), c.to);
    }
}

// The end of the program arrives as a ProgramEnded exception, which lets the test go on and look
// at the file written just before it.
TEST_F(InputTest, EscapeOnTheTitleScreensSavesAndEnds) {
    for (ScreenState s : {ScreenState::Title, ScreenState::DocPages}) {
        SCOPED_TRACE(Name(s));
        // Removed in each round, so that a file found afterwards was written by this Escape and
        // not by the round before.
        std::filesystem::remove(Dir / "Vantor.Ini");
        Enter(s);
        EXPECT_THROW(PostEvent(InputEvent::Typed(27)), ProgramEnded);
        EXPECT_NE(ReadFile("Vantor.Ini").find("Resolution=2"), std::string::npos);
    }
}

// The keyboard counterpart of the entry buttons. Typed digits are appended to the selected level,
// so 3 becomes 31 and then 312, and Backspace takes them off one by one.
TEST_F(InputTest, CodeEntryKeysTypeDeleteAndValidate) {
    SetSelectedLevel(3);
    SetHighestLevel(3);
    EnterCodeEntry();
    PostEvent(InputEvent::Typed('1'));
    PostEvent(InputEvent::Typed('2'));
    EXPECT_EQ(CodeEntry.EntryNumber, 312);
    PostEvent(InputEvent::Typed(8));
    EXPECT_EQ(CodeEntry.EntryNumber, 31);
    PostEvent(InputEvent::Typed('a')); // not a digit: nothing
    EXPECT_EQ(CodeEntry.EntryNumber, 31);
    // From 31 back to 3, a level already reached, so that Return can open the preview without
    // asking for a code.
    PostEvent(InputEvent::Typed(8));
    PostEvent(InputEvent::Typed(13));
    EXPECT_TRUE(IsState(ScreenState::LevelPreview));

    // Escape in the code stage goes back to the number, not to the title.
    EnterCodeEntry();
    for (char k : {'9', '\r', '1', '2', '3', '4'}) // a landscape not reached yet asks for its code
        PostEvent(InputEvent::Typed(k));
    // Both must hold before Escape is sent. If the code stage had not been reached, or the typed
    // code equalled the selected level, the checks after Escape would pass without Escape having
    // done anything.
    ASSERT_EQ(CodeEntry.LabelTarget, CodeStage);
    ASSERT_NE(CodeEntry.EntryNumber, Settings.SelectedLevel);
    PostEvent(InputEvent::Typed(27));
    EXPECT_TRUE(IsState(ScreenState::CodeEntry));
    EXPECT_EQ(CodeEntry.LabelTarget, 0);
    EXPECT_EQ(CodeEntry.EntryNumber, Settings.SelectedLevel);
}

// A key is compared in upper case with each action's letter in table order, and the first match
// that is also available gets the request. Absorb keeps its letter Q throughout; the rows change
// block's letter to make the two clash. With both on Q, absorb wins, and block gets the key when
// absorb is not available.
TEST_F(InputTest, ActionKeysRequestTheFirstAvailableMatch) {
    struct Case {
        const char* name;
        char key;
        char blockKey; // the block action's letter
        bool absorbAvailable, blockAvailable;
        int request; // -1: none
    } cases[] = {
        {"upper case", 'Q', 'B', true, true, ActAbsorb},
        {"lower case is upper-cased", 'q', 'B', true, true, ActAbsorb},
        {"not available", 'q', 'B', false, true, -1},
        {"another action's letter", 'b', 'B', true, true, ActBlock},
        {"a letter no action has", 'x', 'B', true, true, -1},
        {"shared letter: the first in table order", 'q', 'Q', true, true, ActAbsorb},
        {"shared letter: the next one if the first is not available", 'q', 'Q', false, true,
         ActBlock},
        {"a digit as a letter", '7', '7', true, true, ActBlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnterPlaying();
        SetActionKey(ActBlock, c.blockKey);
        // With a square already selected the key need not look for one under the pointer, and the
        // landscape stays out of this test.
        SelectSquare(SquareRef{4, 5});
        // All actions are withdrawn first and the two under test set after it. The other way
        // round, this call would overwrite what the row asks for.
        OfferEveryAction(false);
        SetActionAvailable(ActAbsorb, c.absorbAvailable);
        SetActionAvailable(ActBlock, c.blockAvailable);
        ClearActionRequests();
        SetActionRequest(ActTurn, true); // an earlier request is dropped by any action key
        PostEvent(InputEvent::Typed(c.key));
        // A request of -1 matches no index, so those rows expect every flag to be false, including
        // the earlier turn request: a key that matches nothing drops it too.
        for (int a = 0; a < ActionCount; ++a)
            EXPECT_EQ(Input.ActionRequest[a], a == c.request) << a;
    }
}

// With nothing selected, the key first selects the square under the pointer and then looks for an
// available action. The order matters because absorbing needs a square: (4, 5) has to be selected
// before absorb can become available and be requested.
TEST_F(InputTest, ActionKeyWithoutASquareSelectsTheOneUnderThePointer) {
    EnterPlaying();
    ResetInput();
    // The player on (10, 10); a tree on the flat square (4, 5) under the pointer.
    SetEyeX(10 * 256 + 128);
    // A square is 256 units wide and 128 is its middle: 10 * 256 + 128 = 2688 lies in the centre
    // of square 10.
    SetEyeZ(10 * 256 + 128);
    SetEnergy(10);
    ChangeCell(10, 10).Robots = 1;
    ChangeCell(4, 5).Flat = true;
    ChangeCell(4, 5).Trees = 1;
    ChangeCell(20, 20).HasEnemy = true; // absorbing needs an enemy left on the landscape
    SetEnemiesAwake(false);
    // A key event carries no position, so the pointer has to be placed by a move beforehand.
    PostEvent(InputEvent::Move(0, 100, 100));
    CoverScene(OnePaint().World(), TerrainPickId, SquareFace(4, 5));
    PostEvent(InputEvent::Typed('q'));
    EXPECT_EQ(Input.SelectedSquare.X, 4);
    EXPECT_EQ(Input.SelectedSquare.Z, 5);
    // Nothing in this test sets the availability by hand; it has to be worked out while the key is
    // handled.
    EXPECT_TRUE(Input.ActionAvailable[ActAbsorb]);
    EXPECT_TRUE(Input.ActionRequest[ActAbsorb]);

    // An icon under the pointer is not requested by a key that matches nothing.
    ResetInput();
    EnterPlaying();
    // Icon 6 requests hyperspace when clicked and needs no square, so it would show up here if a
    // key looked at the icons as a click does.
    CoverScene(OnePaint().Icons(), 6, 0);
    PostEvent(InputEvent::Typed('x'));
    for (int a = 0; a < ActionCount; ++a)
        EXPECT_FALSE(Input.ActionRequest[a]) << a;
}

// A held arrow adds 500 in one tick. Control or Pause doubles that to 1000, and both together do
// not double it again. Dragging adds its own rate on top: Right with the pointer in the lower
// right corner gives 500 + 750 = 1250 for the heading and -750 for the pitch.
TEST_F(InputTest, HeldKeysAndDraggingTurnTheView) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        bool drag;
        int mouseX, mouseY;
        float heading, pitch;
    } cases[] = {
        {"right", {VK_RIGHT}, false, 0, 0, 500, 0},
        {"left", {VK_LEFT}, false, 0, 0, -500, 0},
        {"up", {VK_UP}, false, 0, 0, 0, 500},
        {"down", {VK_DOWN}, false, 0, 0, 0, -500},
        {"Control doubles", {VK_CONTROL, VK_RIGHT}, false, 0, 0, 1000, 0},
        {"Pause doubles", {VK_PAUSE, VK_UP}, false, 0, 0, 0, 1000},
        {"both are still double", {VK_CONTROL, VK_PAUSE, VK_LEFT}, false, 0, 0, -1000, 0},
        {"opposite keys cancel", {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}, false, 0, 0, 0, 0},
        {"drag at the middle", {}, true, 200, 150, 0, 0},
        {"drag at the right edge", {}, true, 400, 150, 750, 0},
        {"drag at the top left", {}, true, 0, 0, -750, 750},
        {"drag and key together", {VK_RIGHT}, true, 400, 300, 1250, -750},
        {"rates without the button do nothing", {}, false, 400, 300, 0, 0},
    };
    Host->Width = 400;
    Host->Height = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys stay down until they are let go, so those of the row before would otherwise add to
        // this one.
        PostEvent(InputEvent::AllKeysUp());
        SetHeading(0);
        SetPitch(0);
        PostEvent(InputEvent::Move(0, c.mouseX, c.mouseY));
        // The move has already set the drag rates; this flag decides whether the tick uses them.
        // The last row has rates of 750 and -750 but no drag, and the view must stay still.
        SetRightDragging(c.drag);
        for (int vk : c.keys)
            PostEvent(InputEvent::PolledKey(vk, true));
        PlayingTickInput();
        EXPECT_FLOAT_EQ(Player.Heading, c.heading);
        EXPECT_FLOAT_EQ(Player.Pitch, c.pitch);
    }
}

// With a frame time of 30 the step of 500 shrinks to a third, about 166.67. The quotient has no
// exact float value, hence the tolerance.
TEST_F(InputTest, FrameTimeScalesTheTurn) {
    PaintClockFrameTime(30);
    PostEvent(InputEvent::PolledKey(VK_RIGHT, true));
    PlayingTickInput();
    EXPECT_NEAR(Player.Heading, 500.0f / 3, 1e-3);
}

// The pitch is held within -8100..8100 after the step is added: 8000 + 500 = 8500 becomes 8100,
// while 7000 + 500 = 7500 stays. NaN has to end at -8100. Comparisons such as < and > are false
// for NaN, so the way the limits are compared decides this, and swapping the operands could let
// NaN through into the view.
TEST_F(InputTest, PitchStaysWithinItsLimits) {
    struct Case {
        float pitch;
        int key;
        float after;
    } cases[] = {
        {8000, VK_UP, 8100},
        {-8000, VK_DOWN, -8100},
        {8100, VK_UP, 8100},
        {-8100, 0, -8100},
        {9000, 0, 8100}, // already outside: brought back
        {std::numeric_limits<float>::quiet_NaN(), 0, -8100},
        {7000, VK_UP, 7500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        PostEvent(InputEvent::AllKeysUp());
        SetPitch(c.pitch);
        // A key of 0 means none is held. Those rows show that the limits are applied on every
        // tick, not just when a key moves the view.
        if (c.key)
            PostEvent(InputEvent::PolledKey(c.key, true));
        PlayingTickInput();
        EXPECT_FLOAT_EQ(Player.Pitch, c.after);
    }
}

// The release comes before any tick has looked at the key. The press must be remembered for the
// next tick and then forgotten: the first tick turns by -500 and the second adds nothing.
TEST_F(InputTest, ATapBetweenTicksStillTurnsOnce) {
    PostEvent(InputEvent::PolledKey(VK_LEFT, true));
    PostEvent(InputEvent::PolledKey(VK_LEFT, false));
    PlayingTickInput();
    EXPECT_FLOAT_EQ(Player.Heading, -500);
    PlayingTickInput();
    EXPECT_FLOAT_EQ(Player.Heading, -500);
}

// The preview's orbit turns by the arrows the door let in, polled as the
// preview draws: a held arrow on every paint, a tap between two paints on
// the next one only.
TEST_F(InputTest, ThePreviewTurnsByTheArrowsTheDoorLetIn) {
    EnterLevelPreview();
    SetOrbit(0, 3000);
    // A paint with no key held must leave the orbit alone, so that the change after the next paint
    // can be put down to the arrow.
    RunToEnd(PaintFrame());
    EXPECT_EQ(OrbitYaw(), 0);
    PostEvent(InputEvent::PolledKey(VK_RIGHT, true));
    RunToEnd(PaintFrame());
    // The size of the step is not fixed here; the test asks for a growing yaw while the key is
    // held, not for a certain value.
    const int32_t once = OrbitYaw();
    EXPECT_GT(once, 0);
    RunToEnd(PaintFrame());
    EXPECT_GT(OrbitYaw(), once);
    // Released before the pitch is tried, so that Right does not go on turning the orbit.
    PostEvent(InputEvent::PolledKey(VK_RIGHT, false));

    PostEvent(InputEvent::PolledKey(VK_UP, true));
    PostEvent(InputEvent::PolledKey(VK_UP, false));
    RunToEnd(PaintFrame());
    const int32_t tapped = OrbitPitch();
    EXPECT_GT(tapped, 3000);
    // The tap was used up by the paint before, so this one must leave the pitch where it was.
    RunToEnd(PaintFrame());
    EXPECT_EQ(OrbitPitch(), tapped);
}
