// The engine's reset against a fresh process: every part of its state, the
// drawing threads included, as the program finds it when it starts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/draw.h"
#include "engine/engine_state.h"
#include "engine/frame_buffer.h"
#include "engine/model3d.h"
#include "engine/raster_threads.h"
#include "engine/scene.h"
#include "support/clean_start.h"
#include "support/test_pictures.h"

namespace {

template <class T> void Put(std::string& out, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutPicture(std::string& out, const FrameBuffer& fb) {
    Put(out, fb.Width);
    Put(out, fb.Height);
    Put(out, fb.Drawing() != nullptr);
    out.append(fb.Info.begin(), fb.Info.end());
    Put(out, fb.Pixels().size());
    out.append(fb.Pixels().begin(), fb.Pixels().end());
}

void PutScene(std::string& out, const Scene& s) {
    Put(out, s.CentreX), Put(out, s.CentreY), Put(out, s.FocalX), Put(out, s.FocalY);
    Put(out, s.SpanLength), Put(out, s.NearZ), Put(out, s.PlaneScale);
    Put(out, s.Textures.size());
    for (const auto& t : s.Textures)
        Put(out, t != nullptr);
    Put(out, s.Animations.size());
    for (const TextureAnimation& a : s.Animations)
        Put(out, a);
    Put(out, s.LastAnimation), Put(out, s.Palette), Put(out, s.ShadeTables);
    Put(out, s.MaxX), Put(out, s.MaxY);
    Put(out, s.CameraX), Put(out, s.CameraY), Put(out, s.CameraZ);
    Put(out, s.View), Put(out, s.CosRoll), Put(out, s.SinRoll);
    Put(out, s.Polygons.size()), Put(out, s.SortKeys.size());
    Put(out, s.PolygonCapacity), Put(out, s.PolygonCount);
    Put(out, s.Lights), Put(out, s.LastLight);
    Put(out, s.CameraVertices.size()), Put(out, s.ScreenVertices.size());
    Put(out, s.Rays != nullptr);
    Put(out, s.Shading != nullptr);
}

// Everything of the engine a later run could notice, as bytes.
std::string EngineFingerprint() {
    std::string out;
    for (const FrameBuffer& fb : FrameBuffers)
        PutPicture(out, fb);
    PutPicture(out, IntroPicture);
    Put(out, PaletteBank);
    Put(out, FrameBufferMemoryLimit);
    PutScene(out, WorldScene);
    PutScene(out, IconScene);
    Put(out, PerspectiveShift);
    Put(out, ScratchModel != nullptr);
    Put(out, RenderThreads());
    Put(out, RenderThreadsFollowThePicture());
    Put(out, DrawingQueues());
    return out;
}

// Taken while the test program starts, before any test runs and before the
// test program's own reset: what a fresh process holds.
const std::string FreshEngine = EngineFingerprint();

TEST(EngineState, AFreshProcessHasNoPicturesAndOneThread) {
    ASSERT_FALSE(FreshEngine.empty());
    ResetEngineState();
    EXPECT_TRUE(FrameBuffers[0].Pixels().empty());
    EXPECT_TRUE(IntroPicture.Pixels().empty());
    EXPECT_EQ(PerspectiveShift, 8);
    EXPECT_EQ(RenderThreads(), 1);
    EXPECT_EQ(WorldScene.PolygonCount, -1);
    EXPECT_EQ(FreshEngine, EngineFingerprint());
}

// Every part moved: pictures, palettes, both scenes drawn through (their
// rays, vertices, lights and lists), a scratch model, the memory limit, the
// threads, and a frame drawing left open on one buffer as the reset comes.
TEST(EngineState, ResetGivesBackTheStateOfAFreshProcess) {
    StartClean();
    PlanarPalette colours{};
    for (int i = 0; i < 768; ++i)
        colours[size_t(i)] = uint8_t(i * 7);
    LoadTexturePalette(colours);
    DerivePaletteBank();
    SetRenderResolution(320, 240, DisplayPalette);
    LoadIntroPictureOf(std::vector<uint8_t>(size_t(640) * 480, 5));
    SetFrameBufferMemoryLimit(1 << 20);
    ModelVar box;
    AllocateModel(box, 2, 0);
    box->Xs = {-50, 50, 0}, box->Ys = {0, 0, 60}, box->Zs = {0, 0, 0};
    box->Faces = {Face{0, 1, 2, 0, 0, 1, 3}};
    SetRenderThreads(4);
    {
        PaintDrawing paint;
        for (Scene* scene : {&paint.World(), &paint.Icons()}) {
            SetCamera(0, 20, -300, 100, 0, 0, *scene);
            AddLight(0, 0, -100, 500, *scene);
            DrawModel(box, 0, 0, 0, 0, 0, 0, 7, *scene);
            RenderScene(*scene, paint.Target(0), paint.Drawing());
            AddLight(0, 0, -100, 500, *scene);
        }
    }
    ASSERT_NE(WorldScene.Rays, nullptr);
    ASSERT_FALSE(WorldScene.CameraVertices.empty());
    SetRenderThreads(FollowThePicture); // the four workers stay till a paint
    ASSERT_NE(EngineFingerprint(), FreshEngine);
    {
        PaintDrawing paint;
        ClearFrameBuffer(3, paint.Target(1), paint.Drawing());
        ResetEngineState();
    }

    EXPECT_EQ(EngineFingerprint(), FreshEngine);
    EXPECT_EQ(RenderThreads(), 1);
    EXPECT_FALSE(RenderThreadsFollowThePicture());
    EXPECT_EQ(WorldScene.Rays, nullptr);
    EXPECT_EQ(WorldScene.Shading, nullptr);
}

} // namespace
