// One PCX image on its own, the way each caller reads it: a texture of
// 128 x 128 plain or remapped, the 640 x 480 title picture remapped, and any
// size through the bare decoder. The first byte picks the caller.
#include <vector>

#include "engine/textures.h"
#include "fuzz_support.h"

namespace {
PlanarPalette Target;
std::vector<uint8_t> Pixels(640 * 480);
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseHeadlessHost();
    for (int i = 0; i < 768; ++i)
        Target[i] = static_cast<uint8_t>(i * 37);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string bytes = InputBytes(data + 1, size - 1);
    Guarded([&] {
        PlanarPalette palette{};
        switch (data[0] % 4) {
        case 0:
            DecodePcxOrEnd("PCX\\FUZZ.PCX", bytes, Pixels.data(), palette, 128, 128);
            break;
        case 1:
            DecodePcxRemappedOrEnd("PCX\\FUZZ.PCX", bytes, Pixels.data(), 128, 128, Target);
            break;
        case 2:
            DecodePcxRemappedOrEnd("PCX\\INTRO.PCX", bytes, Pixels.data(), 640, 480, Target);
            break;
        default: {
            PcxImage image;
            std::string error;
            DecodePcx(bytes, image, error);
        }
        }
    });
    return 0;
}
