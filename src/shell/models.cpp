#include "shell/models.h"

#include <string>

#include "shell/settings.h"

void LoadAllModels() {
    struct Slot {
        const char* File;
        ModelVar& Var;
    };
    const Slot slots[] = {
        {"3DO\\Create.3do", Models.EffectModel},   {"3DO\\Stars.3do", Models.StarsModel},
        {"3DO\\Sphere.3do", Models.SphereModel},   {"3DO\\Sky.3do", Models.SkyModel},
        {"3DO\\arbre.3do", Models.TreeModel},      {"3DO\\colonne.3do", Models.BlockModel},
        {"3DO\\robot.3do", Models.RobotModel},     {"3DO\\ostrel.3do", Models.EnemyModel},
        {"3DO\\meanie.3do", Models.MeanieModel},   {"3DO\\arbreint.3do", Models.IconTree},
        {"3DO\\fleche.3do", Models.IconTeleport},  {"3DO\\colonint.3do", Models.IconBlock},
        {"3DO\\ecrin1.3do", Models.IconFrame},     {"3DO\\ecrin2.3do", Models.IconFrameHot},
        {"3DO\\vie.3do", Models.EnergyModel},      {"3DO\\viePlus.3do", Models.EnergyPlusModel},
        {"3DO\\flash.3do", Models.IconHyperSpace}, {"3DO\\fourche.3do", Models.IconAbsorb},
        {"3DO\\roboint.3do", Models.IconRobot},    {"3DO\\turn.3do", Models.IconTurn},
        {"3DO\\oeil.3do", Models.EyeModel},        {"3DO\\halfoeil.3do", Models.HalfEyeModel},
        {"3DO\\Pause.3do", Models.PauseModel},
    };
    for (const Slot& s : slots)
        LoadModel(s.File, s.Var);
    for (int d = 0; d < 10; ++d)
        LoadModel("3DO\\" + std::to_string(d) + ".3do", Models.DigitModels[d]);
    LoadModel("3DO\\Code.3do", Models.CodeLabelModel());
    LoadModel("3DO\\Level.3do", Models.LevelLabelModel);
    LoadModel("3DO\\Cleared.3do", Models.ClearedLabelModel);
    LoadModel("3DO\\DEL.3do", Models.DelButtonModel);
    LoadModel("3DO\\OK.3do", Models.OkButtonModel);
    for (int p = 0; p < 3; ++p)
        LoadModel("3DO\\Doc" + std::to_string(p + 1) + ".3do", Models.PageModels[p]);
}

void LoadSkyModel() {
    LoadModel(Settings.SkyTextureOn ? "3DO\\SkyT.3do" : "3DO\\Sky.3do", Models.SkyModel);
}
