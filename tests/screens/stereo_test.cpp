#include "screens/stereo.h"

#include <array>
#include <vector>

#include "engine/frame_buffer.h"
#include "engine/scene.h"
#include "screens/screens_support.h"
#include "shell/menus.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/situations.h"
#include "support/writable.h"

namespace {

struct Colour {
    int R, G, B;
};

Colour Entry(const PlanarPalette& p, int i) {
    return {p[i], p[256 + i], p[512 + i]};
}

// What every palette holder looks like, to compare whole states.
struct PaletteState {
    PlanarPalette World, Icon, Display, Amber, Grey, Base;
    ShadeTableSet WorldShades, IconShades;
    std::vector<uint8_t> ShownTable;
    bool operator==(const PaletteState&) const = default;
};

PaletteState Capture() {
    const uint8_t* t = FrameBuffers[0].ColourTable();
    return {WorldScene.Palette,     IconScene.Palette,     DisplayPalette,
            AmberPalette,           BrightGreyPalette,     BasePalette,
            WorldScene.ShadeTables, IconScene.ShadeTables, std::vector<uint8_t>(t, t + 1024)};
}

// Each change of mode made as the player makes it: the menu's command, the
// very one the settings file runs.
class StereoTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ResetMenus();
    }
};

void Choose(MenuId item) {
    RunMenuCommand(item);
}

// The stereoscopic items checked: the one chosen, and it alone.
std::vector<MenuId> CheckedStereoItems() {
    std::vector<MenuId> checked;
    for (MenuId id : {MenuId::StereoRedBlue, MenuId::StereoRedGreen, MenuId::StereoOff}) {
        if (Menu(id).Checked)
            checked.push_back(id);
    }
    return checked;
}

TEST_F(StereoTest, MixedPaletteWithTheDefaultColours) {
    struct Case {
        MenuId Item;
        int Index;
        Colour Expected;
    } cases[] = {
        {MenuId::StereoRedGreen, 0, {0, 0, 0}},
        {MenuId::StereoRedGreen, 255, {167, 150, 0}},
        {MenuId::StereoRedGreen, 15, {0, 150, 0}},
        {MenuId::StereoRedGreen, 240, {167, 0, 0}},
        {MenuId::StereoRedGreen, 16 * 8 + 4, {88, 39, 0}},
        {MenuId::StereoRedBlue, 255, {167, 167, 167}},
        {MenuId::StereoRedBlue, 15, {167, 0, 0}},
        {MenuId::StereoRedBlue, 240, {0, 167, 167}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        Choose(MenuId::StereoOff);
        Choose(c.Item);
        EXPECT_EQ(CheckedStereoItems(), std::vector<MenuId>{c.Item});
        Colour got = Entry(WorldScene.Palette, c.Index);
        EXPECT_EQ(got.R, c.Expected.R);
        EXPECT_EQ(got.G, c.Expected.G);
        EXPECT_EQ(got.B, c.Expected.B);
        // Every screen's palette is the mixed one, and so is the shown table.
        EXPECT_EQ(IconScene.Palette, WorldScene.Palette);
        EXPECT_EQ(DisplayPalette, WorldScene.Palette);
        EXPECT_EQ(AmberPalette, WorldScene.Palette);
        EXPECT_EQ(BrightGreyPalette, WorldScene.Palette);
        const uint8_t* shown = FrameBuffers[0].ColourTable();
        EXPECT_EQ(shown[4 * c.Index + 2], c.Expected.R);
        EXPECT_EQ(shown[4 * c.Index + 1], c.Expected.G);
        EXPECT_EQ(shown[4 * c.Index + 0], c.Expected.B);
        EXPECT_EQ(Settings.StereoOn, 1);
    }
}

// Every colour at every level becomes a brightness 0..15 of its grey, white
// reaching 15 from level 17.
TEST_F(StereoTest, ShadeTablesHoldBrightnessLevels) {
    PlanarPalette& pal = Writable(WorldScene).Palette;
    pal[250] = pal[256 + 250] = pal[512 + 250] = 255; // white
    pal[251] = 90, pal[256 + 251] = 0, pal[512 + 251] = 0;
    DerivePaletteBank();
    Choose(MenuId::StereoRedGreen);
    for (int level = 0; level < 32; ++level) {
        EXPECT_EQ(WorldScene.ShadeTables[level][0], 0);
        for (int c = 1; c < 256; ++c)
            EXPECT_LE(WorldScene.ShadeTables[level][c], 15);
    }
    struct Case {
        int Colour, Level, Brightness;
    } cases[] = {{250, 16, 14}, {250, 17, 15}, {250, 31, 15},
                 {250, 0, 0},   {251, 31, 3},  {251, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(WorldScene.ShadeTables[c.Level][c.Colour], c.Brightness)
            << c.Colour << " at " << c.Level;
    EXPECT_EQ(IconScene.ShadeTables, WorldScene.ShadeTables);
}

// Switching pairs always starts from the normal colours.
TEST_F(StereoTest, SwitchingPairsDirectlyEqualsGoingThroughOff) {
    const PaletteState normal = Capture();
    Choose(MenuId::StereoRedGreen);
    Choose(MenuId::StereoRedBlue);
    const PaletteState direct = Capture();
    EXPECT_EQ(CheckedStereoItems(), std::vector<MenuId>{MenuId::StereoRedBlue});
    Choose(MenuId::StereoRedGreen);
    EXPECT_EQ(Settings.StereoColourMode, 0);
    Choose(MenuId::StereoOff);
    EXPECT_TRUE(Capture() == normal);
    EXPECT_EQ(CheckedStereoItems(), std::vector<MenuId>{MenuId::StereoOff});
    Choose(MenuId::StereoRedBlue);
    EXPECT_TRUE(Capture() == direct);
    EXPECT_EQ(Settings.StereoColourMode, 1);
    Choose(MenuId::StereoRedGreen);
    Choose(MenuId::StereoRedGreen);
    EXPECT_EQ(CheckedStereoItems(), std::vector<MenuId>{MenuId::StereoRedGreen});
    Choose(MenuId::StereoOff);
    EXPECT_TRUE(Capture() == normal);
    EXPECT_EQ(Settings.StereoOn, 0);
}

TEST_F(StereoTest, OffWhileOffChangesNothing) {
    // A table that is not the normal one, to see that nothing reloads it.
    SetShownPalette(AmberPalette);
    const PaletteState before = Capture();
    Choose(MenuId::StereoOff);
    RestoreNormalPalettes();
    EXPECT_TRUE(Capture() == before);
    EXPECT_EQ(Settings.StereoOn, 0);
}

// Leaving the mode on the title shows the brightened grey again.
TEST_F(StereoTest, OffShowsTheStatesOwnColours) {
    struct Case {
        ScreenState State;
        const PlanarPalette* Expected;
    } cases[] = {{ScreenState::Title, &BrightGreyPalette},
                 {ScreenState::CodeEntry, &DisplayPalette},
                 {ScreenState::Playing, &DisplayPalette}};
    for (const Case& c : cases) {
        for (int i = 0; i < ScreenStateCount; ++i)
            SetStateTimerEnabled(static_cast<ScreenState>(i), i == static_cast<int>(c.State));
        Choose(MenuId::StereoRedBlue);
        Choose(MenuId::StereoOff);
        const uint8_t* shown = FrameBuffers[0].ColourTable();
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(shown[4 * i + 2], (*c.Expected)[i]) << i;
            ASSERT_EQ(shown[4 * i + 1], (*c.Expected)[256 + i]) << i;
            ASSERT_EQ(shown[4 * i + 0], (*c.Expected)[512 + i]) << i;
        }
    }
}

// Colours from the settings file are used as they stand: values above 255
// clamp in the mix instead of wrapping.
TEST_F(StereoTest, OutOfRangeSettingsColoursClamp) {
    const auto saved = Settings.StereoColours;
    SetStereoColours({0, 60000, 0, 65535, 0, 0, 255, 0, 0, 0, 255, 255});
    Choose(MenuId::StereoRedGreen);
    EXPECT_EQ(Entry(WorldScene.Palette, 15).G, 255);
    EXPECT_EQ(Entry(WorldScene.Palette, 240).R, 255);
    EXPECT_EQ(Entry(WorldScene.Palette, 1).G, 255); // 60000 / 16 / 2 x 1.4
    Choose(MenuId::StereoOff);
    SetStereoColours(saved);
}

// The paint routine folds the eyes; with the mixed palette a pixel shows the
// two eyes' levels, and values written past the tables wrap.
TEST_F(StereoTest, CombiningTheEyes) {
    struct Case {
        uint8_t First, Second, Shown;
    } cases[] = {{0, 0, 0}, {15, 0, 15}, {0, 15, 240}, {7, 9, 151}, {250, 1, 10}, {3, 17, 19}};
    for (const Case& c : cases) {
        ClearFrame(0, c.First);
        ClearFrame(1, c.Second);
        CombineStereoImages();
        EXPECT_EQ(FrameBuffers[0].Pixels()[123], c.Shown);
    }
}

} // namespace
