// The forge's output, read back with the game's own loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/frame_buffer.h"
#include "engine/model3d.h"
#include "engine/scene.h"
#include "engine/textures.h"
#include "platform/host.h"
#include "shell/ini_file.h"
#include "shell/menus.h"
#include "shell/settings.h"
#include "support/bare_program.h"

namespace fs = std::filesystem;

namespace {
fs::path Forge(const std::string& tag) {
    fs::path dir =
        fs::temp_directory_path() / ("vantor-forge-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string command =
        std::string("\"") + VANTOR_FORGE + "\" \"" + dir.string() + "\" > /dev/null";
    if (std::system(command.c_str()) != 0)
        ADD_FAILURE() << "forge failed: " << command;
    return dir;
}

std::map<std::string, std::string> ReadTree(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            files[fs::relative(e.path(), dir).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return files;
}

// Runs the forge once for the whole suite and reads from its folder, as the
// game does, relative to the current directory.
class ForgedData : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        Dir = new fs::path(Forge("data"));
        Previous = new fs::path(fs::current_path());
        fs::current_path(*Dir);
    }
    static void TearDownTestSuite() {
        fs::current_path(*Previous);
        fs::remove_all(*Dir);
        delete Dir;
        delete Previous;
    }
    static ModelVar Load(const std::string& name) {
        ModelVar m;
        LoadModel("3DO\\" + name + ".3do", m);
        return m;
    }
    static fs::path* Dir;
    static fs::path* Previous;
};
fs::path* ForgedData::Dir = nullptr;
fs::path* ForgedData::Previous = nullptr;

const std::vector<std::string> AllModels = {
    "Create", "Stars",    "Sphere",  "Sky",      "SkyT",    "arbre",    "colonne",
    "robot",  "ostrel",   "meanie",  "arbreint", "fleche",  "colonint", "ecrin1",
    "ecrin2", "vie",      "viePlus", "flash",    "fourche", "roboint",  "turn",
    "oeil",   "halfoeil", "Pause",   "0",        "1",       "2",        "3",
    "4",      "5",        "6",       "7",        "8",       "9",        "Code",
    "Level",  "Cleared",  "DEL",     "OK",       "Doc1",    "Doc2",     "Doc3"};

// What shape each kind of model must have.
enum class Skin {
    Solid,    // closed: every edge walked once each way, wound outward
    Lettered, // pixel letters: closed, outward, but letters touching at a corner share an edge
    Sky,      // closed and wound inward, seen from the middle
    TwoSided, // flat pieces drawn from both sides
    Energy,   // one flat triangle per unit, facing the camera once turned half round
};

const std::vector<std::pair<std::string, Skin>> Skins = {
    {"Create", Skin::Solid},     {"Stars", Skin::Solid},    {"Sphere", Skin::Solid},
    {"Sky", Skin::Sky},          {"SkyT", Skin::Sky},       {"arbre", Skin::Solid},
    {"colonne", Skin::Solid},    {"robot", Skin::Solid},    {"ostrel", Skin::Solid},
    {"meanie", Skin::Solid},     {"arbreint", Skin::Solid}, {"fleche", Skin::Solid},
    {"colonint", Skin::Solid},   {"ecrin1", Skin::Solid},   {"ecrin2", Skin::Solid},
    {"vie", Skin::Energy},       {"viePlus", Skin::Solid},  {"flash", Skin::Solid},
    {"fourche", Skin::Solid},    {"roboint", Skin::Solid},  {"turn", Skin::Solid},
    {"oeil", Skin::Solid},       {"halfoeil", Skin::Solid}, {"Pause", Skin::Lettered},
    {"0", Skin::Lettered},       {"1", Skin::Lettered},     {"2", Skin::Lettered},
    {"3", Skin::Lettered},       {"4", Skin::Lettered},     {"5", Skin::Lettered},
    {"6", Skin::Lettered},       {"7", Skin::Lettered},     {"8", Skin::Lettered},
    {"9", Skin::Lettered},       {"Code", Skin::Lettered},  {"Level", Skin::Lettered},
    {"Cleared", Skin::Lettered}, {"DEL", Skin::Lettered},   {"OK", Skin::Lettered},
    {"Doc1", Skin::TwoSided},    {"Doc2", Skin::TwoSided},  {"Doc3", Skin::TwoSided}};

struct Vec {
    double X, Y, Z;
};
Vec At(const Model3D& m, int i) {
    return {double(m.Xs[i]), double(m.Ys[i]), double(m.Zs[i])};
}
Vec Cross(Vec a, Vec b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
Vec Minus(Vec a, Vec b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
double Dot(Vec a, Vec b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}
// The engine's front-face normal, (V1 - V0) x (V2 - V1).
Vec Normal(const Model3D& m, const Face& f) {
    return Cross(Minus(At(m, f.V1), At(m, f.V0)), Minus(At(m, f.V2), At(m, f.V1)));
}
Vec Centroid(const Model3D& m, const Face& f) {
    Vec a = At(m, f.V0), b = At(m, f.V1), c = At(m, f.V2);
    return {(a.X + b.X + c.X) / 3, (a.Y + b.Y + c.Y) / 3, (a.Z + b.Z + c.Z) / 3};
}

// Directed edges that are not matched by the same number walked the other way
// (balanced), or that are walked more than once (exact).
int UnmatchedEdges(const Model3D& m, bool exact) {
    std::map<std::pair<int, int>, int> edges;
    for (int i = 0; i <= m.LastFace; ++i) {
        const Face& f = m.Faces[i];
        int v[3] = {f.V0, f.V1, f.V2};
        for (int k = 0; k < 3; ++k)
            ++edges[{v[k], v[(k + 1) % 3]}];
    }
    int bad = 0;
    for (const auto& [e, n] : edges) {
        auto back = edges.find({e.second, e.first});
        int reverse = back == edges.end() ? 0 : back->second;
        if (reverse != n || (exact && n != 1))
            ++bad;
    }
    return bad;
}

// Signed volume of each connected shell: positive when wound outward.
std::vector<double> ShellVolumes(const Model3D& m) {
    std::vector<int> parent(m.LastVertex + 1);
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int x) {
        while (parent[x] != x)
            x = parent[x] = parent[parent[x]];
        return x;
    };
    for (int i = 0; i <= m.LastFace; ++i) {
        const Face& f = m.Faces[i];
        parent[find(f.V1)] = find(f.V0);
        parent[find(f.V2)] = find(f.V0);
    }
    std::map<int, double> volume;
    for (int i = 0; i <= m.LastFace; ++i) {
        const Face& f = m.Faces[i];
        volume[find(f.V0)] += Dot(At(m, f.V0), Cross(At(m, f.V1), At(m, f.V2))) / 6;
    }
    std::vector<double> out;
    for (const auto& [root, v] : volume)
        out.push_back(v);
    return out;
}

struct Box {
    Vec Lo{1e9, 1e9, 1e9}, Hi{-1e9, -1e9, -1e9};
};
Box Bounds(const Model3D& m) {
    Box b;
    for (int i = 0; i <= m.LastVertex; ++i) {
        Vec v = At(m, i);
        b.Lo = {std::min(b.Lo.X, v.X), std::min(b.Lo.Y, v.Y), std::min(b.Lo.Z, v.Z)};
        b.Hi = {std::max(b.Hi.X, v.X), std::max(b.Hi.Y, v.Y), std::max(b.Hi.Z, v.Z)};
    }
    return b;
}
} // namespace

TEST(ForgeRuns, TwoRunsWriteTheSameBytes) {
    fs::path a = Forge("a"), b = Forge("b");
    auto first = ReadTree(a), second = ReadTree(b);
    fs::remove_all(a);
    fs::remove_all(b);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name;
        EXPECT_TRUE(it->second == bytes) << name << " differs between runs";
    }
}

TEST_F(ForgedData, EveryModelLoadsWithSoundFaces) {
    for (const std::string& name : AllModels) {
        SCOPED_TRACE(name);
        ModelVar m = Load(name);
        ASSERT_TRUE(m);
        for (int i = 0; i <= m->LastFace; ++i) {
            const Face& f = m->Faces[i];
            EXPECT_NE(f.Kind, 2) << "face " << i; // no sprites: every model is a mesh
            EXPECT_LE(std::max({f.V0, f.V1, f.V2}), m->LastVertex) << "face " << i;
            EXPECT_TRUE(f.V0 != f.V1 && f.V1 != f.V2 && f.V0 != f.V2) << "face " << i;
            Vec n = Normal(*m, f);
            EXPECT_GT(Dot(n, n), 0) << "face " << i << " has no area";
        }
    }
}

TEST_F(ForgedData, ModelsAreClosedAndWoundToShowTheirOutside) {
    for (const auto& [name, skin] : Skins) {
        SCOPED_TRACE(name);
        ModelVar m = Load(name);
        switch (skin) {
        case Skin::Solid:
        case Skin::Lettered:
            EXPECT_EQ(UnmatchedEdges(*m, skin == Skin::Solid), 0);
            for (double v : ShellVolumes(*m))
                EXPECT_GT(v, 0) << "a shell is wound inside out";
            break;
        case Skin::Sky:
            EXPECT_EQ(UnmatchedEdges(*m, true), 0);
            for (double v : ShellVolumes(*m))
                EXPECT_LT(v, 0) << "the sky must face its middle";
            break;
        case Skin::TwoSided:
            for (int i = 0; i <= m->LastFace; ++i)
                EXPECT_NE(m->Faces[i].TwoSided, 0) << "face " << i;
            break;
        case Skin::Energy:
            break;
        }
    }
}

TEST_F(ForgedData, IconBarModelsAreFlatOnly) {
    for (const char* name :
         {"arbreint", "fleche",  "colonint", "ecrin1", "ecrin2",   "vie", "viePlus", "flash",
          "fourche",  "roboint", "turn",     "oeil",   "halfoeil", "0",   "1",       "2",
          "3",        "4",       "5",        "6",      "7",        "8",   "9"}) {
        SCOPED_TRACE(name);
        ModelVar m = Load(name);
        for (int i = 0; i <= m->LastFace; ++i)
            EXPECT_GE(m->Faces[i].Kind, 3) << "face " << i;
    }
}

TEST_F(ForgedData, EnergyDisplayHasOneFacingFacePerUnitInReadingOrder) {
    ModelVar m = Load("vie");
    ASSERT_GE(m->LastFace + 1, 40);
    // Drawn turned half round: the screen sees -x to the right and -z facing it.
    for (int i = 0; i < 40; ++i) {
        const Face& f = m->Faces[i];
        EXPECT_GT(Normal(*m, f).Z, 0) << "unit " << i << " faces away once turned";
        if (i % 10 == 9)
            continue;
        Vec here = Centroid(*m, f), next = Centroid(*m, m->Faces[i + 1]);
        EXPECT_GT(-next.X, -here.X) << "unit " << i + 1 << " is not right of unit " << i;
    }
    for (int row = 0; row + 1 < 4; ++row)
        EXPECT_LT(Centroid(*m, m->Faces[10 * row + 10]).Y, Centroid(*m, m->Faces[10 * row]).Y);
}

TEST_F(ForgedData, WorldObjectsFitTheirSquaresAndStacks) {
    ModelVar block = Load("colonne");
    Box b = Bounds(*block);
    EXPECT_EQ(b.Lo.X, -128);
    EXPECT_EQ(b.Hi.X, 128);
    EXPECT_EQ(b.Lo.Z, -128);
    EXPECT_EQ(b.Hi.Z, 128);
    EXPECT_EQ(b.Lo.Y, 0);
    EXPECT_EQ(b.Hi.Y, 256);
    // Trees, robots and meanies stand on their base and fit one square.
    for (const char* name : {"arbre", "robot", "meanie", "ostrel"}) {
        SCOPED_TRACE(name);
        Box o = Bounds(*Load(name));
        EXPECT_EQ(o.Lo.Y, 0);
        EXPECT_LE(std::max({-o.Lo.X, o.Hi.X, -o.Lo.Z, o.Hi.Z}), 128);
    }
    EXPECT_LE(Bounds(*Load("arbre")).Hi.Y, 256);
    EXPECT_LE(Bounds(*Load("robot")).Hi.Y, 256);
    // The sphere is drawn 196 above the enemy's foot and must clear its head.
    EXPECT_GT(Bounds(*Load("Sphere")).Lo.Y + 196, Bounds(*Load("ostrel")).Hi.Y);
}

TEST_F(ForgedData, WatchersLookWhereTheirHeadingsPoint) {
    // The red of the eyes and the visor marks each face. The robot is drawn
    // with the player's heading and looks along +z; the enemy and the meanie
    // look along (sin H, -cos H), which is -z in the model.
    auto scene = std::make_unique<Scene>();
    LoadTextureDefinitions("Texture.Def", *scene);
    uint8_t red = NearestColour(scene->Palette, 255, 0, 0, 1, 255);
    for (const auto& [name, front] :
         std::vector<std::pair<std::string, int>>{{"robot", 1}, {"ostrel", -1}, {"meanie", -1}}) {
        SCOPED_TRACE(name);
        ModelVar m = Load(name);
        int marked = 0;
        for (int i = 0; i <= m->LastFace; ++i) {
            const Face& f = m->Faces[i];
            if (f.Texture != red)
                continue;
            ++marked;
            EXPECT_GT(Centroid(*m, f).Z * front, 0) << "face " << i;
        }
        EXPECT_GT(marked, 0);
    }
}

TEST_F(ForgedData, SkiesStayInsideTheSmallestSkyLight) {
    // The sky's light reaches |lamp div 2| + 1; the smallest lamp is half of
    // the smallest lamp range, 2560, while an enemy's gaze makes it flicker.
    for (const char* name : {"Sky", "SkyT"}) {
        SCOPED_TRACE(name);
        ModelVar m = Load(name);
        for (int i = 0; i <= m->LastVertex; ++i) {
            Vec v = At(*m, i);
            double d = std::sqrt(Dot(v, v));
            EXPECT_LT(d, 641);
            EXPECT_GT(d, 100);
        }
    }
}

TEST_F(ForgedData, ButtonsAndPagesKeepToTheirPlaces) {
    // Code entry buttons stand 620 apart: none may reach its neighbour.
    for (const char* name : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "DEL", "OK"}) {
        Box b = Bounds(*Load(name));
        EXPECT_LT(b.Hi.X - b.Lo.X, 600) << name;
    }
    // Pages stand at x -270; the illustration flies in at x 412 and beyond.
    for (const char* name : {"Doc1", "Doc2", "Doc3"}) {
        Box b = Bounds(*Load(name));
        // On screen the page's right edge must stay left of the illustration's
        // left edge (a block, 128 either side of x 412, at depth 600).
        EXPECT_LT((b.Hi.X - 270) / 470.0, (412 - 128) / 600.0) << name;
        EXPECT_GT((b.Lo.X - 270) / 470.0, -160 / 128.0) << name;
        EXPECT_LE(std::max(-b.Lo.Y, b.Hi.Y), 420) << name;
    }
}

TEST_F(ForgedData, EverySchemeAndTexturedModelFindsItsImages) {
    auto scene = std::make_unique<Scene>();
    LoadTextureDefinitions("Texture.Def", *scene);
    EXPECT_EQ(scene->Palette[0] | scene->Palette[256] | scene->Palette[512], 0)
        << "colour 0 is black";
    std::set<int> used;
    for (int scheme = 0; scheme < 3; ++scheme)
        for (int k = 0; k <= 10; ++k)
            used.insert(100 * (scheme + 1) + k);
    for (const std::string& name : AllModels) {
        ModelVar m = Load(name);
        for (int i = 0; i <= m->LastFace; ++i)
            if (m->Faces[i].Kind < 2)
                used.insert(m->Faces[i].Texture);
    }
    for (int t : used) {
        SCOPED_TRACE(t);
        ASSERT_LE(t, scene->LastAnimation);
        const TextureAnimation& a = scene->Animations[t];
        for (int image = std::min(a.First, a.Last); image <= std::max(a.First, a.Last); ++image)
            EXPECT_TRUE(scene->Textures[image]) << "image " << image;
    }
}

TEST_F(ForgedData, LightingThroughTheShadeLevelsIsSmooth) {
    // The land colours and the full colours of the models, darkened through
    // the 32 levels, must get steadily darker in many distinct steps.
    auto scene = std::make_unique<Scene>();
    LoadTextureDefinitions("Texture.Def", *scene);
    BuildShadeTables(*scene, 0, 0, 0);
    const PlanarPalette& p = scene->Palette;
    const int colours[][3] = {{0, 0, 255},   {255, 255, 255}, {255, 0, 0},  {115, 24, 74},
                              {200, 180, 0}, {144, 144, 144}, {0, 144, 72}, {144, 79, 72},
                              {56, 208, 40}, {255, 255, 110}, {0, 230, 255}};
    for (const auto& c : colours) {
        SCOPED_TRACE(::testing::Message() << c[0] << "," << c[1] << "," << c[2]);
        uint8_t index = NearestColour(p, c[0], c[1], c[2], 1, 255);
        std::set<int> distinct;
        int previous = 0, largestStep = 0;
        uint8_t before = 0;
        for (int level = 1; level < 32; ++level) {
            uint8_t s = scene->ShadeTables[level][index];
            int brightness = p[s] + p[256 + s] + p[512 + s];
            EXPECT_GE(brightness, previous) << "level " << level;
            for (int channel = 0; channel < 3; ++channel)
                largestStep =
                    std::max(largestStep, p[channel * 256 + s] - p[channel * 256 + before]);
            previous = brightness;
            before = s;
            distinct.insert(s);
        }
        // No channel steps by more than about a sixteenth of its range from
        // one level to the next (the ramps' steps, give or take their
        // rounding), and even the darker land colours get a new colour
        // every four levels or sooner.
        EXPECT_LE(largestStep, 17);
        EXPECT_GE(distinct.size(), 8u);
    }
}

TEST_F(ForgedData, TitleAndSplashPicturesLoad) {
    struct Picture {
        const char* Name;
        int Width, Height;
        bool SeeThrough; // has colour 0 for the panorama and ink on top
    };
    for (const Picture& pic :
         {Picture{"PCX\\INTRO.PCX", 640, 480, true}, Picture{"PCX\\SPLASH.PCX", 401, 301, false}}) {
        SCOPED_TRACE(pic.Name);
        std::vector<uint8_t> pixels(size_t(pic.Width) * pic.Height);
        PlanarPalette palette{};
        LoadPcx(pic.Name, pixels.data(), palette, pic.Width, pic.Height);
        size_t clear = size_t(std::count(pixels.begin(), pixels.end(), 0));
        if (pic.SeeThrough) {
            EXPECT_GT(clear, pixels.size() / 2);
            EXPECT_LT(clear, pixels.size());
        } else {
            EXPECT_EQ(clear, 0u);
        }
        auto scene = std::make_unique<Scene>();
        LoadTextureDefinitions("Texture.Def", *scene);
        EXPECT_TRUE(palette == scene->Palette) << "every picture carries the game's palette";
    }
}

TEST_F(ForgedData, ManualIsOneSelfContainedPage) {
    std::ifstream in("doc/vantdoc.htm");
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(page.empty());
    for (const char* outside : {"src=", "http:", "https:", "<link", "<script"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    for (const char* topic :
         {"<kbd>Q</kbd>", "<kbd>H</kbd>", "Stereoscopic", "Vantor.Ini", "Difficulty", "pedestal"})
        EXPECT_NE(page.find(topic), std::string::npos) << topic;
    std::ifstream about("doc/about.txt");
    std::string text((std::istreambuf_iterator<char>(about)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Vantor for Linux"), std::string::npos);
}

// The manual's page on what the Linux program adds names every menu entry
// it adds and every key of its [Linux] section: a feature added without its
// line on that page (forge/documents.cpp) fails here.
TEST_F(ForgedData, TheManualKnowsWhatTheLinuxProgramAdds) {
    std::ifstream in("doc/vantdoc.htm");
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = page.find("<h2 id=\"linux\">");
    ASSERT_NE(start, std::string::npos);
    EXPECT_NE(page.find("href=\"#linux\""), std::string::npos) << "listed in the contents";
    std::string section = page.substr(start);

    StartBareProgram();
    for (int i = static_cast<int>(MenuId::Help) + 1; i < MenuCount; ++i) {
        const MenuItem& m = Menu(static_cast<MenuId>(i));
        bool entry = m.Parent == MenuId::Count || Menu(m.Parent).Parent == MenuId::Count;
        if (!entry)
            continue; // an item of a menu the page already names
        std::string caption;
        for (char c : m.Caption)
            if (c != '&')
                caption += c;
        while (!caption.empty() && (caption.back() == '.' || caption.back() == ' '))
            caption.pop_back();
        EXPECT_NE(section.find(caption), std::string::npos) << "menu item " << caption;
    }

    fs::path folder = fs::temp_directory_path() / ("vantor-manual-" + std::to_string(::getpid()));
    UseSettingsFolder(folder.string());
    SaveSettings();
    IniFile saved = OpenIniFile((folder / SettingsFileName).string());
    bool inLinux = false;
    int keys = 0;
    for (const std::string& line : saved.Lines) {
        if (!line.empty() && line[0] == '[')
            inLinux = line == "[Linux]";
        size_t eq = line.find('=');
        if (!inLinux || eq == std::string::npos)
            continue;
        ++keys;
        std::string key = line.substr(0, eq);
        EXPECT_NE(section.find("<code>" + key + "</code>"), std::string::npos) << "key " << key;
    }
    EXPECT_GT(keys, 0);
    fs::remove_all(folder);
    StartClean();
}
