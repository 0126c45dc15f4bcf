// The icon bar: eight action icons, their frames, the eye and the energy display.
// Icons spin about all three axes, so each is a closed solid; the icon scene
// has no textures, so every face is flat-coloured.
#include <cmath>

#include "models.h"
#include "palette.h"

namespace {
constexpr double Pi = 3.14159265358979323846;

// A world model shrunk to icon size, centred on the origin.
Mesh Miniature(const std::string& file, double scale, double height) {
    Mesh m;
    for (const NamedModel& n : WorldModels())
        if (n.File == file) {
            m.At = Place{{0, -height * scale / 2, 0}, 0, 0, 0, scale};
            m.Append(n.Model);
        }
    m.At = Place{};
    return m;
}

// Transfer: an arrow flying into the next body.
Mesh Arrow() {
    Mesh m;
    AddBox(m, {-84, -15, -15}, {16, 15, 15}, Shade(Cyan, 12), Shade(Cyan, 15), Shade(Cyan, 9));
    AddCone(m, {{16, 42, -42}, {16, 42, 42}, {16, -42, 42}, {16, -42, -42}}, {86, 0, 0}, Full(Cyan),
            Shade(Cyan, 9));
    return m;
}

// Hyperspace: a lightning bolt.
Mesh Bolt() {
    Mesh m;
    uint16_t front = Full(Yellow), side = Shade(Gold, 12);
    AddPrism(m, {{-6, 90}, {40, 90}, {10, 12}, {-34, 12}}, -15, 15, front, side, front);
    AddPrism(m, {{-34, 16}, {32, 16}, {32, -2}, {-34, -2}}, -15, 15, front, side, front);
    AddPrism(m, {{-2, 4}, {32, 4}, {-30, -90}}, -15, 15, front, side, front);
    return m;
}

// Absorb: the fork that takes things up.
Mesh Fork() {
    Mesh m;
    uint16_t metal = Shade(Orange, 14), dark = Shade(Orange, 9);
    AddBox(m, {-10, -92, -10}, {10, 12, 10}, Shade(Earth, 11), Shade(Earth, 13), dark);
    AddBox(m, {-54, 12, -12}, {54, 28, 12}, metal, Full(Orange), dark);
    for (int i = -1; i <= 1; ++i) {
        double x = 42.0 * i;
        AddBox(m, {x - 8, 28, -8}, {x + 8, 66, 8}, metal, metal, dark);
        AddCone(m, {{x - 8, 66, -8}, {x + 8, 66, -8}, {x + 8, 66, 8}, {x - 8, 66, 8}}, {x, 92, 0},
                Full(Orange), dark);
    }
    return m;
}

// U-turn: an arch with an arrowhead turning back down.
Mesh UTurn() {
    Mesh m;
    uint16_t front = Shade(Leaf, 15), side = Shade(Leaf, 10);
    constexpr double In = 40, Out = 68, Cy = 10;
    constexpr int Steps = 8;
    for (int i = 0; i < Steps; ++i) {
        double a0 = Pi * i / Steps, a1 = Pi * (i + 1) / Steps;
        AddPrism(m,
                 {{Out * std::cos(a0), Cy + Out * std::sin(a0)},
                  {Out * std::cos(a1), Cy + Out * std::sin(a1)},
                  {In * std::cos(a1), Cy + In * std::sin(a1)},
                  {In * std::cos(a0), Cy + In * std::sin(a0)}},
                 -14, 14, front, side, front);
    }
    AddPrism(m, {{-Out, Cy}, {-In, Cy}, {-In, -46}, {-Out, -46}}, -14, 14, front, side, front);
    AddPrism(m, {{In - 16, Cy}, {Out + 16, Cy}, {(In + Out) / 2, -62}}, -14, 14, front, side,
             front);
    return m;
}

// The square frame behind an icon; the lit one when the pointer is over it.
Mesh Frame(uint16_t face, uint16_t edge) {
    Mesh m;
    constexpr double O = 145, I = 118, D = 8;
    AddBox(m, {-O, I, -D}, {O, O, D}, face, edge, edge);
    AddBox(m, {-O, -O, -D}, {O, -I, D}, face, edge, edge);
    AddBox(m, {-O, -I, -D}, {-I, I, D}, face, edge, edge);
    AddBox(m, {I, -I, -D}, {O, I, D}, face, edge, edge);
    return m;
}

// The eye, drawn as pixels of one solid piece: iris and pupil are cells of
// the eye itself, not pieces laid in front of it, which the painter's sort
// could bury and perspective would slide off centre. The half eye has its
// upper lid down.
Mesh Eye(bool half) {
    Mesh m;
    std::vector<std::string> open = {
        "    WWWWW    ", "  WWWCCCWWW  ", " WWWCCPCCWWW ", "WWWWCPPPCWWWW",
        " WWWCCPCCWWW ", "  WWWCCCWWW  ", "    WWWWW    ",
    };
    if (half)
        open = {
            "    LLLLL    ", "  LLLLLLLLL  ", " LLLLLLLLLLL ", "WWWWCPPPCWWWW",
            " WWWCCPCCWWW ", "  WWWCCCWWW  ", "    WWWWW    ",
        };
    AddPixelArt(m, open,
                {{'W', Shade(Grey, 16)},
                 {'C', Shade(Cyan, 13)},
                 {'P', Shade(Grey, 1)},
                 {'L', Shade(Steel, 9)}},
                15, 16, Shade(Grey, 9));
    return m;
}

// One triangle per unit of energy, in display order: rows of ten from the
// top left. The display is drawn turned half round, so the model is built
// mirrored (x and z negated) and faces +z.
Mesh Energy() {
    Mesh m;
    const uint16_t rows[4] = {Shade(Leaf, 16), Full(Cyan), Full(Yellow), Full(Orange)};
    for (int i = 0; i < 40; ++i) {
        const int row = i / 10, column = i % 10;
        double x = 50.0 * column - 225, y = 67 - 45.0 * row;
        int a = m.Vertex({-x, y + 19, 0});
        int b = m.Vertex({-(x + 19), y - 18, 0});
        int c = m.Vertex({-(x - 19), y - 18, 0});
        m.Triangle(a, b, c, rows[row]);
    }
    return m;
}

// "More than forty": a plus sign to the left of the display.
Mesh EnergyPlus() {
    Mesh m;
    AddBox(m, {-330, -8, -8}, {-274, 8, 8}, Full(Yellow));
    AddBox(m, {-310, -28, -8}, {-294, 28, 8}, Full(Yellow));
    return m;
}
} // namespace

std::vector<NamedModel> IconModels() {
    return {{"arbreint.3do", Miniature("arbre.3do", 0.64, 256)},
            {"fleche.3do", Arrow()},
            {"colonint.3do", Miniature("colonne.3do", 0.5, 256)},
            {"ecrin1.3do", Frame(Shade(Steel, 9), Shade(Steel, 6))},
            {"ecrin2.3do", Frame(Full(Yellow), Shade(Orange, 12))},
            {"vie.3do", Energy()},
            {"viePlus.3do", EnergyPlus()},
            {"flash.3do", Bolt()},
            {"fourche.3do", Fork()},
            {"roboint.3do", Miniature("robot.3do", 0.64, 256)},
            {"turn.3do", UTurn()},
            {"oeil.3do", Eye(false)},
            {"halfoeil.3do", Eye(true)}};
}
