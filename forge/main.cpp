// forge: writes the complete data folder of the game, the same bytes every run.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "forge.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: forge DATA_FOLDER\n");
        return 2;
    }
    std::filesystem::path data = argv[1];
    try {
        std::filesystem::create_directories(data);
        ForgeImages(data);
        ForgeModels(data);
        ForgeDocuments(data);
        ForgeSounds(data);
        ForgeMusic(data);
        ForgeIcons(data);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "forge: %s\n", e.what());
        return 1;
    }
    return 0;
}
