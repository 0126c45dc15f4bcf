#include "shell/models.h"

#include <string>

#include "shell/settings.h"

void LoadAllModels() {
    struct Slot {
        const char* File;
        ModelVar& Var;
    };
    const Slot slots[] = {
        {"3DO\\Create.3do", EffectModel},   {"3DO\\Stars.3do", StarsModel},
        {"3DO\\Sphere.3do", SphereModel},   {"3DO\\Sky.3do", SkyModel},
        {"3DO\\arbre.3do", TreeModel},      {"3DO\\colonne.3do", BlockModel},
        {"3DO\\robot.3do", RobotModel},     {"3DO\\ostrel.3do", EnemyModel},
        {"3DO\\meanie.3do", MeanieModel},   {"3DO\\arbreint.3do", IconTree},
        {"3DO\\fleche.3do", IconTeleport},  {"3DO\\colonint.3do", IconBlock},
        {"3DO\\ecrin1.3do", IconFrame},     {"3DO\\ecrin2.3do", IconFrameHot},
        {"3DO\\vie.3do", EnergyModel},      {"3DO\\viePlus.3do", EnergyPlusModel},
        {"3DO\\flash.3do", IconHyperSpace}, {"3DO\\fourche.3do", IconAbsorb},
        {"3DO\\roboint.3do", IconRobot},    {"3DO\\turn.3do", IconTurn},
        {"3DO\\oeil.3do", EyeModel},        {"3DO\\halfoeil.3do", HalfEyeModel},
        {"3DO\\Pause.3do", PauseModel},
    };
    for (const Slot& s : slots)
        LoadModel(s.File, s.Var);
    for (int d = 0; d < 10; ++d)
        LoadModel("3DO\\" + std::to_string(d) + ".3do", DigitModels[d]);
    LoadModel("3DO\\Code.3do", CodeLabelModel);
    LoadModel("3DO\\Level.3do", LevelLabelModel);
    LoadModel("3DO\\Cleared.3do", ClearedLabelModel);
    LoadModel("3DO\\DEL.3do", DelButtonModel);
    LoadModel("3DO\\OK.3do", OkButtonModel);
    for (int p = 0; p < 3; ++p)
        LoadModel("3DO\\Doc" + std::to_string(p + 1) + ".3do", PageModels[p]);
}

void LoadSkyModel() {
    LoadModel(SkyTextureOn ? "3DO\\SkyT.3do" : "3DO\\Sky.3do", SkyModel);
}
