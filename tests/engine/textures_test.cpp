/*
 * Writes small PCX pictures and definition files, loads them with the engine's texture loaders and
 * checks pixels, palettes, animation steps and error texts. The DataFolder fixture puts the files
 * in a temporary folder that it makes the current one, and Definitions adds three pictures and a
 * Scene to load into. A loader that meets a bad or missing file gives a message, which the
 * headless host keeps, and throws ProgramEnded. One test reads the real data folder instead and is
 * skipped when there is none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/scene.h"
#include "engine/textures.h"
#include "headless/headless_host.h"
#include "platform/host.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The palette is planar: 256 reds, then 256 greens, then 256 blues.
void SetColour(PlanarPalette& p, int i, int r, int g, int b) {
    p[i] = static_cast<uint8_t>(r);
    p[256 + i] = static_cast<uint8_t>(g);
    p[512 + i] = static_cast<uint8_t>(b);
}

// A PCX file around run-length data written out by the test itself. The
// marker byte before the palette is optional and, unchecked, reads as data.
std::string Pcx(int width, int height, const Bytes& data, const PlanarPalette& palette,
                bool marker = true) {
    std::string f(128, '\0');
    f[0] = 10, f[1] = 5, f[2] = 1, f[3] = 8;
    f[8] = static_cast<char>((width - 1) & 0xFF), f[9] = static_cast<char>((width - 1) >> 8);
    f[10] = static_cast<char>((height - 1) & 0xFF), f[11] = static_cast<char>((height - 1) >> 8);
    f.append(data.begin(), data.end());
    if (marker)
        f += '\x0C';
    // The file keeps colours as red, green, blue triples, so the planar palette is interleaved
    // here. With the marker, 769 bytes follow the pixel data.
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            f += static_cast<char>(palette[256 * c + i]);
    return f;
}

// Plain pixels as runs: bytes that look like run counts go as a run of one.
Bytes Runs(const Bytes& pixels) {
    Bytes out;
    for (uint8_t p : pixels) {
        if (p >= 0xC0)
            out.push_back(0xC1);
        out.push_back(p);
    }
    return out;
}

PlanarPalette Colours(std::initializer_list<std::array<int, 4>> entries) {
    PlanarPalette p{};
    // Unlisted entries become a light grey, far from the dark and strong colours the tests use, so
    // a nearest-colour search does not land on them.
    for (int i = 0; i < 256; ++i)
        SetColour(p, i, 250, 250, 250);
    for (auto [i, r, g, b] : entries)
        SetColour(p, i, r, g, b);
    return p;
}

TEST(PcxDecoding, RunBytesAndPlainBytes) {
    // A byte from 0xC0 up holds a count in its low six bits. 0xC9 is 9, and with one pixel already
    // placed in a 2 x 2 picture only 3 of the 9 are kept.
    struct Case {
        const char* What;
        int Width, Height;
        Bytes Data, Pixels;
    } cases[] = {
        {"0xC0 writes nothing", 2, 1, {0xC0, 0x09, 0x01, 0x02}, {1, 2}},
        {"0xC3 0x05 is three fives", 4, 1, {0xC3, 0x05, 0x06}, {5, 5, 5, 6}},
        {"0xBF is the pixel 191", 2, 1, {0xBF, 0xBF}, {191, 191}},
        {"0xFF runs 63", 63, 1, {0xFF, 0xC8}, Bytes(63, 0xC8)},
        {"runs cross rows", 3, 2, {0xC4, 0x07, 0x01, 0x02}, {7, 7, 7, 7, 1, 2}},
        {"a run past the last pixel is cut", 2, 2, {0x01, 0xC9, 0x04}, {1, 4, 4, 4}},
    };
    // Three different values per colour would show swapped channels, and entry 255 a palette read
    // from the wrong place.
    PlanarPalette palette = Colours({{{1, 10, 20, 30}}, {{255, 1, 2, 3}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        PcxImage image;
        std::string error;
        ASSERT_TRUE(DecodePcx(Pcx(c.Width, c.Height, c.Data, palette), image, error)) << error;
        EXPECT_EQ(image.Width, c.Width);
        EXPECT_EQ(image.Height, c.Height);
        EXPECT_EQ(image.Pixels, c.Pixels);
        EXPECT_EQ(image.Palette, palette);
    }
}

// Gives each test a folder of its own and makes it the current one, because the loaders are given
// relative names. The process id and test name in Dir keep runs side by side apart; Old is the
// folder to go back to.
struct DataFolder : ::testing::Test {
    fs::path Old, Dir;
    void SetUp() override {
        UseHeadlessHost();
        Old = fs::current_path();
        Dir = fs::temp_directory_path() /
              ("vantor-tex-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(Dir / "PCX");
        fs::current_path(Dir);
    }
    void TearDown() override {
        // Left first, so that the folder removed is not the current one.
        fs::current_path(Old);
        fs::remove_all(Dir);
    }
    void Write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a loader opens it.
        std::ofstream(Dir / name, std::ios::binary) << bytes;
    }
    // A 128 x 128 texture of one colour with pixel (0, 0) set apart.
    void WriteTexture(const std::string& name, uint8_t fill, uint8_t corner,
                      const PlanarPalette& palette) {
        Bytes pixels(128 * 128, fill);
        pixels[0] = corner;
        Write(name, Pcx(128, 128, Runs(pixels), palette));
    }
    std::string Message() const {
        return Headless()->Messages.empty() ? "" : Headless()->Messages.back();
    }
};

TEST_F(DataFolder, RemappingKeepsZeroAndOnlyZero) {
    // The image's own colours: 0 and 1 both black, 2 red, 3 a dark blue.
    PlanarPalette own =
        Colours({{{0, 0, 0, 0}}, {{1, 0, 0, 0}}, {{2, 200, 0, 0}}, {{3, 0, 0, 90}}});
    // The target: black only at 0, near-black at 9, red at 5, blue at 7.
    PlanarPalette target =
        Colours({{{0, 0, 0, 0}}, {{9, 3, 3, 3}}, {{5, 190, 10, 0}}, {{7, 0, 0, 100}}});
    Write("PCX/pic.pcx", Pcx(4, 2, Runs({0, 1, 2, 3, 0, 0, 3, 2}), own));
    uint8_t pixels[8];
    // Index 0 is see-through and stays 0. Index 1 is black too, yet must not turn see-through, so
    // it goes to 9, the nearest colour other than 0; red goes to 5 and blue to 7. The file is
    // found although case and slash differ.
    LoadPcxRemapped("PCX\\PIC.PCX", pixels, 4, 2, target);
    EXPECT_EQ(Bytes(pixels, pixels + 8), (Bytes{0, 9, 5, 7, 0, 0, 7, 5}));
    EXPECT_TRUE(Headless()->Messages.empty());
}

TEST_F(DataFolder, DamagedImagesEndTheProgramNamingTheFile) {
    PlanarPalette p{};
    // The run 0xC3 0x01 gives 3 pixels, and the marker 0x0C taken for one more makes 4. Data
    // starts at byte 128, so the run without a colour is at 129. 65536 * 65536 is 2 to the 32nd, a
    // pixel count that would not fit 32 bits.
    struct Case {
        const char* What;
        std::string File;
        const char* Problem;
    } cases[] = {
        {"shorter than header and palette", std::string(600, '\0'), "600 bytes long"},
        {"pixel data ends early", Pcx(8, 8, {0xC3, 0x01}, p, false), "ends after 3 of 64 pixels"},
        {"marker read as the last pixel", Pcx(8, 8, {0xC3, 0x01}, p), "ends after 4 of 64 pixels"},
        {"run without its colour", Pcx(8, 8, {0x01, 0xC3}, p, false), "run at byte 129"},
        {"wrong size", Pcx(4, 4, Bytes(16, 1), p), "is 4 x 4, not 8 x 8"},
        {"huge size in a small file", Pcx(65536, 65536, Bytes(40, 1), p), "65536 x 65536"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Write("PCX/bad.pcx", c.File);
        uint8_t pixels[64] = {};
        PlanarPalette palette{};
        EXPECT_THROW(LoadPcx("PCX\\BAD.PCX", pixels, palette, 8, 8), ProgramEnded);
        std::string message = Message();
        EXPECT_EQ(message.rfind("D3E: The file PCX\\BAD.PCX is damaged: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.Problem), std::string::npos) << message;
    }
    // Asked for no particular size, a picture the data cannot hold is refused
    // before anything is allocated for it.
    PcxImage image;
    std::string error;
    EXPECT_FALSE(DecodePcx(Pcx(65536, 65536, Bytes(40, 1), p), image, error));
    EXPECT_NE(error.find("cannot fit in 41 bytes"), std::string::npos) << error;
    EXPECT_TRUE(image.Pixels.empty());

    uint8_t pixels[64];
    PlanarPalette palette{};
    EXPECT_THROW(LoadPcxRemapped("PCX\\NONE.PCX", pixels, 8, 8, palette), ProgramEnded);
    EXPECT_EQ(Message(), MissingFileText("PCX\\NONE.PCX"));
}

// A.PCX sets the scene's palette; the other two pictures use Shuffled, whose 1, 2 and 3 are
// First's 3, 1 and 2. Its green is 250 rather than 255, so the match has to be by nearest colour,
// not equality.
struct Definitions : DataFolder {
    PlanarPalette First =
        Colours({{{0, 0, 0, 0}}, {{1, 255, 0, 0}}, {{2, 0, 255, 0}}, {{3, 0, 0, 255}}});
    // Later images have their own order of the same colours.
    PlanarPalette Shuffled =
        Colours({{{0, 0, 0, 0}}, {{1, 0, 0, 255}}, {{2, 255, 0, 0}}, {{3, 0, 250, 0}}});
    std::unique_ptr<Scene> Loaded = std::make_unique<Scene>();
    void SetUp() override {
        // Must come first, as it sets Dir and makes the PCX folder the pictures go into.
        DataFolder::SetUp();
        WriteTexture("PCX/A.PCX", 1, 2, First);
        WriteTexture("PCX/b.pcx", 1, 2, Shuffled); // blue, red corner
        WriteTexture("PCX/c.pcx", 3, 0, Shuffled); // green, transparent corner
    }
    void Load(const std::string& text) {
        Write("Texture.Def", text);
        LoadTextureDefinitions("Texture.Def", *Loaded);
    }
    const TextureImage* Image(int n) const { return Loaded->Textures[n].get(); }
};

TEST_F(Definitions, ImagesTakeTheFirstPaletteAndAreRemappedOntoIt) {
    // Text before #images is skipped, the section name may be in lower case, and spaces, blank
    // lines and a closing \r do no harm.
    Load("anything before the marker\n#images\n1=PCX\\A.PCX\n\n  5 = pcx\\b.pcx \r\n"
         "6=PCX\\C.PCX\n#TEXTURES\n");
    EXPECT_EQ(Loaded->Palette, First);
    ASSERT_TRUE(Image(1) && Image(5) && Image(6));
    // The first picture's own numbers stay as they are, since its palette becomes the scene's.
    EXPECT_EQ((*Image(1))[0], 2);
    EXPECT_EQ((*Image(1))[1], 1);
    EXPECT_EQ((*Image(5))[0], 1);     // red
    EXPECT_EQ((*Image(5))[16383], 3); // blue
    EXPECT_EQ((*Image(6))[0], 0);     // still transparent
    EXPECT_EQ((*Image(6))[1], 2);     // green
    EXPECT_FALSE(Image(0));
    EXPECT_FALSE(Image(2));
    EXPECT_EQ(Loaded->LastAnimation, 0);
    EXPECT_TRUE(Headless()->Messages.empty());
}

TEST_F(Definitions, SpacedLowerCaseLineMeansTheSameAsTheBareOne) {
    Load("#IMAGES\n1=PCX\\A.PCX\n5=PCX\\B.PCX\n");
    // Copied, because replacing Loaded destroys the scene that owns it.
    TextureImage bare = *Image(5);
    Loaded = std::make_unique<Scene>();
    Load("\t# images\r\n 1 = pcx\\a.pcx\n\t5\t=\tpcx\\b.pcx\t\r\n");
    ASSERT_TRUE(Image(5));
    EXPECT_EQ(*Image(5), bare);
}

TEST_F(Definitions, AnImageDefinedTwiceKeepsTheSecond) {
    Load("#IMAGES\n1=PCX\\A.PCX\n5=PCX\\B.PCX\n5=PCX\\C.PCX\n");
    ASSERT_TRUE(Image(5));
    EXPECT_EQ((*Image(5))[0], 0);
    EXPECT_EQ((*Image(5))[1], 2);
}

// No single line is at fault, so the message ends without a line number. A valid texture range
// does not count as an image.
TEST_F(Definitions, AFileThatDefinesNoImageIsDamaged) {
    // An empty file, or one of sections only, would start an all-black game.
    for (const char* text : {"", "#IMAGES\n#TEXTURES\n3=1-2\n", "no sections at all\n"}) {
        SCOPED_TRACE(text);
        Loaded = std::make_unique<Scene>();
        EXPECT_THROW(Load(text), ProgramEnded);
        EXPECT_EQ(Message(), "D3E: The file Texture.Def is damaged: it defines no image");
    }
}

TEST_F(Definitions, AnimationsStepThroughTheirImages) {
    Load("#IMAGES\n0=PCX\\A.PCX\n#TEXTURES\n7 = 10 - 13\n2=13-10\n\n9=10-10\n4=0-1\n");
    // The highest number, not that of the last line, which is 4. Only image 0 is loaded here, so
    // ranges are accepted without their images.
    EXPECT_EQ(Loaded->LastAnimation, 9);
    // A range may run downwards, and after its last image it starts again at the first; 10-10
    // stands still.
    struct Case {
        int Texture;
        std::vector<int> Shown; // Current before each step
    } cases[] = {
        {7, {10, 11, 12, 13, 10, 11}},
        {2, {13, 12, 11, 10, 13, 12}},
        {9, {10, 10, 10}},
        {4, {0, 1, 0, 1}},
        {3, {0, 0, 0}}, // never defined: shows image 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Loaded->Animations[c.Texture].First, c.Shown[0]);
    }
    // Steps are the outer loop because one call of AnimateTextures moves the textures on together;
    // shorter lists drop out when they end.
    for (size_t step = 0; step < 6; ++step) {
        for (const Case& c : cases) {
            if (step < c.Shown.size()) {
                EXPECT_EQ(Loaded->Animations[c.Texture].Current, c.Shown[step])
                    << "texture " << c.Texture << " step " << step;
            }
        }
        AnimateTextures(*Loaded);
    }
}

TEST_F(Definitions, AnimationsPastTheLastTextureNumberStayStill) {
    Load("#IMAGES\n0=PCX\\A.PCX\n#TEXTURES\n1=3-5\n");
    // Texture 1 is the highest in the file, so stepping stops there: 1 goes from image 3 to 4
    // while 2 stays at 6.
    Loaded->Animations[2] = {6, 8, 6}; // not in the file: beyond LastAnimation
    AnimateTextures(*Loaded);
    EXPECT_EQ(Loaded->Animations[1].Current, 4);
    EXPECT_EQ(Loaded->Animations[2].Current, 6);
}

TEST_F(Definitions, MissingFilesEndTheProgramWithTheirNames) {
    // Has to run before Load, which would create the file.
    EXPECT_THROW(LoadTextureDefinitions("Texture.Def", *Loaded), ProgramEnded);
    EXPECT_EQ(Message(), MissingFileText("Texture.Def"));
    EXPECT_THROW(Load("#IMAGES\n1=PCX\\A.PCX\n2=pcx\\gone.pcx\n"), ProgramEnded);
    // Picture names are reported in upper case, even where the definition has lower case.
    EXPECT_EQ(Message(), MissingFileText("PCX\\GONE.PCX"));
}

TEST_F(Definitions, DamagedLinesEndTheProgramNamingFileAndLine) {
    Bytes small(64 * 64, 1);
    Write("PCX/small.pcx", Pcx(64, 64, Runs(small), First));
    struct Case {
        std::string Text;
        std::string Message;
    } cases[] = {
        {"#IMAGES\n1PCX\\A.PCX\n", "Texture.Def is damaged: line 2 \"1PCX\\A.PCX\" has no \"=\""},
        {"#IMAGES\n1=\n", "line 2 \"1=\" names no file"},
        {"#IMAGES\n32768=PCX\\A.PCX\n", "line 2 \"32768=PCX\\A.PCX\" has an image number"},
        {"#IMAGES\nX=PCX\\A.PCX\n", "has an image number that is not a number from 0 to 32767"},
        {"#IMAGES\n#TEXTURES\n\n7=10\n", "line 4 \"7=10\" has no \"-\""},
        {"#IMAGES\n#TEXTURES\n7-10=3\n", "line 3 \"7-10=3\" has no \"-\""},
        {"#IMAGES\n#TEXTURES\n7\n", "line 3 \"7\" has no \"=\""},
        {"#IMAGES\n#TEXTURES\n99999=1-2\n", "has a texture number that is not"},
        {"#IMAGES\n#TEXTURES\n-1=1-2\n", "has a texture number that is not"},
        {"#IMAGES\n#TEXTURES\n1=-2\n", "has a first image that is not"},
        {"#IMAGES\n#TEXTURES\n1=2-40000\n", "has a last image that is not"},
        {"#IMAGES\n#TEXTURES\n1=2-3-4\n", "has a last image that is not"},
        {"#IMAGES\n1=PCX\\SMALL.PCX\n",
         "D3E: The file PCX\\SMALL.PCX is damaged: its image is 64 x 64, not 128 x 128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Loaded = std::make_unique<Scene>();
        EXPECT_THROW(Load(c.Text), ProgramEnded);
        EXPECT_NE(Message().find(c.Message), std::string::npos) << Message();
        EXPECT_EQ(Message().rfind("D3E: The file ", 0), 0u) << Message();
    }
}

TEST_F(Definitions, LongLinesAreReadUpTo255Characters) {
    // Whatever follows the 255th character is not part of the definition.
    Load("#IMAGES\n1=PCX\\A.PCX\n#TEXTURES\n5=1-2" + std::string(250, ' ') + "9999\n");
    EXPECT_EQ(Loaded->Animations[5].Last, 2);
}

} // namespace

namespace {

// What the forge writes must read back through these loaders: one palette
// with black at 0, the land textures of the three colour schemes, and the
// title picture at its size.
TEST(ForgedTextures, TheDataFolderLoads) {
    const fs::path folder = VANTOR_DATA_DIR;
    if (!fs::exists(folder / "Texture.Def"))
        GTEST_SKIP() << "no data folder at " << folder;
    UseHeadlessHost();
    const fs::path old = fs::current_path();
    // Definitions name pictures relative to the current folder. It is put back before the first
    // ASSERT, whose early return would otherwise leave later tests in the wrong place.
    fs::current_path(folder);
    auto scene = std::make_unique<Scene>();
    std::vector<uint8_t> intro(640 * 480);
    // The order matters: the title picture is matched to the palette that the definitions set.
    EXPECT_NO_THROW({
        LoadTextureDefinitions("Texture.Def", *scene);
        LoadPcxRemapped("PCX\\INTRO.PCX", intro.data(), 640, 480, scene->Palette);
    });
    fs::current_path(old);
    ASSERT_TRUE(Headless()->Messages.empty()) << Headless()->Messages.back();
    EXPECT_EQ(scene->Palette[0] | scene->Palette[256] | scene->Palette[512], 0);
    for (int scheme : {100, 200, 300}) {
        for (int n = scheme; n <= scheme + 10; ++n) {
            const TextureAnimation& a = scene->Animations[n];
            EXPECT_TRUE(scene->Textures[a.Current]) << "texture " << n;
        }
    }
    EXPECT_GE(scene->LastAnimation, 310);
    for (int t = 0; t <= scene->LastAnimation; ++t) {
        const TextureAnimation& a = scene->Animations[t];
        // An entry that was not defined is 0 to 0; a texture written as 0-0 looks the same and is
        // passed over too.
        if (a.First == 0 && a.Last == 0)
            continue; // not defined
        // Ranges may run down, such as 13-10, so the ends are put in order first.
        for (int i = std::min(a.First, a.Last); i <= std::max(a.First, a.Last); ++i) {
            EXPECT_TRUE(scene->Textures[i]) << "texture " << t << " image " << i;
        }
    }
}

} // namespace

// Only plain files are data: a folder or a device where a file is expected
// once threw out of the reader or read without end.
TEST_F(Definitions, AFolderOrADeviceWhereAFileIsExpectedIsDamaged) {
    struct Case {
        std::string Text;
        std::string Message;
    } cases[] = {
        {"#IMAGES\n1=PCX\n", "D3E: The file PCX is damaged: it is not a plain file"},
        {"#IMAGES\n1=/DEV/ZERO\n", "D3E: The file /DEV/ZERO is damaged: it is not a plain file"},
        {"#IMAGES\n1=PCX\\A.PCX\n2=/dev/null\n",
         "D3E: The file /DEV/NULL is damaged: it is not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Loaded = std::make_unique<Scene>();
        EXPECT_THROW(Load(c.Text), ProgramEnded);
        EXPECT_EQ(Message(), c.Message);
    }
    // A folder in place of the definition file itself; this name is reported as given, not in
    // upper case.
    fs::create_directory(Dir / "Folder.Def");
    EXPECT_THROW(LoadTextureDefinitions("Folder.Def", *Loaded), ProgramEnded);
    EXPECT_EQ(Message(), "D3E: The file Folder.Def is damaged: it is not a plain file");
}
