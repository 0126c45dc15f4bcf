#include "shell/settings.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/frame_buffer.h"
#include "engine/raster_threads.h"
#include "platform/file_paths.h"
#include "platform/host.h"
#include "shell/gamepad.h"
#include "shell/ini_file.h"
#include "shell/menus.h"
#include "shell/picture_place.h"
#include "shell/window_fit.h"
#include "world/generation.h"

namespace {
SettingsFileState FileState;
} // namespace

const SettingsFileState& SettingsFile = FileState;

void UseSettingsFolder(const std::string& folder) {
    FileState.SettingsFolder = folder;
}

void KeepSettingsFile() {
    FileState.SettingsFileKept = true;
}

void SetRenderThreadsSetting(int32_t count) {
    FileState.RenderThreadsSetting = count;
}

void ResetSettingsFile() {
    FileState = {};
}

namespace {
using M = MenuId;

// constexpr, not merely const: the stereo table below is a constant
// expression built from these pointers.
constexpr const char* Config = "Config";
constexpr const char* SaveSection = "Save";
constexpr const char* RedGreen = "Stereoscopic RED/GREEN";
constexpr const char* RedBlue = "Stereoscopic RED/BLUE";
// What the 1999 program never had lives here, so that its own keys keep
// their order and meaning and an old file reads as it always did.
constexpr const char* LinuxSection = "Linux";
// [Linux] "Resolution": the picture fits the window, or has the size the
// original key names.
constexpr const char* WindowSizeName = "window";
constexpr const char* FixedSizeName = "fixed";

struct ScalingName {
    ScalingMode Mode;
    const char* Name;
    MenuId Item;
};
constexpr ScalingName ScalingNames[] = {
    {ScalingMode::Fill, "fill", MenuId::ScaleFill},
    {ScalingMode::KeepAspect, "aspect", MenuId::ScaleAspect},
    {ScalingMode::WholeMultiple, "whole", MenuId::ScaleWhole},
};

constexpr std::array<char, 8> DefaultKeys = SettingsValues{}.ActionKeys;
constexpr const char* KeyNames[8] = {"KeyAbsorb",   "KeyBlock",      "KeyTree",    "KeyRobot",
                                     "KeyTeleport", "KeyHyperSpace", "KeyLookNME", "KeyTurn"};

struct StereoKey {
    const char* Section;
    const char* Key;
    int32_t Default;
};
constexpr StereoKey StereoKeys[12] = {
    {RedGreen, "RGreen", 0}, {RedGreen, "GGreen", 230}, {RedGreen, "BGreen", 0},
    {RedGreen, "RRed", 255}, {RedGreen, "GRed", 0},     {RedGreen, "BRed", 0},
    {RedBlue, "RBlue", 255}, {RedBlue, "GBlue", 0},     {RedBlue, "BBlue", 0},
    {RedBlue, "RRed", 0},    {RedBlue, "GRed", 255},    {RedBlue, "BRed", 255},
};

// "Vantor.Ini" in the folder the program runs in, whatever folder the
// program itself lives in; an existing file spelt in another case is used.
std::string SettingsPath() {
    if (!SettingsFile.SettingsFolder.empty())
        return (std::filesystem::path(SettingsFile.SettingsFolder) / SettingsFileName).string();
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::current_path(ec);
    std::string name = ResolvePath(SettingsFileName);
    return ec ? name : (dir / name).string();
}

bool IsYes(const std::string& text) {
    return text == "yes";
}
const char* YesNo(bool on) {
    return on ? "yes" : "no";
}

MenuId ResolutionItem(int32_t value) {
    switch (value) {
    case 1:
        return M::Res160;
    case 2:
        return M::Res320;
    case 3:
        return M::Res640;
    case 4:
        return M::Res800;
    case 5:
        return M::Res1024;
    default:
        return M::Res1280;
    }
}

int32_t ResolutionValue(int32_t width) {
    switch (width) {
    case 160:
        return 1;
    case 320:
        return 2;
    case 640:
        return 3;
    case 800:
        return 4;
    case 1024:
        return 5;
    default:
        return 6;
    }
}

// While the picture fits the window the original key keeps the last of the
// six sizes chosen, so a program that knows only those finds one of them.
int32_t SavedResolutionValue() {
    if (!WindowFit().On)
        return ResolutionValue(FrameBuffers[0].Width);
    int32_t value = 1;
    for (MenuId id : {M::Res160, M::Res320, M::Res640, M::Res800, M::Res1024, M::Res1280}) {
        if (id == WindowFit().LastFixedSize)
            return value;
        ++value;
    }
    return 2;
}

MenuId DifficultyItem(int32_t mode) {
    if (mode == 3)
        return M::DiffPro;
    if (mode == 1)
        return M::DiffEasy;
    return M::DiffNormal;
}

// Reading a setting runs the very command a player would, so the check
// marks, captions and side effects always match the values.
void ApplyStereo(const std::string& reliefMode) {
    if (!IsYes(reliefMode))
        return RunMenuCommand(M::StereoOff);
    if (Settings.StereoColourMode == 0)
        RunMenuCommand(M::StereoRedGreen);
    if (Settings.StereoColourMode == 1)
        RunMenuCommand(M::StereoRedBlue);
}

void ApplyToggle(void (*set)(bool), const std::string& text, MenuId command) {
    set(!IsYes(text));
    RunMenuCommand(command);
}

void ReadActionKeys(const IniFile& ini) {
    for (int i = 0; i < 8; ++i) {
        std::string text = ReadIniString(ini, Config, KeyNames[i], std::string(1, DefaultKeys[i]));
        // An empty value, or one that starts with a character no key types
        // (the first byte of "é", say), names no letter: the action keeps
        // its usual one.
        char letter = 0;
        bool named = !text.empty() && ActionKeyLetter(static_cast<unsigned char>(text[0]), letter);
        SetActionKey(i, named ? letter : DefaultKeys[i]);
    }
}

// A damaged file must not hand the game a landscape no one can type: none
// below 0, none of more than the eight digits the code entry screen takes
// (the next landscape is this one plus the energy left, which must not
// overflow either).
constexpr int32_t LargestLevel = 99999999;
int32_t ReadLevel(const IniFile& ini) {
    int32_t level = ReadIniInteger(ini, SaveSection, "Level", 0);
    return std::clamp(level, 0, LargestLevel);
}
void LoadLinuxSettings(const IniFile& ini) {
    std::string scaling = ReadIniString(ini, LinuxSection, "Scaling", "fill");
    MenuId item = MenuId::ScaleFill;
    for (const ScalingName& n : ScalingNames)
        if (scaling == n.Name)
            item = n.Item;
    RunMenuCommand(item);
    SetFullScreenOn(!IsYes(ReadIniString(ini, LinuxSection, "FullScreen", "no")));
    RunMenuCommand(M::FullScreen);
    // After the original key's size: that one stays the last of the six.
    if (ReadIniString(ini, LinuxSection, "Resolution", FixedSizeName) == WindowSizeName)
        RunMenuCommand(M::ResWindow);
    SetRenderThreadsSetting(std::max(ReadIniInteger(ini, LinuxSection, "RenderThreads", 0), 0));
    // 0 leaves the count to the picture's size.
    SetRenderThreads(SettingsFile.RenderThreadsSetting > 0 ? SettingsFile.RenderThreadsSetting
                                                           : FollowThePicture);
    UseGamepadSettings(ReadGamepadSettings(ini, LinuxSection));
}

void SaveLinuxSettings(IniFile& ini) {
    for (const ScalingName& n : ScalingNames)
        if (n.Mode == Scaling)
            WriteIniString(ini, LinuxSection, "Scaling", n.Name);
    WriteIniString(ini, LinuxSection, "FullScreen", YesNo(FullScreenOn));
    WriteIniString(ini, LinuxSection, "Resolution",
                   WindowFit().On ? WindowSizeName : FixedSizeName);
    WriteIniInteger(ini, LinuxSection, "RenderThreads", SettingsFile.RenderThreadsSetting);
    WriteGamepadSettings(ini, LinuxSection, Gamepad);
}
} // namespace

void LoadSettings() {
    ApplySettingsLines(ReadSettingsLines());
}

std::vector<std::string> ReadSettingsLines() {
    return OpenIniFile(SettingsPath()).Lines;
}

void ApplySettingsLines(const std::vector<std::string>& lines) {
    IniFile ini;
    ini.Path = SettingsPath();
    ini.Lines = lines;
    ApplySettings(ini);
}

void LoadSettingsText(const std::string& text) {
    ApplySettings(ParseIniText(SettingsPath(), text));
}

void ApplySettings(const IniFile& ini) {
    WindowBounds b = TheHost().GetWindowBounds();
    b.Left = ReadIniInteger(ini, Config, "Left", b.Left);
    b.Top = ReadIniInteger(ini, Config, "Top", b.Top);
    b.Width = ReadIniInteger(ini, Config, "Width", b.Width);
    b.Height = ReadIniInteger(ini, Config, "Height", b.Height);
    int32_t resolution = ReadIniInteger(ini, Config, "Resolution", 2);
    std::string texture = ReadIniString(ini, Config, "Texture", "no");
    std::string skyTexture = ReadIniString(ini, Config, "SkyTexture", "no");
    std::string sound = ReadIniString(ini, Config, "Sound", "yes");
    std::string iconBar = ReadIniString(ini, Config, "IconBar", "yes");
    std::string reliefMode = ReadIniString(ini, Config, "ReliefMode", "no");
    SetStereoColourMode(static_cast<uint8_t>(ReadIniInteger(ini, Config, "ReliefColorMode", 0)));
    std::string showMap = ReadIniString(ini, Config, "ShowMap", "no");
    SetDifficulty(ReadIniInteger(ini, Config, "Mode", 2));
    std::string stretch = ReadIniString(ini, Config, "Stretch", "yes");
    for (int i = 0; i < 12; ++i) {
        const StereoKey& k = StereoKeys[i];
        SetStereoColour(i, static_cast<uint16_t>(ReadIniInteger(ini, k.Section, k.Key, k.Default)));
    }
    SetStereoGain(SettingsValues{}.StereoGain);
    const int32_t level = ReadLevel(ini);
    SetHighestLevel(level);
    SetSelectedLevel(level);
    SetSavedCode(ReadIniInteger(ini, SaveSection, "Code", FirstLevelCode));
    ReadActionKeys(ini);

    TheHost().SetWindowBounds(b);
    RunMenuCommand(ResolutionItem(resolution));
    RunMenuCommand(DifficultyItem(Settings.Difficulty));
    ApplyToggle(SetIconBarShown, iconBar, M::IconBar);
    ApplyToggle(SetMapShown, showMap, M::Map);
    ApplyStereo(reliefMode);
    RunMenuCommand(IsYes(sound) ? M::SoundOn : M::SoundOff);
    ApplyToggle(SetTexturesOn, texture, M::TexLandscape);
    SetMenuChecked(M::Stretch, IsYes(stretch));
    ApplyToggle(SetSkyTextureOn, skyTexture, M::TexSky);
    LoadLinuxSettings(ini);
}

void SaveSettings() {
    if (SettingsFile.SettingsFileKept)
        return; // a replayed game is not the player's own: their file stays
    IniFile ini = OpenIniFile(SettingsPath());
    WindowBounds b = TheHost().GetWindowBounds();
    WriteIniInteger(ini, Config, "Left", b.Left);
    WriteIniInteger(ini, Config, "Top", b.Top);
    WriteIniInteger(ini, Config, "Width", b.Width);
    WriteIniInteger(ini, Config, "Height", b.Height);
    WriteIniInteger(ini, Config, "Resolution", SavedResolutionValue());
    WriteIniInteger(ini, Config, "Mode", Settings.Difficulty);
    WriteIniString(ini, Config, "Stretch", YesNo(Menu(M::Stretch).Checked));
    WriteIniString(ini, Config, "Texture", YesNo(Settings.TexturesOn));
    WriteIniString(ini, Config, "SkyTexture", YesNo(Settings.SkyTextureOn));
    WriteIniString(ini, Config, "Sound", YesNo(SoundEnabled));
    WriteIniString(ini, Config, "IconBar", YesNo(Settings.IconBarShown));
    WriteIniString(ini, Config, "ShowMap", YesNo(Settings.MapShown));
    WriteIniString(ini, Config, "ReliefMode", YesNo(Settings.StereoOn != 0));
    WriteIniInteger(ini, Config, "ReliefColorMode", Settings.StereoColourMode);
    for (int i = 0; i < 8; ++i)
        WriteIniString(ini, Config, KeyNames[i], std::string(1, Settings.ActionKeys[i]));
    // The saved level never goes down, and its code always goes with it.
    if (ReadIniInteger(ini, SaveSection, "Level", 0) < Settings.HighestLevel) {
        WriteIniInteger(ini, SaveSection, "Level", Settings.HighestLevel);
        WriteIniInteger(ini, SaveSection, "Code", LevelCode(Settings.HighestLevel));
    }
    SaveLinuxSettings(ini);
    if (!ini.Changed)
        return;
    std::string error;
    if (!SettingsFile.SettingsFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(SettingsFile.SettingsFolder, ec);
    }
    if (!SaveIniFile(ini, error)) {
        TheHost().ShowMessage("The settings could not be saved to " + ini.Path + ": " + error);
    }
}
