#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "engine/frame_buffer.h"
#include "engine/scene.h"
#include "engine/textures.h"
#include "png_writer.h"
#include "shell/models.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/one_paint.h"
#include "support/situations.h"
#include "world/game_frame.h"
#include "world/game_input.h"
#include "world/generation.h"
#include "world/land_grid.h"
#include "world/player_eye.h"
#include "world/steps.h"
#include "world_fixture.h"

namespace fs = std::filesystem;

namespace {

// The game's own data, as the forge wrote it; the view of landscape 0 from
// its start is compared against a recorded hash of its pixels.
class View : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        data = VANTOR_DATA_DIR;
        if (!fs::exists(data / "Texture.Def"))
            GTEST_SKIP() << "no forged data in " << data;
        savedDir = fs::current_path();
        fs::current_path(data);
    }
    void TearDown() override {
        if (!savedDir.empty())
            fs::current_path(savedDir);
        WorldTest::TearDown();
    }

    // Everything start-up loads that the view draws, then landscape 0 and
    // one game frame.
    const FrameBuffer& DrawStartView(int width, int height, bool textures,
                                     const std::function<void()>& prepare = {}) {
        SetRenderResolution(width, height, StatePalette());
        LoadWorldTextures("Texture.Def");
        DerivePaletteBank();
        LoadAllModels();
        SetTexturesOn(textures);
        SetSkyTextureOn(textures);
        LoadSkyModel();
        SetDifficulty(2);
        SetStereoOn(0);
        SetMapShown(true);
        SetIconBarShown(true);
        SetPointer(-100, -100);
        SetHudSpins(0, 0, 0);
        TurnSphereTo(0);
        PaintClockAt(100000, 30);
        SetDrainClock(Clock.LastPaintTick, Counters.DrainTick);
        GenerateLandscape(0, true);
        if (prepare)
            prepare();
        RunToEnd(GameFrame(OnePaint(), true));
        return FrameBuffers[0];
    }

    fs::path data, savedDir;
};

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

std::string HashText(const std::vector<uint8_t>& pixels) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(Fnv1a(pixels)));
    return text;
}

// Recorded hashes live beside this file, one "name 0x..." line each, with
// the hash of the data they were drawn from. Run with VANTOR_REBASELINE=1 to
// record the pictures drawn now (after looking at the PNGs they come from).
// When the forge has changed the data since, the pictures cannot match and
// the comparison is skipped with a note.
fs::path GoldenFile() {
    return fs::path(__FILE__).parent_path() / "golden" / "view_hashes.txt";
}

// The files the view is drawn from: the texture definitions and images, the
// landscape's objects, the sky and the icon bar (not the screens' digits,
// words and pages, nor the title picture).
bool ViewUses(const std::string& lowerName) {
    static const char* const Models[] = {
        "sky.3do",      "skyt.3do",  "create.3do",   "stars.3do",  "sphere.3do",  "arbre.3do",
        "colonne.3do",  "robot.3do", "ostrel.3do",   "meanie.3do", "fleche.3do",  "arbreint.3do",
        "colonint.3do", "vie.3do",   "vieplus.3do",  "flash.3do",  "fourche.3do", "roboint.3do",
        "turn.3do",     "oeil.3do",  "halfoeil.3do", "ecrin1.3do", "ecrin2.3do"};
    for (const char* m : Models) {
        if (lowerName == m)
            return true;
    }
    bool pcx = lowerName.size() > 4 && lowerName.compare(lowerName.size() - 4, 4, ".pcx") == 0;
    return lowerName == "texture.def" || (pcx && lowerName != "intro.pcx");
}

// The hash of every file the view is drawn from.
std::string DataHash(const fs::path& data) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(data)) {
        if (!e.is_regular_file())
            continue;
        std::string name = e.path().filename().string();
        for (char& ch : name)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (ViewUses(name))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<uint8_t> all;
    for (const fs::path& f : files) {
        std::string name = fs::relative(f, data).generic_string();
        all.insert(all.end(), name.begin(), name.end());
        std::ifstream in(f, std::ios::binary);
        all.insert(all.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return HashText(all);
}

std::map<std::string, std::string> ReadGolden() {
    std::map<std::string, std::string> out;
    std::ifstream in(GoldenFile());
    std::string name, hash;
    while (in >> name >> hash)
        out[name] = hash;
    return out;
}

void WriteGolden(const std::map<std::string, std::string>& hashes) {
    fs::create_directories(GoldenFile().parent_path());
    std::ofstream out(GoldenFile());
    for (const auto& [name, hash] : hashes)
        out << name << " " << hash << "\n";
}

TEST_F(View, LandscapeZeroFromItsStart) {
    struct Case {
        const char* name;
        bool textures;
    };
    const Case cases[] = {{"flat_320x240", false}, {"textured_320x240", true}};
    std::map<std::string, std::string> golden = ReadGolden();
    bool rebaseline = std::getenv("VANTOR_REBASELINE") != nullptr;
    std::string dataHash = DataHash(data);
    bool sameData = golden["data"] == dataHash;
    if (rebaseline)
        golden["data"] = dataHash;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameBuffer& fb = DrawStartView(320, 240, c.textures);
        std::string png =
            (data.parent_path() / ("world_view_" + std::string(c.name) + ".png")).string();
        EXPECT_TRUE(png::Write(png, fb, DisplayPalette)) << png;
        std::set<uint8_t> colours(fb.Pixels().begin(), fb.Pixels().end());
        EXPECT_GT(colours.size(), 8u) << "a view of a few colours only: " << png;
        std::string hash = HashText(fb.Pixels());
        // The same frame drawn again is the same picture.
        EXPECT_EQ(HashText(DrawStartView(320, 240, c.textures).Pixels()), hash);
        if (rebaseline) {
            golden[c.name] = hash;
        } else if (!sameData) {
            std::printf("the data changed since the %s picture was recorded: look at %s and run "
                        "with VANTOR_REBASELINE=1\n",
                        c.name, png.c_str());
        } else {
            ASSERT_TRUE(golden.count(c.name))
                << "no recorded hash; look at " << png << " and run with VANTOR_REBASELINE=1";
            EXPECT_EQ(hash, golden[c.name]) << "the picture changed: look at " << png;
        }
    }
    if (rebaseline) {
        WriteGolden(golden);
    } else if (!sameData) {
        GTEST_SKIP() << "data changed since the pictures were recorded";
    }
}

// The larger pictures are only written, for looking at.
TEST_F(View, LargerPicturesForLooking) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"start", {}},
        {"across", [] { SetHeading(8192); }},
        // A square selected ahead, more energy than the display's forty
        // units, and the icons that go with them.
        {"selected",
         [] {
             SetHeading(8192);
             SelectSquare(SquareRef{PlayerSquareX() + 2, PlayerSquareZ()});
             SetEnergy(45);
         }},
    };
    for (const Case& c : cases) {
        const FrameBuffer& fb = DrawStartView(640, 480, true, c.prepare);
        std::string png =
            (data.parent_path() / ("world_view_640_" + std::string(c.name) + ".png")).string();
        EXPECT_TRUE(png::Write(png, fb, DisplayPalette)) << png;
    }
    SelectSquare(SquareRef{});
}

} // namespace
