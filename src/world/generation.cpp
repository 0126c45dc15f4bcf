/*
 * Builds a landscape from its number: seeds the random generator with it, shapes a 32 x 32 grid of
 * height points, then derives the squares, trees, player and enemies from those heights. The
 * stages share the terrain model and the cell grid in Land, and each relies on what the one before
 * left there. They also share one random sequence, so adding, dropping or reordering a draw
 * changes everything drawn after it. Colours come last and draw nothing.
 */
#include "world/generation.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <utility>

#include "engine/frame_buffer.h"
#include "platform/host.h"
#include "world/game_input.h"
#include "world/land_grid.h"
#include "world/player_eye.h"
#include "world/world_state.h"

namespace {

// Height point (x, z) of the terrain, x and z from 0 to 31.
int32_t& H(int x, int z) {
    return Land.TerrainModel->Ys[PointsSize * z + x];
}

void BuildTerrainModel() {
    ModelVar terrain;
    AllocateModel(terrain, 1024, 4096);
    // The move hands the model over to Land; from here on it is reached through Land.TerrainModel
    // only.
    InstallTerrainModel(std::move(terrain));
    // An allocation that failed leaves the variable empty; there is no
    // landscape to play without it.
    if (!Land.TerrainModel)
        FatalMessage("Not enough memory to build the landscape");
    Model3D& m = *Land.TerrainModel;
    m.Xs.resize(std::max<size_t>(m.Xs.size(), 1025));
    m.Ys.resize(std::max<size_t>(m.Ys.size(), 1025));
    m.Zs.resize(std::max<size_t>(m.Zs.size(), 1025));
    m.Faces.resize(std::max<size_t>(m.Faces.size(), 4097));
    for (int z = 0; z < PointsSize; ++z) {
        for (int x = 0; x < PointsSize; ++x) {
            int v = PointsSize * z + x;
            m.Xs[v] = SquareSize * x;
            // Zero also stands for "not set yet" in Subdivide, so the heights have to start from
            // it.
            m.Ys[v] = 0;
            m.Zs[v] = SquareSize * z;
        }
    }
    for (int z = 0; z < GridSize; ++z) {
        for (int x = 0; x < GridSize; ++x) {
            // Two triangles per square, split along the diagonal from v to v + 33. FillCells
            // computes FaceIndex with the same formula, and painting a square relies on the pair
            // being adjacent.
            int f = 2 * (GridSize * z + x);
            auto v = static_cast<uint16_t>(PointsSize * z + x);
            m.Faces[f] =
                Face{v, static_cast<uint16_t>(v + 32), static_cast<uint16_t>(v + 33), 0, 0, 0, 3};
            m.Faces[f + 1] =
                Face{static_cast<uint16_t>(v + 33), static_cast<uint16_t>(v + 1), v, 0, 1, 0, 3};
        }
    }
    // Both are indices of the last element in use, not counts: 32 * 32 points end at 1023.
    m.LastVertex = 1023;
    m.LastFace = 2 * GridSize * GridSize - 1;
}

// Splits the rectangle into quarters, each wider than the threshold getting a
// random centre and each smaller one the mean of its corners.
void Subdivide(int x0, int z0, int x1, int z1, uint32_t amplitude, int threshold) {
    // Stops only when both sides are under 2. The halves of an odd span differ, 31 giving 15 and
    // 16, so one side can reach 1 before the other.
    if (x1 - x0 < 2 && z1 - z0 < 2)
        return;
    int32_t c00 = H(x0, z0), c01 = H(x0, z1), c10 = H(x1, z0), c11 = H(x1, z1);
    int xm = (x0 + x1) / 2, zm = (z0 + z1) / 2;
    // Neighbouring rectangles share their edges. A midpoint that already has a height keeps it, so
    // the second rectangle doesn't overwrite what the first one built on.
    if (H(xm, z0) == 0)
        H(xm, z0) = (c00 + c10) / 2;
    if (H(x0, zm) == 0)
        H(x0, zm) = (c00 + c01) / 2;
    if (H(x1, zm) == 0)
        H(x1, zm) = (c10 + c11) / 2;
    if (H(xm, z1) == 0)
        H(xm, z1) = (c01 + c11) / 2;
    // The amplitude does not shrink with depth; only the threshold ends the randomness. With 4,
    // spans of 31, 15 or 16 and 7 or 8 get random centres, and those of 3 or 4 get means; with 12,
    // the means begin at 7 or 8.
    if (std::abs(x1 - x0) > threshold) {
        H(xm, zm) = static_cast<int32_t>(RandomBelow(amplitude));
    } else {
        H(xm, zm) = (c00 + c01 + c10 + c11) / 4;
    }
    Subdivide(x0, z0, xm, zm, amplitude, threshold);
    Subdivide(xm, z0, x1, zm, amplitude, threshold);
    Subdivide(x0, zm, xm, z1, amplitude, threshold);
    Subdivide(xm, zm, x1, z1, amplitude, threshold);
}

// The four height points of 2 x 2 patch (a, b), a and b from 0 to 15.
template <typename F> void ForPatch(int a, int b, F f) {
    f(H(2 * a, 2 * b));
    f(H(2 * a + 1, 2 * b));
    f(H(2 * a + 1, 2 * b + 1));
    f(H(2 * a, 2 * b + 1));
}

// Every point starts at 0 and a patch moves as a whole, so heights stay multiples of 256 and the
// square inside each patch stays flat. Slopes appear only between patches. The loop includes n,
// which makes 201 to 600 bumps.
void StackBumps() {
    uint32_t n = RandomBelow(400) + 200;
    for (uint32_t i = 0; i <= n; ++i) {
        int a = static_cast<int>(RandomBelow(16));
        int b = static_cast<int>(RandomBelow(16));
        ForPatch(a, b, [](int32_t& h) { h += 256; });
    }
}

void SubdivideCorners() {
    H(0, 0) = static_cast<int32_t>(RandomBelow(1280));
    H(31, 0) = static_cast<int32_t>(RandomBelow(1280));
    H(0, 31) = static_cast<int32_t>(RandomBelow(1280));
    H(31, 31) = static_cast<int32_t>(RandomBelow(1280));
    // 4 to 12: a low threshold gives rougher land, a high one smoother.
    int threshold = static_cast<int>(RandomBelow(9)) + 4;
    Subdivide(0, 0, 31, 31, 2560, threshold);
}

// Level 2 x 2 patches give the rough subdivided surface places to stand.
void LevelPatches(uint32_t n) {
    for (uint32_t i = 0; i <= n; ++i) {
        int a = static_cast<int>(RandomBelow(16));
        int b = static_cast<int>(RandomBelow(16));
        int32_t s = 0;
        ForPatch(a, b, [&](int32_t& h) { s += h; });
        // The mean is cut down to a multiple of 256: a sum of 2900 gives 725, then level 512. A
        // patch drawn twice therefore keeps its level.
        int32_t level = ((s / 4) / 256) * 256;
        ForPatch(a, b, [=](int32_t& h) { h = level; });
    }
}

// Sets v to the height of corner (x, z) even when the answer is false.
bool CornersEqual(int x, int z, int32_t& v) {
    v = H(x, z);
    return H(x + 1, z) == v && H(x, z + 1) == v && H(x + 1, z + 1) == v;
}

// Low flat squares get a flat neighbour at the same height, so the valleys
// offer the player room.
void WidenLowGround() {
    // Only the 1024 points in use are searched; the array has at least one element more.
    int32_t low =
        *std::min_element(Land.TerrainModel->Ys.begin(), Land.TerrainModel->Ys.begin() + 1024);
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z) {
            int32_t v;
            if (!CornersEqual(x, z, v) || v >= low + 768)
                continue;
            // For x above 0 this flattens square x - 1, using points x - 1 and x. Column 0 has no
            // left neighbour, so there points 1 and 2 flatten square 1 instead.
            int px = x > 0 ? x - 1 : x + 2; // the column of points the neighbour does not share
            H(px, z) = v;
            H(px, z + 1) = v;
        }
    }
}

void ShapeHeights() {
    uint32_t mode = RandomBelow(2);
    if (mode == 0) {
        StackBumps();
    } else {
        SubdivideCorners();
    }
    // Drawn in both modes though only mode 1 uses it; making it conditional would shift the trees,
    // the heading and the enemies of every mode 0 landscape.
    uint32_t n = RandomBelow(100) + 100;
    if (mode == 1)
        LevelPatches(n);
    WidenLowGround();
}

void FillCells() {
    // The settings file could hold any number; a difficulty outside 1..3
    // would divide by zero or draw from an empty range.
    int32_t difficulty = std::clamp<int32_t>(Settings.Difficulty, 1, 3);
    // Difficulty 1, 2 and 3 give 9, 15 and 31: one flat square in that many, on average, gets a
    // tree, so harder games start with less energy on the land.
    uint32_t treeOdds = static_cast<uint32_t>(32 / (4 - difficulty) - 1);
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z) {
            LandCell& c = ChangeCell(x, z);
            // Wipes what the previous landscape left on the square. Flat is computed just once
            // here, so code that changes heights later has to correct it, as RaisePedestal does.
            c = LandCell{};
            c.FaceIndex = 2 * (GridSize * z + x);
            int32_t v;
            c.Flat = CornersEqual(x, z, v);
            if (c.Flat)
                c.Trees = RandomBelow(treeOdds) == 0 ? 1 : 0;
        }
    }
}

// Blocks don't count against a square, since things can stand on top of them.
bool IsFree(const LandCell& c) {
    return c.Flat && c.Trees == 0 && c.Robots == 0 && !c.HasEnemy && !c.HasMeanie;
}

int32_t Ground(int x, int z) {
    return TerrainHeight(x, z) + 256 * Land.LandGrid[x][z].Blocks;
}

// Takes the lowest free square, the first in scan order on a tie, leaving out row and column 0.
// Needs the flags and trees of FillCells.
void PlacePlayer() {
    int bx = 1, bz = 1;
    int32_t best = INT32_MAX;
    for (int x = 1; x < GridSize; ++x) {
        for (int z = 1; z < GridSize; ++z) {
            if (IsFree(Land.LandGrid[x][z]) && Ground(x, z) < best) {
                best = Ground(x, z);
                bx = x;
                bz = z;
            }
        }
    }
    SetEyeX(256.0f * bx + 128);
    SetEyeZ(256.0f * bz + 128);
    SetEyeY(static_cast<float>(TerrainHeight(bx, bz) + EyeHeight));
    SetHeading(static_cast<float>(RandomBelow(32768)));
    SetPitch(-400);
    SetRoll(0);
    SetDragRates(0, 0);
    SetEnergy(10);
    // The player's own body. It also makes the square no longer free, which keeps PlaceEnemies off
    // it.
    ChangeCell(bx, bz).Robots = 1;
}

void HighestFreeSquare(int& bx, int& bz) {
    bx = 0;
    bz = 0;
    int32_t best = INT32_MIN;
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z) {
            // The strict comparison leaves a tie with the first square in scan order.
            if (IsFree(Land.LandGrid[x][z]) && Ground(x, z) > best) {
                best = Ground(x, z);
                bx = x;
                bz = z;
            }
        }
    }
}

void MakeSlopingAndBare(int x, int z) {
    // A pedestal at the border has neighbours off the grid; they are skipped here so that the
    // caller need not check.
    if (x < 0 || x >= GridSize || z < 0 || z >= GridSize)
        return;
    ChangeCell(x, z).Flat = false;
    RecolourSquare(x, z);
    ChangeCell(x, z).Trees = 0;
}

// The pedestal stands two object heights above its old ground; its four
// sides become slopes nobody can build on.
void RaisePedestal(int x, int z) {
    SetPedestal(x, z);
    // All four corners rise by the same amount, so the pedestal square itself stays flat.
    H(x, z) += 512;
    H(x, z + 1) += 512;
    H(x + 1, z + 1) += 512;
    H(x + 1, z) += 512;
    MakeSlopingAndBare(x - 1, z);
    MakeSlopingAndBare(x + 1, z);
    MakeSlopingAndBare(x, z - 1);
    MakeSlopingAndBare(x, z + 1);
    // The diagonal squares each share one raised corner, so they are no
    // longer flat either; left flagged flat, the one beyond the far corner
    // would report the raised corner as its ground and draw the next enemy
    // onto a slope. The player's own square is left as it is.
    for (int dx : {-1, 1}) {
        for (int dz : {-1, 1}) {
            int nx = x + dx, nz = z + dz;
            if (nx < 0 || nx >= GridSize || nz < 0 || nz >= GridSize)
                continue;
            if (Land.LandGrid[nx][nz].Robots > 0)
                continue;
            int32_t v;
            if (!CornersEqual(nx, nz, v))
                MakeSlopingAndBare(nx, nz);
        }
    }
}

void PlaceEnemies(int count) {
    for (int i = 0; i < count; ++i) {
        int x, z;
        HighestFreeSquare(x, z);
        // The first enemy gets the highest ground. Raising it before the next search matters,
        // because the squares turned into slopes must no longer count as free.
        if (i == 0)
            RaisePedestal(x, z);
        LandCell& c = ChangeCell(x, z);
        c.HasEnemy = true;
        c.EnemyEnergy = 4;
        c.EnemyHeading = static_cast<float>(RandomBelow(32768));
        c.EnemyX = 256 * x + 128;
        c.EnemyZ = 256 * z + 128;
        // The direction of turning; TurnEnemiesAndMeanies multiplies it by the turn speed.
        c.EnemyTurn = RandomBelow(2) == 0 ? 1 : -1;
    }
}

// Upper limit for the drawn enemy count: landscape 120 with a draw of 7 gets 3 enemies.
int EnemyCap(int32_t number) {
    if (number < 50)
        return 1;
    if (number < 100)
        return 2;
    if (number < 200)
        return 3;
    if (number < 400)
        return 4;
    if (number < 600)
        return 5;
    if (number < 800)
        return 6;
    if (number < 1000)
        return 7;
    return 8;
}

} // namespace

// With isGame false the landscape is built the same way but the current and highest level stay
// untouched.
void GenerateLandscape(int32_t number, bool isGame) {
    if (isGame) {
        SetCurrentLevel(number);
        SetHighestLevel(std::max(Settings.HighestLevel, number));
    }
    SeedRandom(static_cast<uint32_t>(number) + SeedOffset);
    // Count and lamp are drawn even where the cap or the fixed lamp below 20 overrides them, so
    // the draws that follow keep their places in the sequence.
    int enemyCount = static_cast<int>(RandomBelow(8)) + 1;
    int32_t lampDraw = static_cast<int32_t>(RandomBelow(7680)) + 2560;
    SetColourScheme(static_cast<int32_t>(RandomBelow(3)));
    enemyCount = std::min(enemyCount, EnemyCap(number));
    int32_t lamp = number < 20 ? 7680 : lampDraw;

    BuildTerrainModel();
    ShapeHeights();
    FillCells();
    PlacePlayer();
    SetLampRange(lamp);
    SetInTransit(false);
    ClearActionRequests();
    PlaceEnemies(enemyCount);
    // A default SquareRef has X = -1, no selection; the old one would refer to the previous
    // landscape.
    SelectSquare(SquareRef{});
    SetActionBusy(false);
    SetEnemiesAwake(false);
    ApplyLandColours();
}

// Draws no random numbers. It needs the cells filled in and the colour scheme set, because it ends
// by repainting every square.
void ApplyLandColours() {
    auto nearest = [](int r, int g, int b) {
        return static_cast<int32_t>(NearestColour(BasePalette, static_cast<uint8_t>(r),
                                                  static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                                                  1, 255));
    };
    SetMapColours(static_cast<uint8_t>(nearest(255, 255, 255)),
                  static_cast<uint8_t>(nearest(255, 0, 0)),
                  static_cast<uint8_t>(nearest(0, 255, 0)));
    int scheme = std::clamp<int32_t>(Land.ColourScheme, 0, 2);
    std::array<int32_t, 8> slopes{};
    if (Settings.TexturesOn) {
        // Each scheme has its own hundred: scheme 1 uses 200 and 201 for the squares, 202 for the
        // highlight and 203 to 210 for the slopes.
        int32_t t = 100 * (scheme + 1);
        for (int k = 0; k < 8; ++k)
            slopes[k] = t + 3 + k;
        SetLandColours(t, t + 1, t + 2, slopes);
    } else {
        static constexpr int Odd[3][3] = {{0, 0, 255}, {115, 24, 74}, {200, 180, 0}};
        const int32_t odd = nearest(Odd[scheme][0], Odd[scheme][1], Odd[scheme][2]);
        const int32_t even = nearest(255, 255, 255);
        const int32_t highlight = nearest(255, 0, 0);
        for (int k = 0; k < 8; ++k) {
            // Eight shades from 32 to 144; in scheme 1 the last is (144, 79, 72).
            int v = 32 + 16 * k;
            slopes[k] = scheme == 0   ? nearest(v, v, v)
                        : scheme == 1 ? nearest(v, v / 2 + 7, v / 2)
                                      : nearest(0, v, v / 2);
        }
        SetLandColours(odd, even, highlight, slopes);
    }
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z)
            RecolourSquare(x, z);
    }
}

int32_t LevelCode(int32_t number) {
    // Restarts the shared random sequence, also for number 0, so a call between the draws of
    // GenerateLandscape would change the landscape.
    SeedRandom(static_cast<uint32_t>(number) + SeedOffset);
    if (number == 0)
        return FirstLevelCode;
    return static_cast<int32_t>(RandomBelow(CodeBound));
}
