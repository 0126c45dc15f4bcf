#include "world/actions.h"
#include "world/game_frame.h"
#include "world/game_input.h"
#include "world/land_grid.h"
#include "world/world_state.h"

namespace {
void FreeModels() {
    for (ModelVar* m :
         {&EffectModel,     &StarsModel,     &SphereModel, &SkyModel,        &TreeModel,
          &BlockModel,      &RobotModel,     &EnemyModel,  &MeanieModel,     &IconTree,
          &IconTeleport,    &IconBlock,      &IconFrame,   &IconFrameHot,    &EnergyModel,
          &EnergyPlusModel, &IconHyperSpace, &IconAbsorb,  &IconRobot,       &IconTurn,
          &EyeModel,        &HalfEyeModel,   &PauseModel,  &LevelLabelModel, &ClearedLabelModel,
          &DelButtonModel,  &OkButtonModel,  &TerrainModel})
        m->reset();
    for (ModelVar& m : DigitModels)
        m.reset();
    for (ModelVar& m : PageModels)
        m.reset();
}
} // namespace

void ResetWorldState() {
    ClearStateTimers();
    LastPaintTick = 0;
    FrameTime = 0;
    EyeOffsetX = EyeOffsetZ = 0;

    TexturesOn = false;
    SkyTextureOn = false;
    IconBarShown = true;
    MapShown = false;
    Difficulty = 2;
    StereoOn = 0;
    StereoColourMode = 0;
    StereoColours = {0, 230, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255};
    StereoGain = 1.4f;
    ActionKeys = {'Q', 'B', 'T', 'R', 'A', 'H', 'L', 'U'};
    HighestLevel = SelectedLevel = SavedCode = 0;
    RightDragging = false;
    DragTurnRate = DragPitchRate = 0;
    FreeModels();

    SequenceRepaint = RepaintDuringSequence;
    LastDrainTick = 0;
    DrainTick = SelectionBlink = false;
    SphereSpin = 0;
    HudSpin1 = HudSpin2 = HudSpin3 = 0;
    SelectedSquare = SquareRef{};
    ActionRequest.fill(false);
    ActionAvailable.fill(false);
    PointerX = PointerY = 0;

    for (auto& column : LandGrid)
        for (LandCell& c : column)
            c = LandCell{};
    EyeX = EyeY = EyeZ = 0;
    Heading = Pitch = Roll = 0;
    Energy = 10;
    LampRange = 0;
    InTransit = EnemiesAwake = ActionBusy = false;
    CurrentLevel = 0;
    PedestalX = PedestalZ = 0;
    ColourScheme = 0;
    FlatColourOdd = FlatColourEven = HighlightColour = 0;
    SlopeColours.fill(0);
    MapWhite = MapRed = MapGreen = 0;
    GameOverCause = 0;
    EnemyList.Clear();
    MeanieList.Clear();
    SeenByIndex = -1;
    SeenOnlyPartly = true;
    RandomState = 0;
}
