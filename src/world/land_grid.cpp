#include "world/land_grid.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "audio/sound_effects.h"
#include "engine/scene.h"
#include "world/player_eye.h"
#include "world/world_state.h"

namespace {
// What this unit owns of the floor's state, in one object.
struct OwnedState {
    Landscape Land;
    PlayerState Player;
    WatcherState Watchers;
    uint32_t RandomState = 0;
};
// The landscape, the player, the watchers and the generator.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
constinit OwnedState State;
// The unit's own name for its part of State.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
PlayerState& ThePlayer = State.Player;
} // namespace

const Landscape& Land = State.Land;
const PlayerState& Player = State.Player;
const WatcherState& Watchers = State.Watchers;
const uint32_t& RandomState = State.RandomState;

// A full-period linear congruential generator (a - 1 divisible by 4, c odd).
// Landscapes are seeded with consecutive numbers, and the first draw of an
// LCG moves with the seed by the multiplier: a multiplier near two thirds of
// 2^32 (from L'Ecuyer's table) makes neighbouring landscapes differ from the
// first draw on, where a small one would give them nearly the same enemy
// count, lamp and code.
namespace {
constexpr uint32_t RandomMultiplier = 2891336453u;
constexpr uint32_t RandomIncrement = 1013904223u;

// Round(a) mod 32768 kept in 0..32767. The player's heading grows with every
// turn; reducing before rounding keeps a long game's heading in range of an
// integer (the remainder of a whole turn does not change the rounding).
int32_t RoundedTurn(float a) {
    // Wrapping must follow the rounding: 32767.6 rounds to 32768, which wraps to 0, and -100.4
    // becomes 32668.
    return WrapAngle(RoundEven(std::fmod(static_cast<double>(a), 32768.0)));
}
} // namespace

uint32_t RandomBelow(uint32_t n) {
    State.RandomState = State.RandomState * RandomMultiplier + RandomIncrement;
    // Scales the state to 0..n-1 through its high bits, since the low bits of such a generator
    // repeat quickly. State 0x80000000 with n = 256 gives 128; n = 0 gives 0 but still uses up a
    // draw.
    return static_cast<uint32_t>((static_cast<uint64_t>(State.RandomState) * n) >> 32);
}

int32_t TerrainHeight(int x, int z) {
    if (!OnGrid(x, z) || !Land.TerrainModel)
        return -1;
    // A slope is represented by one corner only, the first vertex of its first triangle.
    const Face& f = Land.TerrainModel->Faces[Land.LandGrid[x][z].FaceIndex];
    return Land.TerrainModel->Ys[f.V0];
}

int32_t StackTop(int x, int z) {
    if (!OnGrid(x, z))
        return -1;
    const LandCell& c = Land.LandGrid[x][z];
    // Each object counts as 256 high: ground at 512 with two blocks and a tree gives 1280.
    return TerrainHeight(x, z) + 256 * (c.Blocks + c.Trees + c.Robots);
}

int PlayerSquareX() {
    return static_cast<int>(std::trunc(Player.EyeX / 256));
}
int PlayerSquareZ() {
    return static_cast<int>(std::trunc(Player.EyeZ / 256));
}

int32_t SquareEnergy(int x, int z) {
    if (!OnGrid(x, z))
        return 0;
    const LandCell& c = Land.LandGrid[x][z];
    // A tree is worth 1, a block 2, a robot 3, so two blocks under a robot make 7. Slopes count as
    // 0.
    int32_t e = c.Flat ? c.Trees + 2 * c.Blocks + 3 * c.Robots : 0;
    if (x == PlayerSquareX() && z == PlayerSquareZ() && !Player.InTransit)
        e += Player.Energy;
    return e;
}

void RecolourSquare(int x, int z) {
    if (!OnGrid(x, z) || !Land.TerrainModel)
        return;
    const LandCell& c = Land.LandGrid[x][z];
    uint16_t kind = Settings.TexturesOn ? 0 : 3;
    // Flat squares form a chequerboard: (2, 3) sums to 5 and takes the odd colour. Slope (3, 5)
    // takes entry 15 % 8 = 7.
    int32_t colour = c.Flat ? ((x + z) % 2 ? Land.FlatColourOdd : Land.FlatColourEven)
                            : Land.SlopeColours[(x * z) % 8];
    for (int f = c.FaceIndex; f <= c.FaceIndex + 1; ++f) {
        Land.TerrainModel->Faces[f].Kind = kind;
        Land.TerrainModel->Faces[f].Texture = static_cast<uint16_t>(colour & 0xFFFF);
    }
}

void StartEffect(int x, int z, bool onTop) {
    if (!OnGrid(x, z))
        return;
    LandCell& c = ChangeCell(x, z);
    c.EffectActive = true;
    c.EffectStart = Clock.LastPaintTick;
    c.EffectOnTop = onTop;
    PlayEffectAt(SndExplode, false, 256.0f * x + 128, static_cast<float>(TerrainHeight(x, z)),
                 256.0f * z + 128, WorldScene);
}

// Angle of the direction (b, a) with 16384 to the half turn: (1, 1) gives 4096, a = 1 with b = -1
// gives 12288. Two zeros give 8192. A tiny negative angle can round up to 32768 itself, so callers
// wrap the result.
int32_t BearingAngle(float a, float b) {
    constexpr double Pi = 3.14159265358979323846;
    double t;
    if (std::fabs(b) > 0) {
        t = std::atan(static_cast<double>(a) / b);
        if (b < 0)
            t += Pi;
    } else {
        t = a >= 0 ? Pi / 2 : -Pi / 2;
    }
    t = t * 16384 / Pi;
    if (t < 0)
        t += 32768;
    return RoundEven(t);
}

int32_t WatcherHeading(float heading) {
    return RoundedTurn(heading);
}

void LookAtSquare(int x, int z, float& heading, float& pitch) {
    float cx = 256.0f * x + 128, cz = 256.0f * z + 128;
    // The added quarter turn makes heading 0 face +z and 8192 face +x.
    float h = static_cast<float>(BearingAngle(Player.EyeZ - cz, cx - Player.EyeX) + 8192);
    double dx = Player.EyeX - cx, dz = Player.EyeZ - cz;
    float d = static_cast<float>(std::sqrt(dx * dx + dz * dz));
    float p = static_cast<float>(BearingAngle(static_cast<float>(StackTop(x, z)) - Player.EyeY, d));
    // A downward angle comes back just under a full turn; with the current pitch at 0, 32000
    // becomes -768.
    if (std::fabs(p - Player.Pitch) >= 16384)
        p -= 32768;
    // Also rewrites the player's stored heading, so that it and the returned one lie in the same
    // 0..32767 range.
    ThePlayer.Heading = static_cast<float>(RoundedTurn(Player.Heading));
    heading = static_cast<float>(RoundedTurn(h));
    pitch = p;
}

void FaceToSquare(int face, int& x, int& z) {
    // A face that is not the terrain's names no square, rather than one
    // beyond the grid's last row.
    if (face < 0 || face >= 2 * GridSize * GridSize) {
        x = -1;
        z = -1;
        return;
    }
    // Two faces per square, x running fastest: face 65 is square 32, hence x = 1, z = 1.
    x = (face / 2) % 31;
    z = (face / 2) / 31;
}

void SeedRandom(uint32_t seed) {
    State.RandomState = seed;
}

void ResetLandAndPlayer() {
    // Assigns in place, so the public references stay bound. Energy returns to 10 and SeenByIndex
    // to -1.
    State = {};
}

void PlaceEye(float x, float y, float z) {
    ThePlayer.EyeX = x;
    ThePlayer.EyeY = y;
    ThePlayer.EyeZ = z;
}
void SetEyeX(float x) {
    ThePlayer.EyeX = x;
}
void SetEyeY(float y) {
    ThePlayer.EyeY = y;
}
void SetEyeZ(float z) {
    ThePlayer.EyeZ = z;
}
void SetHeading(float heading) {
    ThePlayer.Heading = heading;
}
void SetPitch(float pitch) {
    ThePlayer.Pitch = pitch;
}
void SetRoll(float roll) {
    ThePlayer.Roll = roll;
}
void SetEnergy(int32_t energy) {
    ThePlayer.Energy = energy;
}
void SetLampRange(int32_t range) {
    ThePlayer.LampRange = range;
}
void SetInTransit(bool inTransit) {
    ThePlayer.InTransit = inTransit;
}
void SetEnemiesAwake(bool awake) {
    ThePlayer.EnemiesAwake = awake;
}
void SetActionBusy(bool busy) {
    ThePlayer.ActionBusy = busy;
}
void SetGameOverCause(int32_t cause) {
    ThePlayer.GameOverCause = cause;
}

LandCell& ChangeCell(int x, int z) {
    return State.Land.LandGrid[x][z];
}
void SetCurrentLevel(int32_t level) {
    State.Land.CurrentLevel = level;
}
void SetPedestal(int32_t x, int32_t z) {
    State.Land.PedestalX = x;
    State.Land.PedestalZ = z;
}
void SetColourScheme(int32_t scheme) {
    State.Land.ColourScheme = scheme;
}
// Only stores the colours; faces keep their old ones until RecolourSquare runs for their square.
void SetLandColours(int32_t flatOdd, int32_t flatEven, int32_t highlight,
                    const std::array<int32_t, 8>& slopes) {
    State.Land.FlatColourOdd = flatOdd;
    State.Land.FlatColourEven = flatEven;
    State.Land.HighlightColour = highlight;
    State.Land.SlopeColours = slopes;
}
void SetMapColours(uint8_t white, uint8_t red, uint8_t green) {
    State.Land.MapWhite = white;
    State.Land.MapRed = red;
    State.Land.MapGreen = green;
}
void InstallTerrainModel(ModelVar terrain) {
    State.Land.TerrainModel = std::move(terrain);
}

// Clearing resets only the counts. Old entries remain until Add overwrites them, Busy included,
// and SeenOnlyPartly keeps its value.
void ClearWatchers() {
    State.Watchers.SeenByIndex = -1;
    State.Watchers.EnemyList.Clear();
    State.Watchers.MeanieList.Clear();
}
void AddEnemyWatcher(int32_t x, int32_t z) {
    State.Watchers.EnemyList.Add(x, z);
}
void AddMeanieWatcher(int32_t x, int32_t z) {
    State.Watchers.MeanieList.Add(x, z);
}
void SetEnemyWatcherBusy(int index) {
    // at() throws for a negative index or one past the array's 961 entries; it does not compare
    // with Count.
    State.Watchers.EnemyList.Entries.at(static_cast<std::size_t>(index)).Busy = true;
}
void SetMeanieWatcherBusy(int index) {
    State.Watchers.MeanieList.Entries.at(static_cast<std::size_t>(index)).Busy = true;
}
void SetSeenByIndex(int32_t index) {
    State.Watchers.SeenByIndex = index;
}
void SetSeenOnlyPartly(bool partly) {
    State.Watchers.SeenOnlyPartly = partly;
}
