/*
 * Feeds hand-built model files to the loader and checks both what it stores and how it refuses bad
 * input. ModelBytes assembles the bytes, and the ModelFiles fixture writes them under a 3DO folder
 * in a temporary directory that it makes current, so relative names resolve there. A refusal shows
 * up as a ProgramEnded exception, with its text left as the headless host's last message. The
 * scratch model test needs no files: it allocates models in a set order and watches the shared
 * ScratchModel grow. The last test runs the loader over the real data folder, if there is one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include <unistd.h>

#include "engine/engine_state.h"
#include "engine/model3d.h"
#include "headless/headless_host.h"
#include "platform/host.h"
#include "platform/visible_text.h"

namespace fs = std::filesystem;

namespace {

// Little-endian .3do bytes, built field by field.
struct ModelBytes {
    std::string Bytes;
    // Keeps the low 16 bits and appends the low byte first: 0x1234 becomes 34 12.
    ModelBytes& Word(unsigned v) {
        Bytes += static_cast<char>(v & 0xFF);
        Bytes += static_cast<char>(v >> 8 & 0xFF);
        return *this;
    }
    ModelBytes& Long(int32_t v) {
        // Going through unsigned makes the shifts well defined for negative values: -5 is stored
        // as FB FF FF FF.
        uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            Bytes += static_cast<char>(u >> (8 * i) & 0xFF);
        return *this;
    }
    ModelBytes& Longs(std::initializer_list<int32_t> vs) {
        for (int32_t v : vs)
            Long(v);
        return *this;
    }
    ModelBytes& FaceWords(std::initializer_list<unsigned> ws) {
        for (unsigned w : ws)
            Word(w);
        return *this;
    }
};

// A triangle over vertices 0..2 and a sprite, as the loader should accept.
std::string Triangle(unsigned v2 = 2, unsigned kind = 0) {
    // The two leading words are last indices, not counts: 2 means three vertices and 0 means one
    // face. The size is 4 + 3 * 12 + 14 = 54 bytes, a number the damage tests rely on.
    return ModelBytes{}
        .Word(2)
        .Word(0)
        .Longs({1, 2, 3})
        .Longs({4, 5, 6})
        .Longs({7, 8, 9})
        .FaceWords({0, 1, v2, 5, 0, 0, kind})
        .Bytes;
}

struct ModelFiles : ::testing::Test {
    fs::path Old, Dir;
    void SetUp() override {
        UseHeadlessHost();
        Old = fs::current_path();
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        Dir = fs::temp_directory_path() /
              ("vantor-model-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(Dir / "3DO");
        fs::current_path(Dir);
    }
    void TearDown() override {
        // Leaves the folder before deleting it; otherwise the next SetUp would ask for a current
        // directory that no longer exists.
        fs::current_path(Old);
        fs::remove_all(Dir);
    }
    void Write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before a load starts. Writing the same name again replaces the old content.
        std::ofstream(Dir / "3DO" / name, std::ios::binary) << bytes;
    }
    std::string Message() const {
        return Headless()->Messages.empty() ? "" : Headless()->Messages.back();
    }
};

TEST_F(ModelFiles, ReadsTheSmallestModel) {
    std::string bytes = ModelBytes{}
                            .Word(0)
                            .Word(0)
                            .Longs({-5, 7, 0x12345678})
                            .FaceWords({0, 0, 0, 9, 1, 1, 3})
                            .Bytes;
    // 2 + 2 for the header, 3 * 4 for one vertex and 7 * 2 for one face.
    ASSERT_EQ(bytes.size(), 30u);
    Write("one.3do", bytes);
    ModelVar m;
    LoadModel("3DO\\one.3do", m);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->LastVertex, 0);
    EXPECT_EQ(m->LastFace, 0);
    ASSERT_EQ(m->Xs.size(), 1u);
    EXPECT_EQ(m->Xs[0], -5);
    EXPECT_EQ(m->Ys[0], 7);
    // Four different bytes, so a wrong byte order would show.
    EXPECT_EQ(m->Zs[0], 0x12345678);
    ASSERT_EQ(m->Faces.size(), 1u);
    const Face& f = m->Faces[0];
    EXPECT_EQ(f.Texture, 9);
    EXPECT_EQ(f.Mirror, 1);
    EXPECT_EQ(f.TwoSided, 1);
    EXPECT_EQ(f.Kind, 3);
}

TEST_F(ModelFiles, FacesFollowTheThreeCoordinateArrays) {
    std::string bytes = Triangle() + std::string("trailing bytes are ignored");
    ASSERT_EQ(bytes.substr(40, 2), std::string("\0\0", 2)); // face 0 starts at offset 40
    // Texture is the face's fourth word, 6 bytes in; low byte first, the two bytes read back as
    // 0x1234.
    bytes[40 + 6] = 0x34;                                   // Texture
    bytes[40 + 7] = 0x12;
    Write("Robot.3DO", bytes);
    ModelVar m;
    LoadModel("3do\\robot.3do", m); // names from Windows match without regard to case
    ASSERT_TRUE(m);
    // All x values come first, then all y, then all z. Nine different numbers would expose a
    // loader that read them vertex by vertex.
    EXPECT_EQ(m->Xs, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(m->Ys, (std::vector<int32_t>{4, 5, 6}));
    EXPECT_EQ(m->Zs, (std::vector<int32_t>{7, 8, 9}));
    const Face& f = m->Faces[0];
    EXPECT_EQ(f.V0, 0);
    EXPECT_EQ(f.V1, 1);
    EXPECT_EQ(f.V2, 2);
    EXPECT_EQ(f.Texture, 0x1234);
}

TEST_F(ModelFiles, LoadingAgainReplacesTheModel) {
    Write("a.3do", Triangle());
    Write("b.3do", ModelBytes{}
                       .Word(0)
                       .Word(1)
                       .Longs({1, 2, 3})
                       .FaceWords({0, 0, 0, 1, 0, 0, 3})
                       .FaceWords({0, 0, 0, 2, 0, 0, 3})
                       .Bytes);
    ModelVar m;
    LoadModel("3DO\\a.3do", m);
    // Loads into a variable that is still full. The vertices shrink from three to one while the
    // faces grow from one to two, so leftovers of either array would be noticed.
    LoadModel("3DO\\b.3do", m);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->LastVertex, 0);
    EXPECT_EQ(m->LastFace, 1);
    EXPECT_EQ(m->Xs.size(), 1u);
    EXPECT_EQ(m->Faces[1].Texture, 2);
    FreeModel(m);
    EXPECT_FALSE(m);
}

TEST(ScratchModelGrowth, HoldsTheLargestVertexAndFaceCountsSeparately) {
    // Each row gives the requested last indices, then those the scratch model must have
    // afterwards. The rows depend on their order, because each starts from the scratch sizes the
    // previous one left.
    struct Step {
        int LastVertex, LastFace, ScratchVertex, ScratchFace;
    } steps[] = {
        {10, 5, 10, 5},     // the first model sizes it
        {3, 2, 10, 5},      // a smaller one leaves it
        {100, 1, 100, 5},   // many vertices, few faces
        {1, 200, 100, 200}, // few vertices, many faces: big enough for both
        {100, 200, 100, 200},
    };
    ResetEngineState(); // a fresh program: no scratch model yet
    for (const Step& s : steps) {
        ModelVar m;
        AllocateModel(m, s.LastVertex, s.LastFace);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->LastVertex, s.LastVertex);
        EXPECT_EQ(m->Xs.size(), size_t(s.LastVertex) + 1);
        EXPECT_EQ(m->Faces.size(), size_t(s.LastFace) + 1);
        ASSERT_TRUE(ScratchModel);
        EXPECT_EQ(ScratchModel->LastVertex, s.ScratchVertex) << s.LastVertex << "/" << s.LastFace;
        EXPECT_EQ(ScratchModel->LastFace, s.ScratchFace) << s.LastVertex << "/" << s.LastFace;
        EXPECT_EQ(ScratchModel->Zs.size(), size_t(s.ScratchVertex) + 1);
        EXPECT_EQ(ScratchModel->Faces.size(), size_t(s.ScratchFace) + 1);
    }
}

// The game's own words first, then where it looked: the path it tried and
// the data folder, so a newcomer knows which folder lacks what.
TEST_F(ModelFiles, MissingModelEndsTheProgramWithItsNameAndWhereItWasLookedFor) {
    // Read back from the system rather than taken from Dir, which may be spelt through a symbolic
    // link and then differ from the path in the message.
    const std::string folder = fs::current_path().string();
    struct Case {
        std::string name, tried;
    } cases[] = {
        {"3DO\\Pause.3do", folder + "/3DO/Pause.3do"},
        {"3DO\\Gone\x1b[2J.3do", folder + "/3DO/Gone\\x1B[2J.3do"},
    };
    for (const Case& c : cases) {
        ModelVar m;
        EXPECT_THROW(LoadModel(c.name, m), ProgramEnded);
        // The first line repeats the name as requested, backslash included, with the escape byte
        // made visible; the second shows the path with forward slashes.
        EXPECT_EQ(Message(),
                  "D3E: The file " + VisibleText(c.name) + " is missing\nLooked for: " + c.tried +
                      "\nData folder: " + folder + " (another one: --data DIR or VANTOR_DATA)");
    }
}

TEST_F(ModelFiles, AFolderOrADeviceIsADamagedModel) {
    std::filesystem::create_directories("3DO/Folder.3do");
    // /dev/zero never reaches an end, so the loader has to reject it by its type before trying to
    // read it whole.
    for (const char* name : {"3DO\\Folder.3do", "/dev/zero"}) {
        ModelVar m;
        EXPECT_THROW(LoadModel(name, m), ProgramEnded);
        EXPECT_EQ(Message(),
                  std::string("D3E: The file ") + name + " is damaged: it is not a plain file");
    }
}

TEST_F(ModelFiles, DamagedModelsEndTheProgramNamingFileAndFault) {
    std::string triangle = Triangle();
    // Problem is only a fragment of the expected message. The two-byte case passes its length
    // explicitly, since the zero byte would otherwise end the string. With both words 0xFFFF, the
    // file would need 4 + 65536 * 12 + 65536 * 14 = 1703940 bytes but has 4.
    struct Case {
        const char* What;
        std::string Bytes;
        const char* Problem;
    } cases[] = {
        {"empty", "", "0 bytes long"},
        {"no face count", std::string("\x01\x00", 2), "2 bytes long"},
        {"one byte short", triangle.substr(0, triangle.size() - 1), "need 54"},
        {"no faces at all", triangle.substr(0, 40), "need 54"},
        {"counts far beyond the file", ModelBytes{}.Word(0xFFFF).Word(0xFFFF).Bytes, "need"},
        {"vertex past the last", Triangle(3), "face 0 uses vertex 3, past the last vertex 2"},
        {"sprite anchored past the last",
         ModelBytes{}.Word(0).Word(0).Longs({0, 0, 0}).FaceWords({1, 40, 60, 7, 0, 0, 2}).Bytes,
         "face 0 uses vertex 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Write("bad.3do", c.Bytes);
        ModelVar m;
        EXPECT_THROW(LoadModel("3DO\\bad.3do", m), ProgramEnded);
        std::string message = Message();
        // rfind from position 0 can match only at the start, so this checks the message's prefix.
        EXPECT_EQ(message.rfind("D3E: The file 3DO\\bad.3do is damaged: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.Problem), std::string::npos) << message;
    }
}

TEST_F(ModelFiles, SpriteSizesAreNotVertexIndices) {
    // Kind 2 keeps its width and height in V1 and V2.
    Write("sprite.3do", Triangle(5000, 2));
    ModelVar m;
    // V2 is 5000 with only three vertices, yet this must load; for kind 0 even a V2 of 3 is
    // refused.
    LoadModel("3DO\\sprite.3do", m);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Faces[0].V2, 5000);
    EXPECT_TRUE(Headless()->Messages.empty());
}

} // namespace

namespace {

// The models the forge writes must all pass the loader's checks.
TEST(ForgedModels, EveryModelOfTheDataFolderLoads) {
    const fs::path folder = fs::path(VANTOR_DATA_DIR) / "3DO";
    if (!fs::exists(folder))
        GTEST_SKIP() << "no data folder at " << folder;
    // This test has no fixture, so it installs the host itself; the failure text below reads its
    // messages.
    UseHeadlessHost();
    int loaded = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        ModelVar m;
        ASSERT_NO_THROW(LoadModel(entry.path().string(), m)) << Headless()->Messages.back();
        ASSERT_TRUE(m);
        ++loaded;
    }
    // Without this, an empty folder would pass with nothing checked.
    EXPECT_GT(loaded, 0);
}

} // namespace
