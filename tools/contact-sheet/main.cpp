// vantor-contact-sheet DATA_FOLDER OUT.png [NAME...]
// Renders every model of the data folder with the game's own engine, at
// 320 x 240 from the front and from 45 degrees above, in the game's palette,
// and lays the pictures out on one sheet. Names limit it to those models.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame_buffer.h"
#include "engine/model3d.h"
#include "engine/scene.h"
#include "engine/textures.h"
#include "headless/headless_host.h"
#include "platform/host.h"
#include "platform/numbers.h"
#include "shell/settings.h"
#include "world/generation.h"
#include "world/land_grid.h"

namespace {
// Draws models through the game's renderer into frame buffer 0, then copies the pixels into a Qt
// image and saves it. main reads the arguments, installs the headless host, enters the data folder
// and loads textures and palette before any drawing, then takes one of three paths: one
// documentation page, one screen, or the sheet with two views per model. Each picture is painted
// inside the scope of its own PaintDrawing, and Paste reads the frame buffer once that scope has
// closed. The render functions clear the buffer, set camera and light, add models and call
// RenderScene, in that order.
constexpr int W = 320, H = 240, Label = 14;

// The 42 model files, in the order the game loads them, plus the textured sky.
const char* const ModelFiles[] = {"Create",   "Stars",   "Sphere", "Sky",    "SkyT",     "arbre",
                                  "colonne",  "robot",   "ostrel", "meanie", "arbreint", "fleche",
                                  "colonint", "ecrin1",  "ecrin2", "vie",    "viePlus",  "flash",
                                  "fourche",  "roboint", "turn",   "oeil",   "halfoeil", "Pause",
                                  "0",        "1",       "2",      "3",      "4",        "5",
                                  "6",        "7",       "8",      "9",      "Code",     "Level",
                                  "Cleared",  "DEL",     "OK",     "Doc1",   "Doc2",     "Doc3"};

// The box starts inside out, low ends at 1e9 and high ends at -1e9, so the first vertex measured
// sets all six values.
struct Bounds {
    double Lo[3] = {1e9, 1e9, 1e9}, Hi[3] = {-1e9, -1e9, -1e9};
};

// LastVertex is the index of the last vertex and not a count, hence the <= in the loop: a box of
// eight corners has LastVertex 7.
Bounds Measure(const Model3D& m) {
    Bounds b;
    for (int i = 0; i <= m.LastVertex; ++i) {
        double v[3] = {double(m.Xs[i]), double(m.Ys[i]), double(m.Zs[i])};
        for (int k = 0; k < 3; ++k)
            b.Lo[k] = std::min(b.Lo[k], v[k]), b.Hi[k] = std::max(b.Hi[k], v[k]);
    }
    return b;
}

// Models the game shows turned: the robot faces +z and the energy display is
// drawn half a turn round; the rest face the camera as they are.
int FrontYaw(const std::string& name) {
    // A full turn is 32768 units, so 16384 is half of one. The comparison is case-sensitive and
    // expects the spelling used in ModelFiles. Render's offset for turned models works for a half
    // turn only, so another angle here needs another offset there.
    return name == "robot" || name == "roboint" || name == "vie" ? 16384 : 0;
}

// A documentation page standing where the pages screen puts it, with its
// light and illustration, to judge whether the text reads.
void RenderPage(int page, PaintDrawing& paint) {
    // Pages count from 0 but their files from 1: page 0 loads Doc1.3do and page 2 loads Doc3.3do.
    FrameBuffer& fb = paint.Target(0);
    Scene& world = paint.World();
    // The models are loaded whichever page is drawn; the branches below then pick from them. Page
    // 0 shows robot and blocks, page 1 enemy and block, and other numbers bolt and frame.
    ModelVar doc, robot, block, enemy, bolt, frame;
    LoadModel("3DO\\Doc" + std::to_string(page + 1) + ".3do", doc);
    LoadModel("3DO\\robot.3do", robot);
    LoadModel("3DO\\colonne.3do", block);
    LoadModel("3DO\\ostrel.3do", enemy);
    LoadModel("3DO\\flash.3do", bolt);
    LoadModel("3DO\\ecrin1.3do", frame);
    ClearFrameBuffer(0, fb);
    // The camera stands at the origin without a turn and looks along +z, so the third coordinate
    // of each model is its distance. The light shares the page's x of -270 but stands at 300,
    // between the camera and the page at 470.
    SetCamera(0, 0, 0, 0, 0, 0, world);
    AddLight(-270, 0, 300, 3000, world);
    DrawModel(doc, -270, 0, 470, 0, 0, 0, -1, world);
    if (page == 0) {
        // The three models form a stack. A block is 256 high, so below the robot's feet at 100 the
        // upper block has its base at 100 - 256 = -156 and the lower one at -412.
        DrawModel(robot, 412, 100, 600, 3000, 0, 0, -1, world);
        DrawModel(block, 412, -156, 600, 3000, 0, 0, -1, world);
        DrawModel(block, 412, -412, 600, 3800, 0, 0, -1, world);
    } else if (page == 1) {
        // Stacked by the same rule: the enemy's feet are at -100 and the block's base is 256
        // lower, at -356.
        DrawModel(enemy, 412, -100, 600, 3000, 0, 0, -1, world);
        DrawModel(block, 412, -356, 600, 3000, 0, 0, -1, world);
    } else {
        DrawModel(bolt, 128, 0, 200, 3000, 0, 0, -1, world);
        DrawModel(frame, 190, 0, 300, 0, 0, 0, -1, world);
    }
    RenderScene(world, fb);
}

// Each call goes through LoadModel again and hands the model over by value. Used directly as an
// argument of DrawModel, the result lives until that statement ends, which is before RenderScene
// runs.
ModelVar Model(const std::string& name) {
    ModelVar m;
    LoadModel("3DO\\" + name + ".3do", m);
    return m;
}

// The screens built of models, laid out as the game lays them out, to see
// that sizes and neighbours agree: the icon bar (every icon shown, the first
// frame lit, energy 45), the code entry screen with 1234 typed, the cleared
// screen at rest.
void RenderScreen(const std::string& screen, PaintDrawing& paint) {
    FrameBuffer& fb = paint.Target(0);
    Scene& world = paint.World();
    Scene& icons = paint.Icons();
    // Cleared once for whichever branch runs. A screen name that matches no branch leaves the
    // picture as it is here.
    ClearFrameBuffer(0, fb);
    if (screen == "iconbar") {
        SetCamera(0, 0, 0, 0, 0, 0, icons);
        AddLight(0, 0, 0, 100000, icons);
        // X and Y place the icon, Frame is the x of the frame round it. Icons lie at depth 800 and
        // frames at 1020, so the frame's coordinates are larger for the same spot on screen: 700 /
        // 800 and 900 / 1020 are both about 0.88, and 550 / 800 and 700 / 1020 both about 0.69.
        // Moving one means moving the other in proportion.
        struct Icon {
            const char* Name;
            int X, Y, Frame;
        };
        const Icon bar[] = {{"fleche", -700, 550, -900},  {"colonint", -470, 550, -600},
                            {"fourche", -230, 550, -300}, {"roboint", 0, 550, 0},
                            {"turn", 230, 530, 300},      {"flash", 470, 550, 600},
                            {"arbreint", 700, 550, 900}};
        // One fixed moment of the icons' rotation: the three angles are 2500, 1250 and 625.
        int spin = 2500;
        for (const Icon& i : bar) {
            DrawModel(Model(i.Name), i.X, i.Y, 800, spin, spin / 2, spin / 4, 2, icons);
            // Only the first entry of bar has Frame -900, so it alone gets ecrin2; the other six
            // get ecrin1.
            DrawModel(Model(i.Frame == -900 ? "ecrin2" : "ecrin1"), i.Frame, 700, 1020, 0, 0, 0, 2,
                      icons);
        }
        // The half turn is the one FrontYaw gives this model. The viePlus model goes to the same
        // place unturned.
        DrawModel(Model("vie"), 700, -550, 800, 16384, 0, 0, 5, icons);
        DrawModel(Model("viePlus"), 700, -550, 800, 0, 0, 0, 5, icons);
        // Model and frame lie on one line of sight: -810 / 900 and -900 / 1000 are both -0.9, -585
        // / 900 and -650 / 1000 both -0.65.
        DrawModel(Model("oeil"), -810, -585, 900, 0, 0, 0, 256, icons);
        DrawModel(Model("ecrin1"), -900, -650, 1000, 0, 0, 0, 256, icons);
        RenderScene(icons, fb);
    } else if (screen == "codeentry") {
        SetCamera(0, 0, 0, 0, 0, 0, world);
        AddLight(0, 0, 0, 100000, world);
        // The keys stand 620 apart: digit 0 at -3410, digit 9 at -3410 + 5580 = 2170, then DEL at
        // 2790 and OK at 3410, which centres the row on 0. Each digit passes its own value as the
        // number before the scene, and DEL and OK carry on with 10 and 11. Digit 3 is shown
        // turned.
        for (int d = 0; d < 10; ++d)
            DrawModel(Model(std::to_string(d)), -3410 + 620 * d, -2100, 3000, d == 3 ? 6000 : 0,
                      d == 3 ? 6000 : 0, 0, d, world);
        DrawModel(Model("DEL"), 2790, -2100, 3000, 0, 0, 0, 10, world);
        DrawModel(Model("OK"), 3410, -2100, 3000, 0, 0, 0, 11, world);
        DrawModel(Model("Level"), 0, 700, 1400, 0, 0, 0, -1, world);
        RenderScene(world, fb);
        // The typed digits go into the second scene, which is rendered into the same buffer after
        // the keys.
        SetCamera(0, 0, 0, 0, 0, 0, icons);
        AddLight(0, 0, 0, 100000, icons);
        // Listed from right to left, because x falls as k grows: 4 stands at 930 and 1 at 930 -
        // 1860 = -930, so the picture reads 1234.
        const int digits[] = {4, 3, 2, 1};
        for (int k = 0; k < 4; ++k)
            DrawModel(Model(std::to_string(digits[k])), 930 - 620 * k, 0, 2000, 0, 0, 0, -1, icons);
        RenderScene(icons, fb);
    } else if (screen == "cleared") {
        SetCamera(0, 0, 0, 0, 0, 0, world);
        AddLight(0, 300, 0, 100000, world);
        DrawModel(Model("Level"), 0, 950, 1497, 0, 0, 0, -1, world);
        DrawModel(Model("Cleared"), 0, -1100, 1497, 0, 0, 0, -1, world);
        DrawModel(Model("robot"), 0, -128, 300, 12000, 0, 0, -1, world);
        RenderScene(world, fb);
    } else if (screen.rfind("landscape", 0) == 0) {
        // landscape[-textured][-N]: the view from the start of landscape N
        // (default 7) toward the Ostrel, with what stands on the land, plus
        // a stack with a robot, a meanie, an effect and stars put in view.
        const bool textured = screen.find("textured") != std::string::npos;
        // Both switches are set before the models are fetched, because the choice between SkyT and
        // Sky below reads Settings.SkyTextureOn.
        SetTexturesOn(textured);
        SetSkyTextureOn(textured);
        // What follows the last dash is tried as the landscape's number: "landscape-textured-12"
        // gives 12, while plain "landscape" has no dash and keeps 7.
        size_t dash = screen.find_last_of('-');
        int number = 7;
        if (dash != std::string::npos)
            ReadNumber(std::string_view(screen).substr(dash + 1), number);
        GenerateLandscape(number, false);
        ApplyLandColours();
        ModelVar sky = Model(Settings.SkyTextureOn ? "SkyT" : "Sky"), tree = Model("arbre"),
                 block = Model("colonne"), enemy = Model("ostrel"), sphere = Model("Sphere"),
                 robot = Model("robot"), meanie = Model("meanie"), effect = Model("Create"),
                 stars = Model("Stars");
        // The way from the eye to the middle of the pedestal's square. Squares are 256 wide, so
        // square 5 has its middle at 5 * 256 + 128 = 1408.
        double dx = Land.PedestalX * 256 + 128 - Player.EyeX,
               dz = Land.PedestalZ * 256 + 128 - Player.EyeZ;
        // With dx first, atan2 measures the angle from +z towards +x, as headings do. Equal
        // positive dx and dz give an eighth of a turn, 32768 / 8 = 4096.
        int h = int(std::lround(std::atan2(dx, dz) / (2 * 3.14159265) * 32768));
        // A negative pitch looks down; 900 units are just under 10 degrees.
        int p = -900;
        // The sky is rendered first, from a camera at the origin that shares only the view's
        // direction, so the eye's place on the land does not shift it. The land follows from the
        // eye's real position and goes over it.
        SetCamera(0, 0, 0, h, p, 0, world);
        AddLight(0, 0, 0, Player.LampRange / 2 + 1, world);
        DrawModel(sky, 0, 0, 0, 0, 0, 0, 1, world);
        RenderScene(world, fb);
        int ex = int(Player.EyeX), ey = int(Player.EyeY), ez = int(Player.EyeZ);
        SetCamera(ex, ey, ez, h, p, 0, world);
        AddLight(ex, ey, ez, Player.LampRange + 1, world);
        DrawModel(Land.TerrainModel, 0, 0, 0, 0, 0, 0, 1, world);
        // The land's grid has 32 vertices a side, which makes 31 squares, numbered 0 to 30.
        for (int x = 0; x < 31; ++x)
            for (int z = 0; z < 31; ++z) {
                const LandCell& c = Land.LandGrid[x][z];
                // Middle of the square and height of its ground. A tree is lifted by 256 for each
                // block under it, so two blocks raise it by 512.
                int cx = 256 * x + 128, cz = 256 * z + 128, g = TerrainHeight(x, z);
                if (c.Trees)
                    DrawModel(tree, cx, g + 256 * c.Blocks, cz, 0, 0, 0, 1, world);
                if (c.HasEnemy) {
                    DrawModel(enemy, c.EnemyX, StackTop(x, z), c.EnemyZ, int(c.EnemyHeading), 0, 0,
                              1, world);
                    // Of the enemies, only the one on the pedestal's square gets the sphere, 196
                    // above the top of its stack.
                    if (x == Land.PedestalX && z == Land.PedestalZ)
                        DrawModel(sphere, c.EnemyX, StackTop(x, z) + 196, c.EnemyZ, 3000, 0, 0, -1,
                                  world);
                }
            }
        // Extras two to four squares ahead.
        auto ahead = [&](double squares, double side, int& x, int& z) {
            // The reverse of the heading's formula: (fx, fz) points along the view and (fz, -fx) a
            // quarter turn to the side. At heading 0 forward is +z and a positive side is +x.
            double fx = std::sin(h * 2 * 3.14159265 / 32768),
                   fz = std::cos(h * 2 * 3.14159265 / 32768);
            // Near an edge the point can fall off the land; the clamp keeps it on a square
            // TerrainHeight can be asked about.
            x = std::clamp(int((Player.EyeX + (fx * squares + fz * side) * 256) / 256), 0, 30);
            z = std::clamp(int((Player.EyeZ + (fz * squares - fx * side) * 256) / 256), 0, 30);
        };
        int x, z;
        ahead(2.5, 1.2, x, z);
        int g = TerrainHeight(x, z);
        // The two blocks have their bases at g and g + 256, so the robot's feet go at g + 512.
        DrawModel(block, 256 * x + 128, g, 256 * z + 128, 0, 0, 0, 1, world);
        DrawModel(block, 256 * x + 128, g + 256, 256 * z + 128, 0, 0, 0, 1, world);
        // The robot model faces +z, so heading h alone would show its back; the added half turn
        // makes it face the eye.
        DrawModel(robot, 256 * x + 128, g + 512, 256 * z + 128, h + 16384, 0, 0, 1, world);
        ahead(3.5, -1.5, x, z);
        DrawModel(meanie, 256 * x + 128, TerrainHeight(x, z), 256 * z + 128, h + 16384, 0, 0, 1,
                  world);
        DrawModel(stars, 256 * x + 128, TerrainHeight(x, z), 256 * z + 128, 0, 0, 0, -1, world);
        ahead(2, -0.2, x, z);
        DrawModel(effect, 256 * x + 128, TerrainHeight(x, z), 256 * z + 128, 0, 0, 0, -1, world);
        RenderScene(world, fb);
    } else if (screen == "pause" || screen == "gameover") {
        SetCamera(0, 0, 0, 0, 0, 0, world);
        AddLight(0, 0, 0, 100000, world);
        if (screen == "pause")
            DrawModel(Model("Pause"), 0, 0, 600, 1500, 0, int(CosAngle(1500) * 5000), -1, world);
        else
            DrawModel(Model("ostrel"), 0, -128, 300, 2000, 0, 0, -1, world);
        RenderScene(world, fb);
    }
}

void Render(const Model3D& model, const std::string& name, bool above, PaintDrawing& paint) {
    FrameBuffer& fb = paint.Target(0);
    Scene& world = paint.World();
    ClearFrameBuffer(0, fb);
    int yaw = FrontYaw(name);
    if (name == "Sky" || name == "SkyT") {
        // Seen from the middle, as the game does: the horizon, then looking up.
        SetCamera(0, 0, 0, 0, above ? 4096 : 0, 0, world);
        AddLight(0, 0, 0, 3841, world);
        DrawModel(model, 0, 0, 0, 0, 0, 0, 1, world);
        RenderScene(world, fb);
        return;
    }
    Bounds b = Measure(model);
    // r2 sums the squared half extents of the box, hence the division by 4. It starts at 1 so that
    // even a single point has a radius. A cube of side 256 gives 3 * 16384 + 1, a radius of about
    // 222.
    double c[3], r2 = 1;
    for (int k = 0; k < 3; ++k) {
        c[k] = (b.Lo[k] + b.Hi[k]) / 2;
        r2 += (b.Hi[k] - b.Lo[k]) * (b.Hi[k] - b.Lo[k]) / 4;
    }
    // Far enough that the model's bounding sphere fits the picture's height.
    double d = std::max(std::sqrt(r2) * 1.5, 80.0);
    // The camera moves on a circle round the centre: raised by d * sin(e) and back by d * cos(e),
    // it keeps the distance d. With d = 100 that is 71 up and 71 back, and the pitch of -4096, an
    // eighth of a turn down, aims it at the centre again.
    double e = above ? 3.14159265 / 4 : 0;
    int cx = int(std::lround(c[0])), cy = int(std::lround(c[1] + d * std::sin(e)));
    int cz = int(std::lround(c[2] - d * std::cos(e)));
    SetCamera(cx, cy, cz, 0, above ? -4096 : 0, 0, world);
    AddLight(cx, cy, cz, int(d * 4), world);
    // Turn the model about its own centre so the view stays on it.
    if (yaw) {
        // A half turn about the origin takes the centre (x, z) to (-x, -z); moving the model by
        // twice the centre brings it back. A centre at x = 10 goes to -10, then to -10 + 20 = 10.
        // Height is not affected.
        DrawModel(model, int(std::lround(c[0] * 2)), 0, int(std::lround(c[2] * 2)), yaw, 0, 0, 1,
                  world);
    } else {
        DrawModel(model, 0, 0, 0, 0, 0, 0, 1, world);
    }
    RenderScene(world, fb);
}

void Paste(QImage& sheet, const FrameBuffer& fb, int ox, int oy) {
    const PlanarPalette& p = WorldScene.Palette;
    for (int y = 0; y < fb.Height; ++y) {
        // The frame buffer keeps its bottom row first and QImage its top row, so at height 240 the
        // image's row 0 comes from buffer row 239.
        const uint8_t* row = fb.Pixels().data() + size_t(fb.Height - 1 - y) * fb.Width;
        for (int x = 0; x < fb.Width; ++x) {
            uint8_t i = row[x];
            // The palette holds 256 reds, then 256 greens, then 256 blues: colour 5 is read from
            // entries 5, 261 and 517.
            sheet.setPixel(ox + x, oy + y, qRgb(p[i], p[256 + i], p[512 + i]));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: vantor-contact-sheet DATA_FOLDER OUT.png [NAME...]\n");
        return 2;
    }
    // Labels need Qt's fonts, and those a GUI application; no window is opened.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is told of the program name only, so it does not take this tool's options for its own.
    // QGuiApplication keeps a reference to the count, so the variable must live as long as app.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    // Made absolute before the data folder is entered below; a relative name would otherwise end
    // up in there.
    std::filesystem::path out = std::filesystem::absolute(argv[2]);
    std::vector<std::string> names;
    int page = -1, pageWidth = 640, pageHeight = 480;
    std::string screen;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--screen" && i + 1 < argc) {
            // --screen iconbar|codeentry|cleared|pause|gameover: 320 x 240 as the game lays it out
            screen = argv[++i];
        } else if (a == "--page" && i + 3 < argc) {
            // --page N WIDTH HEIGHT: one documentation page as the game shows it
            if (!ReadNumber(argv[i + 1], page) || !ReadNumber(argv[i + 2], pageWidth) ||
                !ReadNumber(argv[i + 3], pageHeight)) {
                std::fprintf(stderr, "vantor-contact-sheet: --page wants three numbers\n");
                return 2;
            }
            // Steps over the three numbers; the loop's own increment steps over the option.
            i += 3;
        } else {
            names.push_back(a);
        }
    }
    if (names.empty())
        names.assign(std::begin(ModelFiles), std::end(ModelFiles));

    UseHeadlessHost();
    try {
        // Texture.Def and the 3DO names are relative paths, so the folder has to be entered before
        // the first load.
        std::filesystem::current_path(argv[1]);
        LoadWorldTextures("Texture.Def");
        DerivePaletteBank();
        // A page of -1 means none was asked for. A page takes precedence over a screen, and both
        // leave out the sheet and its model names.
        if (page >= 0) {
            SetRenderResolution(pageWidth, pageHeight, StatePalette());
            QImage shot(pageWidth, pageHeight, QImage::Format_RGB32);
            {
                PaintDrawing paint;
                RenderPage(page, paint);
            }
            Paste(shot, FrameBuffers[0], 0, 0);
            return shot.save(QString::fromStdString(out.string())) ? 0 : 1;
        }
        SetRenderResolution(W, H, StatePalette());
        if (!screen.empty()) {
            QImage shot(W, H, QImage::Format_RGB32);
            {
                PaintDrawing paint;
                RenderScreen(screen, paint);
            }
            Paste(shot, FrameBuffers[0], 0, 0);
            return shot.save(QString::fromStdString(out.string())) ? 0 : 1;
        }
        // Six models to a row; fewer when only a few were asked for.
        int Columns = std::min<int>(6, int(names.size()));
        // Rounds up so that a last, partly filled row counts: 8 names in 6 columns give (8 + 5) /
        // 6 = 2 rows.
        int rows = (int(names.size()) + Columns - 1) / Columns;
        QImage sheet(Columns * 2 * W, rows * (H + Label), QImage::Format_RGB32);
        sheet.fill(qRgb(40, 40, 48));
        const FrameBuffer& fb = FrameBuffers[0];
        for (size_t i = 0; i < names.size(); ++i) {
            ModelVar model;
            LoadModel("3DO\\" + names[i] + ".3do", model);
            // Each cell is two pictures wide with a label strip above them. The model with index 7
            // falls in column 1 of row 1, at x = 640 and y = 254.
            int ox = int(i % Columns) * 2 * W, oy = int(i / Columns) * (H + Label);
            for (int view = 0; view < 2; ++view) {
                {
                    PaintDrawing paint;
                    Render(*model, names[i], view == 1, paint);
                }
                Paste(sheet, fb, ox + view * W, oy + Label);
            }
            // Created after both pictures are pasted and gone at the end of the pass, so no
            // painter is active on the sheet while Paste sets pixels.
            QPainter painter(&sheet);
            painter.setPen(Qt::white);
            // LastFace is an index, so the number of faces is one more.
            painter.drawText(ox + 4, oy + 11,
                             QString::fromStdString(names[i] + ".3do   " +
                                                    std::to_string(model->LastFace + 1) +
                                                    " faces"));
        }
        if (!sheet.save(QString::fromStdString(out.string()))) {
            std::fprintf(stderr, "cannot write %s\n", out.string().c_str());
            return 1;
        }
    } catch (const ProgramEnded& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%s\n", out.string().c_str());
    return 0;
}
