#include "world/world_state.h"

#include <cstdio>
#include <cstdlib>

#include "platform/host.h"

uint32_t LastPaintTick = 0;
int32_t FrameTime = 0;
int32_t EyeOffsetX = 0, EyeOffsetZ = 0;

bool TexturesOn = false;
bool SkyTextureOn = false;
bool IconBarShown = true;
bool MapShown = false;
int32_t Difficulty = 2;
int32_t StereoOn = 0;
uint8_t StereoColourMode = 0;
std::array<uint16_t, 12> StereoColours{0, 230, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255};
float StereoGain = 1.4f;
std::array<char, 8> ActionKeys{'Q', 'B', 'T', 'R', 'A', 'H', 'L', 'U'};
int32_t HighestLevel = 0;
int32_t SelectedLevel = 0;
int32_t SavedCode = 0;

bool RightDragging = false;
float DragTurnRate = 0, DragPitchRate = 0;

ModelVar EffectModel, StarsModel, SphereModel, SkyModel, TreeModel, BlockModel, RobotModel,
    EnemyModel, MeanieModel;
ModelVar IconTree, IconTeleport, IconBlock, IconFrame, IconFrameHot, EnergyModel, EnergyPlusModel,
    IconHyperSpace, IconAbsorb, IconRobot, IconTurn, EyeModel, HalfEyeModel;
ModelVar PauseModel;
std::array<ModelVar, 11> DigitModels;
ModelVar& CodeLabelModel = DigitModels[10];
ModelVar LevelLabelModel, ClearedLabelModel, DelButtonModel, OkButtonModel;
std::array<ModelVar, 3> PageModels;

namespace {
std::array<bool, ScreenStateCount> TimerEnabled{};

constexpr const char* TimerNames[ScreenStateCount] = {
    "GameLoop", "PauseLoop",     "IntroLoop",    "GameOverLoop",
    "WinLoop",  "PresLevelLoop", "PasswordLoop", "DocLoop",
};

[[noreturn]] void MissingHook(const char* name) {
    std::fprintf(stderr, "vantor: %s called before the shell installed its hooks\n", name);
    std::abort();
}
} // namespace

ShellHooks Shell = {
    [] { MissingHook("PaintFrame"); },        [] { MissingHook("KeepWindowAlive"); },
    [] { MissingHook("EnterLevelCleared"); }, [](bool) { MissingHook("EnterTitle"); },
    [] { MissingHook("EnterLevelPreview"); }, [] { MissingHook("EnterDocPages"); },
};

bool StateTimerEnabled(ScreenState s) {
    return TimerEnabled[static_cast<int>(s)];
}
bool IsState(ScreenState s) {
    return StateTimerEnabled(s);
}

void SetStateTimerEnabled(ScreenState s, bool enabled) {
    bool& flag = TimerEnabled[static_cast<int>(s)];
    if (flag == enabled)
        return;
    flag = enabled;
    TheHost().StateTimersChanged();
}

int CurrentStateIndex() {
    for (int i = 0; i < ScreenStateCount; ++i)
        if (TimerEnabled[i])
            return i;
    return -1;
}

void ClearStateTimers() {
    TimerEnabled.fill(false);
}

const char* StateTimerName(ScreenState s) {
    return TimerNames[static_cast<int>(s)];
}

const PlanarPalette& StatePalette() {
    return IsState(ScreenState::Title) ? BrightGreyPalette : DisplayPalette;
}

float FrameScaled(float x) {
    return static_cast<float>(static_cast<long double>(x) * FrameTime * (1.0L / 90));
}
