#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "world/game_input.h"
#include "world/land_grid.h"

// A landscape built by hand: terrain heights from a function of the height
// point, every square bare, the player on (px, pz) with energy 10 and the
// enemies asleep.
void BuildLand(const std::function<int32_t(int, int)>& height);
void FlatLand(int32_t height = 0);
void PlacePlayer(int x, int z);
void PlaceEnemy(int x, int z, float heading, int32_t turn = 1);
void PlaceMeanie(int x, int z, float heading);
// Raises the four corners of a square (and so its neighbours' edges) by dy.
void RaisePoint(int px, int pz, int32_t dy);

// One frame of the rules, in the game frame's order and with its timing:
// the pending action, the drain tick, the watcher lists, the gazes, the turning.
void RulesFrame();
// What a sequence started by RulesFrame's action draws for each of its
// frames: RulesFrame itself unless a test watches the frames.
extern void (*SequenceFrame)();
// Makes the next frame a drain tick.
void ArmDrainTick();
// Selects a square and asks for an action, as a key press would.
void Request(Action a, int x = -1, int z = -1);

// The heading an enemy at (ex, ez) needs to look straight at (tx, tz).
float HeadingToward(float ex, float ez, float tx, float tz);

// What the object rules forbid, as text ("" when all is well): two things on
// top of one stack, things on sloping ground, an enemy on blocks, counts out
// of range, the player not in a robot of his own.
std::string ObjectRuleFaults();

// Every test starts from a clean program with a flat land, and leaves a
// clean one behind.
class RulesTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};
