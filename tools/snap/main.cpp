// vantor-snap: draws a .3do model, or a small test scene, with the game's own
// renderer and writes the frame as a PNG. No window, no sound: it is how we
// look at what the engine draws.
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/frame_buffer.h"
#include "engine/model3d.h"
#include "engine/scene.h"
#include "engine/textures.h"
#include "headless/headless_host.h"
#include "platform/host.h"
#include "world/world_state.h"

namespace fs = std::filesystem;

namespace {

// Carries the command line to the drawing code: ParseArguments fills it, and Run works on its own
// copy, making the file paths absolute before it changes folder. Several defaults are markers
// resolved later, since the answer depends on what gets loaded: an empty Model selects the test
// scene, Distance 0 lets Render work from the model's bounds, and Texture -1 has FirstTexture
// search the loaded images.
struct Options {
    std::string Model; // empty: the built-in test scene
    std::string Out = "snap.png";
    std::string Data;
    int Width = 320, Height = 240;
    double Yaw = 30, Pitch = -20, Roll = 0; // degrees
    int Distance = 0;                       // 0: fit the model
    int Texture = -1;                       // the test scene's; -1: the first loaded
};

const char* Usage =
    "usage: vantor-snap [options] [MODEL.3do]\n"
    "  --out FILE        PNG to write (snap.png)\n"
    "  --res WxH         160x120, 320x240, 640x480, 800x600, 1024x768 or 1280x1024\n"
    "  --data DIR        folder holding Texture.Def and its images (default: the\n"
    "                    current folder when it has one)\n"
    "  --yaw DEG --pitch DEG --roll DEG   turn the model in front of the camera\n"
    "  --distance UNITS  camera to model origin, in world units (a square is 256)\n"
    "  --texture N       texture number of the test scene\n"
    "Without a model it draws a test scene: two blocks on a floor, lit, flat and\n"
    "textured (when Texture.Def is there).\n";

// Compares the whole text with each offered size, so "640x480" matches while "640X480" or
// "0640x480" does not. Width and Height change only on a match.
bool ParseResolution(const std::string& text, Options& o) {
    static const int offered[][2] = {{160, 120}, {320, 240},  {640, 480},
                                     {800, 600}, {1024, 768}, {1280, 1024}};
    for (auto [w, h] : offered) {
        if (text == std::to_string(w) + "x" + std::to_string(h)) {
            o.Width = w;
            o.Height = h;
            return true;
        }
    }
    return false;
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    // At least one character must be consumed, nothing may follow the number, and the result must
    // be finite: "", "30deg", "nan" and "1e999" all fail.
    return end != text && *end == '\0' && std::isfinite(out);
}

// Returns false for a help request as well as for a bad argument, and main answers both with the
// usage text. Options may already be partly filled by then.
bool ParseArguments(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        double v = 0;
        if (a == "--help" || a == "-h")
            return false;
        // Anything not starting with two dashes is the model path, and a later one replaces an
        // earlier one. "-h" has to be tested before this, or it would be taken for a file name.
        if (a.rfind("--", 0) != 0) {
            o.Model = a;
            continue;
        }
        if (!hasValue)
            return false;
        // Every option reaching this point takes a value, so the next argument is consumed even
        // when it starts with dashes itself.
        const char* value = argv[++i];
        if (a == "--out") {
            o.Out = value;
        } else if (a == "--data") {
            o.Data = value;
        } else if (a == "--res") {
            if (!ParseResolution(value, o))
                return false;
        } else if (ParseNumber(value, v) && std::abs(v) < 1e7) {
            if (a == "--yaw")
                o.Yaw = v;
            else if (a == "--pitch")
                o.Pitch = v;
            else if (a == "--roll")
                o.Roll = v;
            else if (a == "--distance" && v > 0)
                o.Distance = static_cast<int>(v);
            else if (a == "--texture" && v >= 0 && v < TextureSlots)
                o.Texture = static_cast<int>(v);
            else
                return false;
        } else {
            return false;
        }
    }
    return true;
}

int32_t EngineAngle(double degrees) {
    // A full turn is 32768 units, so 90 degrees gives 8192 and -20 gives -1820. fmod drops whole
    // turns but keeps the sign, so negative angles stay negative.
    return static_cast<int32_t>(std::lrint(std::fmod(degrees, 360.0) * 32768.0 / 360.0));
}

// Without Texture.Def: a 6 x 6 x 6 colour cube and a grey ramp, 0 black.
void BuiltInPalette() {
    PaintDrawing paint;
    PlanarPalette& p = paint.World().Palette;
    p.fill(0);
    for (int i = 1; i < 256; ++i) {
        int r, g, b;
        if (i <= 216) {
            // Red changes slowest and blue fastest, in steps of 51. Entry 181 gives c = 180, so
            // red is 5 * 51 = 255 and green and blue are 0.
            int c = i - 1;
            r = c / 36 * 51, g = c / 6 % 6 * 51, b = c % 6 * 51;
        } else {
            // The 39 entries left over run from 6 at entry 217 to full white at 255.
            r = g = b = (i - 216) * 255 / 39;
        }
        // The palette is planar: 256 reds, then 256 greens, then 256 blues.
        p[i] = static_cast<uint8_t>(r);
        p[256 + i] = static_cast<uint8_t>(g);
        p[512 + i] = static_cast<uint8_t>(b);
    }
}

// The lowest texture number that shows a loaded image, or -1.
int FirstTexture() {
    // LastAnimation is itself a valid index, hence the <=. A texture number leads to an image
    // through its animation's Current, so that image is checked for range and presence, not slot
    // t.
    for (int t = 0; t <= WorldScene.LastAnimation; ++t) {
        int image = WorldScene.Animations[t].Current;
        if (image >= 0 && image < TextureSlots && WorldScene.Textures[image])
            return t;
    }
    return -1;
}

// Resets the face first, so Mirror, TwoSided and other fields must be set after this call.
void SetFace(Face& f, int v0, int v1, int v2, int texture, int kind) {
    f = Face{};
    f.V0 = static_cast<uint16_t>(v0);
    f.V1 = static_cast<uint16_t>(v1);
    f.V2 = static_cast<uint16_t>(v2);
    f.Texture = static_cast<uint16_t>(texture);
    f.Kind = static_cast<uint16_t>(kind);
}

// The test scene, as one model: two blocks of 256 units with a differently
// coloured pair of triangles on each side, standing on a 3 x 3 floor. With
// textures loaded, the floor and the blocks' tops and fronts carry one.
constexpr int BlockVertices = 8, BlockFaces = 12;

void AddBlock(Model3D& m, int firstVertex, int firstFace, int x, int z, int texture) {
    // The bits of i choose the corner: 1 for x, 2 for height, 4 for z. Corner 5 is therefore at x
    // + 128, height 0, z + 128.
    for (int i = 0; i < BlockVertices; ++i) {
        m.Xs[firstVertex + i] = x + (i & 1 ? 128 : -128);
        m.Ys[firstVertex + i] = i & 2 ? 256 : 0;
        m.Zs[firstVertex + i] = z + (i & 4 ? 128 : -128);
    }
    // Each side's corners in clockwise order seen from outside.
    const int sides[6][4] = {{0, 2, 3, 1}, {5, 7, 6, 4}, {4, 6, 2, 0},
                             {1, 3, 7, 5}, {2, 6, 7, 3}, {4, 0, 1, 5}};
    // Palette entries, one for each side. In the built-in palette they are red, cyan, green,
    // white, yellow and blue.
    const int colours[6] = {181, 36, 31, 216, 211, 6};
    for (int s = 0; s < 6; ++s) {
        const int* c = sides[s];
        // Side 0 is the front, at the lower z, and side 4 is the top.
        bool textured = texture >= 0 && (s == 0 || s == 4);
        // A face's Texture field holds a texture number with kind 0 and a palette entry with kind
        // 3, so the two must be chosen together.
        int tex = textured ? texture : colours[s];
        int kind = textured ? 0 : 3;
        Face* f = &m.Faces[firstFace + 2 * s];
        SetFace(f[0], firstVertex + c[0], firstVertex + c[1], firstVertex + c[2], tex, kind);
        SetFace(f[1], firstVertex + c[2], firstVertex + c[3], firstVertex + c[0], tex, kind);
        // The side is split along the diagonal from c[0] to c[2]. The second triangle starts at
        // the opposite corner, and Mirror tells it apart from the first.
        f[1].Mirror = 1;
    }
}

void AddFloor(Model3D& m, int firstVertex, int firstFace, int texture) {
    for (int i = 0; i < 16; ++i) {
        // Four points to a row, 256 apart, from -384 to 384. This makes the 3 x 3 squares, centred
        // on the origin.
        m.Xs[firstVertex + i] = (i % 4 - 2) * 256 + 128;
        m.Ys[firstVertex + i] = 0;
        m.Zs[firstVertex + i] = (i / 4 - 2) * 256 + 128;
    }
    int face = firstFace;
    for (int z = 0; z < 3; ++z) {
        for (int x = 0; x < 3; ++x) {
            int v = firstVertex + 4 * z + x;
            // Without a texture the squares alternate between entries 217 and 226, a dark and a
            // lighter grey in the built-in palette.
            int tex = texture >= 0 ? texture : 217 + 9 * ((x + z) % 2);
            int kind = texture >= 0 ? 0 : 3;
            SetFace(m.Faces[face], v, v + 4, v + 5, tex, kind);
            SetFace(m.Faces[face + 1], v + 5, v + 1, v, tex, kind);
            m.Faces[face].TwoSided = m.Faces[face + 1].TwoSided = 1;
            m.Faces[face + 1].Mirror = 1;
            face += 2;
        }
    }
}

void BuildTestScene(ModelVar& model, int texture) {
    // The sizes are passed as last indices, not counts: 32 vertices give 31 and 42 faces give 41.
    // The offsets below must fill exactly these ranges, blocks first and floor last.
    AllocateModel(model, 2 * BlockVertices + 16 - 1, 2 * BlockFaces + 18 - 1);
    if (!model)
        return;
    AddBlock(*model, 0, 0, -128, -160, texture);
    AddBlock(*model, BlockVertices, BlockFaces, 160, 160, texture);
    AddFloor(*model, 2 * BlockVertices, 2 * BlockFaces, texture);
}

// The radius about the middle of the model's height: most models stand on
// their origin, so that is what the camera is aimed at.
void Bounds(const Model3D& m, int32_t& radius, int32_t& middleY) {
    int32_t lo = m.Ys[0], hi = m.Ys[0];
    for (size_t i = 0; i <= m.LastVertex; ++i) {
        lo = std::min(lo, m.Ys[i]);
        hi = std::max(hi, m.Ys[i]);
    }
    // The sum is taken in 64 bits because two large heights could overflow 32.
    middleY = static_cast<int32_t>((int64_t{lo} + hi) / 2);
    // Starting from 1 keeps the radius at 1 or more, even for a model with all its points at the
    // origin.
    double r2 = 1;
    for (size_t i = 0; i <= m.LastVertex; ++i) {
        double x = m.Xs[i], y = double(m.Ys[i]) - middleY, z = m.Zs[i];
        r2 = std::max(r2, x * x + y * y + z * z);
    }
    // The cap leaves room for Render, where twice the radius and then three times that distance
    // must still fit in 32 bits.
    radius = static_cast<int32_t>(std::min(std::sqrt(r2), 1e8));
}

void Render(const Model3D& model, const Options& o) {
    int32_t radius = 0, middleY = 0;
    Bounds(model, radius, middleY);
    // The test scene's farthest points are the floor corners, 557 units away after rounding down,
    // which puts the model at 1114.
    const int32_t distance = o.Distance > 0 ? o.Distance : std::max(radius * 2, 64);
    PaintDrawing paint;
    Scene& world = paint.World();
    SetCamera(0, 0, 0, 0, 0, 0, world);
    AddLight(0, 0, 0, distance * 3, world);
    // The camera stays at the origin and the model is moved instead: ahead by the distance, and by
    // -middleY so that its middle height lies on the camera's axis. Roll is passed before pitch
    // here.
    DrawModel(model, 0, -middleY, distance, EngineAngle(o.Yaw), EngineAngle(o.Roll),
              EngineAngle(o.Pitch), 0, world);
    ClearFrameBuffer(0, paint.Target(0));
    RenderScene(world, paint.Target(0));
}

bool WritePng(const FrameBuffer& fb, const std::string& path) {
    QImage image(fb.Width, fb.Height, QImage::Format_Indexed8);
    QList<QRgb> colours(256);
    const uint8_t* table = fb.ColourTable();
    for (int i = 0; i < 256; ++i) {
        // Each colour table entry takes four bytes, with blue first and red third.
        colours[i] = qRgb(table[4 * i + 2], table[4 * i + 1], table[4 * i]);
    }
    image.setColorTable(colours);
    for (int y = 0; y < fb.Height; ++y) {
        // The frame is bottom-up; the picture is written top row first.
        const uint8_t* row = fb.Pixels().data() + static_cast<size_t>(fb.Height - 1 - y) * fb.Width;
        // Copying row by row respects QImage's own row stride, which may include padding.
        std::copy(row, row + fb.Width, image.scanLine(y));
    }
    return image.save(QString::fromStdString(path), "PNG");
}

std::string Absolute(const std::string& path) {
    // An empty path must stay empty, since Run takes that as the request for the test scene.
    return path.empty() ? path : fs::absolute(path).string();
}

int Run(Options o) {
    // Both paths are fixed before the folder change below, so they stay relative to where the user
    // started the program. Texture.Def is looked up afterwards, in the new folder.
    o.Model = Absolute(o.Model);
    o.Out = Absolute(o.Out);
    if (!o.Data.empty()) {
        std::error_code ec;
        fs::current_path(o.Data, ec);
        if (ec) {
            std::fprintf(stderr, "vantor-snap: cannot enter %s\n", o.Data.c_str());
            return 2;
        }
    }
    SetRenderResolution(o.Width, o.Height, StatePalette());
    if (fs::exists("Texture.Def")) {
        LoadWorldTextures("Texture.Def");
    } else {
        BuiltInPalette();
    }
    // One of the two branches above must have run first, as this derives from the palette now in
    // place.
    DerivePaletteBank();
    SetShownPalette(DisplayPalette);

    ModelVar model;
    if (o.Model.empty()) {
        // FirstTexture reads the loaded textures, so the scene can only be built after them. If it
        // finds none it gives -1 and the scene is drawn in flat colours.
        BuildTestScene(model, o.Texture >= 0 ? o.Texture : FirstTexture());
    } else {
        LoadModel(o.Model, model);
    }
    if (!model)
        return 1;
    Render(*model, o);
    if (!WritePng(FrameBuffers[0], o.Out)) {
        std::fprintf(stderr, "vantor-snap: cannot write %s\n", o.Out.c_str());
        return 1;
    }
    std::printf("%s: %d x %d\n", o.Out.c_str(), o.Width, o.Height);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArguments(argc, argv, o)) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // Must come before Run, and the handler below reads its messages from this host.
    UseHeadlessHost();
    try {
        return Run(o);
    } catch (const ProgramEnded&) {
        const auto& messages = Headless()->Messages;
        std::fprintf(stderr, "vantor-snap: %s\n",
                     messages.empty() ? "stopped" : messages.back().c_str());
        return 1;
    }
}
