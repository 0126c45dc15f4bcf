/*
 * Checks how settings travel between Vantor.Ini and the running program. A typical test writes a
 * file into the fixture's folder, calls LoadSettings and looks at the globals it fills: Settings,
 * the menu ticks, the frame buffers and the host's window bounds. Saving tests go the other way:
 * they change that state, call SaveSettings and read the file back. Because the state is global,
 * tests that try several files either reset it between rounds or rely on the next load to
 * overwrite it. The last two tests walk the settings table row by row and need no file on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/raster_threads.h"
#include "headless/headless_host.h"
#include "shell/door.h"
#include "shell/ini_file.h"
#include "shell/settings_table.h"
#include "shell/shell_fixture.h"
#include "support/situations.h"
#include "world/generation.h"
#include "world/world_state.h"

namespace {
class SettingsTest : public ShellTest {
  protected:
    // The base goes first because the next line writes through Host. Fresh bounds give the tests a
    // known window: the part-of-the-bounds case below relies on Left 150, Width 395 and Height 332
    // when the file does not set them.
    void SetUp() override {
        ShellTest::SetUp();
        Host->Bounds = WindowBounds{};
    }
    // The settings file as the program finds it, read as the program does.
    IniFile Saved() { return OpenIniFile((Dir / "Vantor.Ini").string()); }
    // Opens the file again on each call, so it sees what the last save put on disk and not what
    // the program holds in memory. The odd fallback text keeps a key that is absent apart from one
    // that is there with an empty value.
    std::string Value(const char* section, const char* key) {
        return ReadIniString(Saved(), section, key, "<missing>");
    }
};

bool Checked(MenuId id) {
    return Menu(id).Checked;
}

// Each tick adds one, so 1 means that exactly one size is ticked. Looking at the expected item
// alone would miss an old tick left standing beside the new one.
int CheckedResolutions() {
    int n = 0;
    for (MenuId id : {MenuId::Res160, MenuId::Res320, MenuId::Res640, MenuId::Res800,
                      MenuId::Res1024, MenuId::Res1280}) {
        n += Checked(id);
    }
    return n;
}
} // namespace

// Each row is a whole file and the state it must lead to. The checks capture nothing and read only
// globals, so they depend on the loop below having reset those globals before the load.
TEST_F(SettingsTest, FilesGiveTheirValues) {
    struct Case {
        const char* name;
        const char* file; // nullptr: no file at all
        std::function<void()> check;
    } cases[] = {
        {"no file: the defaults", nullptr,
         [] {
             EXPECT_EQ(FrameBuffers[0].Width, 320);
             EXPECT_TRUE(Checked(MenuId::Res320));
             EXPECT_EQ(CheckedResolutions(), 1);
             EXPECT_EQ(Settings.Difficulty, 2);
             EXPECT_TRUE(Checked(MenuId::DiffNormal));
             EXPECT_TRUE(Settings.IconBarShown);
             EXPECT_EQ(Menu(MenuId::IconBar).Caption, "Hide &icon bar");
             EXPECT_FALSE(Settings.MapShown);
             EXPECT_EQ(Menu(MenuId::Map).Caption, "Show &Map");
             EXPECT_EQ(Settings.StereoOn, 0);
             EXPECT_TRUE(Checked(MenuId::StereoOff));
             EXPECT_TRUE(SoundEnabled);
             EXPECT_TRUE(Checked(MenuId::SoundOn));
             EXPECT_FALSE(Checked(MenuId::SoundOff));
             EXPECT_FALSE(Settings.TexturesOn);
             EXPECT_FALSE(Checked(MenuId::TexLandscape));
             EXPECT_TRUE(Checked(MenuId::Stretch));
             EXPECT_FALSE(Settings.SkyTextureOn);
             // The model is followed on the next line, so a missing one must end the check here.
             // ASSERT returns only from this lambda; the loop goes on with the next file.
             ASSERT_TRUE(Models.SkyModel);
             // LastVertex is an index counted from 0, so one more is the number of vertices.
             EXPECT_EQ(Models.SkyModel->LastVertex + 1, SkyVertices);
             // The letters stand in the order absorb, block, tree, robot, teleport, hyperspace,
             // look, turn. The key letters case below gives QX7AAHL!: an empty KeyAbsorb keeps Q,
             // x becomes X, the spaces before 7abc are skipped, absorb counts by its first letter,
             // and the same letter may serve two actions.
             EXPECT_EQ(std::string(Settings.ActionKeys.data(), 8), "QBTRAHLU");
             EXPECT_EQ(Settings.HighestLevel, 0);
             EXPECT_EQ(Settings.SelectedLevel, 0);
             EXPECT_EQ(Settings.SavedCode, FirstLevelCode);
             EXPECT_FLOAT_EQ(Settings.StereoGain, 1.4f);
         }},
        {"Yes with a capital means no", "[Config]\nSound=Yes\nIconBar=YES\nStretch=Yes\n",
         [] {
             // All three switches are on by default, so finding them off shows that the
             // capitalised word was read as no and not passed over as nonsense.
             EXPECT_FALSE(SoundEnabled);
             EXPECT_TRUE(Checked(MenuId::SoundOff));
             EXPECT_FALSE(Checked(MenuId::SoundOn));
             EXPECT_FALSE(Settings.IconBarShown);
             EXPECT_EQ(Menu(MenuId::IconBar).Caption, "Show &icon bar");
             EXPECT_FALSE(Checked(MenuId::Stretch));
         }},
        {"Resolution 0 is the largest", "[Config]\nResolution=0\n",
         [] {
             EXPECT_EQ(FrameBuffers[0].Width, 1280);
             EXPECT_EQ(FrameBuffers[0].Height, 1024);
             EXPECT_TRUE(Checked(MenuId::Res1280));
             EXPECT_EQ(CheckedResolutions(), 1);
         }},
        {"Resolution 0x3", "[Config]\nResolution=0x3\n",
         [] {
             // Numbers may be written in hexadecimal, with 0x as here or with $ as in the Mode
             // case below.
             EXPECT_EQ(FrameBuffers[0].Width, 640);
             EXPECT_TRUE(Checked(MenuId::Res640));
             EXPECT_FALSE(Checked(MenuId::Res320));
         }},
        {"Resolution 1 and Mode 1", "[config]\nresolution=1\nMODE=1\n",
         [] {
             // Section and key names match in any case, unlike the values, where only a lower-case
             // yes counts.
             EXPECT_EQ(FrameBuffers[0].Width, 160);
             EXPECT_EQ(Settings.Difficulty, 1);
             EXPECT_TRUE(Checked(MenuId::DiffEasy));
         }},
        {"Mode 7 is Normal", "[Config]\nMode=7\n",
         [] {
             // A mode out of range falls back to the default 2; it is not pulled to the nearest
             // valid mode, which would be 3.
             EXPECT_EQ(Settings.Difficulty, 2);
             EXPECT_TRUE(Checked(MenuId::DiffNormal));
             EXPECT_FALSE(Checked(MenuId::DiffPro));
         }},
        {"Mode $3 is Pro", "[Config]\nMode=$3\n", [] { EXPECT_EQ(Settings.Difficulty, 3); }},
        {"a mode that is no number is Normal", "[Config]\nMode=hard\n",
         [] { EXPECT_EQ(Settings.Difficulty, 2); }},
        {"ReliefColorMode 2 leaves stereo off", "[Config]\nReliefMode=yes\nReliefColorMode=2\n",
         [] {
             // A colour mode that is neither 0 nor 1 switches stereo off but ticks none of the
             // three items, so the Off tick cannot be taken as the opposite of StereoOn.
             EXPECT_EQ(Settings.StereoOn, 0);
             EXPECT_FALSE(Checked(MenuId::StereoOff));
             EXPECT_FALSE(Checked(MenuId::StereoRedGreen));
             EXPECT_FALSE(Checked(MenuId::StereoRedBlue));
         }},
        {"red/blue", "[Config]\nReliefMode=yes\nReliefColorMode=1\n",
         [] {
             EXPECT_EQ(Settings.StereoOn, 1);
             EXPECT_EQ(Settings.StereoColourMode, 1);
             EXPECT_TRUE(Checked(MenuId::StereoRedBlue));
             EXPECT_FALSE(Checked(MenuId::StereoOff));
         }},
        {"ReliefColorMode counts in a byte", "[Config]\nReliefMode=yes\nReliefColorMode=256\n",
         [] {
             // Only the low byte counts: 256 is 0x100, whose low byte is 0, so this is red/green
             // with stereo on, whereas 2 in the case above turns it off.
             EXPECT_EQ(Settings.StereoOn, 1);
             EXPECT_EQ(Settings.StereoColourMode, 0);
             EXPECT_TRUE(Checked(MenuId::StereoRedGreen));
         }},
        {"stereo only with a lower-case yes", "[Config]\nReliefMode=Yes\nReliefColorMode=1\n",
         [] {
             EXPECT_EQ(Settings.StereoOn, 0);
             EXPECT_TRUE(Checked(MenuId::StereoOff));
         }},
        {"switches on", "[Config]\nTexture=yes\nSkyTexture=yes\nShowMap=yes\nStretch=no\n",
         [] {
             EXPECT_TRUE(Settings.TexturesOn);
             EXPECT_TRUE(Checked(MenuId::TexLandscape));
             EXPECT_TRUE(Settings.SkyTextureOn);
             EXPECT_TRUE(Checked(MenuId::TexSky));
             ASSERT_TRUE(Models.SkyModel);
             EXPECT_EQ(Models.SkyModel->LastVertex + 1, SkyTexturedVertices);
             EXPECT_TRUE(Settings.MapShown);
             EXPECT_EQ(Menu(MenuId::Map).Caption, "Hide &Map");
             EXPECT_FALSE(Checked(MenuId::Stretch));
         }},
        {"window bounds", "[Config]\nLeft=10\nTop=-20\nWidth=0x200\nHeight=400\n",
         [] {
             const WindowBounds& b = Headless()->Bounds;
             EXPECT_EQ(b.Left, 10);
             EXPECT_EQ(b.Top, -20);
             EXPECT_EQ(b.Width, 512);
             EXPECT_EQ(b.Height, 400);
         }},
        {"part of the bounds keeps the rest", "[Config]\nTop=5\nWidth=wide\n",
         [] {
             const WindowBounds& b = Headless()->Bounds;
             // Left and Height are absent and Width is no number, so all three keep what the
             // window had; only Top comes from the file.
             EXPECT_EQ(b.Left, 150);
             EXPECT_EQ(b.Top, 5);
             EXPECT_EQ(b.Width, 395);
             EXPECT_EQ(b.Height, 332);
         }},
        {"key letters",
         "[Config]\nKeyAbsorb=\nKeyBlock=x\nKeyTree=  7abc\nKeyRobot=absorb\nKeyTurn=!\n",
         [] { EXPECT_EQ(std::string(Settings.ActionKeys.data(), 8), "QX7AAHL!"); }},
        {"only a [Save] section", "[Save]\nLevel=12\nCode=555\n",
         [] {
             // The saved level becomes both the highest and the selected one, and everything
             // outside [Save] stays at its default.
             EXPECT_EQ(Settings.HighestLevel, 12);
             EXPECT_EQ(Settings.SelectedLevel, 12);
             EXPECT_EQ(Settings.SavedCode, 555);
             EXPECT_EQ(FrameBuffers[0].Width, 320);
             EXPECT_TRUE(SoundEnabled);
         }},
        {"a negative level is landscape 0", "[Save]\nLevel=-3\n",
         [] {
             EXPECT_EQ(Settings.HighestLevel, 0);
             EXPECT_EQ(Settings.SelectedLevel, 0);
         }},
        {"a level beyond eight digits is the largest one", "[Save]\nLevel=0x7FFFFFFF\n",
         [] {
             // 0x7FFFFFFF is 2147483647, which is cut to the largest number of eight digits.
             // Levels go to the nearer end of their range, as the -3 above goes to 0.
             EXPECT_EQ(Settings.HighestLevel, 99999999);
             EXPECT_EQ(Settings.SelectedLevel, 99999999);
         }},
        {"stereo colours",
         "[Stereoscopic RED/GREEN]\nRGreen=10\nBRed=0x20\n[Stereoscopic RED/BLUE]\nRRed=7\n"
         "GBlue=70000\n",
         [] {
             // Six values for red/green, then six for red/blue, each in the order R, G, B of the
             // second colour and then R, G, B of red. RGreen lands at index 0, BRed=0x20 at index
             // 5 as 32, and the second section's RRed at index 9. Values keep 16 bits, so
             // GBlue=70000 becomes 70000 - 65536 = 4464.
             std::array<uint16_t, 12> expected{10, 230, 0, 255, 0, 32, 255, 4464, 0, 7, 255, 255};
             EXPECT_EQ(Settings.StereoColours, expected);
         }},
        {"a damaged file: no sections, odd lines", "garbage\n=\n[\n[Config\nSound=no\n\x01\xff\n",
         [] {
             EXPECT_TRUE(SoundEnabled); // no [Config] section opened
             EXPECT_EQ(FrameBuffers[0].Width, 320);
         }},
    };
    // All the state a file can touch is put back before each load; otherwise a value from the
    // previous case could pass for a default in this one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMenus();
        ResetSettings();
        Host->Bounds = WindowBounds{};
        // The picture's size is held in the frame buffers, so it is set back separately from the
        // settings.
        SetRenderResolution(320, 240, StatePalette());
        std::filesystem::remove(Dir / "Vantor.Ini");
        // Removing a file that is not there is no error, so this also works for the first case. A
        // case with a null file then loads from a folder without one.
        if (c.file)
            WriteFile("Vantor.Ini", c.file);
        LoadSettings();
        c.check();
    }
}

// The values are set through the program's own setters and read back by key name, so a value
// stored under the wrong key shows up here even if loading would make the same mistake.
TEST_F(SettingsTest, SaveWritesEveryValueOfConfig) {
    SetRenderResolution(800, 600, StatePalette());
    Host->Bounds = WindowBounds{11, 22, 333, 444};
    SetDifficulty(3);
    SetMenuChecked(MenuId::Stretch, false);
    SetTexturesOn(true);
    SetSkyTextureOn(false);
    SetSoundEnabled(false);
    SetIconBarShown(false);
    SetMapShown(true);
    SetStereoOn(1);
    SetStereoColourMode(1);
    // Same order as the key rows below: the first letter is KeyAbsorb and the last is KeyTurn.
    SetActionKeys({'Z', 'B', 'T', 'R', 'A', 'H', 'L', '9'});
    SaveSettings();
    struct Case {
        const char *key, *value;
    } cases[] = {
        {"Left", "11"},        {"Top", "22"},
        {"Width", "333"},      {"Height", "444"},
        {"Resolution", "4"},   {"Mode", "3"},
        {"Stretch", "no"},     {"Texture", "yes"},
        {"SkyTexture", "no"},  {"Sound", "no"},
        {"IconBar", "no"},     {"ShowMap", "yes"},
        {"ReliefMode", "yes"}, {"ReliefColorMode", "1"},
        {"KeyAbsorb", "Z"},    {"KeyBlock", "B"},
        {"KeyTree", "T"},      {"KeyRobot", "R"},
        {"KeyTeleport", "A"},  {"KeyHyperSpace", "H"},
        {"KeyLookNME", "L"},   {"KeyTurn", "9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value("Config", c.key), c.value) << c.key;
    std::string text = ReadFile("Vantor.Ini");
    // The stereo colours were not changed and no file held them, so saving must not add their
    // sections.
    EXPECT_EQ(text.find("Stereoscopic"), std::string::npos);
    EXPECT_EQ(text.find("[Save]"), std::string::npos); // landscape 0 is never saved over
    EXPECT_TRUE(Host->Messages.empty());
}

TEST_F(SettingsTest, ResolutionIsSavedByWidth) {
    struct Case {
        int width, height;
        const char* value;
    } cases[] = {{160, 120, "1"}, {320, 240, "2"},  {640, 480, "3"},
                 {800, 600, "4"}, {1024, 768, "5"}, {1280, 1024, "6"}};
    // Each save goes over the file of the one before, so the value has to be replaced every time
    // for the next size to match.
    for (const Case& c : cases) {
        SetRenderResolution(c.width, c.height, StatePalette());
        SaveSettings();
        EXPECT_EQ(Value("Config", "Resolution"), c.value) << c.width;
    }
}

// Saving has to edit the existing text instead of writing a new file: lines the program does not
// know, comments, the other sections and the CR LF endings all have to survive a changed Mode.
TEST_F(SettingsTest, ARoundTripKeepsForeignLinesAndComments) {
    const std::string before = "; Vantor settings, edited by hand\r\n"
                               "[Config]\r\n"
                               "Mode=1\r\n"
                               "MyOwnKey=keep me\r\n"
                               "; a note under Config\r\n"
                               "\r\n"
                               "[Stereoscopic RED/GREEN]\r\n"
                               "RGreen=12\r\n"
                               "\r\n"
                               "[Save]\r\n"
                               "Level=5\r\n"
                               "Code=4242\r\n";
    WriteFile("Vantor.Ini", before);
    LoadSettings();
    EXPECT_EQ(Settings.Difficulty, 1);
    EXPECT_EQ(Settings.StereoColours[0], 12);
    // The change comes through a menu command, as a player would make it, and turns Mode from 1
    // into 3.
    PostEvent(InputEvent::Command(MenuId::DiffPro));
    SaveSettings();
    std::string after = ReadFile("Vantor.Ini");
    // Each piece is searched for with its line ending, so a line rewritten with a bare LF would
    // fail too.
    for (const char* line :
         {"; Vantor settings, edited by hand\r\n", "MyOwnKey=keep me\r\n",
          "; a note under Config\r\n", "[Stereoscopic RED/GREEN]\r\nRGreen=12\r\n",
          "[Save]\r\nLevel=5\r\nCode=4242\r\n", "Mode=3\r\n"}) {
        EXPECT_NE(after.find(line), std::string::npos) << line;
    }
    // Mode=3 was found above; this rules out that it was added as a second line while the old one
    // stayed.
    EXPECT_EQ(after.find("Mode=1"), std::string::npos);
    // The new keys join [Config] before the blank line that ends it.
    EXPECT_LT(after.find("KeyTurn=U\r\n"), after.find("\r\n\r\n[Stereoscopic"));
    // Loading what was saved gives the same values, and saving again changes nothing.
    ResetSettings();
    // The reset just before makes sure that the 3 comes from the file and is not left over in
    // memory.
    LoadSettings();
    EXPECT_EQ(Settings.Difficulty, 3);
    SaveSettings();
    EXPECT_EQ(ReadFile("Vantor.Ini"), after);
}

// A file with every key the program writes, each at a value other than its
// default, comes back byte for byte; a first save lists the keys in the
// order the 1999 program wrote them, the Linux ones in a section after.
TEST_F(SettingsTest, EveryKeyRoundTripsByteForByteInItsOrder) {
    const std::string full =
        "[Config]\r\n"
        "Left=12\r\nTop=34\r\nWidth=567\r\nHeight=432\r\n"
        "Resolution=3\r\nMode=3\r\nStretch=no\r\nTexture=yes\r\n"
        "SkyTexture=yes\r\nSound=no\r\nIconBar=no\r\nShowMap=yes\r\n"
        "ReliefMode=yes\r\nReliefColorMode=1\r\n"
        "KeyAbsorb=Z\r\nKeyBlock=X\r\nKeyTree=C\r\nKeyRobot=V\r\n"
        "KeyTeleport=N\r\nKeyHyperSpace=M\r\nKeyLookNME=K\r\nKeyTurn=J\r\n"
        "\r\n"
        "[Stereoscopic RED/GREEN]\r\nRGreen=1\r\nGGreen=2\r\nBGreen=3\r\n"
        "RRed=4\r\nGRed=5\r\nBRed=6\r\n"
        "[Stereoscopic RED/BLUE]\r\nRBlue=7\r\nGBlue=8\r\nBBlue=9\r\n"
        "RRed=10\r\nGRed=11\r\nBRed=12\r\n"
        "[Save]\r\nLevel=9\r\nCode=12345678\r\n"
        "\r\n"
        "[Linux]\r\nScaling=whole\r\nFullScreen=yes\r\nResolution=window\r\n"
        "RenderThreads=3\r\n"
        "GamepadAbsorb=rightstick\r\nGamepadBlock=b\r\nGamepadTree=y\r\n"
        "GamepadRobot=dpup\r\nGamepadTeleport=lefttrigger\r\n"
        "GamepadHyperSpace=righttrigger\r\nGamepadLookNME=leftstick\r\n"
        "GamepadTurn=paddle1\r\nGamepadDeadZone=0\r\nGamepadPointerSpeed=40\r\n"
        "GamepadRumble=no\r\n";
    WriteFile("Vantor.Ini", full);
    LoadSettings();
    Host->Bounds = WindowBounds{12, 34, 567, 432}; // as the window took them
    SaveSettings();
    EXPECT_EQ(ReadFile("Vantor.Ini"), full);

    // The second half needs a folder with no file and a program at its defaults. With the first
    // file still there, saving would keep its CR LF endings and its sections.
    std::filesystem::remove(Dir / "Vantor.Ini");
    StartClean();
    ResetMenus();
    SetRenderResolution(320, 240, StatePalette());
    LoadSettings();
    SaveSettings();
    // A new file ends its lines in LF, while the loaded one above kept CR LF. It has no stereo
    // sections and no [Save]. Resolution appears twice with different meanings: a number for the
    // picture's size in [Config] and a word in [Linux].
    EXPECT_EQ(ReadFile("Vantor.Ini"), "[Config]\n"
                                      "Left=150\nTop=78\nWidth=395\nHeight=332\n"
                                      "Resolution=2\nMode=2\nStretch=yes\nTexture=no\n"
                                      "SkyTexture=no\nSound=yes\nIconBar=yes\nShowMap=no\n"
                                      "ReliefMode=no\nReliefColorMode=0\n"
                                      "KeyAbsorb=Q\nKeyBlock=B\nKeyTree=T\nKeyRobot=R\n"
                                      "KeyTeleport=A\nKeyHyperSpace=H\nKeyLookNME=L\nKeyTurn=U\n"
                                      "\n"
                                      "[Linux]\nScaling=fill\nFullScreen=no\nResolution=fixed\n"
                                      "RenderThreads=0\n"
                                      "GamepadAbsorb=x\nGamepadBlock=dpup\nGamepadTree=dpleft\n"
                                      "GamepadRobot=dpright\nGamepadTeleport=y\n"
                                      "GamepadHyperSpace=rightshoulder\nGamepadLookNME=b\n"
                                      "GamepadTurn=dpdown\nGamepadDeadZone=20\n"
                                      "GamepadPointerSpeed=8\nGamepadRumble=yes\n");
}

// Level and Code change together, and only when the level reached is strictly higher than the one
// in the file. Reaching 12 again therefore keeps the code 555, while 13 brings LevelCode(13) with
// it.
TEST_F(SettingsTest, TheSavedLevelNeverGoesDown) {
    struct Case {
        const char* name;
        const char* file;
        int32_t highest;
        std::string level, code;
    } cases[] = {
        {"reached less than saved", "[Save]\nLevel=12\nCode=555\n", 7, "12", "555"},
        {"reached the saved one", "[Save]\nLevel=12\nCode=555\n", 12, "12", "555"},
        {"reached more", "[Save]\nLevel=12\nCode=555\n", 13, "13", std::to_string(LevelCode(13))},
        {"no [Save] yet", "[Config]\nMode=2\n", 4, "4", std::to_string(LevelCode(4))},
        {"a damaged level is below anything", "[Save]\nLevel=lots\nCode=1\n", 2, "2",
         std::to_string(LevelCode(2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("Vantor.Ini", c.file);
        // There is no load before the save, so the level to compare with has to come from the file
        // itself at the moment of saving.
        SetHighestLevel(c.highest);
        SaveSettings();
        EXPECT_EQ(Value("Save", "Level"), c.level);
        EXPECT_EQ(Value("Save", "Code"), c.code);
    }
}

TEST_F(SettingsTest, AFolderThatCannotBeWrittenIsReportedAndTheProgramStillEnds) {
    WriteFile("Vantor.Ini", "[Config]\nMode=1\n");
    SetDifficulty(3);
    std::filesystem::path folder = Dir;
    bool superuser = geteuid() == 0;
    if (superuser) {
        // Permissions do not stop the superuser; a folder of /proc does.
        std::filesystem::current_path("/proc/self");
        // Reading the folder back resolves the /proc/self link to the process's own folder, which
        // is the path the message is compared with.
        folder = std::filesystem::current_path();
    } else {
        // Without write permission no entry of the folder can be created, renamed or removed.
        // Reading and searching stay allowed, so the settings file can still be found and read
        // back below.
        std::filesystem::permissions(Dir, std::filesystem::perms::owner_read |
                                              std::filesystem::perms::owner_exec);
    }
    EXPECT_NO_THROW(SaveSettings());
    ASSERT_EQ(Host->Messages.size(), 1u);
    const std::string& message = Host->Messages[0];
    std::string path = (folder / "Vantor.Ini").string();
    ASSERT_NE(message.find(path + ": "), std::string::npos) << message;
    // The position of the path plus its length plus 2 for the colon and space is where the reason
    // begins; the message must go on past that point.
    EXPECT_GT(message.size(), message.find(path) + path.size() + 2) << "a reason follows";
    if (!superuser) {
        // The first letter is left out so that either spelling of the word matches. Only an
        // ordinary user meets this reason; the folder of /proc may refuse with another one.
        EXPECT_NE(message.find("ermission"), std::string::npos) << message;
        EXPECT_EQ(ReadFile("Vantor.Ini"), "[Config]\nMode=1\n");
    }
    // Leaving the game tries to save once more, which gives the second message, and the failure
    // must not keep the program from ending.
    EXPECT_THROW(PostEvent(InputEvent::Command(MenuId::GameExit)), ProgramEnded);
    EXPECT_EQ(Host->Messages.size(), 2u);
    std::filesystem::current_path(Dir);
}

TEST_F(SettingsTest, TheFileLivesInTheCurrentFolder) {
    // The program started from another folder reads and writes its file there.
    std::filesystem::create_directory(Dir / "elsewhere");
    WriteFile("elsewhere/Vantor.Ini", "[Config]\nMode=3\n");
    // From here on relative names mean the new folder: the 3DO folder created next lies in it,
    // while the source of the copy is still the fixture's.
    std::filesystem::current_path(Dir / "elsewhere");
    std::filesystem::create_directory("3DO");
    std::filesystem::copy(Dir / "3DO", "3DO", std::filesystem::copy_options::recursive);
    LoadSettings();
    EXPECT_EQ(Settings.Difficulty, 3);
    SaveSettings();
    // A save that remembered the first folder would leave a file here.
    EXPECT_FALSE(std::filesystem::exists(Dir / "Vantor.Ini"));
    EXPECT_NE(ReadFile("elsewhere/Vantor.Ini").find("Resolution=2"), std::string::npos);

    // A file spelt in another case, as a Windows folder would hold it, is the one used.
    std::filesystem::current_path(Dir);
    WriteFile("VANTOR.INI", "[Config]\nMode=1\n");
    // Difficulty is still 3 from the first half, so 1 can only come from the file in capitals.
    LoadSettings();
    EXPECT_EQ(Settings.Difficulty, 1);
    SaveSettings();
    // On a file system that tells case apart, a save under the usual spelling would make a second
    // file beside the one that was read.
    EXPECT_FALSE(std::filesystem::exists(Dir / "Vantor.Ini"));
    EXPECT_NE(ReadFile("VANTOR.INI").find("KeyTurn=U"), std::string::npos);
}

// The number used and the number saved may differ: 99 runs with 8 threads but stays 99 in the
// file, whereas -4 and a word count as 0 and are saved as 0.
TEST_F(SettingsTest, TheDrawingThreadsComeFromTheLinuxSectionAndStayAsWritten) {
    struct Case {
        const char* file;
        int threads;       // 0: the count follows the picture's size
        const char* saved; // what the file says after saving
    } cases[] = {
        {"[Config]\nMode=2\n", 0, "0"},
        {"[Linux]\nRenderThreads=0\n", 0, "0"},
        {"[Linux]\nRenderThreads=1\n", 1, "1"},
        {"[Linux]\nRenderThreads=3\n", 3, "3"},
        {"[linux]\nrenderthreads=2\n", 2, "2"},
        {"[Linux]\nRenderThreads=99\n", 8, "99"},
        {"[Linux]\nRenderThreads=-4\n", 0, "0"},
        {"[Linux]\nRenderThreads=many\n", 0, "0"},
        // The key in the original section means nothing.
        {"[Config]\nRenderThreads=1\n", 0, "0"},
    };
    for (const Case& c : cases) {
        WriteFile("Vantor.Ini", c.file);
        LoadSettings();
        // With 0 the actual count depends on the picture, so only the mode is checked; a count is
        // compared only when the file fixes one.
        EXPECT_EQ(RenderThreadsFollowThePicture(), c.threads == 0) << c.file;
        if (c.threads) {
            EXPECT_EQ(RenderThreads(), c.threads) << c.file;
        }
        SaveSettings();
        EXPECT_EQ(Value("Linux", "RenderThreads"), c.saved) << c.file;
        // An old file keeps its own section first; the new one follows.
        if (std::string(c.file).rfind("[Config]", 0) == 0) {
            std::string text = ReadFile("Vantor.Ini");
            EXPECT_LT(text.find("[Config]"), text.find("[Linux]")) << c.file;
        }
    }
    // The last row leaves the count following the picture; this puts a fixed single thread back.
    SetRenderThreads(1);
}

TEST_F(SettingsTest, ALetterNoKeyTypesKeepsTheUsualOneAndIsSavedWhole) {
    // "é" in UTF-8 (C3 A9), a Latin-1 "é" (E9) and a control character: none
    // is a character a key types into the game.
    WriteFile("Vantor.Ini", "[Config]\nKeyTurn=\xc3\xa9\nKeyLookNME=\xe9\nKeyTree=\x01x\n"
                            "KeyBlock=b\n");
    LoadSettings();
    // KeyTree keeps T although an x follows the control character: only the first character is
    // judged, and the rest is not searched for a better one.
    EXPECT_EQ(std::string(Settings.ActionKeys.data(), 8), "QBTRAHLU");
    SaveSettings();
    EXPECT_EQ(Value("Config", "KeyTurn"), "U");
    EXPECT_EQ(Value("Config", "KeyLookNME"), "L");
    EXPECT_EQ(Value("Config", "KeyTree"), "T");
    std::string text = ReadFile("Vantor.Ini");
    // Looks for any one of these bytes, so half of a two-byte character left in the file would be
    // found as well.
    EXPECT_EQ(text.find_first_of("\x01\x80\xc3\xe9"), std::string::npos) << text;
}

TEST_F(SettingsTest, ALinkToAFileNotMadeYetStaysALink) {
    // Settings kept in a synced folder that has no file yet.
    std::filesystem::create_directory(Dir / "synced");
    // The target is relative to the link's own folder and does not exist yet, so the link dangles
    // when the settings are loaded.
    std::filesystem::create_symlink("synced/Vantor.Ini", Dir / "Vantor.Ini");
    LoadSettings();
    SetDifficulty(3);
    SaveSettings();
    EXPECT_TRUE(Host->Messages.empty());
    // Saving by putting a new file in place of the name would turn the link into a plain file and
    // leave the synced folder empty.
    EXPECT_TRUE(std::filesystem::is_symlink(Dir / "Vantor.Ini"));
    EXPECT_NE(ReadFile("synced/Vantor.Ini").find("Mode=3"), std::string::npos);
}

TEST_F(SettingsTest, AFileThatIsNoSettingsFileIsReportedAndLeftAsItIs) {
    namespace fs = std::filesystem;
    const fs::path file = Dir / "Vantor.Ini";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
        bool loaded; // its Mode=1 is read
    } cases[] = {
        {"read-only",
         [&] {
             WriteFile("Vantor.Ini", "[Config]\nMode=1\n");
             // Read-only bits alone do not stop the superuser, nor a replacement by renaming,
             // which needs only the folder's permission. The program has to respect them itself.
             fs::permissions(file, fs::perms(0444));
         },
         ": the file is read-only, so it was left as it is", true},
        {"100 MB",
         [&] {
             WriteFile("Vantor.Ini", "[Config]\nMode=1\n");
             // The file still begins with a valid Mode=1, so a difficulty of 2 after loading shows
             // that the size refuses the whole file and not just its tail.
             fs::resize_file(file, uintmax_t{100} << 20);
         },
         ": the file is larger than 1 MB", false},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         ": the file is not a plain file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        c.make();
        // Looks at the entry without opening it, since opening a pipe that nobody writes to would
        // block the test.
        const fs::file_status before = fs::symlink_status(file);
        // A pipe has no file size to ask for; 0 marks that there is none to compare afterwards.
        const uintmax_t size = fs::is_regular_file(file) ? fs::file_size(file) : 0;
        // Cleared before the load, so the single message expected below covers loading and saving
        // together.
        Host->Messages.clear();
        LoadSettings();
        // The round before left the difficulty at 3, so a refused file must actively bring back
        // the default 2.
        EXPECT_EQ(Settings.Difficulty, c.loaded ? 1 : 2);
        // Differs from what the file says, so a save that did write would change its contents.
        SetDifficulty(3);
        EXPECT_NO_THROW(SaveSettings());
        ASSERT_EQ(Host->Messages.size(), 1u);
        EXPECT_NE(Host->Messages[0].find(file.string() + c.reason), std::string::npos)
            << Host->Messages[0];
        EXPECT_EQ(fs::symlink_status(file).type(), before.type());
        EXPECT_EQ(fs::symlink_status(file).permissions(), before.permissions());
        if (size) {
            EXPECT_EQ(fs::file_size(file), size);
        }
        // The text is compared only for the small plain file; the other two are 100 MB long or a
        // pipe.
        if (c.loaded) {
            EXPECT_EQ(ReadFile("Vantor.Ini"), "[Config]\nMode=1\n");
        }
    }
    EXPECT_THROW(RunMenuCommand(MenuId::GameExit), ProgramEnded); // the game still ends
}

// The table's defaults are what the program starts with: a missing key
// changes nothing, and a reset gives what a missing file gives.
TEST_F(SettingsTest, EveryDefaultIsWhatTheProgramStartsWith) {
    for (const Setting& s : SettingsTable()) {
        if (!s.Default)
            continue; // the window's place: whatever the window has
        // No file is loaded in this test, so Current shows the state the fixture starts the
        // program with.
        EXPECT_EQ(s.Current(s), *s.Default) << s.Section << " " << s.Key;
    }
}

// Text that means nothing for a key reads as its default; a value outside
// its range reads as the default or the nearer end, as its row says.
TEST_F(SettingsTest, EveryKeyReadsNonsenseAndValuesOutOfRangeAsItsRowSays) {
    for (const Setting& s : SettingsTable()) {
        SCOPED_TRACE(std::string(s.Section) + " " + s.Key);
        const int32_t fallback = s.Default ? *s.Default : s.Current(s);
        // Builds a file of one section and one key in memory and reads just this row from it.
        auto read = [&](const std::string& text) {
            return ReadSetting(ParseIniText("Vantor.Ini", "[" + std::string(s.Section) + "]\n" +
                                                              s.Key + "=" + text + "\n"),
                               s);
        };
        EXPECT_EQ(ReadSetting(ParseIniText("Vantor.Ini", ""), s), fallback);
        int32_t value = 0;
        // Parse tells whether the text means anything for the key and puts the result in value.
        // Where it does not, the whole read must give the fallback.
        if (s.Parse("\x01 nothing", value)) {
            EXPECT_EQ(s.Spell(value), "no"); // only a yes/no key takes any text: as no
        } else {
            EXPECT_EQ(read("\x01 nothing"), fallback);
        }
        // Both ends belong to the range, and what Spell writes for them must read back as the same
        // number.
        for (int32_t v : {s.Low, s.High})
            EXPECT_EQ(read(s.Spell(v)), v);
        if (s.Spell(s.Low) != std::to_string(s.Low))
            continue; // a name: there is nothing beyond the first or the last
        // The first test shows both ways: Mode=7 reads as the default 2, while a level that is too
        // large reads as 99999999, the nearer end.
        const bool nearest = s.Outside == OutOfRange::Nearest;
        // The subtraction is done in 64 bits so that it cannot overflow. A row that already
        // reaches the end of int32_t is left out, here and for the upper end below.
        if (s.Low > std::numeric_limits<int32_t>::min()) {
            EXPECT_EQ(read(std::to_string(int64_t{s.Low} - 1)), nearest ? s.Low : fallback);
        }
        if (s.High < std::numeric_limits<int32_t>::max()) {
            EXPECT_EQ(read(std::to_string(int64_t{s.High} + 1)), nearest ? s.High : fallback);
        }
    }
}
