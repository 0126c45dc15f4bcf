#include "engine/engine_state.h"

#include "engine/frame_buffer.h"
#include "engine/model3d.h"
#include "engine/raster_threads.h"
#include "engine/scene.h"

void ResetEngineState() {
    for (FrameBuffer& fb : FrameBuffers)
        fb = FrameBuffer{};
    IntroPicture = FrameBuffer{};
    PaletteBank = {};
    FrameBufferMemoryLimit = size_t{256} << 20;
    ScratchModel.reset();
    WorldScene = Scene{};
    IconScene = Scene{};
    PerspectiveShift = 8;
    RenderShape = ViewShape::FromBothSides;
    SetRenderThreads(1); // no workers until the settings ask for them
}
