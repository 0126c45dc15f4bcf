#pragma once
#include <array>

#include "engine/model3d.h"

// The models loaded once at start-up, each in its own slot.
extern ModelVar EffectModel, StarsModel, SphereModel, SkyModel, TreeModel, BlockModel, RobotModel,
    EnemyModel, MeanieModel;
extern ModelVar IconTree, IconTeleport, IconBlock, IconFrame, IconFrameHot, EnergyModel,
    EnergyPlusModel, IconHyperSpace, IconAbsorb, IconRobot, IconTurn, EyeModel, HalfEyeModel;
extern ModelVar PauseModel;
// The ten digits followed directly by the "Code" label: the code entry
// screen addresses the label as digit slot 10.
extern std::array<ModelVar, 11> DigitModels;
extern ModelVar& CodeLabelModel;
extern ModelVar LevelLabelModel, ClearedLabelModel, DelButtonModel, OkButtonModel;
extern std::array<ModelVar, 3> PageModels;

// Loads the 41 models in their start-up order; a missing or damaged file ends
// the program with its message.
void LoadAllModels();
// The sky follows the "Sky" texture setting.
void LoadSkyModel();
