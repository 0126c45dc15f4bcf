#pragma once
#include <filesystem>

#include "pcx.h"

// First image number of the four bands of the textured sky.
constexpr int SkyTexture = 400;

void ForgeTextures(const std::filesystem::path& data);      // Texture.Def, PCX/T*.PCX
void ForgeTitlePicture(const std::filesystem::path& data);  // PCX/INTRO.PCX
void ForgeSplashPicture(const std::filesystem::path& data); // PCX/SPLASH.PCX

// Draws text with the pixel font, each font pixel scale x scale, top-left at (x, y).
void DrawText(Picture& p, int x, int y, const std::string& text, int scale, uint8_t colour);
int TextWidth(const std::string& text, int scale);
