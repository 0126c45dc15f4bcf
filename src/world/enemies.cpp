#include "world/enemies.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_effects.h"
#include "engine/scene.h"
#include "world/game_input.h"
#include "world/land_grid.h"
#include "world/pick_ids.h"
#include "world/world_state.h"

namespace {
constexpr int FieldOfView = 1500;   // angle units either side of the heading
constexpr int EnemyEyeHeight = 250; // above the top of the enemy's square
constexpr int MeanieEyeHeight = 100;
constexpr int MeanieTurnFactor = 8; // a meanie turns eight times as fast as an enemy
constexpr int TreeDraws = 32001;

// Round(heading) mod 32768 in 0..32767. Headings accumulate without bound, so
// the remainder is taken before rounding: 32768 is even, so rounding half to
// even gives the same result either way, and the conversion stays in range.
int32_t HeadingAngle(float heading) {
    double r = std::nearbyint(std::fmod(static_cast<double>(heading), 32768.0));
    int32_t a = static_cast<int32_t>(r) % 32768;
    return a < 0 ? a + 32768 : a;
}

float Centre(int square) {
    return 256.0f * square + 128;
}

// The first square in scan order (x outer, z inner) that passes the test.
bool FirstSquareWhere(bool (*test)(int, int), int& x, int& z) {
    for (int i = 0; i < GridSize; ++i) {
        for (int j = 0; j < GridSize; ++j) {
            if (test(i, j)) {
                x = i;
                z = j;
                return true;
            }
        }
    }
    return false;
}

bool IsPlayerSquare(int x, int z) {
    return x == PlayerSquareX() && z == PlayerSquareZ();
}

// Drains one unit from a square an enemy fully sees and grows it again as a
// tree elsewhere. When the landscape has no room left for the tree, the unit
// stays where it was: energy is never lost.
void DrainAndRegrow(int x, int z) {
    LandCell& c = ChangeCell(x, z);
    const int32_t trees = c.Trees, blocks = c.Blocks, robots = c.Robots, energy = Player.Energy;
    if (!DrainSquare(x, z))
        return;
    if (PlaceNewTree())
        return;
    c.Trees = trees;
    c.Blocks = blocks;
    c.Robots = robots;
    SetEnergy(energy);
}

// Enemy E looks at square T; returns true when it fully sees it (and so is
// busy for the rest of this frame).
bool EnemyWatches(int index, int x, int z, float top, bool playerSquare) {
    const WatcherEntry& e = Watchers.EnemyList.Entries[index];
    const LandCell& ec = ChangeCell(e.X, e.Z);
    const float tx = Centre(x), tz = Centre(z);
    const float ex = static_cast<float>(ec.EnemyX), ez = static_cast<float>(ec.EnemyZ);
    if (!InFieldOfView(ex, ez, ec.EnemyHeading, tx, tz))
        return false;
    const float ey = static_cast<float>(StackTop(e.X, e.Z) + EnemyEyeHeight);
    // Aimed 6 above the base of the topmost object: the whole of it is in view.
    if (LineOfSight(tx, top - 250, tz, ex, ey, ez)) {
        SetSeenOnlyPartly(false);
        SetEnemyWatcherBusy(index);
        if (playerSquare)
            SetSeenByIndex(index);
        return true;
    }
    // Only the top of the player's robot shows over the ridge: a meanie comes.
    if (playerSquare && LineOfSight(tx, top, tz, ex, ey, ez)) {
        SetSeenByIndex(index);
        SpawnMeanie();
    }
    return false;
}

void GazeAtSquare(int x, int z, bool& nobodySees) {
    LandCell& t = ChangeCell(x, z);
    t.Seen = false;
    // Lone trees and empty ground are not worth an enemy's look.
    if (t.HasEnemy || t.HasMeanie || SquareEnergy(x, z) <= 1 || Watchers.EnemyList.Count == 0)
        return;
    const float top = static_cast<float>(StackTop(x, z));
    const bool playerSquare = IsPlayerSquare(x, z);
    for (int i = 0; i < Watchers.EnemyList.Count; ++i) {
        if (Watchers.EnemyList.Entries[i].Busy)
            continue;
        if (!EnemyWatches(i, x, z, top, playerSquare))
            continue;
        PlayEffectAt(SndAbsorb, true, Centre(x), static_cast<float>(TerrainHeight(x, z)), Centre(z),
                     WorldScene);
        nobodySees = false;
        if (Counters.DrainTick)
            DrainAndRegrow(x, z);
        t.Seen = true;
    }
}
} // namespace

bool InFieldOfView(float viewerX, float viewerZ, float heading, float targetX, float targetZ) {
    const int32_t b = BearingAngle(targetZ - viewerZ, targetX - viewerX);
    int32_t d = (b - HeadingAngle(heading) + 8192) % 32768;
    if (d < 0)
        d += 32768;
    return d < FieldOfView || d > 32768 - FieldOfView;
}

bool LineOfSight(float tx, float ty, float tz, float vx, float vy, float vz) {
    if (tx == vx && tz == vz)
        return false;
    float sx, sy, sz;
    int n;
    if (std::fabs(tz - vz) > std::fabs(tx - vx)) {
        sz = tz >= vz ? 256.0f : -256.0f;
        sx = (tx - vx) * sz / (tz - vz);
        sy = (ty - vy) * sz / (tz - vz);
        n = static_cast<int>(std::fabs(tz - vz) / 256);
    } else {
        sx = tx >= vx ? 256.0f : -256.0f;
        sz = (tz - vz) * sx / (tx - vx);
        sy = (ty - vy) * sx / (tx - vx);
        n = static_cast<int>(std::fabs(tx - vx) / 256);
    }
    float x = vx, y = vy, z = vz;
    for (int i = 0; i < n - 1; ++i) {
        x += sx;
        y += sy;
        z += sz;
        const int qx = static_cast<int>(std::trunc(x / 256)),
                  qz = static_cast<int>(std::trunc(z / 256));
        if (static_cast<float>(StackTop(qx, qz)) >= y)
            return false;
    }
    return true;
}

bool DrainSquare(int x, int z) {
    if (!OnGrid(x, z))
        return false;
    StartEffect(x, z, true);
    if (IsPlayerSquare(x, z) && !Player.InTransit) {
        SetEnergy(Player.Energy - 1);
        return true;
    }
    LandCell& c = ChangeCell(x, z);
    if (!c.Flat)
        return false;
    if (c.Robots > 0) { // the robot becomes a block
        --c.Robots;
        ++c.Blocks;
    } else if (c.Trees > 0) {
        --c.Trees;
    } else if (c.Blocks > 0) { // the top block becomes a tree
        --c.Blocks;
        ++c.Trees;
    } else {
        return false;
    }
    return true;
}

bool TreeCanGrow(int x, int z) {
    if (!OnGrid(x, z))
        return false;
    const LandCell& c = ChangeCell(x, z);
    return c.Flat && c.Trees == 0 && c.Robots == 0 && !c.HasEnemy && !c.HasMeanie;
}

bool PlaceNewTree() {
    int x = 0, z = 0;
    bool found = false;
    for (int i = 0; i < TreeDraws && !found; ++i) {
        x = static_cast<int>(RandomBelow(GridSize));
        z = static_cast<int>(RandomBelow(GridSize));
        found = TreeCanGrow(x, z);
    }
    // So many misses mean the land is nearly full: look at every square once.
    if (!found && !FirstSquareWhere(TreeCanGrow, x, z))
        return false;
    ++ChangeCell(x, z).Trees;
    StartEffect(x, z, false);
    return true;
}

void SpawnMeanie() {
    const int px = PlayerSquareX(), pz = PlayerSquareZ();
    const int x0 = std::max(0, px - 3), x1 = std::min(GridSize - 1, px + 3);
    const int z0 = std::max(0, pz - 3), z1 = std::min(GridSize - 1, pz + 3);
    for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) {
            if (Land.LandGrid[x][z].HasMeanie)
                return;
        }
    }
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            LandCell& c = ChangeCell(x, z);
            if (c.Trees <= 0)
                continue;
            c.HasMeanie = true;
            c.MeanieX = 256 * x + 128;
            c.MeanieZ = 256 * z + 128;
            float heading, pitch;
            LookAtSquare(x, z, heading, pitch);
            heading += 16384; // half a turn from the player's look at the square
            if (heading >= 32768)
                heading -= 32768;
            c.MeanieHeading = heading;
            StartEffect(x, z, true);
            --c.Trees;
            PlayEffectAt(SndMeanyCreate, false, static_cast<float>(c.MeanieX),
                         static_cast<float>(TerrainHeight(x, z)), static_cast<float>(c.MeanieZ),
                         WorldScene);
            return;
        }
    }
}

void EnemiesGaze(bool& nobodySees) {
    if (!Player.EnemiesAwake)
        return;
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z)
            GazeAtSquare(x, z, nobodySees);
    }
}

void MeaniesGaze(bool&) {
    for (int i = 0; i < Watchers.MeanieList.Count; ++i) {
        const WatcherEntry& m = Watchers.MeanieList.Entries[i];
        LandCell& c = ChangeCell(m.X, m.Z);
        if (m.Busy || !c.HasMeanie)
            continue;
        const float mx = static_cast<float>(c.MeanieX), mz = static_cast<float>(c.MeanieZ);
        if (!InFieldOfView(mx, mz, c.MeanieHeading, Player.EyeX, Player.EyeZ))
            continue;
        const float my = static_cast<float>(StackTop(m.X, m.Z) + MeanieEyeHeight);
        if (!LineOfSight(Player.EyeX, Player.EyeY, Player.EyeZ, mx, my, mz))
            continue;
        SetMeanieWatcherBusy(i);
        if (!Counters.DrainTick)
            continue;
        // Caught: the meanie goes back to being the tree it came from, and
        // the player is thrown into hyperspace by the next frame.
        ++c.Trees;
        c.HasMeanie = false;
        StartEffect(m.X, m.Z, false);
        SetGameOverCause(2);
        SetActionRequest(ActHyperSpace, true);
    }
}

void TurnEnemiesAndMeanies(int turnSpeed) {
    if (!Player.EnemiesAwake)
        return;
    for (int i = 0; i < Watchers.EnemyList.Count; ++i) {
        const WatcherEntry& e = Watchers.EnemyList.Entries[i];
        if (e.Busy)
            continue;
        LandCell& c = ChangeCell(e.X, e.Z);
        c.EnemyHeading += FrameScaled(static_cast<float>(c.EnemyTurn * turnSpeed));
    }
    for (int i = 0; i < Watchers.MeanieList.Count; ++i) {
        const WatcherEntry& m = Watchers.MeanieList.Entries[i];
        if (m.Busy)
            continue;
        LandCell& c = ChangeCell(m.X, m.Z);
        PlayEffectAt(SndMeany, true, static_cast<float>(c.MeanieX),
                     static_cast<float>(StackTop(m.X, m.Z) + MeanieEyeHeight),
                     static_cast<float>(c.MeanieZ), WorldScene);
        c.MeanieHeading += FrameScaled(static_cast<float>(MeanieTurnFactor * turnSpeed));
    }
}
