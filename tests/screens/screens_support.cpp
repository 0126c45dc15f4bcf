/*
 * Starts the program headless for the screen tests, with the data folder's contents or a synthetic
 * palette and landscape in their place, and gives the tests ways to see what a screen drew or
 * played. Loading is tried once per process and its result is shared by all later tests, while
 * each SetUp restores the palette, timers, resolution and clock. Model swaps work on a full copy
 * of the installed models, which is changed and handed back whole. Pictures go from frame buffer 0
 * through its colour table into a hand-built PNG.
 */
#include "screens/screens_support.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <tuple>

#include "audio/audio.h"
#include "audio/sound_effects.h"
#include "engine/frame_buffer.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "shell/menus.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/situations.h"
#include "support/test_pictures.h"
#include "support/writable.h"
#include "world/generation.h"
#include "world/land_grid.h"

namespace {
// Leaves Untried at the first attempt and does not return to it, so a failed load is not repeated
// for each test.
enum class DataState { Untried, Loaded, Missing };
DataState Data = DataState::Untried;
// Copied once when the data question is settled; SetUp writes it back, so a palette changed by one
// test does not reach the next.
PlanarPalette NormalPalette{};

// Fills three planes of 256 values with different ramps, so neighbouring indexes differ in colour:
// entry 10 gets 10, 245 and 5.
void SyntheticPalette() {
    PlanarPalette colours{};
    for (int i = 0; i < 256; ++i) {
        colours[i] = static_cast<uint8_t>(i);
        colours[256 + i] = static_cast<uint8_t>(255 - i);
        colours[512 + i] = static_cast<uint8_t>(i / 2);
    }
    // The ramps would leave entry 255 at 255, 0 and 127; this makes it white.
    colours[255] = colours[511] = colours[767] = 255;
    LoadTexturePalette(colours);
}

void TryLoadData() {
    // Set before anything can fail, so every early return and an ended load leave Missing behind.
    Data = DataState::Missing;
    std::error_code ec;
    // With an error code, exists answers false on a file system error instead of throwing.
    if (!std::filesystem::exists(std::filesystem::path(VANTOR_DATA_DIR) / "3DO", ec))
        return;
    // The working directory changes for the whole process and stays changed after loading.
    if (chdir(VANTOR_DATA_DIR) != 0)
        return;
    UseOfflineAudioDevice();
    try {
        RunStartupLoading();
        Data = DataState::Loaded;
    } catch (const ProgramEnded&) {
        // An incomplete folder (the forge still growing): run without data.
    }
}
} // namespace

// Loading the data fills every model slot, so it must happen before any
// fixture swaps a slot for a marker, not in the first test's SetUp.
void EnsureScreenData() {
    if (Data != DataState::Untried)
        return;
    TryLoadData();
    // Without data the tests still need colours, a frame size and a landscape; the palette comes
    // first because the bank is derived from it.
    if (Data != DataState::Loaded) {
        SyntheticPalette();
        DerivePaletteBank();
        SetRenderResolution(320, 240, StatePalette());
        GenerateLandscape(0, true);
    }
    NormalPalette = WorldScene.Palette;
}

// False before the first attempt as well as after a failed one, so it is meaningful only once
// SetUp has run.
bool ScreenTest::DataLoaded() {
    return Data == DataState::Loaded;
}

void ScreenTest::SetUp() {
    Host = &UseHeadlessHost();
    ResetMenus();
    SetStereoOn(0);
    SetTexturesOn(false);
    SetSoundEnabled(true);
    EnsureScreenData();
    Host = &UseHeadlessHost(); // loading may have read the clock
    // The palette must be back before the bank is derived, or the bank would keep the last test's
    // colours.
    Writable(WorldScene).Palette = NormalPalette;
    DerivePaletteBank();
    // The title runs first, so the frame buffers get the title's colours as
    // they would in the program.
    for (int i = 0; i < ScreenStateCount; ++i)
        SetStateTimerEnabled(static_cast<ScreenState>(i),
                             i == static_cast<int>(ScreenState::Title));
    SetRenderResolution(320, 240, StatePalette());
    ApplyLandColours();
    StartFrameClock(TickCount());
    PaintClockFrameTime(30);
}

void ScreenTest::TearDown() {
    SetStereoOn(0);
    SilenceTestSounds();
}

// The allocation takes last indexes, not counts: 2 and 0 mean three vertices and one face.
ModelVar MarkerModel(uint16_t tag) {
    ModelVar m;
    AllocateModel(m, 2, 0);
    m->Xs = {0, MarkerSize, 0};
    m->Ys = {0, 0, MarkerSize};
    m->Zs = {0, 0, 0};
    m->Faces = {Face{0, 1, 2, tag, 0, 1, 3}};
    m->LastVertex = 2;
    m->LastFace = 0;
    return m;
}

namespace {
constexpr ModelVar GameModels::*SingleSlots[] = {
    &GameModels::EffectModel,       &GameModels::StarsModel,     &GameModels::SphereModel,
    &GameModels::SkyModel,          &GameModels::TreeModel,      &GameModels::BlockModel,
    &GameModels::RobotModel,        &GameModels::EnemyModel,     &GameModels::MeanieModel,
    &GameModels::IconTree,          &GameModels::IconTeleport,   &GameModels::IconBlock,
    &GameModels::IconFrame,         &GameModels::IconFrameHot,   &GameModels::EnergyModel,
    &GameModels::EnergyPlusModel,   &GameModels::IconHyperSpace, &GameModels::IconAbsorb,
    &GameModels::IconRobot,         &GameModels::IconTurn,       &GameModels::EyeModel,
    &GameModels::HalfEyeModel,      &GameModels::PauseModel,     &GameModels::LevelLabelModel,
    &GameModels::ClearedLabelModel, &GameModels::DelButtonModel, &GameModels::OkButtonModel,
};
// A slot added to GameModels changes its size and stops the build until it is listed above;
// otherwise a swap would hand the models over with that slot empty.
static_assert(sizeof(GameModels) ==
                  sizeof(ModelVar) * (std::size(SingleSlots) +
                                      std::tuple_size_v<decltype(GameModels::DigitModels)> +
                                      std::tuple_size_v<decltype(GameModels::PageModels)>),
              "a model slot that InstalledModelsCopy does not copy");

// A model has a single owner, so the copy is a new object; an empty slot stays empty.
ModelVar CopyOf(const ModelVar& model) {
    return model ? std::make_unique<Model3D>(*model) : nullptr;
}

// What is installed now, model for model.
GameModels InstalledModelsCopy() {
    GameModels copy;
    for (ModelVar GameModels::*slot : SingleSlots)
        copy.*slot = CopyOf(Models.*slot);
    for (size_t d = 0; d < copy.DigitModels.size(); ++d)
        copy.DigitModels[d] = CopyOf(Models.DigitModels[d]);
    for (size_t p = 0; p < copy.PageModels.size(); ++p)
        copy.PageModels[p] = CopyOf(Models.PageModels[p]);
    return copy;
}
} // namespace

// A digit outside the array, negative ones included, makes at() throw when the slot is used, not
// here.
ModelSlot DigitSlot(int digit) {
    return [digit](GameModels& m) -> ModelVar& { return m.DigitModels.at(size_t(digit)); };
}
ModelSlot PageSlot(int page) {
    return [page](GameModels& m) -> ModelVar& { return m.PageModels.at(size_t(page)); };
}

SlotSwap::SlotSwap(ModelVar GameModels::*slot, uint16_t tag)
    : SlotSwap([slot](GameModels& m) -> ModelVar& { return m.*slot; }, tag) {}

SlotSwap::SlotSwap(ModelSlot slot, uint16_t tag) : Slot(std::move(slot)) {
    EnsureScreenData();
    GameModels models = InstalledModelsCopy();
    // Taken from the copy, so the installed models stay untouched until InstallModels replaces
    // them all.
    Saved = std::move(Slot(models));
    Slot(models) = MarkerModel(tag);
    InstallModels(std::move(models));
}
// Copies what is installed now, not what was at construction, so changes to other slots survive.
// Two swaps of the same slot must end in reverse order, since the later one saved the earlier
// one's marker.
SlotSwap::~SlotSwap() {
    GameModels models = InstalledModelsCopy();
    Slot(models) = std::move(Saved);
    InstallModels(std::move(models));
}

std::vector<ScreenPolygon> ListedPolygons(const Scene& scene) {
    std::vector<ScreenPolygon> out;
    // PolygonCount is used as the last index: -1 gives an empty list and 0 gives one polygon. The
    // capacity check keeps the loop inside the array.
    for (int32_t i = 0; i <= scene.PolygonCount && i < scene.PolygonCapacity; ++i)
        out.push_back(scene.Polygons[size_t(i)]);
    return out;
}

std::vector<ScreenPolygon> MarkerPolygons(const Scene& scene, uint16_t tag) {
    std::vector<ScreenPolygon> out;
    for (const ScreenPolygon& p : ListedPolygons(scene))
        if (p.Kind == 3 && p.Texture == tag)
            out.push_back(p);
    return out;
}

namespace {
// Writes 400 eight-bit samples, about 36 ms, as a square wave: ten at 56, ten at 200, so 72 either
// side of the middle value 128. The file is closed on return, before the caller loads it.
std::string TestWavePath() {
    std::string path =
        (std::filesystem::temp_directory_path() / "vantor_screens_beep.wav").string();
    std::vector<uint8_t> samples(400);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i / 10) % 2 ? 200 : 56;
    auto le = [](std::ofstream& f, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, so 436 here.
    le(f, 36 + uint32_t(samples.size()), 4);
    f.write("WAVEfmt ", 8);
    le(f, 16, 4);
    le(f, 1, 2);     // PCM
    le(f, 1, 2);     // mono
    le(f, 11025, 4); // rate
    le(f, 11025, 4); // bytes per second
    le(f, 1, 2);     // block align
    le(f, 8, 2);     // bits
    f.write("data", 4);
    le(f, uint32_t(samples.size()), 4);
    f.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size()));
    return path;
}
} // namespace

// A failed ASSERT leaves only this function; the calling test goes on.
void InstallTestSounds() {
    UseOfflineAudioDevice();
    AudioStartup();
    ASSERT_NE(Audio.DirectSound, nullptr);
    const std::string path = TestWavePath();
    for (int slot : {SndKey, SndClick, SndArena, SndCongratulations}) {
        // A slot that already holds a sound keeps it.
        if (!SoundSlots[slot] || !SoundSlots[slot]->Buffer)
            LoadSoundEffect(slot, path);
        ASSERT_TRUE(SoundSlots[slot]->Buffer);
    }
    SetSoundEnabled(true);
    SilenceTestSounds();
}

void SilenceTestSounds() {
    for (auto& slot : SoundSlots)
        if (slot)
            slot->Stop();
}

bool SoundPlaying(int slot) {
    return SoundSlots[slot] && SoundSlots[slot]->IsPlaying();
}

// PNG with stored (uncompressed) deflate blocks: no library needed to look.
namespace {
// Bitwise CRC-32; subtracting the low bit from 0 gives a mask of all ones or all zeros, which
// replaces a branch. The final inversion is left to Chunk.
uint32_t Crc(const uint8_t* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return c;
}

void Be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The length counts the data alone, while the CRC covers the type and the data.
void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    Be32(png, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    Be32(png, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// A stored block holds at most 65535 bytes, so a 320 x 240 picture of 240 * 961 = 230640 bytes
// takes four. The loop runs at least once, so empty input still gets its final block.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z{0x78, 0x01};
    size_t at = 0;
    do {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        // The length goes low byte first, then its complement, unlike the big-endian numbers
        // elsewhere in a PNG.
        z.push_back(uint8_t(n & 0xFF));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n & 0xFF));
        z.push_back(uint8_t((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 over the raw bytes, not the blocks; zlib puts it at the end.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw)
        a = (a + v) % 65521, b = (b + a) % 65521;
    Be32(z, (b << 16) | a);
    return z;
}
} // namespace

std::string PngFolder() {
    std::filesystem::path dir =
        std::filesystem::path(VANTOR_DATA_DIR).parent_path() / "screens_png";
    std::filesystem::create_directories(dir);
    return dir.string();
}

void WriteFramePng(const std::string& name) {
    const FrameBuffer& fb = FrameBuffers[0];
    const uint8_t* table = fb.ColourTable();
    // With no colour table or no pixels, no file is written and no test fails.
    if (!table || fb.Pixels().empty())
        return;
    std::vector<uint8_t> raw;
    for (int y = 0; y < fb.Height; ++y) {
        // Each PNG row starts with its filter type; 0 means the bytes are stored as they are.
        raw.push_back(0);
        const uint8_t* row = fb.Row(y);
        for (int x = 0; x < fb.Width; ++x) {
            // Table entries are four bytes with blue first, so they are turned round for PNG's
            // red, green, blue.
            const uint8_t* c = table + 4 * row[x];
            raw.insert(raw.end(), {c[2], c[1], c[0]});
        }
    }
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Be32(header, uint32_t(fb.Width));
    Be32(header, uint32_t(fb.Height));
    // Eight bits per channel, true colour, standard compression and filtering, not interlaced.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", StoredZlib(raw));
    Chunk(png, "IEND", {});
    std::ofstream(PngFolder() + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}
