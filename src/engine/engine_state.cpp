#include "engine/engine_state.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/frame_buffer.h"
#include "engine/model3d.h"
#include "engine/raster_threads.h"
#include "engine/scene.h"
#include "engine/textures.h"
#include "platform/host.h"

namespace {

FrameBuffer OnePixelOfColourZero() {
    FrameBuffer b;
    b.Pixels().assign(1, 0);
    b.Width = b.Height = 1;
    return b;
}

// The engine's state, all of it but the drawing threads (raster_threads.cpp).
// The rest of the program reads it through the const names below and changes
// it through the operations of this unit.
struct EngineState {
    std::array<FrameBuffer, 2> FrameBuffers;
    FrameBuffer IntroPicture;
    FrameBuffer BlackPixel = OnePixelOfColourZero();
    std::array<PlanarPalette, 4> PaletteBank{};
    size_t FrameBufferMemoryLimit = size_t{256} << 20;
    Scene WorldScene;
    Scene IconScene;
    int32_t PerspectiveShift = 8;
    ViewShape RenderShape = ViewShape::FromBothSides;
    ModelVar ScratchModel;
};

// Made before anything of the program's own that runs at start-up (a
// scene's vectors cannot be constant-initialised), so a fresh process's
// engine is there for whatever reads it first.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the engine's one state
EngineState Engine __attribute__((init_priority(200)));

PlanarPalette& Bank(PaletteIndex i) {
    return Engine.PaletteBank[i];
}

// Every colour at every light level becomes a brightness 0..15 of its grey.
void BuildBrightnessTables(Scene& scene) {
    const PlanarPalette& pal = scene.Palette;
    for (int level = 0; level < 32; ++level) {
        auto& table = scene.ShadeTables[level];
        table[0] = 0;
        for (int c = 1; c < 256; ++c) {
            const int32_t average = (pal[c] + pal[256 + c] + pal[512 + c]) / 3;
            const int32_t v = static_cast<int32_t>(std::nearbyint(level * average * 1.8));
            table[c] = static_cast<uint8_t>(std::min(255, v / 32) / 16);
        }
    }
}

uint8_t MixComponent(int j, int32_t second, int k, int32_t first, float gain) {
    const int32_t sum = ((j * second) / 16 + (k * first) / 16) / 2;
    return static_cast<uint8_t>(std::min(255L, std::lrint(sum * gain)));
}

// Entry 16j + k shows the second eye at level j over the first at level k.
void BuildMixedPalette(PlanarPalette& pal, const EyeColour& first, const EyeColour& second,
                       float gain) {
    for (int j = 0; j < 16; ++j) {
        for (int k = 0; k < 16; ++k) {
            const int i = 16 * j + k;
            pal[i] = MixComponent(j, second.R, k, first.R, gain);
            pal[256 + i] = MixComponent(j, second.G, k, first.G, gain);
            pal[512 + i] = MixComponent(j, second.B, k, first.B, gain);
        }
    }
}

void AimScenes(int width, int height, ViewShape shape) {
    const int cx = width / 2, cy = height / 2;
    if (shape == ViewShape::SquarePixels) {
        // Hor+ down to 4:3; a narrower frame sees what the 4:3 picture of its
        // width sees, and more above and below, so that nothing built for 4:3
        // (the code entry's row of buttons) reaches past its sides.
        const int f =
            NarrowerThanFourByThree(width, height) ? width * 128 / 320 : height * 128 / 240;
        SetViewport(Engine.WorldScene, cx, cy, f, f, 16, 10, 5, 10000);
        if (HudFollowsWidth(width, height)) {
            // As a 4:3 picture of this width has them, centred in a 4:3 area
            // at its top, over the whole picture: its rows are numbered from
            // the bottom, so the scene's last row must be the picture's.
            const int iconFocal = width * 128 / 320;
            SetViewport(Engine.IconScene, cx, width * 3 / 4 / 2, iconFocal, iconFocal, width / 40,
                        10, 5, 5000);
            Engine.IconScene.MaxY = static_cast<uint16_t>(height - 1);
            return;
        }
        // The icons at the size of the reference height's, sampled as often
        // as there (its span is the 4:3 width of that height div 40).
        const HudReference hud = HudReferenceFor(height);
        const int iconFocal = hud.Factor * (hud.Height * 128 / 240);
        SetViewport(Engine.IconScene, cx, cy, iconFocal, iconFocal,
                    hud.Factor * (hud.Height * 4 / 3) / 40, 10, 5, 5000);
        return;
    }
    const int fx = width * 128 / 320, fy = height * 128 / 240;
    SetViewport(Engine.WorldScene, cx, cy, fx, fy, 16, 10, 5, 10000);
    SetViewport(Engine.IconScene, cx, cy, fx, fy, width / 40, 10, 5, 5000);
}

} // namespace

const std::array<FrameBuffer, 2>& FrameBuffers = Engine.FrameBuffers;
const FrameBuffer& IntroPicture = Engine.IntroPicture;
const FrameBuffer& BlackPixel = Engine.BlackPixel;
const std::array<PlanarPalette, 4>& PaletteBank = Engine.PaletteBank;
const PlanarPalette& BasePalette = Engine.PaletteBank[BasePaletteIndex];
const PlanarPalette& DisplayPalette = Engine.PaletteBank[DisplayPaletteIndex];
const PlanarPalette& AmberPalette = Engine.PaletteBank[AmberPaletteIndex];
const PlanarPalette& BrightGreyPalette = Engine.PaletteBank[BrightGreyPaletteIndex];
const size_t& FrameBufferMemoryLimit = Engine.FrameBufferMemoryLimit;
const Scene& WorldScene = Engine.WorldScene;
const Scene& IconScene = Engine.IconScene;
const int32_t& PerspectiveShift = Engine.PerspectiveShift;
const ViewShape& RenderShape = Engine.RenderShape;
const ModelVar& ScratchModel = Engine.ScratchModel;

void ResetEngineState() {
    SetRenderThreads(1); // no workers until the settings ask for them
    Engine = EngineState{};
}

void SetFrameBufferMemoryLimit(size_t bytes) {
    Engine.FrameBufferMemoryLimit = bytes;
}

void GrowScratchModel(int lastVertex, int lastFace) {
    const Model3D* s = Engine.ScratchModel.get();
    if (!s || s->LastVertex < lastVertex || s->LastFace < lastFace) {
        AllocateModel(Engine.ScratchModel, std::max(lastVertex, s ? int{s->LastVertex} : 0),
                      std::max(lastFace, s ? int{s->LastFace} : 0));
    }
}

void DerivePaletteBank() {
    Scene& world = Engine.WorldScene;
    const PlanarPalette& colours = world.Palette;
    Bank(BasePaletteIndex) = colours;
    Bank(DisplayPaletteIndex) = colours;
    Engine.IconScene.Palette = colours;
    BuildShadeTables(world, 0, 0, 0);
    Engine.IconScene.ShadeTables = world.ShadeTables;
    PlanarPalette& amber = Bank(AmberPaletteIndex);
    PlanarPalette& grey = Bank(BrightGreyPaletteIndex);
    for (int i = 0; i < 256; ++i) {
        int average = (colours[i] + colours[256 + i] + colours[512 + i]) / 3;
        amber[i] = amber[256 + i] = static_cast<uint8_t>(average);
        amber[512 + i] = 0;
        // Half-way values round to even: an average of 169 gives 254.
        long bright = std::min(255L, std::lrint(average * 1.5));
        grey[i] = grey[256 + i] = grey[512 + i] = static_cast<uint8_t>(bright);
    }
}

void LoadWorldTextures(const std::string& name) {
    LoadTextureDefinitions(name, Engine.WorldScene);
}

void AnimateWorldTextures() {
    AnimateTextures(Engine.WorldScene);
}

void LoadIntroPicture(const std::string& name) {
    // A frame's copies read it as they come to it: nothing may be queued.
    FinishDrawing();
    FrameBuffer& intro = Engine.IntroPicture;
    CreateFrameBuffer(intro, 640, 480);
    LoadPcxRemapped(name, intro.Pixels().data(), 640, 480, DisplayPalette);
}

void SetShownPalette(const PlanarPalette& colours) {
    SetFrameBufferPalette(Engine.FrameBuffers[0], colours);
}

void RealizeShownPalette() {
    RealizeFrameBufferPalette(Engine.FrameBuffers[0]);
}

void UseStereoPalettes(const EyeColour& first, const EyeColour& second, float gain) {
    Scene& world = Engine.WorldScene;
    BuildBrightnessTables(world);
    BuildMixedPalette(world.Palette, first, second, gain);
    Engine.IconScene.Palette = world.Palette;
    Engine.IconScene.ShadeTables = world.ShadeTables;
    Bank(DisplayPaletteIndex) = Bank(AmberPaletteIndex) = Bank(BrightGreyPaletteIndex) =
        world.Palette;
}

void UseNormalPalettes() {
    Engine.WorldScene.Palette = BasePalette;
    Bank(DisplayPaletteIndex) = BasePalette;
    Engine.IconScene.Palette = BasePalette;
    DerivePaletteBank();
}

void CombineStereoImages() {
    // The first eye's image sits in the low four bits, the second's in the
    // high four; the stereoscopic palette turns that into the two colours.
    // Plain pointers taken once: through the vectors every byte written
    // might move them, and the loop would go a byte at a time.
    std::array<FrameBuffer, 2>& eyes = Engine.FrameBuffers;
    const size_t n = std::min(eyes[0].Pixels().size(), eyes[1].Pixels().size());
    uint8_t* first = eyes[0].Pixels().data();
    const uint8_t* second = eyes[1].Pixels().data();
    for (size_t i = 0; i < n; ++i)
        first[i] = static_cast<uint8_t>(first[i] + 16 * second[i]);
}

void SetRenderResolution(int width, int height, const PlanarPalette& colours, ViewShape shape) {
    FrameBuffer fresh[2];
    if (!CreateFrameBuffer(fresh[0], width, height) ||
        !CreateFrameBuffer(fresh[1], width, height)) {
        // Drawing into an empty block would crash the next frame: stay where
        // we are and say why.
        TheHost().ShowMessage("D3E: Not enough memory for a " + std::to_string(width) + " x " +
                              std::to_string(height) + " picture; staying at " +
                              std::to_string(FrameBuffers[0].Width) + " x " +
                              std::to_string(FrameBuffers[0].Height));
        return;
    }
    for (int i = 0; i < 2; ++i) {
        FreeFrameBuffer(Engine.FrameBuffers[i]);
        Engine.FrameBuffers[i] = std::move(fresh[i]);
        SetFrameBufferPalette(Engine.FrameBuffers[i], colours);
    }
    Engine.PerspectiveShift = 7;
    Engine.RenderShape = shape;
    AimScenes(width, height, shape);
}

PaintDrawing::PaintDrawing() : Frame(Engine.FrameBuffers) {}

FrameBuffer& PaintDrawing::Target(int eye) {
    return Engine.FrameBuffers[eye];
}

Scene& PaintDrawing::World() {
    return Engine.WorldScene;
}

Scene& PaintDrawing::Icons() {
    return Engine.IconScene;
}
