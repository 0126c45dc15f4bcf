#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "audio/audio_state.h"
#include "engine/frame_buffer.h"
#include "engine/scene.h"
#include "platform/host.h"
#include "platform/key_state.h"
#include "shell/door.h"
#include "shell/input_rules.h"
#include "shell/menus.h"
#include "shell/models.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/bare_program.h"
#include "support/clean_start.h"
#include "support/one_paint.h"
#include "support/situations.h"
#include "support/test_pictures.h"
#include "world/game_input.h"
#include "world/land_grid.h"
#include "world/player_eye.h"

// A model file of `vertices` vertices and one flat face, the smallest a
// loader accepts; the vertex count tells which file was loaded.
inline void WriteTinyModel(const std::filesystem::path& path, uint16_t vertices) {
    std::vector<uint8_t> bytes;
    auto put16 = [&](uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    put16(static_cast<uint16_t>(vertices - 1));
    put16(0);
    for (int axis = 0; axis < 3; ++axis) {
        for (int v = 0; v < vertices; ++v) {
            int32_t c = (v + axis) * 100;
            for (int b = 0; b < 4; ++b)
                bytes.push_back(static_cast<uint8_t>(c >> (8 * b)));
        }
    }
    for (uint16_t w : {uint16_t{0}, uint16_t{1}, uint16_t{2}, uint16_t{5}, uint16_t{0}, uint16_t{0},
                       uint16_t{3}}) {
        put16(w);
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

constexpr uint16_t SkyVertices = 3, SkyTexturedVertices = 4;

// One pickable triangle over the whole frame, as if the scene had just been
// drawn with a single model of that id.
inline void CoverScene(Scene& scene, int32_t id, int32_t face) {
    ScreenPolygon p;
    p.Screen0 = {-5000, -5000};
    p.Screen1 = {9000, -5000};
    p.Screen2 = {-5000, 9000};
    p.Id = id;
    p.FaceIndex = face;
    p.Depth = 100;
    scene.Polygons.assign(1, p);
    scene.PolygonCapacity = 1;
    scene.PolygonCount = 0;
}

inline void EmptyScene(Scene& scene) {
    scene.Polygons.clear();
    scene.PolygonCapacity = 0;
    scene.PolygonCount = -1;
}

// A program with frame buffers, palettes, a menu bar and the settings at
// their defaults, running in a folder of its own that holds the two sky
// models; the test's folder is removed afterwards.
class ShellTest : public ::testing::Test {
  protected:
    HeadlessHost* Host = nullptr;
    std::filesystem::path Dir, OldDir;

    void SetUp() override {
        OldDir = std::filesystem::current_path();
        std::string templ =
            (std::filesystem::temp_directory_path() / "vantor-shell-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        Dir = templ;
        WriteTinyModel(Dir / "3DO" / "Sky.3do", SkyVertices);
        WriteTinyModel(Dir / "3DO" / "SkyT.3do", SkyTexturedVertices);
        std::filesystem::current_path(Dir);
        Host = &StartBareProgram();
        PaintClockFrameTime(90); // FrameScaled(x) == x
        KeepAsStarted();
    }

    void TearDown() override {
        std::filesystem::current_path(OldDir);
        std::error_code ec;
        std::filesystem::permissions(Dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(Dir, ec);
        StartClean();
    }

    // The settings values, and the input with what it reads, back as the
    // program started (StartClean() above): copies taken then, so that no
    // default is written here a second time and a wrong one in the program
    // shows in the tests.
    void ResetSettings() const { KeptSettings.Restore(); }
    void ResetInput() const {
        // The door's mouse as the program started, through the door: no
        // pointer position, no click pending.
        PostEvent(InputEvent::Move(0, 0, 0));
        PostEvent(InputEvent::Release(MouseButton::Left, 0, 0, 0));
        KeptInput.Restore();
    }

    // What the program started with, each put back by Restore() through
    // the operations that change it.
    class Kept {
      public:
        void Keep(std::function<void()> restore) { Restores.push_back(std::move(restore)); }
        void Restore() const {
            for (const auto& r : Restores)
                r();
        }

      private:
        std::vector<std::function<void()>> Restores;
    };
    Kept KeptSettings, KeptInput;

    void KeepAsStarted() {
        KeptSettings = KeptInput = Kept{};
        KeptSettings.Keep([s = Settings] { UseSettingsValues(s); });
        KeptSettings.Keep([on = SoundEnabled] { SetSoundEnabled(on); });
        KeptInput.Keep([i = Input] { UseInputValues(i); });
        KeptInput.Keep([world = ListedBy(WorldScene), icons = ListedBy(IconScene)] {
            OnePaint paint; // the lists as a paint leaves them
            world.ListIn(paint.World());
            icons.ListIn(paint.Icons());
        });
        KeptInput.Keep([h = Player.Heading, p = Player.Pitch] {
            SetHeading(h);
            SetPitch(p);
        });
        KeptInput.Keep([grid = Land.LandGrid] {
            for (int x = 0; x < GridSize; ++x)
                for (int z = 0; z < GridSize; ++z)
                    ChangeCell(x, z) = grid[size_t(x)][size_t(z)];
        });
    }

    // A scene's list of polygons, as its last render left it.
    struct PolygonList {
        std::vector<ScreenPolygon> Polygons;
        int32_t Capacity = 0, Count = -1;
        void ListIn(Scene& scene) const {
            scene.Polygons = Polygons;
            scene.PolygonCapacity = Capacity;
            scene.PolygonCount = Count;
        }
    };
    static PolygonList ListedBy(const Scene& scene) {
        return PolygonList{scene.Polygons, scene.PolygonCapacity, scene.PolygonCount};
    }

    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(Dir / name, std::ios::binary) << text;
    }
    std::string ReadFile(const std::string& name) {
        std::ifstream in(Dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};
