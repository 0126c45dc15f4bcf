#include "screens/code_entry.h"

#include <array>
#include <string>
#include <vector>

#include "audio/sound_effects.h"
#include "engine/frame_buffer.h"
#include "screens/screens.h"
#include "screens/screens_support.h"
#include "shell/models.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/one_paint.h"
#include "support/situations.h"
#include "support/writable.h"
#include "world/generation.h"
#include "world/land_grid.h"

namespace {

enum class Heard { Nothing, Key, Click };

struct EntryCase {
    const char* Name;
    // A number above Highest makes OK ask for a code, while one up to Highest starts at once.
    int32_t Selected, Highest, Saved;
    // Typed in order: digits, B backspace, E enter, X escape (with its key
    // sound, as the key handler plays it), M a click on empty space, and C the
    // right code of the selected landscape.
    const char* Keys;
    ScreenState State;
    int32_t Entry; // checked while still on the code entry screen
    int32_t Target;
    int32_t SavedAfter; // -1: the right code of the selected landscape
    int32_t SelectedAfter;
    Heard LastSound;
    int SpunButton; // a button the last key set spinning, -1 for none
};

class CodeEntryTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        InstallTestSounds();
    }
    void Start(int32_t selected, int32_t highest, int32_t saved) {
        SetSelectedLevel(selected);
        SetHighestLevel(highest);
        SetSavedCode(saved);
        EnterCodeEntry();
    }
    void Type(const std::string& keys) {
        for (char k : keys) {
            SpinsBeforeLast = CodeEntry.ButtonSpin;
            SilenceTestSounds();
            if (k >= '0' && k <= '9')
                EntryAddDigit(k - '0');
            else if (k == 'B')
                EntryDeleteDigit();
            else if (k == 'E')
                EntryValidate();
            else if (k == 'X') {
                PlayEffect(SndKey, 0, 0, false);
                EntryEscape();
            } else if (k == 'M') {
                // A still frame, so that the pick looks at this screen.
                PaintClockFrameTime(0);
                RenderCodeEntry(OnePaint());
                SpinsBeforeLast = CodeEntry.ButtonSpin;
                CodeEntryPress(1, 1);
            } else if (k == 'C') {
                Type(std::to_string(LevelCode(Settings.SelectedLevel)));
            }
            EnterPostedState(); // as the door does once the key is handled
        }
    }
    std::array<float, 12> SpinsBeforeLast{};
    static Heard LastHeard() {
        if (SoundPlaying(SndClick))
            return Heard::Click;
        if (SoundPlaying(SndKey))
            return Heard::Key;
        return Heard::Nothing;
    }
};

TEST_F(CodeEntryTest, TypingDeletingAndValidating) {
    // Eight B keys clear any entry, since it holds eight digits at most: 4242 is gone after four
    // and the rest do nothing. In the code stage the saved 4242 is shown first, the replacement is
    // typed over it and E checks it. The right code is saved as LevelCode(6), the wrong 99 as
    // typed.
    const EntryCase cases[] = {
        {"eight digits fit", 0, 0, 0, "12345678", ScreenState::CodeEntry, 12345678, 0, 0, 0,
         Heard::Key, 8},
        {"a ninth is ignored silently", 0, 0, 0, "123456789", ScreenState::CodeEntry, 12345678, 0,
         0, 0, Heard::Nothing, -1},
        {"zero on an empty entry stays zero", 0, 0, 0, "0", ScreenState::CodeEntry, 0, 0, 0, 0,
         Heard::Key, 0},
        {"leading zeros are not kept", 0, 0, 0, "007", ScreenState::CodeEntry, 7, 0, 0, 0,
         Heard::Key, 7},
        {"backspace below ten leaves zero silently", 7, 9, 0, "B", ScreenState::CodeEntry, 0, 0, 0,
         7, Heard::Nothing, -1},
        {"backspace on zero", 0, 0, 0, "B", ScreenState::CodeEntry, 0, 0, 0, 0, Heard::Nothing, -1},
        {"backspace on ten", 10, 20, 0, "B", ScreenState::CodeEntry, 1, 0, 0, 10, Heard::Key,
         DelButton},
        {"backspace drops the last digit", 12345, 99999, 0, "B", ScreenState::CodeEntry, 1234, 0, 0,
         12345, Heard::Key, DelButton},
        {"the highest landscape needs no code", 5, 5, 4242, "E", ScreenState::LevelPreview, 0, 0,
         4242, 5, Heard::Click, OkButton},
        {"one beyond asks for the code and shows the saved one", 6, 5, 4242, "E",
         ScreenState::CodeEntry, 4242, CodeStage, 4242, 6, Heard::Click, OkButton},
        {"the right code starts it", 6, 5, 4242, "EBBBBBBBBCE", ScreenState::LevelPreview, 0,
         CodeStage, -1, 6, Heard::Click, OkButton},
        {"a wrong code goes to the title and is kept", 6, 5, 4242, "EBBBBBBBB99E",
         ScreenState::Title, 0, CodeStage, 99, 6, Heard::Click, OkButton},
        {"a click on nothing accepts the number", 3, 5, 0, "M", ScreenState::LevelPreview, 0, 0, 0,
         3, Heard::Click, OkButton},
        {"a click on nothing checks the code", 6, 5, 4242, "MBBBBBBBBCM", ScreenState::LevelPreview,
         0, CodeStage, -1, 6, Heard::Click, OkButton},
        {"escape in the code stage returns to the number", 6, 5, 4242, "E123X",
         ScreenState::CodeEntry, 6, 0, 4242, 6, Heard::Key, -1},
        {"a second escape leaves for the title", 6, 5, 4242, "EXX", ScreenState::Title, 0, 0, 4242,
         6, Heard::Key, -1},
        {"a number typed over the shown one", 2, 9, 0, "BB7E", ScreenState::LevelPreview, 0, 0, 0,
         7, Heard::Click, OkButton},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(c.Selected, c.Highest, c.Saved);
        Type(c.Keys);
        EXPECT_EQ(CurrentStateIndex(), static_cast<int>(c.State));
        if (c.State == ScreenState::CodeEntry) {
            EXPECT_EQ(CodeEntry.EntryNumber, c.Entry);
            EXPECT_EQ(CodeEntry.LabelTarget, c.Target);
        }
        EXPECT_EQ(Settings.SavedCode, c.SavedAfter < 0 ? LevelCode(c.SelectedAfter) : c.SavedAfter);
        EXPECT_EQ(Settings.SelectedLevel, c.SelectedAfter);
        EXPECT_EQ(LastHeard(), c.LastSound);
        // Type draws no frame after the last key, so a button it set spinning still has the full
        // 32768. The others are compared with the snapshot and not with zero: after "12345678"
        // buttons 1 to 7 also stand at 32768 from their own keys.
        for (int b = 0; b < 12; ++b) {
            if (b == c.SpunButton)
                EXPECT_EQ(CodeEntry.ButtonSpin[b], 32768.0f) << "button " << b;
            else
                EXPECT_EQ(CodeEntry.ButtonSpin[b], SpinsBeforeLast[b]) << "button " << b;
        }
    }
}

TEST_F(CodeEntryTest, StartingALandscapeGeneratesItAndRaisesTheHighest) {
    // Landscape 6 is one above the highest, 5, so the first E asks for the code; with the right
    // one typed, the second E generates the landscape and raises the highest to 6.
    Start(6, 5, 0);
    Type("EBBBBBBBBCE");
    EXPECT_EQ(Land.CurrentLevel, 6);
    EXPECT_EQ(Settings.HighestLevel, 6);
    EXPECT_TRUE(IsState(ScreenState::LevelPreview));
}

// The screen asks for the state its keys lead to and leaves the entering to
// the shell, which does it once the key has been handled.
TEST_F(CodeEntryTest, TheKeysPostTheStateTheyLeadTo) {
    struct Case {
        const char* Name;
        void (*Key)();
        ScreenState Then;
    } cases[] = {
        {"a number that needs no code", [] { EntryValidate(); }, ScreenState::LevelPreview},
        {"escape in the number stage", [] { EntryEscape(); }, ScreenState::Title},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // 3 lies below the highest, 5, so validating leads on without a code.
        Start(3, 5, 0);
        c.Key();
        EXPECT_TRUE(IsState(ScreenState::CodeEntry));
        EnterPostedState();
        EXPECT_TRUE(IsState(c.Then));
        EnterPostedState(); // taken once
        EXPECT_TRUE(IsState(c.Then));
    }
}

// Coming back after a wrong code, the same landscape offers the wrong number.
TEST_F(CodeEntryTest, AWrongCodeIsOfferedAgain) {
    Start(6, 5, 4242);
    // 31 replaces the shown 4242 and fails, which leads to the title with 31 kept as the saved
    // code. Coming back begins in the number stage with landscape 6, and the next E shows the 31.
    Type("EBBBBBBBB31E");
    ASSERT_TRUE(IsState(ScreenState::Title));
    EnterCodeEntry();
    EXPECT_EQ(CodeEntry.EntryNumber, 6);
    EXPECT_EQ(CodeEntry.LabelTarget, 0);
    Type("E");
    EXPECT_EQ(CodeEntry.LabelTarget, CodeStage);
    EXPECT_EQ(CodeEntry.EntryNumber, 31);
}

TEST_F(CodeEntryTest, EnteringResetsTheScreen) {
    Start(5, 9, 0);
    Type("1E0123B4567B89"); // the Code stage, and every button spinning
    PaintClockFrameTime(30);
    RenderCodeEntry(OnePaint()); // the label on its way
    for (float s : CodeEntry.ButtonSpin)
        ASSERT_GT(s, 0.0f);
    ASSERT_NE(CodeEntry.LabelAngle, 0);
    ASSERT_EQ(CodeEntry.LabelTarget, CodeStage);
    SetSelectedLevel(42);
    EnterCodeEntry();
    for (float s : CodeEntry.ButtonSpin)
        EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(CodeEntry.LabelAngle, 0);
    EXPECT_EQ(CodeEntry.LabelTarget, 0);
    EXPECT_EQ(CodeEntry.EntryNumber, 42);
}

// A spin runs down by 2400 per 90 ms without rounding and stops at zero; the
// label closes a tenth of its remaining turn per 90 ms and rests just short.
TEST_F(CodeEntryTest, SpinsRunDownAndTheLabelTurns) {
    Start(0, 0, 0);
    Type("1E4"); // beyond the highest landscape: the Code stage
    ASSERT_EQ(CodeEntry.LabelTarget, CodeStage);
    PaintClockFrameTime(30);
    RenderCodeEntry(OnePaint());
    EXPECT_FLOAT_EQ(CodeEntry.ButtonSpin[4], 32768.0f - 800.0f);
    EXPECT_EQ(CodeEntry.LabelAngle, 546); // Round(16384 x 0.1 / 3)
    for (int i = 0; i < 400; ++i)
        RenderCodeEntry(OnePaint());
    EXPECT_EQ(CodeEntry.ButtonSpin[4], 0.0f);
    EXPECT_LT(CodeEntry.LabelAngle, CodeStage);
    EXPECT_GE(CodeEntry.LabelAngle, CodeStage - 15);
}

// Where the screen puts its models, read back from the listed polygons of
// marker models (their first corner is the placement in camera space).
TEST_F(CodeEntryTest, ButtonsLabelAndTypedNumberStandWhereTheyShould) {
    std::vector<std::unique_ptr<SlotSwap>> swaps;
    for (int d = 0; d < 10; ++d)
        swaps.push_back(std::make_unique<SlotSwap>(DigitSlot(d), 200 + d));
    swaps.push_back(std::make_unique<SlotSwap>(&GameModels::DelButtonModel, 210));
    swaps.push_back(std::make_unique<SlotSwap>(&GameModels::OkButtonModel, 211));
    swaps.push_back(std::make_unique<SlotSwap>(&GameModels::LevelLabelModel, 212));
    swaps.push_back(std::make_unique<SlotSwap>(DigitSlot(10), 213));
    Start(0, 0, 0);
    PaintClockFrameTime(0); // nothing moves

    RenderCodeEntry(OnePaint());
    for (int b = 0; b < 12; ++b) {
        auto found = MarkerPolygons(WorldScene, uint16_t(200 + b));
        ASSERT_EQ(found.size(), 1u) << "button " << b;
        EXPECT_EQ(found[0].A.X, -3410 + 620 * b);
        EXPECT_EQ(found[0].A.Y, -2100);
        EXPECT_EQ(found[0].A.Z, 3000);
        EXPECT_EQ(found[0].Id, b);
    }

    struct LabelCase {
        int32_t Angle;
        uint16_t Shown;
    } labels[] = {{0, 212}, {8000, 212}, {8300, 213}, {16384, 213}, {26000, 212}};
    for (const LabelCase& l : labels) {
        CodeEntryState& entry = Writable(CodeEntry);
        entry.LabelAngle = entry.LabelTarget = l.Angle;
        RenderCodeEntry(OnePaint());
        EXPECT_EQ(MarkerPolygons(WorldScene, l.Shown).size(), 1u) << l.Angle;
        EXPECT_TRUE(MarkerPolygons(WorldScene, l.Shown == 212 ? 213 : 212).empty()) << l.Angle;
        EXPECT_EQ(MarkerPolygons(WorldScene, l.Shown)[0].Id, -1);
    }

    struct NumberCase {
        int32_t Number;
        std::vector<int32_t> Xs; // units digit first
    } numbers[] = {
        {0, {0}},
        {7, {0}},
        {42, {310, -310}},
        {123, {310, -310, -930}},
        {1234, {930, 310, -310, -930}},
        {12345678, {2170, 1550, 930, 310, -310, -930, -1550, -2170}},
    };
    for (const NumberCase& n : numbers) {
        SCOPED_TRACE(n.Number);
        Type("BBBBBBBB" + std::to_string(n.Number));
        ASSERT_EQ(CodeEntry.EntryNumber, n.Number);
        RenderCodeEntry(OnePaint());
        auto listed = ListedPolygons(IconScene);
        ASSERT_EQ(listed.size(), n.Xs.size());
        std::string digits = std::to_string(n.Number);
        for (size_t k = 0; k < n.Xs.size(); ++k) {
            const uint16_t tag = uint16_t(200 + (digits[digits.size() - 1 - k] - '0'));
            bool at = false;
            for (const ScreenPolygon& p : listed)
                at |= p.Texture == tag && p.A.X == n.Xs[k] && p.A.Y == 0 && p.A.Z == 2000;
            EXPECT_TRUE(at) << "digit " << k;
        }
    }
}

// The second eye sees the buttons and the typed number from 40 units along x.
TEST_F(CodeEntryTest, SecondEyeLooksFromTheSide) {
    SlotSwap seven(DigitSlot(7), 207), ok(&GameModels::OkButtonModel, 211);
    Start(7, 9, 0);
    PaintClockFrameTime(0);
    SetStereoOn(1);
    RenderCodeEntry(OnePaint());
    EXPECT_EQ(WorldScene.CameraX, 40);
    EXPECT_EQ(IconScene.CameraX, 40);
    auto button = MarkerPolygons(WorldScene, 211);
    ASSERT_EQ(button.size(), 1u);
    EXPECT_EQ(button[0].A.X, 3410 - 40);
    bool typed = false, key = false;
    for (const ScreenPolygon& p : ListedPolygons(IconScene))
        typed |= p.Texture == 207 && p.A.X == -40;
    for (const ScreenPolygon& p : ListedPolygons(WorldScene))
        key |= p.Texture == 207 && p.A.X == -3410 + 7 * 620 - 40;
    EXPECT_TRUE(typed);
    EXPECT_TRUE(key);
}

// A press picks the button under the pointer; the second eye's pass does not
// change what is picked.
TEST_F(CodeEntryTest, PressingTheButtons) {
    std::vector<std::unique_ptr<SlotSwap>> swaps;
    for (int d = 0; d < 10; ++d)
        swaps.push_back(std::make_unique<SlotSwap>(DigitSlot(d), 200 + d));
    swaps.push_back(std::make_unique<SlotSwap>(&GameModels::DelButtonModel, 210));
    swaps.push_back(std::make_unique<SlotSwap>(&GameModels::OkButtonModel, 211));
    Start(3, 9, 0);
    PaintClockFrameTime(0);
    RenderCodeEntry(OnePaint());
    auto pressOn = [](int button) {
        // Inside the marker: a little way in from its corner along both legs.
        const int32_t x = -3410 + 620 * button + MarkerSize / 4, y = -2100 + MarkerSize / 4;
        Point2 s = ProjectPoint(WorldScene, Point3{x, y, 3000});
        CodeEntryPress(s.X, s.Y);
        EnterPostedState();
    };
    pressOn(5);
    EXPECT_EQ(CodeEntry.EntryNumber, 35);
    pressOn(DelButton);
    EXPECT_EQ(CodeEntry.EntryNumber, 3);
    pressOn(OkButton);
    EXPECT_TRUE(IsState(ScreenState::LevelPreview));
    EXPECT_EQ(Settings.SelectedLevel, 3);
}

// A window narrower than 4:3 shows the whole 4:3 picture of its width, centred
// with black above and below: every button whole, a click on the middle of
// each presses it, and the typed number over the buttons where 4:3 has it.
TEST_F(CodeEntryTest, ANarrowWindowShowsAndClicksEveryButton) {
    REQUIRE_FORGED_DATA();
    struct Shape {
        int w, h;
    } shapes[] = {{160, 1000}, {480, 1000}, {776, 1004}, {600, 800},
                  {632, 480},  {440, 360},  {1800, 1500}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        const int fourByThree = s.w * 3 / 4, band = (s.h - fourByThree) / 2;
        SetRenderResolution(s.w, fourByThree, StatePalette());
        Start(12345, 99999, 0);
        PaintClockFrameTime(0);
        RenderCodeEntry(OnePaint());
        const std::vector<uint8_t> picture(FrameBuffers[0].Pixels().begin(),
                                           FrameBuffers[0].Pixels().end());

        SetRenderResolution(s.w, s.h, StatePalette(), ViewShape::SquarePixels);
        RenderCodeEntry(OnePaint());
        const std::vector<uint8_t>& shown = FrameBuffers[0].Pixels();
        int differ = 0;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                const bool inside = y >= band && y < band + fourByThree;
                const size_t at = size_t(y) * size_t(s.w) + size_t(x);
                const size_t above = size_t(band) * size_t(s.w);
                differ += shown[at] != (inside ? picture[at - above] : uint8_t{0});
            }
        EXPECT_EQ(differ, 0) << "pixels unlike the 4:3 picture's";
        // A click on each button finds it: in the middle of one of its own
        // polygons, at least (a digit's own middle may be a hole).
        std::array<Point2, 12> onButton{};
        for (int b = 0; b < 12; ++b) {
            bool found = false;
            for (const ScreenPolygon& p : ListedPolygons(WorldScene)) {
                if (p.Id != b)
                    continue;
                for (const Point2& v : {p.Screen0, p.Screen1, p.Screen2})
                    EXPECT_TRUE(v.X >= 0 && v.X < s.w && v.Y >= 0 && v.Y < s.h)
                        << "button " << b << " reaches (" << v.X << ", " << v.Y << ")";
                const Point2 middle{(p.Screen0.X + p.Screen1.X + p.Screen2.X) / 3,
                                    (p.Screen0.Y + p.Screen1.Y + p.Screen2.Y) / 3};
                int32_t id = -1, face = -1;
                PickPolygon(middle.X, middle.Y, id, face, WorldScene);
                if (!found && id == b)
                    onButton[size_t(b)] = middle;
                found |= id == b;
            }
            EXPECT_TRUE(found) << "a click on button " << b;
        }
        const int32_t before = CodeEntry.EntryNumber;
        CodeEntryPress(onButton[9].X, onButton[9].Y);
        EXPECT_EQ(CodeEntry.EntryNumber, before * 10 + 9);
    }
}

// Whatever the window's shape, the typed number stands where the buttons'
// view has its middle, as it does at the six sizes; the icon bar's own aim
// (at the top of a frame whose overlay follows its width) is not the
// number's.
TEST_F(CodeEntryTest, TheTypedNumberStandsInTheMiddleOfTheButtonsView) {
    SlotSwap zero(DigitSlot(0), 200);
    struct Shape {
        int w, h;
        ViewShape shape;
    } shapes[] = {
        {320, 240, ViewShape::FromBothSides},  {1280, 1024, ViewShape::FromBothSides},
        {256, 190, ViewShape::SquarePixels},   {632, 470, ViewShape::SquarePixels},
        {1020, 760, ViewShape::SquarePixels},  {1300, 960, ViewShape::SquarePixels},
        {2700, 2000, ViewShape::SquarePixels}, {480, 1000, ViewShape::SquarePixels},
        {1800, 1500, ViewShape::SquarePixels}, {1920, 1080, ViewShape::SquarePixels},
        {320, 240, ViewShape::SquarePixels},   {160, 120, ViewShape::SquarePixels},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        SetRenderResolution(s.w, s.h, StatePalette(), s.shape);
        Start(0, 9, 0);
        PaintClockFrameTime(0);
        RenderCodeEntry(OnePaint());
        const auto typed = MarkerPolygons(IconScene, 200);
        ASSERT_EQ(typed.size(), 1u);
        EXPECT_EQ(typed[0].Screen0.X, s.w / 2);
        EXPECT_EQ(typed[0].Screen0.Y, s.h / 2);
    }
}

} // namespace
