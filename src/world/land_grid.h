#pragma once
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/model3d.h"

// One square of the landscape: what stands on it and who watches from it.
struct LandCell {
    int32_t FaceIndex = 0; // first of the square's two triangles in TerrainModel
    bool Flat = false;
    int32_t Trees = 0;  // 0 or 1, on top of the blocks
    int32_t Blocks = 0; // 0..40
    int32_t Robots = 0; // 0 or 1, on top of the blocks; the player's body is one
    int32_t RobotHeading = 0;
    bool HasEnemy = false;
    int32_t EnemyEnergy = 0;
    float EnemyHeading = 0; // accumulates; readers take it modulo 32768
    int32_t EnemyTurn = 0;  // +1 or -1
    int32_t EnemyX = 0, EnemyZ = 0;
    bool Seen = false;
    bool EffectActive = false;
    bool EffectOnTop = false;
    uint32_t EffectStart = 0;
    bool HasMeanie = false;
    float MeanieHeading = 0;
    int32_t MeanieX = 0, MeanieZ = 0;
    bool operator==(const LandCell&) const = default;
};

constexpr int GridSize = 31;   // squares per side
constexpr int PointsSize = 32; // height points per side
constexpr int SquareSize = 256;
constexpr int EyeHeight = 250;

// The landscape: its squares, its terrain and what its number decided.
struct Landscape {
    std::array<std::array<LandCell, GridSize>, GridSize> LandGrid{}; // indexed [x][z]
    ModelVar TerrainModel;
    int32_t CurrentLevel = 0;
    int32_t PedestalX = 0, PedestalZ = 0;
    int32_t ColourScheme = 0;
    int32_t FlatColourOdd = 0, FlatColourEven = 0, HighlightColour = 0;
    std::array<int32_t, 8> SlopeColours{};
    uint8_t MapWhite = 0, MapRed = 0, MapGreen = 0;
    bool operator==(const Landscape&) const = default;
};
extern const Landscape& Land;
// The landscape's named changes. A square changes through ChangeCell, the
// grid's one door for the rules: the generation, the actions, the enemies,
// the effects and the robot's heading each tick. The terrain's vertices and
// faces belong to its model.
LandCell& ChangeCell(int x, int z); // x, z on the grid
void SetCurrentLevel(int32_t level);
void SetPedestal(int32_t x, int32_t z);
void SetColourScheme(int32_t scheme);
void SetLandColours(int32_t flatOdd, int32_t flatEven, int32_t highlight,
                    const std::array<int32_t, 8>& slopes);
void SetMapColours(uint8_t white, uint8_t red, uint8_t green);
void InstallTerrainModel(ModelVar terrain);

// The player.
struct PlayerState {
    float EyeX = 0, EyeY = 0, EyeZ = 0;
    float Heading = 0, Pitch = 0, Roll = 0;
    int32_t Energy = 10;
    int32_t LampRange = 0;
    bool InTransit = false;
    bool EnemiesAwake = false;
    bool ActionBusy = false;
    int32_t GameOverCause = 0; // 0 drained, 1 own hyperspace, 2 a meanie's
    bool operator==(const PlayerState&) const = default;
};
extern const PlayerState& Player;
// The player's named changes.
void PlaceEye(float x, float y, float z);
void SetEyeX(float x);
void SetEyeY(float y);
void SetEyeZ(float z);
void SetRoll(float roll);
void SetEnergy(int32_t energy);
void SetLampRange(int32_t range);
void SetInTransit(bool inTransit);
void SetEnemiesAwake(bool awake);
void SetActionBusy(bool busy);
void SetGameOverCause(int32_t cause);

// Rebuilt at the start of every game frame.
struct WatcherEntry {
    int32_t X = 0, Z = 0;
    bool Busy = false;
    bool operator==(const WatcherEntry&) const = default;
};
struct WatcherList {
    std::array<WatcherEntry, GridSize * GridSize> Entries{};
    int Count = 0;
    void Clear() { Count = 0; }
    void Add(int32_t x, int32_t z) { Entries[Count++] = WatcherEntry{x, z, false}; }
    bool operator==(const WatcherList&) const = default;
};
struct WatcherState {
    WatcherList EnemyList, MeanieList;
    int32_t SeenByIndex = -1;
    bool SeenOnlyPartly = true;
    bool operator==(const WatcherState&) const = default;
};
extern const WatcherState& Watchers;
// The watchers' named changes: the game frame rebuilds the lists each frame,
// the gazes mark who is busy and who sees the player.
void ClearWatchers(); // both lists empty, nobody sees the player
void AddEnemyWatcher(int32_t x, int32_t z);
void AddMeanieWatcher(int32_t x, int32_t z);
void SetEnemyWatcherBusy(int index);
void SetMeanieWatcherBusy(int index);
void SetSeenByIndex(int32_t index);
void SetSeenOnlyPartly(bool partly);

// The one random generator of the whole program.
extern const uint32_t& RandomState;
void SeedRandom(uint32_t seed);
// The landscape, the player, the watchers and the generator as a fresh
// program has them (part of ResetWorldState).
void ResetLandAndPlayer();
uint32_t RandomBelow(uint32_t n);

// Whether square (x, z) lies on the landscape.
inline bool OnGrid(int x, int z) {
    return x >= 0 && x < GridSize && z >= 0 && z < GridSize;
}
// Round-half-to-even, as an integer (floats convert exactly). Beyond the
// 32-bit range it saturates, NaN giving the lowest value, as a float to
// integer conversion of the processor does rather than undefined behaviour.
inline int32_t RoundEven(double v) {
    if (!(v >= -2147483648.0))
        return INT32_MIN;
    if (v >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(std::nearbyint(v));
}
// x mod 32768 kept in 0..32767.
inline int32_t WrapAngle(int32_t a) {
    a %= 32768;
    return a < 0 ? a + 32768 : a;
}

int32_t TerrainHeight(int x, int z);
int32_t StackTop(int x, int z);
int32_t SquareEnergy(int x, int z);
void RecolourSquare(int x, int z);
void StartEffect(int x, int z, bool onTop);
int32_t BearingAngle(float a, float b);
// Round(heading) mod 32768, in 0..32767: how every reader takes a watcher's
// heading, which accumulates without bound.
int32_t WatcherHeading(float heading);
void LookAtSquare(int x, int z, float& heading, float& pitch);
void FaceToSquare(int face, int& x, int& z);
// The square the player stands on.
int PlayerSquareX();
int PlayerSquareZ();
