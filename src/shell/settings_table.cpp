#include "shell/settings_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <limits>
#include <type_traits>

#include "audio/audio_state.h"
#include "engine/frame_buffer.h"
#include "engine/raster_threads.h"
#include "shell/gamepad.h"
#include "shell/ini_file.h"
#include "shell/picture_place.h"
#include "shell/settings_file.h"
#include "shell/window_fit.h"
#include "world/generation.h"
#include "world/world_state.h"

namespace {
using M = MenuId;
using S = Setting;

constexpr int32_t Lowest = std::numeric_limits<int32_t>::min();
constexpr int32_t Highest = std::numeric_limits<int32_t>::max();

constexpr const char* Config = "Config";
constexpr const char* SaveSection = "Save";
constexpr const char* RedGreen = "Stereoscopic RED/GREEN";
constexpr const char* RedBlue = "Stereoscopic RED/BLUE";

// The ways a value is spelt in the file.
bool ParseInteger(const std::string& text, int32_t& value) {
    return ParseIniInteger(text, value);
}
std::string SpellInteger(int32_t value) {
    return std::to_string(value);
}
// Only the exact "yes" means yes: "Yes" is no, as it always was.
bool ParseYesNo(const std::string& text, int32_t& value) {
    value = text == "yes";
    return true;
}
std::string SpellYesNo(int32_t value) {
    return value ? "yes" : "no";
}
// A key of our own that is on unless set: "yes" or "no" in any case, and
// anything else the default, so that a slip of the pen does not turn it off.
bool ParseYesOrNo(const std::string& text, int32_t& value) {
    auto is = [&text](const char* word) {
        return std::equal(
            text.begin(), text.end(), word, word + std::strlen(word),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (!is("yes") && !is("no"))
        return false;
    value = is("yes");
    return true;
}
// The first character names the key; an empty value, or one that starts
// with a character no key types (the first byte of "é", say), names none.
bool ParseLetter(const std::string& text, int32_t& value) {
    char letter = 0;
    if (text.empty() || !ActionKeyLetter(static_cast<unsigned char>(text[0]), letter))
        return false;
    value = static_cast<unsigned char>(letter);
    return true;
}
std::string SpellLetter(int32_t value) {
    return std::string(1, static_cast<char>(value));
}

// [Linux] "Scaling", by ScalingMode.
constexpr std::array<const char*, 3> ScalingNames = {"fill", "aspect", "whole"};
constexpr std::array<MenuId, 3> ScalingItems = {M::ScaleFill, M::ScaleAspect, M::ScaleWhole};
bool ParseScaling(const std::string& text, int32_t& value) {
    auto at = std::find(ScalingNames.begin(), ScalingNames.end(), text);
    value = static_cast<int32_t>(at - ScalingNames.begin());
    return at != ScalingNames.end();
}
std::string SpellScaling(int32_t value) {
    return ScalingNames[static_cast<size_t>(value)];
}
// [Linux] "Resolution": the picture fits the window, or has the size the
// original key names.
bool ParseFit(const std::string& text, int32_t& value) {
    value = text == "window";
    return value || text == "fixed";
}
std::string SpellFit(int32_t value) {
    return value ? "window" : "fixed";
}
// A controller's button by SDL's name, any case; the buttons whose part is
// fixed name no action.
bool ParseButton(const std::string& text, int32_t& value) {
    PadButton b;
    if (!PadButtonByName(text, b) || PadButtonReserved(b))
        return false;
    value = static_cast<int32_t>(b);
    return true;
}
std::string SpellButton(int32_t value) {
    return PadButtonName(static_cast<PadButton>(value));
}

MenuId ResolutionItem(int32_t value) {
    constexpr MenuId items[] = {M::Res160, M::Res320, M::Res640, M::Res800, M::Res1024};
    return value >= 1 && value <= 5 ? items[value - 1] : M::Res1280;
}

int32_t ResolutionValue(int32_t width) {
    constexpr int32_t widths[] = {160, 320, 640, 800, 1024};
    for (int32_t i = 0; i < 5; ++i)
        if (widths[i] == width)
            return i + 1;
    return 6;
}

// While the picture fits the window the original key keeps the last of the
// six sizes chosen, so a program that knows only those finds one of them.
int32_t SavedResolution(const S&) {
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

// The window's place: gathered from its four keys, set once.
int32_t& BoundOf(WindowBounds& b, int index) {
    int32_t* parts[] = {&b.Left, &b.Top, &b.Width, &b.Height};
    return *parts[index];
}
int32_t CurrentBound(const S& s) {
    WindowBounds b = TheHost().GetWindowBounds();
    return BoundOf(b, s.Index);
}
void GatherBound(const S& s, int32_t value, SettingsLoad& load) {
    BoundOf(load.Bounds, s.Index) = value;
}

// A toggle is read as its opposite and then toggled by its own command, so
// that the command's check mark, caption and side effects follow.
template <void (*Set)(bool)> void ApplyToggle(const S& s, int32_t on, SettingsLoad&) {
    Set(!on);
    RunMenuCommand(s.Command);
}

void ApplyStereo(const S&, int32_t on, SettingsLoad&) {
    if (!on)
        return RunMenuCommand(M::StereoOff);
    if (Settings.StereoColourMode == 0)
        RunMenuCommand(M::StereoRedGreen);
    if (Settings.StereoColourMode == 1)
        RunMenuCommand(M::StereoRedBlue);
}

void ApplySound(const S&, int32_t on, SettingsLoad&) {
    RunMenuCommand(on ? M::SoundOn : M::SoundOff);
}

int32_t CurrentSavedCode(const S&) {
    return LevelCode(Settings.HighestLevel);
}

// A damaged file must not hand the game a landscape no one can type: none
// below 0, none of more than the eight digits the code entry screen takes
// (the next landscape is this one plus the energy left, which must not
// overflow either).
constexpr int32_t LargestLevel = 99999999;

constexpr PicturePlaceState PlaceDefaults;
constexpr GamepadSettings PadDefaults;
constexpr SettingsValues Defaults;

// The toggles of the menu whose state is a world setting.
void SetIcons(bool on) {
    SetIconBarShown(on);
}
void SetMap(bool on) {
    SetMapShown(on);
}
void SetTextures(bool on) {
    SetTexturesOn(on);
}
void SetSky(bool on) {
    SetSkyTextureOn(on);
}
void SetFullScreen(bool on) {
    SetFullScreenOn(on);
}

// The rows' parts for each kind of key.
constexpr S Bound(const char* key, int index) {
    return {Config,
            key,
            ParseInteger,
            SpellInteger,
            std::nullopt,
            Lowest,
            Highest,
            OutOfRange::Default,
            M::Count,
            AsRead,
            SettingSaved::Always,
            index,
            CurrentBound,
            GatherBound,
            nullptr};
}
constexpr S ActionKey(const char* key, int action) {
    return {
        Config,
        key,
        ParseLetter,
        SpellLetter,
        Defaults.ActionKeys[static_cast<size_t>(action)],
        '!', // a space could be read, but never written: the value is trimmed
        '~',
        OutOfRange::Default,
        M::RedefineKeys,
        AsRead,
        SettingSaved::Always,
        action,
        [](const S& s) -> int32_t { return Settings.ActionKeys[static_cast<size_t>(s.Index)]; },
        [](const S& s, int32_t v, SettingsLoad&) { SetActionKey(s.Index, static_cast<char>(v)); },
        nullptr};
}
constexpr S StereoColour(const char* section, const char* key, int index) {
    return {
        section, key, ParseInteger, SpellInteger,
        Defaults.StereoColours[static_cast<size_t>(index)], Lowest, Highest, OutOfRange::Default,
        M::Count, AsRead, SettingSaved::Never, index,
        [](const S& s) -> int32_t { return Settings.StereoColours[static_cast<size_t>(s.Index)]; },
        // Kept in 16 bits, as the game always kept them.
        [](const S& s, int32_t v, SettingsLoad&) {
            SetStereoColour(s.Index, static_cast<uint16_t>(v));
        },
        nullptr};
}
// A value of the controller's settings: read from those in use, and applied
// as those in use with that one value changed.
template <auto Field> int32_t PadValue(const S&) {
    return static_cast<int32_t>(Gamepad.*Field);
}
template <auto Field> void ApplyPadValue(const S&, int32_t v, SettingsLoad&) {
    GamepadSettings g = Gamepad;
    g.*Field = static_cast<std::remove_reference_t<decltype(g.*Field)>>(v);
    UseGamepadSettings(g);
}
constexpr S GamepadAction(const char* key, int action, const char* manual) {
    return {LinuxSection,
            key,
            ParseButton,
            SpellButton,
            static_cast<int32_t>(PadDefaults.ActionButtons[static_cast<size_t>(action)]),
            static_cast<int32_t>(PadButton::B), // A always clicks
            PadButtonCount - 1,
            OutOfRange::Default,
            M::GamepadDialog,
            14,
            SettingSaved::Always,
            action,
            [](const S& s) -> int32_t {
                return static_cast<int32_t>(Gamepad.ActionButtons[static_cast<size_t>(s.Index)]);
            },
            [](const S& s, int32_t v, SettingsLoad&) {
                GamepadSettings g = Gamepad;
                g.ActionButtons[static_cast<size_t>(s.Index)] = static_cast<PadButton>(v);
                UseGamepadSettings(g);
            },
            manual};
}

// [Config], in the order a first save writes it. Loading reads the toggles
// while it reads the file and applies them through their commands
// afterwards, in the order the game always did.
constexpr auto ConfigRows = std::to_array<S>({
    Bound("Left", 0),
    Bound("Top", 1),
    Bound("Width", 2),
    Bound("Height", 3),
    {Config, "Resolution", ParseInteger, SpellInteger, 2, Lowest, Highest, OutOfRange::Default,
     M::Resolution, 1, SettingSaved::Always, 0, SavedResolution,
     [](const S&, int32_t v, SettingsLoad&) { RunMenuCommand(ResolutionItem(v)); }, nullptr},
    {Config, "Mode", ParseInteger, SpellInteger, Defaults.Difficulty, Lowest, Highest,
     OutOfRange::Default, M::DifficultyMenu, 2, SettingSaved::Always, 0,
     [](const S&) { return Settings.Difficulty; },
     [](const S&, int32_t v, SettingsLoad&) { RunMenuCommand(DifficultyItem(v)); }, nullptr},
    // The check mark alone: no command runs.
    {Config, "Stretch", ParseYesNo, SpellYesNo, 1, 0, 1, OutOfRange::Default, M::Stretch, 8,
     SettingSaved::Always, 0, [](const S& s) -> int32_t { return MenuChecked(s.Command); },
     [](const S& s, int32_t v, SettingsLoad&) { SetMenuChecked(s.Command, v != 0); }, nullptr},
    {Config, "Texture", ParseYesNo, SpellYesNo, Defaults.TexturesOn, 0, 1, OutOfRange::Default,
     M::TexLandscape, 7, SettingSaved::Always, 0,
     [](const S&) -> int32_t { return Settings.TexturesOn; }, ApplyToggle<SetTextures>, nullptr},
    {Config, "SkyTexture", ParseYesNo, SpellYesNo, Defaults.SkyTextureOn, 0, 1, OutOfRange::Default,
     M::TexSky, 9, SettingSaved::Always, 0,
     [](const S&) -> int32_t { return Settings.SkyTextureOn; }, ApplyToggle<SetSky>, nullptr},
    {Config, "Sound", ParseYesNo, SpellYesNo, 1, 0, 1, OutOfRange::Default, M::Sound, 6,
     SettingSaved::Always, 0, [](const S&) -> int32_t { return SoundEnabled; }, ApplySound,
     nullptr},
    {Config, "IconBar", ParseYesNo, SpellYesNo, Defaults.IconBarShown, 0, 1, OutOfRange::Default,
     M::IconBar, 3, SettingSaved::Always, 0,
     [](const S&) -> int32_t { return Settings.IconBarShown; }, ApplyToggle<SetIcons>, nullptr},
    {Config, "ShowMap", ParseYesNo, SpellYesNo, Defaults.MapShown, 0, 1, OutOfRange::Default,
     M::Map, 4, SettingSaved::Always, 0, [](const S&) -> int32_t { return Settings.MapShown; },
     ApplyToggle<SetMap>, nullptr},
    {Config, "ReliefMode", ParseYesNo, SpellYesNo, Defaults.StereoOn, 0, 1, OutOfRange::Default,
     M::Stereo, 5, SettingSaved::Always, 0,
     [](const S&) -> int32_t { return Settings.StereoOn != 0; }, ApplyStereo, nullptr},
    // Read as it stands, in a byte, before the stereo mode is chosen by it.
    {Config, "ReliefColorMode", ParseInteger, SpellInteger, Defaults.StereoColourMode, Lowest,
     Highest, OutOfRange::Default, M::Stereo, AsRead, SettingSaved::Always, 0,
     [](const S&) -> int32_t { return Settings.StereoColourMode; },
     [](const S&, int32_t v, SettingsLoad&) { SetStereoColourMode(static_cast<uint8_t>(v)); },
     nullptr},
    ActionKey("KeyAbsorb", 0),
    ActionKey("KeyBlock", 1),
    ActionKey("KeyTree", 2),
    ActionKey("KeyRobot", 3),
    ActionKey("KeyTeleport", 4),
    ActionKey("KeyHyperSpace", 5),
    ActionKey("KeyLookNME", 6),
    ActionKey("KeyTurn", 7),
});

// The colours of the two pairs of glasses, only read: a player who tunes them
// to a pair adds them by hand. Each pair has a red lens and one of its own,
// and each lens its red, green and blue.
constexpr std::array<const char*, 3> RedLens = {"RRed", "GRed", "BRed"};
constexpr std::array<S, 6> StereoPair(const char* section,
                                      const std::array<const char*, 3>& ownLens, int first) {
    std::array<S, 6> rows{};
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] =
            StereoColour(section, i < 3 ? ownLens[i] : RedLens[i - 3], first + static_cast<int>(i));
    return rows;
}

constexpr auto SaveRows = std::to_array<S>({
    // The highest landscape reached, with its code.
    {SaveSection, "Level", ParseInteger, SpellInteger, 0, 0, LargestLevel, OutOfRange::Nearest,
     M::Count, AsRead, SettingSaved::WithProgress, 0,
     [](const S&) { return Settings.HighestLevel; },
     [](const S&, int32_t v, SettingsLoad&) {
         SetHighestLevel(v);
         SetSelectedLevel(v);
     },
     nullptr},
    {SaveSection, "Code", ParseInteger, SpellInteger, FirstLevelCode, Lowest, Highest,
     OutOfRange::Default, M::Count, AsRead, SettingSaved::WithProgress, 0, CurrentSavedCode,
     [](const S&, int32_t v, SettingsLoad&) { SetSavedCode(v); }, nullptr},
});

// [Linux]: what the 1999 program never had, in a section of its own so
// that its own keys keep their order and meaning. Applied after all of
// those.
constexpr auto LinuxRows = std::to_array<S>({
    {LinuxSection, "Scaling", ParseScaling, SpellScaling,
     static_cast<int32_t>(PlaceDefaults.Scaling), 0, 2, OutOfRange::Default, M::ScalingMenu, 10,
     SettingSaved::Always, 0, [](const S&) { return static_cast<int32_t>(Scaling); },
     [](const S&, int32_t v, SettingsLoad&) {
         RunMenuCommand(ScalingItems[static_cast<size_t>(v)]);
     },
     "<em>Settings &rsaquo; Scaling</em>."},
    {LinuxSection, "FullScreen", ParseYesNo, SpellYesNo, PlaceDefaults.FullScreenOn, 0, 1,
     OutOfRange::Default, M::FullScreen, 11, SettingSaved::Always, 0,
     [](const S&) -> int32_t { return FullScreenOn; }, ApplyToggle<SetFullScreen>,
     "<em>Settings &rsaquo; Full screen</em>."},
    // After the original key's size, which stays the last of the six.
    {LinuxSection, "Resolution", ParseFit, SpellFit, 0, 0, 1, OutOfRange::Default, M::ResWindow, 12,
     SettingSaved::Always, 0, [](const S&) -> int32_t { return WindowFit().On; },
     [](const S& s, int32_t v, SettingsLoad&) {
         if (v)
             RunMenuCommand(s.Command);
     },
     "<code>window</code>: <em>Settings &rsaquo; Resolution &rsaquo; Fit the window</em>; "
     "<code>fixed</code>: the size the <code>Resolution</code> key of <code>[Config]</code> "
     "names, which keeps the last of the six sizes chosen either way."},
    // Kept as written, so a file that says "automatic" stays so on another
    // machine; 0 leaves the count to the picture's size.
    {LinuxSection, "RenderThreads", ParseInteger, SpellInteger, RenderThreadsAutomatic, 0, Highest,
     OutOfRange::Nearest, M::Count, 13, SettingSaved::Always, 0,
     [](const S&) { return SettingsFile.RenderThreadsSetting; },
     [](const S&, int32_t v, SettingsLoad&) {
         SetRenderThreadsSetting(v);
         SetRenderThreads(v > 0 ? v : FollowThePicture);
     },
     "How many threads draw the pictures: <code>0</code> as many as the computer has cores, at "
     "most 8; <code>1</code> to <code>8</code> that many."},
    GamepadAction("GamepadAbsorb", 0,
                  "The controller's button for each action, by SDL's name; <code>a</code>, "
                  "<code>back</code>, <code>start</code>, <code>leftshoulder</code> and "
                  "<code>guide</code> keep their own parts, and a name the game does not know "
                  "means the usual button: <em>Settings &rsaquo; Gamepad</em>."),
    GamepadAction("GamepadBlock", 1, nullptr),
    GamepadAction("GamepadTree", 2, nullptr),
    GamepadAction("GamepadRobot", 3, nullptr),
    GamepadAction("GamepadTeleport", 4, nullptr),
    GamepadAction("GamepadHyperSpace", 5, nullptr),
    GamepadAction("GamepadLookNME", 6, nullptr),
    GamepadAction("GamepadTurn", 7, nullptr),
    {LinuxSection, "GamepadDeadZone", ParseInteger, SpellInteger, PadDefaults.DeadZone, MinDeadZone,
     MaxDeadZone, OutOfRange::Default, M::GamepadDialog, 14, SettingSaved::Always, 0,
     PadValue<&GamepadSettings::DeadZone>, ApplyPadValue<&GamepadSettings::DeadZone>,
     "How far a stick moves before it counts, in percent of its way."},
    {LinuxSection, "GamepadPointerSpeed", ParseInteger, SpellInteger, PadDefaults.PointerSpeed,
     MinPointerSpeed, MaxPointerSpeed, OutOfRange::Default, M::GamepadDialog, 14,
     SettingSaved::Always, 0, PadValue<&GamepadSettings::PointerSpeed>,
     ApplyPadValue<&GamepadSettings::PointerSpeed>,
     "How fast the left stick moves the pointer, in picture pixels a tick at 320 x 240 pushed "
     "all the way (as fast across the picture at every resolution)."},
    {LinuxSection, "GamepadRumble", ParseYesOrNo, SpellYesNo, PadDefaults.Rumble, 0, 1,
     OutOfRange::Default, M::GamepadDialog, 14, SettingSaved::Always, 0,
     PadValue<&GamepadSettings::Rumble>, ApplyPadValue<&GamepadSettings::Rumble>,
     "Whether the controller rumbles where the game hits you: absorbing and creating, an enemy "
     "draining you, the hyperspace, the end of the game."},
});

// The parts of a table, joined in their order.
template <size_t... N> constexpr std::array<S, (N + ...)> Join(const std::array<S, N>&... parts) {
    std::array<S, (N + ...)> all{};
    size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + at), at += N), ...);
    return all;
}

constexpr auto Table =
    Join(ConfigRows, StereoPair(RedGreen, {"RGreen", "GGreen", "BGreen"}, 0),
         StereoPair(RedBlue, {"RBlue", "GBlue", "BBlue"}, 6), SaveRows, LinuxRows);
} // namespace

std::span<const Setting> SettingsTable() {
    return Table;
}

int32_t ReadSetting(const IniFile& ini, const Setting& s) {
    const int32_t fallback = s.Default ? *s.Default : s.Current(s);
    std::string text;
    int32_t value = 0;
    if (!FindIniValue(ini, s.Section, s.Key, text) || !s.Parse(text, value))
        return fallback;
    if (value >= s.Low && value <= s.High)
        return value;
    return s.Outside == OutOfRange::Nearest ? std::clamp(value, s.Low, s.High) : fallback;
}
