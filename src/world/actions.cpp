#include "world/actions.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_effects.h"
#include "engine/frame_buffer.h"
#include "platform/clock.h"
#include "world/game_input.h"
#include "world/generation.h"
#include "world/land_grid.h"
#include "world/player_eye.h"
#include "world/steps.h"
#include "world/world_state.h"

namespace {
constexpr int LandingDraws = 32001;
constexpr int HyperSpaceCost = 3;
constexpr int MaxBlocks = 40;

bool IsPlayerSquare(int x, int z) {
    return x == PlayerSquareX() && z == PlayerSquareZ();
}

// Milliseconds since a sequence began; the tick count wraps, the difference does not care.
float Elapsed(uint32_t start) {
    return static_cast<float>(TickCount() - start);
}

// The sequences tint the picture that is shown, frame buffer 0, whatever
// buffer a frame without drawing (the action keys run one) left current.
void UsePalette(const PlanarPalette& palette) {
    SetShownPalette(palette);
}

void ClearSelection() {
    SelectSquare(SquareRef{-1, Input.SelectedSquare.Z});
}

// Nothing on top and nobody standing there: a tree, a robot or the player can go here.
bool SquareFree(int x, int z) {
    if (!OnGrid(x, z))
        return false;
    const LandCell& c = ChangeCell(x, z);
    return c.Flat && c.Trees == 0 && c.Robots == 0 && !c.HasEnemy && !c.HasMeanie;
}

// Where a robot would stand on the square: on top of its blocks.
int32_t StandingHeight(int x, int z) {
    return TerrainHeight(x, z) + 256 * Land.LandGrid[x][z].Blocks;
}

// A new robot looks at whoever made it.
int32_t HeadingTowardPlayer(int x, int z) {
    const float cx = 256.0f * x + 128, cz = 256.0f * z + 128;
    return WrapAngle(BearingAngle(Player.EyeZ - cz, cx - Player.EyeX) + 8192 + 16384);
}

Steps UTurn() {
    const float from = Player.Heading, to = Player.Heading + 16384;
    const uint32_t start = TickCount();
    do {
        const float t = std::min(1.0f, Elapsed(start) * 0.001f);
        SetHeading(from + (to - from) * t);
        co_await NextFrame();
    } while (Elapsed(start) <= 1000);
    SetHeading(to > 32768 ? to - 32768 : to);
}

Steps LookAtEnemy() {
    if (Watchers.SeenByIndex < 0 || Watchers.SeenByIndex >= Watchers.EnemyList.Count)
        co_return;
    const WatcherEntry& e = Watchers.EnemyList.Entries[Watchers.SeenByIndex];
    float h, p;
    LookAtSquare(e.X, e.Z, h, p);
    const float fromH = Player.Heading, fromP = Player.Pitch;
    const uint32_t start = TickCount();
    do {
        const float t = std::min(1.0f, Elapsed(start) * 0.0005f);
        SetHeading(fromH + (h - fromH) * t);
        SetPitch(fromP + (p - fromP) * t);
        co_await NextFrame();
    } while (Elapsed(start) <= 2000);
    SetHeading(h);
    SetPitch(p);
}

bool OnWinningSquare() {
    return Watchers.EnemyList.Count == 0 && PlayerSquareX() == Land.PedestalX &&
           PlayerSquareZ() == Land.PedestalZ;
}

void Win() {
    StopEffect(SndWrap);
    SetSelectedLevel(Land.CurrentLevel + Player.Energy);
    SetSavedCode(LevelCode(Settings.SelectedLevel));
    PostTransition(Transition::LevelCleared);
}

// Sets won when the landscape was won; the caller then leaves ActionBusy set.
Steps HyperSpace(bool& won) {
    won = false;
    int x = 0, z = 0;
    const bool canLand = FindLandingSquare(static_cast<int32_t>(std::nearbyint(Player.EyeY)), x, z);
    // A landscape so full that no free flat square is left: the hyperspace has
    // nowhere to go, and does not start unless it is the winning one.
    if (!canLand && !OnWinningSquare())
        co_return;
    const float startEyeY = Player.EyeY;

    UsePalette(AmberPalette);
    SetInTransit(true);
    PlayEffect(SndWrap, 0, 0, false);
    uint32_t start = TickCount();
    do { // the view spins faster and faster as it climbs
        const float e = Elapsed(start);
        SetHeading(Player.Heading + FrameScaled(e));
        SetEyeY(Player.EyeY + FrameScaled(e * 0.05f));
        co_await NextFrame();
    } while (Elapsed(start) <= 4000);

    if (OnWinningSquare()) {
        Win();
        won = true;
        co_return;
    }
    float landingHeight = startEyeY; // back into the same body when there is nowhere to go
    if (canLand) {
        SetEyeX(256.0f * x + 128);
        SetEyeZ(256.0f * z + 128);
        landingHeight = static_cast<float>(StandingHeight(x, z) + EyeHeight);
        SetEnergy(Player.Energy - HyperSpaceCost); // left behind as the old body
        if (Player.Energy < 0 && Player.GameOverCause != 2)
            SetGameOverCause(1);
        ChangeCell(x, z).Robots = 1;
        ChangeCell(x, z).RobotHeading =
            WrapAngle(static_cast<int32_t>(std::nearbyint(Player.Heading)));
    }
    if (!Input.SelectedSquare.None()) {
        RecolourSquare(Input.SelectedSquare.X, Input.SelectedSquare.Z);
        ClearSelection();
    }
    start = TickCount();
    do { // the spin slows down as the view sinks
        const float e = Elapsed(start);
        SetHeading(Player.Heading + FrameScaled(4000 - e));
        SetEyeY(Player.EyeY + (FrameScaled((landingHeight - Player.EyeY) * 0.1f)));
        co_await NextFrame();
    } while (Elapsed(start) <= 4000);
    SetEyeY(landingHeight);
    SetHeading(std::fmod(std::nearbyint(Player.Heading), 32768.0f)); // the remainder keeps the sign
    SetInTransit(false);
    UsePalette(DisplayPalette);
}

void Absorb(int x, int z) {
    if (AbsorbPossible(x, z)) {
        LandCell& c = ChangeCell(x, z);
        // The top of the stack goes first.
        if (c.Trees > 0) {
            --c.Trees;
            SetEnergy(Player.Energy + 1);
        } else if (c.HasMeanie) {
            c.HasMeanie = false;
            SetEnergy(Player.Energy + 1);
        } else if (c.Robots > 0) {
            --c.Robots;
            SetEnergy(Player.Energy + 3);
        } else if (c.HasEnemy) {
            // An enemy gives what it holds, at most 4 a time.
            const int32_t take = std::clamp(c.EnemyEnergy, 0, 4);
            c.EnemyEnergy -= take;
            SetEnergy(Player.Energy + take);
            if (c.EnemyEnergy <= 0)
                c.HasEnemy = false;
            if (!c.HasEnemy && Watchers.EnemyList.Count == 1)
                PlayEffect(SndLevelCleared, 0, 0, false);
        } else {
            --c.Blocks;
            SetEnergy(Player.Energy + 2);
        }
    }
    StartEffect(x, z, true);
    RecolourSquare(x, z);
    ClearSelection();
}

void Create(Action action, int x, int z) {
    LandCell& c = ChangeCell(x, z);
    if (action == ActBlock) {
        if (!BlockPossible(x, z))
            return;
        ++c.Blocks;
        SetEnergy(Player.Energy - 2);
    } else if (action == ActTree) {
        if (!TreePossible(x, z))
            return;
        c.Trees = 1;
        SetEnergy(Player.Energy - 1);
    } else {
        if (!RobotPossible(x, z))
            return;
        c.Robots = 1;
        c.RobotHeading = HeadingTowardPlayer(x, z);
        SetEnergy(Player.Energy - 3);
    }
    StartEffect(x, z, false); // the selection stays, so the action can be repeated
}

Steps Teleport(int sx, int sz) {
    if (!TeleportPossible(sx, sz))
        co_return;
    UsePalette(AmberPalette);
    SetInTransit(true);
    const float fromX = Player.EyeX, fromY = Player.EyeY, fromZ = Player.EyeZ;
    const float toX = 256.0f * sx + 128, toZ = 256.0f * sz + 128;
    const float toY = static_cast<float>(StandingHeight(sx, sz) + EyeHeight);
    const float startH = Player.Heading, startP = Player.Pitch, startR = Player.Roll;
    // Look back from the new eye at the square being left.
    SetEyeX(toX);
    SetEyeY(toY);
    SetEyeZ(toZ);
    float endH, endP;
    LookAtSquare(static_cast<int>(std::trunc(fromX / 256)),
                 static_cast<int>(std::trunc(fromZ / 256)), endH, endP);
    SetEyeX(fromX);
    SetEyeY(fromY);
    SetEyeZ(fromZ);
    const float endR = Player.Roll;
    PlayEffect(SndMove, 0, 0, false);
    const uint32_t start = TickCount();
    float t = 0;
    do {
        SetEyeX(fromX + (toX - fromX) * t);
        SetEyeY(fromY + (toY - fromY) * t);
        SetEyeZ(fromZ + (toZ - fromZ) * t);
        SetHeading(startH + (endH - startH) * t);
        SetPitch(startP + (endP - startP) * t);
        SetRoll(startR + (endR - startR) * t);
        co_await NextFrame();
        t = Elapsed(start) * 0.0005f;
    } while (t < 1);
    SetEyeX(toX);
    SetEyeY(toY);
    SetEyeZ(toZ);
    SetHeading(endH);
    SetPitch(endP);
    SetRoll(endR);
    SetInTransit(false);
    RecolourSquare(sx, sz);
    ClearSelection();
    UsePalette(DisplayPalette);
}

constexpr Action SquareActions[] = {ActAbsorb, ActBlock, ActTree, ActRobot, ActTeleport};

// The five actions on the selected square, the first one requested.
Steps SquareAction(Action action) {
    const int x = Input.SelectedSquare.X, z = Input.SelectedSquare.Z;
    if (!OnGrid(x, z)) {
        // A selection can only come from a click on the landscape; anything
        // else is dropped rather than read outside the grid.
    } else if (action == ActAbsorb) {
        Absorb(x, z);
    } else if (action == ActTeleport) {
        co_await Teleport(x, z);
    } else {
        Create(action, x, z);
    }
    SetActionRequest(action, false);
}

// The first square action requested, or -1.
int FirstSquareRequest() {
    for (Action a : SquareActions) {
        if (Input.ActionRequest[a])
            return a;
    }
    return -1;
}

// Room on the square for something new on top, made from the player's energy.
bool CreationPossible(int x, int z, int32_t cost) {
    return SquareFree(x, z) && !IsPlayerSquare(x, z) && Player.Energy >= cost;
}
} // namespace

bool AbsorbPossible(int x, int z) {
    if (!OnGrid(x, z) || IsPlayerSquare(x, z) || Watchers.EnemyList.Count == 0)
        return false;
    const LandCell& c = ChangeCell(x, z);
    return c.Trees > 0 || c.Blocks > 0 || c.Robots > 0 || c.HasEnemy || c.HasMeanie;
}

bool BlockPossible(int x, int z) {
    return CreationPossible(x, z, 2) && Land.LandGrid[x][z].Blocks < MaxBlocks;
}
bool TreePossible(int x, int z) {
    return CreationPossible(x, z, 1);
}
bool RobotPossible(int x, int z) {
    return CreationPossible(x, z, 3);
}

bool TeleportPossible(int x, int z) {
    return OnGrid(x, z) && !IsPlayerSquare(x, z) && Land.LandGrid[x][z].Robots == 1;
}

bool FindLandingSquare(int32_t limit, int& x, int& z) {
    for (int i = 0; i < LandingDraws; ++i) {
        x = static_cast<int>(RandomBelow(GridSize));
        z = static_cast<int>(RandomBelow(GridSize));
        if (SquareFree(x, z) && StandingHeight(x, z) <= limit)
            return true;
    }
    // So many misses: look at every square. The first free one at or below the
    // eye if there is one, else the lowest free one, so that the player always
    // comes down in a free spot of his own.
    bool found = false;
    int32_t lowest = 0;
    for (int i = 0; i < GridSize; ++i) {
        for (int j = 0; j < GridSize; ++j) {
            if (!SquareFree(i, j))
                continue;
            const int32_t h = StandingHeight(i, j);
            if (h <= limit) {
                x = i;
                z = j;
                return true;
            }
            if (!found || h < lowest) {
                found = true;
                lowest = h;
                x = i;
                z = j;
            }
        }
    }
    return found;
}

int64_t TotalEnergy() {
    int64_t total = Player.Energy;
    for (const auto& column : Land.LandGrid) {
        for (const LandCell& c : column) {
            total += c.Trees + 2 * c.Blocks + 3 * c.Robots;
            if (c.HasEnemy)
                total += c.EnemyEnergy;
            if (c.HasMeanie)
                total += 1;
        }
    }
    return total;
}

Steps ProcessAction() {
    if (Player.ActionBusy)
        co_return;
    SetActionBusy(true);
    if (Input.ActionRequest[ActTurn]) {
        co_await UTurn(); // the one action that lets the enemies sleep on
        SetActionRequest(ActTurn, false);
    } else if (Input.ActionRequest[ActLookEnemy]) {
        SetEnemiesAwake(true);
        co_await LookAtEnemy();
        SetActionRequest(ActLookEnemy, false);
    } else if (Input.ActionRequest[ActHyperSpace]) {
        SetEnemiesAwake(true);
        SetActionRequest(ActHyperSpace, false);
        bool won = false;
        co_await HyperSpace(won);
        // Won: the level-cleared state has taken over, and the next
        // landscape's generation clears ActionBusy and InTransit.
        if (won)
            co_return;
    } else if (const int a = FirstSquareRequest(); a >= 0) {
        if (Input.SelectedSquare.None()) {
            for (Action s : SquareActions)
                SetActionRequest(s, false); // nothing to act on
        } else {
            SetEnemiesAwake(true);
            co_await SquareAction(static_cast<Action>(a));
        }
    }
    SetActionBusy(false);
}
