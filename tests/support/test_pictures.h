#pragma once
// Pictures and colours of a test's own, read the way the game reads its own:
// the textures' palette from the first image a texture definition lists, the
// title picture from its PCX file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/frame_buffer.h"
#include "engine/pixels.h"
#include "engine/scene.h"
#include "engine/textures.h"
#include "support/one_paint.h"

// A PCX file of the picture (width x height, top row first, every byte a
// run of one so that any colour is written alike) in colours.
inline std::string PcxOf(const std::vector<uint8_t>& pixels, int width, int height,
                         const PlanarPalette& colours) {
    std::string pcx(128, '\0');
    pcx[0] = 10, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8; // PCX 5, run-length, 8 bits
    pcx[8] = static_cast<char>((width - 1) & 0xFF), pcx[9] = static_cast<char>((width - 1) >> 8);
    pcx[10] = static_cast<char>((height - 1) & 0xFF),
    pcx[11] = static_cast<char>((height - 1) >> 8);
    pcx[65] = 1; // one plane
    pcx[66] = static_cast<char>(width & 0xFF), pcx[67] = static_cast<char>(width >> 8);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        pcx += '\xC1';
        pcx += static_cast<char>(pixels[i]);
    }
    pcx += '\x0C';
    for (size_t i = 0; i < 256; ++i)
        for (size_t c = 0; c < 3; ++c)
            pcx += static_cast<char>(colours[256 * c + i]);
    return pcx;
}

// The colours as the textures' palette (the caller derives the bank from
// them, as the loading does next).
inline void LoadTexturePalette(const PlanarPalette& colours) {
    const std::string image =
        PcxOf(std::vector<uint8_t>(size_t(TextureBytes), 0), TextureSize, TextureSize, colours);
    ReadTextureDefinitions("Texture.Def", "#IMAGES\n0=COLOURS.PCX\n#TEXTURES\n", OnePaint().World(),
                           [&](const std::string&) { return image; });
}

// A 640 x 480 title picture in the display palette's colours, read as the
// loading reads PCX\INTRO.PCX (from a file of this process's own).
inline void LoadIntroPictureOf(const std::vector<uint8_t>& pixels) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("vantor-intro-" + std::to_string(getpid()) + ".pcx");
    std::ofstream(file, std::ios::binary) << PcxOf(pixels, 640, 480, DisplayPalette);
    LoadIntroPicture(file.string());
    std::filesystem::remove(file);
}
