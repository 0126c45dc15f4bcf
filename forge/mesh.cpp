/*
 * Builds triangle meshes out of simple solids and turns a finished mesh into .3do bytes. The shape
 * functions compute corner points in local coordinates and hand them to Mesh::Vertex, which places
 * them through At, rounds them to whole units and returns an index; Triangle and Quad then join
 * those indices into faces. Shared remembers the points of the current part, and BeginPart empties
 * it so that touching shapes keep their own vertices. At therefore has to be set before a shape is
 * added, because it is baked into the coordinates. WriteModel encodes the result and passes it on
 * for writing.
 */
#include "mesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "font.h"
#include "forge_io.h"

namespace {
constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;

// The three turns are not interchangeable, since each works on the result of the one before. As
// for signs, a yaw of 90 takes +z to +x, a pitch of 90 takes +y to +z, and a roll of 90 takes +x
// to +y.
V3 Turn(V3 p, double yaw, double pitch, double roll) {
    double cy = std::cos(yaw * DegreesToRadians), sy = std::sin(yaw * DegreesToRadians);
    p = {p.X * cy + p.Z * sy, p.Y, -p.X * sy + p.Z * cy};
    double cp = std::cos(pitch * DegreesToRadians), sp = std::sin(pitch * DegreesToRadians);
    p = {p.X, p.Y * cp - p.Z * sp, p.Y * sp + p.Z * cp};
    double cr = std::cos(roll * DegreesToRadians), sr = std::sin(roll * DegreesToRadians);
    return {p.X * cr - p.Y * sr, p.X * sr + p.Y * cr, p.Z};
}
} // namespace

// Offset is added last, so it is neither scaled nor turned and must be given in final units.
// Miniature relies on this: with scale 0.64 and height 256 it passes -81.92, which brings y = 256
// to 163.84 - 81.92 = 81.92.
V3 Place::Apply(V3 p) const {
    return Turn(p * Scale, Yaw, Pitch, Roll) + Offset;
}

// Returns the index of an existing vertex when the placed and rounded point was already added in
// this part. Shapes can thus ask for the same corner again and again and still get a connected
// skin.
int Mesh::Vertex(V3 p) {
    V3 q = At.Apply(p);
    std::array<int32_t, 3> v = {static_cast<int32_t>(std::lround(q.X)),
                                static_cast<int32_t>(std::lround(q.Y)),
                                static_cast<int32_t>(std::lround(q.Z))};
    // The lookup uses the rounded point, so corners that differ only by floating-point noise, such
    // as those from sines and cosines, still meet in one vertex.
    auto it = Shared.find(v);
    if (it != Shared.end())
        return it->second;
    Vertices.push_back(v);
    int index = static_cast<int>(Vertices.size()) - 1;
    Shared[v] = index;
    return index;
}

void Mesh::Triangle(int a, int b, int c, uint16_t colour, uint16_t kind, uint16_t mirror,
                    uint16_t twoSided) {
    // Rounding can fold a thin sliver onto itself; such a face has no area
    // and would only confuse the closed-skin bookkeeping.
    if (a == b || b == c || a == c)
        return;
    Face f;
    // Indices above 65535 would wrap here; EncodeModel refuses a mesh with that many vertices, so
    // a wrapped index does not reach a file.
    f.V0 = static_cast<uint16_t>(a);
    f.V1 = static_cast<uint16_t>(b);
    f.V2 = static_cast<uint16_t>(c);
    f.Texture = colour;
    f.Mirror = mirror;
    f.TwoSided = twoSided;
    f.Kind = kind;
    Faces.push_back(f);
}

// Split along the diagonal from a to c. Both halves keep the clockwise order, and they walk the
// diagonal in opposite directions, as a closed skin requires.
void Mesh::Quad(int a, int b, int c, int d, uint16_t colour) {
    Triangle(a, b, c, colour);
    Triangle(c, d, a, colour);
}

void Mesh::TexturedQuad(int a, int b, int c, int d, uint16_t texture, uint16_t kind) {
    // The second triangle is mirrored: it takes the image's opposite
    // corners, so the two halves make one whole picture.
    Triangle(a, b, c, texture, kind, 0);
    Triangle(c, d, a, texture, kind, 1);
}

// The other mesh must not be this one, because the loops grow the very vectors they would be
// reading. Its coordinates are already whole numbers and are rounded a second time after At.
void Mesh::Append(const Mesh& other) {
    // Vertex for vertex, so the other mesh's parts stay apart as they were.
    std::vector<int> map;
    // Bypasses Vertex on purpose: merging equal points here would weld together parts that were
    // separate in the other mesh.
    for (const auto& v : other.Vertices) {
        V3 q = At.Apply({double(v[0]), double(v[1]), double(v[2])});
        Vertices.push_back({static_cast<int32_t>(std::lround(q.X)),
                            static_cast<int32_t>(std::lround(q.Y)),
                            static_cast<int32_t>(std::lround(q.Z))});
        map.push_back(static_cast<int>(Vertices.size()) - 1);
    }
    for (Face f : other.Faces) {
        // Faces of kind 2 keep V0 to V2 exactly as they were; for the other kinds these are vertex
        // indices and must be shifted to the new positions.
        if (f.Kind != 2) {
            f.V0 = static_cast<uint16_t>(map[f.V0]);
            f.V1 = static_cast<uint16_t>(map[f.V1]);
            f.V2 = static_cast<uint16_t>(map[f.V2]);
        }
        Faces.push_back(f);
    }
    BeginPart();
}

// Expects lo below hi on each axis; swapping a single axis would turn the faces inward. The 24
// corner requests collapse to 8 vertices through Shared.
void AddBox(Mesh& m, V3 lo, V3 hi, uint16_t side, uint16_t top, uint16_t bottom) {
    m.BeginPart();
    auto v = [&](int i, int j, int k) {
        return m.Vertex({i ? hi.X : lo.X, j ? hi.Y : lo.Y, k ? hi.Z : lo.Z});
    };
    // Seen from outside each face, corners clockwise.
    m.Quad(v(0, 1, 0), v(1, 1, 0), v(1, 0, 0), v(0, 0, 0), side);   // front, -z
    m.Quad(v(1, 1, 1), v(0, 1, 1), v(0, 0, 1), v(1, 0, 1), side);   // back, +z
    m.Quad(v(0, 1, 1), v(0, 1, 0), v(0, 0, 0), v(0, 0, 1), side);   // left, -x
    m.Quad(v(1, 1, 0), v(1, 1, 1), v(1, 0, 1), v(1, 0, 0), side);   // right, +x
    m.Quad(v(0, 1, 1), v(1, 1, 1), v(1, 1, 0), v(0, 1, 0), top);    // top, +y
    m.Quad(v(0, 0, 0), v(1, 0, 0), v(1, 0, 1), v(0, 0, 1), bottom); // bottom, -y
}

void AddGridBox(Mesh& m, const std::vector<double>& xs, const std::vector<double>& ys,
                const std::vector<double>& zs,
                const std::function<uint16_t(int, int, int)>& colour) {
    m.BeginPart();
    // A list of n planes makes n - 1 cells, so each list needs at least two entries. The robot's x
    // planes -64, -18, 18, 64 give three columns, and i = 1 is the one from -18 to 18.
    int nx = int(xs.size()) - 1, ny = int(ys.size()) - 1, nz = int(zs.size()) - 1;
    auto v = [&](int i, int j, int k) { return m.Vertex({xs[i], ys[j], zs[k]}); };
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            m.Quad(v(i, j + 1, 0), v(i + 1, j + 1, 0), v(i + 1, j, 0), v(i, j, 0),
                   colour(FrontSide, i, j));
            m.Quad(v(i + 1, j + 1, nz), v(i, j + 1, nz), v(i, j, nz), v(i + 1, j, nz),
                   colour(BackSide, i, j));
        }
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j) {
            m.Quad(v(0, j + 1, k + 1), v(0, j + 1, k), v(0, j, k), v(0, j, k + 1),
                   colour(LeftSide, k, j));
            m.Quad(v(nx, j + 1, k), v(nx, j + 1, k + 1), v(nx, j, k + 1), v(nx, j, k),
                   colour(RightSide, k, j));
        }
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            m.Quad(v(i, ny, k + 1), v(i + 1, ny, k + 1), v(i + 1, ny, k), v(i, ny, k),
                   colour(TopSide, i, k));
            m.Quad(v(i, 0, k), v(i + 1, 0, k), v(i + 1, 0, k + 1), v(i, 0, k + 1),
                   colour(BottomSide, i, k));
        }
}

void AddLathe(Mesh& m, const std::vector<Ring>& rings, int segments,
              const std::vector<uint16_t>& colours, uint16_t capColour, double startDegrees,
              uint16_t alternate) {
    m.BeginPart();
    std::vector<std::vector<int>> idx(rings.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        // A ring of radius 0 is a single point. A radius that is merely close to 0 works as well:
        // the ends of Sphere come out as tiny non-zero values, their twelve points round to one
        // vertex, and Triangle drops the faces that collapse.
        int count = rings[r].Radius == 0 ? 1 : segments;
        for (int s = 0; s < count; ++s) {
            // startDegrees turns the whole solid. Block uses four segments from 45 degrees with
            // radius 128 * sqrt(2), which puts its corners at x and z of plus or minus 128.
            double a = (startDegrees + 360.0 * s / segments) * DegreesToRadians;
            idx[r].push_back(m.Vertex(
                {rings[r].Radius * std::cos(a), rings[r].Y, rings[r].Radius * std::sin(a)}));
        }
    }
    auto at = [&](size_t r, int s) {
        // The modulo closes the loop: the last segment's s + 1 is point 0 again.
        return idx[r].size() == 1 ? idx[r][0] : idx[r][s % segments];
    };
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        // The last colour is repeated when there are more bands than colours, so one entry can
        // serve the whole solid. The list must not be empty.
        uint16_t band = colours[std::min(r, colours.size() - 1)];
        for (int s = 0; s < segments; ++s) {
            uint16_t c = (alternate && (s & 1)) ? alternate : band;
            // Angle grows from +x toward +z, which seen from outside runs
            // left to right: top-left s, top-right s + 1.
            int a = at(r + 1, s), b = at(r + 1, s + 1), cc = at(r, s + 1), d = at(r, s);
            // Where a band ends in a point, two corners of one of these triangles are the same
            // vertex and Triangle discards it, leaving a single triangle per segment.
            m.Triangle(a, b, cc, c);
            m.Triangle(cc, d, a, c);
        }
    }
    // Caps: the bottom seen from below, the top from above.
    if (idx.front().size() > 1) {
        // Each cap walks the rim against the direction of the adjoining band, which is why the two
        // caps list s and s + 1 in opposite order.
        int centre = m.Vertex({0, rings.front().Y, 0});
        for (int s = 0; s < segments; ++s)
            m.Triangle(centre, at(0, s), at(0, s + 1), capColour);
    }
    if (idx.back().size() > 1) {
        size_t t = rings.size() - 1;
        int centre = m.Vertex({0, rings.back().Y, 0});
        for (int s = 0; s < segments; ++s)
            m.Triangle(centre, at(t, s + 1), at(t, s), capColour);
    }
}

// Both ends are filled as a fan from the first corner, which only covers the outline correctly if
// it is convex. z0 must be less than z1, or the solid comes out inside out.
void AddPrism(Mesh& m, const std::vector<std::array<double, 2>>& outline, double z0, double z1,
              uint16_t front, uint16_t side, uint16_t back) {
    m.BeginPart();
    // Seen from the front (-z) with x to the right and y up, clockwise is a
    // negative signed area; turn the outline round if it came the other way.
    double area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const auto& p = outline[i];
        const auto& q = outline[(i + 1) % outline.size()];
        // Sums to twice the signed area. The left leg of UTurn, 28 wide and 56 high and given
        // clockwise, yields -3136 and is kept; the segments of its arch run the other way and are
        // reversed.
        area += p[0] * q[1] - q[0] * p[1];
    }
    std::vector<std::array<double, 2>> ring(outline);
    if (area > 0)
        std::reverse(ring.begin(), ring.end());
    const auto& outlineCw = ring;
    size_t n = outlineCw.size();
    std::vector<int> f(n), b(n);
    for (size_t i = 0; i < n; ++i) {
        f[i] = m.Vertex({outlineCw[i][0], outlineCw[i][1], z0});
        b[i] = m.Vertex({outlineCw[i][0], outlineCw[i][1], z1});
    }
    for (size_t i = 1; i + 1 < n; ++i) {
        m.Triangle(f[0], f[i], f[i + 1], front);
        m.Triangle(b[0], b[i + 1], b[i], back);
    }
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        m.Quad(f[j], f[i], b[i], b[j], side);
    }
}

void AddCone(Mesh& m, const std::vector<V3>& base, V3 apex, uint16_t side, uint16_t bottom) {
    m.BeginPart();
    // The base must be clockwise seen from outside, away from the apex.
    std::vector<V3> ring(base);
    V3 a = ring[1] - ring[0], b = ring[2] - ring[1], up = apex - ring[0];
    // The cross product of the first two base edges, so those three corners must not lie on one
    // line. Comparing it with the direction to the apex works for a cone pointing any way. For
    // Arrow, n3.X is 7056 and up.X is 70, the product is positive, and the base is reversed.
    V3 n3 = {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
    if (n3.X * up.X + n3.Y * up.Y + n3.Z * up.Z > 0)
        std::reverse(ring.begin(), ring.end());
    size_t n = ring.size();
    std::vector<int> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = m.Vertex(ring[i]);
    int top = m.Vertex(apex);
    for (size_t i = 1; i + 1 < n; ++i)
        m.Triangle(v[0], v[i], v[i + 1], bottom);
    for (size_t i = 0; i < n; ++i)
        m.Triangle(top, v[(i + 1) % n], v[i], side);
}

void AddOctahedron(Mesh& m, V3 c, double r, double h, uint16_t colour) {
    std::vector<V3> ring = {
        {c.X + r, c.Y, c.Z}, {c.X, c.Y, c.Z + r}, {c.X - r, c.Y, c.Z}, {c.X, c.Y, c.Z - r}};
    m.BeginPart();
    std::vector<int> v;
    for (V3 p : ring)
        v.push_back(m.Vertex(p));
    int top = m.Vertex({c.X, c.Y + h, c.Z}), bottom = m.Vertex({c.X, c.Y - h, c.Z});
    for (int i = 0; i < 4; ++i) {
        int a = v[i], b = v[(i + 1) % 4];
        m.Triangle(top, b, a, colour);
        m.Triangle(bottom, a, b, colour);
    }
}

void AddPixelArt(Mesh& m, const std::vector<std::string>& rows,
                 const std::map<char, uint16_t>& colours, double pixel, double depth,
                 uint16_t side) {
    int h = static_cast<int>(rows.size()), w = 0;
    for (const std::string& r : rows)
        w = std::max(w, static_cast<int>(r.size()));
    // Anything outside the picture, including the missing end of a shorter row, counts as air. The
    // outer rim therefore gets its side walls without special cases.
    auto ink = [&](int x, int y) {
        return x >= 0 && y >= 0 && y < h && x < static_cast<int>(rows[y].size()) &&
               colours.count(rows[y][x]) != 0;
    };
    m.BeginPart();
    // Rows run downward while y points up, hence the subtraction in v. An odd size gives half
    // units: 13 columns of 15 start at -97.5, which rounds to -98, but neighbours share the
    // rounded corner, so no gap opens.
    double x0 = -w * pixel / 2, y0 = h * pixel / 2;
    double zf = -depth / 2, zb = depth / 2;
    auto v = [&](int gx, int gy, double z) {
        return m.Vertex({x0 + gx * pixel, y0 - gy * pixel, z});
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!ink(x, y))
                continue;
            uint16_t front = colours.at(rows[y][x]);
            m.Quad(v(x, y, zf), v(x + 1, y, zf), v(x + 1, y + 1, zf), v(x, y + 1, zf), front);
            m.Quad(v(x + 1, y, zb), v(x, y, zb), v(x, y + 1, zb), v(x + 1, y + 1, zb), front);
            // Walls are added only towards air. A wall between two ink cells would be hidden
            // inside the solid and would break the rule that each edge is walked once each way.
            if (!ink(x, y - 1))
                m.Quad(v(x, y, zb), v(x + 1, y, zb), v(x + 1, y, zf), v(x, y, zf), side);
            if (!ink(x, y + 1))
                m.Quad(v(x, y + 1, zf), v(x + 1, y + 1, zf), v(x + 1, y + 1, zb), v(x, y + 1, zb),
                       side);
            if (!ink(x - 1, y))
                m.Quad(v(x, y, zb), v(x, y, zf), v(x, y + 1, zf), v(x, y + 1, zb), side);
            if (!ink(x + 1, y))
                m.Quad(v(x + 1, y, zf), v(x + 1, y, zb), v(x + 1, y + 1, zb), v(x + 1, y + 1, zf),
                       side);
        }
}

void AddSolidText(Mesh& m, const std::string& text, double pixel, double depth, uint16_t front,
                  uint16_t side) {
    // The laid-out text is redrawn as rows of '#' and blanks; blank has no entry in the colour
    // map, so AddPixelArt treats it as air.
    PixelText t = LayOutLine(text, true);
    std::vector<std::string> rows(t.Height, std::string(t.Width, ' '));
    for (int y = 0; y < t.Height; ++y)
        for (int x = 0; x < t.Width; ++x)
            if (t.At(x, y))
                rows[y][x] = '#';
    AddPixelArt(m, rows, {{'#', front}}, pixel, depth, side);
}

void AddFlatText(Mesh& m, const std::string& text, double x, double y, double z, double pixel,
                 uint16_t colour) {
    for (size_t i = 0; i < text.size(); ++i) {
        std::array<uint8_t, 9> rows = GlyphRows(text[i]);
        // Greedy rectangles: a run of ink in one row, grown down while the
        // rows below have exactly the same run.
        std::array<uint8_t, 9> left = rows;
        for (int r = 0; r < CellHeight; ++r)
            for (int c = 0; c < GlyphWidth; ++c) {
                // Bit 0x10 is column 0, and each step to the right is one bit lower. left holds
                // the ink not yet covered by a rectangle.
                if (!(left[r] & (0x10 >> c)))
                    continue;
                int w = 1;
                while (c + w < GlyphWidth && (left[r] & (0x10 >> (c + w))))
                    ++w;
                uint8_t mask = 0;
                for (int k = 0; k < w; ++k)
                    mask |= 0x10 >> (c + k);
                int h = 1;
                // The row below only has to contain the run; it may be wider. With mask 0x0E over
                // a row 0x1F, the middle is taken and 0x11 stays in left, to become separate
                // rectangles later.
                while (r + h < CellHeight && (left[r + h] & mask) == mask)
                    ++h;
                for (int k = 0; k < h; ++k)
                    left[r + k] &= static_cast<uint8_t>(~mask);
                double gx = x + (double(i) * CellWidth + c) * pixel, gy = y - r * pixel;
                m.BeginPart();
                int a = m.Vertex({gx, gy, z}), b = m.Vertex({gx + w * pixel, gy, z});
                int cc = m.Vertex({gx + w * pixel, gy - h * pixel, z}),
                    d = m.Vertex({gx, gy - h * pixel, z});
                // The rectangle is a single sheet without a back, so it is marked two-sided
                // instead of being closed like the solids.
                m.Triangle(a, b, cc, colour, 3, 0, 1);
                m.Triangle(cc, d, a, colour, 3, 0, 1);
                c += w - 1;
            }
    }
}

std::vector<uint8_t> EncodeModel(const Mesh& m) {
    // The counts are stored minus one, which lets 65536 fit into 16 bits but leaves no way to
    // express an empty mesh.
    if (m.Vertices.empty() || m.Faces.empty() || m.Vertices.size() > 65536 ||
        m.Faces.size() > 65536)
        throw std::runtime_error("model does not fit the .3do format");
    std::vector<uint8_t> out;
    // Low byte first, whatever the byte order of the machine running this.
    auto put16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v & 255));
        out.push_back(static_cast<uint8_t>((v >> 8) & 255));
    };
    auto put32 = [&](int32_t v) {
        uint32_t u = static_cast<uint32_t>(v);
        put16(u & 0xFFFF);
        put16(u >> 16);
    };
    put16(static_cast<uint32_t>(m.Vertices.size() - 1));
    put16(static_cast<uint32_t>(m.Faces.size() - 1));
    // Coordinates go out one axis at a time: all X, then all Y, then all Z. With 14 bytes per
    // face, a lone box of 8 vertices and 12 faces takes 4 + 96 + 168 = 268 bytes.
    for (int axis = 0; axis < 3; ++axis)
        for (const auto& v : m.Vertices)
            put32(v[axis]);
    for (const Face& f : m.Faces) {
        put16(f.V0), put16(f.V1), put16(f.V2), put16(f.Texture);
        put16(f.Mirror), put16(f.TwoSided), put16(f.Kind);
    }
    return out;
}

// Encoding happens before WriteDataFile is called, so a mesh that does not fit throws before that
// call is made.
void WriteModel(const std::filesystem::path& data, const std::string& name, const Mesh& m) {
    WriteDataFile(data, "3DO/" + name, EncodeModel(m));
}
