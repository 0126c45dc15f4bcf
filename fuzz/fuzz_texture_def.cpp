// Texture.Def and the PCX images it names: the first image read plain (it
// gives the palette), every later one remapped onto it. An input is the
// definition file's text, then the images, each after a line "#PCX#"; the
// n-th image the file asks for gets the n-th of them (round again when it
// asks for more), whatever name it gives.
#include <string_view>
#include <vector>

#include "engine/scene.h"
#include "engine/textures.h"
#include "fuzz_support.h"

namespace {
constexpr std::string_view Separator = "\n#PCX#\n";
constexpr size_t MaxImages = 8;
Scene Definitions;

std::vector<std::string> Parts(const std::string& input) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = input.find(Separator, start);
        parts.push_back(input.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + Separator.size();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseHeadlessHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = Parts(InputBytes(data, size));
    for (auto& image : Definitions.Textures)
        image.reset();
    size_t asked = 0;
    // Each image costs a decode and a palette remap, a good part of a second
    // for a full set under the sanitizers: past MaxImages the file's images
    // read as empty (damaged), which ends the input as the game would.
    auto image = [&](const std::string&) {
        const size_t images = parts.size() - 1;
        if (images == 0 || asked >= MaxImages)
            return std::string();
        return parts[1 + asked++ % images];
    };
    Guarded([&] {
        ReadTextureDefinitions("Texture.Def", parts[0], Definitions, image);
        AnimateTextures(Definitions);
    });
    return 0;
}
