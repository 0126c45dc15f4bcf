#pragma once
// Colours of a test's own, loaded the way the game gets its palette: the
// first image a texture definition lists gives the world scene its colours
// (the caller derives the bank from them, as the loading does next).
#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/pixels.h"
#include "engine/scene.h"
#include "engine/textures.h"
#include "support/one_paint.h"

// A texture-sized PCX of colour 0 whose palette is colours.
inline std::string BlankTexturePcx(const PlanarPalette& colours) {
    std::string pcx(128, '\0');
    pcx[0] = 10, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8; // PCX 5, run-length, 8 bits
    pcx[8] = pcx[10] = static_cast<char>(TextureSize - 1);
    pcx[65] = 1; // one plane
    pcx[66] = static_cast<char>(TextureSize);
    for (int row = 0; row < TextureSize; ++row) {
        for (int left = TextureSize; left > 0; left -= 63) {
            pcx += static_cast<char>(0xC0 + std::min(left, 63));
            pcx += '\0';
        }
    }
    pcx += '\x0C';
    for (size_t i = 0; i < 256; ++i)
        for (size_t c = 0; c < 3; ++c)
            pcx += static_cast<char>(colours[256 * c + i]);
    return pcx;
}

inline void LoadTexturePalette(const PlanarPalette& colours) {
    const std::string image = BlankTexturePcx(colours);
    ReadTextureDefinitions("Texture.Def", "#IMAGES\n0=COLOURS.PCX\n#TEXTURES\n", OnePaint().World(),
                           [&](const std::string&) { return image; });
}
