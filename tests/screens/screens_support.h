#pragma once
// What the screen tests share: a program started headless (with the forged
// data when it is there), marker models whose polygons tell where a screen put
// each model, sound slots that can be watched, and a PNG writer for looking.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/model3d.h"
#include "engine/scene.h"
#include "headless/headless_host.h"
#include "platform/host.h"
#include "world/world_state.h"

// Starts every test from the same place: headless host, 320 x 240, the normal
// palettes, anaglyph mode off, title state. Loads the forged data folder once
// per run when it exists and is complete.
class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    static bool DataLoaded();
    HeadlessHost* Host = nullptr;
};

// Skips a test that needs the forged data folder.
#define REQUIRE_FORGED_DATA()                                                                      \
    do {                                                                                           \
        if (!ScreenTest::DataLoaded())                                                             \
            GTEST_SKIP() << "no complete forged data folder";                                      \
    } while (0)

// A single flat, two-sided triangle with its first corner at the model's
// origin, coloured `tag`: wherever a screen draws it, the listed polygon's
// first corner is the placement in camera space, whatever the rotation.
constexpr int32_t MarkerSize = 200;
ModelVar MarkerModel(uint16_t tag);

// One slot of the models the loading hands over.
using ModelSlot = std::function<ModelVar&(GameModels&)>;
ModelSlot DigitSlot(int digit); // the ten digits, then the "Code" label at 10
ModelSlot PageSlot(int page);

// Puts a marker into a model slot for the length of a test: the models as
// installed, with the marker in that slot, are handed over again, as the
// loading hands them; the end hands them over with the slot's model back.
class SlotSwap {
  public:
    SlotSwap(ModelVar GameModels::*slot, uint16_t tag);
    SlotSwap(ModelSlot slot, uint16_t tag);
    ~SlotSwap();
    SlotSwap(const SlotSwap&) = delete;
    SlotSwap& operator=(const SlotSwap&) = delete;

  private:
    ModelSlot Slot;
    ModelVar Saved;
};

// The polygons listed in the scene's last frame.
std::vector<ScreenPolygon> ListedPolygons(const Scene& scene);
// Those whose colour is the tag (markers are flat, kind 3).
std::vector<ScreenPolygon> MarkerPolygons(const Scene& scene, uint16_t tag);

// Sound slots with a short sound each, so a test can see what played.
void InstallTestSounds();
void SilenceTestSounds();
bool SoundPlaying(int slot);

// Writes frame buffer 0 as it would be shown (its colour table applied).
void WriteFramePng(const std::string& name);
std::string PngFolder();
