/*
 * Sends menu commands through PostEvent, as a choice in the menu would, and checks both sides of
 * each: the setting or screen it changes and the marks and captions the menu then shows. Effects
 * on the window are read from counters and lists kept by Host, such as black fills, timer changes
 * and opened documents. These add up during a test, so a check compares with a value noted
 * beforehand or knows how many calls came before. The later tests follow commands that depend on
 * the current screen and the exit, which saves the settings before it ends the program.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shell/door.h"
#include "shell/ini_file.h"
#include "shell/shell_fixture.h"
#include "world/generation.h"

namespace {
class MenuCommandTest : public ShellTest {};

// The whole group of size items. Each resolution test goes through it to make sure that one item
// is marked and the rest are not, so a new size has to be added here as well.
constexpr MenuId Sizes[] = {MenuId::Res160, MenuId::Res320,  MenuId::Res640,
                            MenuId::Res800, MenuId::Res1024, MenuId::Res1280};
} // namespace

// A size command gives the frame buffer its size and moves the mark. The height has to be stated
// for each size, since 1280 x 1024 is not 4:3 like the others, where the height is three quarters
// of the width. The window is filled with black for the three smaller sizes when the picture is
// centred, and for none when it is stretched.
TEST_F(MenuCommandTest, ResolutionsSetTheFrameBuffersAndTheirMarks) {
    struct Case {
        MenuId item;
        int width, height;
        bool stretched, clears;
    } cases[] = {
        {MenuId::Res160, 160, 120, false, true},    {MenuId::Res320, 320, 240, false, true},
        {MenuId::Res640, 640, 480, false, true},    {MenuId::Res800, 800, 600, false, false},
        {MenuId::Res1024, 1024, 768, false, false}, {MenuId::Res1280, 1280, 1024, false, false},
        {MenuId::Res160, 160, 120, true, false},    {MenuId::Res640, 640, 480, true, false},
        {MenuId::Res1280, 1280, 1024, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << (c.stretched ? " stretched" : " centred"));
        SetMenuChecked(MenuId::Stretch, c.stretched);
        // The counter keeps running from row to row, so each row needs its own starting value.
        int fills = Host->BlackFills;
        PostEvent(InputEvent::Command(c.item));
        EXPECT_EQ(FrameBuffers[0].Width, c.width);
        EXPECT_EQ(FrameBuffers[0].Height, c.height);
        for (MenuId id : Sizes)
            EXPECT_EQ(Menu(id).Checked, id == c.item);
        EXPECT_EQ(Host->BlackFills > fills, c.clears);
        // Choosing a size must not change whether the picture is stretched.
        EXPECT_EQ(Menu(MenuId::Stretch).Checked, c.stretched);
    }
}

TEST_F(MenuCommandTest, TogglesFlipTheirValueMarkAndCaption) {
    // The fill counts below depend on the starting mark: the first command has to be the one that
    // turns stretching off.
    ASSERT_TRUE(Menu(MenuId::Stretch).Checked);
    int fills = Host->BlackFills;
    PostEvent(InputEvent::Command(MenuId::Stretch));
    EXPECT_FALSE(Menu(MenuId::Stretch).Checked);
    EXPECT_EQ(Host->BlackFills, fills + 1); // the centred picture must not sit on old pixels
    PostEvent(InputEvent::Command(MenuId::Stretch));
    EXPECT_TRUE(Menu(MenuId::Stretch).Checked);
    // Still one fill in total: switching stretching on again adds none, because the picture then
    // covers the whole client.
    EXPECT_EQ(Host->BlackFills, fills + 1);

    // Set explicitly, so the first command is known to hide the bar. The caption names what the
    // next command will do, not the present state: with the bar hidden it reads "Show". The &
    // marks the access key.
    SetIconBarShown(true);
    PostEvent(InputEvent::Command(MenuId::IconBar));
    EXPECT_FALSE(Settings.IconBarShown);
    EXPECT_EQ(Menu(MenuId::IconBar).Caption, "Show &icon bar");
    PostEvent(InputEvent::Command(MenuId::IconBar));
    EXPECT_TRUE(Settings.IconBarShown);
    EXPECT_EQ(Menu(MenuId::IconBar).Caption, "Hide &icon bar");

    SetMapShown(false);
    PostEvent(InputEvent::Command(MenuId::Map));
    EXPECT_TRUE(Settings.MapShown);
    EXPECT_EQ(Menu(MenuId::Map).Caption, "Hide &Map");
    PostEvent(InputEvent::Command(MenuId::Map));
    EXPECT_FALSE(Settings.MapShown);
    EXPECT_EQ(Menu(MenuId::Map).Caption, "Show &Map");
}

// Both texture switches act at once on models that already exist. The terrain keeps its model and
// its faces get another kind, while the sky gets a model with a different number of vertices.
TEST_F(MenuCommandTest, TexturesRecolourTheLandAndReloadTheSky) {
    // The command recolours an existing terrain, so a landscape has to be generated first; without
    // it there would be no face to look at.
    GenerateLandscape(0, true);
    ASSERT_TRUE(Land.TerrainModel);
    PostEvent(InputEvent::Command(MenuId::TexLandscape));
    EXPECT_TRUE(Settings.TexturesOn);
    EXPECT_TRUE(Menu(MenuId::TexLandscape).Checked);
    // Face 0 stands for the whole terrain: kind 0 means textured, and 3 or more a flat colour.
    EXPECT_EQ(Land.TerrainModel->Faces[0].Kind, 0); // textured
    PostEvent(InputEvent::Command(MenuId::TexLandscape));
    EXPECT_FALSE(Settings.TexturesOn);
    EXPECT_FALSE(Menu(MenuId::TexLandscape).Checked);
    EXPECT_GE(Land.TerrainModel->Faces[0].Kind, 3); // flat colours

    PostEvent(InputEvent::Command(MenuId::TexSky));
    EXPECT_TRUE(Settings.SkyTextureOn);
    EXPECT_TRUE(Menu(MenuId::TexSky).Checked);
    ASSERT_TRUE(Models.SkyModel);
    // LastVertex is the index of the last vertex, so the count is one more.
    EXPECT_EQ(Models.SkyModel->LastVertex + 1, SkyTexturedVertices);
    PostEvent(InputEvent::Command(MenuId::TexSky));
    EXPECT_FALSE(Settings.SkyTextureOn);
    EXPECT_EQ(Models.SkyModel->LastVertex + 1, SkyVertices);
}

// Each row chooses one item, checks the setting behind it and then the marks of its whole group.
// The rows are ordered so that each changes what the one before left, for example sound off before
// sound on; a command that did nothing would be noticed.
TEST_F(MenuCommandTest, ExclusiveGroupsCheckOneItem) {
    struct Case {
        MenuId item;
        std::initializer_list<MenuId> group;
        // Reads the settings when it is called, after the command, and not when the table is
        // built.
        std::function<bool()> effect;
    } cases[] = {
        {MenuId::DiffEasy,
         {MenuId::DiffEasy, MenuId::DiffNormal, MenuId::DiffPro},
         [] { return Settings.Difficulty == 1; }},
        {MenuId::DiffPro,
         {MenuId::DiffEasy, MenuId::DiffNormal, MenuId::DiffPro},
         [] { return Settings.Difficulty == 3; }},
        {MenuId::DiffNormal,
         {MenuId::DiffEasy, MenuId::DiffNormal, MenuId::DiffPro},
         [] { return Settings.Difficulty == 2; }},
        {MenuId::SoundOff, {MenuId::SoundOn, MenuId::SoundOff}, [] { return !SoundEnabled; }},
        {MenuId::SoundOn, {MenuId::SoundOn, MenuId::SoundOff}, [] { return SoundEnabled; }},
        {MenuId::StereoRedGreen,
         {MenuId::StereoRedBlue, MenuId::StereoRedGreen, MenuId::StereoOff},
         [] { return Settings.StereoOn == 1 && Settings.StereoColourMode == 0; }},
        {MenuId::StereoRedBlue,
         {MenuId::StereoRedBlue, MenuId::StereoRedGreen, MenuId::StereoOff},
         [] { return Settings.StereoOn == 1 && Settings.StereoColourMode == 1; }},
        {MenuId::StereoOff,
         {MenuId::StereoRedBlue, MenuId::StereoRedGreen, MenuId::StereoOff},
         [] { return Settings.StereoOn == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Menu(c.item).Caption);
        PostEvent(InputEvent::Command(c.item));
        EXPECT_TRUE(c.effect());
        for (MenuId id : c.group)
            EXPECT_EQ(Menu(id).Checked, id == c.item);
    }
}

// Both palettes are noted before the first command and serve as the reference for "off". Switching
// stereo on mixes the colours, and switching it off must bring back exactly these values, not an
// approximation worked out from the mixed ones.
TEST_F(MenuCommandTest, StereoPalettesComeAndGo) {
    const PlanarPalette normal = WorldScene.Palette;
    const PlanarPalette display = DisplayPalette;
    // Off while already off changes no palette.
    PostEvent(InputEvent::Command(MenuId::StereoOff));
    EXPECT_EQ(WorldScene.Palette, normal);
    EXPECT_EQ(DisplayPalette, display);
    EXPECT_EQ(Settings.StereoOn, 0);

    PostEvent(InputEvent::Command(MenuId::StereoRedGreen));
    EXPECT_NE(WorldScene.Palette, normal);
    EXPECT_EQ(DisplayPalette, WorldScene.Palette); // every screen shows the mixed colours
    // Goes from one stereo mode straight to the other. The new mix has to start from the normal
    // colours; made from the red/green ones it would differ from the mix reached from off, which
    // is compared further down.
    PostEvent(InputEvent::Command(MenuId::StereoRedBlue));
    const PlanarPalette direct = WorldScene.Palette;
    PostEvent(InputEvent::Command(MenuId::StereoOff));
    EXPECT_EQ(WorldScene.Palette, normal);
    EXPECT_EQ(DisplayPalette, display);
    PostEvent(InputEvent::Command(MenuId::StereoRedBlue));
    EXPECT_EQ(WorldScene.Palette, direct); // straight from red/green or from off: the same
    PostEvent(InputEvent::Command(MenuId::StereoOff));
}

// Whether a command works depends on the screen. A greyed command can still arrive as an event, so
// the rows for New in play and Pause on the title check that it is ignored and the screen stays.
TEST_F(MenuCommandTest, GameCommandsFollowTheState) {
    struct Case {
        const char* name;
        // Entry functions without arguments are stored directly; the title's takes one and needs a
        // lambda.
        std::function<void()> from;
        MenuId item;
        ScreenState to;
    } cases[] = {
        {"New from the title", [] { EnterTitle(false); }, MenuId::GameNew, ScreenState::CodeEntry},
        {"New from the pages", EnterDocPages, MenuId::GameNew, ScreenState::CodeEntry},
        {"New from a cleared level", EnterLevelCleared, MenuId::GameNew, ScreenState::CodeEntry},
        {"New is greyed in play", EnterPlaying, MenuId::GameNew, ScreenState::Playing},
        {"Main menu from play", EnterPlaying, MenuId::GameMainMenu, ScreenState::Title},
        {"Main menu from the preview", EnterLevelPreview, MenuId::GameMainMenu, ScreenState::Title},
        {"Main menu on the pages stays", EnterDocPages, MenuId::GameMainMenu,
         ScreenState::DocPages},
        {"Pause in play", EnterPlaying, MenuId::Pause, ScreenState::Paused},
        {"Pause again resumes", EnterPaused, MenuId::Pause, ScreenState::Playing},
        {"Pause is greyed on the title", [] { EnterTitle(false); }, MenuId::Pause,
         ScreenState::Title},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.from();
        PostEvent(InputEvent::Command(c.item));
        EXPECT_EQ(CurrentStateIndex(), static_cast<int>(c.to));
    }
    // On the title the main menu does not start it over.
    EnterTitle(false);
    // The state alone cannot tell a title that was left in peace from one entered again, since
    // both end on the title. An unchanged count of timer changes is the evidence that it was not
    // started over.
    int changes = Host->TimerChanges;
    PostEvent(InputEvent::Command(MenuId::GameMainMenu));
    EXPECT_EQ(Host->TimerChanges, changes);
}

TEST_F(MenuCommandTest, DialogsHelpAndExitGoThroughTheWindow) {
    PostEvent(InputEvent::Command(MenuId::GameAbout));
    EXPECT_EQ(Host->AboutShown, 1);
    PostEvent(InputEvent::Command(MenuId::RedefineKeys));
    EXPECT_EQ(Host->KeyDialogShown, 1);

    PostEvent(InputEvent::Command(MenuId::Help));
    // No document exists in the directory yet, so the default lower-case path is handed over. The
    // size is asserted first because the next line reads the element.
    ASSERT_EQ(Host->OpenedDocuments.size(), 1u);
    EXPECT_EQ(Host->OpenedDocuments[0], "doc/vantdoc.htm");
    std::filesystem::create_directory(Dir / "DOC");
    // The same name in other letter case. The second Help must find it and pass on the spelling on
    // disk, which matters where file names are case-sensitive.
    WriteFile("DOC/VantDoc.HTM", "<html></html>");
    PostEvent(InputEvent::Command(MenuId::Help));
    ASSERT_EQ(Host->OpenedDocuments.size(), 2u);
    EXPECT_EQ(Host->OpenedDocuments[1], "DOC/VantDoc.HTM");

    PostEvent(InputEvent::Command(MenuId::DiffEasy)); // a choice of this run, to be saved
    EXPECT_THROW(PostEvent(InputEvent::Command(MenuId::GameExit)), ProgramEnded);
    // Saved before the end, with what was chosen.
    const IniFile saved = OpenIniFile((Dir / "Vantor.Ini").string());
    // The fallbacks, 0 here and an empty string below, differ from the expected values, so a
    // missing entry fails the test. Mode 1 is the easy level chosen above; the icon bar was not
    // touched here and must be saved all the same.
    EXPECT_EQ(ReadIniInteger(saved, "Config", "Mode", 0), 1);
    EXPECT_EQ(ReadIniString(saved, "Config", "IconBar", ""), "yes");
}
