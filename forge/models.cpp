// The things that stand on the landscape, the effects drawn there and the two skies.
#include "models.h"

#include <cmath>

#include "forge.h"
#include "images.h"
#include "palette.h"

namespace {
constexpr double Pi = 3.14159265358979323846;

// A stack block fills its square exactly: 256 on every side, the top and
// bottom edges chamfered so a stack reads as blocks rather than a pillar.
Mesh Block() {
    Mesh m;
    double r = 128 * std::sqrt(2.0), c = 10 * std::sqrt(2.0);
    AddLathe(m, {{r - c, 0}, {r, 10}, {r, 246}, {r - c, 256}}, 4,
             {Shade(Steel, 9), Shade(Steel, 14), Shade(Grey, 15)}, Shade(Steel, 12), 45);
    return m;
}

// A fir of three tiers on a short trunk, 256 tall.
Mesh Tree() {
    Mesh m;
    AddLathe(m, {{17, 0}, {13, 96}}, 8, {Shade(Earth, 8)}, Shade(Earth, 6));
    AddLathe(m, {{96, 56}, {0, 150}}, 10, {Shade(Leaf, 11)}, Shade(Leaf, 7), 0, Shade(Leaf, 12));
    AddLathe(m, {{78, 118}, {0, 206}}, 10, {Shade(Leaf, 13)}, Shade(Leaf, 8), 18, Shade(Leaf, 14));
    AddLathe(m, {{56, 176}, {0, 256}}, 10, {Shade(Leaf, 15)}, Shade(Leaf, 9), 0, Shade(Leaf, 16));
    return m;
}

// A robot, 256 tall, facing +z: visor and chest lamp on its front.
Mesh Robot() {
    Mesh m;
    uint16_t steel = Shade(Steel, 11), dark = Shade(Steel, 7);
    AddBox(m, {-56, 0, -24}, {-16, 92, 24}, dark, steel, dark);
    AddBox(m, {16, 0, -24}, {56, 92, 24}, dark, steel, dark);
    AddGridBox(m, {-64, -18, 18, 64}, {92, 132, 162, 188}, {-38, 38}, [](int side, int i, int j) {
        if (side == BackSide && i == 1 && j == 1)
            return Full(Yellow);
        return side == TopSide      ? Shade(Cyan, 13)
               : side == BottomSide ? Shade(Steel, 7)
                                    : Shade(Cyan, 11);
    });
    AddBox(m, {-86, 104, -18}, {-64, 180, 18}, steel, steel, steel);
    AddBox(m, {64, 104, -18}, {86, 180, 18}, steel, steel, steel);
    AddBox(m, {-14, 188, -14}, {14, 198, 14}, dark);
    AddGridBox(m, {-42, -32, 32, 42}, {198, 218, 238, 256}, {-38, 38}, [](int side, int i, int j) {
        if (side == BackSide && i == 1 && j == 1)
            return Full(Red);
        return side == TopSide ? Shade(Grey, 15) : Shade(Steel, 14);
    });
    return m;
}

// The watcher: a robed figure on a round foot, its face (two red eyes and a
// mouth) on its -z side, where its heading looks.
Mesh Enemy() {
    Mesh m;
    AddLathe(m, {{92, 0}, {92, 22}, {62, 40}}, 12, {Shade(Steel, 8), Shade(Steel, 10)},
             Shade(Steel, 6));
    AddLathe(m, {{62, 40}, {50, 150}, {44, 206}}, 12, {Shade(Violet, 10), Shade(Violet, 12)},
             Shade(Violet, 8), 15, Shade(Violet, 9));
    AddLathe(m, {{44, 200}, {78, 214}, {70, 232}, {30, 240}}, 12,
             {Shade(Violet, 13), Shade(Violet, 14), Shade(Violet, 11)}, Shade(Violet, 8), 15);
    AddGridBox(m, {-48, -36, -12, 12, 36, 48}, {236, 250, 258, 272, 292, 316}, {-44, 44},
               [](int side, int i, int j) {
                   if (side == FrontSide && j == 3 && (i == 1 || i == 3))
                       return Full(Red);
                   if (side == FrontSide && j == 1 && i == 2)
                       return Shade(Grey, 3);
                   return side == TopSide ? Shade(Grey, 14) : Shade(Grey, 12);
               });
    AddCone(m, {{-52, 316, -48}, {52, 316, -48}, {52, 316, 48}, {-52, 316, 48}}, {0, 352, 6},
            Shade(Violet, 12), Shade(Violet, 6));
    return m;
}

// The Ostrel's sphere, striped so its spin shows; drawn 196 above the
// enemy's foot, so it floats over the hood.
Mesh Sphere() {
    Mesh m;
    std::vector<Ring> rings;
    for (int i = 0; i <= 8; ++i) {
        double a = (-90 + 22.5 * i) * Pi / 180;
        rings.push_back({40 * std::cos(a), 214 + 40 * std::sin(a)});
    }
    AddLathe(m, rings, 12, {Full(Gold)}, Full(Gold), 0, Shade(Orange, 13));
    return m;
}

// The meanie: a squat spindle with one staring eye on its -z front and two
// horns. The eye stands well out of the body so it is never painted over.
Mesh Meanie() {
    Mesh m;
    AddLathe(m, {{0, 0}, {58, 36}, {72, 110}, {46, 190}, {0, 226}}, 8,
             {Shade(Leaf, 8), Shade(Leaf, 10), Shade(Leaf, 12), Shade(Leaf, 9)}, Shade(Leaf, 6),
             22.5);
    AddGridBox(m, {-30, -10, 10, 30}, {122, 134, 152, 164}, {-98, -50}, [](int side, int i, int j) {
        if (side == FrontSide && i == 1 && j == 1)
            return Full(Red);
        return side == FrontSide ? Full(Yellow) : Shade(Yellow, 11);
    });
    AddCone(m, {{-52, 170, -14}, {-30, 170, -14}, {-30, 170, 14}, {-52, 170, 14}}, {-84, 256, 0},
            Shade(Orange, 12), Shade(Orange, 8));
    AddCone(m, {{30, 170, -14}, {52, 170, -14}, {52, 170, 14}, {30, 170, 14}}, {84, 256, 0},
            Shade(Orange, 12), Shade(Orange, 8));
    return m;
}

// The absorb / create burst: spikes thrown out from the middle of the
// object's place, with a bright core.
Mesh Effect() {
    Mesh m;
    AddOctahedron(m, {0, 128, 0}, 46, 60, Full(Yellow));
    for (int i = 0; i < 10; ++i) {
        double yaw = i * 137.5 * Pi / 180, rise = ((i % 5) - 2) * 0.45;
        V3 dir = {std::cos(yaw) * std::cos(rise), std::sin(rise), std::sin(yaw) * std::cos(rise)};
        V3 side = {-std::sin(yaw), 0, std::cos(yaw)};
        V3 up = {-std::cos(yaw) * std::sin(rise), std::cos(rise), -std::sin(yaw) * std::sin(rise)};
        V3 c = V3{0, 128, 0} + dir * 30;
        AddCone(m, {c + side * 14, c + up * 14, c - side * 14, c - up * 14},
                V3{0, 128, 0} + dir * 150, i & 1 ? Full(Orange) : Shade(Yellow, 14),
                Shade(Orange, 10));
    }
    return m;
}

// What an enemy fully sees: a ring of little stars over the stack top.
Mesh Stars() {
    Mesh m;
    for (int i = 0; i < 6; ++i) {
        double a = i * Pi / 3;
        AddOctahedron(m, {96 * std::cos(a), 292, 96 * std::sin(a)}, 16, 28, Full(Yellow));
    }
    return m;
}

// The sky dome round the camera, seen from inside. Radius 300 keeps it well
// inside the smallest light the game gives it, so the sky never goes dark.
struct Band {
    double From, To; // elevation in degrees
    uint16_t Look;   // colour, or texture number when textured
};

Mesh SkyDome(const std::vector<Band>& bands, bool textured) {
    constexpr double R = 300;
    constexpr int Segments = 16;
    Mesh m;
    auto point = [&](double azimuth, double elevation) {
        double a = azimuth * Pi / 180, e = elevation * Pi / 180;
        return m.Vertex(
            {R * std::cos(e) * std::cos(a), R * std::sin(e), R * std::cos(e) * std::sin(a)});
    };
    for (const Band& b : bands)
        for (int s = 0; s < Segments; ++s) {
            double a0 = 360.0 * s / Segments, a1 = 360.0 * (s + 1) / Segments;
            // From inside, growing azimuth runs to the left.
            int tl = point(a1, b.To), tr = point(a0, b.To), br = point(a0, b.From),
                bl = point(a1, b.From);
            if (textured) {
                m.TexturedQuad(tl, tr, br, bl, b.Look);
            } else {
                m.Triangle(tl, tr, br, b.Look);
                m.Triangle(br, bl, tl, b.Look);
            }
        }
    return m;
}

Mesh FlatSky() {
    return SkyDome({{-90, -30, Shade(Steel, 2)},
                    {-30, -6, Shade(Steel, 3)},
                    {-6, 0, Shade(Orange, 9)},
                    {0, 5, Shade(Orange, 14)},
                    {5, 11, Shade(Sky, 15)},
                    {11, 20, Shade(Sky, 13)},
                    {20, 34, Shade(Sky, 11)},
                    {34, 52, Shade(Blue, 11)},
                    {52, 70, Shade(Blue, 9)},
                    {70, 90, Shade(Blue, 7)}},
                   false);
}

Mesh TexturedSky() {
    return SkyDome({{-90, -20, SkyTexture + 3},
                    {-20, 0, SkyTexture + 3},
                    {0, 16, SkyTexture + 2},
                    {16, 48, SkyTexture + 1},
                    {48, 90, SkyTexture}},
                   true);
}
} // namespace

std::vector<NamedModel> WorldModels() {
    return {{"Create.3do", Effect()}, {"Stars.3do", Stars()},      {"Sphere.3do", Sphere()},
            {"Sky.3do", FlatSky()},   {"SkyT.3do", TexturedSky()}, {"arbre.3do", Tree()},
            {"colonne.3do", Block()}, {"robot.3do", Robot()},      {"ostrel.3do", Enemy()},
            {"meanie.3do", Meanie()}};
}

void ForgeModels(const std::filesystem::path& data) {
    for (auto* group : {&WorldModels, &IconModels, &ScreenModels})
        for (const NamedModel& n : (*group)())
            WriteModel(data, n.File, n.Model);
}
