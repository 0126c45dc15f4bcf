// .3do models: the loader's checks, then the model drawn from two sides so
// hostile coordinates and faces go through the transform, the lighting and
// the scan conversion as well as the reader.
#include <algorithm>

#include "engine/frame_buffer.h"
#include "engine/model3d.h"
#include "engine/scene.h"
#include "fuzz_support.h"

namespace {
constexpr int DrawnFaceLimit = 128;
ModelVar Model;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseHeadlessHost();
    SetRenderResolution(160, 120, WorldScene.Palette);
    // One striped image for every textured face, so the textured spans run.
    auto image = std::make_unique<TextureImage>();
    for (size_t i = 0; i < image->size(); ++i)
        (*image)[i] = static_cast<uint8_t>(i % 7 == 0 ? 0 : 1 + i % 200);
    PaintDrawing paint;
    paint.World().Textures[0] = std::move(image);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Guarded([&] {
        LoadModelBytes("3DO\\FUZZ.3DO", InputBytes(data, size), Model);
        // Drawing costs a pass over the picture per face: hundreds of faces
        // filling the screen take the sanitizers past the one-second limit
        // without being any less sound, so only smaller models are drawn.
        if (!Model || Model->LastFace >= DrawnFaceLimit)
            return;
        PaintDrawing paint;
        Scene& world = paint.World();
        for (int32_t yaw : {0, 12000}) {
            SetCamera(0, 0, 0, 0, 0, 0, world);
            AddLight(0, 300, 0, 4000, world);
            DrawModel(*Model, 0, -100, 1500, yaw, 0, 2000, 7, world);
            ClearFrameBuffer(0, paint.Target(0));
            RenderScene(world, paint.Target(0));
        }
    });
    return 0;
}
