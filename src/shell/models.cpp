/*
 * Loads the model files into local variables and hands them over by move when the loading is done.
 * LoadAllModels installs the full set at once, while LoadSkyModel replaces the sky alone and can
 * be run again whenever its setting changes.
 */
#include "shell/models.h"

#include <string>
#include <utility>

#include "shell/settings.h"

// The sky loaded here is the plain one whatever the setting says; a textured sky needs
// LoadSkyModel afterwards.
void LoadAllModels() {
    GameModels m;
    // Var refers to a member of m, so each load writes straight into the set.
    struct Slot {
        const char* File;
        ModelVar& Var;
    };
    const Slot slots[] = {
        {"3DO\\Create.3do", m.EffectModel},   {"3DO\\Stars.3do", m.StarsModel},
        {"3DO\\Sphere.3do", m.SphereModel},   {"3DO\\Sky.3do", m.SkyModel},
        {"3DO\\arbre.3do", m.TreeModel},      {"3DO\\colonne.3do", m.BlockModel},
        {"3DO\\robot.3do", m.RobotModel},     {"3DO\\ostrel.3do", m.EnemyModel},
        {"3DO\\meanie.3do", m.MeanieModel},   {"3DO\\arbreint.3do", m.IconTree},
        {"3DO\\fleche.3do", m.IconTeleport},  {"3DO\\colonint.3do", m.IconBlock},
        {"3DO\\ecrin1.3do", m.IconFrame},     {"3DO\\ecrin2.3do", m.IconFrameHot},
        {"3DO\\vie.3do", m.EnergyModel},      {"3DO\\viePlus.3do", m.EnergyPlusModel},
        {"3DO\\flash.3do", m.IconHyperSpace}, {"3DO\\fourche.3do", m.IconAbsorb},
        {"3DO\\roboint.3do", m.IconRobot},    {"3DO\\turn.3do", m.IconTurn},
        {"3DO\\oeil.3do", m.EyeModel},        {"3DO\\halfoeil.3do", m.HalfEyeModel},
        {"3DO\\Pause.3do", m.PauseModel},
    };
    for (const Slot& s : slots)
        LoadModel(s.File, s.Var);
    for (int d = 0; d < 10; ++d)
        LoadModel("3DO\\" + std::to_string(d) + ".3do", m.DigitModels[d]);
    LoadModel("3DO\\Code.3do", m.CodeLabelModel());
    LoadModel("3DO\\Level.3do", m.LevelLabelModel);
    LoadModel("3DO\\Cleared.3do", m.ClearedLabelModel);
    LoadModel("3DO\\DEL.3do", m.DelButtonModel);
    LoadModel("3DO\\OK.3do", m.OkButtonModel);
    // Files count from 1 and the array from 0: Doc3.3do goes to PageModels[2].
    for (int p = 0; p < 3; ++p)
        LoadModel("3DO\\Doc" + std::to_string(p + 1) + ".3do", m.PageModels[p]);
    // Comes last because m is given away here.
    InstallModels(std::move(m));
}

void LoadSkyModel() {
    ModelVar sky;
    LoadModel(Settings.SkyTextureOn ? "3DO\\SkyT.3do" : "3DO\\Sky.3do", sky);
    InstallSkyModel(std::move(sky));
}
