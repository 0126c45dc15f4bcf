#pragma once
#include <filesystem>

// Each part of the forge writes its files under the data folder it is given.
void ForgeModels(const std::filesystem::path& data);    // 3DO/*.3do
void ForgeImages(const std::filesystem::path& data);    // Texture.Def, PCX/*, splash
void ForgeDocuments(const std::filesystem::path& data); // doc/vantdoc.htm, About text
void ForgeSounds(const std::filesystem::path& data);    // WAV/*.WAV
void ForgeMusic(const std::filesystem::path& data);     // MUSIC/INTRO.MOD
void ForgeIcons(const std::filesystem::path& data);     // icons/vantor-SIZE.png, after the models
