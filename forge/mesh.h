#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/model3d.h"

// A small mesh builder for the game's models. Coordinates are world units
// with y up; a triangle faces whoever sees its corners in clockwise order,
// which is the engine's rule for a front face. Every builder below makes a
// closed part wound outward, so a solid made of parts passes the same test
// as a single closed shell: each edge is walked once in each direction.
struct V3 {
    double X = 0, Y = 0, Z = 0;
};
inline V3 operator+(V3 a, V3 b) {
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}
inline V3 operator-(V3 a, V3 b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
inline V3 operator*(V3 a, double s) {
    return {a.X * s, a.Y * s, a.Z * s};
}

// Where a part goes: turned by yaw (about y), then pitch (about x), then
// roll (about z), all in degrees, then moved by Offset; scaled first.
struct Place {
    V3 Offset;
    double Yaw = 0, Pitch = 0, Roll = 0;
    double Scale = 1;
    V3 Apply(V3 p) const;
};

struct Mesh {
    std::vector<std::array<int32_t, 3>> Vertices;
    std::vector<Face> Faces;
    Place At; // applied to every vertex added

    // Starts a new part: vertices are shared only within a part, so parts
    // that touch stay separate closed shells.
    void BeginPart() { Shared.clear(); }
    int Vertex(V3 p);
    void Triangle(int a, int b, int c, uint16_t colour, uint16_t kind = 3, uint16_t mirror = 0,
                  uint16_t twoSided = 0);
    // a, b, c, d clockwise as seen from the front.
    void Quad(int a, int b, int c, int d, uint16_t colour);
    // A quad showing one whole texture image: a top-left, b top-right,
    // c bottom-right, d bottom-left as seen from the front.
    void TexturedQuad(int a, int b, int c, int d, uint16_t texture, uint16_t kind = 0);
    void Append(const Mesh& other); // as a separate part, through At

  private:
    std::map<std::array<int32_t, 3>, int> Shared;
};

// Closed parts.
void AddBox(Mesh& m, V3 lo, V3 hi, uint16_t side, uint16_t top, uint16_t bottom);
inline void AddBox(Mesh& m, V3 lo, V3 hi, uint16_t colour) {
    AddBox(m, lo, hi, colour, colour, colour);
}
// A box cut into cells by the given x, y and z planes (each list ascending,
// ends included), every face split the same way its neighbours are, so the
// skin stays closed. colour(side, i, j) colours each cell: side 0 front (-z),
// 1 back (+z), 2 left (-x), 3 right (+x), 4 top, 5 bottom; i runs along x
// (z for the left and right sides), j along y (z for top and bottom).
// Markings are coloured cells rather than decals stuck on a face: the
// painter's sort weighs height with depth, and a decal can sink behind the
// big face it sits on.
enum BoxSide { FrontSide, BackSide, LeftSide, RightSide, TopSide, BottomSide };
void AddGridBox(Mesh& m, const std::vector<double>& xs, const std::vector<double>& ys,
                const std::vector<double>& zs,
                const std::function<uint16_t(int, int, int)>& colour);
// A solid of revolution about the y axis: rings of (radius, y) from the
// bottom up, each ring band in its own colour (colours[i] for the band above
// ring i). Ends of radius 0 become points, others get flat caps.
struct Ring {
    double Radius, Y;
};
void AddLathe(Mesh& m, const std::vector<Ring>& rings, int segments,
              const std::vector<uint16_t>& colours, uint16_t capColour, double startDegrees = 0,
              uint16_t alternate = 0); // alternate: colour of every other segment
// An upright prism: a convex outline in the xy plane pushed from z0 (the
// front, facing -z) to z1 (the back); either winding of the outline will do.
void AddPrism(Mesh& m, const std::vector<std::array<double, 2>>& outline, double z0, double z1,
              uint16_t front, uint16_t side, uint16_t back);
// A pyramid over a convex, planar base of points (either order) to an apex.
void AddCone(Mesh& m, const std::vector<V3>& base, V3 apex, uint16_t side, uint16_t bottom);
void AddOctahedron(Mesh& m, V3 centre, double radius, double height, uint16_t colour);

// A picture of coloured pixels made solid, centred on x and y, front face at
// z = -depth / 2: each character of rows that colours maps is a cube of ink
// (its front and back in that colour, its sides in side); others are air.
void AddPixelArt(Mesh& m, const std::vector<std::string>& rows,
                 const std::map<char, uint16_t>& colours, double pixel, double depth,
                 uint16_t side);
// Pixel text made solid: each font pixel a cube of the given size and depth,
// faces only where ink meets air, so the letters are one closed skin.
// Centred on x and y; the front face at z = -depth / 2.
void AddSolidText(Mesh& m, const std::string& text, double pixel, double depth, uint16_t front,
                  uint16_t side);
// Flat, two-sided lettering for long texts: the ink of each glyph as few
// rectangles as possible, at z; top-left of the text at (x, y).
void AddFlatText(Mesh& m, const std::string& text, double x, double y, double z, double pixel,
                 uint16_t colour);

// The .3do bytes of a mesh; throws if it does not fit the format.
std::vector<uint8_t> EncodeModel(const Mesh& m);
void WriteModel(const std::filesystem::path& data, const std::string& name, const Mesh& m);
