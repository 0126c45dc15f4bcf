// The forge's writers and mesh builders, checked against the game's readers.
// The forge is a program of its own, so its few source files are built into
// this test directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// NOLINTBEGIN(bugprone-suspicious-include): built in on purpose, as said above
#include "../../forge/font.cpp"
#include "../../forge/forge_io.cpp"
#include "../../forge/mesh.cpp"
#include "../../forge/pcx.cpp"
#include "../../forge/sound/announcements.cpp"
#include "../../forge/sound/speech.cpp"
#include "../../forge/sound/synth.cpp"
#include "../../forge/sound/voices.cpp"
// NOLINTEND(bugprone-suspicious-include)
#include "engine/model3d.h"
#include "engine/textures.h"

namespace fs = std::filesystem;

namespace {
// Three planes of 256 entries, one after another. Each plane runs differently, so planes swapped
// on the way through the file would show: entry 200 holds 200, 55 and 100.
PlanarPalette RampPalette() {
    PlanarPalette p{};
    for (int i = 0; i < 256; ++i)
        p[i] = uint8_t(i), p[256 + i] = uint8_t(255 - i), p[512 + i] = uint8_t(i / 2);
    return p;
}

// The pixel rule is a plain function pointer, so the lambdas handed in cannot capture anything;
// each pixel must follow from its x and y alone.
Picture Filled(int w, int h, uint8_t (*pixel)(int x, int y)) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.At(x, y) = pixel(x, y);
    return p;
}

// Directed edges walked more or less often than once, or not matched by
// their reverse: zero for a closed skin.
int OpenEdges(const Mesh& m) {
    std::map<std::pair<int, int>, int> edges;
    for (const Face& f : m.Faces) {
        int v[3] = {f.V0, f.V1, f.V2};
        for (int k = 0; k < 3; ++k)
            ++edges[{v[k], v[(k + 1) % 3]}];
    }
    int bad = 0;
    // In a closed skin two faces share each edge and walk it in opposite directions, so (a, b) and
    // (b, a) must both occur exactly once. A lone triangle gives 3, as none of its edges has a
    // reverse. An edge walked twice spoils its reverse as well, so both are counted.
    for (const auto& [e, n] : edges) {
        auto back = edges.find({e.second, e.first});
        if (n != 1 || back == edges.end() || back->second != 1)
            ++bad;
    }
    return bad;
}

// Positive for a skin wound outward under the engine's front-face rule.
double Volume(const Mesh& m) {
    double v = 0;
    for (const Face& f : m.Faces) {
        const auto& a = m.Vertices[f.V0];
        const auto& b = m.Vertices[f.V1];
        const auto& c = m.Vertices[f.V2];
        // Adds the signed volume of the tetrahedron between the origin and the face; corners
        // (1,0,0), (0,1,0), (0,0,1) give 1/6. The sum does not depend on where the origin lies
        // only if the skin is closed, so OpenEdges has to be zero for the sign to mean anything.
        // Converting to double before multiplying keeps large coordinates from overflowing int.
        v += (double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
              double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
              double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0])) /
             6;
    }
    return v;
}
} // namespace

TEST(ForgePcx, PicturesComeBackPixelForPixel) {
    struct Case {
        const char* Name;
        Picture Pixels;
    };
    // PCX packs runs of up to 63 equal bytes, and a byte of 192 or more is read as a run count. A
    // single pixel of 200 must therefore be written as a run of one, the second case crosses that
    // border with values from 190 to 198, and a row of 130 equal pixels needs at least three runs
    // (63 + 63 + 4).
    const Case cases[] = {
        {"one pixel above the run marker", Filled(1, 1, [](int, int) -> uint8_t { return 200; })},
        {"odd width, no padding",
         Filled(5, 3, [](int x, int y) -> uint8_t { return uint8_t(x * y + 190); })},
        {"a row longer than one run",
         Filled(130, 2, [](int, int y) -> uint8_t { return uint8_t(7 + y); })},
        {"every value, marker bytes included",
         Filled(256, 1, [](int x, int) -> uint8_t { return uint8_t(x); })},
        {"runs broken at row ends",
         Filled(64, 4, [](int x, int y) -> uint8_t { return x < 60 ? 0 : uint8_t(255 - y); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> bytes = EncodePcx(c.Pixels, RampPalette());
        PcxImage image;
        std::string error;
        // A fatal check, because the pixels and palette compared below mean nothing after a failed
        // decode.
        ASSERT_TRUE(DecodePcx(std::string(bytes.begin(), bytes.end()), image, error, c.Pixels.Width,
                              c.Pixels.Height))
            << error;
        EXPECT_EQ(image.Pixels, c.Pixels.Pixels);
        EXPECT_TRUE(image.Palette == RampPalette());
    }
}

TEST(ForgeModelFile, MeshesComeBackThroughTheLoader) {
    Mesh m;
    // The last vertex holds both ends of the int range, so a coordinate narrowed on the way would
    // come back changed. The smallest int is written as a subtraction because 2147483648 does not
    // fit an int literal.
    m.Vertices = {{-70000, 5, 0}, {1, -2, 3}, {2147483647, 0, -2147483647 - 1}};
    m.Triangle(0, 1, 2, 200, 3, 0, 1);
    // The same corners in reverse, with other values in each remaining place, so faces mixed up or
    // fields swapped cannot compare equal.
    m.Triangle(2, 1, 0, 101, 0, 1, 0);
    // The process id keeps test programs running at the same time from writing the same file.
    fs::path file =
        fs::temp_directory_path() / ("vantor-forge-model-" + std::to_string(::getpid()) + ".3do");
    {
        std::vector<uint8_t> bytes = EncodeModel(m);
        // 4 bytes up front, 12 for each vertex and 14 for each face: 4 + 36 + 28 = 68.
        ASSERT_EQ(bytes.size(), 4u + 12 * 3 + 14 * 2);
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        // Closing flushes the buffered bytes; the loader opens the file by name and could
        // otherwise find it short.
        std::fclose(f);
    }
    ModelVar loaded;
    LoadModel(file.string(), loaded);
    fs::remove(file);
    ASSERT_TRUE(loaded);
    // The loader keeps the highest index, not the count: three vertices give 2 and two faces give
    // 1.
    ASSERT_EQ(loaded->LastVertex, 2);
    ASSERT_EQ(loaded->LastFace, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded->Xs[i], m.Vertices[i][0]);
        EXPECT_EQ(loaded->Ys[i], m.Vertices[i][1]);
        EXPECT_EQ(loaded->Zs[i], m.Vertices[i][2]);
    }
    for (int i = 0; i < 2; ++i) {
        const Face &a = loaded->Faces[i], &b = m.Faces[i];
        EXPECT_EQ(std::vector<int>({a.V0, a.V1, a.V2, a.Texture, a.Mirror, a.TwoSided, a.Kind}),
                  std::vector<int>({b.V0, b.V1, b.V2, b.Texture, b.Mirror, b.TwoSided, b.Kind}));
    }
}

TEST(ForgeModelFile, EmptyOrOversizedMeshesAreRefused) {
    Mesh empty;
    EXPECT_THROW(EncodeModel(empty), std::runtime_error);
    Mesh huge;
    // One vertex more than a 16-bit index can number (0 to 65535). The valid triangle added next
    // makes sure the mesh is not refused merely for having no faces.
    huge.Vertices.resize(65537, {0, 0, 0});
    huge.Triangle(0, 1, 2, 1);
    EXPECT_THROW(EncodeModel(huge), std::runtime_error);
}

TEST(ForgeMeshBuilders, EveryPartIsClosedAndWoundOutward) {
    struct Case {
        const char* Name;
        void (*Build)(Mesh&);
    };
    const Case cases[] = {
        {"box",
         [](Mesh& m) {
             AddBox(m, {-10, 0, -20}, {30, 40, 5}, 1);
         }},
        {"box turned and moved",
         [](Mesh& m) {
             // The placement is set before the builder is called so that it applies to the box.
             // The loop below makes a new mesh for each case, so it does not carry over to the
             // next one.
             m.At = Place{{100, -50, 7}, 30, 20, 10, 2};
             AddBox(m, {-10, 0, -20}, {30, 40, 5}, 1);
         }},
        {"lathe with pointed ends",
         [](Mesh& m) {
             AddLathe(m, {{0, 0}, {50, 20}, {30, 60}, {0, 90}}, 7, {1, 2}, 3);
         }},
        {"lathe with flat ends",
         [](Mesh& m) {
             AddLathe(m, {{40, 0}, {40, 30}}, 5, {1}, 2, 45, 4);
         }},
        {"prism from a clockwise outline",
         [](Mesh& m) {
             AddPrism(m, {{0, 10}, {10, 0}, {0, -10}, {-10, 0}}, -5, 5, 1, 2, 3);
         }},
        {"prism from an anticlockwise outline",
         [](Mesh& m) {
             // The same diamond as in the case before, listed the other way round; both orders
             // must end up wound outward.
             AddPrism(m, {{-10, 0}, {0, -10}, {10, 0}, {0, 10}}, -5, 5, 1, 2, 3);
         }},
        {"cone with its base either way",
         [](Mesh& m) {
             AddCone(m, {{0, 0, 0}, {40, 0, 0}, {40, 0, 40}}, {20, 50, 20}, 1, 2);
             // Base order and apex are both flipped. The two cones are equally large, so if just
             // one were wound inward their volumes would cancel to zero and the check for a
             // positive volume would fail.
             AddCone(m, {{40, 0, 40}, {40, 0, 0}, {0, 0, 0}}, {20, -50, 20}, 1, 2);
         }},
        {"octahedron",
         [](Mesh& m) {
             AddOctahedron(m, {5, 5, 5}, 20, 30, 1);
         }},
        {"gridded box",
         [](Mesh& m) {
             AddGridBox(m, {0, 10, 30}, {0, 5, 6, 20}, {-4, 0, 4},
                        [](int, int, int) -> uint16_t { return 9; });
         }},
        {"pixel art without corner contacts",
         [](Mesh& m) {
             // Cells that met only at a corner, sharing its vertices, would have four faces
             // walking one edge, which OpenEdges reports. This drawing therefore joins all its
             // diagonal neighbours through a filled cell.
             AddPixelArt(m, {"##  ", "#  #", "####"}, {{'#', 1}}, 10, 8, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Mesh m;
        c.Build(m);
        // A mesh without faces has no edges to be open, so it would pass the next check unbuilt.
        ASSERT_FALSE(m.Faces.empty());
        EXPECT_EQ(OpenEdges(m), 0);
        EXPECT_GT(Volume(m), 0);
    }
}

// OpenEdges and Volume cannot catch this case. With a and b as one index, the edge from a to
// itself is its own reverse, the other two edges match each other, and the triangle adds no
// volume.
TEST(ForgeMeshBuilders, RoundingThatFoldsATriangleDropsIt) {
    Mesh m;
    int a = m.Vertex({0, 0, 0}), b = m.Vertex({0.2, 0, 0}), c = m.Vertex({5, 5, 0});
    m.Triangle(a, b, c, 1); // a and b round to the same vertex
    EXPECT_TRUE(m.Faces.empty());
}

// Each announcement's words stand clearly in front of its own bed of bells
// and pads: over the span the voice speaks, the voice is at least 8 dB
// louder than the bed under it.
TEST(ForgedAnnouncements, TheVoiceIsInFrontOfItsBed) {
    using synth::Announcement;
    for (Announcement a :
         {Announcement::Welcome, Announcement::Congratulations, Announcement::GameOver,
          Announcement::Arena, Announcement::LevelCleared}) {
        const synth::AnnouncementLayers layers = synth::MakeAnnouncementLayers(a);
        // Skipping returns from the whole test, so the announcements after the first one without
        // speech are not measured either.
        if (!layers.Spoken)
            GTEST_SKIP() << "no speech synthesiser";
        const double ratioDb = synth::VoiceOverBedDb(layers);
        std::printf("announcement %d: voice %.1f dB over its bed\n", int(a), ratioDb);
        // 8 dB is about 2.5 times the amplitude.
        EXPECT_GE(ratioDb, 8.0) << int(a);
    }
}
