#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "mesh.h"

// Every model the game loads, by file name under 3DO/, as the forge makes it.
struct NamedModel {
    std::string File;
    Mesh Model;
};
std::vector<NamedModel> WorldModels();  // objects on the land, effects and skies
std::vector<NamedModel> IconModels();   // the icon bar
std::vector<NamedModel> ScreenModels(); // digits, words, pause sign, pages
