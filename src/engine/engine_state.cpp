#include "engine/engine_state.h"

#include "engine/frame_buffer.h"
#include "engine/model3d.h"
#include "engine/raster_threads.h"
#include "engine/scene.h"

namespace {

// The engine's state, all of it but the drawing threads (raster_threads.cpp):
// the names the rest of the program uses are references into it.
struct EngineState {
    std::array<FrameBuffer, 2> FrameBuffers;
    FrameBuffer IntroPicture;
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
EngineState Engine __attribute__((init_priority(200)));

} // namespace

std::array<FrameBuffer, 2>& FrameBuffers = Engine.FrameBuffers;
FrameBuffer& IntroPicture = Engine.IntroPicture;
std::array<PlanarPalette, 4>& PaletteBank = Engine.PaletteBank;
PlanarPalette& BasePalette = Engine.PaletteBank[BasePaletteIndex];
PlanarPalette& DisplayPalette = Engine.PaletteBank[DisplayPaletteIndex];
PlanarPalette& AmberPalette = Engine.PaletteBank[AmberPaletteIndex];
PlanarPalette& BrightGreyPalette = Engine.PaletteBank[BrightGreyPaletteIndex];
size_t& FrameBufferMemoryLimit = Engine.FrameBufferMemoryLimit;
Scene& WorldScene = Engine.WorldScene;
Scene& IconScene = Engine.IconScene;
int32_t& PerspectiveShift = Engine.PerspectiveShift;
ViewShape& RenderShape = Engine.RenderShape;
ModelVar& ScratchModel = Engine.ScratchModel;

void ResetEngineState() {
    SetRenderThreads(1); // no workers until the settings ask for them
    Engine = EngineState{};
}
