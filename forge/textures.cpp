// The land and sky textures and the Texture.Def that names them.
#include <algorithm>
#include <string>
#include <vector>

#include "forge.h"
#include "forge_io.h"
#include "images.h"
#include "palette.h"
#include "pcx.h"

namespace {
constexpr int Size = 128;

uint8_t Step(Ramp ramp, int k) {
    return Shade(ramp, std::clamp(k, 1, 16));
}

// A paving slab: a lighter bevel on the top and left edges, a darker one on
// the bottom and right, a gently mottled face. Flat squares are drawn as
// these so the chequer of the landscape reads as ground you can stand on.
Picture Slab(Ramp ramp, int face, uint32_t seed) {
    Picture p(Size, Size);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            int k = face + (TileNoise(seed, x, y, 16) - 128) / 100;
            int top = y, left = x, bottom = Size - 1 - y, right = Size - 1 - x;
            int nearest = std::min(std::min(top, left), std::min(bottom, right));
            if (nearest < 5)
                k = (nearest == top || nearest == left) ? face + 2 : face - 3;
            p.At(x, y) = Step(ramp, k);
        }
    return p;
}

// Sloping ground: rough, streaked with the ramp's neighbouring steps so the
// eight slope textures of a scheme stay as distinct as their flat colours.
Picture Slope(Ramp ramp, int step, uint32_t seed) {
    Picture p(Size, Size);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            int n = TileNoise(seed, x, y, 32) + TileNoise(seed + 7, x, y, 8) / 2 +
                    TileNoise(seed + 13, x, y, 4) / 4;
            int k = step + (n - 224) / 90;
            p.At(x, y) = Step(ramp, k);
        }
    return p;
}

// The selection: a bright red slab with a white cross-hair ring, visible on
// every scheme.
Picture Highlight() {
    Picture p = Slab(Red, 14, 5);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            int dx = x - 64, dy = y - 64, d2 = dx * dx + dy * dy;
            if (d2 > 34 * 34 && d2 < 40 * 40)
                p.At(x, y) = Shade(Grey, 16);
        }
    return p;
}

struct Scheme {
    Ramp FlatOdd;
    int FlatOddStep;
    Ramp SlopeRamp;
};
// The three schemes follow the flat colours the land uses without textures:
// blue, plum or gold squares against white ones, with grey, earth or green
// slopes whose eight shades climb in steps of sixteen from 32.
constexpr Scheme Schemes[3] = {{Blue, 13, Grey}, {Plum, 9, Earth}, {Gold, 13, Teal}};

// The textured sky, from the zenith down to below the horizon: each band of
// the sky dome shows one of these, its top row meeting the band above.
Picture SkyBand(int band) {
    Picture p(Size, Size);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            // elevation in sixteenths through the four bands (0 at the top)
            int t = band * 128 + y;
            int cloud = TileNoise(40 + band, x, y, 32) + TileNoise(50 + band, x, y, 8) / 3;
            uint8_t c;
            if (band == 3) {
                c = Step(Steel, 3 - y / 64);
            } else if (t < 192) {
                c = Step(Blue, 6 + t / 32);
            } else if (t < 320) {
                c = Step(Sky, 10 + (t - 192) / 32);
            } else {
                c = Step(Orange, 16 - (t - 320) / 24);
            }
            if (band == 1 && cloud > 240)
                c = Step(Grey, 12 + (cloud - 240) / 12);
            if (band == 0 && cloud > 290 && (x * 7 + y * 13) % 29 == 0)
                c = Shade(Grey, 16);
            p.At(x, y) = c;
        }
    return p;
}

struct Image {
    int Number;
    std::string File; // Windows spelling, as the definitions name it
    Picture Pixels;
};

std::vector<Image> AllTextures() {
    std::vector<Image> images;
    auto add = [&](int n, Picture p) {
        images.push_back({n, "PCX\\T" + std::to_string(n) + ".PCX", std::move(p)});
    };
    for (int s = 0; s < 3; ++s) {
        int t = 100 * (s + 1);
        const Scheme& sc = Schemes[s];
        add(t, Slab(sc.FlatOdd, sc.FlatOddStep, t));
        add(t + 1, Slab(Grey, 15, t + 1));
        add(t + 2, Highlight());
        for (int k = 0; k < 8; ++k)
            add(t + 3 + k, Slope(sc.SlopeRamp, 2 + k, t + 3 + k));
    }
    for (int band = 0; band < 4; ++band)
        add(SkyTexture + band, SkyBand(band));
    return images;
}
} // namespace

void ForgeTextures(const std::filesystem::path& data) {
    std::string def = "Vantor texture definitions\r\n#IMAGES\r\n";
    std::string textures = "#TEXTURES\r\n";
    for (const Image& image : AllTextures()) {
        std::string file = image.File;
        std::replace(file.begin(), file.end(), '\\', '/');
        WriteDataFile(data, file, EncodePcx(image.Pixels, GamePalette()));
        def += std::to_string(image.Number) + "=" + image.File + "\r\n";
        textures += std::to_string(image.Number) + "=" + std::to_string(image.Number) + "-" +
                    std::to_string(image.Number) + "\r\n";
    }
    WriteDataText(data, "Texture.Def", def + textures);
}

void ForgeImages(const std::filesystem::path& data) {
    ForgeTextures(data);
    ForgeTitlePicture(data);
    ForgeSplashPicture(data);
}
