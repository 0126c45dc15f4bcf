#include "engine/textures.h"

#include "engine/scene.h"

void LoadTextureDefinitions(const std::string&, Scene&) {}
void LoadPcx(const std::string&, uint8_t*, PlanarPalette&, int, int) {}
void LoadPcxRemapped(const std::string&, uint8_t*, int, int, const PlanarPalette&) {}
void AnimateTextures(Scene&) {}
bool DecodePcx(const std::string&, PcxImage&, std::string& error) {
    error = "not decoded yet";
    return false;
}
